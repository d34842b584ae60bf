/*
 * Builds the level select window and runs its three parts: the stage list, the progress summary
 * and a leaderboard that takes the summary's place. Build creates all widgets up front and hides
 * the window; Awake registers the click messages, scrolls the list and fills the summary, and
 * Start wires the slots' leaderboard buttons. A leaderboard click stores its stage in m_nLevel,
 * then opens the view at once or waits for the game service to connect. Slots are identified by
 * the number in their object name.
 */
#include "ui/LevelPanel.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <fmt/format.h>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "modes/GameSettings.h"
#include "ranking/GameServiceManager.h"
#include "ranking/RankPanel.h"
#include "services/RemoteManager.h"
#include "tables/TableManager.h"
#include "ui/LevelSlot.h"
#include "ui/LobbyStyle.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;

namespace {

constexpr Vector2 kListAt{-225, -30};
constexpr Vector2 kInfoAt{375, -30};
constexpr float kViewWidth = LevelSlot::WIDTH + 20.0f;

void BuildList(LevelPanel& panel, GameObject& window, int nDepth) {
    GameObject& scroll = UIBuilder::Node("scrollStage", window, kListAt);
    auto* clip = scroll.AddComponent<engine::UIPanel>();
    clip->Clip(kViewWidth, LevelPanel::VIEW_HEIGHT);
    clip->Depth(nDepth);
    UIBuilder::Sprite(scroll, ShapeKind::RoundedBox, {kViewWidth, LevelPanel::VIEW_HEIGHT},
                      UIBuilder::kPaperDim.WithAlpha(0.6f), 0)
        ->RaycastTarget(true);
    auto* view = scroll.AddComponent<engine::UIScrollView>();
    view->Movement(engine::UIScrollMovement::Vertical);
    // The content's origin is the top of the first row, at the top of the view.
    GameObject& content = UIBuilder::Node("transCliping", scroll, {0, LevelPanel::VIEW_HEIGHT / 2});
    view->Content(&content);
    view->ItemLayout(LevelPanel::ROW_HEIGHT, GameSettings::MAX_LEVEL);
    // The grid places rows by their centre, so it starts half a row (52) below the content's
    // origin to put the first row's top edge at the top of the view.
    GameObject& grid = UIBuilder::Node("gridLevel", content, {0, -LevelPanel::ROW_HEIGHT / 2});
    auto* layout = grid.AddComponent<engine::UIGrid>();
    layout->Arrangement(engine::UIGridArrangement::Horizontal);
    // One slot per line turns the horizontal arrangement into a single column.
    layout->MaxPerLine(1);
    layout->CellWidth(LevelSlot::WIDTH);
    layout->CellHeight(LevelPanel::ROW_HEIGHT);
    for (int nLevel = 1; nLevel <= GameSettings::MAX_LEVEL; ++nLevel)
        LevelSlot::Build(grid, nLevel);
    // Laid out after the loop, once all the slots exist.
    layout->Reposition();
    panel.scrollStage = view;
    panel.transCliping = &content;
    panel.gridLevel = layout;
}

void BuildInfo(LevelPanel& panel, GameObject& window) {
    GameObject& info = UIBuilder::Node("objInfo", window, kInfoAt);
    panel.m_Info.objRoot = &info;
    UIBuilder::Sprite(info, ShapeKind::RoundedBox, {380, LevelPanel::VIEW_HEIGHT}, UIBuilder::kInk,
                      1);
    UIBuilder::Label(info, "labelCaption", {0, 196}, "My Progress", 30, UIBuilder::kGold)
        ->Bold(true);
    UIBuilder::Label(info, "labelLevelCaption", {-70, 136}, "Level", 28);
    UILabel* level = UIBuilder::Label(info, "labelLevel", {70, 136}, "", 44, UIBuilder::kGold);
    level->Bold(true);
    panel.m_Info.labelLevel = level;
    UILabel* play = UIBuilder::Label(info, "labelPlay", {0, 60}, "", 24);
    play->Alignment(engine::UITextAlignment::Left);
    panel.m_Info.labelPlay = play;
    for (int i = 0; i < StarScale::MAX_STARS; ++i) {
        // The highest star count comes first, at y = -20, and each lower count sits 42 further
        // down. With five stars the one-star row is at -20 - 42 * 4 = -188. labelStars has five
        // entries, so MAX_STARS must not exceed that.
        const float y = -20.0f - 42.0f * static_cast<float>(StarScale::MAX_STARS - 1 - i);
        engine::UISprite* stars = LobbyStyle::StarRow(info, SlotName::Make("sprStars", i + 1),
                                                      {-40, y}, 30, UIBuilder::kGold, 3);
        // A row is a full set of stars cut to its share: three out of five fills 0.6, and the
        // faint row behind shows the rest.
        stars->FillAmount(static_cast<float>(i + 1) / StarScale::MAX_STARS);
        LobbyStyle::StarRow(info, "sprStarsBack", {-40, y}, 30, Color::White().WithAlpha(0.18f), 2);
        UILabel* count =
            UIBuilder::Label(info, SlotName::Make("labelStars", i + 1), {120, y}, "", 26);
        count->Bold(true);
        panel.m_Info.labelStars[static_cast<std::size_t>(i)] = count;
    }
}

}  // namespace

