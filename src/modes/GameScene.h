// The level play scene's manager: runs attempt after attempt at a Level or Weekly stage. It
// builds the stage and a fresh creature, times the run from the first press against the
// stage's limit, carries the revival and timer items, and ends with the success panel (stars,
// records, gold, leaderboards) or the retry panel, a full-page ad now and then before the
// buttons come back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "modes/GameSettings.h"
#include "modes/PauseHold.h"
#include "modes/PlayClock.h"
#include "modes/PlayCreature.h"
#include "tables/StarScale.h"

namespace engine {
class Camera;
class GameObject;
class UIGrid;
class UILabel;
class UISprite;
class UIToggle;
}  // namespace engine

enum class GameState { Ready = 0, Race = 1, Pause = 2, End = 3 };

class GameScene : public SceneSingleton<GameScene> {
  public:
    struct cAdmin {
        engine::Ref<engine::GameObject> objRoot;
    };
    struct cLevel {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelStage;
        engine::Ref<engine::UILabel> labelBestTime;
        engine::Ref<engine::UILabel> labelBestSpeed;
        // The star times shown before the first press, entry i for i + 1 stars.
        engine::Ref<engine::GameObject> objStarTimes;
        std::array<engine::Ref<engine::UILabel>, StarScale::MAX_STARS> labelStarTimes;
    };
    struct cWeekly {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelWorld;
        engine::Ref<engine::UILabel> labelBest;
    };
    struct cSuccess {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::GameObject> objBest;  // the new-record mark
        engine::Ref<engine::UILabel> labelGold;
        engine::Ref<engine::UILabel> labelSpeed;
        engine::Ref<engine::UILabel> labelTime;  // the run's time
        engine::Ref<engine::GameObject> objButtons;
        // Filled bars, a fifth per star.
        engine::Ref<engine::UISprite> sprBestStar;
        engine::Ref<engine::UISprite> sprCurStar;
        engine::Ref<engine::GameObject> objOnStar;  // every star already won
        std::array<engine::Ref<engine::GameObject>, StarScale::MAX_STARS> objCurStars;
        // Under each star, the time that earns it.
        std::array<engine::Ref<engine::UILabel>, StarScale::MAX_STARS> labelStarTimes;
        // What the next star asks for; hidden with every star won.
        engine::Ref<engine::UILabel> labelNextStar;
        engine::Ref<engine::UILabel> labelAdminStar;
    };
    struct cRetry {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::GameObject> objDead;
        engine::Ref<engine::GameObject> objTimeout;
        engine::Ref<engine::GameObject> objTicketMark;
        engine::Ref<engine::GameObject> objGoldMark;
        engine::Ref<engine::UILabel> labelGold;
        engine::Ref<engine::GameObject> objButtons;
        engine::Ref<engine::GameObject> objResumeBtn;  // shown while paused
    };
    // How a carried item shows in an icon slot.
    struct cItemImage {
        engine::Color color;
        std::string strGlyph;
    };
    // One icon slot: its disc and the glyph on it.
    struct cItemSlot {
        engine::Ref<engine::UISprite> sprDisc;
        engine::Ref<engine::UILabel> labelGlyph;
    };
    struct cItem {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UIToggle> tgItemRevival;
        engine::Ref<engine::UIToggle> tgItemTimer;
        engine::Ref<engine::UILabel> labelGoldRevival;
        engine::Ref<engine::UILabel> labelGoldTimer;
        std::array<cItemImage, 2> sprItemImages;  // by Item value
        engine::Ref<engine::UIGrid> gridItem;
        std::vector<cItemSlot> sprItems;
    };

    // How far the run has come towards the finish: a bar that fills and a mark at its end.
    struct cProgress {
        engine::Ref<engine::UISprite> sprFill;
        engine::Ref<engine::GameObject> objMark;
    };

    // Players below this level never see the item panel.
    static constexpr int ITEM_OPEN_LEVEL = 20;
    static constexpr float DEFAULT_MAX_TIME = 60.0f;
    // The admin test run's sweep, per frame.
    static constexpr float ADMIN_TEST_STEP = 0.07f;
    // A new record's confetti bursts this far above the creature.
    static constexpr float CONFETTI_HEIGHT = 1.0f;

    // Configured by the scene.
    engine::Ref<engine::Camera> cameraMain;
    engine::Ref<engine::Camera> cameraOverlay;
    engine::Ref<engine::GameObject> objGameStart;
    engine::Ref<engine::GameObject> objPauseBtn;
    std::string pfTutorial;
    engine::Ref<engine::UILabel> labelRaceTime;
    engine::Ref<engine::UILabel> labelRaceSpeed;
    engine::Ref<engine::UILabel> labelTimer;
    engine::Ref<engine::UISprite> sprTimer;
    cAdmin m_Admin;
    cLevel m_Level;
    cWeekly m_Weekly;
    cSuccess m_Success;
    cRetry m_Retry;
    cItem m_Item;
    cProgress m_Progress;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    GameState STATUS() const { return m_eStatus; }
    // Racing plays the stage's theme music; every other state stops it.
    void STATUS(GameState eStatus);

