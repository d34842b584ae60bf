/*
 * Exercises the lobby screen: which buttons it offers, what the back key closes and in which
 * order, the gold counter, what entering a quest costs, and use by keys alone. Progress is stored
 * before the fixture opens the lobby; the tests then click or call the handlers and read the
 * scene's name, DataManager and the state of the lobby's objects. Tests that look at tickets also
 * store the refill time as now, so that no ticket comes in by itself and upsets the count.
 */
#include <gtest/gtest.h>

#include "app/Define.h"
#include "app/SoundManager.h"
#include "data/DataManager.h"
#include "data/LocalTime.h"
#include "engine/core/Time.h"
#include "engine/input/InputControl.h"
#include "engine/ui/UILabel.h"
#include "modes/QuestManager.h"
#include "ui/CharPanel.h"
#include "ui/Coin.h"
#include "ui/LevelPanel.h"
#include "ui/LobbyFixture.h"
#include "ui/OptionPanel.h"
#include "ui/admin/AdminPanel.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// The tickets were refilled a moment ago: none is due while the test runs.
void RefilledNow() {
    // The callers run this from their store callback, so the time is in place before the start
    // scene loads.
    PrefsManager::USER_TICKET_LAST_TIME(LocalTime::DateTimeText(engine::Time::WallNow()));
}

}  // namespace

TEST(LobbyManager, StartsTheMusicAndOffersOnlyThePanelsTheGameHas) {
    LobbyGame g;
    EXPECT_EQ(g.Scene(), "Lobby");
    EXPECT_EQ(SoundManager::instance()->BgmName(), "Bgm_Lobby");
    LobbyManager& lobby = g.Lobby();
    // Each button is looked up by its full path, so one that moved to another parent fails as
    // well.
    for (const char* name : {"btnLevel", "btnChar", "btnOption", "btnExit", "objQuest", "btnMulti",
                             "btnWeekly", "btnStarRank", "btnQuestRank"}) {
        EXPECT_TRUE(Shown(engine::Find(std::string("LobbyManager/Home/") + name))) << name;
    }
    EXPECT_FALSE(Shown(lobby.m_LevelPanel.Get()));
}

TEST(LobbyManager, OnlyAnAdminBuildHasTheAdminButtonAndPanel) {
    LobbyGame g;
    LobbyManager& lobby = g.Lobby();
    engine::GameObject* button = engine::Find("LobbyManager/Home/objAdminBtn");
    // The build flag itself is the expected value, so the test holds in both kinds of build:
    // without the button the pointer is null, and Shown gives false for null.
    EXPECT_EQ(button != nullptr, Define::READONLY_IS_ADMIN);
    EXPECT_EQ(Shown(button), Define::READONLY_IS_ADMIN);
    EXPECT_EQ(static_cast<bool>(lobby.m_AdminPanel), Define::READONLY_IS_ADMIN);
    if (!Define::READONLY_IS_ADMIN) return;
    g.Click(*button);
    EXPECT_TRUE(Shown(lobby.m_AdminPanel.Get()));
    g.Back();
    EXPECT_FALSE(Shown(lobby.m_AdminPanel.Get()));
}

TEST(LobbyManager, BackKeyClosesTheFirstOpenPanelThenAsksToLeave) {
    LobbyGame g;
    LobbyManager& lobby = g.Lobby();
    // Both panels are now open at once. One press may close only one of them, and the level list
    // goes first although the options were opened before it.
    lobby.OnClickOptionPanel();
    lobby.OnClickLevelPanel();
    g.game.RunFrames(1);

    g.Back();
    EXPECT_FALSE(Shown(lobby.m_LevelPanel.Get()));
    EXPECT_TRUE(Shown(lobby.m_OptionPanel.Get()));

    // A message box takes the key for itself.
    MsgBox::instance()->ShowMsgBox("Hello", MsgType::MB_OK);
    g.Back();
    EXPECT_TRUE(Shown(lobby.m_OptionPanel.Get()));
    // Hidden by hand, so that the next press is sure to reach the lobby.
    MsgBox::instance()->HideMsg();

    g.Back();
    EXPECT_FALSE(Shown(lobby.m_OptionPanel.Get()));
    EXPECT_FALSE(g.game.Engine().QuitRequested());
    g.Back();  // no exit box is configured: leaving is at once
    EXPECT_TRUE(g.game.Engine().QuitRequested());
}

