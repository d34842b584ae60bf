// Runs the built tekko-tool as a program, for tests of its commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
    int nExit = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// The arguments are quoted for the shell one by one; standard input comes from stdinText
// when given. The output goes through files in folder, which must exist.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& folder,
                const std::optional<std::string>& stdinText = std::nullopt);

std::string ReadWholeFile(const std::string& path);

}  // namespace testing_support
