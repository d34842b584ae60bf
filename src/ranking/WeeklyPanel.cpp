/*
 * Builds and runs the lobby window for the weekly challenge: a column with the time left, the week
 * buttons, the prizes and a play button, beside a rank board. Build creates the widgets hidden and
 * stores them in the panel's fields; buttons reach their handlers through the message names
 * registered in Awake. Enabling the window refreshes the time, opens this week's board and starts
 * listening for ticket and reward news. A prize is handled in two steps: it is first noted in
 * PrefsManager, then paid by a later Start once the last-week board number has moved on. Opening a
 * board waits for sign-in when the player is not connected.
 */
#include "ranking/WeeklyPanel.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/NumberText.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "modes/GameSettings.h"
#include "ranking/GameServiceManager.h"
#include "ranking/RankPanel.h"
#include "ranking/gRankManager.h"
#include "services/AnalyticsHelper.h"
#include "services/RemoteManager.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;
using Shadow = UIBuilder::Shadow;

namespace {

// The left column's centre. The week buttons stand 80 to either side of it and are 150 wide, which
// leaves a gap of 10 between them.
constexpr float kColumnX = -400.0f;
// Both boards are built at this one place, so one has to be hidden whenever the other is shown.
constexpr Vector2 kBoardAt{190, -20};
constexpr float kBoardWidth = 720.0f;
constexpr double kDaySeconds = 24.0 * 3600.0;
// The game's weeks are those of UTC-7, ending at Sunday 00:00 there.
constexpr double kWeekZoneSeconds = -7.0 * 3600.0;

struct WeekEnd {
    double tLeft;      // seconds from the moment to the end
    std::time_t tEnd;  // the end, in the week's zone
};

// Shifts the moment into the week's zone, takes that day's midnight and adds the days up to the
// next Sunday. For tUtc 0 the zone shows Wednesday 17:00 (tm_wday 3), so the end is four days
// after that midnight and tLeft is 284400 seconds. On a Sunday tm_wday is 0 and a full seven days
// are added, so tLeft stays above zero.
WeekEnd EndOfWeek(double tUtc) {
    const double t = tUtc + kWeekZoneSeconds;
    // Floor rather than a cast, which would round moments before 1970 up towards zero.
    const auto tWhole = static_cast<std::time_t>(std::floor(t));
    std::tm day{};
    // The shift is already in the number, so the UTC conversion gives the zone's weekday whatever
    // the device's own time zone.
    gmtime_r(&tWhole, &day);
    const double tMidnight = std::floor(t / kDaySeconds) * kDaySeconds;
    const double tEnd = tMidnight + (7 - day.tm_wday) * kDaySeconds;
    return {tEnd - t, static_cast<std::time_t>(tEnd)};
}

void RewardTable(GameObject& parent) {
    GameObject& box = UIBuilder::Node("objRewards", parent, {kColumnX, 20});
    UIBuilder::Sprite(box, ShapeKind::RoundedBox, {320, 180}, UIBuilder::kInk, 1);
    UIBuilder::Label(box, "labelCaption", {0, 62}, "Top 3 of the week", 24, UIBuilder::kGold, 6,
                     Shadow::Soft, Anchor::Center, true);
    UIBuilder::Label(box, "labelPlaces", {-110, -20}, "1st\n2nd\n3rd", 24, Color::White(), 6,
                     Shadow::Soft, Anchor::Left, true);
    // The coins stand at y 8, -20 and -48, centred on the -20 of the three-line labels so that
    // each lines up with its place.
    for (int i = 0; i < 3; ++i) {
        LobbyStyle::CoinIcon(box, "sprCoin", {-10, 8.0f - 28.0f * static_cast<float>(i)}, 22, 4);
    }
}

}  // namespace

