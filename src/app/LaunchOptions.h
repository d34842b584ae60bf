// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    bool headless = false;
    bool help = false;
    int frames = -1;  // -1: run until quit
    std::optional<std::uint32_t> seed;
    std::string dataPath;      // empty: the user's data folder
    std::string resourcePath;  // empty: the built-in resources
    std::string screenshot;    // where to save the last frame as PNG
    std::string profile;       // a local player of its own; empty: the user's own
    int level = 0;             // a Level stage to open straight into; 0: the lobby
    bool weekly = false;       // open straight into this week's weekly stage
    bool autoplay = false;     // the autopilot plays the chosen stage, as a new player
    bool multi = false;        // open the lobby's online race panel
    bool quest = false;        // open straight into Quest mode
    int questStep = 0;         // with quest: the step to play; 0: the stored one
    std::string panel;         // the lobby panel open at start; empty: none
    // The matchmaking service; empty: the one of the platform settings.
    std::string matchmakerUrl;
    // The game services' tekko-server; empty: the platform settings' (by default the boards
    // are kept on this machine).
    std::string servicesUrl;

    static constexpr const char* kUsage =
        "usage: tekko [--headless] [--frames N] [--seed S] [--data DIR] [--resources DIR]\n"
        "             [--screenshot FILE] [--profile NAME]\n"
        "             [--level N [--autoplay] | --weekly [--autoplay] | --quest [--step N] |\n"
        "              --multi [--autoplay]]\n"
        "             [--panel NAME] [--matchmaker URL] [--services URL]\n"
        "  --headless       run without a window or sound, on the fixed step, as fast as possible\n"
        "  --frames N       stop after N frames\n"
        "  --seed S         fix the random generator\n"
        "  --data DIR       keep saved data in DIR instead of the user's data folder\n"
        "  --resources DIR  load resources from DIR\n"
        "  --screenshot FILE  save the window as PNG when the run ends (with --frames N)\n"
        "  --profile NAME   play as another local player (letters, digits, '-' and '_'),\n"
        "                   with progress of its own and the same leaderboards\n"
        "  --level N        skip the lobby and play stage N (1 to 96)\n"
        "  --autoplay       with --level N or --weekly: the autopilot finds a way through the\n"
        "                   stage and plays it (a demo; the player's own progress is not\n"
        "                   touched)\n"
        "  --weekly         skip the lobby and play this week's weekly stage\n"
        "  --multi          open the online race panel at start; with --autoplay a bot joins a\n"
        "                   race of the cheapest grade, races it with the player's own data\n"
        "                   and gold, and quits once back in the lobby\n"
        "  --quest          skip the lobby and play the quest ladder's current step\n"
        "  --step N         with --quest: go to step N (1 to 79) first; the ladder keeps it\n"
        "  --panel NAME     open a lobby panel at start: level, characters, options, multi,\n"
        "                   or (once signed in to the game services) weekly, stars or quests\n"
        "  --matchmaker URL  find online races through the tekko-server at URL\n"
        "                   (default http://127.0.0.1:7780)\n"
        "  --services URL   keep the leaderboards on the tekko-server at URL instead of on\n"
        "                   this machine\n";

    // Whether a profile name is one the data folder can hold.
    static bool IsProfileName(const std::string& name);
};

// Parses argv; on bad usage returns nothing and sets error to one line saying why.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
