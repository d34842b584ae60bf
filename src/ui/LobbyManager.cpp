/*
 * Builds the lobby's screen and routes its buttons. Build lays out the home node and, beside it
 * under root, the windows, and keeps references to them; home buttons name a method that root
 * receives as a message, and Awake registers the handlers. Start fills in the quest entry and the
 * progress line, then may reopen the panel the player left from or one asked for by name. Update
 * recolours the backdrop when the equipped character changes and turns Escape into closing a panel
 * or trying to exit. Opening a panel means activating it, after a sign-in check for the weekly and
 * rank boards.
 */
#include "ui/LobbyManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <utility>

#include "app/CommonManager.h"
#include "app/Define.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/SoundManager.h"
#include "data/Attend.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "data/Ticket.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "ranking/GameServiceManager.h"
#include "ranking/RankPanel.h"
#include "ranking/WeeklyPanel.h"
#include "ranking/gRankManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsHelper.h"
#include "services/RemoteManager.h"
#include "stage/StageManager.h"
#include "tables/TableManager.h"
#include "ui/CharPanel.h"
#include "ui/CharPortrait.h"
#include "ui/Coin.h"
#include "ui/LevelPanel.h"
#include "ui/LobbyBackdrop.h"
#include "ui/LobbyStyle.h"
#include "ui/MultiPanel.h"
#include "ui/OptionPanel.h"
#include "ui/Review.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"
#include "ui/admin/AdminPanel.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;

