#include "ranking/ServiceBoards.h"

#include <map>
#include <string>

#include "ranking/gRankManager.h"

nlohmann::json ServiceBoardList() {
    gRankManager* ranks = gRankManager::instance();
    std::map<std::string, nlohmann::json> boards;
    // The stars and quest boards took new ids from one build on; a player keeps the ids of
    // the build first installed.
    for (const int nInstall : {0, gRankManager::STAR_QUEST_BOARD_VERSION}) {
        ranks->InitRank(nInstall);
        for (const auto& [nRankNo, rank] : ranks->Boards()) {
            const auto [min, max] = gRankManager::ValueRange(nRankNo);
            boards[rank.szId] = {{"id", rank.szId},
                                 {"higherIsBetter", gRankManager::IsHigherBetter(nRankNo)},
                                 {"min", min},
                                 {"max", max}};
        }
    }
    nlohmann::json list = nlohmann::json::array();
    for (auto& [id, board] : boards) list.push_back(std::move(board));
    return list;
}
