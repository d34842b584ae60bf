/*
 * Builds the online race window and runs it between the player and SyncManager. Build makes the
 * nodes and fills the panel's refs, Awake ties the buttons' messages to methods and restores the
 * saved choices, and Start writes limits and stakes on the grade cards. While the panel is
 * enabled, SyncManager's events drive it: a join request goes out from OnClickMatchJoin, the
 * answer comes back in OnActionMatchMaked, and a cancel or a lost connection returns the window to
 * its idle look through ClearInfo. The selected grade, m_nSelGrade, is shared by the cards, the
 * record, the stake check and the search.
 */
#include "ui/MultiPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "multi/SyncManager.h"
#include "platform/PlatformServices.h"
#include "services/AnalyticsHelper.h"
#include "services/RemoteManager.h"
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

constexpr Vector2 kWindowSize{1200, 600};
// Grade cards fill the left half and the room's details the right: cards 400 wide around -330 end
// at -130, and the info box, 580 wide around 250, begins at -40.
constexpr float kGradeX = -330.0f;
constexpr Vector2 kGradeSize{400, 116};
constexpr float kGradeGap = 140.0f;
constexpr float kInfoX = 250.0f;
// Join and Cancel share this spot, so one of them has to be hidden whenever the other is shown.
constexpr Vector2 kJoinAt{kInfoX, -222};
// A match id is shown from its 15th digit: the leading ones hardly differ between rooms.
constexpr std::size_t kRoomIdSkip = 14;

// A grade card: its number, the stake, and a lock over it while the player's level is short.
engine::UIToggle* GradeButton(GameObject& parent, int nGrade, float y, GameObject& receiver) {
    // The name carries the grade counted from 1, so grade 0 becomes "Grade_1".
    // OnClickSelectMultiLevel reads the grade back from it, so the two must keep the same
    // numbering.
    GameObject& root = UIBuilder::Node(SlotName::Make("Grade", nGrade + 1), parent, {kGradeX, y});
    engine::UISprite* face =
        UIBuilder::Sprite(root, ShapeKind::RoundedBox, kGradeSize, UIBuilder::kPanelLight, 3);
    // It is 14 larger than the face and one depth below it, so a selected card shows a gold rim 7
    // wide.
    engine::UISprite* selected =
        UIBuilder::Shape(root, "sprSelected", ShapeKind::RoundedBox, {},
                         kGradeSize + Vector2{14, 14}, UIBuilder::kGold, 2);
    UIBuilder::Label(root, "labelGrade", {-150, 0}, fmt::format("Grade {}", nGrade + 1), 32,
                     Color::White(), 6, Shadow::Soft, Anchor::Left, true);
    LobbyStyle::CoinIcon(root, "sprCoin", {60, 0}, 40, 4);
    // Start finds this label and "LevelLimit" by name to fill them in, so a renamed child would
    // stay blank.
    UIBuilder::Label(root, "GoldLabel", {90, 0}, "", 32, UIBuilder::kGold, 6, Shadow::Soft,
                     Anchor::Left, true);

    // The lock takes the presses meant for the grade below it.
    UILabel* limit = UIBuilder::Label(root, "LevelLimit", {}, "", 30, UIBuilder::kGold, 10,
                                      Shadow::Soft, Anchor::Center, true);
    // The lock hangs below the limit label, so switching that one object off removes the text, the
    // shade and the press blocker together. Depth 9 puts the shade over the card's texts at 6 and
    // under the limit text at 10.
    engine::UISprite* lock =
        UIBuilder::Shape(limit->gameObject(), "sprLock", ShapeKind::RoundedBox, {}, kGradeSize,
                         UIBuilder::kNight.WithAlpha(0.82f), 9);
    // This button has no message to send; it is there to be hit in place of the toggle.
    auto* swallow = limit->gameObject().AddComponent<engine::UIButton>();
    swallow->TintTarget(lock);
    swallow->Focusable(false);

    auto* toggle = root.AddComponent<engine::UIToggle>();
    toggle->TintTarget(face);
    toggle->Checkmark(selected);
    // The card passes itself along, because the same message serves all grades and the receiver
    // has to tell them apart.
    toggle->ChangeMessage(&receiver, "OnChangeGrade", &root);
    return toggle;
}

