// Pools and the effects drawn from them: a warm pool creates nothing, a busy one grows, and
// the single effects restart and hide.
#include <gtest/gtest.h>

#include "creature/EffectManager.h"
#include "creature/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "stage/StageManager.h"
#include "support/HeadlessGame.h"

using engine::Vector3;

namespace {

// Walks the pool's own list of copies. The null check comes first because a slot may refer to an
// object that has been destroyed; such a slot adds 0, as an idle one does.
int Active(const ObjectPool& pool) {
    int n = 0;
    for (const auto& copy : pool.GetItemEnumerator()) n += copy && copy->ActiveSelf() ? 1 : 0;
    return n;
}

// Each case gets a fresh game with the effect manager instantiated from its template. m_game is
// declared first, so the engine outlives the two raw pointers, which point at objects it owns.
class EffectManagerTest : public ::testing::Test {
  protected:
    EffectManagerTest() : m_game({.registerGame = true}) {
        engine::GameObject* root = m_game.Engine().Instantiate("EffectManager");
        m_effects = root->GetComponent<EffectManager>();
        m_root = root->Find("Effects");
    }
    // A destructor's body runs before the members are destroyed, so the game's statics are reset
    // while the engine in m_game still exists.
    ~EffectManagerTest() override { testing_support::ResetGameStatics(); }

    testing_support::HeadlessGame m_game;
    EffectManager* m_effects = nullptr;
    engine::GameObject* m_root = nullptr;
};

}  // namespace

TEST_F(EffectManagerTest, EachPoolStartsWithThreeIdleCopiesUnderTheEffectRoot) {
    for (const ObjectPool* pool :
         {&m_effects->CoinPool(), &m_effects->ItemPool(), &m_effects->WaterSplashPool(),
          &m_effects->CrashPool(), &m_effects->FastenPool(), &m_effects->BouncePool(),
          &m_effects->LandPool()}) {
        EXPECT_EQ(pool->Count(), 3u);
        EXPECT_EQ(Active(*pool), 0);
        for (const auto& copy : pool->GetItemEnumerator()) EXPECT_EQ(copy->Parent(), m_root);
    }
    // A record comes once a run: one confetti will do.
    EXPECT_EQ(m_effects->ConfettiPool().Count(), 1u);
    // Seven pools of three copies and the one confetti make 7 x 3 + 1 = 22, so nothing else may
    // hang under this root.
    EXPECT_EQ(m_root->ChildCount(), 22u);
}

TEST_F(EffectManagerTest, AWarmPoolCreatesNothingOverAThousandCrashes) {
    // One crash every 0.4 s: never more than three puffs at once.
    for (int i = 0; i < 1000; ++i) {
        // A puff lasts a second, 50 frames of 0.02 s. Crashes at frames 0, 20 and 40 overlap, but
        // the first puff is back by frame 50, before the crash at frame 60 needs a copy.
        m_effects->Crash({static_cast<float>(i), 1.0f, 0.0f});
        m_game.RunFrames(20);
    }
    EXPECT_EQ(m_effects->CrashPool().Count(), 3u);
    // The pool's count shows that it did not grow; the root's count also catches a copy made under
    // it without being listed in a pool.
    EXPECT_EQ(m_root->ChildCount(), 22u);
}

