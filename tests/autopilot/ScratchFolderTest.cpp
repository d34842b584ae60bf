// A forked copy of a run (a save point, a worker) has its maker's scratch folders too: it
// leaves them to their maker, and removes its own, whether it ends the ordinary way or a
// signal stops it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "autopilot/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, AForkedCopyRemovesOnlyTheFoldersItMade) {
    for (const bool bStopped : {false, true}) {
        SCOPED_TRACE(bStopped ? "stopped by SIGTERM" : "ending as usual");
        std::optional<ScratchFolder> maker(std::in_place);
        ASSERT_TRUE(fs::is_directory(maker->Path()));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t copy = ::fork();
        if (copy == 0) {
            ::close(fds[0]);
            {
                const ScratchFolder own;
                const bool bSent = ::write(fds[1], own.Path().data(), own.Path().size()) ==
                                   static_cast<ssize_t>(own.Path().size());
                ::close(fds[1]);
                if (bStopped) std::raise(SIGTERM);
                maker.reset();
                if (!bSent) ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string own(4096, '\0');
        const ssize_t n = ::read(fds[0], own.data(), own.size());
        ::close(fds[0]);
        own.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        if (bStopped) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_TRUE(fs::is_directory(maker->Path()));
        ASSERT_FALSE(own.empty());
        EXPECT_NE(own, maker->Path());
        EXPECT_FALSE(fs::exists(own)) << own;
    }
}

}  // namespace