LevelPanel* LevelPanel::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& window = UIBuilder::Node("LevelPanel", parent);
    auto* panel = window.AddComponent<LevelPanel>();
    GameObject& frame =
        LobbyStyle::Window(window, "Window", {1200, 600}, "Select Level", nDepth, window);
    BuildList(*panel, frame, nDepth + 1);
    BuildInfo(*panel, frame);
    // The stage's leaderboard takes the summary's place while it is open.
    RankPanel* rank =
        RankPanel::Build(frame, "m_RankPanel", kInfoAt + Vector2{0, 24}, 360, nDepth + 2);
    rank->colorBg = engine::Color::Rgb(0xE4F0FF);
    UIBuilder::Button(rank->gameObject(), "btnCloseRank", kInfoAt + Vector2{0, -230}, {200, 48},
                      UIBuilder::kBlue, "Back", &window, "OnClickCloseRank", {}, {.nFontSize = 24});
    panel->m_RankPanel = rank;
    // The leaderboard's own title serves as the stage label, which OpenRankPanel sets to a text
    // such as "Lv7".
    panel->labelRankLevel = rank->labelTitle;
    rank->gameObject().SetActive(false);
    window.SetActive(false);
    return panel;
}

void LevelPanel::Awake() {
    // These names have to match the message strings given to the buttons in Build and Start. The
    // OnClickRank argument must hold exactly a GameObject*, or any_cast throws.
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
    RegisterMessage("OnClickCloseRank", [this] { OnClickCloseRank(); });
    RegisterMessage("OnClickRank",
                    [this](const std::any& a) { OnClickRank(std::any_cast<GameObject*>(a)); });
    ScrollToLastStage();
    UpdateInfo();
}

void LevelPanel::ScrollToLastStage() {
    GameObject* content = transCliping.Get();
    if (content == nullptr) return;
    // Scrolls past all but the last four rows up to the stage played last. For stage 10 that is 6
    // rows, 624 units, which puts stage 7 at the top and stage 10 fourth in a view about 4.5 rows
    // high. Stages 1 to 4 give zero or less and stay at the top. The shift is added to the current
    // position, so this is meant to run once on a fresh list.
    const int nRows = PrefsManager::LAST_LEVEL_STAGE() - 4;
    engine::Transform& t = content->transform();
    t.LocalPosition(t.LocalPosition() + engine::Vector3{0, std::max(ROW_HEIGHT * nRows, 0.0f), 0});
    // Near the end of the list the shift can overshoot, so the view pulls the content back before
    // its position is rounded to whole units.
    if (scrollStage) scrollStage->RestrictWithinBounds(true);
    engine::Vector3 p = t.LocalPosition();
    p.y = std::nearbyint(p.y);  // halves to even
    t.LocalPosition(p);
}

void LevelPanel::Start() {
    if (!gridLevel) return;
    const int nLevel = DataManager::instance()->LEVEL();
    for (LevelSlot* slot : gridLevel->gameObject().GetComponentsInChildren<LevelSlot>(true)) {
        const int nStage = SlotName::Number(slot->gameObject().Name()).value_or(0);
        const bool bRanked = TableManager::instance()->GetTbStageRankNo(nStage) != 0;
        for (engine::UIButton* button : {slot->btnRank.Get(), slot->btnRankDisable.Get()}) {
            if (button == nullptr) continue;
            // The slot object travels with the click, and OnClickRank reads the stage number from
            // its name. The greyed button is wired too; OnClickRank turns locked stages away
            // unless the admin view is on.
            button->ClickMessage(&gameObject(), "OnClickRank", &slot->gameObject());
            // Offered only where there is a leaderboard view to open: the open stages get the
            // live button, the locked ones the greyed one.
            const bool bLive = button == slot->btnRank.Get();
            // At level 5, stage 3 shows the live button and stage 8 the greyed one. A stage whose
            // leaderboard number is 0 shows neither.
            button->gameObject().SetActive(m_RankPanel && bRanked && bLive == (nStage <= nLevel));
        }
    }
}

