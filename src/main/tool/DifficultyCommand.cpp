// "tekko-tool difficulty --levels 1-96 [--jobs N]": how hard each stage is for a player who
// does not look, as the share of a fixed set of rope rhythms that finish it, and whether
// each theme's stages get harder in level order.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/NumberText.h"
#include "autopilot/DifficultyTrend.h"
#include "autopilot/ForkedJobs.h"
#include "autopilot/RhythmSweep.h"
#include "engine/core/Log.h"
#include "main/tool/NumberList.h"
#include "main/tool/ToolCommand.h"

namespace {

// Plays the listed levels with one fixed set of rhythms, reports the share that finish, and judges
// per theme whether that share falls as levels go up. RunDifficulty splits a level into kParts
// jobs; in a worker, SweepText measures one part and returns its counts as text. Back in the
// caller, Gather parses and adds up the answers of one level, and DifficultyTrend::Judge gets the
// levels that could be played. An answer is tied to its level and part by position alone, so the
// job numbering and the slice handed to Gather must agree.
const std::string kUsage = fmt::format(
    "usage: tekko-tool difficulty --levels LIST [--jobs N] [--resources DIR]\n"
    "\n"
    "Measures how hard each stage of LIST is (numbers and ranges: 1-96, 3,7,10-12; the weekly\n"
    "stages are 200-206) with {} fixed rope rhythms: hold the button P frames, let it go R\n"
    "frames, over and over from the first frame to the time limit, for P = 10, 15, ..., 80 and\n"
    "R = 5, 10, ..., 60. Each is played as \"tekko-tool play\" plays a file of those presses\n"
    "(seed 0, as a new player). Prints one line per stage: its theme, the rhythms tried, how\n"
    "many finished within the time limit, how many of those with five stars, and the finishing\n"
    "share (finished over tried). Then one line per theme, its stages in level order: they get\n"
    "harder when no stage's share lies more than {:.2f} above that of a stage of its theme\n"
    "before it, and (with {} stages or more) the rank correlation of share against level is at\n"
    "most {:.1f}. N worker processes share the stages (default: the machine's cores). Exits 0\n"
    "when every theme's shares fall steadily, 1 when one does not or a stage cannot be played,\n"
    "2 on bad usage.\n",
    RhythmSweep::Rhythms().size(), DifficultyTrend::TOLERANCE,
    DifficultyTrend::MIN_STAGES_FOR_CORRELATION, DifficultyTrend::MAX_RANK_CORRELATION);

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool difficulty: %s\n", why.c_str());
    return kToolBadUsage;
}

// A stage's rhythms are measured in this many parts, each a job of its own, so that the
// workers share even a single stage.
constexpr int kParts = 4;

// Part nPart of the rhythms: every kParts-th, so that the parts take about as long.
std::vector<Rhythm> RhythmsPart(int nPart) {
    const std::vector<Rhythm> all = RhythmSweep::Rhythms();
    std::vector<Rhythm> part;
    // With 180 rhythms, from the 15 press and 12 release lengths in the usage text, a part holds
    // 45: part 1 takes indexes 1, 5, 9 and so on. The parts do not overlap and together cover the
    // set, so their counts can be added up.
    for (std::size_t i = static_cast<std::size_t>(nPart); i < all.size(); i += kParts) {
        part.push_back(all[i]);
    }
    return part;
}

// A worker's answer: the part's counts, or "-" for a stage that cannot be played.
std::string SweepText(int nLevel, int nPart, const std::string& root) {
    const auto sweep = RhythmSweep::Measure(nLevel, RhythmsPart(nPart), root);
    if (!sweep) return "-";
    // The level is left out because the caller knows it from the answer's position. The order of
    // the four fields must match the order in which ReadSweep extracts them.
    return fmt::format("{} {} {} {}", sweep->nThema, sweep->nTried, sweep->nFinished,
                       sweep->nFiveStar);
}

std::optional<StageSweep> ReadSweep(int nLevel, const std::string& text) {
    StageSweep sweep;
    sweep.nLevel = nLevel;
    std::istringstream in(text);
    // Text that does not start with four numbers gives no sweep, which covers both "-" and an
    // empty answer; Gather looks at the text again to tell the two apart.
    if (!(in >> sweep.nThema >> sweep.nTried >> sweep.nFinished >> sweep.nFiveStar)) {
        return std::nullopt;
    }
    return sweep;
}