TEST(LobbyManager, PanelsOfTheGameServicesAskForSignInFirst) {
    LobbyGame g;
    // A plain object serves as the panel, since the handler has to refuse before it needs anything
    // inside. It is hidden first, so the check below tells whether the handler opened it.
    g.Lobby().m_WeeklyPanel = &engine::NewObject("WeeklyPanel", &g.Lobby().gameObject());
    g.Lobby().m_WeeklyPanel->SetActive(false);
    g.Lobby().OnClickOpenWeeklyPanel();
    EXPECT_EQ(g.StatusBar(), "Please sign in to the game services first.");
    EXPECT_FALSE(Shown(g.Lobby().m_WeeklyPanel.Get()));
    // The mode stays as it was too: the sign-in check comes before both effects.
    EXPECT_NE(GameSettings::instance()->GAME_MODE(), GameMode::Weekly);
}

TEST(LobbyManager, EquipTekkoReadsTheCharacterFromTheName) {
    LobbyGame g;
    engine::GameObject& button = engine::NewObject("Equip_3");
    // The handler is reached by its name as text, so renaming it breaks this call without a
    // compile error. The number after the underscore, 3, is the character.
    g.Lobby().gameObject().SendMessage("OnClickEquipTekko", &button);
    EXPECT_EQ(DataManager::instance()->EQUIP_CHAR(), 3);
}

TEST(Coin, PopsUpEveryChangeThenShowsTheBalance) {
    struct Case {
        int nChange;
        const char* gain;  // "" where that pop-up stays hidden
        const char* spend;
        const char* balance;
    };
    // From 1,234,567 the first two cases end at 1,236,067 and 1,234,367. Zero goes through
    // IncreaseGold and still shows "-0" in the spend pop-up: only a change above zero counts as a
    // gain.
    for (const Case& c : {Case{1500, "+1,500", "", "1,236,067"},
                          Case{-200, "", "-200", "1,234,367"}, Case{0, "", "-0", "1,234,567"}}) {
        SCOPED_TRACE(c.nChange);
        LobbyGame g({.store = [] { PrefsManager::DB_GOLD(1234567); }});
        Coin& coin = *g.Lobby().m_Coin;
        EXPECT_EQ(TextOf(coin.labelMyGold.Get()), "1,234,567");
        if (c.nChange >= 0) {
            DataManager::instance()->IncreaseGold(c.nChange);
        } else {
            DataManager::instance()->ConsumeGold(-c.nChange);
        }
        // The counter is looked at three times after the change. At 0.1 s nothing is up, at 0.3 s
        // the pop-up stands beside the old balance, and at 0.8 s the balance has moved. At 50
        // frames a second these are frames 5, 15 and 40.
        g.Seconds(0.1f);
        EXPECT_FALSE(Shown(coin.labelGainGold.Get()));
        EXPECT_FALSE(Shown(coin.labelConsumeGold.Get()));
        g.Seconds(0.2f);
        EXPECT_EQ(Shown(coin.labelGainGold.Get()), *c.gain != '\0');
        EXPECT_EQ(Shown(coin.labelConsumeGold.Get()), *c.spend != '\0');
        EXPECT_EQ(TextOf(coin.labelGainGold.Get()), c.gain);
        EXPECT_EQ(TextOf(coin.labelConsumeGold.Get()), c.spend);
        EXPECT_EQ(TextOf(coin.labelMyGold.Get()), "1,234,567");  // not yet
        g.Seconds(0.5f);
        EXPECT_EQ(TextOf(coin.labelMyGold.Get()), c.balance);
    }
}

