// "tekko-tool verify --levels 1-96 [--weekly] [--jobs N]": lets the autopilot play every
// stage asked for and says which it could finish within the stage's time limit, with the
// trials and seconds its search took. Each winning
// plan is written as an input file that "tekko-tool play --inputs" replays exactly.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/NumberText.h"
#include "autopilot/AutoPilot.h"
#include "autopilot/ForkedJobs.h"
#include "autopilot/LevelTrial.h"
#include "engine/core/Log.h"
#include "main/tool/ToolCommand.h"
#include "modes/GameSettings.h"

namespace {

constexpr const char* kUsage =
    "usage: tekko-tool verify --levels LIST [--weekly] [--jobs N] [--seed S] [--out DIR]\n"
    "                         [--resources DIR]\n"
    "\n"
    "Lets the autopilot play each stage of LIST (numbers and ranges: 1-96, 3,7,10-12) and,\n"
    "with --weekly, the weekly stages 200-206. Prints one line per stage (finished or not,\n"
    "time, stars, rope shots, trials, search seconds) and last \"N passed, N failed\". Each "
    "winning plan is written to\n"
    "DIR/level_N.txt (default: verify-inputs) for \"tekko-tool play --inputs\". N worker\n"
    "processes share the stages (default: the machine's cores). Exits 0 when every stage was\n"
    "finished in time, 1 when one was not, 2 on bad usage.\n";

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool verify: %s\n", why.c_str());
    return kToolBadUsage;
}

// "1-96", "3,7,10-12": the stage numbers in the order given.
std::optional<std::vector<int>> ParseLevels(const std::string& text) {
    std::vector<int> levels;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part(text.data() + start, comma - start);
        const std::size_t dash = part.find('-');
        int first = 0, last = 0;
        if (dash == std::string_view::npos) {
            if (!ParseNumber(part, first)) return std::nullopt;
            last = first;
        } else if (!ParseNumber(part.substr(0, dash), first) ||
                   !ParseNumber(part.substr(dash + 1), last)) {
            return std::nullopt;
        }
        if (first < 1 || last < first || last - first > 1000) return std::nullopt;
        for (int n = first; n <= last; ++n) levels.push_back(n);
        start = comma + 1;
    }
    return levels;
}

struct StageVerdict {
    bool bPassed = false;
    std::string strLine;
};

StageVerdict VerifyStage(int nLevel, std::uint32_t nSeed, const std::string& root,
                         const std::filesystem::path& out) {
    LevelTrial trial(nLevel, nSeed, root);
    if (!trial.Playable()) return {false, fmt::format("level {}: cannot be played", nLevel)};
    const auto started = std::chrono::steady_clock::now();
    const AutoPilotResult found = AutoPilot().Solve(trial);
    const double fSearch =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!found.bFinished) {
        return {
            false,
            fmt::format("level {}: not finished (got to x {:.1f} of {:.1f}, {} trials, {:.1f} s)",
                        nLevel, found.result.fX, trial.GoalX(), found.nTrials, fSearch)};
    }
    // The plan is judged the way the play tool plays it, to its end.
    const LevelOutcome replay = trial.Replay(found.plan);
    const bool bInTime = replay.bFinished && replay.fTime <= static_cast<float>(trial.TimeMax());
    const std::filesystem::path file = out / fmt::format("level_{}.txt", nLevel);
    std::ofstream(file) << found.plan.ToInputText();
    if (!replay.bFinished) {
        return {false,
                fmt::format("level {}: the plan found does not finish when replayed", nLevel)};
    }
    return {
        bInTime,
        fmt::format("level {}: {} {:.2f} s (limit {} s), {} stars, {} shots ({} trials, {:.1f} s)",
                    nLevel, bInTime ? "finished" : "too slow", replay.fTime, trial.TimeMax(),
                    replay.nStars, found.plan.Shots().size(), found.nTrials, fSearch)};
}

int RunVerify(const std::vector<std::string>& args) {
    std::string root = TEKKO_RESOURCE_DIR;
    std::filesystem::path out = "verify-inputs";
    std::vector<int> levels;
    bool bWeekly = false;
    std::uint32_t nSeed = 0;
    int nJobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--weekly") {
            bWeekly = true;
            continue;
        }
        if (i + 1 >= args.size()) return BadUsage("unknown argument or missing value: " + arg);
        const std::string& value = args[++i];
        if (arg == "--levels") {
            const auto parsed = ParseLevels(value);
            if (!parsed)
                return BadUsage("--levels takes numbers and ranges like 1-96, not '" + value + "'");
            levels.insert(levels.end(), parsed->begin(), parsed->end());
        } else if (arg == "--jobs") {
            if (!ParseNumber(value, nJobs) || nJobs < 1 || nJobs > 256) {
                return BadUsage("--jobs takes a number from 1 to 256, not '" + value + "'");
            }
        } else if (arg == "--seed") {
            if (!ParseNumber(value, nSeed))
                return BadUsage("--seed takes a number, not '" + value + "'");
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--resources") {
            root = value;
        } else {
            return BadUsage("unknown argument '" + arg + "'");
        }
    }
    if (bWeekly) {
        for (int n = 0; n < GameSettings::WEEKLY_STAGE_COUNT; ++n) {
            levels.push_back(GameSettings::WEEKLY_RANKNO_OFFSET + n);
        }
    }
    if (levels.empty()) return BadUsage("give --levels LIST or --weekly");
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return BadUsage("no such folder: " + root);
    if (!std::filesystem::create_directories(out, ec) && ec) {
        return BadUsage("cannot make the plans folder " + out.string() + ": " + ec.message());
    }

    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    // Later stages are longer: they start first, so that none is left running alone at the end.
    std::vector<std::size_t> order(levels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return levels[a] > levels[b]; });
    const auto played = ForkedJobs::Run(static_cast<int>(levels.size()), nJobs, [&](int i) {
        const StageVerdict verdict =
            VerifyStage(levels[order[static_cast<std::size_t>(i)]], nSeed, root, out);
        return std::string(verdict.bPassed ? "1" : "0") + verdict.strLine;
    });
    std::vector<std::string> verdicts(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) verdicts[order[i]] = played[i];
    int nPassed = 0;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const std::string& text = verdicts[i];
        if (text.empty()) {
            std::printf("level %d: the worker playing it stopped\n", levels[i]);
            continue;
        }
        if (text[0] == '1') ++nPassed;
        std::printf("%s\n", text.c_str() + 1);
    }
    const int nFailed = static_cast<int>(levels.size()) - nPassed;
    std::printf("%d passed, %d failed\n", nPassed, nFailed);
    return nFailed == 0 ? kToolOk : kToolCheckFailed;
}

const ToolCommand kVerifyCommand("verify", "let the autopilot finish stages", kUsage, RunVerify);

}  // namespace
