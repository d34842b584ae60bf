/*
 * Runs one peer's side of an online race as a state machine driven by the referee's static
 * actions. Ready frames the camera and shows the intro, Race runs the clock, camera and opponent
 * marks, Stop follows the own creature's finish or death, and PostGame freezes the screen. Hits go
 * through Dead, which may spend a revival item before it lets the creature die. The game-over
 * action picks one of three settlements, and a flag ensures that gold and record are settled once.
 */
#include "multi/MultiScene.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Global.h"
#include "app/NumberText.h"
#include "app/SoundManager.h"
#include "creature/EffectManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "modes/RaceCamera.h"
#include "multi/SyncManager.h"
#include "multi/sPlayer.h"
#include "multi/sTekko.h"
#include "services/AnalyticsHelper.h"
#include "stage/StageManager.h"
#include "tables/tbStage.h"
#include "ui/game/RaceColors.h"
#include "ui/game/RaceDash.h"
#include "ui/game/WidgetRefs.h"
#include "ui/multi/RacePlayerRow.h"

namespace {

using eGameOver = sGameManager::eGameOver;

// Used for logging; a value outside the enum comes out as "?" instead of failing.
const char* GameOverName(eGameOver eType) {
    switch (eType) {
        case eGameOver::None:
            return "None";
        case eGameOver::GoalPass:
            return "GoalPass";
        case eGameOver::Dead:
            return "Dead";
        case eGameOver::TimeOut:
            return "TimeOut";
        case eGameOver::HostOut:
            return "HostOut";
        case eGameOver::EveryoneBailed:
            return "EveryoneBailed";
    }
    return "?";
}

// Looked up afresh on each call and possibly null, so callers check the result before using it.
sTekko* MyTekko() {
    return GameSettings::instance()->MY_TEKKO().Get();
}

// The race's pot and starting field, as the referee counted them.
int TotalBetGold() {
    const sGameManager* referee = sGameManager::instance();
    if (referee == nullptr) engine::Log::Warning("# No race referee: the pot counts as 0");
    return referee != nullptr ? referee->TOTAL_BET_GOLD() : 0;
}

// Without a referee the field counts as 0, and that number then goes into the record.
int StartPlayerCnt() {
    const sGameManager* referee = sGameManager::instance();
    return referee != nullptr ? referee->START_PLAYER_CNT() : 0;
}

// Creatures without a place yet come after the ranked ones.
bool RanksBefore(const sTekko* a, const sTekko* b) {
    const bool bRankedA = a->RANK() >= 0;
    const bool bRankedB = b->RANK() >= 0;
    if (bRankedA != bRankedB) return bRankedA;
    // Equal ranks compare as equivalent, so the stable sort in Result leaves such creatures in
    // race-list order.
    return a->RANK() < b->RANK();
}

std::string ScoreText(const sTekko& tekko) {
    // Death is tested first, so a creature flagged both dead and past the goal shows no time.
    if (tekko.IS_DEAD()) return "DEATH";
    return tekko.IS_GOALPASS() ? TwoDecimals(tekko.SCORE()) : "-";
}

}  // namespace

void MultiScene::Awake() {
    SceneSingleton<MultiScene>::Awake();
    RegisterMessage("OnClickExit", [this] { OnClickExit(); });
    RegisterMessage("OnClickTogglePause", [this] { OnClickTogglePause(); });
    RegisterMessage("OnClickResume", [this] { OnClickResume(); });
    RegisterMessage("OnClickToggleBGM", [this] { OnClickToggleBGM(); });
    RegisterMessage("OnClickToggleSound", [this] { OnClickToggleSound(); });
    // The protection ends at the very moment it is set, so the first hit is not spared for free
    // and has to be paid for with an item.
    m_dtItemRevival = engine::Time::WallNow();
}

void MultiScene::Start() {
    m_eState = GameState::Ready;
    GameSettings::instance()->ResetGame();
    if (RaceCamera* camera = RaceCamera::Of(cameraMain.Get())) camera->Reset();
    StageManager::instance()->SetupStage(cameraMain.Get(), cameraOverlay.Get());
    SetShown(m_Admin.objRoot, Global::IS_ADMIN_VIEW);
    ShowMsg({});
    PrepareItems();

    // Subscribing comes last, so no race handler can run before the stage, the items and the
    // message label are set up.
    m_subscriptions.emplace_back(sGameManager::ActionRaceReady, [this] { OnActionRaceReady(); });
    m_subscriptions.emplace_back(sGameManager::ActionRaceStart, [this] { OnActionRaceStart(); });
    m_subscriptions.emplace_back(
        sGameManager::ActionGameOver,
        [this](eGameOver eType, int nWinPid) { OnActionGameOver(eType, nWinPid); });
    m_subscriptions.emplace_back(SyncManager::ActionStopClient, [this] { OnActionStopClient(); });
}