void BuildGrades(MultiPanel& panel, GameObject& frame, GameObject& receiver) {
    UIBuilder::Label(frame, "labelGradeCaption", {kGradeX, 215}, "Choose your bet", 30,
                     UIBuilder::kInk, 6, Shadow::Soft, Anchor::Center, true);
    for (int i = 0; i < GameSettings::MAX_MULTI_GRADE; ++i) {
        // Cards go downward from 110: grade 0 at 110, grade 1 at -30. With a height of 116 and
        // steps of 140, 24 stay free between them.
        const float y = 110.0f - kGradeGap * static_cast<float>(i);
        panel.transGrades[static_cast<std::size_t>(i)] = GradeButton(frame, i, y, receiver);
    }
}

void BuildInfo(MultiPanel& panel, GameObject& frame) {
    GameObject& info = UIBuilder::Node("objInfo", frame, {kInfoX, 70});
    UIBuilder::Sprite(info, ShapeKind::RoundedBox, {580, 300}, UIBuilder::kInk, 1);
    panel.labelRoomName = UIBuilder::Label(info, "labelRoomName", {0, 112}, "", 30,
                                           UIBuilder::kGold, 6, Shadow::Soft, Anchor::Center, true);
    panel.labelIsHost = UIBuilder::Label(info, "labelIsHost", {-250, 70}, "", 24, UIBuilder::kGreen,
                                         6, Shadow::Soft, Anchor::Left, true);
    panel.labelMaxPlayer = UIBuilder::Label(info, "labelMaxPlayer", {250, 70}, "", 24,
                                            UIBuilder::kMuted, 6, Shadow::Soft, Anchor::Right);
    UIBuilder::Label(info, "labelRecordCaption", {0, 24}, "Races   Wins   Draws", 24,
                     UIBuilder::kMuted, 6);
    // The lines are aligned left so that the rows start at the same edge under the caption. Its
    // columns follow the order RecordText writes: races, wins, draws.
    UILabel* record = UIBuilder::Label(info, "labelRecord", {0, -40}, "", 28);
    record->Alignment(engine::UITextAlignment::Left);
    panel.labelRecord = record;
    // The start countdown, large over the record while it runs.
    panel.labelTime = UIBuilder::Label(info, "labelTime", {0, -40}, "", 96, UIBuilder::kOrange, 8,
                                       Shadow::Hard, Anchor::Center, true);
}

void BuildHpItem(MultiPanel& panel, GameObject& frame, GameObject& receiver) {
    // The row starts at the window's middle, 250 - 250 = 0, and the offsets below run to the right
    // from the check box. The price has 56 units, from 396 to 452, before "each".
    GameObject& root = UIBuilder::Node("tgHpItem", frame, {kInfoX - 250, -128});
    UIBuilder::Shape(root, "sprFrame", ShapeKind::RoundedBox, {}, {56, 56}, UIBuilder::kInk, 2);
    engine::UISprite* box =
        UIBuilder::Sprite(root, ShapeKind::RoundedBox, {46, 46}, UIBuilder::kPaper, 3);
    UILabel* check = UIBuilder::Label(root, "sprCheck", {0, 2}, "\u2713", 40, UIBuilder::kGreen, 4);
    check->Bold(false);  // the bold face lacks the symbol
    UIBuilder::Label(root, "labelCaption", {44, 0}, "Carry revival items", 28, UIBuilder::kInk, 6,
                     Shadow::Soft, Anchor::Left, true);
    LobbyStyle::CoinIcon(root, "sprCoin", {372, 0}, 34, 4);
    panel.labelHpGold = UIBuilder::Label(root, "labelHpGold", {396, 0}, "", 28, UIBuilder::kInk, 6,
                                         Shadow::Soft, Anchor::Left, true);
    UIBuilder::Label(root, "labelEach", {452, 0}, "each", 24, UIBuilder::kGrey, 6, Shadow::Soft,
                     Anchor::Left);
    auto* toggle = root.AddComponent<engine::UIToggle>();
    toggle->TintTarget(box);
    toggle->Checkmark(check);
    toggle->ChangeMessage(&receiver, "OnClickToggleHpItem");
    panel.tgHpItem = toggle;
}

