/*
 * Drives a quest race through Ready, Race, Pause and End, with m_eGameStatus as the state that
 * many methods check before acting. ResetRace prepares Ready, StartRace fixes the start time, and
 * Update feeds time and distance to m_Objective while creature events feed it coins, letters and
 * touches; ShowObjective then copies its line and status to the screen. A race ends through Fail
 * or GoalPass, which call EndRace and start coFail or coResult as the one result coroutine. The
 * buttons stay blocked by m_bStopBtnsClick until ShowButtons frees them for a retry or the next
 * race.
 */
#include "modes/QuestScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/CommonManager.h"
#include "app/Define.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/NumberText.h"
#include "app/SoundManager.h"
#include "creature/EffectManager.h"
#include "creature/Tekko.h"
#include "creature/TekkoAlone.h"
#include "creature/TekkoHand.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameContext.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "modes/CameraShake.h"
#include "modes/PauseHold.h"
#include "modes/QuestManager.h"
#include "modes/RaceCamera.h"
#include "modes/RunEndButtons.h"
#include "ranking/gRankManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsHelper.h"
#include "stage/StageManager.h"
#include "tables/TableManager.h"
#include "ui/game/RaceColors.h"
#include "ui/game/RaceDash.h"
#include "ui/game/WidgetRefs.h"

namespace {

using engine::Color;

constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

// A tween held at its start (full opacity for the fades) and stopped.
void StopAtStart(const engine::Ref<engine::UITweener>& tween) {
    if (engine::UITweener* t = tween.Get()) {
        t->Sample(0.0f);
        t->Enabled(false);
    }
}

// Rewinds before enabling, so a tween that has already run plays again from its beginning.
void PlayFromStart(const engine::Ref<engine::UITweener>& tween) {
    if (engine::UITweener* t = tween.Get()) {
        t->ResetToBeginning();
        t->Enabled(true);
    }
}

// Callers dereference the result straight away, so the manager has to exist before this scene's
// Awake.
QuestManager* Quest() {
    return QuestManager::instance();
}

}  // namespace

void QuestScene::Awake() {
    SceneSingleton<QuestScene>::Awake();
    RegisterMessage("OnClickExit", [this] { OnClickExit(); });
    RegisterMessage("OnClickTogglePause", [this] { OnClickTogglePause(); });
    RegisterMessage("OnClickResume", [this] { OnClickResume(); });
    RegisterMessage("OnClickResetGame", [this] { OnClickResetGame(); });
    RegisterMessage("OnClickNextGame", [this] { OnClickNextGame(); });
    RegisterMessage("OnClickAdminPrev", [this] { OnClickAdminPrev(); });
    RegisterMessage("OnClickAdminNext", [this] { OnClickAdminNext(); });
    RegisterMessage("OnClickAdminGetTime", [this] { OnClickAdminGetTime(); });
    RegisterMessage("OnClickAdminGetRevival", [this] { OnClickAdminGetRevival(); });

    // Started on its own, without the lobby.
    if (Global::instance()->CheckInitSetting()) GameSettings::instance()->SetMode(GameMode::Quest);

    // The same constant is charged in OnClickResetGame, so the price on both panels and the gold
    // taken stay equal.
    const std::string price = std::to_string(QuestManager::GOLD_PLAY_QUEST);
    SetText(m_Result.labelRetryGold, price);
    SetText(m_Retry.labelRetryGold, price);
    SetShown(m_Admin.objRoot, Global::IS_ADMIN_VIEW);
    SetText(m_Admin.labelStep, std::to_string(Quest()->nQUEST_STEP()));
    SetShown(objPauseBtn, false);
    // The revival grace period ends at this time; setting it to now means a first death is not
    // ignored.
    m_dtItemHp = engine::Time::WallNow();
}

void QuestScene::Start() {
    UpdateInven();
    ResetRace();
}

void QuestScene::OnEnable() {
    m_adClosed =
        engine::Subscription(AdsManager::ActionFullAdClosed, [this] { OnActionFullAdClosed(); });
    m_bodiesLost = engine::Subscription(engine::PhysicsWorld::Get().ActionBodiesLost,
                                        [this] { OnActionBodiesLost(); });
    // These are appended, not assigned, so OnDisable has to clear the list. Otherwise enabling the
    // scene again would subscribe twice and one coin would count as two.
    m_creatureReports.emplace_back(Tekko::ActionAcquireCoin, [this] { AcquireCoin(); });
    m_creatureReports.emplace_back(Tekko::ActionAcquireItem,
                                   [this](Item eItem) { AcquireItem(eItem); });
    m_creatureReports.emplace_back(Tekko::ActionAcquireAlphabet,
                                   [this](int nIndex) { AcquireAlphabet(nIndex); });
    m_creatureReports.emplace_back(Tekko::ActionCollision, [this] { OnCreatureTouch(); });
    m_creatureReports.emplace_back(TekkoHand::ActionHandCollision, [this] { OnCreatureTouch(); });
}

