/*
 * Drives the player data against a headless game with its own clock and stored prefs. Most tests
 * write prefs first, then create the DataManager, change it or move the clock, and compare its
 * values with what the prefs hold. Tickets refill one per 300 seconds up to 7, and the refill
 * happens inside GetTicketTime2Refill, so a test has to call that before it looks at the count.
 * The rest covers gold, levels, quest items and letters, and the country code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/LocalTime.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessGame.h"

using engine::PlayerPrefs;
using P = PrefsManager;

namespace {

constexpr double kMinute = 60.0;

// A game whose stored ticket state is given before the player data first reads it.
struct TicketGame {
    // The members are built before this body runs, so the writes land in the new game's store. The
    // instance is asked for last, because creating it already reads and corrects the stored
    // tickets. Without tLastRefill the refill moment is left unwritten and reads as its default.
    explicit TicketGame(int nTicket, std::optional<double> tLastRefill = std::nullopt) {
        if (tLastRefill) P::USER_TICKET_LAST_TIME(LocalTime::DateTimeText(*tLastRefill));
        P::USER_TICKET(nTicket);
        data = DataManager::instance();
    }
    testing_support::HeadlessGame game;
    DataManager* data = nullptr;
    double Now() { return game.Clock().Now(); }
};

}  // namespace

TEST(DataManager, GoldGainAndSpendingRaiseTheChange) {
    testing_support::HeadlessGame game;
    DataManager* data = DataManager::instance();
    std::vector<int> changes;
    engine::Subscription listening(DataManager::ActionUpdateGold,
                                   [&](int nChange) { changes.push_back(nChange); });

    EXPECT_EQ(data->GOLD(), 0);
    data->IncreaseGold(150);
    EXPECT_TRUE(data->ConsumeGold(50));
    EXPECT_TRUE(data->ConsumeGold(0));
    // Spending 0 succeeds and still raises an event, so listeners must cope with a change of 0.
    EXPECT_EQ(changes, (std::vector<int>{150, -50, 0}));
    EXPECT_EQ(P::DB_GOLD(), 100);

    engine::LogCapture log;
    // 101 is one more than the balance of 100. The refusal shows a status message, leaves the gold
    // alone and raises no fourth event.
    EXPECT_FALSE(data->ConsumeGold(101));
    EXPECT_TRUE(log.Contains("status bar (1.5 s) : #301"));
    EXPECT_EQ(data->GOLD(), 100);
    EXPECT_EQ(changes.size(), 3u);

    // 2,147,483,000 + 1000 would be 353 above the largest int, so the sum is held at
    // 2,147,483,647.
    data->GOLD(2'147'483'000);
    data->IncreaseGold(1000);  // a balance never wraps into a debt
    EXPECT_EQ(data->GOLD(), 2'147'483'647);
}

TEST(DataManager, CachedValuesAndTheLevelRange) {
    testing_support::HeadlessGame game;
    DataManager* data = DataManager::instance();
    EXPECT_EQ(data->LEVEL(), 1);
    EXPECT_EQ(data->EQUIP_CHAR(), 1);
    EXPECT_EQ(data->SERVICE_USER_NAME(), "Player");

    struct Case {
        int nSet, nStored;
    };
    // Levels are held within 1 to 96 before they are stored: 0 and -5 become 1, and 200 becomes
    // 96. The stored and the cached value must agree.
    for (const Case c : {Case{0, 1}, Case{200, 96}, Case{50, 50}, Case{96, 96}, Case{-5, 1}}) {
        data->LEVEL(c.nSet);
        EXPECT_EQ(P::DB_LEVEL(), c.nStored) << c.nSet;
        EXPECT_EQ(data->LEVEL(), c.nStored) << c.nSet;
    }

    data->EQUIP_CHAR(4);
    data->SERVICE_USER_NAME("Kim");
    data->GOLD(30);
    EXPECT_EQ(P::USER_EQUIP_CHAR(), 4);
    EXPECT_EQ(P::CLIENT_USER_NAME(), "Kim");

    // Edits made meanwhile are not seen until the next start.
    P::DB_GOLD(999);
    P::USER_EQUIP_CHAR(2);
    EXPECT_EQ(data->GOLD(), 30);
    EXPECT_EQ(data->EQUIP_CHAR(), 4);
}

TEST(DataManager, FreshInstallFillsUpOnTheFirstRefillCheck) {
    testing_support::HeadlessGame game;
    DataManager* data = DataManager::instance();
    EXPECT_EQ(data->TICKET(), 5);
    // The default refill moment lies years before the game's clock, so enough periods have passed
    // to lift 5 tickets to 7. The call that fills the stack still answers a full period of 300;
    // only the next one answers -1 for "nothing to wait for".
    EXPECT_EQ(data->GetTicketTime2Refill(), 300);
    EXPECT_EQ(data->TICKET(), 7);
    EXPECT_EQ(P::USER_TICKET_LAST_TIME(), LocalTime::DateTimeText(game.Clock().Now()));
    EXPECT_EQ(data->GetTicketTime2Refill(), -1);
}

TEST(DataManager, RefillStopsAtTheCeiling) {
    // Twelve minutes hold two whole periods, but only one ticket fits on top of 6, so the second
    // is dropped and not saved for later.
    TicketGame t(6, 1'800'000'000.0 - 12 * kMinute);
    EXPECT_EQ(t.data->GetTicketTime2Refill(), 300);
    EXPECT_EQ(t.data->TICKET(), 7);
    EXPECT_EQ(t.data->GetTicketTime2Refill(), -1);
}

TEST(DataManager, ConsumingAFullStackStartsTheClock) {
    TicketGame t(7);
    engine::LogCapture log;
    EXPECT_TRUE(t.data->ConsumeTicket());
    // The logged number is the count before the ticket is taken: 7, while TICKET() is 6
    // afterwards.
    EXPECT_TRUE(log.Contains("> Ticket ConSume  : " + LocalTime::DateTimeText(t.Now()) + " 7"));
    EXPECT_EQ(t.data->TICKET(), 6);

    t.game.Clock().Advance(4 * kMinute + 59.5);
    // 299.5 of the 300 seconds have gone. The half second left is reported as 1, and no ticket is
    // given until the period is complete.
    EXPECT_EQ(t.data->GetTicketTime2Refill(), 1);
    EXPECT_EQ(t.data->TICKET(), 6);
    t.game.Clock().Advance(0.5);
    EXPECT_EQ(t.data->GetTicketTime2Refill(), 300);
    EXPECT_EQ(t.data->TICKET(), 7);
}

TEST(DataManager, TicketEventsAtEmptyAndRefilled) {
    TicketGame t(1, 1'800'000'000.0);
    std::vector<std::pair<bool, int>> seen;  // the argument and the count at that moment
    engine::Subscription listening(DataManager::ActionUpdateTicket, [&](bool bAvailable) {
        seen.emplace_back(bAvailable, DataManager::instance()->TICKET());
    });

    EXPECT_TRUE(t.data->ConsumeTicket());
    EXPECT_FALSE(t.data->ConsumeTicket());  // none left: nothing changes
    EXPECT_EQ(t.data->TICKET(), 0);
    t.game.Clock().Advance(10 * kMinute);
    // The returned time is not needed here; the call is made because it adds the tickets that came
    // due.
    t.data->GetTicketTime2Refill();
    EXPECT_EQ(t.data->TICKET(), 2);
    // There are two events in all. The first is raised after the last ticket is taken. The second
    // is raised before the new tickets are added, so a listener still reads 0 there, and it comes
    // once although two tickets arrive. The refused ConsumeTicket raises none.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 0}}));
}

TEST(DataManager, RefillAcrossClockChanges) {
    {
        SCOPED_TRACE("stored moment in the future");
        // A stored moment one hour ahead must not make the player wait 65 minutes: the period
        // starts again from now.
        TicketGame t(3, 1'800'000'000.0 + 3600.0);
        EXPECT_EQ(t.data->GetTicketTime2Refill(), 300);
        t.game.Clock().Advance(5 * kMinute);
        t.data->GetTicketTime2Refill();
        EXPECT_EQ(t.data->TICKET(), 4);
    }
    {
        SCOPED_TRACE("clock set back while running");
        TicketGame t(3, 1'800'000'000.0 - 2 * kMinute);
        // Two of the five minutes are already over, which leaves 180 seconds.
        EXPECT_EQ(t.data->GetTicketTime2Refill(), 180);
        t.game.Clock().Advance(-3600.0);
        EXPECT_EQ(t.data->GetTicketTime2Refill(), 300);  // never more than one period
        t.game.Clock().Advance(5 * kMinute);
        t.data->GetTicketTime2Refill();
        EXPECT_EQ(t.data->TICKET(), 4);
    }
    {
        SCOPED_TRACE("clock set forward");
        TicketGame t(2, 1'800'000'000.0);
        t.game.Clock().Advance(30 * 24 * 3600.0);
        // Thirty days are worth thousands of periods, yet the count stops at 7.
        EXPECT_EQ(t.data->GetTicketTime2Refill(), 300);
        EXPECT_EQ(t.data->TICKET(), 7);
    }
}

TEST(DataManager, StoredTicketStateIsMadeSaneAtCreation) {
    struct Case {
        int nStored, nAfter;
    };
    // Each pass builds its own game, so the stored count is corrected at creation every time. It
    // is held within 0 to 7, and the corrected number is written back to the prefs.
    for (const Case c : {Case{9, 7}, Case{-3, 0}, Case{4, 4}}) {
        TicketGame t(c.nStored, 1'800'000'000.0);
        EXPECT_EQ(P::USER_TICKET(), c.nAfter) << c.nStored;
    }

    testing_support::HeadlessGame game;
    P::USER_TICKET(3);
    P::USER_TICKET_LAST_TIME("yesterday-ish");
    // The capture has to start before the instance is created, since the unreadable moment is
    // reported during creation.
    engine::LogCapture log;
    DataManager* data = DataManager::instance();
    EXPECT_TRUE(log.Contains("ticket refill moment unreadable"));
    EXPECT_EQ(data->GetTicketTime2Refill(), 300);  // counted from now
}

TEST(DataManager, QuestInventoryIsStoredAsDigitsAndLoadsReversed) {
    testing_support::HeadlessGame game;
    DataManager* data = DataManager::instance();
    for (Item eItem : {Item::Timer, Item::Revival, Item::Revival}) data->AcquireQuestItem(eItem);
    data->SaveQuestItemList();
    // Timer is stored as 1 and Revival as 0, one digit per item in the order they were acquired.
    // Loading turns the order round, so "100" comes back as Revival, Revival, Timer.
    EXPECT_EQ(P::QUEST_INVEN(), "100");

    data->LoadQuestItemList();
    EXPECT_EQ(data->m_InvenList, (std::vector<Item>{Item::Revival, Item::Revival, Item::Timer}));
    // One call removes one item of the kind, so the second finds no Timer and leaves the two
    // Revivals in place.
    EXPECT_TRUE(data->ConsumeQuestItem(Item::Timer));
    EXPECT_FALSE(data->ConsumeQuestItem(Item::Timer));
    EXPECT_EQ(data->m_InvenList.size(), 2u);

    // One character that is not a digit rejects the whole text: "1a0" does not load its 1 or its
    // 0.
    for (const char* text : {"1a0", "-1", " 1"}) {
        P::QUEST_INVEN(text);
        data->LoadQuestItemList();
        EXPECT_TRUE(data->m_InvenList.empty()) << text;
    }
    // A plain write leaves the companions that belong to the text stored before it.
    PlayerPrefs::SetString("DB_QUEST_INVEN", "11");  // fails its check: empty
    data->LoadQuestItemList();
    EXPECT_TRUE(data->m_InvenList.empty());

    data->AcquireQuestItem(Item::Revival);
    data->ClearQuestItemList();
    EXPECT_TRUE(data->m_InvenList.empty());
    // Clearing keeps the key and stores a blank text, so HasKey does not tell whether there are
    // items.
    EXPECT_TRUE(PlayerPrefs::HasKey("DB_QUEST_INVEN"));
    EXPECT_EQ(P::QUEST_INVEN(), "");
}

TEST(DataManager, QuestLetters) {
    testing_support::HeadlessGame game;
    DataManager* data = DataManager::instance();
    // Letters are counted from 0 to 5, and each one's number is its position in the stored text: 0
    // and 4 give "100010".
    data->SetQuestAlphabets(0);
    data->SetQuestAlphabets(4);
    {
        engine::LogCapture log;
        data->SetQuestAlphabets(6);  // no such letter: ignored
        EXPECT_TRUE(log.Contains("no letter 6"));
    }
    EXPECT_EQ(data->GetQuestAlphabetCount(), 2);
    data->SaveQuestAlphabets();
    EXPECT_EQ(P::QUEST_ALPHABET(), "100010");

    data->ClearQuestAlphabets();
    EXPECT_EQ(data->GetQuestAlphabetCount(), 0);
    EXPECT_EQ(P::QUEST_ALPHABET(), "");

    struct Case {
        const char* text;
        std::array<bool, 6> flags;
    };
    // Any digit other than 0 sets its flag, so "0207" sets the second and fourth. A short text
    // leaves the remaining flags off, and one bad character drops them all.
    const Case cases[] = {
        {"100010", {true, false, false, false, true, false}},
        {"0207", {false, true, false, true, false, false}},
        {"11111111", {true, true, true, true, true, true}},  // beyond six: ignored
        {"1x", {}},
    };
    for (const Case& c : cases) {
        P::QUEST_ALPHABET(c.text);
        EXPECT_EQ(data->LoadQuestAlphabets(), c.flags) << c.text;
    }
}

TEST(DataManager, IsNumber) {
    for (const char* text : {"", "0", "0123456789"}) EXPECT_TRUE(DataManager::IsNumber(text));
    // Signs, points, spaces, letters and bytes outside ASCII all fail, so an accepted text holds
    // nothing but 0 to 9.
    for (const char* text : {"-1", "1.5", " 1", "a", "\xD9\xA1"}) {
        EXPECT_FALSE(DataManager::IsNumber(text)) << text;
    }
}

TEST(DataManager, CountryCodeFromTheLocaleAtTheFirstFrame) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    for (const Case c : {Case{"ko_KR.UTF-8", "KR"}, Case{"en_us", "US"}, Case{"C.UTF-8", "Empty"},
                         Case{"de_DEU", "Empty"}}) {
        // The locale must be in place before the game runs, as the code is taken from it at the
        // first frame; until then it reads "Empty". Exactly two letters after the underscore count
        // and are put in upper case: "en_us" gives US, while "de_DEU" gives none.
        setenv("LC_ALL", c.locale, 1);
        testing_support::HeadlessGame game;
        DataManager* data = DataManager::instance();
        EXPECT_EQ(data->COUNTRY_CODE(), "Empty");
        game.RunFrames(1);
        EXPECT_EQ(data->COUNTRY_CODE(), c.code) << c.locale;
        EXPECT_FALSE(data->USER_DEVICE_ID().empty());
    }
    // The pointer is tested and not the copy, so a variable that was unset before is unset again
    // instead of being left blank.
    if (saved != nullptr) {
        setenv("LC_ALL", previous.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}
