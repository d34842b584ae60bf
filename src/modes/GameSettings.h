// The shared record of what is being played (mode, stage, race flags, the online bet and
// theme, the weekly week) and the game-wide tuning values. The lobby writes the mode and
// stage before loading a play scene; the play scenes and the creature read and update it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/SceneSingleton.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

class tbStage;
class sTekko;

enum class GameMode { Level = 0, Quest = 1, Weekly = 2, Multi = 3 };
// The lobby panel to reopen when a play scene returns to the lobby.
enum class eLobbyPanel { Home = 0, Level = 1, MUlti = 2, Weekly = 3 };
enum class Item { Revival = 0, Timer = 1 };

// How an item is named in the logs.
constexpr const char* ItemName(Item eItem) {
    return eItem == Item::Revival ? "Revival" : "Timer";
}

class GameSettings : public SceneSingleton<GameSettings> {
  public:
    static constexpr int MAX_LEVEL = 96;

    static constexpr int GOLD_ITEM_REVIVAL = 50;
    static constexpr int GOLD_ITEM_TIME = 50;
    static constexpr int GOLD_REWARD_PULLPAGE_ADS = 100;
    static constexpr int TIME_ITEM_TIMER = 1;     // seconds added by a timer item
    static constexpr float ITEM_BUF_TIME = 1.0f;  // seconds of protection after a revival
    // What using a carried item costs.
    static constexpr int ItemGold(Item eItem) {
        return eItem == Item::Timer ? GOLD_ITEM_TIME : GOLD_ITEM_REVIVAL;
    }

    static inline eLobbyPanel eLobbyReturnMode = eLobbyPanel::Home;

    // Online races.
    static constexpr std::array<engine::Color, 4> PlayerColor = {{
        {1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 1.0f},
        {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},
    }};
    static constexpr int MATCH_VER = 6;
    static constexpr unsigned MAX_PLAYER_PER_ROOM = 2;
    static constexpr unsigned MIN_PLAYER_PER_ROOM = 2;
    // A race time of INIT_WATCHDOG means "not finished"; times under DEAD_WATCHDOG are
    // finishes. It is the leaderboards' "no time yet" in seconds.
    static constexpr int INIT_RANK_TIME = 99999;
    static constexpr float INIT_WATCHDOG = INIT_RANK_TIME / 100.0f;
    static constexpr float DEAD_WATCHDOG = INIT_WATCHDOG - 1.0f;
    static constexpr int MAX_MULTI_GRADE = 3;
    // Player level needed per bet grade; the level never passes MAX_LEVEL, so grades 1
    // and 2 stay locked.
    static constexpr std::array<int, MAX_MULTI_GRADE> BetLevel = {25, MAX_LEVEL + 1, MAX_LEVEL + 1};
    static constexpr std::array<int, MAX_MULTI_GRADE> BetGold = {50, 200, 500};
    static inline int BET_GRADE = 0;
    // Drawn uniformly: themes 1 and 2 three times in eight, theme 3 twice.
    static constexpr std::array<int, 8> MULTI_THEMAs = {1, 1, 1, 2, 2, 2, 3, 3};

    // The weekly challenge.
    static constexpr int WEEKLY_STAGE_COUNT = 7;
    static constexpr int WEEKLY_RANKNO_OFFSET = 200;  // stage and board numbers start here
    static constexpr int WEEKS_PER_YEAR = 52;
    static constexpr int GOLD_WEEKLY_PLAY = 300;
    static inline std::array<int, 3> REWARD = {10000, 5000, 1000};  // places 1, 2, 3

    void Awake() override;

    // Stage 1, bet grade 0, mode Level.
    void InitGameSettings();
    void SetMode(GameMode eMode) { m_eGameMode = eMode; }

    // Selects the stage to play. Stage 0 plays stage 1's record under the number 0 (a play
    // scene started without the lobby). False, changing nothing, for any other number the
    // stage table lacks: the caller then abandons what it was about to do.
    bool SetStageNo(int nLevel);

    GameMode GAME_MODE() const { return m_eGameMode; }
    int STAGE_NO() const { return m_nStageNo; }
    int STAGE_ID() const { return m_nStageId; }
    // The stage record being played; the quest and online scenes put a generated one here.
    const std::shared_ptr<tbStage>& pSTAGE() const { return m_pStage; }
    void pSTAGE(std::shared_ptr<tbStage> pStage) { m_pStage = std::move(pStage); }
    // The last two stages offer no next stage.
    bool IS_MAX_STAGE() const { return m_nStageNo >= MAX_LEVEL - 1; }

    bool IS_RAIL_ELECTRIC_ON() const { return m_bRailElectricOn; }
    // Live rails kill the creature.
    void SetRailElectric(bool bOn);
    // A creature is in free flight.
    bool IS_RACEING() const { return m_bRaceing; }
    void IS_RACEING(bool bRaceing) { m_bRaceing = bRaceing; }
    // Before each attempt: rails off, no flight.
    void ResetGame();

    // Message-box callback.
    void OnMsgOkGotoLobby();

    // Online races.
    int m_nBetLevel = 1;   // names the matchmaking room
    int nMULTI_THEMA = 0;  // theme of the current online stage
    const engine::Ref<sTekko>& MY_TEKKO() const { return m_myTekko; }
    void MY_TEKKO(engine::Ref<sTekko> tekko) { m_myTekko = std::move(tekko); }
    // The stake of the selected bet grade.
    static int BET_GOLD();
    // Whether a network creature's race time is a real finish.
    static bool IsGoalPass(float time);
    int MULTI_MAX_TIME() const { return nMULTI_THEMA == 4 ? 50 : 40; }
    // Only players of the same version and grade find each other.
    std::string MULTI_MATCH_ROOM() const;
    // Draws the theme of an online stage and asks for its blocks.
    void CreateMultiBlockList();
    // The stored online record: races started (bits 0-10), won (11-20), drawn (21-30).
    static constexpr int RECORD_TOTAL_MAX = (1 << 11) - 1;
    static constexpr int RECORD_WIN_MAX = (1 << 10) - 1;
    static constexpr int RECORD_DRAW_MAX = (1 << 10) - 1;
    static void SplitRecord(int nValue, int& nTotal, int& nWin, int& nDraw);
    // Adds a win or a draw; a counter that is full stays full rather than spill over.
    static int MergeRecord(int nValue, bool bWin);
    // Counts one more race started; a full counter stays full.
    static int AddRecordStart(int nValue);

    // The weekly challenge: this week's number 1..52, its stage and boards.
    static int WEEK_OF_YEAR() { return s_nWeekOfYear; }
    // The game's week number 1..52 of a moment (seconds since the Unix epoch): weeks of
    // UTC-7 that start on Sunday, week 1 holding 1 January; the few days past week 52 count
    // as week 1.
    static int WeekOfYear(double tUtc);
    static void WEEK_OF_YEAR(int nWeek) { s_nWeekOfYear = nWeek; }
    // The weekly stage rotates through stages 200 to 206 week by week; false as SetStageNo.
    bool SetWeeklyCurStageNo();
    static int WeeklyStageNo(int nWeekOfYear);
    static int GetWeeklyCurRankNo();
    static int GetWeeklyLastRankNo();

  private:
    static inline int s_nWeekOfYear = 0;

    GameMode m_eGameMode = GameMode::Level;
    int m_nStageNo = 0;
    int m_nStageId = 0;
    std::shared_ptr<tbStage> m_pStage;
    bool m_bRailElectricOn = false;
    bool m_bRaceing = false;
    engine::Ref<sTekko> m_myTekko;
};
