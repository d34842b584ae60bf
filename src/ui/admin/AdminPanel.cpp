/*
 * Builds the admin window with its block time report, and lets its buttons change the level, the
 * quest step, the language and the stored data directly. As elsewhere, Build names the messages
 * and Awake registers the handlers under those names. The panel keeps no copy of the level or the
 * quest: handlers change the managers or the store, then the Show methods read the labels afresh
 * from there. Changes to the quest also have to reach the lobby behind the panel, which
 * RefreshLobbyQuest does.
 */
#include "ui/admin/AdminPanel.h"

#include <algorithm>
#include <vector>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UILabel.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "multi/SyncManager.h"
#include "services/AdsManager.h"
#include "tables/TableManager.h"
#include "ui/LobbyManager.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"
#include "ui/admin/AdminCoupon.h"
#include "ui/admin/BlockTimeReport.h"
#include "ui/admin/PopupList.h"
#include "ui/admin/TextField.h"

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr Vector2 kWindowSize{1000, 580};
constexpr Vector2 kReportSize{1240, 640};
// The button columns stand 160 apart (-260, -100, 60, 220, 380), so a width of 150 leaves 10
// between them. The last one ends at 455, within the window's half width of 500.
constexpr Vector2 kButtonSize{150, 60};
constexpr int kFontSize = 22;
// The report's window stands over the panel's.
constexpr int kReportAbove = 10;

void Button(GameObject& parent, const char* name, Vector2 at, const engine::Color& face,
            const char* caption, GameObject& receiver, const char* method) {
    UIBuilder::Button(parent, name, at, kButtonSize, face, caption, &receiver, method, {},
                      {.nFontSize = kFontSize});
}

// Left-anchored, so the x given is where the text begins and a longer number grows to the right.
// The text is empty until OnEnable fills it.
engine::UILabel* RowLabel(GameObject& parent, const char* name, Vector2 at) {
    return UIBuilder::Label(parent, name, at, "", 28, UIBuilder::kInk, 6, UIBuilder::Shadow::Soft,
                            UIBuilder::Anchor::Left, true);
}

// The step the Control key asks for.
int StepOf(int n) {
    // Just the left Control key is asked for, and it is read at the moment of the press; without
    // it n passes through unchanged.
    return engine::Input::GetKey(engine::KeyCode::LeftControl) ? n * AdminPanel::BIG_STEP : n;
}

}  // namespace