void BuildAdmin(MultiPanel& panel, GameObject& frame, GameObject& receiver) {
    // The row is built for everyone; Awake shows or hides it by Global::IS_ADMIN_VIEW.
    GameObject& root = UIBuilder::Node("objAdmin", frame, {kGradeX, -262});
    panel.m_Admin.objRoot = &root;
    panel.m_Admin.labelJoinCnt = UIBuilder::Label(root, "labelJoinCnt", {-150, 0}, "", 22,
                                                  UIBuilder::kGrey, 6, Shadow::Soft, Anchor::Left);
    panel.m_Admin.labelRoomCnt = UIBuilder::Label(root, "labelRoomCnt", {-50, 0}, "-", 22,
                                                  UIBuilder::kGrey, 6, Shadow::Soft, Anchor::Left);
    UIBuilder::Button(root, "btnAdminCount", {110, 0}, {140, 44}, UIBuilder::kGrey, "Rooms",
                      &receiver, "OnClickAdminCount", {}, {.nFontSize = 22});
}

// Writes one line per room size from 2 players up to the largest room. Each number is padded to
// four places: 12 races, 5 wins and 1 draw against one opponent give "Vs2   12    5    1".
std::string RecordText(int nGrade) {
    std::string text;
    for (unsigned n = 2; n <= GameSettings::MAX_PLAYER_PER_ROOM; ++n) {
        int nTotal = 0;
        int nWin = 0;
        int nDraw = 0;
        // One stored value holds the three counts for this grade and room size; SplitRecord takes
        // it apart into the variables passed in.
        GameSettings::SplitRecord(PrefsManager::GetMultiRecord(nGrade, static_cast<int>(n)), nTotal,
                                  nWin, nDraw);
        if (!text.empty()) text += '\n';
        text += fmt::format("Vs{0} {1:>4} {2:>4} {3:>4}", n, nTotal, nWin, nDraw);
    }
    return text;
}

std::string RoomText(const std::string& strRoom, std::uint64_t networkId) {
    const std::string strId = std::to_string(networkId);
    // An id of 18 digits shows its last four. One of 14 digits or fewer is shown whole, since
    // cutting it would leave nothing or, below 14, throw std::out_of_range.
    const std::string strShown = strId.size() > kRoomIdSkip ? strId.substr(kRoomIdSkip) : strId;
    return fmt::format("{0} ({1})", strRoom, strShown);
}

// The panel's refs may be empty, so these two helpers skip a missing label or object instead of
// having each caller check.
void SetText(const engine::Ref<UILabel>& label, const std::string& text) {
    if (label) label->Text(text);
}

void SetShown(const engine::Ref<GameObject>& object, bool bShown) {
    if (object) object->SetActive(bShown);
}

}  // namespace

MultiPanel* MultiPanel::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& window = UIBuilder::Node("MultiPanel", parent);
    // The component sits on the outer node, which is also the receiver of the button messages; the
    // framed window is a child of it. Awake uses the refs filled in below, so it has to run after
    // they are set.
    auto* panel = window.AddComponent<MultiPanel>();
    GameObject& frame =
        LobbyStyle::Window(window, "Window", kWindowSize, "Online Race", nDepth, window);
    // The close button is made inside LobbyStyle::Window and found by the name given there;
    // ClearInfo and OnActionMatchMaked show and hide it.
    panel->objExitBtn = frame.Find("btnClose");
    BuildGrades(*panel, frame, window);
    BuildInfo(*panel, frame);
    BuildHpItem(*panel, frame, window);
    panel->objJoinBtn =
        &UIBuilder::Button(frame, "objJoinBtn", kJoinAt, {320, 92}, UIBuilder::kGreen, "Join",
                           &window, "OnClickMatchJoin", {}, {.nFontSize = 40})
             ->gameObject();
    panel->objCancelBtn =
        &UIBuilder::Button(frame, "objCancelBtn", kJoinAt, {320, 92}, UIBuilder::kRed, "Cancel",
                           &window, "OnClickMatchCancel", {}, {.nFontSize = 40})
             ->gameObject();
    BuildAdmin(*panel, frame, window);
    window.SetActive(false);
    return panel;
}

