// The game's leaderboards: the board of every ranked stage, the stars and quest boards and
// the weekly boards, each known by its rank number. Downloads pages of entries, keeps the
// player's own entry, submits scores with the player's country packed into their low digits,
// and formats scores for display.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneSingleton.h"
#include "platform/Leaderboard.h"
#include "ranking/cRank.h"

class gRankManager : public SceneSingleton<gRankManager> {
  public:
    static constexpr int LOAD_COUNT_AT_BASE = 10;
    static constexpr int LOAD_COUNT_AT_WIFI = 25;
    static constexpr std::int64_t INIT_RANK_TIME = 99999;
    static constexpr std::int64_t INIT_RANK_SCORE = 0;
    static constexpr std::int64_t INIT_RANK_SCORE_LOST = 999999999;
    static constexpr std::int64_t INIT_RANK_STAR = 0;
    static constexpr std::int64_t INIT_RANK_DISTANCE = 0;
    static constexpr int QUEST_RANKNO = 98;
    static constexpr int LEVEL_STAR_RANKNO = 99;
    static constexpr int WEEKLY_RANKNO_OFFSET = 200;
    static constexpr int WEEKS = 52;
    // The build from which the stars and quest boards have their second ids.
    static constexpr int STAR_QUEST_BOARD_VERSION = 20302;
    // Set for the rest of the run when a per-week board cannot be opened; the single weekly
    // board 200 is used instead.
    static inline bool WEEKLY_LAST_RANK_DISABLE = false;

    static constexpr std::array<const char*, 84> STR_COUNTRY_CODE = {
        "",   "AE", "AR", "AU", "AZ", "BD", "BE", "BG", "BO", "BR", "BY", "CA", "CH", "CL",
        "CN", "CO", "CR", "CZ", "DE", "DK", "DZ", "EC", "EG", "ES", "FR", "GB", "GR", "GT",
        "HN", "HU", "ID", "IL", "IN", "IT", "JO", "JP", "KG", "KR", "KZ", "LB", "LT", "LV",
        "MA", "MX", "MY", "NL", "NP", "PA", "PE", "PH", "PK", "PL", "PT", "PY", "RO", "RS",
        "RU", "SA", "SE", "SK", "SV", "TH", "TN", "TR", "TW", "UA", "US", "UZ", "VN", "ZA",
        "MU", "HR", "IR", "IE", "NI", "GE", "SY", "HK", "NO", "AT", "DO", "KW", "UY", "CY"};

    void Awake() override;

    // Builds the board list; the download status is None afterwards.
    void InitRank();
    // The board list of a player whose first installed build was nInstallVersion.
    void InitRank(int nInstallVersion);
    // Starts a page download; false while another is under way or when the board cannot be
    // opened.
    bool ReqRanking(int nRankNo, int nStartRank);
    void OnLoadedScoresList(std::optional<std::vector<platform::ScoreEntry>> scores,
                            std::optional<platform::ScoreEntry> localUserScore,
                            const std::string& error);
    // Submits a plain score; the country part is added here.
    void SubmitScore(int nRankNo, std::int64_t nScore);

    static std::int64_t MergeScore(int nRankNo, std::int64_t nScore);
    static void SplitScore(int nRankNo, std::int64_t nValue, std::string& strCountry,
                           std::int64_t& nScore);
    static std::int64_t MergeScore_2(std::int64_t nScore, const std::string& strCountry);
    static void SplitScore_2(std::int64_t nValue, std::string& strCountry, std::int64_t& nScore);
    static std::int64_t MergeScore_3(std::int64_t nScore, const std::string& strCountry);
    static void SplitScore_3(std::int64_t nValue, std::string& strCountry, std::int64_t& nScore);
    static std::string GetScoreString(std::int64_t nScore, RankType eRankType);
    // The stars board's value from the counts of 1- to 5-star stages (index 0 unused).
    static std::int64_t StarValue(const std::array<int, 6>& counts);

    // The id of each board as the services know it, from the build first installed.
    static std::string LevelBoardId(int nRankNo);
    static std::string WeeklyBoardId(int nWeek);
    static std::string StarBoardId(int nInstallVersion);
    static std::string QuestBoardId(int nInstallVersion);
    // Whether larger values rank higher on the board (stars and quest); times rank the other
    // way.
    static bool IsHigherBetter(int nRankNo);
    // The lowest and highest value the game reports to a board: its packed scores from 0 to
    // the highest score of its kind (a time up to INIT_RANK_TIME, a star value of five full
    // bytes, a quest value up to INIT_RANK_SCORE_LOST) with any country part.
    static std::pair<std::int64_t, std::int64_t> ValueRange(int nRankNo);

    // For a rank number without a board (before sign-in) these answer as a time board with
    // no score: the entry of a fresh player, no downloads, INIT_RANK_TIME, Point.
    const cUser& MY_RANK(int nRankNo) const;
    void ClearMyRank(int nRankNo);
    const std::map<int, cUser>& RANKS(int nRankNo) const;
    std::int64_t BEST_SCORE(int nRankNo) const;
    std::int64_t WORLD_SCORE(int nRankNo) const;
    RankType GET_TYPE(int nRankNo) const;
    static bool IsWeekly(int nNo) { return nNo >= WEEKLY_RANKNO_OFFSET; }
    static platform::TimeScope GetTimeScope(int nRankNo);
    bool IsNeedDownload(int nRankNo);
    bool IsEmptyRanks(int nRankNo) const;
    bool IsMaxDowned(int nMaxRank) const;
    bool HasBoard(int nRankNo) const { return m_RankLBs.contains(nRankNo); }
    const std::map<int, cRank>& Boards() const { return m_RankLBs; }
    // Every board of the list with its order, as the game services are to know them.
    std::vector<platform::BoardOrder> BoardOrders() const;

    eLoadStatus eLOADED_STATUS() const { return m_eLoadedStatus; }
    void eLOADED_STATUS(eLoadStatus eStatus) { m_eLoadedStatus = eStatus; }
    bool SUBMIT_BEST() const { return m_bSubmitBest; }
    int m_nLoadCount = 10;
    int m_nRankNo = 0;
    int m_nStartRank = 0;

  private:
    void AddRank(int nRankNo, std::string szId, RankType eType, std::int64_t nInitValue);
    void UpdateMyScore(const std::optional<platform::ScoreEntry>& myScore);
    const cRank* Find(int nRankNo) const;

    std::map<int, cRank> m_RankLBs;
    eLoadStatus m_eLoadedStatus = eLoadStatus::None;
    bool m_bSubmitBest = false;
    // Kept while its page loads; the services answer on a later frame.
    std::unique_ptr<platform::Leaderboard> m_board;
};
