// The part of a jump quest's map that takes the quest's value: a bar raised on its grown post,
// a ring at the place of its level.
#include <gtest/gtest.h>

#include <string>

#include "StageObjectFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "modes/QuestManager.h"
#include "tables/TableManager.h"

namespace {

using stage_test::GameObject;
using stage_test::Vector2;
using stage_test::Vector3;

// Quest steps come from the fixture's own tables, so the values expected below belong to that data
// and change with it.
class BlockMiniTest : public stage_test::StageObjectTest {
  protected:
    BlockMiniTest() {
        // The resource root is shared by the whole process; it is kept here and put back in the
        // destructor, or later tests would load from this fixture's folder.
        m_savedRoot = engine::Resources::Root();
        engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/stage");
        TableManager* tables = TableManager::instance();
        tables->LoadData("tb_stage", TableManager::eType_Xml::eStage);
        tables->LoadData("tb_quest_type", TableManager::eType_Xml::eQuestType);
        tables->LoadData("tb_quest", TableManager::eType_Xml::eQuest);
    }
    ~BlockMiniTest() override { engine::Resources::Root(m_savedRoot); }

    // The jump of that quest step, built and through its first frame.
    GameObject& Jump(int nStep) {
        // The step is set before the object is built, because the part has taken its place by the
        // end of the first frame.
        QuestManager::instance()->nQUEST_STEP(nStep);
        // The bar's post starts at scale {1, 3} and the part at {1, 3}, so a case that expects
        // exactly these values shows that nothing was moved.
        GameObject& jump = Build(R"(<Object name="Jump">
          <Block_Mini transVariable="Part"/>
          <Object name="SideBar" scale="1 3"/>
          <Object name="Part" position="1 3"/>
        </Object>)");
        RunFrames(1);
        return jump;
    }

    std::string m_savedRoot;
};

}  // namespace

// A bar's value sets both the part's height and the post's y scale, so 4 gives {0, 4, 0} and {1,
// 4}. A ring's level only picks a place and leaves the post at 3. A step without a jump changes
// nothing silently, while an unusable value changes nothing and logs one error.
TEST_F(BlockMiniTest, TheQuestsValuePlacesTheBarOrTheRing) {
    struct Case {
        int nStep;
        const char* what;
        Vector3 part;
        Vector2 sideBar;
        bool bError;
    };
    for (const Case& c : {
             Case{2, "bar of 4", {0, 4, 0}, {1, 4}, false},
             Case{5, "ring of level 3", {5, 2, 0}, {1, 3}, false},
             Case{6, "ring of level 5", {2, 4.5f, 0}, {1, 3}, false},
             Case{7, "ring of level 0", {0, 0, 0}, {1, 3}, false},
             Case{1, "no jump", {1, 3, 0}, {1, 3}, false},
             Case{8, "ring of level 6, which has no place", {1, 3, 0}, {1, 3}, true},
             Case{9, "bar of 0", {1, 3, 0}, {1, 3}, true},
         }) {
        // A new capture for each case, so that an error from an earlier step isn't counted again.
        engine::LogCapture log;
        GameObject& jump = Jump(c.nStep);
        EXPECT_EQ(jump.Find("Part")->transform().LocalPosition(), c.part) << c.what;
        EXPECT_EQ(jump.Find("SideBar")->transform().LocalScale(), c.sideBar) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.bError ? 1 : 0) << c.what;
        engine::Destroy(&jump);
    }
}
