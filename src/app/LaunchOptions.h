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

    static constexpr const char* kUsage =
        "usage: tekko [--headless] [--frames N] [--seed S] [--data DIR] [--resources DIR]\n"
        "             [--screenshot FILE]\n"
        "  --headless       run without a window or sound, on the fixed step, as fast as possible\n"
        "  --frames N       stop after N frames\n"
        "  --seed S         fix the random generator\n"
        "  --data DIR       keep saved data in DIR instead of the user's data folder\n"
        "  --resources DIR  load resources from DIR\n"
        "  --screenshot FILE  save the window as PNG when the run ends (with --frames N)\n";
};

// Parses argv; on bad usage returns nothing and sets error to one line saying why.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
