/*
 * Runs a stage from set-up to result and from one attempt to the next. ResetRace begins an attempt
 * in Ready, StartRace moves it to Race, and GoalPass or Fail takes it to End, where a result
 * coroutine fills the panels; Pause remembers the state it interrupted and Resume returns to it.
 * Race time is the wall clock measured from m_tStart, so a pause has to shift that stamp.
 * m_bStopBtnsClick locks the buttons from the end of a run until ShowButtons, and m_nResult holds
 * the one result coroutine that a new attempt must stop first.
 */
#include "modes/GameScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/NumberText.h"
#include "app/SoundManager.h"
#include "creature/EffectManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "modes/CameraShake.h"
#include "modes/PauseHold.h"
#include "modes/RaceCamera.h"
#include "modes/RunEndButtons.h"
#include "ranking/gRankManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsHelper.h"
#include "stage/StageManager.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"
#include "ui/game/RaceColors.h"
#include "ui/game/RaceDash.h"
#include "ui/game/WidgetRefs.h"

namespace {

using engine::Color;
using race_colors::ClockColor;
using race_colors::kClockCalm;

// The star animation's pace: the wait before the first star and between stars.
constexpr float kStarFirstWait = 0.5f;
constexpr float kStarStep = 0.15f;

// How much of a star bar nStars fill.
float StarFill(int nStars) {
    // Both sides are cast because integer division would give 0 for any count below the maximum.
    return static_cast<float>(nStars) / static_cast<float>(StarScale::MAX_STARS);
}

std::string PointText(std::int64_t nScore) {
    return gRankManager::GetScoreString(nScore, RankType::Point);
}

}  // namespace

// Binds the button messages and settles which stage to play; the race itself is set up from Start,
// after the tutorial if there is one.
void GameScene::Awake() {
    SceneSingleton<GameScene>::Awake();
    RegisterMessage("OnClickExit", [this] { OnClickExit(); });
    RegisterMessage("OnClickRetryGame", [this] { OnClickRetryGame(); });
    RegisterMessage("OnClickNextStage", [this] { OnClickNextStage(); });
    RegisterMessage("OnClickTogglePause", [this] { OnClickTogglePause(); });
    RegisterMessage("OnClickResume", [this] { OnClickResume(); });
    RegisterMessage("OnClickToggleItemRevival", [this] { OnClickToggleItemRevival(); });
    RegisterMessage("OnClickToggleItemTimer", [this] { OnClickToggleItemTimer(); });
    RegisterMessage("OnClickAdminPrev", [this] { OnClickAdminPrev(); });
    RegisterMessage("OnClickAdminNext", [this] { OnClickAdminNext(); });
    RegisterMessage("OnClickAdminTest", [this] { OnClickAdminTest(); });

    // Loaded on its own, without the start scene: the stage the level list last played, as
    // far as the player has come, or back to the lobby when the tables have no such stage.
    if (Global::instance()->CheckInitSetting()) {
        // A last played stage of 12 with the player at level 8 gives 8, and a stored 0 gives 1.
        const int nStageNo = std::max(
            1, std::min(PrefsManager::LAST_LEVEL_STAGE(), DataManager::instance()->LEVEL()));
        if (!GameSettings::instance()->SetStageNo(nStageNo)) {
            // The scene change has been asked for, and Start must not set up a race for a stage
            // that does not exist.
            m_bLeaving = true;
            CommonManager::instance()->ChangeScene("Lobby");
        }
    }

    SetShown(objPauseBtn, false);
    SetText(m_Retry.labelGold, std::to_string(GameSettings::GOLD_WEEKLY_PLAY));
    SetShown(m_Admin.objRoot, Global::IS_ADMIN_VIEW);
    SetShown(m_Item.objRoot, false);
    if (DataManager::instance()->LEVEL() == 1 && !pfTutorial.empty()) {
        m_objTutorial = engine::Instantiate(pfTutorial);
    }
    // Set to the present, so IsNoDead finds no protection running until a revival item has been
    // used.
    m_dtItemRevival = engine::Time::WallNow();
}

void GameScene::Start() {
    if (m_bLeaving) return;
    StartCoroutine(coStart());
}

// Waits for the tutorial, if one is showing, and then sets up the first attempt, so nothing of the
// race exists while the tutorial plays.
engine::Coroutine GameScene::coStart() {
    if (engine::GameObject* tutorial = m_objTutorial.Get();
        tutorial != nullptr && tutorial->ActiveSelf()) {
        const auto* animator = tutorial->GetComponentInChildren<engine::Animator>();
        // Without an animator the length is 0, the end is already past and the wait is over at its
        // first check.
        const float fLength = animator != nullptr ? animator->CurrentStateLength() : 0.0f;
        engine::Log::Debug("Tutorial Play Time : {0}", fLength);
        co_await coTutorial(fLength);
        // The object is asked for again because it may have been destroyed during the wait.
        if (engine::GameObject* shown = m_objTutorial.Get()) shown->SetActive(false);
    }
    ResetRace();
}