void QuestScene::OnCreatureTouch() {
    if (Quest()->IsType(QuestType::CollisionMin)) DetectedCollision();
}

// Needs the creature that Spawn has just made, so ResetRace calls it right after, for each new
// race. OnEnable listens to TekkoHand::ActionHandCollision for the touches. Without a role, a
// creature or control over it, no sensors are added.
void QuestScene::FitHandSensors() {
    if (!Quest()->IsType(QuestType::CollisionMin)) return;
    const TekkoAlone* role = m_Tekko.Role();
    Tekko* tekko = role != nullptr ? role->GetTekko() : nullptr;
    if (tekko == nullptr || !tekko->m_bMyControl) return;
    for (const auto& hand : tekko->transHands) {
        if (engine::GameObject* object = hand.Get()) object->AddComponent<TekkoHand>();
    }
}

void QuestScene::OnDisable() {
    m_adClosed.Reset();
    m_bodiesLost.Reset();
    m_creatureReports.clear();
}

void QuestScene::OnDestroy() {
    // The lobby after us runs at full speed, whatever the map was doing.
    m_clock.Reset();
}

void QuestScene::STATUS(GameState eStatus) {
    SoundManager* sound = SoundManager::instance();
    if (eStatus == GameState::Race) {
        // The theme number, written as text, is the name of the track. Coming back from a pause
        // into Race passes here too, which starts the music again.
        sound->PlayBgm(std::to_string(Quest()->nQUEST_THEMA));
    } else {
        sound->StopBgm();
    }
    m_eGameStatus = eStatus;
}

// ---- races ----

void QuestScene::ResetRace() {
    // Must come first: a result coroutine left over from the last race could otherwise show its
    // panel or free the buttons during the new one.
    StopResult();
    m_bStopBtnsClick = false;
    // Undoes the slow motion that a death started in Fail, and any hold left by a pause that ended
    // in a retry.
    m_clock.Reset();
    CameraShake::Stop(cameraMain.Get());
    SetShown(objGameStart, true);
    SoundManager::instance()->PlaySound(eSound::UI_START, 0.5f);
    GameSettings::instance()->ResetGame();

    if (RaceCamera* camera = RaceCamera::Of(cameraMain.Get())) camera->Reset();
    STATUS(GameState::Ready);
    SetShown(objPauseBtn, true);

    StageManager::instance()->SetupStage(cameraMain.Get(), cameraOverlay.Get());
    // The stage is set up before the creature is spawned, and the hand sensors come last because
    // they attach to that creature.
    m_Tekko.Spawn();
    FitHandSensors();

    SetShown(m_Retry.objRoot, false);
    SetShown(m_Retry.objResumeBtn, false);
    SetShown(m_Result.objRoot, false);
    for (const auto& mark : m_Retry.objFails) SetShown(mark, false);

    m_fMaxTimer = static_cast<float>(Quest()->nQUEST_TIME);
    const bool bFreeTime = TableManager::instance()->IsTbQuestTypeFreeTime();
    // A negative timer marks a race without a limit, and IsTimed tests just that. It has to be set
    // before the IsTimed and UpdateTimer calls below, which show or hide the clock by it.
    m_fRaceTimer = bFreeTime ? -1.0f : 0.0f;
    SetShown(m_Dash.objUnlimited, bFreeTime);
    SetShown(m_Dash.labelRaceTime, IsTimed());
    SetText(m_Dash.labelRaceTime, "0.00", race_colors::kClockCalm);
    SetText(m_Dash.labelRaceSpeed, "0.00", Color::White());
    m_bLastComplete = false;

    UpdateTimer();
    ResetQuestStatus();
}

