// Trials on a real stage: from a save point they play exactly as from the start, and no
// process of theirs outlives them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "autopilot/LevelTrial.h"

namespace {

// Processes whose parent is this one, zombies included.
int ChildCount() {
    int nChildren = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        long nParent = 0;
        // The name is in parentheses and has no spaces for these processes.
        if (stat >> pid >> name >> state >> nParent && nParent == ::getpid()) ++nChildren;
    }
    return nChildren;
}

void ExpectSame(const TrialResult& a, const TrialResult& b) {
    EXPECT_EQ(a.bFinished, b.bFinished);
    EXPECT_EQ(a.bDead, b.bDead);
    EXPECT_EQ(a.nFrames, b.nFrames);
    EXPECT_EQ(a.fTime, b.fTime);
    EXPECT_EQ(a.fX, b.fX);
    EXPECT_EQ(a.fY, b.fY);
    EXPECT_EQ(a.fSpeedX, b.fSpeedX);
    EXPECT_EQ(a.fSpeedY, b.fSpeedY);
}

TEST(LevelTrialTest, ASavePointPlaysOnAsTheStartWould) {
    LevelTrial trial(3, 7, TEKKO_RESOURCE_DIR);
    ASSERT_TRUE(trial.Playable());
    const RopePlan parent({{8, 40}, {46, 80}});
    const RopePlan child = parent.With({84, 110});
    // A shot pressed with the last release cannot start from a save point after it.
    const RopePlan early = parent.With({80, 100});
    const TrialResult fromStart = trial.Run(child, 140);
    const TrialResult fromStartEarly = trial.Run(early, 130);
    ASSERT_FALSE(fromStart.bDead);
    EXPECT_EQ(fromStart.nFrames, 140);
    EXPECT_GT(fromStart.fX, 5.0f);

    trial.Anchor({parent});
    ExpectSame(trial.Run(child, 140), fromStart);
    ExpectSame(trial.Run(early, 130), fromStartEarly);
}

TEST(LevelTrialTest, NoProcessOutlivesTheTrials) {
    const int nBefore = ChildCount();
    {
        LevelTrial trial(1, 0, TEKKO_RESOURCE_DIR);
        ASSERT_TRUE(trial.Playable());
        const RopePlan first({{8, 30}});
        trial.Anchor({RopePlan(), first});
        EXPECT_EQ(ChildCount(), nBefore + 2);
        trial.Run(first.With({34, 60}), 90);
        trial.Anchor({first, first.With({34, 60})});
        EXPECT_EQ(ChildCount(), nBefore + 2);
    }
    EXPECT_EQ(ChildCount(), nBefore);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