engine::Coroutine GameScene::coTutorial(float fLength) {
    // A press, Enter or Escape (on its release, as the back key acts) skips it; the press is
    // the tutorial's, not the creature's. The end is due a hair early, as a wait for seconds
    // would be, against the clock's rounding.
    const double fEnd = engine::Time::GameTime() + fLength - 1e-4;
    co_await engine::WaitUntil{[fEnd] {
        return engine::Time::GameTime() >= fEnd || engine::Input::GetButtonDown("Fire1") ||
               engine::Input::GetKeyDown(engine::KeyCode::Return) ||
               engine::Input::GetKeyUp(engine::KeyCode::Escape);
    }};
}

// The subscriptions capture this, so OnDisable drops both of them and a disabled scene gets no
// more calls.
void GameScene::OnEnable() {
    m_adClosed =
        engine::Subscription(AdsManager::ActionFullAdClosed, [this] { OnActionFullAdClosed(); });
    m_bodiesLost = engine::Subscription(engine::PhysicsWorld::Get().ActionBodiesLost,
                                        [this] { OnActionBodiesLost(); });
}

void GameScene::OnDisable() {
    m_adClosed.Reset();
    m_bodiesLost.Reset();
}

void GameScene::OnDestroy() {
    // The lobby after us runs at full speed, whatever the stage was doing.
    m_clock.Reset();
}

bool GameScene::IsWeekly() const {
    return GameSettings::instance()->GAME_MODE() == GameMode::Weekly;
}

// Changes the state and the music together: the stage's track plays in Race and is silent in the
// other states, so a pause stops it and resuming a race starts it again.
void GameScene::STATUS(GameState eStatus) {
    SoundManager* sound = SoundManager::instance();
    const auto& stage = GameSettings::instance()->pSTAGE();
    if (eStatus == GameState::Race) {
        if (stage) sound->PlayBgm(std::to_string(stage->nThema));
    } else {
        sound->StopBgm();
    }
    m_eStatus = eStatus;
}

// ---- attempts ----

void GameScene::ResetRace() {
    // The old result has to stop first: left running, it could still unlock the buttons, show its
    // panel parts or pay out stars in the middle of the new attempt.
    StopResult();
    // Releases the lock that EndFailed, GoalPass or OnClickRetryGame set.
    m_bStopBtnsClick = false;
    m_clock.Reset();
    // Takes the shake's offset off the camera before RaceCamera resets it, so the offset is not
    // subtracted later from the new place.
    CameraShake::Stop(cameraMain.Get());
    if (RaceCamera* camera = RaceCamera::Of(cameraMain.Get())) camera->Reset();
    SoundManager::instance()->PlaySound(eSound::UI_START, 0.5f);
    STATUS(GameState::Ready);

    SetShown(objGameStart, true);
    SetShown(objPauseBtn, true);
    SetShown(m_Success.objRoot, false);
    SetShown(m_Retry.objRoot, false);
    SetShown(m_Retry.objDead, false);
    SetShown(m_Retry.objTimeout, false);
    SetShown(m_Retry.objResumeBtn, false);
    const bool bWeekly = IsWeekly();
    SetShown(m_Level.objRoot, !bWeekly);
    SetShown(m_Weekly.objRoot, bWeekly);

    GameSettings* settings = GameSettings::instance();
    if (!bWeekly) {
        // Counted per set-up and not per started race, so a retry from Ready adds one too.
        PrefsManager::LEVEL_PLAY_TOTAL(PrefsManager::LEVEL_PLAY_TOTAL() + 1);
        SetText(m_Level.labelStage, fmt::format("Level {0}", settings->STAGE_NO()));
        SetText(m_Level.labelBestTime,
                PointText(PrefsManager::GetLevelBestScore(settings->STAGE_ID())));
        SetText(m_Level.labelBestSpeed,
                PrefsManager::GetLevelBestSpeedString(settings->STAGE_ID()));
    } else {
        const gRankManager* ranks = gRankManager::instance();
        const int nRankNo = GameSettings::GetWeeklyCurRankNo();
        SetText(m_Weekly.labelBest, PointText(ranks->BEST_SCORE(nRankNo)));
        SetText(m_Weekly.labelWorld, PointText(ranks->WORLD_SCORE(nRankNo)));
    }

    settings->ResetGame();
    StageManager::instance()->SetupStage(cameraMain.Get(), cameraOverlay.Get());
    // Read afresh for each attempt, because a timer item raises the limit during a run and the
    // admin test replaces it.
    if (const auto& stage = settings->pSTAGE()) m_fMaxTimer = static_cast<float>(stage->nTimeMax);
    ShowStarTimes();

    m_Tekko.Spawn();
    const engine::GameObject* tekko = m_Tekko.Object();
    // Where the creature starts is the zero point of PROGRESS, so it is read after the spawn.
    m_fStartX = tekko != nullptr ? tekko->transform().Position().x : 0.0f;
    RaceDash::ShowProgress(m_Progress, 0.0f);

    m_fRaceTimer = 0.0f;
    m_nLastStar = 0;
    SetText(labelRaceSpeed, "0.00", Color::White());
    SetText(labelRaceTime, "0.00", kClockCalm);
    SetFill(sprTimer, 1.0f);
    m_fMaxSpeed = 0.0f;
    SetText(labelTimer, TwoDecimals(m_fMaxTimer));
    // Items do not carry over by themselves; on a retry ShowItemPanel fills the list again from
    // the toggles.
    ClearItems();
}

