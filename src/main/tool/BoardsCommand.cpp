// "tekko-tool boards export [--resources DIR] [FILE]": the board list tekko-server keeps.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "main/tool/ToolCommand.h"
#include "ranking/ServiceBoards.h"
#include "tables/TableManager.h"

namespace {

// Turns the arguments into a resource folder and an optional output file, loads the tables and
// writes the list from ServiceBoardList as JSON text. The whole command line is checked before the
// engine starts, so bad usage loads nothing and leaves FILE untouched.
const char* const kUsage =
    "usage: tekko-tool boards export [--resources DIR] [FILE]\n"
    "  writes every leaderboard the game opens, with its order and the values the game\n"
    "  reports to it, as the JSON list tekko-server reads (--boards; by default\n"
    "  resources/Data/boards.json), to FILE or the standard output. The stage boards come\n"
    "  from DIR/Table (the game's resources by default).\n";

int BadUsage(const char* message) {
    std::fprintf(stderr, "tekko-tool: boards: %s\n", message);
    return kToolBadUsage;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "export") return BadUsage("expected: boards export [FILE]");
    std::string root = TEKKO_RESOURCE_DIR;
    std::string file;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--resources") {
            if (++i >= args.size()) return BadUsage("--resources needs a folder");
            root = args[i];
        } else if (file.empty() && !args[i].starts_with("-")) {
            // The first plain word becomes the file; a second one, or an unknown word with a dash,
            // falls through to the usage error.
            file = args[i];
        } else {
            return BadUsage("expected: boards export [--resources DIR] [FILE]");
        }
    }
    engine::Engine engine;
    // The folder is set before the tables load, so that --resources decides which stage boards are
    // listed.
    engine::Resources::Root(root);
    TableManager::instance()->LoadDataAll();
    const std::string text = ServiceBoardList().dump(2) + "\n";
    if (file.empty()) {
        std::fputs(text.c_str(), stdout);
        return kToolOk;
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open leaves the stream in a failed state and buffered text is written out by the
    // flush, so this one check covers opening and writing.
    if (!out.flush()) {
        std::fprintf(stderr, "tekko-tool: boards: cannot write %s\n", file.c_str());
        return kToolCheckFailed;
    }
    return kToolOk;
}

const ToolCommand kCommand("boards", "write the leaderboard list of the game services", kUsage,
                           Run);

}  // namespace