void QuestScene::ResetQuestStatus() {
    StopAtStart(m_Quest.tweenTitle);
    UpdateStatus(QuestStatus::Normal);
    SetShown(m_Quest.objAlphabetRoot, false);

    QuestManager* quest = Quest();
    // Both flags are cleared for each race because GoalPass and coResult read them at the goal; a
    // ring passed in an earlier race must not count now.
    quest->IS_PASS = false;
    quest->IS_FAIL = false;
    DataManager* data = DataManager::instance();
    const TableManager* tables = TableManager::instance();
    // The tracker starts from the stored streak and letters. Letters picked up in a race are
    // written back only in coResult, so a race that fails before the goal starts the next one from
    // the stored set again.
    m_Objective.Reset({.eType = quest->eTYPE,
                       .nValue = quest->nQUEST_VALUE,
                       .strName = quest->QUEST_NAME,
                       .nSuccess = tables->GetTbQuestTypeSuccessCondition(),
                       .nStoredStreak = PrefsManager::QUEST_SUCCESS_COUNT(),
                       .storedLetters = data->m_bAlphabets});
    // Runs after the Reset above, since HeldLetters then returns the stored letters that should
    // already be visible when the race begins.
    for (std::size_t i = 0; i < m_Quest.objAlphabets.size(); ++i) {
        StopAtStart(m_Quest.tweenAlphabets[i]);
        SetShown(m_Quest.objAlphabets[i], m_Objective.HeldLetters()[i]);
    }
    if (quest->IsType(QuestType::Alphabet)) SetShown(m_Quest.objAlphabetRoot, true);
    ShowObjective();
}

void QuestScene::StartRace() {
    // Set before the state becomes Race, because Update measures from this moment as soon as it
    // sees that state.
    m_tStart = engine::Time::WallNow();
    STATUS(GameState::Race);
    SetShown(objGameStart, false);
    QuestManager* quest = Quest();
    // Counted at the start, so failed and abandoned races count as well. QuestScore later
    // subtracts this total.
    quest->nQUEST_STEP_COUNT(quest->nQUEST_STEP_COUNT() + 1);
    if (Define::READONLY_IS_ADMIN) StageManager::instance()->Admin_InitTime();
}

// Measured on the wall clock, so slow motion does not stretch the race time. Pauses are taken out
// by Resume, which moves m_tStart forward.
double QuestScene::SecondsRaced() const {
    return engine::Time::WallNow() - m_tStart;
}

// ---- every frame ----

void QuestScene::Update() {
    m_clock.Update();
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        // Escape works as a toggle, but does nothing once the race has ended, when the result
        // panel is in charge.
        if (m_eGameStatus == GameState::Pause) {
            Resume();
        } else if (m_eGameStatus != GameState::End) {
            Pause();
        }
    }
    // Every retry of a quest is paid: R brings up the panel that says the price, where it
    // presses the retry button.
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
        if (m_eGameStatus == GameState::Ready || m_eGameStatus == GameState::Race) {
            Pause();
        } else {
            OnClickResetGame();
        }
    }
    if (m_eGameStatus != GameState::Race) return;
    if (IsTimed()) UpdateRaceClock();
    // The state is tested again because UpdateRaceClock may just have ended the race on a timeout,
    // and the distance must not change after that.
    if (m_eGameStatus == GameState::Race && Quest()->IsType(QuestType::Jump_Long)) {
        if (const engine::GameObject* tekko = m_Tekko.Object()) {
            m_Objective.Distance(tekko->transform().Position().x);
            ShowObjective();
        }
    }
}

// Order matters here: the clock is drawn and the objective told the remaining time before the
// limit is tested. Reaching the limit exactly still races on; only going past it spends a Timer
// item or ends the race.
void QuestScene::UpdateRaceClock() {
    m_fRaceTimer = static_cast<float>(SecondsRaced());
    UpdateTimer();
    m_Objective.Clock(m_fMaxTimer - m_fRaceTimer);
    ShowObjective();
    if (m_fRaceTimer <= m_fMaxTimer) return;
    // The quest type is asked first, so a quest that forbids time items does not use one up. An
    // item raises the limit and leaves the elapsed time alone: at 60.01 of 60 seconds, the race
    // goes on with 60 + TIME_ITEM_TIMER as its limit.
    if (!TableManager::instance()->IsTbQuestTypeNoTimeItem() && ConsumeItem(Item::Timer)) {
        m_fMaxTimer += static_cast<float>(GameSettings::TIME_ITEM_TIMER);
        return;
    }
    m_Tekko.Stop();
    // The frame that notices the timeout is slightly late, so the labels would show something like
    // 60.01 and -0.01. They are overwritten with the limit itself and an empty bar text.
    SetText(m_Dash.labelRaceTime, TwoDecimals(m_fMaxTimer));
    SetText(m_Dash.labelTimeBar, "");
    Fail(eQuestFail::TimeOut);
}