// Time starts counting here, not at the set-up, so waiting in Ready costs nothing. The item panel
// closes, but the items chosen in it stay in m_Inven for the run to use.
void GameScene::StartRace() {
    m_tStart = engine::Time::WallNow();
    STATUS(GameState::Race);
    SetShown(objGameStart, false);
    SetShown(m_Item.objRoot, false);
}

// nNext is a step from the current stage: 1 for the next, -1 for the one before, 0 to play the
// same one again.
void GameScene::ChangeStage(int nNext) {
    GameSettings* settings = GameSettings::instance();
    if (!settings->SetStageNo(settings->STAGE_NO() + nNext)) {
        // No such stage: the panel stays as it was, its buttons usable.
        m_bStopBtnsClick = false;
        return;
    }
    ResetRace();
}

// ---- every frame ----

void GameScene::Update() {
    m_clock.Update();
    // The tutorial takes the keys for itself: Escape skips it rather than pausing a run that
    // has not been set up.
    if (const engine::GameObject* tutorial = m_objTutorial.Get();
        tutorial && tutorial->ActiveSelf()) {
        return;
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        // Escape pauses from Ready or Race and resumes from Pause. After the end it does nothing,
        // as the result panel is up.
        if (m_eStatus == GameState::Pause) {
            Resume();
        } else if (m_eStatus != GameState::End) {
            Pause();
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) OnKeyRetry();
    // Comes after the keys, so a pause made in this frame already keeps the clock from running
    // out.
    if (m_eStatus == GameState::Race) UpdateClock();
}

// A weekly retry costs a ticket or gold, so R during a weekly run opens the pause panel, which
// shows the price, instead of paying at once. Pressed again there, it goes through the retry
// button's handler and pays. Level stages restart directly.
void GameScene::OnKeyRetry() {
    const bool bRunning = m_eStatus == GameState::Ready || m_eStatus == GameState::Race;
    if (bRunning && IsWeekly()) {
        Pause();
        return;
    }
    OnClickRetryGame();
}

void GameScene::UpdateClock() {
    // Measured from the start stamp instead of summed over frames, so no error builds up and slow
    // motion has no effect. The subtraction is done in double before the cast, which keeps the
    // hundredths exact enough when the clock's value is large.
    m_fRaceTimer = static_cast<float>(engine::Time::WallNow() - m_tStart);
    const float fRemain = m_fMaxTimer - m_fRaceTimer;
    SetText(labelRaceTime, TwoDecimals(m_fRaceTimer), ClockColor(fRemain));
    // With a limit of 30 and 12 seconds run, 18 remain and the bar stands at 0.6. A limit of 0
    // empties the bar instead of dividing by it.
    SetFill(sprTimer, m_fMaxTimer > 0.0f ? fRemain / m_fMaxTimer : 0.0f);
    SetText(labelTimer, TwoDecimals(fRemain));

    if (m_fMaxTimer < m_fRaceTimer) {
        // A timer item is paid for at the moment the time runs out. It raises the limit and the
        // run goes on; the next frame works out the remaining time from the new limit.
        if (ConsumeItem(Item::Timer)) {
            m_fMaxTimer += static_cast<float>(GameSettings::TIME_ITEM_TIMER);
            return;
        }
        m_Tekko.Stop();
        // This frame is already a little past the limit, so the label is set back to the limit
        // itself.
        SetText(labelRaceTime, TwoDecimals(m_fMaxTimer));
        SetText(labelTimer, "");
        Fail(true);
    }
}

void GameScene::LateUpdate() {
    // In Pause and End the camera is no longer steered from here and stays where the run left it.
    if (m_eStatus != GameState::Ready && m_eStatus != GameState::Race) return;
    const bool bRacing = m_eStatus == GameState::Race;
    if (RaceCamera* camera = RaceCamera::Of(cameraMain.Get())) {
        camera->Follow(m_Tekko.Object(), bRacing);
    }
    if (bRacing) RaceDash::ShowProgress(m_Progress, PROGRESS());
}

// The share of the way from the start to the finish line: started at x 2 with the finish at 102, a
// creature at 27 gives 0.25. The clamp holds 0 when it runs back behind the start and 1 past the
// finish.
float GameScene::PROGRESS() const {
    const engine::GameObject* tekko = m_Tekko.Object();
    const engine::GameObject* finish = StageManager::instance()->transFinishLine.Get();
    if (tekko == nullptr || finish == nullptr) return 0.0f;
    const float fWay = finish->transform().Position().x - m_fStartX;
    // With the finish at or behind the start there is no way to cover, and dividing by it would be
    // meaningless.
    if (fWay <= 0.0f) return 1.0f;
    return std::clamp((tekko->transform().Position().x - m_fStartX) / fWay, 0.0f, 1.0f);
}

void GameScene::UpdateSpeed(float fSpeedX) {
    // Signed: running backwards never counts as a top speed.
    m_fMaxSpeed = std::max(m_fMaxSpeed, fSpeedX);
    // The label shows the size of the speed: -13 appears as 13 in red but leaves the top speed
    // alone. Exactly 8 is still white and exactly 12 still magenta.
    const float fShown = std::fabs(fSpeedX);
    const Color& color = fShown > 12.0f  ? race_colors::kRed
                         : fShown > 8.0f ? race_colors::kMagenta
                                         : Color::White();
    SetText(labelRaceSpeed, TwoDecimals(fShown), color);
}

// ---- items ----

void GameScene::ShowItemPanel() {
    if (DataManager::instance()->LEVEL() < ITEM_OPEN_LEVEL) return;
    ClearItems();
    SetText(m_Item.labelGoldRevival, std::to_string(GameSettings::GOLD_ITEM_REVIVAL));
    SetText(m_Item.labelGoldTimer, std::to_string(GameSettings::GOLD_ITEM_TIME));
    // The toggles keep their position between attempts while ClearItems empties the list, so a
    // choice left on is put back without a new click.
    if (m_Item.tgItemRevival && m_Item.tgItemRevival->Value()) ToggleItem(Item::Revival, true);
    if (m_Item.tgItemTimer && m_Item.tgItemTimer->Value()) ToggleItem(Item::Timer, true);
    SetShown(m_Item.objRoot, true);
}

void GameScene::ClearItems() {
    m_Inven.clear();
    RefreshItemIcons();
}

void GameScene::OnClickToggleItemRevival() {
    if (m_Item.tgItemRevival) ToggleItem(Item::Revival, m_Item.tgItemRevival->Value());
}

void GameScene::OnClickToggleItemTimer() {
    if (m_Item.tgItemTimer) ToggleItem(Item::Timer, m_Item.tgItemTimer->Value());
}

// Keeps at most one of each item, so switching on one that is already listed changes nothing. No
// gold is taken here; ConsumeItem does that when the item is used.
void GameScene::ToggleItem(Item eItem, bool bOn) {
    const auto it = std::find(m_Inven.begin(), m_Inven.end(), eItem);
    if (bOn && it == m_Inven.end()) {
        m_Inven.push_back(eItem);
    } else if (!bOn && it != m_Inven.end()) {
        m_Inven.erase(it);
    }
    RefreshItemIcons();
}

void GameScene::RefreshItemIcons() {
    RaceDash::ShowItems(m_Item.sprItemImages, m_Item.sprItems, m_Item.gridItem.Get(), m_Inven);
}

// Uses up a chosen item. It returns false, with the item still listed, when the gold cannot be
// taken; otherwise the item leaves the list, so one choice works once in an attempt.
bool GameScene::ConsumeItem(Item eItem) {
    const auto it = std::find(m_Inven.begin(), m_Inven.end(), eItem);
    if (it == m_Inven.end()) return false;
    if (!DataManager::instance()->ConsumeGold(GameSettings::ItemGold(eItem))) return false;
    if (eItem == Item::Revival) m_Tekko.PlayRevivalEffect();
    AnalyticsHelper::Gold_Item(static_cast<int>(eItem));
    m_Inven.erase(it);
    RefreshItemIcons();
    engine::Log::Debug("> Consume Item : {0}", ItemName(eItem));
    return true;
}

// More than a question: when no protection is running it may spend the revival item and its gold.
// A use protects for ITEM_BUF_TIME seconds, during which further deadly hits cost nothing.
bool GameScene::IsNoDead() {
    const double now = engine::Time::WallNow();
    if (now < m_dtItemRevival) return true;
    if (ConsumeItem(Item::Revival)) {
        m_dtItemRevival = now + GameSettings::ITEM_BUF_TIME;
        return true;
    }
    return false;
}

// ---- the end of a run ----

bool GameScene::Fail(bool bTimeOut) {
    // True tells the caller that the run is over, and false that the creature lives on. A second
    // report after the end changes nothing.
    if (m_eStatus == GameState::End) return true;
    // A revival saves from death, not from the time limit. The order of the test matters: IsNoDead
    // is not even called on a timeout, so no item is spent on one.
    if (!bTimeOut && IsNoDead()) return false;
    EndFailed(bTimeOut);
    return true;
}

// Goes round Fail and so round IsNoDead: no revival item is spent on a run whose physics can no
// longer go on.
void GameScene::OnActionBodiesLost() {
    if (m_eStatus == GameState::End) return;
    engine::Log::Error("# the stage's physics broke down; the run ends failed");
    // Stopped now, the creature takes no report from the contacts of the broken step.
    m_Tekko.Stop();
    EndFailed(false);
}

// The common end of a lost run. Slow motion and the camera shake belong to a death; a timeout ends
// without them.
void GameScene::EndFailed(bool bTimeOut) {
    if (!bTimeOut) {
        m_clock.SlowDown();
        CameraShake::Start(cameraMain.Get());
    }
    STATUS(GameState::End);
    // The buttons stay locked until ShowButtons, so a click cannot start a new attempt before the
    // result has been shown.
    m_bStopBtnsClick = true;
    SetShown(objPauseBtn, false);
    SetShown(bTimeOut ? m_Retry.objTimeout : m_Retry.objDead, true);
    SoundManager::instance()->PlaySound(eSound::UI_CONTINUE, 0.4f);
    StartResult(coFail());
}

engine::Coroutine GameScene::coFail() {
    ShowRetryPanel(false);
    // An attempt paid for with gold skips both the wait and the ad points, and its buttons come at
    // once.
    if (m_bStartByGold) {
        ShowButtons();
        co_return;
    }
    co_await engine::WaitForSeconds{0.3f};
    // AddAdsPoint counts this end and says whether an ad is shown; ShowButtons is handed over as
    // the step that ends the lock.
    co_await RunEndButtons::AfterAd(AdsManager::instance()->AddAdsPoint(eAdPoint::Fail),
                                    m_bStopBtnsClick, [this] { ShowButtons(); });
}

// Shared by the pause, a failure and a weekly success. In weekly mode it marks the price of a
// retry, a ticket before gold, and OnClickRetryGame charges by the mark shown here.
void GameScene::ShowRetryPanel(bool bShowBtn) {
    const bool bWeekly = IsWeekly();
    const bool bTicket = DataManager::instance()->TICKET() >= 1;
    SetShown(m_Retry.objTicketMark, bWeekly && bTicket);
    SetShown(m_Retry.objGoldMark, bWeekly && !bTicket);
    SetShown(m_Retry.objButtons, bShowBtn);
    SetShown(m_Retry.objRoot, true);
}

void GameScene::GoalPass() {
    // The first ending counts: reaching the line after a death or a timeout does not turn the run
    // into a success.
    if (m_eStatus == GameState::End) return;
    STATUS(GameState::End);
    m_bStopBtnsClick = true;
    SetShown(objPauseBtn, false);
    if (!IsWeekly()) PrefsManager::LEVEL_PLAY_SUCCESS(PrefsManager::LEVEL_PLAY_SUCCESS() + 1);
    StartResult(coSuccess());
}

engine::Coroutine GameScene::coSuccess() {
    SoundManager::instance()->PlaySound(eSound::UI_SUCCESS, 0.4f);
    eAdPoint eKind = eAdPoint::Success;
    const std::int64_t nTimeScore = TimeScore(m_fRaceTimer);
    if (!IsWeekly()) {
        // Written through a reference by the coroutine awaited on the next line. It lives in this
        // coroutine's frame, which stays alive until that one is done.
        bool bFirstClear = false;
        co_await coLevelSuccess(nTimeScore, bFirstClear);
        if (bFirstClear) eKind = eAdPoint::LevelUp;
    } else {
        ShowRetryPanel(false);
        gRankManager* ranks = gRankManager::instance();
        const int nRankNo = GameSettings::GetWeeklyCurRankNo();
        // Scores are times in hundredths, so the smaller one is better.
        if (nTimeScore < ranks->BEST_SCORE(nRankNo)) {
            ranks->SubmitScore(nRankNo, nTimeScore);
            CelebrateRecord();
        }
    }
    // The order of the test matters: for an attempt paid for with gold no ad point is added at
    // all.
    const bool bAdShown = !m_bStartByGold && AdsManager::instance()->AddAdsPoint(eKind);
    co_await RunEndButtons::AfterAd(bAdShown, m_bStopBtnsClick, [this] { ShowButtons(); });
}

// Books a finished level stage: unlocks the next level, shows the stars, pays gold for new ones
// and stores the records. The old best score and stars are read before anything overwrites them,
// because the reward and the record are both judged against them.
engine::Coroutine GameScene::coLevelSuccess(std::int64_t nTimeScore, bool& bFirstClear) {
    GameSettings* settings = GameSettings::instance();
    DataManager* data = DataManager::instance();
    const int nStageNo = settings->STAGE_NO();
    const int nStageId = settings->STAGE_ID();

    SetShown(m_Success.labelAdminStar, Global::IS_ADMIN_VIEW);
    SetText(m_Success.labelAdminStar, "");
    SetShown(m_Success.objButtons, false);
    for (const auto& star : m_Success.objCurStars) SetShown(star, false);
    SetShown(m_Success.objRoot, true);
    SetText(m_Success.labelSpeed, TwoDecimals(m_fMaxSpeed));
    PrefsManager::tryLevelBestSpeed(nStageId, m_fMaxSpeed);

    // Replaying an earlier stage unlocks nothing. This is done before the first wait, so the new
    // level does not depend on the star animation running to its end.
    if (nStageNo >= data->LEVEL()) {
        AnalyticsHelper::Level_LevelUp(nStageNo);
        data->LEVEL(nStageNo + 1);
    }

    const int nBestScore = PrefsManager::GetLevelBestScore(nStageId);
    // The stored best is still the initial value, so this stage has not been cleared before.
    bFirstClear = nBestScore == gRankManager::INIT_RANK_TIME;
    const int nBestStar = PrefsManager::GetLevelBestStar(nStageId);
    const float fRate = TableManager::instance()->GetTbStageStarRate(nStageId, m_fRaceTimer);
    const int nCurStar = StarScale::StarOfRate(fRate);
    m_nLastStar = nCurStar;

    SetShown(m_Success.labelGold, false);
    SetShown(m_Success.objBest, false);
    SetText(m_Success.labelTime, TwoDecimals(m_fRaceTimer));
    SetFill(m_Success.sprBestStar, StarFill(nBestStar));
    SetFill(m_Success.sprCurStar, 0.0f);
    SetShown(m_Success.objOnStar, nBestStar == StarScale::MAX_STARS);
    ShowNextStar(nCurStar);
    // With the best star count already at the maximum there is nothing left to win, and the
    // animation and its waits are skipped.
    if (nBestStar != StarScale::MAX_STARS) co_await coStarAnimation(nCurStar);

    int nGold = 0;
    if (nCurStar > nBestStar) {
        SetText(m_Success.labelAdminStar,
                fmt::format("Cur: {0}({1:.2f}), Best {2} => Update", nCurStar, fRate, nBestStar));
        PrefsManager::SetLevelBestStar(nStageId, nCurStar);
        SubmitLevelStar();
        // Integer division pays by tens of stages: stages 20 to 29 give 2 * 100 + 100 = 300 for
        // reaching the maximum, stages 1 to 9 give 100.
        if (nCurStar == StarScale::MAX_STARS) nGold += (nStageNo / 10) * 100 + 100;
        // Only stars above the old best are paid. On stage 23, two new stars with a draw of 20
        // bring 2 * (20 + 92) = 224, and 524 in all if they reach the maximum. One draw serves all
        // the new stars.
        nGold += (nCurStar - nBestStar) * (engine::Random::Range(10, 40) + 4 * nStageNo);
        data->IncreaseGold(nGold);
        SetText(m_Success.labelGold, fmt::format("{0} Gold", nGold));
    } else {
        SetText(m_Success.labelAdminStar,
                fmt::format("Cur: {0}({1:.2f}), Best {2}", nCurStar, fRate, nBestStar));
    }
    SetShown(m_Success.labelGold, nGold != 0);

    SetText(m_Level.labelBestSpeed, PrefsManager::GetLevelBestSpeedString(nStageId));
    if (nTimeScore < nBestScore) {
        SetShown(m_Success.objBest, true);
        CelebrateRecord();
        PrefsManager::SetLevelBestScore(nStageId, static_cast<int>(nTimeScore));
        SetText(m_Level.labelBestTime, PointText(nTimeScore));
        // The time is sent to a ranking only for stages that have one; a rank number of 0 means
        // none.
        if (const auto& stage = settings->pSTAGE(); stage && stage->nRankNo != 0) {
            gRankManager::instance()->SubmitScore(stage->nRankNo, nTimeScore);
        }
    }
    // Leaves the result on screen for a moment before coSuccess goes on to the ad.
    if (bFirstClear) co_await engine::WaitForSeconds{1.5f};
}

// Three stars appear after 0.5, 0.65 and 0.8 seconds, the bar growing with each. With none the
// first wait still passes. The count indexes objCurStars unchecked, so it must not exceed the
// number of star objects.
engine::Coroutine GameScene::coStarAnimation(int nCurStar) {
    co_await engine::WaitForSeconds{kStarFirstWait};
    for (int k = 0; k < nCurStar; ++k) {
        if (k > 0) co_await engine::WaitForSeconds{kStarStep};
        SetShown(m_Success.objCurStars[static_cast<std::size_t>(k)], true);
        SetFill(m_Success.sprCurStar, StarFill(k + 1));
    }
}

void GameScene::ShowNextStar(int nCurStar) {
    const auto& stage = GameSettings::instance()->pSTAGE();
    const int nNext = nCurStar + 1;
    const auto fTime = stage ? StarScale::StarTime(*stage, nNext) : std::nullopt;
    // When there is no time to name for the next star, the label is hidden.
    SetShown(m_Success.labelNextStar, fTime.has_value());
    if (fTime) {
        SetText(m_Success.labelNextStar,
                fmt::format("{0} of {1} stars \u00b7 under {2} for star {3}", nCurStar,
                            StarScale::MAX_STARS, TwoDecimals(*fTime), nNext));
    }
}

void GameScene::ShowStarTimes() {
    const auto& stage = GameSettings::instance()->pSTAGE();
    const bool bShown = stage != nullptr && !IsWeekly();
    SetShown(m_Level.objStarTimes, bShown);
    for (int k = 0; k < StarScale::MAX_STARS; ++k) {
        // A weekly stage has no star times to show, so its labels get a dash. The texts of both
        // panels are written here, ahead of the result that will show the second set.
        const auto fTime = bShown ? StarScale::StarTime(*stage, k + 1) : std::nullopt;
        const std::string text = fTime ? TwoDecimals(*fTime) : "-";
        const auto i = static_cast<std::size_t>(k);
        SetText(m_Level.labelStarTimes[i], text);
        SetText(m_Success.labelStarTimes[i], text);
    }
}

void GameScene::CelebrateRecord() {
    SoundManager::instance()->PlaySound(eSound::RECORD, 0.6f);
    // Without a creature the sound still plays, but there is no place for the confetti.
    if (const engine::GameObject* tekko = m_Tekko.Object()) {
        const engine::Vector3 at = tekko->transform().Position();
        EffectManager::instance()->Confetti({at.x, at.y + CONFETTI_HEIGHT, 0.0f});
    }
}

// Replaces whatever result is running, so two of them cannot work on the same panels and lock.
void GameScene::StartResult(engine::Coroutine coroutine) {
    StopResult();
    m_nResult = StartCoroutine(std::move(coroutine));
}

void GameScene::StopResult() {
    // 0 stands for no coroutine, and the number is cleared as it is handed over, so the same one
    // is not stopped twice.
    if (m_nResult != 0) StopCoroutine(std::exchange(m_nResult, 0));
}

// Ends the lock set at the end of a run. Both groups of buttons are switched on, since the ending
// has already chosen which panel is up.
void GameScene::ShowButtons() {
    MsgBox::instance()->HideMsg(true);
    m_bStopBtnsClick = false;
    SetShown(m_Retry.objButtons, true);
    SetShown(m_Success.objButtons, true);
}

void GameScene::OnActionFullAdClosed() {
    engine::Log::Debug("> Closed Ads");
    // The gold for a watched ad is booked here, on its closing, before the buttons let the player
    // go on.
    DataManager::instance()->IncreaseGold(GameSettings::GOLD_REWARD_PULLPAGE_ADS);
    ShowButtons();
}

// Called after the new best star has been stored, so the counts sent include it.
void GameScene::SubmitLevelStar() {
    const auto counts = PrefsManager::ClearedStarCounts(DataManager::instance()->LEVEL());
    gRankManager::instance()->SubmitScore(gRankManager::LEVEL_STAR_RANKNO,
                                          gRankManager::StarValue(counts));
}

// Turns seconds into whole hundredths: 12.5 becomes 1250, and 0.125, which lands on 12.5, becomes
// 12.
std::int64_t GameScene::TimeScore(float fSeconds) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(fSeconds) * 100.0));
}

