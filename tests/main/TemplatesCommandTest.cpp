// "tekko-tool templates check" run as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFolder.h"
#include "support/ToolRunner.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ToolRun;

// Runs the template checker as a program of its own and compares its exit code, stdout and stderr
// with what each case expects. A case that needs files puts them in its temporary folder through
// Write, then hands its command line to Run, which passes that folder to the runner too. Exit 0
// goes with a clean check, 1 with templates that have problems, and 2 with a command line that
// cannot be carried out.
class TemplatesCommand : public ::testing::Test {
  protected:
    ToolRun Run(const std::vector<std::string>& args) {
        return testing_support::RunTool(args, m_dir.string());
    }
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tool starts.
        std::ofstream(file) << text;
    }

    testing_support::TestFolder m_folder{"tekko-templates"};
    // Bound by a call on m_folder, so m_folder has to stay declared above it: members are
    // initialised in declaration order.
    const fs::path& m_dir = m_folder.Path();
};

}  // namespace

TEST_F(TemplatesCommand, ShippedTemplatesAllBuildClean) {
    int files = 0;
    // The expected count is taken from the shipped folder itself, so adding or removing a template
    // needs no change here.
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(TEKKO_RESOURCE_DIR) / "Prefabs")) {
        if (entry.path().extension() == ".xml") ++files;
    }
    const ToolRun run = Run({"templates", "check"});
    EXPECT_EQ(run.nExit, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "templates: " + std::to_string(files) + " built\n");
    EXPECT_EQ(run.err, "");
}

// Every problem a template has, at load or as it is built, is one line, and fails the check.
TEST_F(TemplatesCommand, EachProblemIsOneLineAndFailsTheCheck) {
    const fs::path prefabs = m_dir / "resources" / "Prefabs";
    Write(prefabs / "Good.xml", "<Object><MeshFilter/></Object>");
    // 1e38 is finite but out of range, while the inf below is not finite at all: two different
    // messages.
    Write(prefabs / "Block" / "Far.xml", "<Object position=\"1e38 0\"/>");
    Write(prefabs / "Block" / "Outline.xml",
          "<Object><MeshGenerator points=\"0 0; inf 0; 1 1\"/></Object>");
    Write(prefabs / "Broken.xml", "<Object>");
    Write(m_dir / "Outside.xml", "<Object/>");
    fs::create_symlink(m_dir / "Outside.xml", prefabs / "Linked.xml");

    const ToolRun run = Run({"templates", "check", "--resources", (m_dir / "resources").string()});
    EXPECT_EQ(run.nExit, 1);
    // Good, Far and Outline count as built in spite of their field problems; Broken does not parse
    // and Linked is skipped.
    EXPECT_EQ(run.out.rfind("templates: 3 built\n", 0), 0u) << run.out;
    for (const char* line : {
             "# template Prefabs/Broken.xml:1 : malformed XML",
             "# template Prefabs/Linked.xml : lies outside the resources; skipped\n",
             "# template Prefabs/Block/Far.xml:1 Far : field position: 1e+38 is out of range "
             "[-10000, 10000]\n",
             "# template Prefabs/Block/Outline.xml:1 Outline MeshGenerator : field points: inf "
             "is not finite\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    // One summary line and four problems make five, so a problem reported twice or spread over two
    // lines fails here.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5) << run.out;
}

TEST_F(TemplatesCommand, BadUsageIsOneLineAndExitCode2) {
    fs::create_directories(m_dir / "empty");
    const std::vector<std::vector<std::string>> cases = {
        {"templates"},
        {"templates", "verify"},
        {"templates", "check", "--resources"},
        {"templates", "check", "--resources", (m_dir / "nowhere").string()},
        {"templates", "check", "--resources", (m_dir / "empty").string()},
        {"templates", "check", "--fast"},
    };
    for (const auto& args : cases) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2) << args.back();
        EXPECT_EQ(run.err.rfind("tekko-tool: templates: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const ToolRun help = Run({"templates", "--help"});
    EXPECT_EQ(help.nExit, 0);
    EXPECT_NE(help.out.find("tekko-tool templates check"), std::string::npos);
}
