/*
 * Keeps the game's leaderboards by rank number, downloads their entries page by page and submits
 * the player's scores. InitRank fills the table from the install version and the stage table and
 * must run before the other calls can find a board. ReqRanking starts a download and remembers its
 * board and start rank; OnLoadedScoresList uses these to store the reply, so requests are taken
 * one at a time. The services hold one integer per entry, so score and country are packed together
 * on the way out and split on the way in. The queries answer from the table and fall back to
 * defaults for unknown boards.
 */
#include "ranking/gRankManager.h"

#include <fmt/format.h>

#include <limits>
#include <set>

#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/NumberText.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "platform/PlatformServices.h"
#include "ranking/GameServiceManager.h"
#include "tables/TableManager.h"

namespace {

constexpr int kIndexPackFirst = 240;  // boards 240 to 251 carry a country index
constexpr int kIndexPackLast = 251;
// The largest score for which score * 1000 + 999 still fits in 64 bits. Boards that multiply by
// 100 are held to this same, stricter limit.
constexpr std::int64_t kMaxPackedScore = (std::numeric_limits<std::int64_t>::max() - 999) / 1000;

bool IsIndexPacked(int nRankNo) {
    return nRankNo >= kIndexPackFirst && nRankNo <= kIndexPackLast;
}

}  // namespace

void gRankManager::Awake() {
    SceneSingleton<gRankManager>::Awake();
    // A starting value; ReqRanking picks the page size anew for each request.
    m_nLoadCount = LOAD_COUNT_AT_BASE;
}

// ---- boards ----

std::string gRankManager::LevelBoardId(int nRankNo) {
    // Padded to at least two digits: 7 gives "Level_07", 240 gives "Level_240". The ids must match
    // those on the service exactly.
    return fmt::format("Level_{:02}", nRankNo);
}

std::string gRankManager::WeeklyBoardId(int nWeek) {
    return fmt::format("Weekly_{:02}", nWeek);
}

std::string gRankManager::StarBoardId(int nInstallVersion) {
    // Chosen by the version first installed, not the one running, so a player stays on the same
    // board through updates.
    return nInstallVersion >= STAR_QUEST_BOARD_VERSION ? "Level_Star_20302" : "Level_Star";
}

std::string gRankManager::QuestBoardId(int nInstallVersion) {
    return nInstallVersion >= STAR_QUEST_BOARD_VERSION ? "Quest_20302" : "Quest";
}

// Quests and stars count upwards; the other boards InitRank makes hold times, where the lower
// value wins.
bool gRankManager::IsHigherBetter(int nRankNo) {
    return nRankNo == QUEST_RANKNO || nRankNo == LEVEL_STAR_RANKNO;
}

// Replaces whatever stood under the number, downloaded entries included. The player's own score
// starts at the board's "no score yet" value.
void gRankManager::AddRank(int nRankNo, std::string szId, RankType eType, std::int64_t nInitValue) {
    cRank rank;
    rank.szId = std::move(szId);
    rank.eType = eType;
    rank.nInitValue = nInitValue;
    rank.myInfo.nScore = nInitValue;
    m_RankLBs[nRankNo] = std::move(rank);
}

// The smallest and largest packed values a board can be sent, built with the same merge functions
// as real submissions so that both follow one layout.
std::pair<std::int64_t, std::int64_t> gRankManager::ValueRange(int nRankNo) {
    // Forty one-bits, that is five bytes of 255: the highest result StarValue can give.
    constexpr std::int64_t kFullStars = (std::int64_t{1} << 40) - 1;
    const std::int64_t nScore = nRankNo == LEVEL_STAR_RANKNO ? kFullStars
                                : nRankNo == QUEST_RANKNO    ? INIT_RANK_SCORE_LOST
                                                             : INIT_RANK_TIME;
    // The country part at its highest: the table's last entry, or the code of "ZZ".
    if (IsIndexPacked(nRankNo)) return {0, MergeScore_2(nScore, STR_COUNTRY_CODE.back())};
    return {0, MergeScore_3(nScore, "ZZ")};
}

void gRankManager::InitRank() {
    InitRank(PrefsManager::INSTALL_APK_VERSION());
}

