/*
 * Shows one board through a small pool of rows that stand for consecutive ranks from
 * m_nStartViewRank on. View resets the range and starts a coroutine, which downloads the first
 * page if needed and then fills the rows. Update drives the rest each frame: it times out the
 * loading mark, follows the download through the status shared with gRankManager, and recycles
 * rows as the list scrolls. The loading mark doubles as the lock that keeps a second download from
 * starting.
 */
#include "ranking/RankPanel.h"

#include <algorithm>
#include <utility>

#include "app/MsgBox.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "modes/GameSettings.h"
#include "ranking/RankSlot.h"
#include "ranking/gRankManager.h"
#include "ui/LobbyStyle.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;
using Shadow = UIBuilder::Shadow;

namespace {

constexpr float kPitch = RankSlot::HEIGHT;
constexpr float kViewHeight = kPitch * 5.5f;
constexpr float kListTop = 165.0f;
constexpr float kTitleY = 212.0f;
constexpr float kHeaderY = 181.0f;
// With rows of 58 the view is 319 high, which puts the centre of this row at 165 - 319 - 8 - 29 =
// -191.
constexpr float kMyRowY = kListTop - kViewHeight - 8.0f - kPitch * 0.5f;
// Pushed this far past a row, the list recycles its top row to the bottom.
constexpr float kRecycleSlack = 5.0f;

// A button with an arrow; the regular face, as the bold one lacks the symbols.
void ArrowButton(GameObject& parent, const char* name, Vector2 at, const char* arrow,
                 GameObject& receiver, const char* method, int nDepth) {
    // The method name has to match one that Awake registers on the receiver.
    engine::UIButton* button =
        UIBuilder::Button(parent, name, at, {52, 40}, UIBuilder::kBlue, arrow, &receiver, method,
                          {}, {.nFontSize = 24, .nDepth = nDepth, .fDrop = 4.0f});
    button->gameObject().Find("Caption")->GetComponent<UILabel>()->Bold(false);
}

}  // namespace

void RankPanel::BuildList(RankPanel& panel, GameObject& parent, Vector2 at, float fWidth,
                          int nDepth) {
    GameObject& root = parent;
    const float right = fWidth * 0.5f;
    const Color ink = UIBuilder::kInk;
    // Column captions in faded ink: dark enough to go without a shadow on the paper.
    const Color caption = ink.WithAlpha(0.55f);
    panel.labelTitle = UIBuilder::Label(root, "labelTitle", {at.x - right + 4.0f, at.y + kTitleY},
                                        "", 28, ink, 6, Shadow::Soft, Anchor::Left, true);
    panel.labelHeader =
        UIBuilder::Label(root, "labelHeader", {at.x + right - 16.0f, at.y + kHeaderY}, "", 18,
                         caption, 6, Shadow::Soft, Anchor::Right);
    UIBuilder::Label(root, "labelRankCaption", {at.x - right + 36.0f, at.y + kHeaderY}, "Rank", 18,
                     caption, 6);
    ArrowButton(root, "btnRowUp", {at.x + right - 86.0f, at.y + kTitleY}, "\u25B2",
                panel.gameObject(), "OnClickRowUp", 2);
    ArrowButton(root, "btnRowDown", {at.x + right - 28.0f, at.y + kTitleY}, "\u25BC",
                panel.gameObject(), "OnClickRowDown", 2);

    // The list: a clipped view whose content holds the pool of rows.
    const float listCentre = at.y + kListTop - kViewHeight * 0.5f;
    GameObject& scroll = UIBuilder::Node("scrollPanel", root, {at.x, listCentre});
    auto* clip = scroll.AddComponent<engine::UIPanel>();
    clip->Clip(fWidth + 12.0f, kViewHeight);
    clip->Depth(nDepth);
    UIBuilder::Sprite(scroll, ShapeKind::RoundedBox, {fWidth + 12.0f, kViewHeight},
                      UIBuilder::kPaperDim.WithAlpha(0.6f), 0)
        ->RaycastTarget(true);
    auto* view = scroll.AddComponent<engine::UIScrollView>();
    view->Movement(engine::UIScrollMovement::Vertical);
    // The first row's card starts at the top of the view.
    GameObject& content =
        UIBuilder::Node("transCliping", scroll, {0, (kViewHeight - (kPitch - 6.0f)) * 0.5f});
    view->Content(&content);
    GameObject& grid = UIBuilder::Node("gridItem", content);
    auto* layout = grid.AddComponent<engine::UIGrid>();
    layout->Arrangement(engine::UIGridArrangement::Horizontal);
    // One cell per line turns the horizontal arrangement into a single column.
    layout->MaxPerLine(1);
    layout->CellWidth(fWidth);
    layout->CellHeight(kPitch);
    layout->HideInactive(false);
    // More rows than the view can show, so that one can be moved from end to end out of sight.
    for (int i = 0; i < ROWS; ++i) RankSlot::Build(grid, SlotName::Make("RankSlot", i), fWidth, 2);
    layout->Reposition();
    panel.scrollPanel = view;
    panel.gridItem = layout;

    // The loading mark covers the list, above its rows.
    GameObject& loading = UIBuilder::Node("objLoading", root, {at.x, listCentre});
    loading.AddComponent<engine::UIPanel>()->Depth(nDepth + 1);
    UIBuilder::Sprite(loading, ShapeKind::RoundedBox, {fWidth + 12.0f, kViewHeight},
                      UIBuilder::kInk.WithAlpha(0.55f), 0)
        ->RaycastTarget(true);
    UIBuilder::Label(loading, "labelLoading", {}, "Loading\u2026", 30, Color::White(), 2);
    panel.objLoading = &loading;

    // The player's own row, under the list and framed in gold.
    const Vector2 mine{at.x, at.y + kMyRowY};
    UIBuilder::Shape(root, "sprMyFrame", ShapeKind::RoundedBox, mine,
                     {fWidth + 10.0f, kPitch + 2.0f}, UIBuilder::kGold, 1);
    GameObject& myRow = UIBuilder::Node("objMyRank", root, mine);
    panel.m_myRankingBar = RankSlot::Build(myRow, "m_myRankingBar", fWidth, 2);
}

