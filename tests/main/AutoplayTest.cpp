#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The autoplay demo finds its plan headless and then plays it in the game proper, which
// must go exactly the same way: the run ends at the goal, in the plan's time.
TEST(Autoplay, TheGameReplaysThePlanTheAutopilotFound) {
    const std::string data = ::testing::TempDir() + "tekko-autoplay-data";
    const std::string command = std::string(TEKKO_GAME_PATH) +
                                " --headless --level 5 --autoplay --frames 1500 --data " + data +
                                " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();

    const std::size_t plan = output.find("> Autoplay plan: ");
    ASSERT_NE(plan, std::string::npos) << output;
    const std::size_t comma = output.find(", ", plan);
    const std::string seconds = output.substr(comma + 2, output.find(" s", comma) - comma - 2);
    EXPECT_NE(output.find("> Autoplay finished in " + seconds + " s"), std::string::npos) << output;
    // The player's own data folder is left alone.
    EXPECT_FALSE(std::filesystem::exists(data)) << output;
    std::filesystem::remove_all(data);
}