// Fills the panel's public fields as it goes; the other methods read them later. The texts that
// depend on time or prizes start empty and are set in OnEnable and Start.
WeeklyPanel* WeeklyPanel::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& window = UIBuilder::Node("WeeklyPanel", parent);
    auto* panel = window.AddComponent<WeeklyPanel>();
    GameObject& frame =
        LobbyStyle::Window(window, "Window", {1200, 600}, "Weekly Challenge", nDepth, window);
    const Color ink = UIBuilder::kInk;

    panel->labelLeftTime = UIBuilder::Label(frame, "labelLeftTime", {kColumnX, 222}, "", 28, ink, 6,
                                            Shadow::Soft, Anchor::Center, true);
    panel->labelAdminWeekNo =
        UIBuilder::Label(frame, "labelAdminWeekNo", {kColumnX, 188}, "", 20, UIBuilder::kGrey);
    // A button finds its handler by this string on the window, so it must match a name registered
    // in Awake.
    UIBuilder::Button(frame, "btnThisWeek", {kColumnX - 80, 148}, {150, 56}, UIBuilder::kBlue,
                      "This Week", &window, "OnClickChangeCurWeek", {}, {.nFontSize = 24});
    // The button's object is kept, not just created, because Start may have to hide it.
    panel->objLastWeekBtn = &UIBuilder::Button(frame, "objLastWeekBtn", {kColumnX + 80, 148},
                                               {150, 56}, UIBuilder::kPurple, "Last Week", &window,
                                               "OnClickChangeLastWeek", {}, {.nFontSize = 24})
                                 ->gameObject();

    RewardTable(frame);
    // Left empty here; Start writes three lines into it, one for each place of RewardTable, so
    // font size and height match the labels there.
    panel->labelRewardGold =
        UIBuilder::Label(frame, "labelRewardGold", {kColumnX + 120, 0}, "", 24, UIBuilder::kGold, 6,
                         Shadow::Soft, Anchor::Right, true);
    panel->labelRewardGold->Alignment(engine::UITextAlignment::Right);

    GameObject& reward = UIBuilder::Node("objMyReward", frame, {kColumnX, -118});
    UIBuilder::Sprite(reward, ShapeKind::RoundedBox, {320, 70}, UIBuilder::kGold, 1);
    UIBuilder::Label(reward, "labelCaption", {-60, 0}, "Your reward", 24, ink, 6, Shadow::Soft,
                     Anchor::Center, true);
    LobbyStyle::CoinIcon(reward, "sprCoin", {50, 0}, 30, 3);
    panel->m_MyReward.labelGold = UIBuilder::Label(reward, "labelGold", {72, 0}, "", 26, ink, 6,
                                                   Shadow::Soft, Anchor::Left, true);
    // Kept as the root of the whole box, so that one SetActive shows or hides caption, coin and
    // amount together.
    panel->m_MyReward.objRoot = &reward;
    reward.SetActive(false);

    // The two ways in: one of them is shown, by whether a ticket is there to spend.
    const Vector2 play{kColumnX, -222};
    engine::UIButton* byTicket =
        UIBuilder::Button(frame, "objTicketBtn", play, {300, 84}, UIBuilder::kGreen, "Play",
                          &window, "OnClickPlayByTicket", {}, {.nFontSize = 36});
    LobbyStyle::TicketIcon(byTicket->gameObject(), "sprTicket", {100, 2}, 34, 8);
    panel->objTicketBtn = &byTicket->gameObject();
    engine::UIButton* byGold =
        UIBuilder::Button(frame, "objGoldBtn", play, {300, 84}, UIBuilder::kGreen, "Play", &window,
                          "OnClickPlayByGold", {}, {.nFontSize = 36});
    LobbyStyle::CoinIcon(byGold->gameObject(), "sprCoin", {100, 10}, 30, 8);
    // The price shown is the same constant that OnClickPlayByGold takes, so the two cannot drift
    // apart.
    panel->labelStartGold =
        UIBuilder::Label(byGold->gameObject(), "labelStartGold", {100, -18},
                         std::to_string(GameSettings::GOLD_WEEKLY_PLAY), 20, Color::White(), 9);
    panel->objGoldBtn = &byGold->gameObject();

    panel->m_RankPanelCur =
        RankPanel::Build(frame, "m_RankPanelCur", kBoardAt, kBoardWidth, nDepth + 1);
    panel->m_RankPanelCur->SetTitle("This Week");
    panel->m_RankPanelCur->colorBg = Color::Rgb(0xE4F0FF);
    panel->m_RankPanelLast =
        RankPanel::Build(frame, "m_RankPanelLast", kBoardAt, kBoardWidth, nDepth + 1);
    panel->m_RankPanelLast->SetTitle("Last Week");
    panel->m_RankPanelLast->colorBg = Color::Rgb(0xEDE6FF);
    // The current week's board is the one OnEnable opens, so the other starts hidden.
    panel->m_RankPanelLast->gameObject().SetActive(false);
    window.SetActive(false);
    return panel;
}