RankPanel* RankPanel::Build(GameObject& parent, const std::string& name, Vector2 at, float fWidth,
                            int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& object = UIBuilder::Node(name, parent);
    // Awake gathers the rows through gridItem and writes the name into m_myRankingBar, and
    // BuildList sets both only after this call. Awake therefore has to run after BuildList; run
    // earlier, it would leave the pool empty and m_nGridCnt at 0.
    auto* panel = object.AddComponent<RankPanel>();
    BuildList(*panel, object, at, fWidth, nDepth);
    return panel;
}

RankPanel* RankPanel::BuildWindow(GameObject& parent, const std::string& name,
                                  const std::string& title, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& object = UIBuilder::Node(name, parent);
    auto* panel = object.AddComponent<RankPanel>();
    GameObject& frame = LobbyStyle::Window(object, "Window", {900, 560}, title, nDepth, object);
    BuildList(*panel, frame, {0, -24}, 800, nDepth + 1);
    // The window starts hidden. A View call made now is kept in m_pendingView and runs from
    // OnEnable when the window is shown.
    object.SetActive(false);
    return panel;
}

void RankPanel::Awake() {
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
    RegisterMessage("OnClickRowUp", [this] { OnClickRowUp(); });
    RegisterMessage("OnClickRowDown", [this] { OnClickRowDown(); });
    m_RankBars.clear();
    if (gridItem) {
        for (RankSlot* row : gridItem->gameObject().GetComponentsInChildren<RankSlot>(true)) {
            m_RankBars.emplace_back(row);
        }
    }
    // Replaces the default of 5 with the number of rows really found; the scrolling arithmetic
    // relies on this matching the pool.
    m_nGridCnt = static_cast<int>(m_RankBars.size());
    ShowLoading(false);
    if (m_myRankingBar && m_myRankingBar->labelName) {
        m_myRankingBar->labelName->Text(DataManager::instance()->SERVICE_USER_NAME());
    }
    // Rows stay hidden until SetScrollInfo gives them a rank to show.
    for (const auto& row : m_RankBars) row->gameObject().SetActive(false);
    UpdateType();
}

void RankPanel::OnDisable() {
    // Hidden mid-download (its screen closed): the page is still taken by the manager, and
    // the next view starts clean.
    if (m_bDownloading) {
        m_bDownloading = false;
        // Only a finished page is acknowledged here. One still in Request keeps its status,
        // because the manager is still waiting for it.
        if (gRankManager::instance()->eLOADED_STATUS() == eLoadStatus::Loaded) {
            gRankManager::instance()->eLOADED_STATUS(eLoadStatus::None);
        }
    }
    // The mark has to go even if nothing was being followed: DownLoadRanks returns at once while
    // it is on, so the next view could not load.
    ShowLoading(false);
}