void LevelPanel::OnEnable() {
    // Counterpart of ShowRemotePanel in OnClickClose. Opening the window also returns it to the
    // summary, whatever was showing when it was closed.
    CommonManager::instance()->HideRemotePanels();
    if (m_Info.objRoot) m_Info.objRoot->SetActive(true);
    if (m_RankPanel) m_RankPanel->gameObject().SetActive(false);
}

void LevelPanel::OnDestroy() {
    m_serviceConnected.Reset();
}

void LevelPanel::UpdateInfo() {
    DataManager* data = DataManager::instance();
    TableManager* tables = TableManager::instance();
    const int nLevel = data->LEVEL();
    if (m_Info.labelLevel) m_Info.labelLevel->Text(std::to_string(nLevel));

    // The best top speed over the stages reached, each stored under its stage id, and the
    // stage number where it was reached.
    float fBestSpeed = 0.0f;
    int nBestStage = 0;
    for (int nStage = 1; nStage <= nLevel; ++nStage) {
        const std::shared_ptr<tbStage> pStage = tables->GetTbStage(nStage);
        if (!pStage) continue;
        const float fSpeed = PrefsManager::GetLevelBestSpeed(pStage->nStageId);
        // The strict comparison keeps the lowest stage on a tie. With no speed recorded the text
        // reads 0.00 and Lv0.
        if (fSpeed > fBestSpeed) {
            fBestSpeed = fSpeed;
            nBestStage = nStage;
        }
    }
    if (m_Info.labelPlay) {
        m_Info.labelPlay->Text(
            fmt::format("Success : {0} / {1}\nSpeed [FF9292FF]{2:.2f}[FFFFFFFF] (Lv{3})",
                        PrefsManager::LEVEL_PLAY_SUCCESS(), PrefsManager::LEVEL_PLAY_TOTAL(),
                        fBestSpeed, nBestStage));
    }
    const auto counts = PrefsManager::ClearedStarCounts(nLevel);
    for (std::size_t i = 0; i < m_Info.labelStars.size(); ++i) {
        // The counts are indexed by number of stars, so label 0 takes entry 1 and entry 0, the
        // stages without stars, is not shown.
        if (m_Info.labelStars[i]) m_Info.labelStars[i]->Text(std::to_string(counts[i + 1]));
    }
}

void LevelPanel::OnClickRank(GameObject* obj) {
    if (obj == nullptr) return;
    // Kept in a member because the view may open later, from OnActionServiceConnected. If stage 3
    // and then stage 7 are clicked while waiting, stage 7 opens.
    m_nLevel = SlotName::Number(obj->Name()).value_or(0);
    if (m_nLevel > DataManager::instance()->LEVEL() && !Global::IS_ADMIN_VIEW) return;
    if (GameServiceManager::HasInstance() && GameServiceManager::instance()->IS_CONNECTED()) {
        OpenRankPanel();
        return;
    }
    MsgBox::instance()->ShowStatusBar(eString::SERVICE_LOGIN, 1.5f);
    // Further clicks during the wait reuse the subscription, so one connection does not open the
    // view twice.
    if (!m_serviceConnected.Active()) {
        m_serviceConnected = engine::Subscription(GameServiceManager::ActionServiceConnected,
                                                  [this] { OnActionServiceConnected(); });
    }
}

void LevelPanel::OnActionServiceConnected() {
    // The wait ends with the first connection; a later click can subscribe afresh.
    m_serviceConnected.Reset();
    OpenRankPanel();
}

void LevelPanel::OpenRankPanel() {
    if (m_Info.objRoot) m_Info.objRoot->SetActive(false);
    if (labelRankLevel) labelRankLevel->Text("Lv" + std::to_string(m_nLevel));
    // The leaderboard has its own number in the stage table, so the stage number can't be passed
    // to View directly.
    const int nRankNo = TableManager::instance()->GetTbStageRankNo(m_nLevel);
    if (!m_RankPanel || nRankNo == 0) return;
    m_RankPanel->gameObject().SetActive(true);
    m_RankPanel->View(nRankNo, true, false);
}

void LevelPanel::OnClickCloseRank() {
    if (!m_RankPanel) return;
    // The leaderboard decides whether it closes, so its active state is tested before the summary
    // comes back; otherwise both would show in the same place.
    m_RankPanel->OnClickClose();
    // Refused while a page is loading.
    if (m_RankPanel->gameObject().ActiveSelf()) return;
    if (m_Info.objRoot) m_Info.objRoot->SetActive(true);
}

void LevelPanel::OnClickClose() {
    // Without this, a connection made after closing would still open the leaderboard in the hidden
    // window.
    m_serviceConnected.Reset();
    gameObject().SetActive(false);
    RemoteManager::instance()->ShowRemotePanel();
}
