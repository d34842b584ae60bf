// The weekly challenge in the lobby: how long this week still runs, this week's and last
// week's boards, the start of the weekly stage for a ticket or gold, and the gold paid once
// to the first three of a week.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class UILabel;
}  // namespace engine

class RankPanel;

class WeeklyPanel : public engine::Component {
  public:
    struct cMyReward {
        engine::Ref<engine::GameObject> objRoot;  // the player's pending reward
        engine::Ref<engine::UILabel> labelGold;
    };

    engine::Ref<engine::UILabel> labelLeftTime;
    engine::Ref<engine::GameObject> objTicketBtn;
    engine::Ref<engine::GameObject> objGoldBtn;
    engine::Ref<RankPanel> m_RankPanelCur;
    engine::Ref<RankPanel> m_RankPanelLast;
    engine::Ref<engine::GameObject> objLastWeekBtn;
    engine::Ref<engine::UILabel> labelRewardGold;
    engine::Ref<engine::UILabel> labelAdminWeekNo;
    engine::Ref<engine::UILabel> labelStartGold;
    cMyReward m_MyReward;

    // The panel's window below parent (hidden), drawn at that panel depth.
    static WeeklyPanel* Build(engine::GameObject& parent, int nDepth);
    // "Left Time : {d}d {h}h" from that moment to the end of its week.
    static std::string LeftTimeText(double tUtc);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateLeftTime();
    void OnClickChangeCurWeek();
    void OnClickChangeLastWeek();
    void OpenCurRankPanel();
    void OpenLastRankPanel();
    void OnClickPlayByTicket();
    void OnClickPlayByGold();
    void GotoWeeklyGame();
    void tryReceiveReward();
    void OnActionWeeklyReward(int nMyRank);
    void OnActionUpdateTicket(bool bKey);
    void OnClickClose();
    void OnActionServiceConnectedCur();
    void OnActionServiceConnectedLast();

  private:
    // Opens a board now when signed in; otherwise asks to sign in and opens it after.
    void OpenWhenSignedIn(void (WeeklyPanel::*open)(), engine::Subscription& waiting,
                          void (WeeklyPanel::*connected)());

    engine::Subscription m_ticketUpdates;
    engine::Subscription m_weeklyReward;
    engine::Subscription m_connectedCur;
    engine::Subscription m_connectedLast;
};
