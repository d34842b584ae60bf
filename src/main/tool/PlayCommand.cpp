// "tekko-tool play --level N --inputs FILE [--seed S]": plays a Level stage headless, the
// way the game does, with scripted presses and releases, and prints how the run ended as one
// JSON line. The clock, the physics and the random draws are stepped, so the same inputs and
// seed always give the same line.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/NumberText.h"
#include "autopilot/HeadlessLevel.h"
#include "autopilot/RopePlan.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "main/tool/ToolCommand.h"

namespace {

constexpr const char* kUsage =
    "usage: tekko-tool play --level N --inputs FILE [--seed S] [--resources DIR]\n"
    "\n"
    "Plays stage N of the stage table headless (1..96, or 200..206 for the weekly stages), as\n"
    "a new player who has just opened it, with\n"
    "the presses and releases of FILE (\"-\" reads standard input): one \"FRAME press\" or\n"
    "\"FRAME release\" per line, FRAME counted from 0 at the first frame of the attempt (50\n"
    "frames a second); blank lines and lines starting with '#' are skipped. The run ends at\n"
    "the goal, a death or the time-out, or 10 s after the last input if the clock never\n"
    "started. Prints one JSON line: finished, dead, time (s), stars, top_speed, gold (gained).\n"
    "The random generator starts from S (default 0). Exits 0 when played, 2 on bad usage or\n"
    "a malformed FILE.\n";

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool play: %s\n", why.c_str());
    return kToolBadUsage;
}

int Play(int nLevel, std::vector<engine::ScriptedInputEvent> events, std::uint32_t nSeed,
         const std::string& root) {
    HeadlessLevel level(nLevel, nSeed, root);
    const LevelOutcome outcome = level.Play(std::move(events));
    if (!outcome.bStage) return BadUsage(fmt::format("the stage table has no level {}", nLevel));
    if (!outcome.bReady) {
        std::fprintf(stderr, "tekko-tool play: level %d never got ready to play\n", nLevel);
        return kToolCheckFailed;
    }
    std::printf(
        "{\"level\":%d,\"finished\":%s,\"dead\":%s,\"time\":%.2f,\"stars\":%d,\"top_speed\":%.2f,"
        "\"gold\":%d}\n",
        nLevel, outcome.bFinished ? "true" : "false", outcome.bDead ? "true" : "false",
        static_cast<double>(outcome.fTime), outcome.nStars, static_cast<double>(outcome.fTopSpeed),
        outcome.nGold);
    std::fflush(stdout);
    return kToolOk;
}

int RunPlay(const std::vector<std::string>& args) {
    std::string root = TEKKO_RESOURCE_DIR;
    std::optional<int> nLevel;
    std::string inputs;
    std::uint32_t nSeed = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size()) return BadUsage("unknown argument or missing value: " + arg);
        const std::string& value = args[++i];
        if (arg == "--level") {
            int n = 0;
            if (!ParseNumber(value, n) || n < 1) return BadUsage("--level needs a stage number");
            nLevel = n;
        } else if (arg == "--inputs") {
            inputs = value;
        } else if (arg == "--seed") {
            if (!ParseNumber(value, nSeed)) {
                return BadUsage("--seed takes a number from 0 to 4294967295, not '" + value + "'");
            }
        } else if (arg == "--resources") {
            root = value;
        } else {
            return BadUsage("unknown argument '" + arg + "'");
        }
    }
    if (!nLevel) return BadUsage("--level N is needed");
    if (inputs.empty()) return BadUsage("--inputs FILE is needed");
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return BadUsage("no such folder: " + root);

    std::vector<engine::ScriptedInputEvent> events;
    std::string error;
    if (inputs == "-") {
        if (!ParseInputText(std::cin, events, error)) return BadUsage(error);
    } else {
        std::ifstream file(inputs);
        if (!file) return BadUsage("cannot read " + inputs);
        if (!ParseInputText(file, events, error)) return BadUsage(inputs + ": " + error);
    }
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    return Play(*nLevel, std::move(events), nSeed, root);
}

const ToolCommand kPlayCommand("play", "play a level headless from scripted presses", kUsage,
                               RunPlay);

}  // namespace