AdminPanel* AdminPanel::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& window = UIBuilder::Node("AdminPanel", parent);
    auto* panel = window.AddComponent<AdminPanel>();
    GameObject& frame = LobbyStyle::Window(window, "Window", kWindowSize, "Admin", nDepth, window);
    // The labels begin 40 units inside the window's left edge: -500 + 40 = -460.
    const float left = -kWindowSize.x * 0.5f + 40.0f;

    // The view, the language and the coupon.
    UIBuilder::Button(frame, "btnAdminOff", {-330, 200}, {240, 60}, UIBuilder::kPurple, " ",
                      &window, "OnClickAdminOff", {}, {.nFontSize = kFontSize});
    // The caption is a single space rather than nothing, because UIBuilder::Button makes the
    // "Caption" child only for a caption that is not empty. ShowAdmin writes the real text.
    panel->labelAdmin = frame.Find("btnAdminOff/Caption")->GetComponent<engine::UILabel>();
    // The field and the button beside it send the same message, so submitting the text and
    // pressing "Coupon" do the same.
    panel->inputCoupon =
        TextField::Build(frame, "inputCoupon", {60, 200}, {300, 56}, window, "OnSubmitCoupon");
    Button(frame, "btnCoupon", {300, 200}, UIBuilder::kGold, "Coupon", window, "OnSubmitCoupon");

    // The level.
    panel->labelLevel = RowLabel(frame, "labelLevel", {left, 100});
    Button(frame, "btnLevelDown", {-260, 100}, UIBuilder::kBlue, "Lv -", window,
           "OnClickLevelDown");
    Button(frame, "btnLevelUp", {-100, 100}, UIBuilder::kBlue, "Lv +", window, "OnClickLevelUp");
    Button(frame, "btnLevelFull", {60, 100}, UIBuilder::kGreen, "Lv Max", window,
           "OnClickLevelFull");
    Button(frame, "btnLevelStar", {220, 100}, UIBuilder::kOrange, "Stars clr", window,
           "OnClickLevelStar");
    Button(frame, "btnLevelInit", {380, 100}, UIBuilder::kRed, "Data clr", window,
           "OnClickLevelInit");

    // The quest ladder.
    panel->labelQuestStep = RowLabel(frame, "labelQuestStep", {left, 10});
    panel->labelQuestGrade = RowLabel(frame, "labelQuestGrade", {left, -30});
    Button(frame, "btnQuestStepDown", {-260, -10}, UIBuilder::kBlue, "Step -", window,
           "OnClickQuestStepDown");
    Button(frame, "btnQuestStepUp", {-100, -10}, UIBuilder::kBlue, "Step +", window,
           "OnClickQuestStepUp");
    Button(frame, "btnQuestSkip", {60, -10}, UIBuilder::kGreen, "Skip", window, "OnClickQuestSkip");
    Button(frame, "btnQuestClear", {220, -10}, UIBuilder::kRed, "Quest clr", window,
           "OnClickQuestClear");
    Button(frame, "btnQuestTime", {380, -10}, UIBuilder::kPurple, "Times", window,
           "OnClickOpenQuestTime");

    // The race alone and the cloud.
    Button(frame, "btnMultiSolo", {-260, -150}, UIBuilder::kOrange, "Solo race", window,
           "OnClickMultiSolo");
    Button(frame, "btnCloudLoad", {-100, -150}, UIBuilder::kGrey, "Cloud load", window,
           "OnClickLoadDataFromCloud");
    Button(frame, "btnCloudClear", {60, -150}, UIBuilder::kGrey, "Cloud clr", window,
           "OnClickCloudClear");

    // Last, so that its open list lies over the buttons below it.
    const std::vector<std::string> codes(Global::LANGUAGE_CODES.begin(),
                                         Global::LANGUAGE_CODES.end());
    panel->popupLang =
        PopupList::Build(frame, "popupLang", {-90, 200}, codes, window, "OnChangeLanguage");

    // The report is a child of the panel's window, so it can show only while the panel is active.
    // It names its own close message, as closing it has more to do than hiding a window.
    GameObject& report = LobbyStyle::Window(window, "QuestTimePanel", kReportSize, "Block times",
                                            nDepth + kReportAbove, window, "OnClickCloseQuestTime");
    // Anchored left, the text starts 20 units inside the edge: -620 + 20 = -600. The small font
    // goes with a long report.
    engine::UILabel* times =
        UIBuilder::Label(report, "labelQuestTime", {-kReportSize.x * 0.5f + 20.0f, 0}, "", 12,
                         UIBuilder::kInk, 6, UIBuilder::Shadow::Soft, UIBuilder::Anchor::Left);
    panel->labelQuestTime = times;
    panel->m_objQuestTime = &report;
    // Both windows start hidden. OnClickOpenQuestTime activates the report, whose text is written
    // only then.
    report.SetActive(false);

    window.SetActive(false);
    return panel;
}

