// "tekko-tool verify --levels 1-96 [--weekly] [--quests 1-79] [--jobs N]": lets the autopilot
// play every stage and quest step asked for and says which it could finish within the time
// limit (a quest step: complete, in as many races as it takes), with the trials and seconds
// its search took. Each winning plan is written as an input file that "tekko-tool play
// --inputs" replays exactly.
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
#include "autopilot/QuestPilot.h"
#include "engine/core/Log.h"
#include "main/tool/NumberList.h"
#include "main/tool/ToolCommand.h"
#include "modes/GameSettings.h"

namespace {

// Seeds tried per quest step, the given one included: with --seed 5 the tries are 5, 6 and 7,
// which is why the usage text prints one less as the seeds after it.
constexpr int kQuestSeeds = 3;

const std::string kUsage = fmt::format(
    "usage: tekko-tool verify [--levels LIST] [--weekly] [--quests LIST] [--jobs N] [--seed S]\n"
    "                         [--out DIR] [--resources DIR]\n"
    "\n"
    "Lets the autopilot play each stage of --levels LIST (numbers and ranges: 1-96,\n"
    "3,7,10-12), with --weekly the weekly stages 200-206, and each step of the quest ladder of\n"
    "--quests LIST (1-79). Prints one line per stage (finished or not, time, stars, rope\n"
    "shots, trials, search seconds), one per quest step (passed or not, objective, target,\n"
    "reached, races, rope shots, the seed, trials, search seconds) and last \"N passed, N\n"
    "failed\". A quest step is played race after race until its quest is complete, from seed\n"
    "S (default 0), and from each of the {} seeds after it before it is given up. Each winning\n"
    "plan is written to DIR/level_N.txt or DIR/quest_N.txt (default: verify-inputs) for\n"
    "\"tekko-tool play --inputs\", a quest's with the seed it needs. N worker processes share\n"
    "the work (default: the machine's cores). Exits 0 when every stage was finished in time\n"
    "and every quest step passed, 1 when one was not, 2 on bad usage.\n",
    kQuestSeeds - 1);

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool verify: %s\n", why.c_str());
    return kToolBadUsage;
}

// What one stage or quest step came to: whether it counts as passed, and the line to print for it.
struct Verdict {
    bool bPassed = false;
    std::string strLine;
};

double SecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Searches for a plan, then replays the one found in the same trial. The verdict, time and stars
// come from the replay, while the trials and seconds printed describe the search, whose clock
// stops before the replay starts.
Verdict VerifyStage(int nLevel, std::uint32_t nSeed, const std::string& root,
                    const std::filesystem::path& out) {
    LevelTrial trial(nLevel, nSeed, root);
    if (!trial.Playable()) return {false, fmt::format("level {}: cannot be played", nLevel)};
    const auto started = std::chrono::steady_clock::now();
    const AutoPilotResult found = AutoPilot().Solve(trial);
    const double fSearch = SecondsSince(started);
    if (!found.bFinished) {
        return {
            false,
            fmt::format("level {}: not finished (got to x {:.1f} of {:.1f}, {} trials, {:.1f} s)",
                        nLevel, found.result.fX, trial.GoalX(), found.nTrials, fSearch)};
    }
    // The plan is judged the way the play tool plays it, to its end.
    const LevelOutcome replay = trial.Replay(found.plan);
    // Finishing exactly on the limit still counts, as in the game's own clock, which fails a run
    // only once its time is above the limit.
    const bool bInTime = replay.bFinished && replay.fTime <= static_cast<float>(trial.TimeMax());
    const std::filesystem::path file = out / fmt::format("level_{}.txt", nLevel);
    // Written before the replay's outcome is looked at, so a plan that is too slow, or that does
    // not finish when replayed, leaves its file too.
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

// The races given up on the way, if any.
std::string LostText(const QuestPilotResult& found) {
    return found.nLostRaces == 0 ? "" : fmt::format(" ({} given up)", found.nLostRaces);
}

// Where a quest step's attempt stopped short: a race no plan won, or the races ran out.
std::string ShortOf(const QuestPilotResult& found) {
    // Not stuck means that the attempt ended without a race it could not win, so the text gives
    // the progress and the number of races instead of describing a lost race.
    if (!found.bStuck) {
        return fmt::format("reached {} in {} races{}", found.outcome.quest.ReachedText(),
                           found.races.size(), LostText(found));
    }
    const TrialResult& furthest = found.stuck.result;
    const TrialResult& closest = found.stuck.closest;
    // A closest trial with no frames was not recorded, and the part about the best one is then
    // left out.
    const bool bCloser = closest.nFrames > 0;
    // The race named is the one after those in the list: with two races there, the text speaks of
    // race 3.
    return fmt::format(
        "race {}{} not won, its furthest trial at x {:.1f} having reached {}{} (its map: {} s, "
        "{} coins, {} new letters)",
        found.races.size() + 1, LostText(found), furthest.fX, furthest.quest.ReachedText(),
        bCloser ? fmt::format(", the best {}", closest.quest.ReachedText()) : "", found.nTimeMax,
        furthest.quest.nCoinsOnMap, furthest.quest.nLettersOnMap);
}

// Tries the step from up to kQuestSeeds consecutive seeds and stops at the first that completes
// it. The trials and the seconds add up over the seeds tried, so a pass on the second seed
// includes the cost of the first; the text on where it stopped short is kept from the last seed
// alone.
Verdict VerifyQuest(int nStep, std::uint32_t nSeed, const std::string& root,
                    const std::filesystem::path& out) {
    const auto started = std::chrono::steady_clock::now();
    int nTrials = 0;
    std::string strShort;
    QuestProgress quest;
    for (int k = 0; k < kQuestSeeds; ++k) {
        const std::uint32_t nTry = nSeed + static_cast<std::uint32_t>(k);
        const QuestPilotResult found = QuestPilot().Solve(nStep, nTry, root);
        // A step that cannot be played gives up at once, without going through the remaining
        // seeds.
        if (!found.bPlayable) return {false, fmt::format("quest {}: cannot be played", nStep)};
        nTrials += found.nTrials;
        // A target per block is the target of the map played last.
        quest = found.bStuck && found.stuck.nTrials > 0 ? found.stuck.result.quest
                : found.races.empty()                   ? found.quest
                                                        : found.outcome.quest;
        // The progress was taken over before this check, so the failure line after the loop can
        // name the quest's type and target even when no seed completed it.
        if (!found.bComplete) {
            strShort = ShortOf(found);
            continue;
        }
        std::size_t nShots = 0;
        for (const RopePlan& race : found.races) nShots += race.Shots().size();
        const std::string file = fmt::format("quest_{}.txt", nStep);
        // The first line holds the command that replays the file. It names nTry and not nSeed,
        // because the races were won from that seed and the maps of another one may differ.
        std::ofstream(out / file) << fmt::format(
            "# tekko-tool play --quest {} --seed {} --inputs {}\n{}", nStep, nTry, file,
            RacesToInputText(found.races));
        return {true, fmt::format("quest {}: passed {} target {}, reached {} in {} race{}{}, {} "
                                  "shots (seed {}, {} trials, {:.1f} s)",
                                  nStep, QuestTypeName(quest.eType), quest.nTarget,
                                  found.outcome.quest.ReachedText(), found.races.size(),
                                  found.races.size() == 1 ? "" : "s", LostText(found), nShots, nTry,
                                  nTrials, SecondsSince(started))};
    }
    return {false, fmt::format("quest {}: not passed {} target {}: {} ({} seeds, {} trials, "
                               "{:.1f} s)",
                               nStep, QuestTypeName(quest.eType), quest.nTarget, strShort,
                               kQuestSeeds, nTrials, SecondsSince(started))};
}

// A stage or quest step's line, with a mark in front: whether it passed.
std::string Verify(PlayTarget target, std::uint32_t nSeed, const std::string& root,
                   const std::filesystem::path& out) {
    const Verdict verdict = target.bQuest ? VerifyQuest(target.nNumber, nSeed, root, out)
                                          : VerifyStage(target.nNumber, nSeed, root, out);
    // A job hands back a single string, so the verdict travels as its first character: "1level 5:
    // ..." for a pass, "0level 5: ..." for a failure. The mark also keeps an answer from being
    // empty, which RunVerify reads as a worker that stopped.
    return std::string(verdict.bPassed ? "1" : "0") + verdict.strLine;
}

// Reads the options, lines up the stages and quest steps as targets, has the jobs play them and
// prints the verdicts in the order they were asked for, whatever order they were played in.
int RunVerify(const std::vector<std::string>& args) {
    std::string root = TEKKO_RESOURCE_DIR;
    std::filesystem::path out = "verify-inputs";
    std::vector<PlayTarget> levels;
    std::vector<PlayTarget> quests;
    bool bWeekly = false;
    std::uint32_t nSeed = 0;
    // hardware_concurrency may return 0 when the count is unknown; at least one job is kept.
    int nJobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--weekly") {
            // The one option without a value, so it is handled before the next argument is taken
            // as one.
            bWeekly = true;
            continue;
        }
        // An option in last place has no value to read. Past this check the value is consumed
        // here, and the loop's own step moves on to the next option.
        if (i + 1 >= args.size()) return BadUsage("unknown argument or missing value: " + arg);
        const std::string& value = args[++i];
        if (arg == "--levels" || arg == "--quests") {
            const bool bQuest = arg == "--quests";
            const auto parsed = ParseNumberList(value);
            if (!parsed) {
                return BadUsage(fmt::format("{} takes numbers and ranges like {}, not '{}'", arg,
                                            bQuest ? "1-79" : "1-96", value));
            }
            // Lists add up when an option is repeated, and duplicates stay: --levels 1-3 --levels
            // 2 plays stage 2 twice.
            for (int n : *parsed) (bQuest ? quests : levels).push_back({bQuest, n});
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
            levels.push_back(PlayTarget::Level(GameSettings::WEEKLY_RANKNO_OFFSET + n));
        }
    }
    std::vector<PlayTarget> targets = levels;
    // Stages come before quest steps, which is also the order of the printed lines.
    targets.insert(targets.end(), quests.begin(), quests.end());
    if (targets.empty()) return BadUsage("give --levels LIST, --weekly or --quests LIST");
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return BadUsage("no such folder: " + root);
    // create_directories also returns false when the folder already exists, but then without an
    // error, so both have to be checked.
    if (!std::filesystem::create_directories(out, ec) && ec) {
        return BadUsage("cannot make the plans folder " + out.string() + ": " + ec.message());
    }

    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    // Later stages and steps are longer: they start first, so that none is left running alone
    // at the end.
    std::vector<std::size_t> order(targets.size());
    // Sorts indices and leaves targets alone. For targets numbered 3, 10 and 7 the order becomes
    // 1, 2, 0; equal numbers keep the order they were given in.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return targets[a].nNumber > targets[b].nNumber;
    });
    const auto played = ForkedJobs::Run(static_cast<int>(targets.size()), nJobs, [&](int i) {
        return Verify(targets[order[static_cast<std::size_t>(i)]], nSeed, root, out);
    });
    std::vector<std::string> verdicts(targets.size());
    // Undoes the sorting: job i played target order[i], so with the order 1, 2, 0 the first result
    // goes back to the second place.
    for (std::size_t i = 0; i < order.size(); ++i) verdicts[order[i]] = played[i];
    int nPassed = 0;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const std::string& text = verdicts[i];
        // No text came back for this target. It is not added to the passed ones, so the
        // subtraction below counts it as failed and the exit code shows it.
        if (text.empty()) {
            std::printf("%s %d: the worker playing it stopped\n",
                        targets[i].bQuest ? "quest" : "level", targets[i].nNumber);
            continue;
        }
        if (text[0] == '1') ++nPassed;
        // Skips the mark that Verify put in front.
        std::printf("%s\n", text.c_str() + 1);
    }
    const int nFailed = static_cast<int>(targets.size()) - nPassed;
    std::printf("%d passed, %d failed\n", nPassed, nFailed);
    return nFailed == 0 ? kToolOk : kToolCheckFailed;
}

// Must stay below kUsage: objects of one file are constructed from top to bottom, and the command
// keeps the bare pointer into that string.
const ToolCommand kVerifyCommand("verify", "let the autopilot finish stages and quest steps",
                                 kUsage.c_str(), RunVerify);

}  // namespace