namespace {

// Panel depths, higher ones in front: windows cover the home screen, the options and the admin
// panel cover the windows, and attendance covers them all. A new panel needs a depth that fits
// this order.
constexpr int kHomeDepth = 10;
constexpr int kWindowDepth = 100;
constexpr int kOptionDepth = 120;
constexpr int kAttendDepth = 200;
constexpr float kMainColumnX = 440.0f;

// The method is passed as text, so the compiler does not check it: it has to equal a name
// registered in LobbyManager::Awake, since the receiver here is the lobby's root.
GameObject& MenuButton(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                       const Color& face, const std::string& caption, GameObject& receiver,
                       const char* method, int fontSize = 36) {
    return UIBuilder::Button(parent, name, at, size, face, caption, &receiver, method, {},
                             {.nFontSize = fontSize})
        ->gameObject();
}

void BuildQuestEntry(LobbyManager& lobby, GameObject& home, GameObject& receiver) {
    LobbyManager::cQuest& quest = lobby.m_Quest;
    GameObject& root = UIBuilder::Node("objQuest", home, {kMainColumnX, -240});
    quest.objRoot = &root;
    MenuButton(root, "btnQuest", {-30, 0}, {260, 100}, UIBuilder::kPurple, "Quest", receiver,
               "OnClickPlayQuest");
    quest.labelStep = UIBuilder::Label(root, "labelStep", {-30, -32}, "", 20);

    // The ticket and the gold price share the spot (130, 0). OnActionUpdateTicket shows one and
    // hides the other, and OnClickPlayQuest reads which one is active to decide how to charge.
    GameObject& ticket = UIBuilder::Node("objStartTicket", root, {130, 0});
    LobbyStyle::TicketIcon(ticket, "sprTicket", {0, 8}, 34, 8);
    UIBuilder::Label(ticket, "labelTicket", {0, -24}, "x1", 20, Color::White(), 9);
    quest.objStartTicket = &ticket;
    GameObject& gold = UIBuilder::Node("objStartGold", root, {130, 0});
    LobbyStyle::CoinIcon(gold, "sprCoin", {0, 8}, 34, 8);
    quest.labelStartGold =
        UIBuilder::Label(gold, "labelStartGold", {0, -24}, "", 20, UIBuilder::kGold, 9);
    quest.objStartGold = &gold;

    // Locked, the button is covered whole: its name again, dimmed, and the level it opens at.
    GameObject& limit = UIBuilder::Node("objLevelLimit", root, {-30, 0});
    // Depths 10 and 11 lie above the 8 and 9 of the icons and their labels. The cover has the
    // button's own size and position, so the price beside it stays visible.
    UIBuilder::Sprite(limit, ShapeKind::RoundedBox, {260, 100}, UIBuilder::kInk, 10);
    UIBuilder::Label(limit, "labelLockedName", {0, 16}, "Quest", 30, Color::White().WithAlpha(0.5f),
                     11);
    quest.labelLevelLimit =
        UIBuilder::Label(limit, "labelLevelLimit", {0, -24}, "", 24, UIBuilder::kGold, 11);
    quest.objLevelLimit = &limit;
    quest.labelAdmin = UIBuilder::Label(root, "labelAdmin", {0, 110}, "", 18, Color::White(), 9);
    // Stays hidden until UpdateQuestStatus fills it in the admin view.
    quest.labelAdmin->gameObject().SetActive(false);
}

// A square button showing a symbol, in the regular face: the bold one lacks the symbols.
GameObject& IconButton(GameObject& parent, const char* name, Vector2 at, const Color& face,
                       const char* symbol, GameObject& receiver, const char* method, int fontSize) {
    GameObject& button =
        MenuButton(parent, name, at, {72, 72}, face, symbol, receiver, method, fontSize);
    // Relies on UIBuilder::Button naming its label "Caption"; under another name the lookup would
    // give nothing to dereference here.
    button.Find("Caption")->GetComponent<UILabel>()->Bold(false);
    return button;
}

void BuildTopBar(LobbyManager& lobby, GameObject& home, GameObject& receiver) {
    lobby.m_Coin = Coin::Build(UIBuilder::Node("Coin", home, {-505, 318}));
    lobby.m_Ticket = Ticket::Build(UIBuilder::Node("Ticket", home, {-250, 318}));
    IconButton(home, "btnOption", {590, 318}, UIBuilder::kBlue, "\u2699", receiver,
               "OnClickOptionPanel", 44);
    IconButton(home, "btnExit", {505, 318}, UIBuilder::kRed, "\u2715", receiver, "OnClickExit", 36);
}

// The buttons of the panels that arrive with their own screens; hidden until then.
void BuildLaterButtons(LobbyManager& lobby, GameObject& home, GameObject& receiver) {
    const Vector2 size{190, 70};
    lobby.objMultiBtn = &MenuButton(home, "btnMulti", {-530, -310}, size, UIBuilder::kOrange,
                                    "Online", receiver, "OnClickOpenMultiPanel", 28);
    lobby.objWeeklyBtn = &MenuButton(home, "btnWeekly", {-325, -310}, size, UIBuilder::kOrange,
                                     "Weekly", receiver, "OnClickOpenWeeklyPanel", 28);
    lobby.objStarRankBtn = &MenuButton(home, "btnStarRank", {-120, -310}, size, UIBuilder::kPurple,
                                       "Stars", receiver, "OnClickOpenStarRankPanel", 28);
    lobby.objQuestRankBtn = &MenuButton(home, "btnQuestRank", {85, -310}, size, UIBuilder::kPurple,
                                        "Quests", receiver, "OnClickOpenQuestRankPanel", 28);
    // Start decides which of these to show, by whether the matching panel reference is set. The
    // references must therefore be filled before this loop, as it reads them back.
    for (GameObject* button : {lobby.objMultiBtn.Get(), lobby.objWeeklyBtn.Get(),
                               lobby.objStarRankBtn.Get(), lobby.objQuestRankBtn.Get()}) {
        button->SetActive(false);
    }
}

// The makers' panel and its button exist in admin builds only.
void BuildAdmin(LobbyManager& lobby, GameObject& root, GameObject& home) {
    // In other builds objAdminBtn and m_AdminPanel stay empty, which is why the code that uses the
    // panel checks it first.
    if constexpr (Define::READONLY_IS_ADMIN) {
        lobby.objAdminBtn = &IconButton(home, "objAdminBtn", {590, 230}, UIBuilder::kGrey, "A",
                                        root, "OnClickAdminPanel", 30);
        lobby.m_AdminPanel = AdminPanel::Build(root, kOptionDepth);
    }
}

}  // namespace

