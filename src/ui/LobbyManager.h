// The lobby between runs: its music and banner, the gold and ticket counters, the buttons
// that open the panels (level select, characters, options, and the online, weekly,
// leaderboard and admin panels when the game has them), the quest entry with its price,
// the panel reopened on return from a run, the daily wheel, and the back key.
#pragma once

#include <string>
#include <string_view>

#include "app/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class AdminPanel;
class Attend;
class CharPanel;
class Coin;
class LevelPanel;
class OptionPanel;
class Ticket;

class LobbyManager : public SceneSingleton<LobbyManager> {
  public:
    // The weekly and online panels reopen a moment after the lobby's first frame.
    static constexpr float REOPEN_DELAY = 0.1f;

    struct cQuest {
        engine::Ref<engine::GameObject> objRoot;  // the quest entry as a whole
        engine::Ref<engine::GameObject> objLevelLimit;
        engine::Ref<engine::UILabel> labelLevelLimit;
        engine::Ref<engine::UILabel> labelStep;
        engine::Ref<engine::GameObject> objStartTicket;
        engine::Ref<engine::GameObject> objStartGold;
        engine::Ref<engine::UILabel> labelStartGold;
        engine::Ref<engine::UILabel> labelAdmin;
    };

    engine::Ref<LevelPanel> m_LevelPanel;
    engine::Ref<engine::GameObject> m_MultiPanel;
    engine::Ref<engine::GameObject> m_WeeklyPanel;
    engine::Ref<CharPanel> m_CharPanel;
    engine::Ref<engine::GameObject> m_StarRankPanel;
    engine::Ref<engine::GameObject> m_QuestRankPanel;
    engine::Ref<OptionPanel> m_OptionPanel;
    engine::Ref<AdminPanel> m_AdminPanel;  // admin builds only
    engine::Ref<Coin> m_Coin;
    engine::Ref<Ticket> m_Ticket;
    engine::Ref<Attend> m_Attend;
    engine::Ref<engine::GameObject> objAdminBtn;  // admin builds only
    // The buttons of the panels that are offered only once the game has them.
    engine::Ref<engine::GameObject> objMultiBtn;
    engine::Ref<engine::GameObject> objWeeklyBtn;
    engine::Ref<engine::GameObject> objStarRankBtn;
    engine::Ref<engine::GameObject> objQuestRankBtn;
    cQuest m_Quest;
    // The player's progress under the title.
    engine::Ref<engine::UILabel> labelProgress;

    // The panels a launch can ask to find open: "level", "characters", "options", "multi",
    // and once signed in "weekly", "stars", "quests".
    static bool IsPanelName(std::string_view name);
    // The first lobby of the run opens that panel (none for an empty name).
    static void OpenAtStart(std::string_view name) { s_strOpenAtStart = name; }

    // The lobby's screens under root (a UI root), and the LobbyManager on root.
    static LobbyManager* Build(engine::GameObject& root);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickLevelPanel();
    void OnClickOpenMultiPanel();
    void OnClickOpenWeeklyPanel();
    void OnClickOpenInvenPanel();
    void OnClickOptionPanel();
    void OnClickAdminPanel();
    void OnClickOpenStarRankPanel();
    void OnClickOpenQuestRankPanel();
    void OnClickPlayQuest();
    void OnClickExit();
    void OnClickEquipTekko(engine::GameObject* obj);
    void OnActionUpdateTicket(bool bKey);

    void InitQuest();
    void UpdateQuestStatus();
    bool tryShowReviewPanel();

  private:
    void ReopenPanel();
    void OpenNamedPanel(const std::string& name);
    // Opens a leaderboard window at that board, once signed in.
    void ShowBoard(engine::GameObject* panel, int nRankNo);
    void ShowProgress();
    // The backdrop's Tekko wears the equipped character's colour.
    void DressBackdrop();
    engine::Coroutine coOpenLater(void (LobbyManager::*open)());
    // Closes the first open panel in the back key's order; false when none was open.
    bool CloseTopPanel();
    static void Show(engine::GameObject* panel);
    // Opens a panel that needs the game services, or says to sign in first.
    bool IsServiceReady() const;

    static inline std::string s_strOpenAtStart;

    engine::Subscription m_ticketUpdates;
    engine::Subscription m_startPanel;  // a launch's panel waiting for the sign-in
    int m_nDressedChar = 0;
};
