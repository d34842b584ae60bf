#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/render/Image.h"

// The game in a real window on a virtual display: the saved frame must show a scene, not
// one flat colour.
TEST(Screenshot, WindowShowsTheLobby) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0)
        << "xvfb-run is missing; scripts/setup.sh installs it";
    const std::string file = ::testing::TempDir() + "tekko-screenshot.png";
    const std::string data = ::testing::TempDir() + "tekko-screenshot-data";
    std::filesystem::remove(file);
    // Under the sanitizers, the display stack below the window (X, the bus, the software GL)
    // keeps allocations until exit that the leak checker would report as ours.
    const std::string command = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}") +
                                "detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x720x24' " +
                                TEKKO_GAME_PATH + " --frames 30 --data " + data + " --screenshot " +
                                file + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto image = engine::Image::Load(file);
    ASSERT_TRUE(image);
    // A 1280 x 720 display leaves room for a 16:9 window of nine tenths of it.
    EXPECT_EQ(image->width, 1152);
    EXPECT_EQ(image->height, 648);
    std::set<std::uint32_t> colours(image->pixels.begin(), image->pixels.end());
    EXPECT_GT(colours.size(), 50u);
    std::filesystem::remove_all(data);
}
