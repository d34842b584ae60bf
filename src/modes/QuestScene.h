// The quest play scene's manager: runs quest race after quest race at the current step of
// the ladder. It builds the quest's map and a fresh creature, times the race against the
// quest's limit (some quests have none), carries the quest items picked up on the way (time
// and revival), follows the objective and shows how it stands, and at the goal decides
// whether the quest is complete: gold, the next step and the quest leaderboard, or another
// try.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "modes/PauseHold.h"
#include "modes/PlayClock.h"
#include "modes/PlayCreature.h"
#include "modes/QuestObjective.h"
#include "modes/QuestType.h"

namespace engine {
class Camera;
class GameObject;
class UIGrid;
class UILabel;
class UISprite;
class UITweener;
}  // namespace engine

class QuestScene : public SceneSingleton<QuestScene> {
  public:
    using GameState = ::GameState;
    using QuestStatus = ::QuestStatus;

    // Carried items show as the level scene's do.
    using cItemImage = GameScene::cItemImage;
    using cItemSlot = GameScene::cItemSlot;
    struct cTop {
        std::array<cItemImage, 2> sprItemImages;  // by Item value
        engine::Ref<engine::UIGrid> gridItem;
        std::vector<cItemSlot> sprItems;
    };
    struct cQuest {
        engine::Ref<engine::UILabel> labelTitle;  // the progress line
        engine::Ref<engine::UITweener> tweenTitle;
        engine::Ref<engine::UISprite> sprTextBg;
        engine::Ref<engine::GameObject> objOk;  // the objective is met
        engine::Ref<engine::GameObject> objAlphabetRoot;
        std::array<engine::Ref<engine::GameObject>, QuestObjective::MAX_ALPHABET> objAlphabets;
        std::array<engine::Ref<engine::UITweener>, QuestObjective::MAX_ALPHABET> tweenAlphabets;
    };
    struct cAdmin {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelStep;
    };
    struct cDash {
        engine::Ref<engine::UILabel> labelRaceTime;
        engine::Ref<engine::GameObject> objUnlimited;  // the race has no time limit
        engine::Ref<engine::UILabel> labelRaceSpeed;
        engine::Ref<engine::UISprite> sprTimeBar;
        engine::Ref<engine::UILabel> labelTimeBar;
    };
    struct cResult {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelTitle;
        engine::Ref<engine::UILabel> labelAcquireGold;
        engine::Ref<engine::GameObject> objButtons;
        engine::Ref<engine::GameObject> objRetry;
        engine::Ref<engine::GameObject> objNext;
        engine::Ref<engine::UILabel> labelReward;
        engine::Ref<engine::GameObject> objRetryTicket;
        engine::Ref<engine::GameObject> objRetryGold;
        engine::Ref<engine::UILabel> labelRetryGold;
    };
    struct cRetry {
        engine::Ref<engine::GameObject> objRoot;
        std::array<engine::Ref<engine::GameObject>, 3> objFails;  // by eQuestFail
        engine::Ref<engine::GameObject> objRetryTicket;
        engine::Ref<engine::GameObject> objRetryGold;
        engine::Ref<engine::UILabel> labelRetryGold;
        engine::Ref<engine::GameObject> objButtons;
        engine::Ref<engine::GameObject> objResumeBtn;  // shown while paused
    };

    static constexpr float DEFAULT_MAX_TIME = 60.0f;
    // A progress line's backing is this much larger than its printed text.
    static constexpr float TITLE_BG_PAD_X = 18.0f;
    static constexpr float TITLE_BG_PAD_Y = 10.0f;

    // Configured by the scene.
    engine::Ref<engine::Camera> cameraMain;
    engine::Ref<engine::Camera> cameraOverlay;
    engine::Ref<engine::GameObject> objGameStart;
    engine::Ref<engine::GameObject> objPauseBtn;
    cTop m_Top;
    cQuest m_Quest;
    cAdmin m_Admin;
    cDash m_Dash;
    cResult m_Result;
    cRetry m_Retry;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    GameState STATUS() const { return m_eGameStatus; }
    // Racing plays the map's theme music; every other state stops it.
    void STATUS(GameState eStatus);