// Shows elapsed time on the clock and remaining time on the bar. With a limit of 60 and 45 seconds
// raced, 15 remain and the bar is filled to 0.25. A limit of zero gives an empty bar instead of a
// division by zero.
void QuestScene::UpdateTimer() {
    SetShown(m_Dash.sprTimeBar, IsTimed());
    if (!IsTimed()) return;
    const float fRemain = m_fMaxTimer - m_fRaceTimer;
    SetText(m_Dash.labelRaceTime, TwoDecimals(m_fRaceTimer), race_colors::ClockColor(fRemain));
    SetFill(m_Dash.sprTimeBar, m_fMaxTimer > 0.0f ? fRemain / m_fMaxTimer : 0.0f);
    SetText(m_Dash.labelTimeBar, TwoDecimals(fRemain));
}

void QuestScene::LateUpdate() {
    if (m_eGameStatus != GameState::Ready && m_eGameStatus != GameState::Race) return;
    const engine::GameObject* tekko = m_Tekko.Object();
    const bool bRacing = m_eGameStatus == GameState::Race;
    // The camera also follows in Ready, with bRacing false, so it is already on the creature when
    // the race starts.
    if (RaceCamera* camera = RaceCamera::Of(cameraMain.Get())) camera->Follow(tekko, bRacing);
    if (!bRacing) return;
    const bool bTimedBlocks = !TableManager::instance()->IsTbQuestTypeFreeTime() &&
                              !Quest()->IsType(QuestType::Speed_JustMax);
    if (Define::READONLY_IS_ADMIN && bTimedBlocks && tekko != nullptr) {
        StageManager::instance()->Admin_CheckChangeBlock(tekko->transform().Position().x +
                                                         RaceCamera::CAMERA_LEAD_X);
    }
}

// ---- the objective ----

void QuestScene::UpdateSpeed(float fSpeed) {
    // Reports that arrive before the start, in a pause or after the end are dropped, so they can't
    // alter the speed the quest is judged by.
    if (m_eGameStatus != GameState::Race) return;
    // The label and its colour use the size of the speed, while the objective receives it with its
    // sign. A speed of -12 shows as 12.0 in magenta, and the tracker gets -12.
    const float fShown = std::fabs(fSpeed);
    const Color& color = fShown >= 15.0f   ? race_colors::kRed
                         : fShown >= 10.0f ? race_colors::kMagenta
                                           : Color::White();
    SetText(m_Dash.labelRaceSpeed, fmt::format("{:.1f}", fShown), color);
    m_Objective.Speed(fSpeed, SecondsRaced());
    ShowObjective();
}

void QuestScene::IncreaseGrap() {
    m_Objective.RopeShot();
    ShowObjective();
}

void QuestScene::DetectedCollision() {
    // The time goes along with the touch, and the line is redrawn only when the tracker answers
    // true.
    if (m_Objective.Collision(engine::Time::WallNow())) ShowObjective();
}

void QuestScene::AcquireCoin() {
    // Counted before the effect is played, so the number passed to CoinAcquire includes this coin.
    m_Objective.Coin();
    if (const engine::GameObject* tekko = m_Tekko.Object()) {
        EffectManager::instance()->CoinAcquire(tekko->transform().Position(), m_Objective.Coins());
    }
    SoundManager::instance()->PlaySound(eSound::ACQUIRE, 0.5f);
    ShowObjective();
}

void QuestScene::AcquireAlphabet(int nIndex) {
    if (const engine::GameObject* tekko = m_Tekko.Object()) {
        EffectManager::instance()->ItemAcquire(tekko->transform().Position());
    }
    SoundManager::instance()->PlaySound(eSound::ACQUIRE, 0.5f);
    // The effect and sound have played by now whatever the answer. The letter's mark changes only
    // if the tracker accepts the index, which also has to happen before it is used to index the
    // arrays.
    if (!m_Objective.Alphabet(nIndex)) return;
    const auto i = static_cast<std::size_t>(nIndex);
    SetShown(m_Quest.objAlphabets[i], true);
    PlayFromStart(m_Quest.tweenAlphabets[i]);
    ShowObjective();
}

void QuestScene::ShowObjective() {
    const engine::UILabel* title = m_Quest.labelTitle.Get();
    // This is called each frame in a timed race, so the text is compared first and the title and
    // its backing are resized only when the line has changed.
    if (title == nullptr || title->Text() != m_Objective.Line()) ShowTitle(m_Objective.Line());
    UpdateStatus(m_Objective.Status());
}