// The crashes come at frames 0, 10, 20 and 30, and the check at frame 40 falls before the first
// puff's return at 50. The fourth crash therefore finds all three copies busy and the pool has to
// make another.
TEST_F(EffectManagerTest, FourCrashesWithinASecondGrowTheCrashPoolToFourForGood) {
    for (int i = 0; i < 4; ++i) {
        m_effects->Crash({static_cast<float>(i), 0.0f, 0.0f});
        m_game.RunFrames(10);
    }
    EXPECT_EQ(m_effects->CrashPool().Count(), 4u);
    EXPECT_EQ(Active(m_effects->CrashPool()), 4);
    m_game.RunFrames(60);
    EXPECT_EQ(Active(m_effects->CrashPool()), 0);
    // Four at once, with no frame between them, need four different copies. The grown pool has
    // just that many idle, so the count stays at 4.
    for (int i = 0; i < 4; ++i) m_effects->Crash({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(m_effects->CrashPool().Count(), 4u);
}

TEST_F(EffectManagerTest, AnEffectShowsWhereAskedAndGoesBackToItsPoolAfterASecond) {
    m_effects->WaterSplash({3.0f, -0.2f, 0.0f});
    const auto& copies = m_effects->WaterSplashPool().GetItemEnumerator();
    ASSERT_TRUE(copies[0]->ActiveSelf());
    EXPECT_EQ(copies[0]->transform().LocalPosition(), Vector3(3.0f, -0.2f, 0.0f));
    // The second is 50 frames long. Looking after 49 and again after 51 brackets the return
    // without depending on which side of frame 50 it falls.
    m_game.RunFrames(49);
    EXPECT_TRUE(copies[0]->ActiveSelf());
    m_game.RunFrames(2);
    EXPECT_FALSE(copies[0]->ActiveSelf());
}

TEST_F(EffectManagerTest, ACoinShowsItsCount) {
    m_effects->CoinAcquire({1.0f, 2.0f, 0.0f}, 5);
    const auto& copies = m_effects->CoinPool().GetItemEnumerator();
    ASSERT_TRUE(copies[0]->ActiveSelf());
    EXPECT_EQ(copies[0]->Find("Text")->GetComponent<engine::TextMesh>()->Text(), "+5");
}

// Freeing a copy by hand does not cancel the return set when it was shown. The second showing,
// begun at frame 25, is therefore cut short by the first one's return at frame 50.
TEST_F(EffectManagerTest, ACopyFreedEarlyIsReusedAndItsPendingReturnStillComes) {
    m_effects->ItemAcquire({0.0f, 0.0f, 0.0f});
    // The raw pointer is kept so that the later checks can tell that the very same copy was handed
    // out again.
    engine::GameObject* first = m_effects->ItemPool().GetItemEnumerator()[0].Get();
    ObjectPool::freeObject(first);
    m_game.RunFrames(25);
    m_effects->ItemAcquire({5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(m_effects->ItemPool().Count(), 3u);
    m_game.RunFrames(26);  // the first return, a second after the first pop
    EXPECT_FALSE(first->ActiveSelf());
}

TEST_F(EffectManagerTest, TheRevivalFlashRestartsAtTheCreature) {
    engine::GameObject& creature = engine::NewObject("Tekko");
    creature.transform().Position({7.0f, 3.0f, 0.0f});
    m_effects->ItemUseRevival(creature.transform());
    EXPECT_TRUE(m_effects->objUseHp->ActiveSelf());
    EXPECT_EQ(m_effects->objUseHp->transform().Position(), Vector3(7.0f, 3.0f, 0.0f));
    creature.transform().Position({9.0f, 1.0f, 0.0f});
    // The flash is still showing from the first call. Asking again must move it to the creature's
    // new place, not leave it at the old one.
    m_effects->ItemUseRevival(creature.transform());
    EXPECT_EQ(m_effects->objUseHp->transform().Position(), Vector3(9.0f, 1.0f, 0.0f));
}

TEST_F(EffectManagerTest, TheQuestMarkFliesFromOverTheCreatureToItsPlaceAndHides) {
    engine::GameObject* stageRoot = m_game.Engine().Instantiate("StageManager");
    auto* camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
    // The mark's start is worked out through the stage's two cameras, so both must be set before
    // QuestOk. Using one camera for both makes the two conversions cancel out, and the start can
    // be checked in plain world units.
    stageRoot->GetComponent<StageManager>()->m_cameraMain = camera;
    stageRoot->GetComponent<StageManager>()->m_cameraOverlay = camera;
    engine::GameObject& creature = engine::NewObject("Tekko");
    creature.transform().Position({2.0f, 1.0f, 0.0f});
    m_effects->QuestOk(creature.transform(), {5.0f, 4.0f, 0.0f});
    engine::GameObject& mark = *m_effects->objQuestOk;
    EXPECT_TRUE(mark.ActiveSelf());
    const Vector3 start = mark.transform().Position();
    EXPECT_NEAR(start.x, 2.0f, 1e-3f);
    EXPECT_NEAR(start.y, 2.0f, 1e-3f);  // a unit over the creature, through the same camera
    m_game.RunFrames(60);
    EXPECT_FALSE(mark.ActiveSelf());
    EXPECT_EQ(mark.transform().LocalPosition(), Vector3(5.0f, 4.0f, 0.0f));
}

TEST(ObjectPool, AMissingTemplateIsAnErrorAndThePoolHandsOutNothing) {
    testing_support::HeadlessGame game;
    // The capture has to exist before the pool, because the pool makes its copies, and logs the
    // error, in its constructor.
    engine::LogCapture log;
    ObjectPool pool("NoSuchEffect", 3);
    EXPECT_TRUE(log.Contains("Cannot instantiate null object!"));
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.GetNextObject(), nullptr);
}

TEST(ObjectPool, ClearingFreesEveryCopyAndACopyDestroyedElsewhereIsForgotten) {
    testing_support::HeadlessGame game;
    // An empty builder is enough here: the case needs copies that can be told apart and switched
    // on and off, nothing more.
    game.Engine().Templates().Register("Dot", [](engine::GameObject&) {});
    engine::GameObject& parent = engine::NewObject("Parent");
    ObjectPool pool("Dot", 2, &parent);
    engine::GameObject* a = pool.GetNextObject();
    engine::GameObject* b = pool.GetNextObject();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
    // Clearing hides the copies but does not destroy them, which is why b can be handed out again
    // further down.
    pool.ClearAllInstance();
    EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf());
    engine::Destroy(a);
    // Destruction is carried out during a frame, so one has to run before the pool can notice that
    // its first copy has gone.
    game.RunFrames(1);
    EXPECT_EQ(pool.GetNextObject(), b);
    EXPECT_EQ(pool.Count(), 1u);
}
