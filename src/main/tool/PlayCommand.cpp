// "tekko-tool play --level N --inputs FILE [--seed S]": plays a Level stage headless, the
// way the game does, with scripted presses and releases, and prints how the run ended as one
// JSON line. The clock, the physics and the random draws are stepped, so the same inputs and
// seed always give the same line.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/NumberText.h"
#include "autopilot/HeadlessLevel.h"
#include "autopilot/RopePlan.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "main/tool/InputFile.h"
#include "main/tool/ToolCommand.h"

namespace {

// A plan for the longest stage that uses every frame is tens of kilobytes.
constexpr std::size_t kMaxPlan = std::size_t{1} << 20;

const std::string kUsage = fmt::format(
    "usage: tekko-tool play --level N --inputs FILE [--seed S] [--resources DIR]\n"
    "\n"
    "Plays stage N of the stage table headless (1..96, or 200..206 for the weekly stages), as\n"
    "a new player who has just opened it, with\n"
    "the presses and releases of FILE (\"-\" reads standard input; at most {}): one\n"
    "\"FRAME press\" or \"FRAME release\" per line, FRAME counted from 0 at the first frame of\n"
    "the attempt (50 frames a second) up to the stage's time limit and one second more;\n"
    "blank lines and lines starting with '#' are skipped. The run ends at\n"
    "the goal, a death or the time-out, or 10 s after the last input if the clock never\n"
    "started. Prints one JSON line: finished, dead, time (s), stars, top_speed, gold (gained).\n"
    "The random generator starts from S (default 0). Exits 0 when played, 2 on bad usage or\n"
    "a malformed FILE, a later frame among them.\n",
    InputFile::SizeText(kMaxPlan));

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool play: %s\n", why.c_str());
    return kToolBadUsage;
}

int PrintOutcome(int nLevel, const LevelOutcome& outcome) {
    std::printf(
        "{\"level\":%d,\"finished\":%s,\"dead\":%s,\"time\":%.2f,\"stars\":%d,\"top_speed\":%.2f,"
        "\"gold\":%d}\n",
        nLevel, outcome.bFinished ? "true" : "false", outcome.bDead ? "true" : "false",
        static_cast<double>(outcome.fTime), outcome.nStars, static_cast<double>(outcome.fTopSpeed),
        outcome.nGold);
    std::fflush(stdout);
    return kToolOk;
}

// The plan is read once the stage is built: its frames are held to the stage's time limit.
int Play(int nLevel, InputFile& plan, std::uint32_t nSeed, const std::string& root) {
    // Building the game says nothing a player of the tool needs unless it goes wrong.
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    HeadlessLevel level(nLevel, nSeed, root);
    if (!level.Ready().bStage)
        return BadUsage(fmt::format("the stage table has no level {}", nLevel));
    if (!level.Ready().bReady) {
        std::fprintf(stderr, "tekko-tool play: level %d never got ready to play\n", nLevel);
        return kToolCheckFailed;
    }
    std::string error;
    const std::optional<std::string> text = plan.Read(error);
    if (!text) return BadUsage(error);
    std::istringstream lines(*text);
    std::vector<engine::ScriptedInputEvent> events;
    if (!ParseInputText(lines, level.FrameLimit(), events, error)) {
        return BadUsage(plan.Name() + ": " + error);
    }
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    return PrintOutcome(nLevel, level.Play(std::move(events)));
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

    InputFile plan(kMaxPlan);
    std::string error;
    if (inputs == "-") {
        plan.OpenStandardInput();
    } else if (!plan.Open(inputs, error)) {
        return BadUsage(error);
    }
    return Play(*nLevel, plan, nSeed, root);
}

const ToolCommand kPlayCommand("play", "play a level headless from scripted presses",
                               kUsage.c_str(), RunPlay);

}  // namespace
