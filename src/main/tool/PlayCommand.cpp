// "tekko-tool play (--level N | --quest N) --inputs FILE [--seed S]": plays a Level stage or
// a quest step headless, the way the game does, with scripted presses and releases, and
// prints how the run ended as one JSON line. The clock, the physics and the random draws are
// stepped, so the same inputs and seed always give the same line.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <limits>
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
#include "modes/QuestManager.h"

namespace {

// A plan for the longest stage that uses every frame is tens of kilobytes.
constexpr std::size_t kMaxPlan = std::size_t{1} << 20;

const std::string kUsage = fmt::format(
    "usage: tekko-tool play (--level N | --quest N) --inputs FILE [--seed S] [--resources DIR]\n"
    "\n"
    "Plays stage N of the stage table headless (1..96, or 200..206 for the weekly stages), as\n"
    "a new player who has just opened it, or step N of the quest ladder (1..{}) as a new\n"
    "player who has just come to it, with the presses and releases of FILE (\"-\" reads\n"
    "standard input; at most {}): one \"FRAME press\" or \"FRAME release\" per line, FRAME\n"
    "counted from 0 at the first frame of the attempt (50 frames a second) up to the time\n"
    "limit and one second more; blank lines and lines starting with '#' are skipped. The run\n"
    "ends at the goal, a death or the time-out, or 10 s after the last input if the clock\n"
    "never started. Prints one JSON line: finished, dead, time (s), stars, top_speed, gold\n"
    "(gained).\n"
    "\n"
    "A quest may take several races (goals in a row, letters kept from race to race): a line\n"
    "\"{}\" ends one race's presses, and the next race's frames count from its own first\n"
    "frame, on the map the game draws for it; its limit is its own map's time, even for a\n"
    "quest without one. After a race that did not complete the quest the next starts as the\n"
    "player would start it (next, or a paid retry); races after a complete quest are not\n"
    "played. Prints one JSON line: objective, target, reached (the objective's measure), won\n"
    "(the quest complete), goal and end (complete, continue, missed, dead, timeout, failed or\n"
    "playing) of the last race, its time, the gold gained and the races played.\n"
    "\n"
    "The random generator starts from S (default 0). Exits 0 when played, 2 on bad usage or\n"
    "a malformed FILE, a later frame among them.\n",
    QuestManager::MAX_QUEST_STEP, InputFile::SizeText(kMaxPlan), RACE_SEPARATOR);

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool play: %s\n", why.c_str());
    return kToolBadUsage;
}

const char* Flag(bool b) {
    return b ? "true" : "false";
}

int PrintLevel(int nLevel, const LevelOutcome& outcome) {
    std::printf(
        "{\"level\":%d,\"finished\":%s,\"dead\":%s,\"time\":%.2f,\"stars\":%d,\"top_speed\":%.2f,"
        "\"gold\":%d}\n",
        nLevel, Flag(outcome.bFinished), Flag(outcome.bDead), static_cast<double>(outcome.fTime),
        outcome.nStars, static_cast<double>(outcome.fTopSpeed), outcome.nGold);
    std::fflush(stdout);
    return kToolOk;
}

// How the race ended for its quest.
const char* EndName(const LevelOutcome& outcome) {
    const QuestProgress& quest = outcome.quest;
    if (quest.bComplete) return "complete";
    if (quest.bMissed) return "missed";
    if (outcome.bFinished) return "continue";
    if (outcome.bDead) return "dead";
    if (outcome.bTimeOut) return "timeout";
    return outcome.bEnded ? "failed" : "playing";
}