// Rebuilds the table as an install of the given version would see it. Own entries and downloaded
// pages live inside the boards, so clearing drops them too.
void gRankManager::InitRank(int nInstall) {
    m_RankLBs.clear();
    AddRank(LEVEL_STAR_RANKNO, StarBoardId(nInstall), RankType::Star, INIT_RANK_STAR);
    AddRank(QUEST_RANKNO, QuestBoardId(nInstall), RankType::Point, 0);

    for (const auto& stage : TableManager::instance()->GetTbStages()) {
        const int nRankNo = stage->nRankNo;
        // Zero marks a stage without a board, which is no error and is not logged.
        if (nRankNo == 0) continue;
        // A number taken by another board would silently send this stage's times there.
        if (nRankNo < 0 || nRankNo == QUEST_RANKNO || nRankNo == LEVEL_STAR_RANKNO ||
            IsWeekly(nRankNo) || m_RankLBs.contains(nRankNo)) {
            // When two stages carry one number, the first in the table keeps the board and the
            // later one is skipped.
            engine::Log::Error("# stage {} : rank number {} is taken or not allowed; no board",
                               stage->nLevel, nRankNo);
            continue;
        }
        AddRank(nRankNo, LevelBoardId(nRankNo), RankType::Point, INIT_RANK_TIME);
    }
    // AddRank overwrites, so the IsWeekly check above is what keeps a stage's board from being
    // replaced here.
    for (int nWeek = 1; nWeek <= WEEKS; ++nWeek) {
        AddRank(WEEKLY_RANKNO_OFFSET + nWeek, WeeklyBoardId(nWeek), RankType::Point,
                INIT_RANK_TIME);
    }
    // The offset itself is a board as well, with the id "Weekly_00".
    AddRank(WEEKLY_RANKNO_OFFSET, WeeklyBoardId(0), RankType::Point, INIT_RANK_TIME);
    // Lets ReqRanking start again whatever state the previous table was left in.
    m_eLoadedStatus = eLoadStatus::None;
}

std::vector<platform::BoardOrder> gRankManager::BoardOrders() const {
    std::vector<platform::BoardOrder> orders;
    orders.reserve(m_RankLBs.size());
    for (const auto& [nRankNo, rank] : m_RankLBs) {
        orders.push_back({.id = rank.szId, .higherIsBetter = IsHigherBetter(nRankNo)});
    }
    return orders;
}

// The pointer leads into the map: adding other boards leaves it valid, while InitRank's clear ends
// its life. Null means an unknown number.
const cRank* gRankManager::Find(int nRankNo) const {
    const auto it = m_RankLBs.find(nRankNo);
    return it == m_RankLBs.end() ? nullptr : &it->second;
}

// ---- downloads ----

platform::TimeScope gRankManager::GetTimeScope(int nRankNo) {
    // With the last-week board switched off, a weekly board is read for the service's current
    // week; otherwise the weeks are told apart by their ids and each board is read whole.
    if (IsWeekly(nRankNo) && WEEKLY_LAST_RANK_DISABLE) return platform::TimeScope::Week;
    return platform::TimeScope::AllTime;
}

// Returns true when a download was started; the result arrives later in OnLoadedScoresList. A
// start rank of 0 asks for the top page, any other for the following one.
bool gRankManager::ReqRanking(int nRankNo, int nStartRank) {
    if (m_eLoadedStatus == eLoadStatus::Request) return false;
    m_eLoadedStatus = eLoadStatus::Request;
    // The reply does not name its board, so these two fields must stay unchanged until it has been
    // handled.
    m_nRankNo = nRankNo;
    m_nStartRank = nStartRank;

    platform::PlatformServices& services = platform::PlatformServices::Get();
    // Set on every request, because OnLoadedScoresList may have lowered it to the size of the last
    // page.
    m_nLoadCount =
        services.Device().NetworkReachability() == platform::Reachability::ViaCarrierDataNetwork
            ? LOAD_COUNT_AT_BASE
            : LOAD_COUNT_AT_WIFI;
    engine::Log::Debug("> Request Load Ranking[{0}] : startRank({1}), Count({2})", nRankNo,
                       nStartRank, m_nLoadCount);

    const cRank* rank = Find(nRankNo);
    const std::string szId = rank ? rank->szId : std::string();
    // The next page continues the board opened for the previous one.
    const bool bContinue = nStartRank != 0 && m_board && m_board->Id() == szId;
    if (!bContinue) m_board = rank ? services.Games().CreateLeaderboard(szId) : nullptr;
    // Reached for an unknown rank number as well as for a board the service could not create. The
    // status goes back so that another request is possible.
    if (!m_board) {
        engine::Log::Debug("Create Leaderboard Fail : {0}",
                           szId.empty() ? std::to_string(nRankNo) : szId);
        m_eLoadedStatus = eLoadStatus::None;
        return false;
    }
    m_board->PageSize(m_nLoadCount);
    m_board->Scope(GetTimeScope(nRankNo));
    // The reply may come after this object is gone, so it is held by a reference that is tested
    // before use.
    auto done = [self = engine::Ref<gRankManager>(this)](
                    std::optional<std::vector<platform::ScoreEntry>> scores,
                    std::optional<platform::ScoreEntry> local, std::string error) {
        if (gRankManager* live = self.Get()) live->OnLoadedScoresList(scores, local, error);
    };
    if (nStartRank == 0) {
        m_board->LoadTopScores(done);
    } else {
        m_board->LoadNextScores(done);
    }
    return true;
}

