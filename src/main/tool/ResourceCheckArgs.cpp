/*
 * Turns the arguments of a check command into either a resource folder or a one-line problem,
 * stopping at the first mistake, so callers must look at problem before they use root.
 */
#include "main/tool/ResourceCheckArgs.h"

#include <fmt/format.h>

#include <filesystem>

ResourceCheckArgs ResourceCheckArgs::Read(std::string_view name,
                                          const std::vector<std::string>& args) {
    ResourceCheckArgs line;
    line.root = TEKKO_RESOURCE_DIR;
    if (args.empty()) {
        line.problem = fmt::format("no action given (try: tekko-tool {} check)", name);
        return line;
    }
    if (args[0] != "check") {
        line.problem = "unknown action '" + args[0] + "'";
        return line;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--resources") {
            if (i + 1 >= args.size()) {
                line.problem = "--resources needs a folder";
                return line;
            }
            // A repeated --resources replaces the earlier folder.
            line.root = args[++i];
        } else {
            line.problem = "unknown argument '" + args[i] + "'";
            return line;
        }
    }
    // With an error code the test does not throw; a path that is missing, unreadable or not a
    // folder ends in the same message.
    std::error_code ec;
    if (!std::filesystem::is_directory(line.root, ec))
        line.problem = "no such folder: " + line.root;
    return line;
}