TEST(LobbyManager, QuestEntryNeedsLevelTwentyAndATicketOrGold) {
    struct Case {
        int nLevel;
        int nTicket;
        int nGold;
        const char* scene;
        int nTicketAfter;
        int nGoldAfter;
    };
    // Level 19 is refused although it has tickets and gold, and keeps both. At 20 a ticket is used
    // first, 5 to 4, and no gold is needed. Without a ticket the entry costs 200 gold, so 300
    // leaves 100 and 199 is one short and stays untouched.
    for (const Case& c : {Case{19, 5, 1000, "Lobby", 5, 1000}, Case{20, 5, 0, "Quest", 4, 0},
                          Case{20, 0, 300, "Quest", 0, 100}, Case{20, 0, 199, "Lobby", 0, 199}}) {
        SCOPED_TRACE(c.nLevel * 100 + c.nTicket);
        LobbyGame g({.store = [&] {
            PrefsManager::DB_LEVEL(c.nLevel);
            PrefsManager::USER_TICKET(c.nTicket);
            RefilledNow();
            PrefsManager::DB_GOLD(c.nGold);
        }});
        LobbyManager::cQuest& quest = g.Lobby().m_Quest;
        EXPECT_EQ(TextOf(quest.labelLevelLimit.Get()), "Lv 20");
        // ActiveSelf reads the object's own switch, so these marks can be checked even where a
        // parent is hidden.
        EXPECT_EQ(quest.objLevelLimit->ActiveSelf(), c.nLevel < 20);
        EXPECT_EQ(quest.objStartTicket->ActiveSelf(), c.nTicket > 0);
        EXPECT_EQ(quest.objStartGold->ActiveSelf(), c.nTicket == 0);
        EXPECT_EQ(TextOf(quest.labelStartGold.Get()), "200");
        EXPECT_EQ(TextOf(quest.labelStep.Get()), "1/79");

        g.Lobby().OnClickPlayQuest();
        g.game.RunFrames(1);
        EXPECT_EQ(g.Scene(), c.scene);
        EXPECT_EQ(DataManager::instance()->TICKET(), c.nTicketAfter);
        EXPECT_EQ(DataManager::instance()->GOLD(), c.nGoldAfter);
        if (std::string(c.scene) == "Quest") {
            EXPECT_EQ(GameSettings::eLobbyReturnMode, eLobbyPanel::Home);
            // Only an entry paid in gold sends this event, and it sends it once; a ticket sends
            // none.
            EXPECT_EQ(g.Events("Gold_Key", "Mode").size(), c.nTicket == 0 ? 1u : 0u);
        }
        // The refusal at level 19 is left out, as it is not about gold; this leaves the case with
        // 199.
        if (c.nLevel >= 20 && std::string(c.scene) == "Lobby") {
            EXPECT_EQ(g.StatusBar(), "Not enough gold.");
        }
    }
}

TEST(LobbyManager, TheTicketMarkFollowsTheTicketEvent) {
    LobbyGame g({.store = [] {
        PrefsManager::DB_LEVEL(30);
        PrefsManager::USER_TICKET(1);
        RefilledNow();
    }});
    LobbyManager::cQuest& quest = g.Lobby().m_Quest;
    EXPECT_TRUE(quest.objStartTicket->ActiveSelf());
    // No frame is run before the checks: the ticket event has to switch the marks within this
    // call.
    DataManager::instance()->ConsumeTicket();
    EXPECT_FALSE(quest.objStartTicket->ActiveSelf());
    EXPECT_TRUE(quest.objStartGold->ActiveSelf());
}

TEST(LobbyManager, EveryQuestDoneLeavesTheQuestButtonIdle) {
    LobbyGame g({.store = [] {
        PrefsManager::DB_LEVEL(40);
        // One past the last step of 79. The label shows the stored step as it is, "80/79", without
        // holding it at the maximum.
        PrefsManager::DB_QUEST_STEP(80);
        RefilledNow();
    }});
    EXPECT_TRUE(QuestManager::instance()->IS_MAX_STEP());
    EXPECT_EQ(TextOf(g.Lobby().m_Quest.labelStep.Get()), "80/79");
    g.Lobby().OnClickPlayQuest();
    g.game.RunFrames(1);
    EXPECT_EQ(g.Scene(), "Lobby");
    // No ticket count was stored, so 5 is the starting number, and it shows that the click took
    // none.
    EXPECT_EQ(DataManager::instance()->TICKET(), 5);
}

// The lobby by keys: the arrows reach the level button, Enter opens the list, Escape closes
// it again.
TEST(LobbyManager, TheKeysOpenTheLevelListAndEscapeClosesIt) {
    LobbyGame g;
    LobbyManager& lobby = g.Lobby();
    // Asserted, because Enter would otherwise press whatever else has the focus.
    ASSERT_TRUE(g.Reach("btnLevel"));
    g.player.Key(engine::InputButton::KeyReturn);
    g.game.RunFrames(2);
    ASSERT_TRUE(Shown(lobby.m_LevelPanel.Get()));
    g.Back();
    EXPECT_FALSE(Shown(lobby.m_LevelPanel.Get()));
    EXPECT_EQ(g.Scene(), "Lobby");
}