// Creates the whole lobby below root and returns the component, which root owns. Texts that depend
// on the player's data are left empty here and filled from Start.
LobbyManager* LobbyManager::Build(GameObject& root) {
    engine::Engine::BuildScope scope(root.GetEngine());
    auto* lobby = root.AddComponent<LobbyManager>();
    root.AddComponent<engine::UIRoot>();

    GameObject& home = UIBuilder::Node("Home", root);
    // The panel sits on the home node, not on root, so its depth applies to the home screen's
    // widgets while the windows bring their own.
    home.AddComponent<engine::UIPanel>()->Depth(kHomeDepth);
    BuildTopBar(*lobby, home, root);
    GameObject& progress = UIBuilder::Node("Progress", home, {-330, 40});
    UIBuilder::Sprite(progress, ShapeKind::RoundedBox, {440, 60}, UIBuilder::kBar, 0);
    UIBuilder::Shape(progress, "sprStar", ShapeKind::Star, {-180, 0}, {40, 40}, UIBuilder::kGold,
                     1);
    lobby->labelProgress = UIBuilder::Label(progress, "labelProgress", {20, 0}, "", 28);
    MenuButton(home, "btnLevel", {kMainColumnX, 60}, {320, 130}, UIBuilder::kGreen, "\u25B6 Play",
               root, "OnClickLevelPanel", 54);
    MenuButton(home, "btnChar", {kMainColumnX, -95}, {320, 100}, UIBuilder::kBlue, "Characters",
               root, "OnClickOpenInvenPanel");
    BuildQuestEntry(*lobby, home, root);
    BuildLaterButtons(*lobby, home, root);

    lobby->m_LevelPanel = LevelPanel::Build(root, kWindowDepth);
    lobby->m_CharPanel = CharPanel::Build(root, kWindowDepth);
    lobby->m_MultiPanel = &MultiPanel::Build(root, kWindowDepth)->gameObject();
    lobby->m_WeeklyPanel = &WeeklyPanel::Build(root, kWindowDepth)->gameObject();
    // The star and quest boards are the same window class; only the type, background and title set
    // after building tell them apart. The board's number comes later, from ShowBoard.
    RankPanel* stars = RankPanel::BuildWindow(root, "StarRankPanel", "Stars", kWindowDepth);
    stars->eRankType = RankType::Star;
    stars->colorBg = Color::Rgb(0xFFF1C9);
    stars->SetTitle("Stars of all stages");
    lobby->m_StarRankPanel = &stars->gameObject();
    RankPanel* quests = RankPanel::BuildWindow(root, "QuestRankPanel", "Quests", kWindowDepth);
    quests->eRankType = RankType::Score;
    quests->colorBg = Color::Rgb(0xEDE6FF);
    quests->SetTitle("Quest ladder");
    lobby->m_QuestRankPanel = &quests->gameObject();
    lobby->m_OptionPanel = OptionPanel::Build(root, kOptionDepth);
    BuildAdmin(*lobby, root, home);
    lobby->m_Attend = Attend::Build(UIBuilder::Node("Attend", root), kAttendDepth);
    return lobby;
}

// Keep these names in step with OpenNamedPanel: one that is listed here but not handled there
// would be accepted and open nothing.
bool LobbyManager::IsPanelName(std::string_view name) {
    return name == "level" || name == "characters" || name == "options" || name == "multi" ||
           name == "weekly" || name == "stars" || name == "quests";
}

