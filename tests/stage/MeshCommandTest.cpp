// "tekko-tool mesh triangulate" run as a program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/ToolRunner.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ToolRun;

// Runs the tool with "mesh" in front of the given arguments, so an empty list gives the bare
// command that the "no action" case needs. The process id in the directory name keeps test
// processes that run at the same time apart.
ToolRun Triangulate(const std::string& input, const std::vector<std::string>& args = {}) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("tekko-mesh-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> all = {"mesh"};
    all.insert(all.end(), args.begin(), args.end());
    ToolRun run = testing_support::RunTool(all, dir.string(), input);
    // The output is already held in run, so the directory can go before returning.
    fs::remove_all(dir);
    return run;
}

}  // namespace

TEST(MeshCommand, PrintsTrianglesInTheirOrder) {
    ToolRun run = Triangulate("0 0\n1 0\n1 1\n0 1\n", {"triangulate"});
    EXPECT_EQ(run.nExit, 0) << run.err;
    // The numbers are zero-based positions in the input. The ear at point 0 is cut first, then the
    // remaining points 1, 2 and 3 are closed.
    EXPECT_EQ(run.out, "1 0 3\n3 2 1\n");
    EXPECT_EQ(run.err, "");

    // Blank lines and CRLF endings are fine; a clockwise outline has no triangle.
    run = Triangulate("0 0\r\n\n0 1\r\n1 1\r\n1 0\r\n\n", {"triangulate"});
    // An outline that yields no triangle is a valid result, so the exit code stays 0 and only the
    // output is empty.
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(MeshCommand, RimAddsItsTrianglesThenItsVertices) {
    const ToolRun run = Triangulate("0 0\n1 0\n1 1\n0 1\n", {"triangulate", "--rim", "0.5"});
    ASSERT_EQ(run.nExit, 0) << run.err;
    std::vector<std::string> lines;
    std::string line;
    for (std::istringstream in(run.out); std::getline(in, line);) lines.push_back(line);
    // Two triangles fill the square. The rim adds four for each of the four corners and one to
    // close the strip, which makes 17, and three vertices a corner make 12.
    ASSERT_EQ(lines.size(), 2u + 17 + 12);
    EXPECT_EQ(lines[2], "3 3 0");
    // The closing triangle joins the last rim vertex, 15, to the first one, 4.
    EXPECT_EQ(lines[18], "3 4 15");
    EXPECT_EQ(lines[19], "-0.5 0");
    EXPECT_EQ(lines[21], "0 -0.5");
    EXPECT_EQ(lines.back(), "-0.5 1");
}

TEST(MeshCommand, BadInputOrUsageExitsTwoWithOneLine) {
    // The message is a fragment looked for in the error text, not the whole line. Line numbers in
    // it count from 1.
    struct Case {
        const char* what;
        const char* input;
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {"not a number", "0 0\n1 x\n1 1\n", {"triangulate"}, "line 2: expected two numbers"},
        {"three numbers", "0 0 0\n1 0\n1 1\n", {"triangulate"}, "line 1: expected two numbers"},
        {"not finite", "0 0\n1 0\nnan 1\n", {"triangulate"}, "line 3: expected two numbers"},
        {"two points", "0 0\n1 0\n", {"triangulate"}, "at least three points, got 2"},
        {"nothing", "", {"triangulate"}, "at least three points, got 0"},
        {"rim of zero", "0 0\n1 0\n1 1\n", {"triangulate", "--rim", "0"}, "width above 0"},
        {"rim without width", "0 0\n1 0\n1 1\n", {"triangulate", "--rim"}, "--rim needs a width"},
        {"unknown argument", "", {"triangulate", "--fan"}, "unknown argument '--fan'"},
        {"unknown action", "", {"split"}, "unknown action 'split'"},
        {"no action", "", {}, "no action given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = Triangulate(c.input, c.args);
        // Bad data and bad usage share exit code 2.
        EXPECT_EQ(run.nExit, 2);
        // Nothing may reach the output before the input has proved good, or a caller that reads it
        // would take a partial mesh for a result.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One newline means one line of error, with no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}