    // Reports of the creature's single-player role and of the stage's quest objects.
    void StartRace();
    void UpdateSpeed(float fSpeed);
    void IncreaseGrap();
    void DetectedCollision();
    void AcquireCoin();
    void AcquireAlphabet(int nIndex);
    void AcquireItem(Item eItem);
    void GoalPass();
    // True when the race is over; a death may be survived (revival) and answer false.
    bool Fail(eQuestFail eType);
    // The physics lost bodies to places beyond numbers: the race ends failed.
    void OnActionBodiesLost();

    // Buttons.
    void OnClickExit();
    void OnClickTogglePause();
    void OnClickResume();
    void OnClickResetGame();
    void OnClickNextGame();
    void OnClickAdminPrev();
    void OnClickAdminNext();
    void OnClickAdminGetTime();
    void OnClickAdminGetRevival();

    // A full-page ad closed while the scene runs: it pays, and the buttons come back.
    void OnActionFullAdClosed();
    void ShowButtons();
    // Sets up the next race at the current step.
    void ResetRace();
    // Stops the map where it is (the creature, its hazards, the clock) under the retry panel.
    void Pause();
    // Races on from where the pause stopped it; the paused time does not count.
    void Resume();
    const PlayClock& Clock() const { return m_clock; }
    PauseHold::Screen PauseScreen() const;
    void ShowRetryPanel(bool bShowBtn);
    // The progress line, with its backing sized to the printed text.
    void ShowTitle(const std::string& str);
    // Shows what the objective's state became.
    void UpdateStatus(QuestStatus eStatus);
    // Trackers, letters and the progress line back to the start of a race.
    void ResetQuestStatus();

    bool ConsumeItem(Item eItem);
    void UpdateInven();

    // The quest leaderboard's score of completing nStep after nRaces quest races in all.
    static std::int64_t QuestScore(int nStep, int nRaces);

    float RACE_TIMER() const { return m_fRaceTimer; }
    float MAX_TIMER() const { return m_fMaxTimer; }
    bool IS_BUTTONS_BLOCKED() const { return m_bStopBtnsClick; }
    bool IS_START_BY_GOLD() const { return m_bStartByGold; }
    const QuestObjective& Objective() const { return m_Objective; }
    // The current race's creature, if any.
    engine::GameObject* TEKKO() const { return m_Tekko.Object(); }
    // How the last race ended: true once it reached the goal and completed the quest.
    bool LAST_COMPLETE() const { return m_bLastComplete; }

  private:
    bool ButtonsBlocked() const;
    // A touch of the creature's body or hands; only the collision quests count them.
    void OnCreatureTouch();
    // The collision quests count the hands' touches as well.
    void FitHandSensors();
    bool IsTimed() const { return m_fRaceTimer >= 0.0f; }
    double SecondsRaced() const;
    void UpdateTimer();
    void UpdateRaceClock();
    // Shows the objective's line and state as they stand.
    void ShowObjective();
    // A point of the screens (reference units) as the overlay camera shows it.
    engine::Vector3 OverlayPointOf(const engine::Vector3& vUi) const;
    void ShowAlphabets(bool bFade);
    void ShowPriceMarks(const engine::Ref<engine::GameObject>& ticket,
                        const engine::Ref<engine::GameObject>& gold) const;
    void EndRace();
    void StartResult(engine::Coroutine coroutine);
    void StopResult();
    engine::Coroutine coFail();
    engine::Coroutine coResult();

    PlayCreature m_Tekko;
    QuestObjective m_Objective;
    GameState m_eGameStatus = GameState::Ready;
    GameState m_ePausedFrom = GameState::Ready;
    PlayClock m_clock;
    bool m_bStopBtnsClick = false;
    double m_tStart = 0.0;  // wall clock, seconds since the Unix epoch
    float m_fRaceTimer = 0.0f;
    float m_fMaxTimer = DEFAULT_MAX_TIME;
    double m_dtItemHp = 0.0;
    bool m_bStartByGold = false;
    bool m_bLastComplete = false;
    QuestStatus m_eShownStatus = QuestStatus::Normal;
    engine::CoroutineId m_nResult = 0;
    engine::Subscription m_adClosed;
    engine::Subscription m_bodiesLost;
    // What the creature meets: pickups and touches.
    std::vector<engine::Subscription> m_creatureReports;
};