void LobbyManager::Awake() {
    SceneSingleton<LobbyManager>::Awake();
    Global::instance()->CheckInitSetting();
    // The names must match the method texts given to the buttons in the build functions above.
    // Each handler captures this and forwards to the member function of the same name.
    RegisterMessage("OnClickLevelPanel", [this] { OnClickLevelPanel(); });
    RegisterMessage("OnClickOpenMultiPanel", [this] { OnClickOpenMultiPanel(); });
    RegisterMessage("OnClickOpenWeeklyPanel", [this] { OnClickOpenWeeklyPanel(); });
    RegisterMessage("OnClickOpenInvenPanel", [this] { OnClickOpenInvenPanel(); });
    RegisterMessage("OnClickOptionPanel", [this] { OnClickOptionPanel(); });
    RegisterMessage("OnClickAdminPanel", [this] { OnClickAdminPanel(); });
    RegisterMessage("OnClickOpenStarRankPanel", [this] { OnClickOpenStarRankPanel(); });
    RegisterMessage("OnClickOpenQuestRankPanel", [this] { OnClickOpenQuestRankPanel(); });
    RegisterMessage("OnClickPlayQuest", [this] { OnClickPlayQuest(); });
    RegisterMessage("OnClickExit", [this] { OnClickExit(); });
    // The one message that carries an argument. The sender must pass exactly a GameObject*,
    // because any_cast throws on another type.
    RegisterMessage("OnClickEquipTekko", [this](const std::any& a) {
        OnClickEquipTekko(std::any_cast<GameObject*>(a));
    });
}

void LobbyManager::Start() {
    StageManager::instance()->ClearStage(false);
    SoundManager::instance()->PlayBgm("Lobby");
    AdsManager::instance()->ShowBandBanner();
    // Reports later changes only; InitQuest, called next, sets the ticket display from the current
    // count.
    m_ticketUpdates = engine::Subscription(DataManager::ActionUpdateTicket,
                                           [this](bool b) { OnActionUpdateTicket(b); });
    InitQuest();
    ShowProgress();
    ReopenPanel();
    // The exchange empties the request as it reads it, so returning to the lobby later does not
    // open the same panel again. It runs after ReopenPanel and does not replace what that has
    // opened.
    if (const std::string name = std::exchange(s_strOpenAtStart, {}); !name.empty()) {
        OpenNamedPanel(name);
    }
    // A panel that has arrived offers its button.
    const std::pair<GameObject*, GameObject*> later[] = {
        {objMultiBtn.Get(), m_MultiPanel.Get()},
        {objWeeklyBtn.Get(), m_WeeklyPanel.Get()},
        {objStarRankBtn.Get(), m_StarRankPanel.Get()},
        {objQuestRankBtn.Get(), m_QuestRankPanel.Get()}};
    for (const auto& [button, panel] : later) {
        if (button != nullptr) button->SetActive(panel != nullptr);
    }
    // Asked last, once the rest of the lobby is filled in.
    if (m_Attend) m_Attend->tryAttendance();
}

void LobbyManager::OpenNamedPanel(const std::string& name) {
    // These three boards need a signed-in player. The other names, "multi" included, open at once,
    // and an unknown name matches none of the tests below and does nothing.
    const bool bBoards = name == "weekly" || name == "stars" || name == "quests";
    const bool bSignedIn =
        GameServiceManager::HasInstance() && GameServiceManager::instance()->IS_CONNECTED();
    if (bBoards && !bSignedIn) {
        // Asked for at launch, before the sign-in has answered: opened once it has.
        m_startPanel =
            engine::Subscription(GameServiceManager::ActionServiceConnected, [this, name] {
                m_startPanel.Reset();
                OpenNamedPanel(name);
            });
        return;
    }
    if (name == "level") OnClickLevelPanel();
    if (name == "characters") OnClickOpenInvenPanel();
    if (name == "options") OnClickOptionPanel();
    if (name == "multi") OnClickOpenMultiPanel();
    if (name == "weekly") OnClickOpenWeeklyPanel();
    if (name == "stars") OnClickOpenStarRankPanel();
    if (name == "quests") OnClickOpenQuestRankPanel();
}