void QuestScene::ShowTitle(const std::string& str) {
    engine::UILabel* title = m_Quest.labelTitle.Get();
    if (title == nullptr) return;
    // The text has to be set before PrintedSize is read, or the backing would fit the previous
    // line. A printed width of 120.6 gives 138.6 with the padding, cut to 138.
    title->Text(str);
    if (engine::UISprite* back = m_Quest.sprTextBg.Get()) {
        const engine::Vector2 printed = title->PrintedSize();
        back->Size(std::trunc(printed.x + TITLE_BG_PAD_X), std::trunc(printed.y + TITLE_BG_PAD_Y));
    }
}

// UI points count from the centre, viewport points from 0 to 1. An x of a quarter of
// kReferenceWidth therefore becomes 0.75. Without an overlay camera the point comes back
// unchanged.
engine::Vector3 QuestScene::OverlayPointOf(const engine::Vector3& vUi) const {
    // The screens and the cameras share the reference frame: its centre is the viewport's.
    const engine::Vector3 viewport{vUi.x / engine::kReferenceWidth + 0.5f,
                                   vUi.y / engine::kReferenceHeight + 0.5f, 0.0f};
    const engine::Camera* overlay = cameraOverlay.Get();
    if (overlay == nullptr) return vUi;
    engine::Vector3 world = overlay->ViewportToWorldPoint(viewport);
    world.z = 0.0f;  // in the overlay's world, where the creature's point is taken
    return world;
}

void QuestScene::UpdateStatus(QuestStatus eStatus) {
    // Lets the sound, effect and colour happen once per change, though ShowObjective passes the
    // status again and again.
    if (eStatus == m_eShownStatus) return;
    m_eShownStatus = eStatus;
    if (eStatus == QuestStatus::Success) {
        const engine::GameObject* tekko = m_Tekko.Object();
        const engine::GameObject* ok = m_Quest.objOk.Get();
        if (tekko != nullptr && ok != nullptr) {
            // Runs from the creature to the place of the OK mark, whose UI position is first
            // turned into the overlay camera's world.
            EffectManager::instance()->QuestOk(tekko->transform(),
                                               OverlayPointOf(ok->transform().Position()));
        }
    }
    SetShown(m_Quest.objOk, eStatus == QuestStatus::Success);
    Color color = Color::White();
    if (eStatus == QuestStatus::Fail) {
        SoundManager::instance()->PlaySound(eSound::QUEST_FAIL, 1.0f);
        color = race_colors::kMagenta;
    } else if (eStatus == QuestStatus::Success) {
        SoundManager::instance()->PlaySound(eSound::QUEST_SUCCESS, 1.0f);
        color = kCyan;
    }
    if (engine::UILabel* title = m_Quest.labelTitle.Get()) title->Color(color);
}

// ---- items ----

void QuestScene::AcquireItem(Item eItem) {
    DataManager::instance()->AcquireQuestItem(eItem);
    if (const engine::GameObject* tekko = m_Tekko.Object()) {
        EffectManager::instance()->ItemAcquire(tekko->transform().Position());
    }
    SoundManager::instance()->PlaySound(eSound::ACQUIRE, 0.5f);
    UpdateInven();
}

bool QuestScene::ConsumeItem(Item eItem) {
    // When the item can't be consumed nothing else happens, and callers take false as the sign
    // that the race can't be prolonged.
    if (!DataManager::instance()->ConsumeQuestItem(eItem)) return false;
    if (eItem == Item::Revival) m_Tekko.PlayRevivalEffect();
    UpdateInven();
    engine::Log::Debug("> Consume Item : {0}", ItemName(eItem));
    return true;
}

void QuestScene::UpdateInven() {
    RaceDash::ShowItems(m_Top.sprItemImages, m_Top.sprItems, m_Top.gridItem.Get(),
                        DataManager::instance()->m_InvenList);
}

// ---- the end of a race ----