void RankPanel::SetTitle(const std::string& strName) {
    if (labelTitle) labelTitle->Text(strName);
}

// Each row keeps its own copy of the colour and type, so this must run again after either one
// changes. It also hides the rows' flags until their next SetInfo.
void RankPanel::UpdateType() {
    for (const auto& row : m_RankBars) row->SetType(colorBg, eRankType);
    if (m_myRankingBar) m_myRankingBar->SetType(colorBg, eRankType);
    if (labelHeader) {
        // The star counts read 5, 4 and 3 stars from the left.
        labelHeader->Text(eRankType == RankType::Star    ? "\u2605 5     \u2605 4     \u2605 3"
                          : eRankType == RankType::Point ? "Time"
                                                         : "Score");
    }
}

bool RankPanel::IsLoading() const {
    // Reads the mark's own active flag, not that of its parents, so the answer does not depend on
    // whether the panel is shown.
    return objLoading && objLoading->ActiveSelf();
}

void RankPanel::ShowLoading(bool bShow) {
    if (objLoading) objLoading->SetActive(bShow);
    // Reset on showing and on hiding, so that each download gets the full timeout.
    m_fElapseTime = 0.0f;
}

void RankPanel::OnClickClose() {
    // Closing is ignored during a load; the timeout makes sure this does not last.
    if (IsLoading()) return;
    gameObject().SetActive(false);
}

// Switches the panel to a board and starts again from rank 1. With bMultiUse the display type is
// taken from the board as well, for a panel that shows boards of different kinds.
void RankPanel::View(int nRankNo, bool bForceRefresh, bool bMultiUse) {
    if (bMultiUse) {
        eRankType = gRankManager::instance()->GET_TYPE(nRankNo);
        UpdateType();
    }
    for (const auto& row : m_RankBars) row->gameObject().SetActive(false);
    m_nRankNo = nRankNo;
    m_nStartViewRank = 1;
    // An empty range: the first page replaces both ends through std::min and std::max.
    m_nMinRank = 999999;
    m_nMaxRank = 0;
    if (scrollPanel) scrollPanel->Offset({0, 0});
    // An earlier view may still be waiting for its page; left running, it would fill the rows a
    // second time.
    StopAllCoroutines();
    // The coroutine is started only on an active panel. Otherwise the request waits for OnEnable,
    // and a later View replaces it.
    if (!gameObject().ActiveInHierarchy()) {
        m_pendingView = cPendingView{bForceRefresh};
        return;
    }
    StartCoroutine(coUpdateRankFromService(bForceRefresh));
}

void RankPanel::OnEnable() {
    // The exchange empties the pending request, so that showing the panel again does not repeat
    // it.
    if (const auto pending = std::exchange(m_pendingView, std::nullopt)) {
        StartCoroutine(coUpdateRankFromService(pending->bForceRefresh));
    }
}

engine::Coroutine RankPanel::coUpdateRankFromService(bool bForceRefresh) {
    gRankManager* ranks = gRankManager::instance();
    if (bForceRefresh || ranks->IsNeedDownload(m_nRankNo)) {
        DownLoadRanks(0);
        // FollowDownload clears the flag when the page is in or has timed out. A refused request
        // never sets it, so the wait ends at once and the rows show whatever is loaded.
        co_await engine::WaitUntil{[this] { return !m_bDownloading; }};
    } else {
        // Shown from what an earlier view loaded: later pages continue after it.
        const auto& loaded = ranks->RANKS(m_nRankNo);
        if (!loaded.empty()) {
            m_nMinRank = 0;
            m_nMaxRank = loaded.rbegin()->first;
        }
        const auto& boards = ranks->Boards();
        const auto it = boards.find(m_nRankNo);
        // A board that is not in the list counts as not fully loaded.
        m_bMaxDowned = it != boards.end() && it->second.bMaxDowned;
    }
    SetRankingBar();
    SetMyRankingBar();
    // Comes last because it needs the player's rank, which arrives with the download.
    tryWeeklyReward();
}

