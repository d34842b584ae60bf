/*
 * Checks that jobs run in forked workers hand their texts back to the caller, each at its job's
 * index, even when a worker dies.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <string>

#include "autopilot/ForkedJobs.h"

namespace {

TEST(ForkedJobsTest, TextsComeBackInJobOrder) {
    // One worker, an uneven split of seven jobs, and more workers than jobs.
    for (int nWorkers : {1, 3, 20}) {
        const auto texts =
            ForkedJobs::Run(7, nWorkers, [](int i) { return std::string(i, 'x') + "!"; });
        ASSERT_EQ(texts.size(), 7u);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(texts[i], std::string(i, 'x') + "!") << nWorkers;
    }
}

TEST(ForkedJobsTest, JobsRunOutsideThisProcessWithSeveralWorkers) {
    const pid_t self = getpid();
    const auto texts =
        ForkedJobs::Run(2, 2, [](int) { return std::to_string(static_cast<long>(getpid())); });
    for (const std::string& text : texts) EXPECT_NE(text, std::to_string(static_cast<long>(self)));
}

TEST(ForkedJobsTest, AWorkerThatDiesLeavesItsTextsEmpty) {
    const auto texts = ForkedJobs::Run(4, 2, [](int i) -> std::string {
        // _exit ends the worker at once, before job 1 can return a text; jobs 0 and 2 must still
        // deliver theirs.
        if (i == 1) _exit(3);
        return "ok";
    });
    EXPECT_EQ(texts[0], "ok");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[2], "ok");
}

}  // namespace