// Registers the messages under the exact names the builders gave to the buttons and toggles, then
// brings back the last grade and the item choice.
void MultiPanel::Awake() {
    RegisterMessage("OnChangeGrade", [this](const std::any& a) {
        // Values that ShowSelectedGrade sets on the toggles are not clicks. Without this check
        // they could lead back into the selection that set them.
        if (!m_bShowingState) OnClickSelectMultiLevel(*std::any_cast<GameObject*>(a));
    });
    RegisterMessage("OnClickToggleHpItem", [this] { OnClickToggleHpItem(); });
    RegisterMessage("OnClickMatchJoin", [this] { OnClickMatchJoin(); });
    RegisterMessage("OnClickMatchCancel", [this] { OnClickMatchCancel(); });
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
    RegisterMessage("OnClickAdminCount", [this] { OnClickAdminCount(); });

    // The saved grade later indexes the bet table and picks the toggle to switch on, so a value
    // outside 0 to MAX_MULTI_GRADE - 1 is replaced by 0 before either use.
    m_nSelGrade = PrefsManager::LAST_MULTI_GRADE();
    if (m_nSelGrade < 0 || m_nSelGrade >= GameSettings::MAX_MULTI_GRADE) {
        engine::Log::Warning("# LAST_MULTI_GRADE {0} is no grade; grade 0 is selected",
                             m_nSelGrade);
        m_nSelGrade = 0;
    }
    ShowSelectedGrade();
    SetShown(m_Admin.objRoot, Global::IS_ADMIN_VIEW);
    SetText(labelHpGold, std::to_string(GameSettings::GOLD_ITEM_REVIVAL));
    if (tgHpItem) {
        // The flag keeps OnClickToggleHpItem from storing a value that was just read from the
        // preferences.
        m_bShowingState = true;
        tgHpItem->Value(PrefsManager::MULTI_USE_HP_ITEM());
        m_bShowingState = false;
    }
    m_SyncManager = SyncManager::instance();
}

void MultiPanel::Start() {
    SetText(labelMaxPlayer, fmt::format("Max Player : {}", GameSettings::MAX_PLAYER_PER_ROOM));
    const int nLevel = DataManager::instance()->LEVEL();
    for (std::size_t i = 0; i < transGrades.size(); ++i) {
        if (!transGrades[i]) continue;
        GameObject& grade = transGrades[i]->gameObject();
        if (GameObject* limit = grade.Find("LevelLimit")) {
            if (auto* label = limit->GetComponent<UILabel>()) {
                label->Text(fmt::format("LEVEL {}", GameSettings::BetLevel[i]));
            }
            // The limit itself is enough: for a limit of 10, level 9 leaves the lock on and level
            // 10 takes it off.
            limit->SetActive(nLevel < GameSettings::BetLevel[i]);
        }
        if (GameObject* gold = grade.Find("GoldLabel")) {
            if (auto* label = gold->GetComponent<UILabel>()) {
                label->Text(std::to_string(GameSettings::BetGold[i]));
            }
        }
    }
}

// Subscribes to the connection events for as long as the panel is enabled. The handlers hold a
// plain this, so OnDisable drops the subscriptions, and the list is emptied first here so that an
// event is not handled twice.
void MultiPanel::OnEnable() {
    CommonManager::instance()->HideRemotePanels();
    m_events.clear();
    m_events.emplace_back(SyncManager::ActionMatchMaked,
                          [this](bool bCreate, std::uint64_t networkId, bool bResult) {
                              OnActionMatchMaked(bCreate, networkId, bResult);
                          });
    // The client has already stopped here, so the display is reset without another Disconnect.
    m_events.emplace_back(SyncManager::ActionStopClient, [this] { ClearInfo(); });
    m_events.emplace_back(SyncManager::ActionUpdatePlayer,
                          [this](int nCount) { OnActionUpdatePlayer(nCount); });
    m_events.emplace_back(SyncManager::ActionUpdateTimer,
                          [this](float fTime) { OnActionUpdateTimer(fTime); });
    m_events.emplace_back(SyncManager::ActionDisconnect, [this] { OnActionConnectionLost(); });
    m_events.emplace_back(SyncManager::ActionMatchDrop, [this] { OnActionConnectionLost(); });
    // Client and server errors carry a connection and a code; neither matters here, since both end
    // the room in the same way.
    for (auto* error : {&SyncManager::ActionClientError, &SyncManager::ActionServerError}) {
        m_events.emplace_back(
            *error, [this](engine::net::NetworkConnection*, int) { OnActionConnectionLost(); });
    }
    // Events may have been missed while the panel was disabled, so it starts from the idle look.
    ClearInfo();
}