void MultiScene::OnDestroy() {
    // The handlers capture this, while the actions are static and outlive the scene, so the
    // subscriptions must not be kept past this point.
    m_subscriptions.clear();
}

// ---- the race ----

void MultiScene::OnActionRaceReady() {
    SetFill(sprTimer, 1.0f);
    // With no stage m_fMaxTimer stays at -1, and UpdateClock then returns early for every reading
    // from 0 up.
    if (const auto& stage = GameSettings::instance()->pSTAGE()) {
        m_fMaxTimer = static_cast<float>(stage->nTimeMax);
        SetText(labelTimeLeft, TwoDecimals(m_fMaxTimer));
    }
    SetShown(m_Intro.objRoot, true);
    // All slots are hidden first, so that places without a racer, or with one that cannot be
    // shown, stay empty.
    for (const auto& slot : m_Intro.transPlayer) SetShown(slot, false);
    const auto& racers = sGameManager::m_EntiryList;
    for (std::size_t i = 0; i < racers.size(); ++i) {
        const sTekko* tekko = racers[i].Get();
        if (tekko == nullptr) continue;
        // This only warns: marks are indexed by player id but intro slots by list position, so the
        // racer can still appear in the intro.
        if (tekko->PID() < 0 || static_cast<std::size_t>(tekko->PID()) >= transPlayerMarks.size()) {
            engine::Log::Warning("# No mark for player id {0}", tekko->PID());
        }
        engine::GameObject* slot =
            i < m_Intro.transPlayer.size() ? m_Intro.transPlayer[i].Get() : nullptr;
        const sPlayer* player = tekko->Player();
        if (slot == nullptr || player == nullptr) {
            engine::Log::Warning("# The intro cannot show racer {0}", i);
            continue;
        }
        RacePlayerRow::ShowPlayer(*slot, player->USER_NAME(), player->COUNTRY_CODE());
        slot->SetActive(true);
    }
}

void MultiScene::OnActionRaceStart() {
    // Setting the start time is what lets Update run the clock; until then it returns at once.
    m_tStart = engine::Time::WallNow();
    m_fRaceTimer = 0.0f;
    m_eState = GameState::Race;
    SetShown(m_Intro.objRoot, false);
    SetText(labelBetGold, std::to_string(TotalBetGold()));
    SetText(m_Admin.labelLog,
            fmt::format("Admin Log\nGold : {0}", DataManager::instance()->GOLD()));
}

void MultiScene::Update() {
    // Stop is let through on purpose: after the own finish or death the clock keeps running for
    // the others still racing.
    if (m_eState == GameState::PostGame || !m_tStart) return;
    m_fRaceTimer = static_cast<float>(engine::Time::WallNow() - *m_tStart);
    UpdateClock();
}

void MultiScene::UpdateClock() {
    // Past the limit the clock stays at its last reading; the referee calls the time-out.
    if (m_fRaceTimer > m_fMaxTimer) return;
    const float fRemain = m_fMaxTimer - m_fRaceTimer;
    SetText(labelTime, TwoDecimals(m_fRaceTimer), race_colors::ClockColor(fRemain));
    // With a limit of 60 and 15 seconds run, 45 remain and the bar is filled to 0.75. A limit of 0
    // would divide by zero, hence the test.
    SetFill(sprTimer, m_fMaxTimer > 0.0f ? fRemain / m_fMaxTimer : 0.0f);
    SetText(labelTimeLeft, TwoDecimals(fRemain));
}

void MultiScene::LateUpdate() {
    // In Stop the camera is no longer moved, so it rests where the own race ended.
    if (m_eState != GameState::Ready && m_eState != GameState::Race) return;
    sTekko* mine = MyTekko();
    if (mine == nullptr) return;
    const bool bRacing = m_eState == GameState::Race;
    if (RaceCamera* camera = RaceCamera::Of(cameraMain.Get())) {
        camera->Follow(&mine->gameObject(), bRacing);
    }
    if (bRacing) UpdateMarks(*mine);
}