// ---- buttons ----

bool GameScene::ButtonsBlocked() const {
    if (m_bStopBtnsClick) engine::Log::Warning("> Block Button Click");
    return m_bStopBtnsClick;
}

// Pays first and restarts second. When the ticket or the gold cannot be taken it returns before
// the lock is set, so the panel stays usable.
void GameScene::OnClickRetryGame() {
    if (ButtonsBlocked()) return;
    m_bStartByGold = false;
    if (IsWeekly()) {
        DataManager* data = DataManager::instance();
        const engine::GameObject* ticket = m_Retry.objTicketMark.Get();
        // Charges by the mark on the panel, so the player pays with what was shown.
        if (ticket != nullptr && ticket->ActiveSelf()) {
            if (!data->ConsumeTicket()) return;
        } else {
            if (!data->ConsumeGold(GameSettings::GOLD_WEEKLY_PLAY)) return;
            m_bStartByGold = true;
            AnalyticsHelper::Gold_Key(2);
        }
    }
    m_bStopBtnsClick = true;
    // Has to come before ChangeStage, which sets the state to Ready and would hide that the retry
    // came out of a pause.
    if (m_eStatus == GameState::Pause && !m_bStartByGold) {
        AdsManager::instance()->AddAdsPoint(eAdPoint::Reset);
    }
    ChangeStage(0);
    // Must follow the restart, which hides the item panel and empties the list.
    ShowItemPanel();
}

