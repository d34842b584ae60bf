// The lobby's online race panel: the bet grades with their level limits and stakes, the
// player's record against each room size of the selected grade, whether to carry revival
// items, and the join button that checks the network, gold and level before the connection
// manager looks for a room. In a room it tells whether this peer hosts and names the room;
// administrators also see how many players and open rooms there are.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "modes/GameSettings.h"

namespace engine {
class GameObject;
class UILabel;
class UIToggle;
}  // namespace engine

class SyncManager;

class MultiPanel : public engine::Component {
  public:
    // The countdown is shown from this many seconds down.
    static constexpr int SHOW_TIMER_FROM = 10;

    struct cAdmin {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelJoinCnt;
        engine::Ref<engine::UILabel> labelRoomCnt;
    };

    engine::Ref<engine::UILabel> labelRoomName;  // the selected grade, in a room its name
    engine::Ref<engine::UILabel> labelMaxPlayer;
    engine::Ref<engine::UILabel> labelTime;
    engine::Ref<engine::UILabel> labelIsHost;
    engine::Ref<engine::UILabel> labelRecord;
    engine::Ref<engine::GameObject> objExitBtn;
    engine::Ref<engine::GameObject> objJoinBtn;
    engine::Ref<engine::GameObject> objCancelBtn;
    // One per grade, named "Grade_1" on; each has the children "LevelLimit" (the lock over a
    // grade the player's level has not reached) and "GoldLabel" (the stake).
    std::array<engine::Ref<engine::UIToggle>, GameSettings::MAX_MULTI_GRADE> transGrades;
    engine::Ref<engine::UIToggle> tgHpItem;  // on: revival items go along into the race
    engine::Ref<engine::UILabel> labelHpGold;
    cAdmin m_Admin;
    int m_nSelGrade = 0;
    engine::Ref<SyncManager> m_SyncManager;

    // The panel's window below parent (hidden), drawn at that panel depth.
    static MultiPanel* Build(engine::GameObject& parent, int nDepth);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Selects the grade of a grade button, by the number in its name; only before a search.
    void OnClickSelectMultiLevel(engine::GameObject& button);
    // Looks for a room of the selected grade once the player may join.
    void OnClickMatchJoin();

  private:
    void OnClickToggleHpItem();
    void OnClickMatchCancel();
    void OnClickClose();
    void OnClickAdminCount();

    void OnActionMatchMaked(bool bCreate, std::uint64_t networkId, bool bResult);
    void OnActionUpdatePlayer(int nPlayerCount);
    void OnActionUpdateTimer(float fTime);
    // Disconnected, an error or a dropped match: the room is gone.
    void OnActionConnectionLost();

    bool IsInactive() const;
    void ClearInfo();
    void UpdateRecord();
    void ShowJoinCount(int nPlayerCount);
    // Switches on the selected grade's toggle and off the others.
    void ShowSelectedGrade();

    std::vector<engine::Subscription> m_events;  // while enabled
    bool m_bShowingState = false;                // toggles set by the panel, not the player
};