// These names are the ones the buttons in Build were given; renaming one side alone leaves a
// button without its handler.
void WeeklyPanel::Awake() {
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
    RegisterMessage("OnClickChangeCurWeek", [this] { OnClickChangeCurWeek(); });
    RegisterMessage("OnClickChangeLastWeek", [this] { OnClickChangeLastWeek(); });
    RegisterMessage("OnClickPlayByTicket", [this] { OnClickPlayByTicket(); });
    RegisterMessage("OnClickPlayByGold", [this] { OnClickPlayByGold(); });
}

// Runs each time the window is shown, so the week and the board are brought up to date even when
// the panel was built long before.
void WeeklyPanel::OnEnable() {
    CommonManager::instance()->HideRemotePanels();
    UpdateLeftTime();
    OnClickChangeCurWeek();
    // The play buttons are set from the current ticket count first, since the subscription below
    // reports only what happens afterwards.
    OnActionUpdateTicket(DataManager::instance()->TICKET() > 0);
    m_ticketUpdates = engine::Subscription(DataManager::ActionUpdateTicket,
                                           [this](bool bKey) { OnActionUpdateTicket(bKey); });
    m_weeklyReward = engine::Subscription(RankPanel::ActionWeeklyReward,
                                          [this](int nRank) { OnActionWeeklyReward(nRank); });
}

// Drops just what OnEnable subscribed. The sign-in waits are separate and end on sign-in, on close
// or on destruction.
void WeeklyPanel::OnDisable() {
    m_ticketUpdates.Reset();
    m_weeklyReward.Reset();
}

// The sign-in callbacks hold a plain this pointer, so they must not outlive the panel.
void WeeklyPanel::OnDestroy() {
    m_connectedCur.Reset();
    m_connectedLast.Reset();
}

// Without a last-week board there is neither a button for it nor an attempt to pay a noted prize.
void WeeklyPanel::Start() {
    if (gRankManager::WEEKLY_LAST_RANK_DISABLE) {
        if (objLastWeekBtn) objLastWeekBtn->SetActive(false);
    } else {
        tryReceiveReward();
    }
    if (labelRewardGold) {
        const auto& reward = GameSettings::REWARD;
        labelRewardGold->Text(fmt::format("{0}\n{1}\n{2}", GroupThousands(reward[0]),
                                          GroupThousands(reward[1]), GroupThousands(reward[2])));
    }
}

std::string WeeklyPanel::LeftTimeText(double tUtc) {
    const WeekEnd end = EndOfWeek(tUtc);
    const auto nLeft = static_cast<long long>(end.tLeft);
    // Whole days, then the whole hours of what remains; minutes are cut off. 284400 seconds read
    // as "3d 7h".
    return fmt::format("Left Time : {0}d {1}h", nLeft / 86400, nLeft % 86400 / 3600);
}

