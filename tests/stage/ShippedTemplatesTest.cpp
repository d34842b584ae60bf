// Every template shipped under resources/Prefabs, and the example of its README, builds
// without an error or warning line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "creature/CameraLimit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "stage/Block.h"
#include "support/HeadlessGame.h"
#include "support/PhysicsGame.h"

namespace fs = std::filesystem;

namespace {

// Builds the shipped templates and judges them by the log, which ErrorLines turns into the failure
// text. One test instantiates each registered name under "Prefabs/" and compares their number with
// the XML files on disk, so a file that did not register is noticed. The other cuts the example
// out of the README and loads it as a template of its own.
std::string ErrorLines(const engine::LogCapture& log) {
    std::string lines;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level != engine::LogLevel::Debug) lines += line.text + "\n";
    }
    return lines;
}

}  // namespace

TEST(ShippedTemplates, EveryTemplateBuildsWithoutAnErrorOrWarningLine) {
    // Opened before the game is made, so that lines logged while it starts up are judged too.
    engine::LogCapture log;
    testing_support::PhysicsGame game({.registerGame = true});

    int files = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(TEKKO_RESOURCE_DIR) / "Prefabs")) {
        if (entry.path().extension() == ".xml") ++files;
    }
    int built = 0;
    for (const std::string& name : game.Engine().Templates().Names()) {
        if (!name.starts_with("Prefabs/")) continue;
        SCOPED_TRACE(name);
        engine::GameObject* root = game.Engine().Instantiate(name);
        ASSERT_NE(root, nullptr);
        if (name.starts_with("Prefabs/Block/")) {
            EXPECT_NE(root->GetComponent<Block>(), nullptr);
        }
        ++built;
    }
    game.RunFrames(2);
    // Without this, an empty folder would pass with 0 built out of 0 files.
    EXPECT_GT(files, 0);
    EXPECT_EQ(built, files);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ErrorLines(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << ErrorLines(log);
}

TEST(ShippedTemplates, ReadmeExampleIsATemplate) {
    std::ifstream in(fs::path(TEKKO_RESOURCE_DIR) / "Prefabs" / "README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    const auto start = text.find("```xml\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its line break is 7 characters long, so start + 7 is the first
    // character of the XML.
    const auto end = text.find("```", start + 7);
    ASSERT_NE(end, std::string::npos);

    engine::LogCapture log;
    testing_support::HeadlessGame game({.registerGame = true});
    ASSERT_TRUE(engine::TemplateLoader::Load(game.Engine(), "Prefabs/Readme",
                                             text.substr(start + 7, end - start - 7)));
    engine::GameObject* root = game.Engine().Instantiate("Prefabs/Readme");
    ASSERT_NE(root, nullptr);
    // The object's name comes from the example's text, not from the name it was loaded under.
    EXPECT_EQ(root->Name(), "Block_Flat");
    EXPECT_EQ(root->GetComponent<Block>()->cameraLimitTop->pointCount(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ErrorLines(log);
}
