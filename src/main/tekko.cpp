// The game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameLoop.h"
#include "app/LaunchOptions.h"

int main(int argc, char** argv) {
    // The log goes out line by line even into a file or a pipe, so that whoever watches a
    // run (a script, a test) reads it as it happens, and a killed run keeps all it wrote.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    const auto options = ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "tekko: %s\n%s", error.c_str(), LaunchOptions::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(LaunchOptions::kUsage, stdout);
        return 0;
    }
    return RunGame(*options);
}