void MultiScene::UpdateMarks(const sTekko& mine) {
    const engine::Camera* camera = cameraMain.Get();
    if (camera == nullptr) return;
    // Clearing every mark each frame removes those of racers that came back into view or left the
    // list.
    for (const auto& mark : transPlayerMarks) SetShown(mark, false);
    const engine::Vector3 me = mine.transform().Position();
    const float fCameraY = camera->transform().Position().y;
    for (const auto& racer : sGameManager::m_EntiryList) {
        sTekko* tekko = racer.Get();
        if (tekko == nullptr) continue;
        const engine::Vector3 at = tekko->transform().Position();
        const engine::Vector3 view = camera->WorldToViewportPoint(at);
        // The viewport runs from 0 to 1 on both axes, so x = 1.2 is off the right edge and turns
        // the mark on. This is set for the own creature too; the test below keeps it from getting
        // a marker.
        tekko->MarkOn(view.x < 0.0f || view.x > 1.0f || view.y < 0.0f || view.y > 1.0f);
        // A negative id wraps to a huge unsigned number, so the single size check below rejects it
        // as well.
        const auto nPid = static_cast<std::size_t>(tekko->PID());
        if (tekko == &mine || !tekko->IS_MARK_ON() || nPid >= transPlayerMarks.size()) continue;
        engine::GameObject* mark = transPlayerMarks[nPid].Get();
        if (mark == nullptr) continue;
        const bool bRight = at.x > me.x;
        // The side is judged from the own creature, not from the camera; a scale of -1 mirrors the
        // marker for the left edge.
        mark->transform().LocalScale({bRight ? 1.0f : -1.0f, 1.0f});
        // Height is measured from the camera: 3 units above it gives 180, while 6 units would give
        // 360 and is held at 280.
        mark->transform().LocalPosition(
            {bRight ? MARK_EDGE_X : -MARK_EDGE_X,
             std::clamp((at.y - fCameraY) * MARK_SCALE_Y, -MARK_MAX_Y, MARK_MAX_Y), at.z});
        mark->SetActive(true);
    }
}

// ---- the own creature ----

float MultiScene::GoalPass() {
    // Read at the crossing itself rather than at the last frame's clock.
    if (m_tStart) m_fRaceTimer = static_cast<float>(engine::Time::WallNow() - *m_tStart);
    // A crossing that arrives after the race was settled must not leave PostGame, or Update would
    // start the clock again.
    if (m_eState != GameState::PostGame) m_eState = GameState::Stop;
    SetText(labelMyTime, TwoDecimals(m_fRaceTimer));
    SetShown(labelMyTime, true);
    return m_fRaceTimer;
}

// Answers whether the hit kills, and has side effects: a spared hit may cost gold and an item, so
// call it once per hit.
bool MultiScene::Dead() {
    // Finished or over: no item is spent on a race that is no longer run.
    if (m_eState == GameState::Stop || m_eState == GameState::PostGame) return true;
    if (IsNoDead()) return false;
    m_eState = GameState::Stop;
    // Remembered here so that IsMyTekkoAlive counts the death even if the creature does not report
    // it yet.
    m_bMyDead = true;
    return true;
}

void MultiScene::OnClickExit() {
    if (m_eState != GameState::Ready && m_eState != GameState::Race) return;
    sTekko* mine = MyTekko();
    if (mine == nullptr) {
        engine::Log::Warning("# Exit Game by Click: no own creature to give up");
        return;
    }
    mine->iDead();
    engine::Log::Debug("> Exit Game by Click");
}

// ---- revival items ----

void MultiScene::PrepareItems() {
    m_Inven.clear();
    // Carrying the items costs nothing here; ConsumeItem takes the gold when one is used.
    if (PrefsManager::MULTI_USE_HP_ITEM()) m_Inven.assign(MULTI_REVIVAL_ITEMS, Item::Revival);
    RefreshItems();
}

void MultiScene::RefreshItems() {
    RaceDash::ShowItems(m_Item.sprIteImages, m_Item.sprItems, m_Item.gridItem.Get(), m_Inven);
}

// Tries the cheapest way out first: a running protection spares the hit for free, then an item is
// paid for, which opens a new protection of ITEM_BUF_TIME. Without either the hit counts.
bool MultiScene::IsNoDead() {
    const double now = engine::Time::WallNow();
    if (now < m_dtItemRevival) return true;
    if (!ConsumeItem(Item::Revival)) return false;
    m_dtItemRevival = now + GameSettings::ITEM_BUF_TIME;
    return true;
}

bool MultiScene::ConsumeItem(Item eItem) {
    const auto it = std::find(m_Inven.begin(), m_Inven.end(), eItem);
    if (it == m_Inven.end()) return false;
    // Payment is the last step that can refuse. Everything below happens only once the gold is
    // taken, so a refusal leaves the item in the list.
    if (!DataManager::instance()->ConsumeGold(GameSettings::ItemGold(eItem))) return false;
    if (const sTekko* mine = MyTekko(); mine != nullptr && eItem == Item::Revival) {
        EffectManager::instance()->ItemUseRevival(mine->transform());
    }
    AnalyticsHelper::Gold_Item(static_cast<int>(eItem));
    m_Inven.erase(it);
    RefreshItems();
    engine::Log::Debug("> Consume Item : {0}", ItemName(eItem));
    return true;
}