// Acts on where the player should land after a game. The value is read but not reset here, so it
// holds until other code sets it, as OnClickPlayQuest does.
void LobbyManager::ReopenPanel() {
    switch (GameSettings::eLobbyReturnMode) {
        case eLobbyPanel::Weekly:
            // Goes through the ordinary click handler after the delay, so the sign-in check
            // applies here too and may show the login message instead of the panel.
            StartCoroutine(coOpenLater(&LobbyManager::OnClickOpenWeeklyPanel));
            break;
        case eLobbyPanel::MUlti:
            StartCoroutine(coOpenLater(&LobbyManager::OnClickOpenMultiPanel));
            break;
        case eLobbyPanel::Level:
            // The level panel opens only when no review was shown, so the two do not appear
            // together.
            if (tryShowReviewPanel()) {
                RemoteManager::instance()->ShowRemotePanel();
            } else {
                OnClickLevelPanel();
            }
            break;
        case eLobbyPanel::Home:
            RemoteManager::instance()->ShowRemotePanel();
            break;
    }
}

// The pointer to member lets one coroutine serve several handlers. It is taken by value and so
// lives in the coroutine's frame across the wait.
engine::Coroutine LobbyManager::coOpenLater(void (LobbyManager::*open)()) {
    co_await engine::WaitForSeconds{REOPEN_DELAY};
    (this->*open)();
}

void LobbyManager::OnDestroy() {
    // At shutdown the ads manager may already be gone; asking first avoids calling for an instance
    // that is no longer there.
    if (AdsManager::HasInstance()) AdsManager::instance()->HideBanners();
    // Both subscriptions hold callbacks that capture this, so they are dropped before the lobby
    // goes away.
    m_ticketUpdates.Reset();
    m_startPanel.Reset();
}

void LobbyManager::ShowProgress() {
    if (!labelProgress) return;
    const int nLevel = DataManager::instance()->LEVEL();
    const auto counts = PrefsManager::ClearedStarCounts(nLevel);
    int nStars = 0;
    // counts[n] is the number of stages finished with n stars, so each entry is weighted by its
    // index. With counts of 2, 3, 1 and 4 the sum is 3 * 1 + 1 * 2 + 4 * 3 = 17. Entry 0 would add
    // nothing and is skipped.
    for (std::size_t nStar = 1; nStar < counts.size(); ++nStar) {
        nStars += static_cast<int>(nStar) * counts[nStar];
    }
    // The bracketed code colours the star total, and [-] returns to the label's own colour.
    labelProgress->Text(fmt::format("Stage {0} of {1}   [FFC83D]{2}[-] stars", nLevel,
                                    GameSettings::MAX_LEVEL, nStars));
}

// Runs every frame, but does its work only when the equipped character differs from the last one
// handled.
void LobbyManager::DressBackdrop() {
    const int nChar = DataManager::instance()->EQUIP_CHAR();
    if (nChar == m_nDressedChar) return;
    // Noted before the lookups, so the table and the search through the scene are used once per
    // change and not on every frame.
    m_nDressedChar = nChar;
    const std::shared_ptr<tbChar> pChar = TableManager::instance()->GetTbChar(nChar);
    LobbyBackdrop* backdrop = gameObject().GetEngine().FindObjectOfType<LobbyBackdrop>();
    if (pChar && backdrop != nullptr) backdrop->BodyColor(CharPortrait::BodyColor(pChar->szImage));
}

void LobbyManager::Update() {
    // Comes before the key test, since the early return there ends most frames.
    DressBackdrop();
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    // The message box answers the key itself.
    if (MsgBox::HasInstance() && MsgBox::instance()->IsActiveMsg()) return;
    // One press does one thing: it closes a single panel, and only with none open does it try to
    // exit.
    if (!CloseTopPanel()) OnClickExit();
}

