#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Resources.h"
#include "ranking/ServiceBoards.h"
#include "ranking/gRankManager.h"
#include "support/HeadlessGame.h"
#include "support/TestFolder.h"
#include "support/ToolRunner.h"
#include "tables/TableManager.h"

using nlohmann::json;

namespace {

const std::string kBoardsFile = std::string(TEKKO_RESOURCE_DIR) + "/Data/boards.json";

json CommittedBoards() {
    return json::parse(testing_support::ReadWholeFile(kBoardsFile), nullptr, false);
}

// The list tekko-server reads is the one the tool writes from the game's own tables: run
// "tekko-tool boards export resources/Data/boards.json" after changing the stages' boards.
TEST(ServiceBoards, TheCommittedListIsWhatTheToolWrites) {
    const testing_support::TestFolder folder("tekko-boards");
    const std::string written = (folder.Path() / "boards.json").string();
    const testing_support::ToolRun run =
        testing_support::RunTool({"boards", "export", written}, folder.Path().string());
    ASSERT_EQ(run.nExit, 0) << run.err;
    EXPECT_EQ(testing_support::ReadWholeFile(written), testing_support::ReadWholeFile(kBoardsFile));
}

TEST(ServiceBoards, ListsEveryBoardTheGameOpensWithItsOrderAndValues) {
    testing_support::HeadlessGame game;
    TableManager::instance()->LoadDataAll();
    const json committed = CommittedBoards();
    ASSERT_TRUE(committed.is_array());
    EXPECT_EQ(ServiceBoardList(), committed);

    const auto find = [&](const std::string& id) -> json {
        for (const json& board : committed) {
            if (board["id"] == id) return board;
        }
        return nullptr;
    };
    gRankManager* ranks = gRankManager::instance();
    for (const int nInstall : {0, 20301, gRankManager::STAR_QUEST_BOARD_VERSION, 30000}) {
        ranks->InitRank(nInstall);
        for (const platform::BoardOrder& order : ranks->BoardOrders()) {
            const json board = find(order.id);
            ASSERT_FALSE(board.is_null()) << order.id << " of install " << nInstall;
            EXPECT_EQ(board["higherIsBetter"], order.higherIsBetter) << order.id;
        }
    }
    // The highest packed values: a time of 99999 with "ZZ", or with the table's last index
    // on the boards packed that way; five full star bytes with "ZZ".
    EXPECT_EQ(find("Level_05")["max"], 99999825);
    EXPECT_EQ(find("Weekly_45")["max"], 9999983);
    EXPECT_EQ(find("Weekly_00")["max"], 99999825);
    EXPECT_EQ(find("Level_Star")["max"], 1099511627775825);
    EXPECT_EQ(find("Quest_20302")["higherIsBetter"], true);
    EXPECT_EQ(committed.size(), ranks->Boards().size() + 2);  // and Level_Star, Quest
}

}  // namespace