void AdminPanel::Awake() {
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
    // The popup's message carries the index as an int; any_cast accepts exactly that type and
    // throws on another.
    RegisterMessage("OnChangeLanguage",
                    [this](const std::any& a) { OnChangeLanguage(std::any_cast<int>(a)); });
    RegisterMessage("OnClickLevelInit", [this] { OnClickLevelInit(); });
    RegisterMessage("OnClickLevelStar", [this] { OnClickLevelStar(); });
    RegisterMessage("OnClickLevelFull", [this] { OnClickLevelFull(); });
    RegisterMessage("OnClickLevelUp", [this] { OnClickLevelUp(); });
    RegisterMessage("OnClickLevelDown", [this] { OnClickLevelDown(); });
    RegisterMessage("OnClickAdminOff", [this] { OnClickAdminOff(); });
    RegisterMessage("OnSubmitCoupon", [this] { OnSubmitCoupon(); });
    RegisterMessage("OnClickLoadDataFromCloud", [this] { OnClickLoadDataFromCloud(); });
    RegisterMessage("OnClickCloudClear", [this] { OnClickCloudClear(); });
    RegisterMessage("OnClickMultiSolo", [this] { OnClickMultiSolo(); });
    RegisterMessage("OnClickQuestStepUp", [this] { OnClickQuestStepUp(); });
    RegisterMessage("OnClickQuestStepDown", [this] { OnClickQuestStepDown(); });
    RegisterMessage("OnClickQuestClear", [this] { OnClickQuestClear(); });
    RegisterMessage("OnClickQuestSkip", [this] { OnClickQuestSkip(); });
    RegisterMessage("OnClickOpenQuestTime", [this] { OnClickOpenQuestTime(); });
    RegisterMessage("OnClickCloseQuestTime", [this] { OnClickCloseQuestTime(); });
}

void AdminPanel::Start() {
    const auto& codes = Global::LANGUAGE_CODES;
    // Brings the popup in line with the language in use. A code that is not in the list gives
    // end(), and the popup's selection is then left alone.
    const auto found = std::find(codes.begin(), codes.end(), Global::LANG_CODE);
    if (popupLang && found != codes.end()) {
        popupLang->Select(static_cast<int>(found - codes.begin()));
    }
}

// The values may have changed while the panel was hidden, so the labels are read anew at each
// enabling.
void AdminPanel::OnEnable() {
    ShowAdmin();
    ShowLevel();
    ShowQuest();
}

void AdminPanel::ShowAdmin() {
    // The button says what a press does.
    if (labelAdmin) labelAdmin->Text(Global::IS_ADMIN_VIEW ? "Admin Off" : "Admin On");
}

void AdminPanel::ShowLevel() {
    if (labelLevel) labelLevel->Text("Lv " + std::to_string(DataManager::instance()->LEVEL()));
}

void AdminPanel::ShowQuest() {
    QuestManager* quest = QuestManager::instance();
    if (labelQuestStep) labelQuestStep->Text("Step " + std::to_string(quest->nQUEST_STEP()));
    if (labelQuestGrade) labelQuestGrade->Text("Grade " + std::to_string(quest->nQUEST_GRADE));
}

int AdminPanel::Step() {
    return QuestManager::instance()->nQUEST_STEP();
}

// The lobby may not exist when a handler runs; the managers then hold the new state and there is
// no display to refresh.
void AdminPanel::RefreshLobbyQuest() {
    if (LobbyManager::HasInstance()) LobbyManager::instance()->UpdateQuestStatus();
}

void AdminPanel::OnClickClose() {
    gameObject().SetActive(false);
}

void AdminPanel::OnChangeLanguage(int nIndex) {
    // When the language was not changed, nothing below needs doing. Otherwise the order counts:
    // the quest types are reloaded first, the quest is updated next, and the lobby is drawn last,
    // when both are done.
    if (!Global::UpdateLangCode(nIndex)) return;
    TableManager::instance()->ReloadQuestType();
    QuestManager::instance()->UpdateQuest();
    RefreshLobbyQuest();
}

void AdminPanel::OnClickLevelInit() {
    PrefsManager::DataAllClear();
    // What the managers read of the store before is gone with it.
    DataManager::instance()->Reload();
    QuestManager::instance()->Reload();
    engine::Log::Warning("> All Data Clear");
    ShowLevel();
    ShowQuest();
    RefreshLobbyQuest();
}

void AdminPanel::OnClickLevelStar() {
    PrefsManager::ClearLevelBestStar();
    engine::Log::Warning("> All Level Star Clear");
}

void AdminPanel::OnClickLevelFull() {
    // Goes to the top level in one step, without passing through the levels between.
    DataManager::instance()->LEVEL(GameSettings::MAX_LEVEL);
    ShowLevel();
}