bool LobbyManager::CloseTopPanel() {
    // An address is taken only from a reference that is set; the rest become null and are skipped
    // below. The order of this list decides which panel is closed first when several are active.
    GameObject* const panels[] = {
        m_LevelPanel ? &m_LevelPanel->gameObject() : nullptr,
        m_WeeklyPanel.Get(),
        m_MultiPanel.Get(),
        m_CharPanel ? &m_CharPanel->gameObject() : nullptr,
        m_StarRankPanel.Get(),
        m_QuestRankPanel.Get(),
        m_OptionPanel ? &m_OptionPanel->gameObject() : nullptr,
        m_AdminPanel ? &m_AdminPanel->gameObject() : nullptr,
    };
    for (GameObject* panel : panels) {
        if (panel != nullptr && panel->ActiveSelf()) {
            // The panel is told to close and not simply deactivated, so its own handler can do
            // whatever closing involves.
            panel->SendMessage("OnClickClose");
            return true;
        }
    }
    return false;
}

// ---- panels ----

void LobbyManager::Show(GameObject* panel) {
    if (panel != nullptr) panel->SetActive(true);
}

// Not a silent test: on failure it also puts the login message in the status bar. Call it in
// answer to something the player did, not from a check that repeats.
bool LobbyManager::IsServiceReady() const {
    if (GameServiceManager::HasInstance() && GameServiceManager::instance()->IS_CONNECTED()) {
        return true;
    }
    MsgBox::instance()->ShowStatusBar(eString::SERVICE_LOGIN, 1.5f);
    return false;
}

void LobbyManager::OnClickLevelPanel() {
    if (m_LevelPanel) Show(&m_LevelPanel->gameObject());
}

void LobbyManager::OnClickOpenMultiPanel() {
    Show(m_MultiPanel.Get());
}

void LobbyManager::OnClickOpenWeeklyPanel() {
    if (!IsServiceReady()) return;
    // Set only once the sign-in check has passed, and before the panel is shown, so code that runs
    // on activation already finds the weekly mode.
    GameSettings::instance()->SetMode(GameMode::Weekly);
    Show(m_WeeklyPanel.Get());
}

void LobbyManager::OnClickOpenInvenPanel() {
    if (m_CharPanel) Show(&m_CharPanel->gameObject());
}

void LobbyManager::OnClickOptionPanel() {
    if (m_OptionPanel) Show(&m_OptionPanel->gameObject());
}

void LobbyManager::OnClickAdminPanel() {
    if (m_AdminPanel) Show(&m_AdminPanel->gameObject());
}

void LobbyManager::ShowBoard(GameObject* panel, int nRankNo) {
    // The panel is tested first, so a missing one does not bring up the login message.
    if (panel == nullptr || !IsServiceReady()) return;
    Show(panel);
    // The board is active before it is asked for its ranking. A panel without a RankPanel
    // component is still shown, just not loaded.
    if (RankPanel* board = panel->GetComponent<RankPanel>()) board->View(nRankNo, true, false);
}

void LobbyManager::OnClickOpenStarRankPanel() {
    ShowBoard(m_StarRankPanel.Get(), gRankManager::LEVEL_STAR_RANKNO);
}

void LobbyManager::OnClickOpenQuestRankPanel() {
    ShowBoard(m_QuestRankPanel.Get(), gRankManager::QUEST_RANKNO);
}

void LobbyManager::OnClickExit() {
    RemoteManager::instance()->tryExit();
}

void LobbyManager::OnClickEquipTekko(GameObject* obj) {
    if (obj == nullptr) return;
    // The character's number is read from the slot object's name, so renaming slots changes what
    // gets equipped; a name that yields no number is ignored. The backdrop needs no call here, as
    // Update notices the new character on its next run.
    if (const auto nChar = SlotName::Number(obj->Name()))
        DataManager::instance()->EQUIP_CHAR(*nChar);
}

// ---- quest entry ----