void MultiPanel::OnDisable() {
    m_events.clear();
}

// A missing manager counts as inactive. A false result therefore also means that m_SyncManager is
// set, which OnClickMatchCancel relies on when it calls Disconnect.
bool MultiPanel::IsInactive() const {
    return !m_SyncManager || m_SyncManager->STATE == Match::Inactive;
}

// Puts the display back to the state before a search: Join and close visible, Cancel and countdown
// hidden, the grade in place of the room's name. It leaves the connection alone, so whoever wants
// to leave a room must disconnect as well.
void MultiPanel::ClearInfo() {
    SetText(labelIsHost, "");
    ShowJoinCount(0);
    if (labelTime) labelTime->gameObject().SetActive(false);
    SetText(labelRoomName, fmt::format("Selected {}", m_nSelGrade));
    SetShown(objJoinBtn, true);
    SetShown(objExitBtn, true);
    SetShown(objCancelBtn, false);
    UpdateRecord();
}

void MultiPanel::UpdateRecord() {
    SetText(labelRecord, RecordText(m_nSelGrade));
}

void MultiPanel::ShowJoinCount(int nPlayerCount) {
    SetText(m_Admin.labelJoinCnt,
            fmt::format("{0} / {1}", nPlayerCount, GameSettings::MAX_PLAYER_PER_ROOM));
}

// Makes the toggles follow m_nSelGrade, also undoing a click that was refused or that switched the
// selected card off. The flag must cover the whole loop, because each toggle set here may report a
// change.
void MultiPanel::ShowSelectedGrade() {
    m_bShowingState = true;
    for (std::size_t i = 0; i < transGrades.size(); ++i) {
        if (transGrades[i]) transGrades[i]->Value(static_cast<int>(i) == m_nSelGrade);
    }
    m_bShowingState = false;
}

void MultiPanel::OnClickSelectMultiLevel(GameObject& button) {
    // "Grade_3" gives 3 and so grade 2. A name without a number gives 0 - 1 = -1, which the range
    // check below turns away.
    const std::optional<int> nNumber = SlotName::Number(button.Name());
    const int nGrade = nNumber.value_or(0) - 1;
    if (!IsInactive()) {
        // A search or a room keeps its grade; the click must not look as if it took.
        ShowSelectedGrade();
        return;
    }
    if (nGrade < 0 || nGrade >= GameSettings::MAX_MULTI_GRADE) {
        engine::Log::Warning("# OnClickSelectMultiLevel : '{0}' names no grade", button.Name());
        ShowSelectedGrade();
        return;
    }
    m_nSelGrade = nGrade;
    ShowSelectedGrade();
    SetText(labelRoomName, fmt::format("Selected {}", m_nSelGrade));
    UpdateRecord();
    // The count shown belonged to the grade selected before, so it is blanked until the
    // administrator asks again.
    SetText(m_Admin.labelRoomCnt, "-");
}

void MultiPanel::OnClickToggleHpItem() {
    if (tgHpItem && !m_bShowingState) PrefsManager::MULTI_USE_HP_ITEM(tgHpItem->Value());
}

// Runs the checks in turn, and the first that fails shows a short notice and ends the attempt
// before any game setting is changed. Once they pass, it sets the grade and mode and hands over to
// SyncManager; the outcome arrives in OnActionMatchMaked.
void MultiPanel::OnClickMatchJoin() {
    MsgBox* box = MsgBox::instance();
    DataManager* data = DataManager::instance();
    const auto nGrade = static_cast<std::size_t>(m_nSelGrade);
    if (platform::PlatformServices::Get().Device().NetworkReachability() ==
        platform::Reachability::NotReachable) {
        box->ShowStatusBar(eString::TRY_FAIL, 1.5f);
        engine::Log::Debug("OnClickMatchJoin : the network is not reachable");
        return;
    }
    // The stake is compared here, not taken. Gold equal to the stake is enough: with a stake of
    // 100, 100 passes and 99 does not.
    if (data->GOLD() < GameSettings::BetGold[nGrade]) {
        box->ShowStatusBar(eString::NOT_ENOUGH_GOLD, 1.5f);
        return;
    }
    if (data->LEVEL() < GameSettings::BetLevel[0]) {
        box->ShowStatusBar("Invalid Level", 3.0f);
        return;
    }
    // Awake may have run before there was a manager, so it is looked up once more before giving
    // up.
    if (!m_SyncManager) m_SyncManager = SyncManager::instance();
    if (!m_SyncManager) {
        box->ShowStatusBar(eString::TRY_FAIL, 1.5f);
        engine::Log::Error("# OnClickMatchJoin : there is no connection manager");
        return;
    }
    // A join while a search or room still exists does not start a second one: it ends the running
    // one and resets the panel, and the player has to press Join again.
    if (m_SyncManager->STATE != Match::Inactive) {
        box->ShowStatusBar(eString::TRY_FAIL, 1.5f);
        engine::Log::Debug("OnClickMatchJoin : Match.Inactive");
        OnClickMatchCancel();
        return;
    }
    // The waiting box stays up over the search; OnActionMatchMaked takes it down for success and
    // failure alike.
    box->Waiting();
    // Grade and mode are set before the search starts, so that whatever the search sets off finds
    // them in place.
    GameSettings::BET_GRADE = m_nSelGrade;
    GameSettings::instance()->SetMode(GameMode::Multi);
    m_SyncManager->StartMatchingmakingClient(m_nSelGrade);
    AnalyticsHelper::Play_Multi_Try(data->COUNTRY_CODE());
}