void RankPanel::DownLoadRanks(int nStartRank) {
    engine::Log::Debug("> Req Ranks to leaderboard : {0}", nStartRank);
    // ScrollRows can ask on every frame while the list is near its loaded end; this lets one
    // request through at a time.
    if (IsLoading()) return;
    ShowLoading(true);
    gRankManager* ranks = gRankManager::instance();
    // Start 0 means a fresh load, so the player's old rank is cleared and the row redrawn without
    // it.
    if (nStartRank == 0) {
        ranks->ClearMyRank(m_nRankNo);
        SetMyRankingBar();
    }
    // Refused while another page is under way says nothing about the board itself.
    const bool bBusy = ranks->eLOADED_STATUS() == eLoadStatus::Request;
    bool bAsked = ranks->ReqRanking(m_nRankNo, nStartRank);
    if (!bAsked && !bBusy && gRankManager::IsWeekly(m_nRankNo)) {
        // A week's board the services do not know: the single weekly board from now on.
        gRankManager::WEEKLY_LAST_RANK_DISABLE = true;
        // The panel itself changes boards here, so the rows, the player's row and the reward check
        // that follow all use the new number.
        m_nRankNo = gRankManager::WEEKLY_RANKNO_OFFSET;
        bAsked = ranks->ReqRanking(m_nRankNo, nStartRank);
    }
    if (!bAsked) {
        MsgBox::instance()->ShowStatusBar(eString::TRY_FAIL, 1.5f);
        ShowLoading(false);
        ranks->eLOADED_STATUS(eLoadStatus::None);
        return;
    }
    // Set only once the request is accepted, as the coroutine waits for this flag to clear.
    m_bDownloading = true;
    m_nDownStart = nStartRank;
}

void RankPanel::FollowDownload() {
    if (!m_bDownloading) return;
    gRankManager* ranks = gRankManager::instance();
    if (ranks->eLOADED_STATUS() == eLoadStatus::Request) {
        // CheckLoadingTimeOut has taken the mark away while the request is still open. Giving up
        // here releases the waiting coroutine.
        if (!IsLoading()) {
            engine::Log::Debug("Load RankList TimeOut");
            m_bDownloading = false;
        }
        return;
    }
    // Must come before m_nMaxRank is raised: the manager is asked about the end as it was before
    // this page.
    m_bMaxDowned = ranks->IsMaxDowned(m_nMaxRank);
    // A page from 25 with a load count of 25 moves the end from 25 to 50; an earlier page leaves
    // the end alone and lowers only the start.
    m_nMaxRank = std::max(m_nMaxRank, m_nDownStart + ranks->m_nLoadCount);
    m_nMinRank = std::min(m_nMinRank, m_nDownStart);
    ShowLoading(false);
    ranks->eLOADED_STATUS(eLoadStatus::None);
    m_bDownloading = false;
}

void RankPanel::CheckLoadingTimeOut() {
    if (!IsLoading()) return;
    m_fElapseTime += engine::Time::DeltaTime();
    if (m_fElapseTime > LOADING_TIMEOUT) ShowLoading(false);
}

void RankPanel::Update() {
    // The timeout goes first, so that FollowDownload sees the hidden mark in the same frame.
    // ScrollRows goes last and can use a page that has just arrived.
    CheckLoadingTimeOut();
    FollowDownload();
    ScrollRows();
}

RankSlot* RankPanel::ShiftRows(float dy) {
    RankSlot* furthest = nullptr;
    for (const auto& ref : m_RankBars) {
        RankSlot* row = ref.Get();
        engine::Vector3 p = row->transform().LocalPosition();
        p.y += dy;
        row->transform().LocalPosition(p);
        // Both positions compared are already shifted, as furthest is always a row handled earlier
        // in the loop. The result is null only for an empty pool, which ScrollRows rules out.
        if (furthest == nullptr || (dy > 0 ? p.y > furthest->transform().LocalPosition().y
                                           : p.y < furthest->transform().LocalPosition().y)) {
            furthest = row;
        }
    }
    return furthest;
}

