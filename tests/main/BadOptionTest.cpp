/*
 * Starts the real game with wrong command lines through a shell, and compares everything it writes
 * to stderr, and its exit code, with what is expected.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/LaunchOptions.h"

// A wrong command line gets one line saying what is wrong, then the usage, on stderr, and
// exit code 2; the game does not start.
TEST(BadOption, PrintsOneLineThenTheUsage) {
    struct Case {
        const char* args;
        const char* line;
    };
    for (const Case& c : {
             Case{"--bogus", "tekko: unknown option '--bogus'"},
             Case{"--frames", "tekko: --frames needs a value"},
             Case{"--level 97", "tekko: --level takes a stage number from 1 to 96, not '97'"},
             Case{"--headless --screenshot x.png",
                  "tekko: --screenshot needs the window; leave out --headless"},
         }) {
        SCOPED_TRACE(c.args);
        // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
        // alone is thrown away. Swapped, both would be lost.
        const std::string command =
            std::string(TEKKO_GAME_PATH) + " " + c.args + " 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string stderrText;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            stderrText += buffer.data();
        }
        const int status = pclose(pipe);
        // pclose gives a wait status, not an exit code, so a game killed by a signal fails here
        // too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_EQ(stderrText, std::string(c.line) + "\n" + LaunchOptions::kUsage);
    }
}
