// "tekko-tool stage render" run as a program on stages whose templates hold hostile numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestFolder.h"
#include "support/ToolRunner.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ToolRun;

// Block_101 opens level 1; each case puts one text of it in place of another.
constexpr const char* kGround = "<Object name=\"Ground\">";
constexpr const char* kGroundOutline = "points=\"0 -10; 40 -10; 40 0; 0 0\"";

class StageCommand : public ::testing::Test {
  protected:
    // The shipped resources with one text of Block_101 replaced.
    fs::path Resources(std::string_view shipped, std::string_view hostile) {
        const fs::path root = m_dir / "resources";
        fs::remove_all(root);
        fs::copy(TEKKO_RESOURCE_DIR, root, fs::copy_options::recursive);
        const fs::path block = root / "Prefabs" / "Block" / "Block_101.xml";
        std::string text = testing_support::ReadWholeFile(block.string());
        const auto at = text.find(shipped);
        EXPECT_NE(at, std::string::npos) << shipped;
        if (at != std::string::npos) text.replace(at, shipped.size(), hostile);
        std::ofstream(block) << text;
        return root;
    }

    testing_support::TestFolder m_folder{"tekko-stage"};
    const fs::path& m_dir = m_folder.Path();
};

}  // namespace

// Numbers the templates refuse leave a sane stage to draw; numbers they take but that add up
// to a stage too large to draw are refused in one line. Neither aborts.
TEST_F(StageCommand, HostileTemplatesRenderWhatIsSaneOrAreRefused) {
    struct Case {
        const char* what;
        const char* shipped;
        const char* hostile;
        int nExit;
        const char* err;  // a fragment of standard error; empty: nothing on it
    };
    const Case cases[] = {
        {"shipped", kGround, kGround, 0, ""},
        {"rim width 1e9", "rimWidth=\"0.5\"", "rimWidth=\"1e9\"", 0,
         "field rimWidth: 1000000000 is out of range"},
        {"position 1e38", kGround, "<Object name=\"Ground\" position=\"5 1e38\">", 0,
         "field position: 1e+38 is out of range"},
        {"scale 1e20", kGround, "<Object name=\"Ground\" scale=\"1 1e20\">", 0,
         "field scale: 1e+20 is out of range"},
        {"outline at 1e30", kGroundOutline, "points=\"0 -1e30; 40 -1e30; 40 0; 0 0\"", 0,
         "field points: -1e+30 is out of range"},
        {"outline 1e4 deep", kGroundOutline, "points=\"0 -10000; 40 -10000; 40 0; 0 0\"", 2,
         "tekko-tool stage: level 1 would be a picture of 840 x 6.016e+04 px, more than 16384 x "
         "4096\n"},
        {"scales that multiply", kGround,
         "<Object name=\"Ground\" scale=\"1 10000\"><Object name=\"Deeper\" scale=\"1 "
         "10000\"><MeshGenerator points=\"0 -1; 1 -1; 1 0\"/><MeshFilter/><MeshRenderer/>"
         "</Object>",
         2, "more than 16384 x 4096\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path resources = Resources(c.shipped, c.hostile);
        const fs::path picture = m_dir / "stage.png";
        fs::remove(picture);
        const ToolRun run =
            testing_support::RunTool({"stage", "render", "--level", "1", picture.string(),
                                      "--resources", resources.string()},
                                     m_dir.string());
        EXPECT_EQ(run.nExit, c.nExit) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (std::string_view(c.err).empty()) {
            EXPECT_EQ(run.err, "");
        }
        if (c.nExit == 0) {
            EXPECT_EQ(run.out.rfind("level 1: 3 blocks, 840x22", 0), 0u) << run.out;
            EXPECT_TRUE(fs::is_regular_file(picture));
        } else {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}