void GameScene::OnClickNextStage() {
    if (ButtonsBlocked()) return;
    // Switched off so that the item panel does not bring the old choices back when it next opens.
    if (engine::UIToggle* toggle = m_Item.tgItemRevival.Get()) toggle->Value(false);
    if (engine::UIToggle* toggle = m_Item.tgItemTimer.Get()) toggle->Value(false);
    if (GameSettings::instance()->IS_MAX_STAGE()) {
        OnClickExit();
        return;
    }
    ChangeStage(1);
}

void GameScene::OnClickExit() {
    if (ButtonsBlocked()) return;
    // Awake reads this back when the scene is loaded on its own. Weekly stages are left out, as
    // their numbers are not levels.
    if (!IsWeekly()) PrefsManager::LAST_LEVEL_STAGE(GameSettings::instance()->STAGE_NO());
    if (!PrefsManager::IS_OPEN_REVIEW_PANEL()) AdsManager::instance()->tryViewFullPageAds();
    CommonManager::instance()->ChangeScene("Lobby");
}

void GameScene::OnClickTogglePause() {
    if (ButtonsBlocked()) return;
    Pause();
}

void GameScene::OnClickResume() {
    if (ButtonsBlocked()) return;
    Resume();
}

void GameScene::Pause() {
    // A second pause would store Pause as the state to return to, and Resume could then never
    // leave it.
    if (m_eStatus == GameState::Pause) return;
    // Saved before STATUS overwrites it; a pause can begin in Ready as well as in Race.
    m_ePausedFrom = m_eStatus;
    ShowRetryPanel(true);
    STATUS(GameState::Pause);
    PauseHold::Hold(m_clock, m_Tekko, PauseScreen());
}

