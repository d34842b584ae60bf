// A leaderboard view for any board: a fixed pool of rows recycled as the list scrolls, the
// player's own row, a loading mark while a page downloads, and further pages fetched as the
// player scrolls past what is loaded. After last week's board has loaded it tells the weekly
// panel when the player finished in the first three.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "ranking/cRank.h"

namespace engine {
class UIGrid;
class UILabel;
class UIScrollView;
}  // namespace engine

class RankSlot;

class RankPanel : public engine::Component {
  public:
    // How far before the lowest loaded rank a download backwards starts.
    static constexpr int COUNT_SCORE_RANK_PER_PAGE = 7;
    // The loading mark gives up after this long; the services may still answer later.
    static constexpr float LOADING_TIMEOUT = 10.0f;
    static constexpr int ROWS = 7;  // the pool; about five and a half are in view
    // The player's place 1 to 3 on last week's board.
    static inline engine::Event<int> ActionWeeklyReward;

    RankType eRankType = RankType::Point;
    engine::Color colorBg = engine::Color::White();
    engine::Ref<engine::UILabel> labelTitle;
    engine::Ref<engine::UILabel> labelHeader;  // what the score column counts
    engine::Ref<RankSlot> m_myRankingBar;
    engine::Ref<engine::UIScrollView> scrollPanel;
    engine::Ref<engine::UIGrid> gridItem;
    engine::Ref<engine::GameObject> objLoading;
    int m_nMinRank = 999999;
    int m_nMaxRank = 0;  // one past the highest rank asked for
    int m_nStartViewRank = 1;
    bool m_bMaxDowned = false;
    std::vector<engine::Ref<RankSlot>> m_RankBars;
    int m_nGridCnt = 5;
    int m_nRankNo = 0;
    float m_fElapseTime = 0.0f;

    // The view alone, fWidth wide, centred at `at` below parent, drawn from that depth up.
    static RankPanel* Build(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                            float fWidth, int nDepth);
    // The view in a lobby window of its own, whose close button closes the panel (hidden).
    static RankPanel* BuildWindow(engine::GameObject& parent, const std::string& name,
                                  const std::string& title, int nDepth);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void View(int nRankNo, bool bForceRefresh, bool bMultiUse);
    void SetTitle(const std::string& strName);
    void UpdateType();
    void OnClickClose();
    // One row on, for the keyboard, the pad and a mouse without dragging.
    void OnClickRowUp();
    void OnClickRowDown();
    bool IsLoading() const;

  private:
    static void BuildList(RankPanel& panel, engine::GameObject& parent, engine::Vector2 at,
                          float fWidth, int nDepth);
    engine::Coroutine coUpdateRankFromService(bool bForceRefresh);
    void DownLoadRanks(int nStartRank);
    void FollowDownload();
    void CheckLoadingTimeOut();
    void ScrollRows();
    // Moves every row by dy; the row that ended furthest that way.
    RankSlot* ShiftRows(float dy);
    void SetRankingBar();
    void SetMyRankingBar();
    void ShowLoading(bool bShow);
    void tryWeeklyReward();

    struct cPendingView {
        bool bForceRefresh;
    };
    // Asked for while the panel was being shown with its screen: run once it is active.
    std::optional<cPendingView> m_pendingView;
    bool m_bDownloading = false;  // a page of ours is under way
    int m_nDownStart = 0;
};