    // Reports of the creature's single-player role.
    void StartRace();
    void UpdateSpeed(float fSpeedX);
    // bTimeOut: the clock ran out rather than the creature dying. True when the run is over
    // (the creature dies), false when a revival spares it.
    bool Fail(bool bTimeOut);
    // The physics lost bodies to places beyond numbers: whatever the run showed from then on
    // is meaningless, so it ends failed, whatever is carried.
    void OnActionBodiesLost();
    void GoalPass();

    // Buttons.
    void OnClickExit();
    void OnClickRetryGame();
    void OnClickNextStage();
    void OnClickTogglePause();
    void OnClickResume();
    void OnClickToggleItemRevival();
    void OnClickToggleItemTimer();
    void OnClickAdminPrev();
    void OnClickAdminNext();
    void OnClickAdminTest();

    // A full-page ad closed while the scene runs: it pays, and the buttons come back.
    void OnActionFullAdClosed();
    void ShowButtons();
    // Plays the stage nNext away from the current one (0: the same again).
    void ChangeStage(int nNext);
    // Sets up the next attempt at the current stage.
    void ResetRace();
    // Stops the stage where it is (the creature, its hazards, the clock) under the retry panel.
    void Pause();
    // Plays on from where the pause stopped it; the paused time does not count.
    void Resume();
    const PlayClock& Clock() const { return m_clock; }
    PauseHold::Screen PauseScreen() const;

    // Items.
    void ShowItemPanel();
    void ClearItems();
    // Pays for a carried item as it is used; false when it is not carried or not affordable.
    bool ConsumeItem(Item eItem);
    // Whether a killing contact now is survived.
    bool IsNoDead();
    const std::vector<Item>& m_InvenList() const { return m_Inven; }

    void ShowRetryPanel(bool bShowBtn);

    // Packs the best stars of the unlocked stages into the stars board's value and submits it.
    static void SubmitLevelStar();
    // Hundredths of a second, halves to the even neighbour.
    static std::int64_t TimeScore(float fSeconds);

    float RACE_TIMER() const { return m_fRaceTimer; }
    float MAX_TIMER() const { return m_fMaxTimer; }
    float MAX_SPEED() const { return m_fMaxSpeed; }
    bool IS_BUTTONS_BLOCKED() const { return m_bStopBtnsClick; }
    bool IS_START_BY_GOLD() const { return m_bStartByGold; }
    // The current attempt's creature, if any.
    engine::GameObject* TEKKO() const { return m_Tekko.Object(); }
    // The star rating of this attempt's finish; 0 until it finishes.
    int LAST_STAR() const { return m_nLastStar; }
    // The share of the way from the creature's start to the finish line behind it, 0 to 1.
    float PROGRESS() const;

  private:
    bool IsWeekly() const;
    // Logs a click that came while the buttons are blocked.
    bool ButtonsBlocked() const;
    // Ends the attempt unfinished, with the time-out's or the death's mark.
    void EndFailed(bool bTimeOut);
    // A new best time: its fanfare and confetti over the creature.
    void CelebrateRecord();
    // R: a retry where one is free or its price is on show; otherwise the pause panel, which
    // shows what a weekly retry costs.
    void OnKeyRetry();
    void UpdateClock();
    void ToggleItem(Item eItem, bool bOn);
    void RefreshItemIcons();
    void StartResult(engine::Coroutine coroutine);
    void StopResult();
    engine::Coroutine coStart();
    engine::Coroutine coTutorial(float fLength);
    engine::Coroutine coFail();
    engine::Coroutine coSuccess();
    // The Level mode's part of a success; answers whether it was the stage's first clear.
    engine::Coroutine coLevelSuccess(std::int64_t nTimeScore, bool& bFirstClear);
    engine::Coroutine coStarAnimation(int nCurStar);
    // The stage's star times under the result's stars and on the start card.
    void ShowStarTimes();
    // The line under the stars: what the star after nCurStar asks for.
    void ShowNextStar(int nCurStar);
    engine::Coroutine coAdminTest();

    PlayCreature m_Tekko;
    GameState m_eStatus = GameState::Ready;
    GameState m_ePausedFrom = GameState::Ready;
    PlayClock m_clock;
    bool m_bStopBtnsClick = false;
    bool m_bLeaving = false;  // loaded without a stage to play: the lobby comes next
    double m_tStart = 0.0;    // wall clock, seconds since the Unix epoch
    float m_fRaceTimer = 0.0f;
    float m_fMaxTimer = DEFAULT_MAX_TIME;
    float m_fMaxSpeed = 0.0f;
    engine::Ref<engine::GameObject> m_objTutorial;
    bool m_bStartByGold = false;
    std::vector<Item> m_Inven;
    double m_dtItemRevival = 0.0;
    int m_nLastStar = 0;
    float m_fStartX = 0.0f;             // where this attempt's creature started
    engine::CoroutineId m_nResult = 0;  // the running end-of-run sequence
    engine::Subscription m_adClosed;
    engine::Subscription m_bodiesLost;
};
