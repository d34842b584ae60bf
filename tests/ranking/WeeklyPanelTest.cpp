/*
 * Checks the weekly panel against a clock the tests set: when a week turns, when a reward for last
 * week is noted and paid, what starting the weekly stage costs and which board a lobby button
 * opens. Weekly boards are numbered 200 plus the week, so moving the clock changes the board.
 * VisitWeekly sets the time, enters the lobby anew and waits for the board, while Post puts times
 * on a chosen week. Rewards pass through the stored preferences: viewing last week's board writes
 * a note, and a visit in a later week pays it.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "data/DataManager.h"
#include "data/LocalTime.h"
#include "engine/ui/UILabel.h"
#include "ranking/RankPanel.h"
#include "ranking/WeeklyPanel.h"
#include "tables/TableManager.h"
#include "ui/LevelPanel.h"
#include "ui/LevelSlot.h"
#include "ui/LobbyFixture.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// Builds the time with timegm, which reads the fields as UTC, so results don't depend on the
// machine's time zone. tm counts years from 1900 and months from 0, hence the two subtractions.
double Utc(int nYear, int nMonth, int nDay, int nHour, int nMinute = 0) {
    std::tm t{};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMinute;
    return static_cast<double>(timegm(&t));
}

// Wednesdays at noon of weeks 10, 11 and 12 of 2027 (1 January 2027 is a Friday).
const double kWeek10 = Utc(2027, 3, 3, 12);
const double kWeek11 = Utc(2027, 3, 10, 12);
const double kWeek12 = Utc(2027, 3, 17, 12);

WeeklyPanel& Weekly(LobbyGame& g) {
    return *g.Lobby().m_WeeklyPanel->GetComponent<WeeklyPanel>();
}

// A new lobby visit at that moment, with the weekly panel opened and its board loaded.
WeeklyPanel& VisitWeekly(LobbyGame& g, double tNow) {
    // The clock is set before the lobby is entered, so the new visit works out its week from the
    // new time.
    g.game.Clock().Set(tNow);
    CommonManager::instance()->ChangeScene("Lobby");
    g.game.RunFrames(3);
    g.Lobby().OnClickOpenWeeklyPanel();
    // Looked up after the scene change so that it belongs to the new lobby. Don't carry a panel
    // reference from one visit to the next.
    WeeklyPanel& panel = Weekly(g);
    EXPECT_TRUE(g.game.RunUntil([&] { return !panel.m_RankPanelCur->IsLoading(); }, 20));
    return panel;
}

void Post(LobbyGame& g, int nRankNo, const std::string& player, std::int64_t nTime) {
    const std::string& id = gRankManager::instance()->Boards().at(nRankNo).szId;
    // MergeScore takes the board number because the packing of the country differs between weekly
    // boards.
    const std::int64_t nValue = gRankManager::MergeScore(nRankNo, nTime);
    ASSERT_TRUE(g.Services().PostScores(
        id, {{.value = nValue, .playerId = player, .displayName = player}}));
}

}  // namespace

// Midnight at UTC minus seven is 07:00 UTC, and 7 March 2027 is a Sunday. At 07:00 a full seven
// days remain and week 11 begins; at 09:00 two hours are gone, leaving 6d 22h. At 06:59 one minute
// of week 10 is left, which shows as 0d 0h because minutes are dropped.
TEST(WeeklyPanel, TheWeekEndsAtSundayMidnightInUtcMinusSeven) {
    struct Case {
        double tNow;
        const char* left;
        int nWeek;
    };
    for (const Case& c : {Case{Utc(2027, 3, 7, 9), "Left Time : 6d 22h", 11},
                          Case{Utc(2027, 3, 7, 7), "Left Time : 7d 0h", 11},
                          Case{Utc(2027, 3, 7, 6, 59), "Left Time : 0d 0h", 10},
                          Case{Utc(2027, 3, 6, 12), "Left Time : 0d 19h", 10}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(WeeklyPanel::LeftTimeText(c.tNow), c.left);
        LobbyGame g({.signIn = true});
        g.game.Clock().Set(c.tNow);
        g.Click("LobbyManager/Home/btnWeekly");
        WeeklyPanel& panel = Weekly(g);
        EXPECT_TRUE(TextOf(panel.labelLeftTime.Get()).starts_with("Left Time : "));
        EXPECT_EQ(GameSettings::WEEK_OF_YEAR(), c.nWeek);
        EXPECT_EQ(panel.m_RankPanelCur->m_nRankNo, 200 + c.nWeek);
    }
}

// The local services must turn over at the same moment as the panel, or scores would land in a
// different week from the one shown. Weeks are compared with each other, so the number they count
// from doesn't matter.
TEST(WeeklyPanel, TheLocalServicesTurnTheirWeekWithTheGame) {
    testing_support::HeadlessGame game;
    const auto weekAt = [&](double t) {
        game.Clock().Set(t);
        return platform::LocalGameServices::CurrentWeek();
    };
    const std::int64_t nWeek = weekAt(Utc(2027, 3, 7, 7));
    EXPECT_EQ(weekAt(Utc(2027, 3, 7, 6, 59)), nWeek - 1);
    EXPECT_EQ(weekAt(Utc(2027, 3, 8, 0)), nWeek);
    // The last minute before the next turn, seven days after the first check, still belongs to the
    // same week.
    EXPECT_EQ(weekAt(Utc(2027, 3, 14, 6, 59)), nWeek);
    EXPECT_EQ(weekAt(Utc(2027, 3, 14, 7)), nWeek + 1);
}

TEST(WeeklyPanel, SecondLastWeekIsPaidOnceFromTheWeekAfter) {
    LobbyGame g({.store = [] { PrefsManager::DB_GOLD(100); }, .signIn = true});
    const std::string me = g.Services().User().id;
    // Lower times win, so 1000 beats 1500 and the player comes second in week 10. Second place is
    // worth 5000.
    Post(g, 210, "rival", 1000);
    Post(g, 210, me, 1500);
    Post(g, 211, me, 900);  // first this week: nothing to note

    WeeklyPanel* panel = &VisitWeekly(g, kWeek11);
    // Leading the running week notes nothing; a reward comes only from the board of the week
    // before.
    EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_GOLD(), 0);
    // Loading last week's board is what writes the note: board 210 and the gold for the place
    // reached.
    panel->OnClickChangeLastWeek();
    ASSERT_TRUE(g.game.RunUntil([&] { return !panel->m_RankPanelLast->IsLoading(); }, 20));
    EXPECT_EQ(panel->m_RankPanelLast->m_nRankNo, 210);
    EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_WEEK(), 210);
    EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_GOLD(), 5000);
    EXPECT_TRUE(Shown(panel->m_MyReward.objRoot.Get()));
    EXPECT_EQ(TextOf(panel->m_MyReward.labelGold.Get()), "5,000");

    // Still week 11: noted, not paid.
    VisitWeekly(g, kWeek11);
    EXPECT_FALSE(g.BoxShown());
    EXPECT_EQ(DataManager::instance()->GOLD(), 100);

    // Week 12: paid at the first opening, and the note is gone from the store.
    VisitWeekly(g, kWeek12);
    EXPECT_TRUE(g.BoxShown());
    // The starting 100 plus the 5000 that was noted.
    EXPECT_EQ(DataManager::instance()->GOLD(), 5100);
    EXPECT_EQ(g.Events("Weekly_Reward", "Gold"), std::vector<std::int64_t>{5000});
    EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_WEEK(), 0);
    EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_GOLD(), 0);
    // The message box is closed first, so that BoxShown after the next visit can only mean a new
    // one.
    MsgBox::instance()->HideMsg();

    VisitWeekly(g, kWeek12);
    EXPECT_FALSE(g.BoxShown());
    EXPECT_EQ(DataManager::instance()->GOLD(), 5100);
}

// Places 1 to 3 earn 10000, 5000 and 1000, and place 4 earns nothing. A note still waiting wins
// over a new one: with 10000 noted for board 208, coming second leaves both its week and its gold
// as they were.
TEST(WeeklyPanel, ARewardAlreadyNotedIsKept) {
    struct Case {
        int nPendingWeek, nPendingGold, nPlace;
        int nWeek, nGold;  // noted afterwards
    };
    for (const Case& c : {Case{0, 0, 1, 210, 10000}, Case{0, 0, 3, 210, 1000},
                          Case{208, 10000, 2, 208, 10000}, Case{0, 0, 4, 0, 0}}) {
        SCOPED_TRACE(c.nPlace);
        LobbyGame g({.signIn = true});
        VisitWeekly(g, kWeek11);
        // Written after the visit, because opening the panel in week 11 could pay out a note from
        // week 8 before the call under test.
        PrefsManager::DB_WEEKLY_REWARD_WEEK(c.nPendingWeek);
        PrefsManager::DB_WEEKLY_REWARD_GOLD(c.nPendingGold);
        RankPanel::ActionWeeklyReward(c.nPlace);
        EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_WEEK(), c.nWeek);
        EXPECT_EQ(PrefsManager::DB_WEEKLY_REWARD_GOLD(), c.nGold);
        EXPECT_EQ(Shown(Weekly(g).m_MyReward.objRoot.Get()), c.nGold > 0);
    }
}

// A ticket is used first, and the gold button appears only when none is left. Starting for gold
// costs 300, so 500 leaves 200, while 299 is one short: the lobby stays and nothing is taken.
TEST(WeeklyPanel, StartsThisWeeksStageForATicketOrGold) {
    struct Case {
        int nTicket, nGold;
        const char* scene;
        int nTicketAfter, nGoldAfter;
        std::vector<std::int64_t> goldStarts;
    };
    for (const Case& c : {Case{2, 0, "Game", 1, 0, {}}, Case{0, 500, "Game", 0, 200, {2}},
                          Case{0, 299, "Lobby", 0, 299, {}}}) {
        SCOPED_TRACE(c.nGold);
        LobbyGame g({.store =
                         [&] {
                             PrefsManager::USER_TICKET(c.nTicket);
                             PrefsManager::USER_TICKET_LAST_TIME(
                                 LocalTime::DateTimeText(engine::Time::WallNow()));
                             PrefsManager::DB_GOLD(c.nGold);
                         },
                     .signIn = true});
        g.Lobby().OnClickOpenWeeklyPanel();
        g.game.RunFrames(2);
        WeeklyPanel& panel = Weekly(g);
        EXPECT_EQ(Shown(panel.objTicketBtn.Get()), c.nTicket > 0);
        EXPECT_EQ(Shown(panel.objGoldBtn.Get()), c.nTicket == 0);
        g.Click(c.nTicket > 0 ? *panel.objTicketBtn : *panel.objGoldBtn);
        EXPECT_EQ(g.Scene(), c.scene);
        EXPECT_EQ(DataManager::instance()->TICKET(), c.nTicketAfter);
        EXPECT_EQ(DataManager::instance()->GOLD(), c.nGoldAfter);
        // The event is sent only for a start paid with gold; a ticket or a refused start leaves
        // the list empty.
        EXPECT_EQ(g.Events("Gold_Key", "Mode"), c.goldStarts);
        // Compared as a string, since two const char pointers would compare addresses rather than
        // text.
        if (std::string(c.scene) == "Game") {
            EXPECT_EQ(GameSettings::instance()->STAGE_NO(),
                      GameSettings::WeeklyStageNo(GameSettings::WEEK_OF_YEAR()));
            EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Weekly);
            EXPECT_EQ(GameSettings::eLobbyReturnMode, eLobbyPanel::Weekly);
        }
    }
}

TEST(WeeklyPanel, EachLobbyButtonOpensItsBoard) {
    LobbyGame g({.store = [] { PrefsManager::DB_LEVEL(20); }, .signIn = true});
    // The first ranked stage the player has reached.
    int nStage = 1;
    while (nStage <= 20 && TableManager::instance()->GetTbStageRankNo(nStage) == 0) ++nStage;
    // Reaching 21 would mean that no stage within the player's level has a board.
    ASSERT_LE(nStage, 20);
    LevelPanel& level = *g.Lobby().m_LevelPanel;
    g.Lobby().OnClickLevelPanel();
    g.game.RunFrames(2);
    // Opens the stage board before the loop, which is why the first case has no button to press.
    level.OnClickRank(&engine::Find("LevelSlot_" + std::to_string(nStage))
                           ->GetComponent<LevelSlot>()
                           ->gameObject());

    struct Case {
        const char* button;  // "" for the level panel's stage board
        const RankPanel* panel;
        int nRankNo;
    };
    // The order of the cases matters. From the second on, a case first goes back from the panel
    // the one before left open, and the weekly case comes last because the game mode is checked
    // after the loop.
    for (const Case& c :
         {Case{"", level.m_RankPanel.Get(), TableManager::instance()->GetTbStageRankNo(nStage)},
          Case{"btnStarRank", g.Lobby().m_StarRankPanel->GetComponent<RankPanel>(), 99},
          Case{"btnQuestRank", g.Lobby().m_QuestRankPanel->GetComponent<RankPanel>(), 98},
          Case{"btnWeekly", Weekly(g).m_RankPanelCur.Get(),
               200 + GameSettings::WeekOfYear(g.game.Clock().Now())}}) {
        SCOPED_TRACE(c.nRankNo);
        if (*c.button) {
            g.Back();  // the panel open before
            g.Click(std::string("LobbyManager/Home/") + c.button);
        }
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_EQ(c.panel->m_nRankNo, c.nRankNo);
        EXPECT_TRUE(g.game.RunUntil([&] { return !c.panel->IsLoading(); }, 20));
    }
    EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Weekly);
}