void gRankManager::OnLoadedScoresList(std::optional<std::vector<platform::ScoreEntry>> scores,
                                      std::optional<platform::ScoreEntry> localUserScore,
                                      const std::string& error) {
    if (!scores) {
        engine::Log::Debug("> Loaded ScoreList NULL[{0}] : {1}", m_nRankNo, error);
        return;
    }
    engine::Log::Debug("> Loaded Scores[{0}] : Cnt({1})", m_nRankNo, scores->size());
    auto it = m_RankLBs.find(m_nRankNo);
    // The table can have been rebuilt since the request; a reply for a board no longer in it is
    // dropped and the request counts as finished.
    if (it == m_RankLBs.end()) {
        m_eLoadedStatus = eLoadStatus::Loaded;
        return;
    }
    cRank& rank = it->second;
    // The player's own entry is taken from the first page alone; later pages leave it as it is.
    if (m_nStartRank == 0) UpdateMyScore(localUserScore);

    std::string strPage = fmt::format("> Leaderboard : {0}\n", rank.szId);
    for (const platform::ScoreEntry& entry : *scores) {
        cUser user;
        user.nRank = entry.rank;
        user.strName = entry.displayName;
        user.strPlayerId = entry.playerId;
        // A value that cannot be split leaves country and score as cUser set them; the entry is
        // still listed with name and rank.
        SplitScore(m_nRankNo, entry.value, user.strCountry, user.nScore);
        strPage += fmt::format("  {:>3} {:<20} {:>4} {} {}\n", user.nRank, user.strName,
                               user.nScore, user.strCountry, entry.value);
        // Keyed by rank, so loading a page again replaces entries instead of doubling them. The
        // move comes last because the log text above still reads the user.
        rank.Ranks[entry.rank] = std::move(user);
    }
    if (Global::IS_ADMIN_VIEW) engine::Log::Debug(strPage);

    const int nReceived = static_cast<int>(scores->size());
    // Must be decided before the count is lowered below, or no page would ever look short. With 25
    // asked, 10 received ends the board; exactly 25 leaves it open, and an empty next page then
    // closes it.
    rank.bMaxDowned = nReceived < m_nLoadCount;
    m_nLoadCount = std::min(nReceived, m_nLoadCount);
    m_eLoadedStatus = eLoadStatus::Loaded;
}

void gRankManager::UpdateMyScore(const std::optional<platform::ScoreEntry>& myScore) {
    // Rank -1 is treated like a missing entry: what is known of the player so far stays.
    if (!myScore || myScore->rank == -1) {
        engine::Log::Debug("> MyScore NULL ");
        return;
    }
    cRank& rank = m_RankLBs[m_nRankNo];
    rank.myInfo.nRank = myScore->rank;
    rank.myInfo.strName = myScore->displayName;
    rank.myInfo.strPlayerId = myScore->playerId;
    // A value of 0 is read as "no score": the country then comes from the player's data and the
    // score from the board's initial value.
    if (myScore->value != 0) {
        SplitScore(m_nRankNo, myScore->value, rank.myInfo.strCountry, rank.myInfo.nScore);
    } else {
        rank.myInfo.strCountry = DataManager::instance()->COUNTRY_CODE();
        rank.myInfo.nScore = rank.nInitValue;
    }
    engine::Log::Debug("> My Rank[{0}] : {1} {2} {3} {4}", m_nRankNo, rank.myInfo.nRank,
                       rank.myInfo.strName, rank.myInfo.nScore, rank.myInfo.strCountry);
}

// ---- submitting ----

