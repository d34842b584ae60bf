/*
 * Pins down the order of hooks within a frame and the moment a component begins to receive them.
 * Recorder components and PhaseSystem write into one shared journal, which is compared with the
 * exact sequence expected. Awake and OnEnable come as soon as an active object gets its component,
 * while Start waits for the next frame. Each test clears the journal before the part it checks, so
 * that earlier entries don't get in the way.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/HeadlessGame.h"

using engine::Coroutine;
using engine::WaitFrames;

namespace {

// Writes the engine's own phases into the journal next to the components' hooks.
class PhaseSystem : public engine::EngineSystem {
  public:
    explicit PhaseSystem(std::vector<std::string>& journal) : m_journal(journal) {}
    void BeginFrame() override { m_journal.push_back("input"); }
    void FixedStep(float) override { m_journal.push_back("physics"); }
    void Draw() override { m_journal.push_back("draw"); }

  private:
    std::vector<std::string>& m_journal;
};

class Sequencer : public engine::Component {
  public:
    explicit Sequencer(std::vector<std::string>& journal) : m_journal(journal) {}
    // The coroutine begins with a wait, so the frame in which it is started shows no "sequence"
    // entry.
    void Start() override { StartCoroutine(coRun()); }
    Coroutine coRun() {
        for (;;) {
            // Without this wait in the loop the body would never give control back to the frame.
            co_await WaitFrames(1);
            m_journal.push_back("sequence");
        }
    }

  private:
    std::vector<std::string>& m_journal;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(FrameOrder, HooksFollowTheFramePhases) {
    Journal journal;
    testing_support::HeadlessGame game;
    PhaseSystem phases(journal);
    game.Engine().AddSystem(phases);

    engine::GameObject& object = engine::NewObject("Probe");
    object.AddComponent<Recorder>(journal);
    object.AddComponent<Sequencer>(journal);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable"}));

    journal.clear();
    // One fixed step is 0.02 seconds, so this frame holds exactly one. Start comes before it, even
    // though FixedUpdate is the first of the frame hooks.
    game.Engine().Frame(0.02);
    EXPECT_EQ(journal, (Journal{"input", "Start", "FixedUpdate", "physics", "Update", "LateUpdate",
                                "draw"}));

    // A frame twice as long as the fixed step runs two fixed steps before Update.
    journal.clear();
    game.Engine().Frame(0.04);
    // Coroutines resume after every Update and before LateUpdate, which is where "sequence" must
    // stand.
    EXPECT_EQ(journal, (Journal{"input", "FixedUpdate", "physics", "FixedUpdate", "physics",
                                "Update", "sequence", "LateUpdate", "draw"}));

    // A short frame may run no fixed step at all.
    journal.clear();
    game.Engine().Frame(0.01);
    EXPECT_EQ(journal, (Journal{"input", "Update", "sequence", "LateUpdate", "draw"}));
    // The engine goes on referring to the system it was given. As phases is declared after game it
    // is destroyed first, so it has to be taken out while both are alive.
    game.Engine().RemoveSystem(phases);
}

TEST(FrameOrder, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal journal;
    testing_support::HeadlessGame game;

    class Spawner : public engine::Component {
      public:
        explicit Spawner(Journal& j) : m_journal(j) {}
        void Update() override {
            // Added in the middle of the Update pass. The flag keeps the following frames from
            // adding one recorder each.
            if (!m_bDone) gameObject().AddComponent<Recorder>(m_journal, "child");
            m_bDone = true;
        }

      private:
        Journal& m_journal;
        bool m_bDone = false;
    };

    engine::NewObject("Spawner").AddComponent<Spawner>(journal);
    game.RunFrames(1);
    // Awake and OnEnable ran inside AddComponent, but the new component gets neither Update nor
    // LateUpdate in the frame that created it.
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
    journal.clear();
    game.RunFrames(1);
    EXPECT_EQ(journal,
              (Journal{"child.Start", "child.FixedUpdate", "child.Update", "child.LateUpdate"}));
}

TEST(FrameOrder, InactiveObjectWakesOnFirstActivation) {
    Journal journal;
    testing_support::HeadlessGame game;
    engine::GameObject& parent = engine::NewObject("Parent");
    parent.SetActive(false);
    // The child is active itself; the inactive parent alone is what holds back its Awake.
    engine::GameObject& child = engine::NewObject("Child", &parent);
    child.AddComponent<Recorder>(journal);
    game.RunFrames(2);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "OnDisable");
    parent.SetActive(true);
    EXPECT_EQ(journal.back(), "OnEnable");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Awake"), 1);
}

TEST(FrameOrder, DisabledComponentGetsNoFrameHooks) {
    Journal journal;
    testing_support::HeadlessGame game;
    auto* recorder = engine::NewObject("Probe").AddComponent<Recorder>(journal);
    // Switched off before its first frame, so Start is still owed and has to come once the
    // component is enabled again.
    recorder->Enabled(false);
    journal.clear();
    game.RunFrames(3);
    EXPECT_TRUE(journal.empty());
    recorder->Enabled(true);
    game.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST(FrameOrder, TemplateTreeWakesWhole) {
    Journal journal;
    testing_support::HeadlessGame game;
    struct Lookup : engine::Component {
        bool bSawSibling = false;
        // The recorder is added after this component, and to a child. Finding it here shows that
        // Awake is held back until the template's function has returned, unlike a plain
        // AddComponent on an active object.
        void Awake() override { bSawSibling = GetComponentInChildren<Recorder>() != nullptr; }
    };
    game.Engine().Templates().Register("Prefabs/Probe", [&journal](engine::GameObject& root) {
        root.AddComponent<Lookup>();
        engine::NewObject("Child", &root).AddComponent<Recorder>(journal);
    });

    engine::GameObject* probe = engine::Instantiate("Prefabs/Probe");
    ASSERT_NE(probe, nullptr);
    // The function gave no name, so the object takes the last part of the path.
    EXPECT_EQ(probe->Name(), "Probe");
    EXPECT_TRUE(probe->GetComponent<Lookup>()->bSawSibling);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable"}));

    engine::LogCapture log;
    EXPECT_EQ(engine::Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("template not found : Prefabs/Missing"));
}

namespace {

// The journal entries of one hook, in the order the components got it.
Journal Only(const Journal& journal, const std::string& hook) {
    Journal found;
    for (const std::string& entry : journal) {
        // The dot in front keeps "Update" from matching "a.LateUpdate" or "a.FixedUpdate". Entries
        // from a recorder without a tag have no dot and are passed over, and a tag must not
        // contain one, as the name is cut at the first dot.
        if (entry.ends_with("." + hook)) found.push_back(entry.substr(0, entry.find('.')));
    }
    return found;
}

}  // namespace

TEST(FrameOrder, HooksRunInTheOrderComponentsWereAddedWhateverTheyStartAfter) {
    Journal journal;
    testing_support::HeadlessGame game;
    struct Quiet : engine::Component {};  // leaves every frame hook as it is
    engine::NewObject("A").AddComponent<Recorder>(journal, "a");
    engine::NewObject("Quiet").AddComponent<Quiet>();
    auto* b = engine::NewObject("B").AddComponent<Recorder>(journal, "b");
    engine::GameObject& late = engine::NewObject("Late");
    late.SetActive(false);
    // Added between b and d but asleep until the fourth frame. Its place in the order is settled
    // here and not when it wakes.
    late.AddComponent<Recorder>(journal, "late");
    engine::NewObject("D").AddComponent<Recorder>(journal, "d");
    game.RunFrames(2);

    // Taking one out of the middle must not disturb the order of those that remain.
    engine::Destroy(b);
    game.RunFrames(1);
    late.SetActive(true);
    journal.clear();
    game.RunFrames(1);
    for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
        EXPECT_EQ(Only(journal, hook), (Journal{"a", "late", "d"})) << hook;
    }

    // Disabled for a while, a component comes back to its old place.
    auto* a = engine::Find("A")->GetComponent<Recorder>();
    a->Enabled(false);
    game.RunFrames(1);
    a->Enabled(true);
    journal.clear();
    game.RunFrames(1);
    EXPECT_EQ(Only(journal, "Update"), (Journal{"a", "late", "d"}));
}

TEST(FrameOrder, HookLeftAsIsStopsOnlyThatHook) {
    testing_support::HeadlessGame game;
    struct LateOnly : engine::Component {
        int nLate = 0;
        void LateUpdate() override { ++nLate; }
    };
    auto* probe = engine::NewObject("Probe").AddComponent<LateOnly>();
    game.RunFrames(3);
    // FixedUpdate and Update are not overridden here, and that must not cost the component its
    // LateUpdate: three frames, three calls.
    EXPECT_EQ(probe->nLate, 3);
}

TEST(FrameOrder, SceneReplacedFromAHookEndsThePassForTheOldScene) {
    Journal journal;
    testing_support::HeadlessGame game;
    struct Loader : engine::Component {
        // The load ends the scene this component itself belongs to while its Update is still
        // running, so nothing follows the call.
        void Update() override { gameObject().GetEngine().LoadSceneNow("Next"); }
    };
    game.Engine().RegisterScene("First", [&journal](engine::Scene&) {
        // Loader is created before the recorder, so it has its Update first and the old recorder's
        // turn is still to come when the scene goes.
        engine::NewObject("Loader").AddComponent<Loader>();
        engine::NewObject("After").AddComponent<Recorder>(journal, "old");
    });
    game.Engine().RegisterScene("Next", [&journal](engine::Scene&) {
        engine::NewObject("Fresh").AddComponent<Recorder>(journal, "new");
    });
    ASSERT_TRUE(game.Engine().LoadSceneNow("First"));
    journal.clear();
    game.RunFrames(1);
    // There is no "old.Update" or "old.LateUpdate", as the pass ends with the old scene. The new
    // recorder wakes within the load but has to wait a frame for its Start.
    EXPECT_EQ(journal, (Journal{"old.Start", "old.FixedUpdate", "old.OnDisable", "old.OnDestroy",
                                "new.Awake", "new.OnEnable"}));
    journal.clear();
    game.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"new.Start", "new.FixedUpdate", "new.Update", "new.LateUpdate"}));
}