bool QuestScene::Fail(eQuestFail eType) {
    // Several reports can arrive for one race, such as a second hazard after the first. Once it
    // has ended, later ones change nothing and get the answer that it is over.
    if (m_eGameStatus == GameState::End) return true;
    if (eType == eQuestFail::Dead) {
        const double now = engine::Time::WallNow();
        // Within ITEM_BUF_TIME after a revival, further deaths are ignored, so one hazard touched
        // over several frames doesn't use up a second Revival item.
        if (now < m_dtItemHp) return false;
        // A map without a finish line leaves nothing to be saved for.
        const bool bCanRevive = Quest()->nQUEST_THEMA != 5;
        // The map is tested before ConsumeItem, so on theme 5 the item is kept and the death ends
        // the race.
        if (bCanRevive && ConsumeItem(Item::Revival)) {
            m_dtItemHp = now + GameSettings::ITEM_BUF_TIME;
            return false;
        }
    }
    // Slow motion and shaking belong to a death. A timeout or a missed objective ends at normal
    // speed.
    if (eType == eQuestFail::Dead) {
        m_clock.SlowDown();
        CameraShake::Start(cameraMain.Get());
    }
    EndRace();
    Quest()->ClearInfoByFail();
    UpdateInven();
    for (std::size_t i = 0; i < m_Retry.objFails.size(); ++i) {
        // The enum value is the index of the mark, so one reason shows and the others are hidden.
        // The order of objFails has to match eQuestFail.
        SetShown(m_Retry.objFails[i], i == static_cast<std::size_t>(eType));
    }
    SoundManager::instance()->PlaySound(eSound::UI_CONTINUE, 0.4f);
    StartResult(coFail());
    return true;
}

void QuestScene::OnActionBodiesLost() {
    if (m_eGameStatus == GameState::End) return;
    engine::Log::Error("# the stage's physics broke down; the run ends failed");
    // Stopped now, the creature takes no report from the contacts of the broken step.
    m_Tekko.Stop();
    m_dtItemHp = 0.0;
    // Reported as Fail and not as Dead, so neither the grace period nor a Revival item can keep
    // the race going.
    Fail(eQuestFail::Fail);
}

void QuestScene::EndRace() {
    // A jump quest's goal or obstacle may end the race while the creature still flies.
    m_Tekko.Stop();
    STATUS(GameState::End);
    m_bStopBtnsClick = true;
    SetShown(objPauseBtn, false);
}

engine::Coroutine QuestScene::coFail() {
    ShowRetryPanel(false);
    // A race paid with gold gets its buttons at once and adds no ad points. Otherwise the buttons
    // come through AfterAd, after a short wait.
    if (m_bStartByGold) {
        ShowButtons();
        co_return;
    }
    co_await engine::WaitForSeconds{0.3f};
    co_await RunEndButtons::AfterAd(AdsManager::instance()->AddAdsPoint(eAdPoint::Fail),
                                    m_bStopBtnsClick, [this] { ShowButtons(); });
}

void QuestScene::GoalPass() {
    QuestManager* quest = Quest();
    bool bFailed = false;
    if (quest->IsType(QuestType::Jump_Long)) {
        if (const engine::GameObject* tekko = m_Tekko.Object()) {
            // Measured again at the goal, since the creature may have moved after the last Update.
            // The limit is inclusive: with a value of 100, a jump of 100.0 passes and 99.9 fails.
            m_Objective.Distance(tekko->transform().Position().x);
        }
        engine::Log::Debug("> Jump Long : {0}m", m_Objective.JumpDistance());
        bFailed = m_Objective.JumpDistance() < static_cast<float>(quest->nQUEST_VALUE);
    } else if (quest->IsType(QuestType::Jump_Ring) || quest->IsType(QuestType::Jump_High)) {
        // These jumps are judged by IS_PASS, which must have been set since ResetQuestStatus
        // cleared it.
        bFailed = !quest->IS_PASS;
    }
    if (bFailed) {
        Fail(eQuestFail::Fail);
        return;
    }
    if (m_eGameStatus == GameState::End) return;
    EndRace();
    StartResult(coResult());
}