void gRankManager::SubmitScore(int nRankNo, std::int64_t nScore) {
    // Without a connection the score is dropped quietly; nothing here keeps it for a later
    // attempt.
    if (!GameServiceManager::HasInstance() || !GameServiceManager::instance()->IS_CONNECTED())
        return;
    if (nScore < 0) return;
    if (Global::IS_ADMIN_VIEW) {
        MsgBox::instance()->ShowStatusBar("Admin : Don't Submit Score to leaderboard.", 3.0f);
        return;
    }
    const auto it = m_RankLBs.find(nRankNo);
    if (it == m_RankLBs.end()) {
        engine::Log::Debug("> Submit Fail : Invalid RANK_ID[{0}]", nRankNo);
        return;
    }
    // Beyond this the country digits would overflow the value.
    if (nScore > kMaxPackedScore) {
        engine::Log::Error("# Submit Fail : score {} too large for [{}]", nScore, nRankNo);
        return;
    }
    // Copied, since the callback runs later, when the table may have been rebuilt.
    const std::string szId = it->second.szId;
    engine::Log::Debug("> Submit Score[{0}] : {1}", nRankNo, nScore);
    platform::PlatformServices::Get().Games().ReportScore(
        szId, MergeScore(nRankNo, nScore),
        [self = engine::Ref<gRankManager>(this), nRankNo, nScore, szId](bool bOk,
                                                                        std::string error) {
            gRankManager* live = self.Get();
            if (live == nullptr) return;
            if (!bOk) {
                engine::Log::Debug("> Submit Score Fail[{0}, {1}]\n{2}", nRankNo, szId, error);
                return;
            }
            // The raw score is kept, not the packed value that was sent, in line with what
            // SplitScore yields for downloaded entries.
            live->m_RankLBs[nRankNo].myInfo.nScore = nScore;
            // Makes the next IsNeedDownload ask for fresh entries, so that the new score shows up
            // in the list.
            live->m_bSubmitBest = true;
        });
}

// ---- packing ----

std::int64_t gRankManager::MergeScore(int nRankNo, std::int64_t nScore) {
    // Packing and splitting choose by the same rank number test; changing it for one side only
    // would make stored values unreadable.
    const std::string& strCountry = DataManager::instance()->COUNTRY_CODE();
    return IsIndexPacked(nRankNo) ? MergeScore_2(nScore, strCountry)
                                  : MergeScore_3(nScore, strCountry);
}

void gRankManager::SplitScore(int nRankNo, std::int64_t nValue, std::string& strCountry,
                              std::int64_t& nScore) {
    if (IsIndexPacked(nRankNo)) {
        SplitScore_2(nValue, strCountry, nScore);
    } else {
        SplitScore_3(nValue, strCountry, nScore);
    }
}

// The last two decimal digits hold the country's place in the table: score 1234 with index 5
// becomes 123405. The search starts at 1, so 0 is left for a country that is not listed.
// Reordering the table would change the meaning of values already stored.
std::int64_t gRankManager::MergeScore_2(std::int64_t nScore, const std::string& strCountry) {
    std::int64_t nIndex = 0;
    for (std::size_t i = 1; i < STR_COUNTRY_CODE.size(); ++i) {
        if (strCountry == STR_COUNTRY_CODE[i]) {
            nIndex = static_cast<std::int64_t>(i);
            break;
        }
    }
    return nScore * 100 + nIndex;
}

void gRankManager::SplitScore_2(std::int64_t nValue, std::string& strCountry,
                                std::int64_t& nScore) {
    const std::int64_t nIndex = nValue % 100;
    // An index outside the table returns with both outputs untouched, so callers keep their
    // earlier values.
    if (nIndex < 0 || nIndex >= static_cast<std::int64_t>(STR_COUNTRY_CODE.size())) {
        engine::Log::Debug("> SplitScore Invalid CountryNo : {0}, {1}", nValue, nIndex);
        return;
    }
    nScore = nValue / 100;
    strCountry = STR_COUNTRY_CODE[static_cast<std::size_t>(nIndex)];
}

// The last three digits hold the two letters as first * 32 + second. "KR" is 10 * 32 + 17 = 337,
// so score 1234 becomes 1234337. "ZZ" gives 825, the highest code, which stays below 1000.
// Anything but two capitals is stored as 0, which splits back as "AA".
std::int64_t gRankManager::MergeScore_3(std::int64_t nScore, const std::string& strCountry) {
    std::int64_t nCode = 0;
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (strCountry.size() == 2 && isCapital(strCountry[0]) && isCapital(strCountry[1])) {
        nCode = (strCountry[0] - 'A') * 32 + (strCountry[1] - 'A');
    }
    return nScore * 1000 + nCode;
}

void gRankManager::SplitScore_3(std::int64_t nValue, std::string& strCountry,
                                std::int64_t& nScore) {
    if (nValue < 0) {
        engine::Log::Debug("> SplitScore Invalid CountryNo : {0}", nValue);
        return;
    }
    nScore = nValue / 1000;
    const std::int64_t c = nValue % 1000;
    // Undoes the packing: 337 / 32 is 10, "K", and 337 % 32 is 17, "R".
    strCountry = {static_cast<char>('A' + (c / 32 % 32)), static_cast<char>('A' + (c % 32))};
}