// The stage's whole sweep from its parts' answers, or why there is none.
std::optional<StageSweep> Gather(int nLevel, const std::string* answers, std::string& why) {
    std::optional<StageSweep> whole;
    for (int k = 0; k < kParts; ++k) {
        const auto part = ReadSweep(nLevel, answers[k]);
        // One missing part voids the whole stage: a share taken from fewer rhythms would not
        // compare with the shares of other stages.
        if (!part) {
            why = answers[k] == "-" ? "cannot be played" : "a worker measuring it stopped";
            return std::nullopt;
        }
        if (whole) {
            whole->Add(*part);
        } else {
            whole = part;
        }
    }
    return whole;
}

std::string TrendText(const ThemeTrend& trend) {
    const std::string head = fmt::format(
        "theme {}: {} stage{}, share {:.2f} to {:.2f}, rank correlation {:.2f}: ", trend.nThema,
        trend.nStages, trend.nStages == 1 ? "" : "s", trend.fFirst, trend.fLast,
        trend.fRankCorrelation);
    // 0 stands for no rise. It cannot be mistaken for a level, since ParseNumberList takes no
    // number below 1.
    if (trend.nRiseLevel != 0) {
        return head + fmt::format("level {} is easier than level {} before it", trend.nRiseLevel,
                                  trend.nBelowLevel);
    }
    return head + (trend.Steady() ? "falls steadily" : "does not fall steadily");
}

int RunDifficulty(const std::vector<std::string>& args) {
    std::string root = TEKKO_RESOURCE_DIR;
    std::vector<int> levels;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept.
    int nJobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options come in pairs of name and value, so a last word without a partner is turned away
        // here, whether its name is known or not.
        if (i + 1 >= args.size()) return BadUsage("unknown argument or missing value: " + arg);
        const std::string& value = args[++i];
        if (arg == "--levels") {
            const auto parsed = ParseNumberList(value);
            if (!parsed) {
                return BadUsage("--levels takes numbers and ranges like 1-96, not '" + value + "'");
            }
            // Repeated --levels options add to the list, and a level given twice is measured and
            // printed twice.
            levels.insert(levels.end(), parsed->begin(), parsed->end());
        } else if (arg == "--jobs") {
            if (!ParseNumber(value, nJobs) || nJobs < 1 || nJobs > 256) {
                return BadUsage("--jobs takes a number from 1 to 256, not '" + value + "'");
            }
        } else if (arg == "--resources") {
            root = value;
        } else {
            return BadUsage("unknown argument '" + arg + "'");
        }
    }
    if (levels.empty()) return BadUsage("--levels LIST is needed");
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined gives false instead of an
    // exception, and ends as bad usage.
    if (!std::filesystem::is_directory(root, ec)) return BadUsage("no such folder: " + root);

    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    const std::vector<std::string> answers =
        ForkedJobs::Run(static_cast<int>(levels.size()) * kParts, nJobs, [&](int i) {
            // For levels 3,7 there are 8 jobs; job 5 has 5 / 4 = 1 and 5 % 4 = 1, so it measures
            // part 1 of level 7.
            return SweepText(levels[static_cast<std::size_t>(i / kParts)], i % kParts, root);
        });
    std::vector<StageSweep> sweeps;
    bool bAllPlayed = true;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string why;
        // The inverse of the job numbering: the level at index 1 owns answers 4 to 7.
        const auto sweep = Gather(levels[i], &answers[i * kParts], why);
        if (!sweep) {
            // The stage is left out of the theme's trend, yet the command still ends with
            // kToolCheckFailed, even if the remaining stages fall steadily.
            bAllPlayed = false;
            std::printf("level %d: %s\n", levels[i], why.c_str());
            continue;
        }
        std::printf(
            "level %d: theme %d, %d rhythms, %d finished, %d of them with five stars (%.0f%%), "
            "share %.2f\n",
            sweep->nLevel, sweep->nThema, sweep->nTried, sweep->nFinished, sweep->nFiveStar,
            100.0 * static_cast<double>(sweep->FiveStarShare()),
            static_cast<double>(sweep->Share()));
        sweeps.push_back(*sweep);
    }
    bool bSteady = true;
    for (const ThemeTrend& trend : DifficultyTrend::Judge(sweeps)) {
        bSteady = bSteady && trend.Steady();
        std::printf("%s\n", TrendText(trend).c_str());
    }
    return bAllPlayed && bSteady ? kToolOk : kToolCheckFailed;
}

// kUsage is defined above in this file, so it is already built when its c_str() is taken here.
// Moving it below, or changing it later, would leave the command with a bad pointer.
const ToolCommand kDifficultyCommand("difficulty",
                                     "measure how hard stages are with fixed rope rhythms",
                                     kUsage.c_str(), RunDifficulty);

}  // namespace
