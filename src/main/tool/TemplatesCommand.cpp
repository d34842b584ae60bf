// "tekko-tool templates check": reads every object template the way the game does and builds
// each one, so that a template the game would refuse, or log about as it builds, is found
// before anyone plays it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSystem.h"
#include "main/tool/ResourceCheckArgs.h"
#include "main/tool/ToolCommand.h"

namespace {

constexpr const char* kUsage =
    "usage: tekko-tool templates check [--resources DIR]\n"
    "\n"
    "Loads every template under DIR/Prefabs (the game's resources by default), builds each\n"
    "one as the game instantiates it and runs two frames, then prints one line with the\n"
    "number of templates built and one line per problem: a file the game refuses (not\n"
    "well-formed, too large, a link out of the resources) and every error or warning the\n"
    "building logs (a field that does not read, a number that is not finite or out of range,\n"
    "a reference to no object). Exits 0 when clean, 1 with problems, 2 on bad usage.\n";

// Frames run after building, so that what the templates do as they wake and start is seen.
constexpr int kFrames = 2;

int BadUsage(const std::string& message) {
    std::fprintf(stderr, "tekko-tool: templates: %s\n", message.c_str());
    return kToolBadUsage;
}

int RunTemplates(const std::vector<std::string>& args) {
    const ResourceCheckArgs line = ResourceCheckArgs::Read("templates", args);
    if (!line.problem.empty()) return BadUsage(line.problem);
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(line.root) / "Prefabs", ec)) {
        return BadUsage("no folder Prefabs in " + line.root);
    }

    engine::Engine engine;
    engine::PhysicsSystem physics(engine);
    engine::Resources::Root(line.root);
    std::vector<std::string> problems;
    int nBuilt = 0;
    {
        engine::LogCapture capture;
        RegisterGameContent(engine);
        for (const std::string& name : engine.Templates().Names()) {
            if (!name.starts_with("Prefabs/")) continue;
            if (engine.Instantiate(name) != nullptr) {
                ++nBuilt;
            } else {
                problems.push_back(fmt::format("# template {} : does not build", name));
            }
        }
        engine.RunFrames(kFrames);
        for (const engine::LogLine& logged : capture.Lines()) {
            if (logged.level != engine::LogLevel::Debug) problems.push_back(logged.text);
        }
    }
    std::printf("templates: %d built\n", nBuilt);
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? kToolOk : kToolCheckFailed;
}

const ToolCommand kTemplatesCommand("templates", "check the object templates", kUsage,
                                    RunTemplates);

}  // namespace