engine::Coroutine QuestScene::coResult() {
    DataManager* data = DataManager::instance();
    QuestManager* quest = Quest();
    data->SaveQuestItemList();
    eAdPoint eKind = eAdPoint::Success;

    const int nCoins = m_Objective.Coins();
    SetShown(m_Result.labelAcquireGold, nCoins > 0);
    // Coins pay out for reaching the goal, whether or not the quest itself turns out to be
    // complete.
    if (nCoins > 0) {
        const int nGold = quest->GetSuccessGold(nCoins);
        data->IncreaseGold(nGold);
        SetText(m_Result.labelAcquireGold, fmt::format("{0} Gold", nGold));
    }

    // The goal counts toward a streak whatever the quest; the letters of this run are kept.
    const int nStreak = PrefsManager::QUEST_SUCCESS_COUNT() + 1;
    PrefsManager::QUEST_SUCCESS_COUNT(nStreak);
    if (quest->IsType(QuestType::Alphabet)) {
        data->m_bAlphabets = m_Objective.HeldLetters();
        data->SaveQuestAlphabets();
    }
    bool bFailed = false;
    // There are three outcomes: complete, failed, or neither, when the quest goes on with another
    // race. The streak passed in already includes this goal.
    const bool bComplete =
        m_Objective.TryComplete(nStreak, quest->IS_PASS, quest->IS_FAIL, bFailed);
    if (quest->IsType(QuestType::Speed_Over) || quest->IsType(QuestType::Speed_JustMax)) {
        engine::Log::Debug("> Max Speed : {0}", m_Objective.MaxSpeed());
    } else if (quest->IsType(QuestType::Speed_Limit)) {
        engine::Log::Debug("> Min Speed : {0}", m_Objective.MinSpeed());
    }
    ShowObjective();
    m_bLastComplete = bComplete;

    if (bComplete) {
        SetText(m_Result.labelTitle, "Quest Success");
        SoundManager::instance()->PlaySound(eSound::UI_SUCCESS, 0.4f);
        // The step is read before StepUp moves it on, so the analytics, reward and score refer to
        // the step just completed.
        const int nStep = quest->nQUEST_STEP();
        AnalyticsHelper::Quest_StepUp(nStep, quest->nQUEST_THEMA);
        const int nReward = quest->GetCompleteReward();
        SetShown(m_Result.labelReward, true);
        SetText(m_Result.labelReward, fmt::format("+{0} Gold", nReward));
        data->IncreaseGold(nReward);
        gRankManager::instance()->SubmitScore(gRankManager::QUEST_RANKNO,
                                              QuestScore(nStep, quest->nQUEST_STEP_COUNT()));
        quest->StepUp(false);
        SetText(m_Admin.labelStep, std::to_string(quest->nQUEST_STEP()));
        eKind = eAdPoint::LevelUp;
    } else {
        SetText(m_Result.labelTitle, bFailed ? "Quest Fail" : "Quest Continue...");
        SoundManager::instance()->PlaySound(eSound::UI_MULTI_RESULT, 0.4f);
        SetShown(m_Result.labelReward, false);
    }

    ShowPriceMarks(m_Result.objRetryTicket, m_Result.objRetryGold);
    // An unfinished quest that has not failed also gets the next button, which costs nothing. Only
    // a failure leads to the paid retry.
    SetShown(m_Result.objNext, !bFailed);
    SetShown(m_Result.objRetry, bFailed);
    SetShown(m_Result.objButtons, false);
    SetShown(m_Result.objRoot, true);

    // For a race paid with gold the test stops at the first part, so AddAdsPoint isn't called and
    // no points are added.
    const bool bAdShown = !m_bStartByGold && AdsManager::instance()->AddAdsPoint(eKind);
    co_await RunEndButtons::AfterAd(bAdShown, m_bStopBtnsClick, [this] { ShowButtons(); });
}

std::int64_t QuestScene::QuestScore(int nStep, int nRaces) {
    // A step is worth 1000 points and each race started costs one. Completing step 3 after 40
    // races gives 4 * 1000 - 40 = 3960, so fewer races rank higher on the same step. The sum is
    // done in 64 bits.
    return (static_cast<std::int64_t>(nStep) + 1) * 1000 - nRaces;
}

void QuestScene::StartResult(engine::Coroutine coroutine) {
    // Keeps a single result coroutine alive; an earlier one could otherwise open its panel over
    // the new one.
    StopResult();
    m_nResult = StartCoroutine(std::move(coroutine));
}

void QuestScene::StopResult() {
    // Zero means that none is stored. The id is cleared as it is handed over, so calling this
    // twice stops the coroutine only once.
    if (m_nResult != 0) StopCoroutine(std::exchange(m_nResult, 0));
}

void QuestScene::ShowPriceMarks(const engine::Ref<engine::GameObject>& ticket,
                                const engine::Ref<engine::GameObject>& gold) const {
    // Mirrors OnClickResetGame, which takes a ticket first and gold only without one, so the mark
    // shows what a retry will cost.
    const bool bTicket = DataManager::instance()->TICKET() >= 1;
    SetShown(ticket, bTicket);
    SetShown(gold, !bTicket);
}

void QuestScene::ShowRetryPanel(bool bShowBtn) {
    ShowPriceMarks(m_Retry.objRetryTicket, m_Retry.objRetryGold);
    SetShown(m_Retry.objButtons, bShowBtn);
    SetShown(m_Retry.objRoot, true);
}