// ---- display ----

std::int64_t gRankManager::StarValue(const std::array<int, 6>& counts) {
    std::int64_t nValue = 0;
    for (int nStar = 5; nStar >= 1; --nStar) nValue = nValue * 256 + (counts[nStar] & 0xFF);
    return nValue;
}

std::string gRankManager::GetScoreString(std::int64_t nScore, RankType eRankType) {
    switch (eRankType) {
        case RankType::Point:
            // The starting value stands for "no time yet" and is shown as a dash, not as a number.
            if (nScore == INIT_RANK_TIME) return "-";
            // Points are hundredths: 1234 reads "12.34".
            return fmt::format("{:.2f}", static_cast<double>(nScore) / 100.0);
        case RankType::Star:
            if (nScore == 0) return " -    -    - ";
            // Shows the three top bytes, the counts for 5, 4 and 3 stars; the two lower ones
            // affect the order but are not displayed.
            return fmt::format("{:>2}   {:>2}   {:>2}", (nScore >> 32) & 0xFF,
                               (nScore >> 24) & 0xFF, (nScore >> 16) & 0xFF);
        case RankType::Distance:
            return std::to_string(nScore);
        case RankType::Score:
            if (nScore == INIT_RANK_SCORE_LOST || nScore == 0) return "-";
            return GroupThousands(nScore);
        case RankType::Tilex:
            if (nScore == INIT_RANK_SCORE_LOST) return "-";
            // Two numbers share the value, the second in the low four bits: 35 is shown as 2 and
            // 3.
            return fmt::format("{:>3}    {:>2}", nScore / 16, nScore % 16);
    }
    return std::to_string(nScore);
}

// ---- queries ----

namespace {
// One shared entry that lives to the end of the program, because MY_RANK hands out a reference to
// it.
const cUser& FreshTimeEntry() {
    static const cUser s_user = [] {
        cUser user;
        user.nScore = gRankManager::INIT_RANK_TIME;
        return user;
    }();
    return s_user;
}
}  // namespace

const cUser& gRankManager::MY_RANK(int nRankNo) const {
    const cRank* rank = Find(nRankNo);
    return rank ? rank->myInfo : FreshTimeEntry();
}

void gRankManager::ClearMyRank(int nRankNo) {
    // Only the rank is reset; score, name and country remain.
    if (auto it = m_RankLBs.find(nRankNo); it != m_RankLBs.end()) it->second.myInfo.nRank = 0;
}

const std::map<int, cUser>& gRankManager::RANKS(int nRankNo) const {
    // Static so that the returned reference stays valid for unknown boards.
    static const std::map<int, cUser> s_none;
    const cRank* rank = Find(nRankNo);
    return rank ? rank->Ranks : s_none;
}

// For an unknown board this is the "no time yet" value, as in MY_RANK.
std::int64_t gRankManager::BEST_SCORE(int nRankNo) const {
    const cRank* rank = Find(nRankNo);
    return rank ? rank->myInfo.nScore : INIT_RANK_TIME;
}

std::int64_t gRankManager::WORLD_SCORE(int nRankNo) const {
    const cRank* rank = Find(nRankNo);
    if (rank == nullptr) return INIT_RANK_TIME;
    const auto first = rank->Ranks.find(1);
    // The score at rank 1 of the downloaded entries; until that entry is loaded, the board's
    // initial value stands in.
    return first == rank->Ranks.end() ? rank->nInitValue : first->second.nScore;
}

RankType gRankManager::GET_TYPE(int nRankNo) const {
    const cRank* rank = Find(nRankNo);
    return rank ? rank->eType : RankType::Point;
}

// Asking uses up the mark left by a submission: the first call after one returns true for
// whichever board is named, the next goes by whether that board has entries. Call it once per
// decision.
bool gRankManager::IsNeedDownload(int nRankNo) {
    const bool bNeed = m_bSubmitBest || IsEmptyRanks(nRankNo);
    m_bSubmitBest = false;
    return bNeed;
}

bool gRankManager::IsEmptyRanks(int nRankNo) const {
    return RANKS(nRankNo).empty();
}

bool gRankManager::IsMaxDowned(int /*nMaxRank*/) const {
    // Answers for the board of the latest ReqRanking, so it is meant to be read while that board
    // is in view.
    const cRank* rank = Find(m_nRankNo);
    return rank != nullptr && rank->bMaxDowned;
}
