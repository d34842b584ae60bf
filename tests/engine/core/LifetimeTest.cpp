/*
 * Checks how long objects, components and scenes live, and how objects are found and moved within
 * the tree. Destroy and LoadScene only make a request that is carried out at the end of the frame,
 * while LoadSceneNow acts at once. The tests therefore run a frame between the request and the
 * check. They hold Ref handles to whatever is about to go, since a Ref turns false with its target
 * where a plain pointer would dangle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Recorder.h"
#include "support/HeadlessGame.h"

using Journal = std::vector<std::string>;

TEST(Lifetime, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal journal;
    testing_support::HeadlessGame game;
    engine::GameObject& parent = engine::NewObject("Parent");
    engine::GameObject& child = engine::NewObject("Child", &parent);
    child.AddComponent<Recorder>(journal);
    engine::Ref<engine::GameObject> parentRef(&parent);
    engine::Ref<engine::GameObject> childRef(&child);
    engine::Ref<Recorder> recorderRef(child.GetComponent<Recorder>());
    // Gets the recorder's Start out of the way, so that the journal of the next frame holds only
    // frame hooks and the ending.
    game.RunFrames(1);

    class Killer : public engine::Component {
      public:
        explicit Killer(engine::GameObject& target) : m_target(&target) {}
        void Update() override {
            // Only the parent is named; the child and its recorder go with it.
            engine::Destroy(m_target.Get());
            bStillThere = m_target && engine::Find("Child") != nullptr;
        }
        engine::Ref<engine::GameObject> m_target;
        bool bStillThere = false;
    };
    auto* killer = engine::NewObject("Killer").AddComponent<Killer>(parent);
    journal.clear();
    game.RunFrames(1);

    EXPECT_TRUE(killer->bStillThere);  // within the frame the object is still there
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_EQ(engine::Find("Child"), nullptr);
    // The recorder still gets its LateUpdate in the frame of the Destroy, and OnDisable and
    // OnDestroy follow after it.
    EXPECT_EQ(journal, (Journal{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST(Lifetime, DestroyingOneComponentKeepsTheObject) {
    Journal journal;
    testing_support::HeadlessGame game;
    engine::GameObject& object = engine::NewObject("Holder");
    auto* recorder = object.AddComponent<Recorder>(journal);
    engine::Ref<Recorder> ref(recorder);
    engine::Destroy(recorder);
    // The plain pointer is still good here because the component lives until the frame ends. After
    // RunFrames only ref may be asked about it.
    engine::Destroy(recorder);  // twice is harmless
    game.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine::Find("Holder"), &object);
    EXPECT_EQ(journal.back(), "OnDestroy");
}

TEST(Lifetime, SceneLoadDestroysSceneObjectsButNotSurvivors) {
    testing_support::HeadlessGame game;
    game.Engine().RegisterScene("A", [](engine::Scene&) { engine::NewObject("InA"); });
    game.Engine().RegisterScene("B", [](engine::Scene&) { engine::NewObject("InB"); });
    ASSERT_TRUE(game.Engine().LoadSceneNow("A"));
    engine::Ref<engine::GameObject> inA(engine::Find("InA"));
    engine::GameObject& survivor = engine::NewObject("Survivor");
    game.Engine().DontDestroyOnLoad(survivor);

    EXPECT_TRUE(game.Engine().LoadScene("B"));
    // LoadScene has already returned true, which only says that the scene is known and the load is
    // due.
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "A");  // the load waits for the frame's end
    game.RunFrames(1);

    EXPECT_EQ(game.Engine().ActiveScene().Name(), "B");
    EXPECT_FALSE(inA);
    EXPECT_NE(engine::Find("InB"), nullptr);
    EXPECT_EQ(engine::Find("Survivor"), &survivor);
    // The survivor is kept by being moved to the persistent scene, which a load leaves alone.
    EXPECT_EQ(&survivor.GetScene(), &game.Engine().PersistentScene());
}

TEST(Lifetime, UnknownSceneIsLoggedAndChangesNothing) {
    testing_support::HeadlessGame game;
    game.Engine().RegisterScene("A", [](engine::Scene&) {});
    ASSERT_TRUE(game.Engine().LoadSceneNow("A"));
    engine::LogCapture log;
    EXPECT_FALSE(game.Engine().LoadScene("Nowhere"));
    // Had the refused load been queued after all, this frame would carry it out.
    game.RunFrames(1);
    EXPECT_TRUE(log.Contains("unknown scene : Nowhere"));
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "A");
}

TEST(Lifetime, ReparentingKeepsTheWorldPlacement) {
    testing_support::HeadlessGame game;
    engine::GameObject& a = engine::NewObject("A");
    a.transform().LocalPosition({10, 0});
    a.transform().LocalRotation(90);
    a.transform().LocalScale({2, 2});
    engine::GameObject& b = engine::NewObject("B", &a);
    b.transform().LocalPosition({1, 0});
    // The local point (1, 0) is doubled by the parent's scale to (2, 0), turned by 90 degrees to
    // (0, 2) and moved by (10, 0), which gives (10, 2).
    EXPECT_NEAR(b.transform().Position().x, 10, 1e-4);
    EXPECT_NEAR(b.transform().Position().y, 2, 1e-4);
    EXPECT_NEAR(b.transform().Rotation(), 90, 1e-4);

    b.SetParent(nullptr);
    // Without a parent, local and world values are the same, so the local ones must now hold the
    // old world placement, including the scale of 2 that came from the parent.
    EXPECT_NEAR(b.transform().LocalPosition().x, 10, 1e-4);
    EXPECT_NEAR(b.transform().LocalPosition().y, 2, 1e-4);
    EXPECT_NEAR(b.transform().LocalScale().x, 2, 1e-4);

    engine::LogCapture log;
    a.SetParent(&b);
    b.SetParent(&a);  // would make a loop
    // The first SetParent was valid and put a under b. The second is refused with a log line and
    // leaves b as a root.
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("own descendant"));
}

TEST(Lifetime, FindSkipsInactiveAndFollowsPaths) {
    testing_support::HeadlessGame game;
    engine::GameObject& root = engine::NewObject("Root");
    engine::GameObject& hand = engine::NewObject("Hand", &engine::NewObject("Arm", &root));
    hand.Tag("Player");
    EXPECT_EQ(engine::Find("Root/Arm/Hand"), &hand);
    EXPECT_EQ(engine::Find("Hand"), &hand);
    EXPECT_EQ(game.Engine().FindWithTag("Player"), &hand);
    EXPECT_EQ(root.Find("Arm/Hand"), &hand);
    root.SetActive(false);
    EXPECT_EQ(engine::Find("Hand"), nullptr);
    EXPECT_EQ(root.Find("Arm/Hand"), &hand);  // a relative path sees inactive objects
}

TEST(Lifetime, EveryActiveObjectOfATagIsFoundDepthFirst) {
    testing_support::HeadlessGame game;
    engine::GameObject& root = engine::NewObject("Root");
    engine::GameObject& arm = engine::NewObject("Arm", &root);
    engine::GameObject& hand = engine::NewObject("Hand", &arm);
    engine::GameObject& leg = engine::NewObject("Leg", &root);
    engine::GameObject& other = engine::NewObject("Other");
    engine::GameObject& hidden = engine::NewObject("Hidden");
    for (engine::GameObject* o : {&arm, &hand, &leg, &other, &hidden}) o->Tag("Player");
    hidden.SetActive(false);
    // Depth first means that the hand, which is below the arm, comes before the leg. Going level
    // by level would give the leg first.
    EXPECT_EQ(game.Engine().FindGameObjectsWithTag("Player"),
              (std::vector<engine::GameObject*>{&arm, &hand, &leg, &other}));
    // This hides the hand too, although its own active flag was not touched.
    arm.SetActive(false);
    EXPECT_EQ(game.Engine().FindGameObjectsWithTag("Player"),
              (std::vector<engine::GameObject*>{&leg, &other}));
    EXPECT_TRUE(game.Engine().FindGameObjectsWithTag("Nobody").empty());
}

TEST(Lifetime, ShutdownHooksMayStillCreateObjects) {
    struct Farewell : engine::Component {
        // Each new object carries the same component and would make another when it is destroyed,
        // so a shutdown that went on until no object was left would never end.
        void OnDestroy() override { engine::NewObject("Goodbye").AddComponent<Farewell>(); }
    };
    auto game = std::make_unique<testing_support::HeadlessGame>();
    // One object outside the scene and one in it, so that the hook runs for both kinds.
    game->Engine().DontDestroyOnLoad(engine::NewObject("Kept"));
    engine::Find("Kept")->AddComponent<Farewell>();
    engine::NewObject("InScene").AddComponent<Farewell>();
    game.reset();  // must not crash or leak
}