int PrintQuest(int nStep, const LevelOutcome& outcome, int nRaces) {
    const QuestProgress& quest = outcome.quest;
    const std::string reached = quest.ReachedText();
    std::printf(
        "{\"quest\":%d,\"objective\":\"%s\",\"target\":%d,\"reached\":%s,\"won\":%s,"
        "\"goal\":%s,\"end\":\"%s\",\"time\":%.2f,\"gold\":%d,\"races\":%d}\n",
        nStep, std::string(QuestTypeName(quest.eType)).c_str(), quest.nTarget, reached.c_str(),
        Flag(quest.bComplete), Flag(outcome.bFinished), EndName(outcome),
        static_cast<double>(outcome.fTime), outcome.nGold, nRaces);
    std::fflush(stdout);
    return kToolOk;
}

// The plan is read once the stage is built, and each race's frames are held to its own time
// limit once its map is: a quest race's limit is known only then.
int Play(PlayTarget target, InputFile& plan, std::uint32_t nSeed, const std::string& root) {
    // Building the game says nothing a player of the tool needs unless it goes wrong.
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    HeadlessLevel attempt(target, nSeed, root);
    const char* what = target.bQuest ? "quest step" : "level";
    if (!attempt.Ready().bStage) {
        return BadUsage(target.bQuest
                            ? fmt::format("the quest ladder has no step {} (1 to {})",
                                          target.nNumber, QuestManager::MAX_QUEST_STEP)
                            : fmt::format("the stage table has no level {}", target.nNumber));
    }
    if (!attempt.Ready().bReady) {
        std::fprintf(stderr, "tekko-tool play: %s %d never got ready to play\n", what,
                     target.nNumber);
        return kToolCheckFailed;
    }
    std::string error;
    const std::optional<std::string> text = plan.Read(error);
    if (!text) return BadUsage(error);
    // A stage has one race: a separator there is a line like any other that is not an input.
    const std::vector<RaceInput> races =
        target.bQuest ? SplitRaces(*text) : std::vector<RaceInput>{{*text, 1}};
    const auto parse = [&](const RaceInput& race, int nLastFrame,
                           std::vector<engine::ScriptedInputEvent>& events) {
        std::istringstream lines(race.text);
        if (ParseInputText(lines, nLastFrame, events, error, race.nFirstLine)) return true;
        error = plan.Name() + ": " + error;
        return false;
    };
    // Every line is read before anything is played; a later race's frames wait for its map.
    for (const RaceInput& race : races) {
        std::vector<engine::ScriptedInputEvent> events;
        if (!parse(race, std::numeric_limits<int>::max(), events)) return BadUsage(error);
    }
    LevelOutcome outcome = attempt.Ready();
    int nPlayed = 0;
    for (const RaceInput& race : races) {
        if (nPlayed > 0 && !attempt.NextRace()) break;
        std::vector<engine::ScriptedInputEvent> events;
        if (!parse(race, attempt.FrameLimit(), events)) return BadUsage(error);
        engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
        outcome = attempt.Play(std::move(events));
        engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
        ++nPlayed;
    }
    return target.bQuest ? PrintQuest(target.nNumber, outcome, nPlayed)
                         : PrintLevel(target.nNumber, outcome);
}

int RunPlay(const std::vector<std::string>& args) {
    std::string root = TEKKO_RESOURCE_DIR;
    std::optional<PlayTarget> target;
    std::string inputs;
    std::uint32_t nSeed = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size()) return BadUsage("unknown argument or missing value: " + arg);
        const std::string& value = args[++i];
        if (arg == "--level" || arg == "--quest") {
            const bool bQuest = arg == "--quest";
            int n = 0;
            if (!ParseNumber(value, n) || n < 1) {
                return BadUsage(bQuest ? "--quest needs a quest step"
                                       : "--level needs a stage number");
            }
            if (target) return BadUsage("give one of --level and --quest");
            target = PlayTarget{bQuest, n};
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
    if (!target) return BadUsage("--level N or --quest N is needed");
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
    return Play(*target, plan, nSeed, root);
}

const ToolCommand kPlayCommand("play",
                               "play a level or a quest step headless from scripted presses",
                               kUsage.c_str(), RunPlay);

}  // namespace
