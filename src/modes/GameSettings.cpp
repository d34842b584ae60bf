/*
 * Holds what a play scene needs to know before it starts: the chosen stage, the mode, the bet and
 * the rail state. SetStageNo is the gate for stage changes, and the weekly selection goes through
 * it too, with a number worked out from the shared week counter. The rest is arithmetic on plain
 * values: match records packed into one int, the week of a UTC time, and the stage and leaderboard
 * numbers of a week.
 */
#include "modes/GameSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/CommonManager.h"
#include "app/MsgBox.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "ranking/gRankManager.h"
#include "stage/StageManager.h"
#include "tables/TableManager.h"

namespace {

constexpr int kTotalBits = 11;
constexpr int kWinBits = 10;
constexpr unsigned kTotalMax = GameSettings::RECORD_TOTAL_MAX;
constexpr unsigned kWinMax = GameSettings::RECORD_WIN_MAX;
constexpr unsigned kDrawMax = GameSettings::RECORD_DRAW_MAX;

// Total sits in the low 11 bits, wins in the next 10, draws above bit 21: 5 matches, 2 wins and 1
// draw give 5 + 4096 + 2097152 = 2101253. Nothing is masked here, so callers must cap each count
// first or it spills into its neighbour.
int PackRecord(int nTotal, int nWin, int nDraw) {
    const unsigned packed = static_cast<unsigned>(nTotal) |
                            (static_cast<unsigned>(nWin) << kTotalBits) |
                            (static_cast<unsigned>(nDraw) << (kTotalBits + kWinBits));
    return static_cast<int>(packed);
}

// The leaderboards give up the per-week boards for the rest of a run when one cannot be
// opened.
bool WeeklyBoardsDisabled() {
    return gRankManager::WEEKLY_LAST_RANK_DISABLE;
}

}  // namespace

void GameSettings::Awake() {
    SceneSingleton<GameSettings>::Awake();
    // The name must match the one SetStageNo hands to the message box.
    RegisterMessage("OnMsgOkGotoLobby", [this] { OnMsgOkGotoLobby(); });
}

void GameSettings::InitGameSettings() {
    // Sets the number alone; m_pStage and m_nStageId change only in SetStageNo.
    m_nStageNo = 1;
    BET_GRADE = 0;
    if (WeeklyBoardsDisabled()) REWARD = {0, 0, 0};
    m_eGameMode = GameMode::Level;
}

bool GameSettings::SetStageNo(int nLevel) {
    TableManager* tables = TableManager::instance();
    std::shared_ptr<tbStage> stage = tables->GetTbStage(nLevel);
    // Stage 0 borrows the row of stage 1, while m_nStageNo still becomes 0.
    if (!stage && nLevel == 0) stage = tables->GetTbStage(1);
    if (!stage) {
        // A refused number leaves the current selection whole; only the log says why, and in
        // an admin build a box that leads back to the lobby.
        engine::Log::Error("# Invalid Stage No : {}", nLevel);
        if (MsgBox::HasInstance()) {
            MsgBox::instance()->Admin_ShowMsgBox(fmt::format("Invalid Stage No\n{}", nLevel),
                                                 MsgType::MB_OK, &gameObject(), "OnMsgOkGotoLobby");
        }
        return false;
    }
    m_nStageNo = nLevel;
    m_pStage = std::move(stage);
    m_nStageId = m_pStage->nStageId;
    return true;
}

void GameSettings::SetRailElectric(bool bOn) {
    m_bRailElectricOn = bOn;
    // Without a stage manager the flag is still kept.
    if (StageManager::HasInstance()) StageManager::instance()->RailElectricView(bOn);
}

void GameSettings::ResetGame() {
    SetRailElectric(false);
    m_bRaceing = false;
}

void GameSettings::OnMsgOkGotoLobby() {
    CommonManager::instance()->ChangeScene("Lobby");
}

int GameSettings::BET_GOLD() {
    // The grade comes back from saved data, so it is kept to the grades there are.
    return BetGold[std::clamp(BET_GRADE, 0, MAX_MULTI_GRADE - 1)];
}

