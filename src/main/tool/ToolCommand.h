// The subcommands of tekko-tool. Each one registers itself with a static ToolCommand.
#pragma once

#include <string>
#include <vector>

// Exit codes of every subcommand.
enum ToolExit { kToolOk = 0, kToolCheckFailed = 1, kToolBadUsage = 2 };

struct ToolCommand {
    using Run = int (*)(const std::vector<std::string>& args);

    ToolCommand(const char* name, const char* summary, const char* usage, Run run);

    const char* name;
    const char* summary;
    const char* usage;  // shown by "tekko-tool NAME --help"
    Run run;

    static const std::vector<const ToolCommand*>& All();
};