// ---- the end ----

void MultiScene::OnActionGameOver(eGameOver eType, int nWinPid) {
    engine::Log::Debug("> GameOver : {0}, {1}", GameOverName(eType), nWinPid);
    // One race pays once, whatever else is announced afterwards.
    if (m_bSettled) {
        engine::Log::Warning("# GameOver again: the race is settled already");
        return;
    }
    // Set before settling, so that an announcement raised while the settlement runs is turned away
    // too.
    m_bSettled = true;
    if (eType == eGameOver::HostOut) {
        SettleHostOut();
    } else if (eType == eGameOver::EveryoneBailed) {
        SettleEveryoneBailed();
    } else {
        SettleResult(nWinPid);
    }
}

void MultiScene::SettleResult(int nWinPid) {
    sTekko* mine = MyTekko();
    if (mine != nullptr) mine->StopNetworkTransform();
    // Has to come before Result, which does nothing outside PostGame.
    EnterPostGame();
    const int nMyPid = mine != nullptr ? mine->PID() : -1;
    const int nGrade = GameSettings::BET_GRADE;
    int nReward = 0;
    // The draw is tested first because nMyPid is also -1 when there is no own creature; in the
    // other order a draw would pay that peer the whole pot.
    if (nWinPid == -1) {
        // A draw gives back the stake only to a peer whose creature still lives, but the record is
        // written either way.
        nReward = IsMyTekkoAlive() ? GameSettings::BET_GOLD() : 0;
        const int nBalance = AddGold(nReward);
        PrefsManager::SetMultiRecordResult(nGrade, StartPlayerCnt(), false);
        engine::Log::Debug("> GameOver(Draw) Gold : +{0} - > {1}", nReward, nBalance);
    } else if (nWinPid == nMyPid) {
        nReward = TotalBetGold();
        const int nBalance = AddGold(nReward);
        PrefsManager::SetMultiRecordResult(nGrade, StartPlayerCnt(), true);
        engine::Log::Debug("> GameOver(Win) Gold : +{0} - > {1}", nReward, nBalance);
    } else {
        // A loser gets no gold and no record entry here; the result table is still shown, with a
        // reward of 0.
        engine::Log::Debug("> GameOver(Loser) : winner({0}), my({1})", nWinPid, nMyPid);
    }
    Result(nReward);
}

void MultiScene::SettleHostOut() {
    EnterPostGame();
    // Unlike a draw, a peer whose creature is already dead gets neither the stake nor a record
    // entry.
    if (IsMyTekkoAlive()) {
        AddGold(GameSettings::BET_GOLD());
        PrefsManager::SetMultiRecordResult(GameSettings::BET_GRADE, StartPlayerCnt(), false);
    }
    ShowMsg("GAME OVER (Host out)");
}

void MultiScene::SettleEveryoneBailed() {
    EnterPostGame();
    const int nPot = TotalBetGold();
    // The remaining peer is treated as the winner: it takes the full pot and a won record, with a
    // message in place of the result table.
    const int nBalance = AddGold(nPot);
    PrefsManager::SetMultiRecordResult(GameSettings::BET_GRADE, StartPlayerCnt(), true);
    engine::Log::Debug("> GameOver(Client AllOut) Gold : +{0} - > {1}", nPot, nBalance);
    ShowMsg("GAME OVER (Player out)");
}

int MultiScene::AddGold(int nGold) {
    DataManager* data = DataManager::instance();
    // A reward of 0 skips the data call, but the current balance is still returned for the log.
    if (nGold > 0) data->IncreaseGold(nGold);
    return data->GOLD();
}

bool MultiScene::IsMyTekkoAlive() const {
    const sTekko* mine = MyTekko();
    // Both signs of death count: the one decided on this peer and the one the creature itself
    // reports.
    return mine != nullptr && !m_bMyDead && !mine->IS_DEAD();
}

// Every ending passes through here. The state stops the clock, the camera and the marks, and makes
// Dead spend no more items; the pause card is closed so that it does not cover the result.
void MultiScene::EnterPostGame() {
    m_eState = GameState::PostGame;
    SetShown(objPauseBtn, false);
    SetShown(m_Pause.objRoot, false);
}

