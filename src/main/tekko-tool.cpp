// The command-line jobs: "tekko-tool COMMAND ARGS...". Exit 0 on success, 1 when a check
// fails, 2 on bad usage or bad input.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "main/tool/ToolCommand.h"

namespace {

// Finds the command named by the first argument in ToolCommand::All() and returns what its run
// returns. Usage text goes to stdout when asked for, and to stderr, with exit 2, after a missing
// or unknown command.
void PrintUsage(std::FILE* out) {
    std::fputs("usage: tekko-tool COMMAND [ARGS...]   (tekko-tool COMMAND --help for more)\n", out);
    for (const ToolCommand* command : ToolCommand::All()) {
        std::fprintf(out, "  %-12s %s\n", command->name, command->summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("tekko-tool: no command given\n", stderr);
        PrintUsage(stderr);
        return kToolBadUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return kToolOk;
    }
    // argc is at least 2 here, so argv + 2 is at most the end, and a command given alone gets an
    // empty list.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const ToolCommand* command : ToolCommand::All()) {
        if (name != command->name) continue;
        // Help is answered here when it directly follows the command; further along, --help
        // reaches run like other arguments.
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::fputs(command->usage, stdout);
            return kToolOk;
        }
        return command->run(args);
    }
    std::fprintf(stderr, "tekko-tool: unknown command '%s'\n", name.c_str());
    PrintUsage(stderr);
    return kToolBadUsage;
}