void AdminPanel::OnClickLevelUp() {
    DataManager* data = DataManager::instance();
    if (data->LEVEL() >= GameSettings::MAX_LEVEL) return;
    data->LEVEL(data->LEVEL() + StepOf(1));
    ShowLevel();
}

void AdminPanel::OnClickLevelDown() {
    DataManager* data = DataManager::instance();
    if (data->LEVEL() < 2) return;
    data->LEVEL(data->LEVEL() - StepOf(1));
    ShowLevel();
}

void AdminPanel::OnClickAdminOff() {
    Global::IS_ADMIN_VIEW = !Global::IS_ADMIN_VIEW;
    // The flag in Global rules the running game; the store gets the same value, so the two must be
    // changed together.
    PrefsManager::IS_ADMIN_LOG(Global::IS_ADMIN_VIEW);
    ShowAdmin();
}

void AdminPanel::OnSubmitCoupon() {
    // A text that does not match leaves the gold as it is, and the player is told nothing.
    if (!inputCoupon || !AdminCoupon::Matches(inputCoupon->Text())) return;
    DataManager::instance()->IncreaseGold(GOLD_COUPON);
}

void AdminPanel::OnClickCloudClear() {
    engine::Log::Warning("> All Data (Cloud) Clear");
}

void AdminPanel::OnClickMultiSolo() {
    CommonManager::instance()->HideRemotePanels();
    // The mode is set before the start, so GameSettings already says Multi when SyncManager begins
    // the race for one player.
    GameSettings::instance()->SetMode(GameMode::Multi);
    SyncManager::instance()->StartSinglePlayerMode();
}

void AdminPanel::OnClickQuestStepUp() {
    if (Step() > QuestManager::MAX_QUEST_STEP) return;
    ChangeStep(StepOf(1));
}

void AdminPanel::OnClickQuestStepDown() {
    if (Step() < 2) return;
    ChangeStep(-StepOf(1));
}

// Sets a step from outside the normal course of the quest. The collected letters and the success
// count belong to the step being left, so both are cleared before the new one is set. The sum is
// held between 1 and MAX_QUEST_STEP, as a big step can run past either end: from step 3, a change
// of -5 gives -2 and ends at 1.
void AdminPanel::ChangeStep(int n) {
    DataManager::instance()->ClearQuestAlphabets();
    PrefsManager::QUEST_SUCCESS_COUNT(0);
    QuestManager::instance()->nQUEST_STEP(std::clamp(Step() + n, 1, QuestManager::MAX_QUEST_STEP));
    ShowQuest();
    RefreshLobbyQuest();
}

void AdminPanel::OnClickQuestClear() {
    engine::Log::Warning("> Quest Clear");
    QuestManager::instance()->nQUEST_STEP(1);
    ShowQuest();
    RefreshLobbyQuest();
}

void AdminPanel::OnClickQuestSkip() {
    // Leaves the advance to QuestManager's own StepUp instead of setting a number as ChangeStep
    // does. Step and grade are both shown again afterwards, since either may differ.
    QuestManager::instance()->StepUp(false);
    ShowQuest();
    RefreshLobbyQuest();
}

void AdminPanel::OnClickOpenQuestTime() {
    // The banner makes room while the report is open, and OnClickCloseQuestTime brings it back.
    // Both ask HasInstance first, because the ads manager may not exist.
    if (AdsManager::HasInstance()) AdsManager::instance()->HideBandBanner();
    if (m_objQuestTime) m_objQuestTime->SetActive(true);
    // Built at each opening, so the report reflects the state at that moment.
    if (labelQuestTime) labelQuestTime->Text(BlockTimeReport::Build());
}

void AdminPanel::OnClickCloseQuestTime() {
    if (m_objQuestTime) m_objQuestTime->SetActive(false);
    if (AdsManager::HasInstance()) AdsManager::instance()->ShowBandBanner();
    // Closing the report closes the whole panel with it. The report was deactivated above in its
    // own right, so the next opening of the panel starts without it.
    OnClickClose();
}