// Takes the clock once and uses it for the week number, the label and the log line, so they agree
// even at the turn of a week.
void WeeklyPanel::UpdateLeftTime() {
    const double tNow = engine::Time::WallNow();
    const int nWeek = GameSettings::WeekOfYear(tNow);
    GameSettings::WEEK_OF_YEAR(nWeek);
    if (labelLeftTime) labelLeftTime->Text(LeftTimeText(tNow));
    if (labelAdminWeekNo) {
        labelAdminWeekNo->Text("Week " + std::to_string(nWeek));
        labelAdminWeekNo->gameObject().SetActive(Global::IS_ADMIN_VIEW);
    }
    const WeekEnd end = EndOfWeek(tNow);
    const auto nLeft = static_cast<long long>(end.tLeft);
    std::tm endDay{};
    // tEnd is already in the week's zone, so a plain UTC conversion prints that zone's date.
    gmtime_r(&end.tEnd, &endDay);
    engine::Log::Debug("> Update Date[{0}] : {1} {2}:{3}, {4:04}-{5:02}-{6:02}", nWeek,
                       nLeft / 86400, nLeft % 86400 / 3600, nLeft % 3600 / 60,
                       endDay.tm_year + 1900, endDay.tm_mon + 1, endDay.tm_mday);
}

// ---- boards ----

void WeeklyPanel::OpenWhenSignedIn(void (WeeklyPanel::*open)(), engine::Subscription& waiting,
                                   void (WeeklyPanel::*connected)()) {
    // HasInstance is asked first, so a missing service manager counts as not signed in.
    if (GameServiceManager::HasInstance() && GameServiceManager::instance()->IS_CONNECTED()) {
        (this->*open)();
        return;
    }
    MsgBox::instance()->ShowStatusBar(eString::SERVICE_LOGIN, 1.5f);
    // Repeated clicks while signed out show the message again but keep a single wait per board.
    if (!waiting.Active()) {
        waiting = engine::Subscription(GameServiceManager::ActionServiceConnected,
                                       [this, connected] { (this->*connected)(); });
    }
}

void WeeklyPanel::OnClickChangeCurWeek() {
    OpenWhenSignedIn(&WeeklyPanel::OpenCurRankPanel, m_connectedCur,
                     &WeeklyPanel::OnActionServiceConnectedCur);
}

void WeeklyPanel::OnClickChangeLastWeek() {
    OpenWhenSignedIn(&WeeklyPanel::OpenLastRankPanel, m_connectedLast,
                     &WeeklyPanel::OnActionServiceConnectedLast);
}

void WeeklyPanel::OnActionServiceConnectedCur() {
    // The wait is ended before the board opens, so a later sign-in does not switch the view again.
    m_connectedCur.Reset();
    OpenCurRankPanel();
}

void WeeklyPanel::OnActionServiceConnectedLast() {
    m_connectedLast.Reset();
    OpenLastRankPanel();
}

void WeeklyPanel::OpenCurRankPanel() {
    // The prize box is cleared with every opening of this board; OnActionWeeklyReward brings it
    // back when a prize is reported.
    if (m_MyReward.objRoot) m_MyReward.objRoot->SetActive(false);
    if (!m_RankPanelCur) return;
    if (m_RankPanelLast) m_RankPanelLast->gameObject().SetActive(false);
    m_RankPanelCur->gameObject().SetActive(true);
    m_RankPanelCur->View(GameSettings::GetWeeklyCurRankNo(), true, false);
}

void WeeklyPanel::OpenLastRankPanel() {
    if (!m_RankPanelLast) return;
    if (m_RankPanelCur) m_RankPanelCur->gameObject().SetActive(false);
    m_RankPanelLast->gameObject().SetActive(true);
    m_RankPanelLast->View(GameSettings::GetWeeklyLastRankNo(), true, false);
}

// ---- reward ----

