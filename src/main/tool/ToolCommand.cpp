/*
 * Keeps the list of subcommands that ToolCommand objects join as they are constructed.
 */
#include "main/tool/ToolCommand.h"

namespace {
std::vector<const ToolCommand*>& Registry() {
    // Built on first call, so commands defined in other files can register during static
    // initialization in whatever order.
    static std::vector<const ToolCommand*> commands;
    return commands;
}
}  // namespace

ToolCommand::ToolCommand(const char* aName, const char* aSummary, const char* aUsage, Run aRun)
    : name(aName), summary(aSummary), usage(aUsage), run(aRun) {
    Registry().push_back(this);
}

const std::vector<const ToolCommand*>& ToolCommand::All() {
    return Registry();
}