void GameScene::Resume() {
    if (m_eStatus != GameState::Pause) return;
    const double fPaused = PauseHold::Release(m_clock, m_Tekko, PauseScreen());
    // Both stamps move on by the length of the pause. Started at 100 and paused from 110 to 130,
    // the start becomes 120 and the race time is still 10; protection from a revival keeps its
    // remaining seconds in the same way. From Ready the first shift has no effect, because
    // StartRace sets the stamp anew.
    m_tStart += fPaused;
    m_dtItemRevival += fPaused;
    STATUS(m_ePausedFrom);
}

PauseHold::Screen GameScene::PauseScreen() const {
    return {objPauseBtn.Get(), m_Retry.objRoot.Get(), m_Retry.objResumeBtn.Get()};
}

// ---- admin tools ----

void GameScene::OnClickAdminPrev() {
    const int nStageNo = GameSettings::instance()->STAGE_NO();
    const int nFirst = IsWeekly() ? GameSettings::WEEKLY_RANKNO_OFFSET : 1;
    if (nStageNo > nFirst) ChangeStage(-1);
}

void GameScene::OnClickAdminNext() {
    const GameSettings* settings = GameSettings::instance();
    // Weekly stages are told apart by their last two digits: with seven of them, 205 gives 5,
    // below 6, and may go on, while 206 may not.
    const bool bMore = IsWeekly()
                           ? settings->STAGE_NO() % 100 < GameSettings::WEEKLY_STAGE_COUNT - 1
                           : !settings->IS_MAX_STAGE();
    if (bMore) ChangeStage(1);
}

void GameScene::OnClickAdminTest() {
    StartCoroutine(coAdminTest());
}

// Flies the camera through the stage without playing it: the creature is frozen, hidden and moved
// by a fixed step each frame. The race state set by StartRace is what makes LateUpdate follow it.
engine::Coroutine GameScene::coAdminTest() {
    m_fMaxTimer = DEFAULT_MAX_TIME;
    engine::GameObject* tekko = m_Tekko.Object();
    if (tekko == nullptr) co_return;
    m_Tekko.Freeze(true);
    tekko->SetActive(false);
    StartRace();
    const engine::GameObject* finish = StageManager::instance()->transFinishLine.Get();
    const float fEnd = finish != nullptr ? finish->transform().Position().x : 0.0f;
    // The camera follows the hidden creature across the stage.
    while (engine::GameObject* moving = m_Tekko.Object()) {
        engine::Vector3 at = moving->transform().Position();
        // Ends at the finish line without calling GoalPass, so nothing is scored. The loop also
        // ends if the creature is gone after a wait, which is why it is asked for anew each time
        // round.
        if (at.x >= fEnd) break;
        at.x += ADMIN_TEST_STEP;
        moving->transform().Position(at);
        co_await engine::WaitFrames{1};
    }
}