// Recycling moves all rows one way by a row height and the view the other way, so the visible rows
// stay still. The row pushed out at one end is then refilled at the other. At most one row is
// recycled per frame, and only if the next rank is loaded.
void RankPanel::ScrollRows() {
    if (!scrollPanel || !gridItem || m_RankBars.empty()) return;
    const float y = scrollPanel->Offset().y;
    const float h = gridItem->CellHeight();
    const auto& loaded = gRankManager::instance()->RANKS(m_nRankNo);
    if (y < 0.0f && m_nStartViewRank > 0) {
        const int v = m_nStartViewRank;
        if (const auto it = loaded.find(v - 1); it != loaded.end()) {
            // Rows at 0 to -348 move to -58 to -406; the lowest one then goes to 0 with the rank
            // before the old first.
            RankSlot* row = ShiftRows(-h);
            scrollPanel->MoveBy({0, h});
            --m_nStartViewRank;
            row->SetScrollInfo(it->second, 0.0f);
        }
        // Looks nine ranks ahead of the scroll: at v = 30 it wants rank 21. Up to v = 11, or once
        // the board's end has been reached, it asks for nothing.
        if (!(v - 1 <= 10 || m_bMaxDowned || loaded.contains(v - 9))) {
            DownLoadRanks(std::max(0, m_nMinRank - COUNT_SCORE_RANK_PER_PAGE));
        }
    } else if (y > h + kRecycleSlack) {
        // The rank just below the pool: 1 + 7 = 8 at the start. Recycling begins past 58 + 5 = 63
        // and takes 58 off the offset, which leaves more than 5. Without that slack the offset
        // could end up near 0 and tip into the branch above, moving the same row back and forth.
        const int k = m_nStartViewRank + m_nGridCnt;
        if (const auto it = loaded.find(k); it != loaded.end()) {
            // Rows at 0 to -348 move to 58 to -290; the top one then goes to -58 * 6 = -348.
            RankSlot* row = ShiftRows(h);
            scrollPanel->MoveBy({0, -h});
            ++m_nStartViewRank;
            row->SetScrollInfo(it->second, -h * static_cast<float>(m_nGridCnt - 1));
        }
        // Fetches ahead by half a page: with k = 8 and a load count of 24, a missing rank 20
        // starts the next download at m_nMaxRank.
        if (!(m_bMaxDowned || loaded.contains(k + gRankManager::instance()->m_nLoadCount / 2))) {
            DownLoadRanks(m_nMaxRank);
        }
    }
}

void RankPanel::OnClickRowUp() {
    // Only the offset moves here; ScrollRows recycles on a later Update if the list has gone far
    // enough.
    if (scrollPanel && gridItem) scrollPanel->MoveBy({0, -gridItem->CellHeight()});
}

void RankPanel::OnClickRowDown() {
    if (scrollPanel && gridItem) scrollPanel->MoveBy({0, gridItem->CellHeight()});
}

void RankPanel::SetRankingBar() {
    m_nStartViewRank = std::max(m_nStartViewRank, 0);
    const auto& loaded = gRankManager::instance()->RANKS(m_nRankNo);
    const float h = gridItem ? gridItem->CellHeight() : RankSlot::HEIGHT;
    // Row i takes rank m_nStartViewRank + i at -h * i, so from rank 1 row 3 shows rank 4 at -174.
    // The scrolling steps depend on this even spacing.
    for (int i = 0; i < m_nGridCnt; ++i) {
        RankSlot& row = *m_RankBars[static_cast<std::size_t>(i)];
        const float y = -h * static_cast<float>(i);
        const auto it = loaded.find(m_nStartViewRank + i);
        if (it != loaded.end()) {
            row.SetScrollInfo(it->second, y);
            continue;
        }
        // Hidden rows keep their place in the pool too, so that recycling finds the ends.
        row.SetHeight(y);
    }
}

void RankPanel::SetMyRankingBar() {
    if (!m_myRankingBar) return;
    // A copy, so that the name and country filled in below do not reach the manager's record.
    cUser mine = gRankManager::instance()->MY_RANK(m_nRankNo);
    DataManager* data = DataManager::instance();
    if (mine.strName.empty()) mine.strName = data->SERVICE_USER_NAME();
    if (mine.strCountry.empty()) mine.strCountry = data->COUNTRY_CODE();
    m_myRankingBar->SetInfo(mine);
}

void RankPanel::tryWeeklyReward() {
    // Other boards give no reward. DownLoadRanks may have changed m_nRankNo since View was called.
    if (m_nRankNo != GameSettings::GetWeeklyLastRankNo()) return;
    const int nMyRank = gRankManager::instance()->MY_RANK(m_nRankNo).nRank;
    engine::Log::Debug("> Last Week Rank : {0}, {1}, {2}", nMyRank,
                       PrefsManager::DB_WEEKLY_REWARD_GOLD(),
                       PrefsManager::DB_WEEKLY_REWARD_WEEK());
    // A rank below 1 means no place. Nothing here remembers an earlier call, so each view of this
    // board that finds such a place raises the event again.
    if (nMyRank >= 1 && nMyRank <= 3) ActionWeeklyReward(nMyRank);
}