// Takes the result of the search. On failure the buttons need no change, because Join is swapped
// for Cancel only further down, once there is a room.
void MultiPanel::OnActionMatchMaked(bool bCreate, std::uint64_t networkId, bool bResult) {
    MsgBox::instance()->HideMsg();
    if (!bResult) {
        MsgBox::instance()->ShowStatusBar(eString::TRY_FAIL, 1.5f);
        engine::Log::Debug("OnActionMatchMaked : bResult == false");
        return;
    }
    SetText(labelIsHost, bCreate ? "Host" : "");
    SetText(labelRoomName, RoomText(GameSettings::instance()->MULTI_MATCH_ROOM(), networkId));
    SetShown(objJoinBtn, false);
    // With the close button gone, Cancel is the button for leaving the room, and ClearInfo brings
    // the close button back.
    SetShown(objExitBtn, false);
    SetShown(objCancelBtn, true);
    // The grade is remembered after a match was made, so a failed search leaves the earlier one
    // stored.
    PrefsManager::LAST_MULTI_GRADE(m_nSelGrade);
}

void MultiPanel::OnClickMatchCancel() {
    // Disconnect is called only while something is running; the display is reset either way, so a
    // repeated cancel does no harm to it.
    if (!IsInactive()) m_SyncManager->Disconnect();
    ClearInfo();
}

void MultiPanel::OnClickClose() {
    // The connection is ended before the panel is hidden, since a hidden panel no longer listens
    // to its events. The remote panels that OnEnable hid come back last.
    OnClickMatchCancel();
    gameObject().SetActive(false);
    RemoteManager::instance()->ShowRemotePanel();
}

void MultiPanel::OnActionUpdatePlayer(int nPlayerCount) {
    ShowJoinCount(nPlayerCount);
}

void MultiPanel::OnActionUpdateTimer(float fTime) {
    if (!labelTime) return;
    // Whole seconds up: 9.2 s left reads 10 until it drops to 9.
    const float fSeconds = std::ceil(fTime);
    // The rounded value is compared: 10.4 s becomes 11 and stays hidden, while 10.0 s shows 10. A
    // time below zero is shown as 0.
    const bool bShown = fSeconds <= static_cast<float>(SHOW_TIMER_FROM);
    labelTime->gameObject().SetActive(bShown);
    if (bShown) labelTime->Text(std::to_string(static_cast<int>(std::max(fSeconds, 0.0f))));
}

void MultiPanel::OnActionConnectionLost() {
    OnClickMatchCancel();
}

void MultiPanel::OnClickAdminCount() {
    // The count is asked for outside a search or room only, and needs a manager to ask.
    if (!IsInactive() || !m_SyncManager) return;
    // The answer may come after the panel is gone, so the callback holds a Ref and checks it
    // before touching the label.
    engine::Ref<MultiPanel> self(this);
    m_SyncManager->GetMatchingListCount(m_nSelGrade, [self](int nCount) {
        engine::Log::Debug("List : {0}", nCount);
        if (self) SetText(self->m_Admin.labelRoomCnt, std::to_string(nCount));
    });
}
