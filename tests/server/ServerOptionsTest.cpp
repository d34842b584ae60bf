/*
 * Checks the server's command line at two levels. The first test calls ParseServerOptions()
 * directly and looks at the parsed fields or the error text; the second runs the built executable
 * through a shell and compares its output and exit code.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "server/ServerOptions.h"

using server::ParseServerOptions;

TEST(ServerOptions, ParsesOptionsAndRejectsBadUsage) {
    std::string error;
    const auto defaults = ParseServerOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->port, 7780);
    EXPECT_EQ(defaults->host, "127.0.0.1");
    EXPECT_TRUE(defaults->redisHost.empty());
    EXPECT_TRUE(defaults->boardsFile.empty());
    // One value may fill two fields: "db.local:6380" is split into redisHost and redisPort.
    const auto shared =
        ParseServerOptions({"--port", "9000", "--redis", "db.local:6380", "--expire-seconds", "5",
                            "--threads", "3", "--boards", "my-boards.json"},
                           error);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->port, 9000);
    EXPECT_EQ(shared->redisHost, "db.local");
    EXPECT_EQ(shared->redisPort, 6380);
    EXPECT_EQ(shared->expireSeconds, 5);
    EXPECT_EQ(shared->threads, 3);
    EXPECT_EQ(shared->boardsFile, "my-boards.json");

    // Each text is a piece that must occur in the error, whole for some options and only its start
    // for others. "80x" begins with a valid port but is refused for what follows it, and --redis
    // with --db fails although each is valid alone.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "0"}, "--port takes a port from 1 to 65535, not '0'"},
        {{"--port", "80x"}, "--port takes"},
        {{"--redis", "localhost"}, "--redis takes HOST:PORT, not 'localhost'"},
        {{"--redis", ":6379"}, "--redis takes HOST:PORT"},
        {{"--expire-seconds", "0"}, "--expire-seconds takes 1 to 3600"},
        {{"--threads", "1000"}, "--threads takes 1 to 256"},
        {{"--redis", "h:1", "--db", "m.sqlite"}, "give one of them"},
        {{"--boards", ""}, "--boards takes a file name"},
        {{"--listen"}, "unknown option '--listen'"},
    };
    for (const auto& [args, message] : bad) {
        // Without this, the message of the previous case could stand in for one the parser failed
        // to write.
        error.clear();
        EXPECT_FALSE(ParseServerOptions(args, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// The executable itself: one line and exit code 2 for bad usage, the usage and 0 for --help.
TEST(ServerOptions, TheServerSaysWhatIsWrongWithItsCommandLine) {
    struct Case {
        const char* args;
        int exitCode;
        std::string output;
    };
    // The bad-usage case adds 2>&1, so its message is caught even when written to stderr. The
    // --help case does not, so the usage text must come out on stdout.
    for (const Case& c : {
             Case{"--port nine 2>&1", 2,
                  "tekko-server: --port takes a port from 1 to 65535, not 'nine'\n"},
             Case{"--help", 0, server::ServerOptions::kUsage},
         }) {
        SCOPED_TRACE(c.args);
        const std::string command = std::string(TEKKO_SERVER_PATH) + " " + c.args;
        // popen() passes the command to a shell, which is what makes the redirection in args work.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
        // pclose() returns a wait status, not the exit code, so it has to be taken apart with the
        // macros: 2 is found by WEXITSTATUS only after WIFEXITED holds.
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << status;
        EXPECT_EQ(output, c.output);
    }
}