void WeeklyPanel::OnActionWeeklyReward(int nMyRank) {
    // Ranks count from 1 and the table from 0: rank 2 reads REWARD[1]. This check keeps the index
    // below inside the table.
    if (nMyRank < 1 || nMyRank > static_cast<int>(GameSettings::REWARD.size())) return;
    // A reward already noted is kept until it is paid.
    if (PrefsManager::DB_WEEKLY_REWARD_GOLD() == 0) {
        // The week is stored along with the gold because tryReceiveReward compares it with the
        // then current last-week number.
        PrefsManager::DB_WEEKLY_REWARD_WEEK(GameSettings::GetWeeklyLastRankNo());
        PrefsManager::DB_WEEKLY_REWARD_GOLD(
            GameSettings::REWARD[static_cast<std::size_t>(nMyRank - 1)]);
    }
    if (m_MyReward.labelGold) {
        // Reads the stored amount rather than the table, so a prize kept from earlier shows the
        // sum that will really be paid.
        m_MyReward.labelGold->Text(GroupThousands(PrefsManager::DB_WEEKLY_REWARD_GOLD()));
    }
    if (m_MyReward.objRoot) m_MyReward.objRoot->SetActive(true);
}

// Pays a prize noted by OnActionWeeklyReward. A zero week or no gold means that nothing is
// pending.
void WeeklyPanel::tryReceiveReward() {
    const int nLastRankNo = GameSettings::GetWeeklyLastRankNo();
    const int nWeek = PrefsManager::DB_WEEKLY_REWARD_WEEK();
    const int nGold = PrefsManager::DB_WEEKLY_REWARD_GOLD();
    engine::Log::Debug("> try Receive Weekly Reward : {0}, {1}, {2}", nLastRankNo, nWeek, nGold);
    // Paid from the week after the one it was noted in.
    if (nWeek == 0 || nWeek == nLastRankNo || nGold <= 0) return;
    MsgBox::instance()->ShowMsgBox("Weekly Reward : " + GroupThousands(nGold), MsgType::MB_OK);
    DataManager* data = DataManager::instance();
    data->IncreaseGold(nGold);
    AnalyticsHelper::Weekly_Reward(nGold, data->SERVICE_USER_NAME());
    // Clearing both values is what makes the payment happen once; the next Start then stops at the
    // check above.
    PrefsManager::DB_WEEKLY_REWARD_WEEK(0);
    PrefsManager::DB_WEEKLY_REWARD_GOLD(0);
}

// ---- play ----

void WeeklyPanel::OnActionUpdateTicket(bool bKey) {
    // Exactly one of the two play buttons is active, as they occupy the same spot.
    if (objTicketBtn) objTicketBtn->SetActive(bKey);
    if (objGoldBtn) objGoldBtn->SetActive(!bKey);
}

void WeeklyPanel::OnClickPlayByTicket() {
    // The ticket is taken here, at the click; when none is left the player gets a message and
    // stays in the lobby.
    if (!DataManager::instance()->ConsumeTicket()) {
        MsgBox::instance()->ShowStatusBar("Not enough Key", 3.0f);
        return;
    }
    GotoWeeklyGame();
}

void WeeklyPanel::OnClickPlayByGold() {
    // A refused payment ends the click here, before anything is reported or started.
    if (!DataManager::instance()->ConsumeGold(GameSettings::GOLD_WEEKLY_PLAY)) return;
    AnalyticsHelper::Gold_Key(2);
    GotoWeeklyGame();
}

void WeeklyPanel::GotoWeeklyGame() {
    GameSettings* settings = GameSettings::instance();
    if (!settings->SetWeeklyCurStageNo()) return;
    CommonManager::instance()->ChangeGameScene(GameMode::Weekly);
    GameSettings::eLobbyReturnMode = eLobbyPanel::Weekly;
}

void WeeklyPanel::OnClickClose() {
    // With the waits dropped, a sign-in that completes later does not open a board behind the
    // closed window.
    m_connectedCur.Reset();
    m_connectedLast.Reset();
    // Hiding the window also ends the ticket and reward subscriptions through OnDisable.
    gameObject().SetActive(false);
    // Counterpart of HideRemotePanels in OnEnable.
    RemoteManager::instance()->ShowRemotePanel();
}
