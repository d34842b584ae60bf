/*
 * RunTool builds one shell command with its streams redirected to files in the folder, waits for
 * it to finish and reads the files back. A second run in the same folder overwrites the first
 * one's files.
 */
#include "support/ToolRunner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// Inside single quotes only the quote itself is special to the shell, so it is closed, escaped and
// reopened: it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// A file that cannot be opened reads as empty, which is what RaceRun::Log returns before the log
// exists.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ToolRun RunTool(const std::vector<std::string>& args, const std::string& folder,
                const std::optional<std::string>& stdinText) {
    const std::string in = folder + "/tool.in", out = folder + "/tool.out",
                      err = folder + "/tool.err";
    std::string command = Quoted(TEKKO_TOOL_PATH);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    if (stdinText) {
        std::ofstream(in, std::ios::binary) << *stdinText;
        command += " <" + Quoted(in);
    }
    command += " >" + Quoted(out) + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    ToolRun run;
    run.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    return run;
}

}  // namespace testing_support
