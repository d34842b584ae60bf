// The race screen of an online race, on every peer: it builds the stage from the host's
// course, shows the intro with the players' names and flags, runs the local race clock and
// the camera, marks opponents outside the view, decides whether the own creature really
// dies (revival items), and settles the gold and the record when the race ends.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "multi/sGameManager.h"

namespace engine {
class Camera;
class GameObject;
class UIGrid;
class UILabel;
class UISprite;
class UIToggle;
}  // namespace engine

class sTekko;

class MultiScene : public SceneSingleton<MultiScene> {
  public:
    enum class GameState { Ready = 0, Race = 1, Stop = 2, PostGame = 3 };

    // Carried items show as the level scene's do.
    using cItemImage = GameScene::cItemImage;
    using cItemSlot = GameScene::cItemSlot;

    struct cAdmin {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelLog;
    };
    struct cIntro {
        engine::Ref<engine::GameObject> objRoot;
        // One slot per place in the race list, each with "NameLabel" and "FlagPanel/Flag".
        std::vector<engine::Ref<engine::GameObject>> transPlayer;
    };
    struct cItem {
        std::array<cItemImage, 2> sprIteImages;  // by Item value
        engine::Ref<engine::UIGrid> gridItem;
        std::vector<cItemSlot> sprItems;
    };
    struct cResult {
        engine::Ref<engine::GameObject> objRoot;
        // One row per place: "RankLabel", "NameLabel", "FlagPanel/Flag", "ScoreLabel" and
        // "GoldLabel".
        std::vector<engine::Ref<engine::GameObject>> transRank;
    };
    struct cPause {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UIToggle> tgBgm;    // on: music muted
        engine::Ref<engine::UIToggle> tgSound;  // on: effects muted
    };

    // Each revival item the race is joined with, when the option is on.
    static constexpr int MULTI_REVIVAL_ITEMS = 2;
    // An opponent's marker sits at the screen's edge, level with the creature (world units
    // to screen units), kept clear of the top and bottom.
    static constexpr float MARK_EDGE_X = 600.0f;
    static constexpr float MARK_SCALE_Y = 60.0f;
    static constexpr float MARK_MAX_Y = 280.0f;
    // The result table is laid out for this many rows and centred for fewer.
    static constexpr int RESULT_ROWS = 4;
    static constexpr float RESULT_ROW_SHIFT = 30.0f;
    static constexpr float GOLD_DIRECTION_DELAY = 1.0f;
    static constexpr float RESULT_VOLUME = 0.4f;

    // Configured by the scene.
    engine::Ref<engine::Camera> cameraMain;
    engine::Ref<engine::Camera> cameraOverlay;
    engine::Ref<engine::UISprite> sprTimer;
    engine::Ref<engine::UILabel> labelTime;
    engine::Ref<engine::UILabel> labelTimeLeft;
    engine::Ref<engine::UILabel> labelMyTime;
    engine::Ref<engine::UILabel> labelBetGold;
    engine::Ref<engine::UILabel> labelMsg;
    engine::Ref<engine::GameObject> objPauseBtn;
    // Indexed by player id.
    std::vector<engine::Ref<engine::GameObject>> transPlayerMarks;
    cAdmin m_Admin;
    cIntro m_Intro;
    cItem m_Item;
    cResult m_Result;
    cPause m_Pause;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    GameState STATUS() const { return m_eState; }
    bool IS_PLAYING() const { return m_eState == GameState::Race; }

    // The own creature reached the goal: the race time.
    float GoalPass();
    // The own creature was hit: true, it dies; false, a revival item took the hit.
    bool Dead();
    // Gives up (a carried revival item absorbs it like a death).
    void OnClickExit();
    void OnClickTogglePause();
    void OnClickResume();
    void OnClickToggleBGM();
    void OnClickToggleSound();

    float RACE_TIMER() const { return m_fRaceTimer; }
    float MAX_TIMER() const { return m_fMaxTimer; }
    const std::vector<Item>& m_InvenList() const { return m_Inven; }

  private:
    void OnActionRaceReady();
    void OnActionRaceStart();
    void OnActionGameOver(sGameManager::eGameOver eType, int nWinPid);
    void OnActionStopClient();

    void UpdateClock();
    void UpdateMarks(const sTekko& mine);

    void PrepareItems();
    void RefreshItems();
    // The own creature is spared a hit now.
    bool IsNoDead();
    // Pays for a carried item as it is used; false when it is not carried or not affordable.
    bool ConsumeItem(Item eItem);

    // The game-over cases with a winner or none, and the two where the race broke up.
    void SettleResult(int nWinPid);
    void SettleHostOut();
    void SettleEveryoneBailed();
    // Adds gold won back or won (only a gain), and the balance it leaves.
    int AddGold(int nGold);
    bool IsMyTekkoAlive() const;
    void EnterPostGame();
    void Result(int nReward);
    engine::Coroutine coGoldDirection(int nReward, engine::Ref<engine::UILabel> label);
    // An empty text hides the message.
    void ShowMsg(const std::string& text);

    GameState m_eState = GameState::Ready;
    std::optional<double> m_tStart;  // wall clock; none until the race starts
    float m_fRaceTimer = -1.0f;
    float m_fMaxTimer = -1.0f;
    std::vector<Item> m_Inven;
    double m_dtItemRevival = 0.0;  // wall clock: the end of the protection after a revival
    bool m_bMyDead = false;        // this peer decided the own creature's death
    bool m_bSettled = false;
    std::vector<engine::Subscription> m_subscriptions;
};
