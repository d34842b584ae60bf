/*
 * Tests the online panel without an opponent. A search is pointed at a place where nobody answers,
 * and what would follow from the network is played by invoking SyncManager's actions by hand.
 * Changes to the platform services are made in the store callback, before the lobby takes hold of
 * them. The tests then read the panel's labels, toggles and buttons together with SyncManager's
 * STATE, which has to be Inactive again once a room is left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "app/GameString.h"
#include "app/Global.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIToggle.h"
#include "multi/SyncManager.h"
#include "ui/LobbyFixture.h"
#include "ui/MultiPanel.h"

using ui_test::LobbyGame;
using ui_test::LobbyOptions;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// A player of that level and gold, with whatever else the test stores.
LobbyOptions Player(int nLevel, int nGold, std::function<void()> more = {}) {
    // Level, gold and the extra callback are copied into the lambda, because the returned options
    // outlive this call. The extra callback runs last, so it may override the level or the gold.
    return {.store = [=] {
        PrefsManager::DB_LEVEL(nLevel);
        PrefsManager::DB_GOLD(nGold);
        if (more) more();
    }};
}

// Opened the way the player opens it: the lobby's Online button.
MultiPanel& Open(LobbyGame& g) {
    // The lobby holds the panel as a plain object, so the component is fetched from it. The
    // reference is good only while this game and its lobby last.
    g.Click("LobbyManager/Home/btnMulti");
    MultiPanel* panel = g.Lobby().m_MultiPanel->GetComponent<MultiPanel>();
    EXPECT_TRUE(Shown(panel));
    return *panel;
}

// Both before the lobby opens: configuring remakes the services, and the lobby holds some.

// The matchmaking service is somewhere nobody answers: a search starts and finds nothing.
void NoMatchmaker() {
    // Starts from a copy of the present configuration, since Configure takes a whole one: only the
    // one field differs and the rest stays as the fixture set it.
    platform::PlatformConfig config = platform::PlatformServices::Get().Config();
    config.matchmakerUrl = "http://127.0.0.1:9";
    platform::PlatformServices::Get().Configure(config);
}

void SetReachability(platform::Reachability reachability) {
    platform::PlatformConfig config = platform::PlatformServices::Get().Config();
    config.reachability = reachability;
    platform::PlatformServices::Get().Configure(config);
}

const std::string& Text(eString id) {
    return GameString::instance()->GetString(id);
}

Match State() {
    return SyncManager::instance()->STATE;
}

int Packed(int nTotal, int nWin, int nDraw) {
    // The total takes bits 0 to 10, the wins 11 to 20 and the draws start at bit 21. 5, 3 and 1
    // give 5 + 6144 + 2097152 = 2103301. Totals may go up to 2047 and wins up to 1023 before they
    // run into the next field; draws up to 1023 still fit a signed int.
    return nTotal | nWin << 11 | nDraw << 21;
}

// nGrade counts from 0 while the objects' names count from 1: index 0 is Grade_1.
engine::GameObject& Grade(MultiPanel& panel, int nGrade) {
    return panel.transGrades[static_cast<std::size_t>(nGrade)]->gameObject();
}

// The toggle's own state, which is held apart from m_nSelGrade; the tests compare both, as the two
// have to agree.
bool GradeOn(MultiPanel& panel, int nGrade) {
    return panel.transGrades[static_cast<std::size_t>(nGrade)]->Value();
}

}  // namespace

TEST(MultiPanel, TheOnlineButtonOpensTheGradesWithStakesAndLocks) {
    // Level 30 lies between the limits of 25 and 97, so the first grade is open and the other two
    // are locked.
    LobbyGame g(Player(30, 100, [] { PrefsManager::MULTI_USE_HP_ITEM(true); }));
    ASSERT_TRUE(Shown(g.Lobby().objMultiBtn.Get()));
    MultiPanel& panel = Open(g);

    EXPECT_EQ(TextOf(panel.labelMaxPlayer.Get()), "Max Player : 2");
    EXPECT_EQ(TextOf(panel.labelRoomName.Get()), "Selected 0");
    EXPECT_EQ(TextOf(panel.labelIsHost.Get()), "");
    EXPECT_EQ(TextOf(panel.labelHpGold.Get()), "50");
    EXPECT_TRUE(panel.tgHpItem->Value());
    EXPECT_TRUE(Shown(panel.objJoinBtn.Get()));
    EXPECT_TRUE(Shown(panel.objExitBtn.Get()));
    EXPECT_FALSE(Shown(panel.objCancelBtn.Get()));
    EXPECT_FALSE(Shown(panel.labelTime.Get()));
    EXPECT_FALSE(Shown(panel.m_Admin.objRoot.Get()));

    struct Case {
        const char* limit;
        bool bLocked;
        const char* gold;
    };
    const Case cases[] = {
        {"LEVEL 25", false, "50"}, {"LEVEL 97", true, "200"}, {"LEVEL 97", true, "500"}};
    for (int i = 0; i < GameSettings::MAX_MULTI_GRADE; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& grade = Grade(panel, i);
        EXPECT_EQ(grade.Name(), "Grade_" + std::to_string(i + 1));
        engine::GameObject* limit = grade.Find("LevelLimit");
        ASSERT_NE(limit, nullptr);
        // The limit's text is filled in for the open grade too; only whether it shows depends on
        // the level.
        EXPECT_EQ(TextOf(limit->GetComponent<engine::UILabel>()), cases[i].limit);
        EXPECT_EQ(Shown(limit), cases[i].bLocked);
        EXPECT_EQ(TextOf(grade.Find("GoldLabel")->GetComponent<engine::UILabel>()), cases[i].gold);
        EXPECT_EQ(GradeOn(panel, i), i == 0);
    }

    // The lock takes the press; the open grade stays selected when pressed again.
    g.Click(Grade(panel, 1));
    g.Click(Grade(panel, 0));
    EXPECT_EQ(panel.m_nSelGrade, 0);
    EXPECT_TRUE(GradeOn(panel, 0));
    EXPECT_FALSE(GradeOn(panel, 1));

    // The stored choice was true, so this click turns it off, and the new value has to be in the
    // preferences at once.
    g.Click(panel.tgHpItem->gameObject());
    EXPECT_FALSE(PrefsManager::MULTI_USE_HP_ITEM());
    g.Back();
    // Closing hides the panel and does not destroy it, so the reference can still be asked.
    EXPECT_FALSE(Shown(&panel));
}

TEST(MultiPanel, ALaunchAsksForItAndTheLobbyReopensItAfterARace) {
    EXPECT_TRUE(LobbyManager::IsPanelName("multi"));
    // The request is made before any game exists and is met when the lobby opens.
    LobbyManager::OpenAtStart("multi");
    {
        // The block ends this game before the next one is made, so that two never run side by
        // side.
        LobbyGame g;
        EXPECT_TRUE(Shown(g.Lobby().m_MultiPanel.Get()));
    }
    LobbyGame g({.returnTo = eLobbyPanel::MUlti});
    // After a race the panel comes back with a delay, so the test runs that long before it looks.
    g.Seconds(LobbyManager::REOPEN_DELAY);
    EXPECT_TRUE(Shown(g.Lobby().m_MultiPanel.Get()));
}

// By keys: the focus skips the locked grades, Enter joins, Escape closes.
TEST(MultiPanel, TheKeysReachTheOpenGradesAndJoin) {
    // 10 gold is below the stake of 50, so Enter on the join button ends in a refusal. That proves
    // the press arrived without starting a search.
    LobbyGame g(Player(30, 10));
    MultiPanel& panel = Open(g);
    // Reach gives up after eight presses each way, so false means that none of these walks led to
    // the grade.
    EXPECT_FALSE(g.Reach("Grade_2"));
    EXPECT_TRUE(g.Reach("Grade_1"));
    ASSERT_TRUE(g.Reach(panel.objJoinBtn->Name()));
    g.player.Key(engine::InputButton::KeyReturn);
    g.game.RunFrames(2);
    EXPECT_EQ(g.StatusBar(), Text(eString::NOT_ENOUGH_GOLD));
    g.Seconds(1.6f);  // the status bar takes the back key while it is up
    g.Back();
    EXPECT_FALSE(Shown(&panel));
}

TEST(MultiPanel, TheLastGradeIsSelectedAgainAndAStrayOneFallsBackToTheFirst) {
    // Grades run from 0 to 2; 5 and -1 lie outside on either side.
    for (const auto& [nStored, nSelected] : {std::pair{2, 2}, std::pair{5, 0}, std::pair{-1, 0}}) {
        SCOPED_TRACE(nStored);
        LobbyGame g(Player(30, 100, [n = nStored] { PrefsManager::LAST_MULTI_GRADE(n); }));
        MultiPanel& panel = Open(g);
        // Grade 2 is selected again although level 30 is below its limit of 97: the stored number
        // is held to the range here, and the level is a matter for joining.
        EXPECT_EQ(panel.m_nSelGrade, nSelected);
        EXPECT_EQ(TextOf(panel.labelRoomName.Get()), "Selected " + std::to_string(nSelected));
        for (int i = 0; i < GameSettings::MAX_MULTI_GRADE; ++i) {
            EXPECT_EQ(GradeOn(panel, i), i == nSelected) << i;
        }
    }
}

TEST(MultiPanel, JoinChecksTheNetworkThenGoldThenLevel) {
    using platform::Reachability;
    struct Case {
        const char* what;
        Reachability network;
        int nLevel;
        int nGold;
        std::variant<eString, const char*> status;  // a game string, or text of its own
    };
    // The order shows because a case also fails checks that come later. Without a network, level 1
    // and no gold would be refused as well, yet the network's message appears; 49 gold at level 1
    // reports the gold. Only the last case has gold enough, and it fails by one level, 24 against
    // 25.
    const Case cases[] = {
        {"no network before anything", Reachability::NotReachable, 1, 0, eString::TRY_FAIL},
        {"one gold short", Reachability::ViaCarrierDataNetwork, 25, 49, eString::NOT_ENOUGH_GOLD},
        {"gold before level", Reachability::ViaLocalAreaNetwork, 1, 49, eString::NOT_ENOUGH_GOLD},
        {"below the first grade's level", Reachability::ViaLocalAreaNetwork, 24, 5000,
         "Invalid Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbyGame g(Player(c.nLevel, c.nGold, [&] { SetReachability(c.network); }));
        MultiPanel& panel = Open(g);
        g.Click(*panel.objJoinBtn);
        const std::string expected = std::holds_alternative<eString>(c.status)
                                         ? Text(std::get<eString>(c.status))
                                         : std::string(std::get<const char*>(c.status));
        EXPECT_EQ(g.StatusBar(), expected);
        EXPECT_EQ(State(), Match::Inactive);
        // A refused join must not be reported as a try. Other events may have been sent, so only
        // the last one is looked at.
        EXPECT_TRUE(g.Analytics().Events().empty() ||
                    g.Analytics().Events().back().name != "Play_Multi_Try");
    }
}

TEST(MultiPanel, JoinWithExactlyTheBetStartsTheSearch) {
    LobbyGame g(Player(25, 50, NoMatchmaker));
    // Set to another grade beforehand, so that the 0 found below can only come from joining.
    GameSettings::BET_GRADE = 2;
    MultiPanel& panel = Open(g);
    g.Click(*panel.objJoinBtn);

    // How far the search has got is left open; it is enough that it has begun.
    EXPECT_NE(State(), Match::Inactive);
    EXPECT_TRUE(MsgBox::instance()->IS_WAIT_SERVER());
    EXPECT_EQ(GameSettings::BET_GRADE, 0);
    EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Multi);
    ASSERT_FALSE(g.Analytics().Events().empty());
    const platform::AnalyticsEvent& tried = g.Analytics().Events().back();
    EXPECT_EQ(tried.name, "Play_Multi_Try");
    ASSERT_EQ(tried.parameters.size(), 1u);
    EXPECT_EQ(std::get<std::string>(tried.parameters[0].second),
              DataManager::instance()->COUNTRY_CODE());
    EXPECT_EQ(PrefsManager::DB_GOLD(), 50);  // the stake is taken by the race, not the search

    // Searching keeps its grade.
    panel.OnClickSelectMultiLevel(Grade(panel, 2));
    // The handler was called directly, past the lock that would have taken a press, so it is the
    // running search that keeps the grade at 0.
    EXPECT_EQ(panel.m_nSelGrade, 0);
    EXPECT_TRUE(GradeOn(panel, 0));
    EXPECT_FALSE(GradeOn(panel, 2));

    // No answer: the spinner gives up. A refusal before the state check leaves the search
    // alone; joining again calls it off.
    g.Seconds(MsgBox::TIME_WAIT_SERVER_REPLY + 0.1f);
    EXPECT_FALSE(MsgBox::instance()->IS_WAIT_SERVER());
    DataManager::instance()->GOLD(49);
    panel.OnClickMatchJoin();
    EXPECT_EQ(g.StatusBar(), Text(eString::NOT_ENOUGH_GOLD));
    EXPECT_NE(State(), Match::Inactive);
    DataManager::instance()->GOLD(50);
    // Captured from here on, so the line found below comes from the second join and not from the
    // first.
    engine::LogCapture log;
    // With 50 gold again the call gets as far as the state check, finds a search under way and
    // ends it. It does not start a new one: the state is Inactive afterwards and the player is
    // told to try again.
    panel.OnClickMatchJoin();
    EXPECT_EQ(g.StatusBar(), Text(eString::TRY_FAIL));
    EXPECT_TRUE(log.Contains("OnClickMatchJoin : Match.Inactive"));
    EXPECT_EQ(State(), Match::Inactive);
}

TEST(MultiPanel, AGradeButtonSelectsByTheNumberInItsName) {
    LobbyGame g(Player(30, 100, [] {
        PrefsManager::SetMultiRecord(0, 2, Packed(5, 3, 1));
        // The largest number each field can hold, which would show if one of them spilled into its
        // neighbour.
        PrefsManager::SetMultiRecord(2, 2, Packed(2047, 1023, 1023));
    }));
    MultiPanel& panel = Open(g);
    // Each number is set to the right in five columns: 5 has four spaces before it, 2047 has one.
    EXPECT_EQ(TextOf(panel.labelRecord.Get()), "Vs2    5    3    1");

    struct Case {
        const char* name;
        int nGrade;  // the selection after it; bad names change nothing
        const char* record;
    };
    // The grade is the number after the underscore less one, whatever stands before it, so Bet_2
    // selects 1. Grade_0 and Grade_4 would give -1 and 3, outside the range, and the next two have
    // no number. The cases share one panel and run in this order: the bad names keep the 1 that
    // Bet_2 left, and X_1 goes back to 0.
    const Case cases[] = {
        {"Grade_3", 2, "Vs2 2047 1023 1023"}, {"Bet_2", 1, "Vs2    0    0    0"},
        {"Grade_0", 1, "Vs2    0    0    0"}, {"Grade_4", 1, "Vs2    0    0    0"},
        {"Grade_", 1, "Vs2    0    0    0"},  {"Grade", 1, "Vs2    0    0    0"},
        {"X_1", 0, "Vs2    5    3    1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An old count is put in before each call; the last case is a valid selection and has to
        // replace it with a dash.
        panel.m_Admin.labelRoomCnt->Text("7");
        panel.OnClickSelectMultiLevel(engine::NewObject(c.name));
        EXPECT_EQ(panel.m_nSelGrade, c.nGrade);
        EXPECT_EQ(TextOf(panel.labelRoomName.Get()), "Selected " + std::to_string(c.nGrade));
        EXPECT_EQ(TextOf(panel.labelRecord.Get()), c.record);
        for (int i = 0; i < GameSettings::MAX_MULTI_GRADE; ++i) {
            EXPECT_EQ(GradeOn(panel, i), i == c.nGrade) << i;
        }
    }
    EXPECT_EQ(TextOf(panel.m_Admin.labelRoomCnt.Get()), "-");
}

TEST(MultiPanel, TheCountdownShowsWholeSecondsUpFromTen) {
    LobbyGame g(Player(30, 100));
    MultiPanel& panel = Open(g);
    struct Case {
        float fTime;
        const char* shown;  // empty: hidden
    };
    // The limit applies to the exact time and the rounding up comes after it: 10.01 is hidden, 9.2
    // shows 10 and 0.3 shows 1. Putting 10.01 right after 10 proves that a label already up is
    // hidden again. A time just below zero shows 0 without a minus sign.
    for (const Case& c : {Case{11.0f, ""}, Case{10.0f, "10"}, Case{10.01f, ""}, Case{9.2f, "10"},
                          Case{0.3f, "1"}, Case{0.0f, "0"}, Case{-0.01f, "0"}}) {
        SCOPED_TRACE(c.fTime);
        // The panel answers within the call, so no frame is needed before the label is read.
        SyncManager::ActionUpdateTimer.Invoke(c.fTime);
        EXPECT_EQ(Shown(panel.labelTime.Get()), *c.shown != '\0');
        if (*c.shown != '\0') {
            EXPECT_EQ(TextOf(panel.labelTime.Get()), c.shown);
        }
    }
}

TEST(MultiPanel, ARoomNamesItselfAndOffersOnlyCancel) {
    struct Case {
        bool bCreate;
        std::uint64_t networkId;
        const char* host;
        const char* id;
    };
    // The id shown is what remains after the first 14 digits. The 20-digit number leaves 567890,
    // the 15-digit one leaves 5, and 42 is too short to be cut and is shown whole.
    for (const Case& c : {Case{true, 12345678901234567890ull, "Host", "567890"},
                          Case{false, 123456789012345ull, "", "5"}, Case{false, 42, "", "42"}}) {
        SCOPED_TRACE(c.networkId);
        LobbyGame g(Player(30, 5000));
        MultiPanel& panel = Open(g);
        // Another grade than the first, so that the stored grade of 1 below can only come from
        // this selection.
        panel.OnClickSelectMultiLevel(Grade(panel, 1));
        // The spinner is put up by hand, as no search was started here; the room's arrival has to
        // take it down.
        MsgBox::instance()->Waiting();
        SyncManager::ActionMatchMaked.Invoke(c.bCreate, c.networkId, true);

        EXPECT_FALSE(MsgBox::instance()->IS_WAIT_SERVER());
        EXPECT_EQ(TextOf(panel.labelIsHost.Get()), c.host);
        EXPECT_EQ(TextOf(panel.labelRoomName.Get()),
                  GameSettings::instance()->MULTI_MATCH_ROOM() + " (" + c.id + ")");
        EXPECT_FALSE(Shown(panel.objJoinBtn.Get()));
        EXPECT_FALSE(Shown(panel.objExitBtn.Get()));
        EXPECT_TRUE(Shown(panel.objCancelBtn.Get()));
        // The grade is remembered as soon as the room exists, before any race is run.
        EXPECT_EQ(PrefsManager::LAST_MULTI_GRADE(), 1);

        g.Click(*panel.objCancelBtn);
        // Leaving the room brings the earlier text back, with the grade still selected.
        EXPECT_EQ(TextOf(panel.labelRoomName.Get()), "Selected 1");
        EXPECT_EQ(TextOf(panel.labelIsHost.Get()), "");
        EXPECT_TRUE(Shown(panel.objJoinBtn.Get()));
        EXPECT_FALSE(Shown(panel.objCancelBtn.Get()));
    }
}

TEST(MultiPanel, AFailedRoomOnlySaysSo) {
    LobbyGame g(Player(30, 100));
    MultiPanel& panel = Open(g);
    MsgBox::instance()->Waiting();
    engine::LogCapture log;
    // A network id comes with the failure too, but with a false result it must not reach the
    // room's name.
    SyncManager::ActionMatchMaked.Invoke(true, 12345678901234567890ull, false);
    EXPECT_EQ(g.StatusBar(), Text(eString::TRY_FAIL));
    EXPECT_TRUE(log.Contains("OnActionMatchMaked : bResult == false"));
    EXPECT_EQ(TextOf(panel.labelRoomName.Get()), "Selected 0");
    EXPECT_TRUE(Shown(panel.objJoinBtn.Get()));
    EXPECT_FALSE(Shown(panel.objCancelBtn.Get()));
    EXPECT_EQ(PrefsManager::LAST_MULTI_GRADE(), 0);
}

TEST(MultiPanel, ALostConnectionLeavesTheRoom) {
    LobbyGame g(Player(30, 100));
    MultiPanel& panel = Open(g);
    // Four events can end a connection: a disconnect, a dropped match, a client error and a server
    // error. The panel has to answer each of them in the same way.
    const std::function<void()> losses[] = {
        [] { SyncManager::ActionDisconnect.Invoke(); },
        [] { SyncManager::ActionMatchDrop.Invoke(); },
        [] { SyncManager::ActionClientError.Invoke(nullptr, 6); },
        [] { SyncManager::ActionServerError.Invoke(nullptr, 6); },
    };
    for (std::size_t i = 0; i < std::size(losses); ++i) {
        SCOPED_TRACE(i);
        // The room is set up anew for each loss, as the one before it was left.
        SyncManager::ActionMatchMaked.Invoke(false, 42, true);
        // Set by hand, because the action above only tells its listeners about the room. Without
        // this the later check for Inactive could pass with nothing done.
        SyncManager::instance()->STATE = Match::InLobby;
        losses[i]();
        EXPECT_EQ(State(), Match::Inactive);
        EXPECT_TRUE(Shown(panel.objJoinBtn.Get()));
        EXPECT_FALSE(Shown(panel.objCancelBtn.Get()));
    }
    // Closing leaves the room; closed, the panel hears no more.
    SyncManager::instance()->STATE = Match::InLobby;
    g.Back();
    EXPECT_EQ(State(), Match::Inactive);
    SyncManager::ActionMatchMaked.Invoke(false, 42, true);
    // The panel keeps its text while hidden; one that still listened would now show a room with
    // (42).
    EXPECT_EQ(TextOf(panel.labelRoomName.Get()), "Selected 0");
}

TEST(MultiPanel, AdministratorsSeeThePlayersInTheRoom) {
    LobbyGame g(Player(30, 100));
    // Set before the panel opens, so that it is in place when the panel decides whether to show
    // its part for administrators.
    Global::IS_ADMIN_VIEW = true;
    MultiPanel& panel = Open(g);
    EXPECT_TRUE(Shown(panel.m_Admin.objRoot.Get()));
    EXPECT_EQ(TextOf(panel.m_Admin.labelJoinCnt.Get()), "0 / 2");
    SyncManager::ActionUpdatePlayer.Invoke(1);
    EXPECT_EQ(TextOf(panel.m_Admin.labelJoinCnt.Get()), "1 / 2");
    // The count returns to 0 on this event alone, without an update that says so.
    SyncManager::ActionStopClient.Invoke();
    EXPECT_EQ(TextOf(panel.m_Admin.labelJoinCnt.Get()), "0 / 2");
}
