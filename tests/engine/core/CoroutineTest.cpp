/*
 * Checks when a component's coroutines resume and what ends them, by running a headless engine for
 * a known number of frames. The sequences in Script note the frame count at each step, and the
 * tests compare those notes with numbers worked out by hand. The count is 0 before the first frame
 * and 1 during it, so a step done inside StartCoroutine itself is noted as 0. The numbers rest on
 * frames of 0.02 seconds.
 */
#include <gtest/gtest.h>

#include "support/HeadlessGame.h"

using engine::Coroutine;

namespace {

// Runs one sequence and records the frame at which each of its steps happened.
class Script : public engine::Component {
  public:
    std::vector<int> frames;
    bool bFlag = false;

    void Mark() { frames.push_back(engine::Time::FrameCount()); }

    Coroutine coSeconds() {
        co_await engine::WaitForSeconds(0.1f);  // five fixed-length frames
        Mark();
    }
    Coroutine coFrames() {
        Mark();
        co_await engine::WaitFrames(3);
        Mark();
    }
    Coroutine coUntil() {
        co_await engine::WaitUntil([this] { return bFlag; });
        Mark();
    }
    Coroutine coInner() {
        co_await engine::WaitFrames(2);
        Mark();
    }
    Coroutine coOuter() {
        co_await coInner();
        Mark();
        co_await engine::WaitFrames(1);
        Mark();
    }
    Coroutine coRealtime() {
        co_await engine::WaitForSecondsRealtime(1.0f);
        Mark();
    }
    Coroutine coForever() {
        for (;;) {
            co_await engine::WaitFrames(1);
            Mark();
        }
    }
};

struct Fixture {
    testing_support::HeadlessGame game;
    // NewObject is given no engine, so the game has to exist before this line runs. Members are
    // built in the order they are declared, which is why game comes first.
    Script* script = engine::NewObject("Script").AddComponent<Script>();
};

}  // namespace

TEST(Coroutine, WaitsInGameTimeAndFrames) {
    struct Case {
        Coroutine (Script::*sequence)();
        std::vector<int> expected;
    };
    const Case cases[] = {
        {&Script::coSeconds, {5}},
        {&Script::coFrames, {0, 3}},
        {&Script::coOuter, {2, 2, 3}},  // the nested one ends, the outer goes on at once
    };
    for (const Case& c : cases) {
        // A new game for each case starts the frame count at 0 again, which the expected numbers
        // rely on.
        Fixture f;
        f.script->StartCoroutine((f.script->*c.sequence)());
        f.game.RunFrames(10);
        EXPECT_EQ(f.script->frames, c.expected);
    }
}

TEST(Coroutine, GameTimeFollowsTheTimeScale) {
    Fixture f;
    engine::Time::TimeScale(0.5f);
    f.script->StartCoroutine(f.script->coSeconds());
    f.game.RunFrames(20);
    // At half speed a frame adds 0.01 seconds of game time, so 0.1 seconds take 10 frames instead
    // of 5.
    EXPECT_EQ(f.script->frames, std::vector<int>{10});
}

TEST(Coroutine, RealSecondsFollowTheWallClock) {
    Fixture f;
    engine::Time::TimeScale(0.0f);  // paused game time does not hold it back
    f.script->StartCoroutine(f.script->coRealtime());
    f.game.RunFrames(60);
    // One real second is 50 frames of 0.02 seconds. The ten frames left over must add no second
    // mark.
    EXPECT_EQ(f.script->frames, std::vector<int>{50});
}

TEST(Coroutine, WaitsUntilACondition) {
    Fixture f;
    f.script->StartCoroutine(f.script->coUntil());
    f.game.RunFrames(5);
    EXPECT_TRUE(f.script->frames.empty());
    f.script->bFlag = true;
    f.game.RunFrames(1);
    // The flag was set between frames 5 and 6, so frame 6 is the first in which the condition is
    // found true.
    EXPECT_EQ(f.script->frames, std::vector<int>{6});
}

TEST(Coroutine, StopsWithItsComponentAndItsObject) {
    {
        Fixture f;
        f.script->StartCoroutine(f.script->coForever());
        f.game.RunFrames(2);
        // Switching the object off ends its coroutines for good: switching it on again resumes
        // nothing, and the two marks of the first two frames stay the total.
        f.script->gameObject().SetActive(false);
        f.script->gameObject().SetActive(true);
        f.game.RunFrames(2);
        EXPECT_EQ(f.script->frames.size(), 2u);
        EXPECT_EQ(f.script->RunningCoroutines(), 0u);
    }
    {
        Fixture f;
        const engine::CoroutineId id = f.script->StartCoroutine(f.script->coForever());
        f.game.RunFrames(1);
        f.script->StopCoroutine(id);
        f.game.RunFrames(3);
        EXPECT_EQ(f.script->frames.size(), 1u);
    }
    {
        Fixture f;
        f.script->StartCoroutine(f.script->coForever());
        engine::Destroy(f.script);
        f.game.RunFrames(3);  // the frame is freed with the component; nothing dangles
        EXPECT_EQ(engine::Find("Script")->GetComponent<Script>(), nullptr);
    }
}

TEST(Coroutine, CannotStartOnAnInactiveObject) {
    Fixture f;
    f.script->gameObject().SetActive(false);
    engine::LogCapture log;
    // An id of 0 means that nothing was started.
    EXPECT_EQ(f.script->StartCoroutine(f.script->coForever()), 0u);
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST(Coroutine, SequenceMayStopItselfAndItsSiblings) {
    struct SelfStopper : engine::Component {
        int nSteps = 0;
        Coroutine coStop() {
            ++nSteps;
            StopAllCoroutines();  // frees this very frame later, not now
            co_await engine::WaitFrames(1);
            ++nSteps;
        }
    };
    testing_support::HeadlessGame game;
    auto* s = engine::NewObject("S").AddComponent<SelfStopper>();
    s->StartCoroutine(s->coStop());
    game.RunFrames(3);
    // The first step runs inside StartCoroutine. After stopping itself the body still runs on to
    // its next co_await, but it is not resumed from there, so the second increment is not reached.
    EXPECT_EQ(s->nSteps, 1);
    EXPECT_EQ(s->RunningCoroutines(), 0u);
}