bool GameSettings::IsGoalPass(float time) {
    // A time equal to the limit does not pass.
    return time < DEAD_WATCHDOG;
}

std::string GameSettings::MULTI_MATCH_ROOM() const {
    return fmt::format("TekkoV{}L{}", MATCH_VER, m_nBetLevel);
}

void GameSettings::CreateMultiBlockList() {
    nMULTI_THEMA = MULTI_THEMAs[engine::Random::Range(0, static_cast<int>(MULTI_THEMAs.size()))];
    StageManager::instance()->GetRandomBlockList(nMULTI_THEMA, BET_GRADE + 2, BET_GRADE + 5);
}

void GameSettings::SplitRecord(int nValue, int& nTotal, int& nWin, int& nDraw) {
    const unsigned v = static_cast<unsigned>(nValue);
    nTotal = static_cast<int>(v & kTotalMax);
    nWin = static_cast<int>((v >> kTotalBits) & kWinMax);
    nDraw = static_cast<int>((v >> (kTotalBits + kWinBits)) & kDrawMax);
}

// Leaves the total alone, since AddRecordStart counts a match as it begins. A full counter stays
// at its maximum.
int GameSettings::MergeRecord(int nValue, bool bWin) {
    int nTotal = 0;
    int nWin = 0;
    int nDraw = 0;
    SplitRecord(nValue, nTotal, nWin, nDraw);
    if (bWin) {
        nWin = std::min(nWin + 1, static_cast<int>(kWinMax));
    } else {
        nDraw = std::min(nDraw + 1, static_cast<int>(kDrawMax));
    }
    return PackRecord(nTotal, nWin, nDraw);
}

int GameSettings::AddRecordStart(int nValue) {
    int nTotal = 0;
    int nWin = 0;
    int nDraw = 0;
    SplitRecord(nValue, nTotal, nWin, nDraw);
    return PackRecord(std::min(nTotal + 1, static_cast<int>(kTotalMax)), nWin, nDraw);
}

int GameSettings::WeekOfYear(double tUtc) {
    constexpr double kWeekOffsetSeconds = -7.0 * 3600.0;
    // The shift makes days, and so weeks, turn over at 07:00 UTC.
    const auto t = static_cast<std::time_t>(std::floor(tUtc + kWeekOffsetSeconds));
    std::tm day{};
    gmtime_r(&t, &day);
    // Steps back from today's weekday to that of January 1; the extra + 7 lifts a negative
    // remainder. Sunday (0) on day 4 gives -4, then 3, a Wednesday.
    const int nJan1Weekday = ((day.tm_wday - day.tm_yday % 7) % 7 + 7) % 7;
    // Weeks start on Sunday, so a first week may be short: with January 1 a Wednesday, day 3 is in
    // week 1 and day 4 gives (4 + 3) / 7 + 1 = 2.
    const int nWeek = (day.tm_yday + nJan1Weekday) / 7 + 1;
    return nWeek > WEEKS_PER_YEAR ? 1 : nWeek;
}

bool GameSettings::SetWeeklyCurStageNo() {
    return SetStageNo(WeeklyStageNo(s_nWeekOfYear));
}

int GameSettings::WeeklyStageNo(int nWeekOfYear) {
    // The second modulo keeps the slot in range for a negative week too.
    const int nSlot =
        ((nWeekOfYear % WEEKLY_STAGE_COUNT) + WEEKLY_STAGE_COUNT) % WEEKLY_STAGE_COUNT;
    return WEEKLY_RANKNO_OFFSET + nSlot;
}

int GameSettings::GetWeeklyCurRankNo() {
    // With weekly boards off, every week shares the bare offset, which no week from 1 up uses.
    if (WeeklyBoardsDisabled()) return WEEKLY_RANKNO_OFFSET;
    return WEEKLY_RANKNO_OFFSET + s_nWeekOfYear;
}

int GameSettings::GetWeeklyLastRankNo() {
    // Week 1 follows the last week of the year before.
    if (s_nWeekOfYear <= 1) return WEEKLY_RANKNO_OFFSET + WEEKS_PER_YEAR;
    return WEEKLY_RANKNO_OFFSET + s_nWeekOfYear - 1;
}
