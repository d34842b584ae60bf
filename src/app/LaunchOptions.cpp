/*
 * Turns the command line into a LaunchOptions, or into nothing plus one line of error text. A
 * single pass from left to right matches each argument, takes a value where the option has one and
 * checks that value by itself. Rules that involve several options wait until the pass is over, so
 * the order in which options are typed does not matter to them. The first problem found ends the
 * parse, and the half-filled options are dropped with it.
 */
#include "app/LaunchOptions.h"

#include <fmt/format.h>

#include "app/NumberText.h"
#include "engine/net/MatchmakerEndpoint.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "ui/LobbyManager.h"

// The length is counted in bytes and the ranges are plain ASCII, whatever the locale. Accented
// letters, spaces, dots and path separators all fail, so a name cannot lead to another folder.
// "Player_2" passes; "a/b" and the empty name do not.
bool LaunchOptions::IsProfileName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Steps i onto the value, so that the loop does not read it again as an option. The next
        // argument is taken whatever it looks like: "--data --headless" makes "--headless" the
        // folder. hasValue was worked out before the step, so a branch may call this only once per
        // argument.
        auto needValue = [&]() -> const std::string* {
            if (!hasValue) {
                error = fmt::format("{} needs a value", arg);
                return nullptr;
            }
            return &args[++i];
        };

        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still ends in an error
            // instead of the help.
            options.help = true;
        } else if (arg == "--frames") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            // The default of -1 means no limit, but it cannot be typed: negative counts are
            // refused, while 0 is accepted.
            if (!ParseNumber(*value, options.frames) || options.frames < 0) {
                error = fmt::format("--frames takes a whole number of frames, not '{}'", *value);
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            // Parsed into a local first because options.seed is an optional: it stays empty when
            // the option is absent, which keeps "--seed 0" apart from no seed at all.
            std::uint32_t seed = 0;
            if (!ParseNumber(*value, seed)) {
                error = fmt::format("--seed takes a number from 0 to 4294967295, not '{}'", *value);
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--data" || arg == "--resources" || arg == "--screenshot") {
            // The three paths are stored just as typed; nothing here checks that they exist.
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            (arg == "--data"        ? options.dataPath
             : arg == "--resources" ? options.resourcePath
                                    : options.screenshot) = *value;
        } else if (arg == "--profile") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            if (!LaunchOptions::IsProfileName(*value)) {
                error = fmt::format("--profile takes 1 to 32 letters, digits, '-' or '_', not '{}'",
                                    *value);
                return std::nullopt;
            }
            options.profile = *value;
        } else if (arg == "--level") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            // 0 is refused because the checks after the loop read level 0 as "no stage chosen".
            // ParseNumber writes straight into the options, which does no harm on failure since
            // they are not returned.
            if (!ParseNumber(*value, options.level) || options.level < 1 ||
                options.level > GameSettings::MAX_LEVEL) {
                error = fmt::format("--level takes a stage number from 1 to {}, not '{}'",
                                    GameSettings::MAX_LEVEL, *value);
                return std::nullopt;
            }
        } else if (arg == "--weekly") {
            options.weekly = true;
        } else if (arg == "--quest") {
            options.quest = true;
        } else if (arg == "--step") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            if (!ParseNumber(*value, options.questStep) || options.questStep < 1 ||
                options.questStep > QuestManager::MAX_QUEST_STEP) {
                error = fmt::format("--step takes a quest step from 1 to {}, not '{}'",
                                    QuestManager::MAX_QUEST_STEP, *value);
                return std::nullopt;
            }
        } else if (arg == "--multi") {
            options.multi = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--panel") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            if (!LobbyManager::IsPanelName(*value)) {
                error = fmt::format(
                    "--panel takes level, characters, options, multi, weekly, stars or quests, not "
                    "'{}'",
                    *value);
                return std::nullopt;
            }
            options.panel = *value;
        } else if (arg == "--matchmaker") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            std::string why;
            // Parse serves only as a check here: its result is dropped and the text itself is
            // kept. The reason it gives is put behind the option's name, because --services goes
            // through the same parser.
            if (!engine::MatchmakerEndpoint::Parse(*value, why)) {
                error = "--matchmaker: " + why;
                return std::nullopt;
            }
            options.matchmakerUrl = *value;
        } else if (arg == "--services") {
            const std::string* value = needValue();
            if (value == nullptr) return std::nullopt;
            std::string why;
            if (!engine::MatchmakerEndpoint::Parse(*value, why)) {
                error = "--services: " + why;
                return std::nullopt;
            }
            options.servicesUrl = *value;
        } else {
            // Bare words end up here too, as there are no positional arguments.
            error = fmt::format("unknown option '{}'", arg);
            return std::nullopt;
        }
    }
    // Quest mode is not in this list, so "--quest --autoplay" is refused here.
    if (options.autoplay && options.level == 0 && !options.weekly && !options.multi) {
        error = "--autoplay needs --level N, --weekly or --multi: what to play";
        return std::nullopt;
    }
    // Each bool adds 0 or 1, so the sum counts the choices made: "--level 5 --weekly" gives 1 + 1
    // = 2 and is refused, while a sum of 0 simply means the lobby.
    if ((options.level != 0) + options.weekly + options.quest + options.multi > 1) {
        error = "--level, --weekly, --quest and --multi each choose what to play; give one of them";
        return std::nullopt;
    }
    // From here on --multi is also a panel choice. "--multi --panel multi" is accepted as saying
    // the same thing twice, but "--panel multi" alone leaves options.multi false.
    if (options.multi) {
        if (!options.panel.empty() && options.panel != "multi") {
            error = "--multi opens the online race panel; leave out --panel";
            return std::nullopt;
        }
        options.panel = "multi";
    }
    // A typed step is at least 1, so anything but 0 means that --step was given.
    if (options.questStep != 0 && !options.quest) {
        error = "--step goes with --quest";
        return std::nullopt;
    }
    if (!options.screenshot.empty() && options.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return std::nullopt;
    }
    return options;
}