void MultiScene::OnActionStopClient() {
    // m_bSettled is left alone, so a game over announced after the client stops can still pay out.
    EnterPostGame();
}

void MultiScene::Result(int nReward) {
    if (m_eState != GameState::PostGame) return;
    SoundManager::instance()->PlaySound(eSound::UI_MULTI_RESULT, RESULT_VOLUME);
    for (const auto& row : m_Result.transRank) SetShown(row, false);

    std::vector<sTekko*> ranked;
    for (const auto& racer : sGameManager::m_EntiryList) {
        // References whose creature is gone are left out, so the table may hold fewer rows than
        // the race had starters.
        if (sTekko* tekko = racer.Get()) ranked.push_back(tekko);
    }
    std::stable_sort(ranked.begin(), ranked.end(), RanksBefore);
    if (ranked.size() > m_Result.transRank.size()) {
        engine::Log::Warning("# The result table shows {0} of {1} racers",
                             m_Result.transRank.size(), ranked.size());
        // Cut after sorting, so the racers dropped are the ones ranked last.
        ranked.resize(m_Result.transRank.size());
    }
    const sTekko* mine = MyTekko();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        engine::GameObject* row = m_Result.transRank[i].Get();
        if (row == nullptr) continue;
        const sTekko& tekko = *ranked[i];
        row->SetActive(true);
        if (engine::UILabel* rank = RacePlayerRow::Label(*row, "RankLabel")) {
            rank->Text(tekko.RANK() >= 0 ? std::to_string(tekko.RANK()) : "-");
        }
        if (const sPlayer* player = tekko.Player()) {
            RacePlayerRow::ShowPlayer(*row, player->USER_NAME(), player->COUNTRY_CODE());
        }
        if (engine::UILabel* score = RacePlayerRow::Label(*row, "ScoreLabel")) {
            score->Text(ScoreText(tekko));
        }
        engine::UILabel* gold = RacePlayerRow::Label(*row, "GoldLabel");
        if (gold == nullptr) continue;
        // Hidden in every row; only the own row gets it back, after a delay, and only when there
        // is a gain.
        gold->gameObject().SetActive(false);
        if (nReward > 0 && &tekko == mine) StartCoroutine(coGoldDirection(nReward, gold));
    }

    const int nShown = static_cast<int>(ranked.size());
    if (engine::GameObject* root = m_Result.objRoot.Get()) {
        engine::Vector3 at = root->transform().LocalPosition();
        // With 2 of 4 rows shown the table moves down by 2 * 30 = 60. The shift is applied to the
        // current position and would add up if repeated; m_bSettled keeps it to one run.
        at.y -= RESULT_ROW_SHIFT * static_cast<float>(RESULT_ROWS - nShown);
        root->transform().LocalPosition(at);
        root->SetActive(true);
    }
}

// The label is taken by value as a Ref, so the coroutine holds its own reference across the wait
// instead of a raw pointer.
engine::Coroutine MultiScene::coGoldDirection(int nReward, engine::Ref<engine::UILabel> label) {
    co_await engine::WaitForSeconds{GOLD_DIRECTION_DELAY};
    SetText(label, "+" + std::to_string(nReward));
    SetShown(label, true);
}

void MultiScene::ShowMsg(const std::string& text) {
    SetText(labelMsg, text);
    SetShown(labelMsg, !text.empty());
}

// ---- the pause card: the race goes on under it ----

void MultiScene::OnClickTogglePause() {
    const SoundManager* sound = SoundManager::instance();
    // The toggles take over the current mute settings before the card appears, so it opens showing
    // what is in force.
    if (engine::UIToggle* toggle = m_Pause.tgBgm.Get()) toggle->Value(sound->MUTE_BGM());
    if (engine::UIToggle* toggle = m_Pause.tgSound.Get()) toggle->Value(sound->MUTE_SOUND());
    SetShown(m_Pause.objRoot, true);
}

void MultiScene::OnClickResume() {
    // Only the card is hidden; the race state was not changed when it opened, so there is nothing
    // to restore.
    SetShown(m_Pause.objRoot, false);
}

void MultiScene::OnClickToggleBGM() {
    if (const engine::UIToggle* toggle = m_Pause.tgBgm.Get()) {
        // Copies the toggle's value instead of flipping the setting, so a repeated message cannot
        // put the two out of step.
        SoundManager::instance()->SetMuteBgm(toggle->Value());
    }
}

void MultiScene::OnClickToggleSound() {
    if (const engine::UIToggle* toggle = m_Pause.tgSound.Get()) {
        SoundManager::instance()->SetMuteSound(toggle->Value());
    }
}