void QuestScene::ShowButtons() {
    MsgBox::instance()->HideMsg(true);
    // Releases the block set in EndRace. Both panels get their buttons, whichever way the race
    // ended.
    m_bStopBtnsClick = false;
    SetShown(m_Retry.objButtons, true);
    SetShown(m_Result.objButtons, true);
}

void QuestScene::OnActionFullAdClosed() {
    engine::Log::Debug("> Close Ads");
    DataManager::instance()->IncreaseGold(GameSettings::GOLD_REWARD_PULLPAGE_ADS);
    ShowButtons();
}

// ---- buttons ----

bool QuestScene::ButtonsBlocked() const {
    if (m_bStopBtnsClick) engine::Log::Warning("> Block Button Click");
    return m_bStopBtnsClick;
}

void QuestScene::OnClickResetGame() {
    if (ButtonsBlocked()) return;
    m_bStartByGold = false;
    DataManager* data = DataManager::instance();
    // A ticket is tried before gold. With neither, the method returns and the current panel stays.
    // m_bStartByGold records a gold payment, which spares the player the ad points here and at the
    // end of the race.
    if (!data->ConsumeTicket()) {
        if (!data->ConsumeGold(QuestManager::GOLD_PLAY_QUEST)) return;
        m_bStartByGold = true;
        AnalyticsHelper::Gold_Key(1);
    }
    if (m_eGameStatus == GameState::Pause && !m_bStartByGold) {
        AdsManager::instance()->AddAdsPoint(eAdPoint::Reset);
    }
    m_bStopBtnsClick = true;
    ResetRace();
}

void QuestScene::OnClickNextGame() {
    if (ButtonsBlocked()) return;
    ResetRace();
}

void QuestScene::OnClickExit() {
    if (m_bStopBtnsClick) return;
    AdsManager::instance()->tryViewFullPageAds();
    CommonManager::instance()->ChangeScene("Lobby");
}

void QuestScene::OnClickTogglePause() {
    Pause();
}

void QuestScene::OnClickResume() {
    if (ButtonsBlocked()) return;
    Resume();
}

void QuestScene::Pause() {
    // A second call must not get through, or m_ePausedFrom would become Pause and Resume could no
    // longer return to the race.
    if (m_eGameStatus == GameState::Pause) return;
    m_ePausedFrom = m_eGameStatus;
    ShowRetryPanel(true);
    STATUS(GameState::Pause);
    PauseHold::Hold(m_clock, m_Tekko, PauseScreen());
}

void QuestScene::Resume() {
    if (m_eGameStatus != GameState::Pause) return;
    const double fPaused = PauseHold::Release(m_clock, m_Tekko, PauseScreen());
    // Both times move forward by the length of the pause. With a start at 100 and a pause of 5
    // seconds the start becomes 105, so at 125 the race has lasted 20 seconds, not 25. The grace
    // period likewise keeps what was left of it.
    m_tStart += fPaused;
    m_dtItemHp += fPaused;
    STATUS(m_ePausedFrom);
}

PauseHold::Screen QuestScene::PauseScreen() const {
    return {objPauseBtn.Get(), m_Retry.objRoot.Get(), m_Retry.objResumeBtn.Get()};
}

// ---- admin tools ----

void QuestScene::OnClickAdminPrev() {
    QuestManager* quest = Quest();
    // Step 1 is the lowest that can be reached: from 2 it goes to 1, and from 1 nothing happens.
    // The race is set up again because the map and objective depend on the step.
    if (quest->nQUEST_STEP() < 2) return;
    quest->nQUEST_STEP(quest->nQUEST_STEP() - 1);
    SetText(m_Admin.labelStep, std::to_string(quest->nQUEST_STEP()));
    ResetRace();
}

void QuestScene::OnClickAdminNext() {
    QuestManager* quest = Quest();
    // At MAX_QUEST_STEP the button does nothing, so the step can't leave the ladder at the top.
    if (quest->nQUEST_STEP() >= QuestManager::MAX_QUEST_STEP) return;
    quest->nQUEST_STEP(quest->nQUEST_STEP() + 1);
    SetText(m_Admin.labelStep, std::to_string(quest->nQUEST_STEP()));
    ResetRace();
}

void QuestScene::OnClickAdminGetTime() {
    AcquireItem(Item::Timer);
}

void QuestScene::OnClickAdminGetRevival() {
    AcquireItem(Item::Revival);
}