void LobbyManager::InitQuest() {
    DataManager* data = DataManager::instance();
    if (m_Quest.labelLevelLimit) {
        m_Quest.labelLevelLimit->Text("Lv " + std::to_string(QuestManager::LIMIT_LEVEL_QUEST));
    }
    if (m_Quest.objLevelLimit) {
        // The cover is on while the level is below the limit and off from the limit itself, the
        // same comparison that OnClickPlayQuest makes.
        m_Quest.objLevelLimit->SetActive(data->LEVEL() < QuestManager::LIMIT_LEVEL_QUEST);
    }
    data->LoadQuestItemList();
    data->LoadQuestAlphabets();
    if (m_Quest.labelStartGold) {
        m_Quest.labelStartGold->Text(std::to_string(QuestManager::GOLD_PLAY_QUEST));
    }
    // Sets the starting state through the same method that handles later changes, so a player with
    // 0 tickets sees the gold price from the beginning.
    OnActionUpdateTicket(data->TICKET() > 0);
    UpdateQuestStatus();
}

// Shows exactly one of the two prices: the ticket for true, the gold for false.
void LobbyManager::OnActionUpdateTicket(bool bKey) {
    if (m_Quest.objStartTicket) m_Quest.objStartTicket->SetActive(bKey);
    if (m_Quest.objStartGold) m_Quest.objStartGold->SetActive(!bKey);
}

void LobbyManager::UpdateQuestStatus() {
    QuestManager* quest = QuestManager::instance();
    const int nStep = quest->nQUEST_STEP();
    if (m_Quest.labelStep) {
        m_Quest.labelStep->Text(fmt::format("{0}/{1}", nStep, QuestManager::MAX_QUEST_STEP));
    }
    // The step above is shown to everyone; the details below appear only in the admin view.
    if (!Global::IS_ADMIN_VIEW || !m_Quest.labelAdmin) return;
    m_Quest.labelAdmin->Text(fmt::format("Step: {0}/{1}\nGrade: {2}\nCount: {3}\n{4}", nStep,
                                         QuestManager::MAX_QUEST_STEP, quest->nQUEST_GRADE,
                                         quest->nQUEST_STEP_COUNT(), quest->QUEST_NAME));
    m_Quest.labelAdmin->gameObject().SetActive(true);
}

void LobbyManager::OnClickPlayQuest() {
    DataManager* data = DataManager::instance();
    // Checked before paying, so a locked or finished quest costs nothing.
    if (data->LEVEL() < QuestManager::LIMIT_LEVEL_QUEST ||
        QuestManager::instance()->IS_MAX_STEP()) {
        return;
    }
    // The visible price decides the payment, so the player is charged what the button shows. A
    // ticket that cannot be consumed ends the attempt; it does not fall back to gold.
    if (m_Quest.objStartTicket && m_Quest.objStartTicket->ActiveSelf()) {
        if (!data->ConsumeTicket()) return;
    } else {
        if (!data->ConsumeGold(QuestManager::GOLD_PLAY_QUEST)) return;
        // Reached only after the gold has been taken, so failed attempts and ticket starts are not
        // reported.
        AnalyticsHelper::Gold_Key(1);
    }
    CommonManager::instance()->ChangeGameScene(GameMode::Quest);
    SoundManager::instance()->PlaySound(eSound::UI_CLICK, 1.0f);
    // Makes ReopenPanel take its Home branch when the player comes back from the quest.
    GameSettings::eLobbyReturnMode = eLobbyPanel::Home;
}

// ---- review ----

bool LobbyManager::tryShowReviewPanel() {
    if (!PrefsManager::IS_OPEN_REVIEW_PANEL()) return false;
    // Recorded when the panel is opened, not when the player answers it. The result tells
    // ReopenPanel whether a review is now on screen.
    PrefsManager::CONFIRM_REVIEW(true);
    engine::Instantiate(Review::TEMPLATE);
    return true;
}
