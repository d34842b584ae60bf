/*
 * Checks the ticket countdown in the lobby: how seconds turn into text, how a refill comes due by
 * the clock, and what a deactivated countdown leaves undone. The lobby tests seed the stored count
 * and its time stamp first, then step the game and read the labels.
 */
#include "data/Ticket.h"

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/LocalTime.h"
#include "engine/core/Time.h"
#include "ui/LobbyFixture.h"

using ui_test::LobbyGame;
using ui_test::TextOf;

TEST(Ticket, RemainingTimeReadsAsMinutesAndSeconds) {
    // Apart from -1, a value splits into two-digit minutes and seconds: 299 is 4 * 60 + 59, so
    // 04:59.
    const std::pair<int, const char*> cases[] = {{-1, "max"},  {300, "05:00"}, {299, "04:59"},
                                                 {5, "00:05"}, {0, "00:00"},   {61, "01:01"}};
    for (const auto& [nSeconds, text] : cases) EXPECT_EQ(Ticket::RemainText(nSeconds), text);
}

TEST(Ticket, TheCountdownRefillsOnTheClock) {
    LobbyGame g({.store = [] {
        PrefsManager::USER_TICKET(7);
        PrefsManager::USER_TICKET_LAST_TIME(LocalTime::DateTimeText(engine::Time::WallNow()));
    }});
    Ticket& ticket = *g.Lobby().m_Ticket;
    g.Seconds(1.0f);
    EXPECT_EQ(TextOf(ticket.labeKeyCount.Get()), "x7");
    EXPECT_EQ(TextOf(ticket.labeRemainTime.Get()), "max");

    ASSERT_TRUE(DataManager::instance()->ConsumeTicket());  // the clock starts now
    g.Seconds(1.0f);
    EXPECT_EQ(TextOf(ticket.labeKeyCount.Get()), "x6");
    EXPECT_EQ(TextOf(ticket.labeRemainTime.Get()), "04:59");
    g.Seconds(3.0f);
    EXPECT_EQ(TextOf(ticket.labeRemainTime.Get()), "04:56");

    // Five minutes on: the next step refills, and the count follows a second later.
    g.game.Clock().Advance(300.0);
    g.Seconds(1.0f);
    EXPECT_EQ(DataManager::instance()->TICKET(), 7);
    EXPECT_EQ(TextOf(ticket.labeKeyCount.Get()), "x6");
    EXPECT_EQ(TextOf(ticket.labeRemainTime.Get()), "05:00");  // counted from the refill
    g.Seconds(1.0f);
    EXPECT_EQ(TextOf(ticket.labeKeyCount.Get()), "x7");
    EXPECT_EQ(TextOf(ticket.labeRemainTime.Get()), "max");
}

TEST(Ticket, ADisabledCountdownStopsForGood) {
    LobbyGame g({.store = [] {
        PrefsManager::USER_TICKET(3);
        PrefsManager::USER_TICKET_LAST_TIME(LocalTime::DateTimeText(engine::Time::WallNow()));
    }});
    Ticket& ticket = *g.Lobby().m_Ticket;
    ticket.gameObject().SetActive(false);
    // Six hundred seconds cover two five-minute waits, so a countdown that resumed would have
    // refills to hand out.
    g.game.Clock().Advance(600.0);
    g.Seconds(2.0f);
    ticket.gameObject().SetActive(true);
    g.Seconds(2.0f);
    // Nothing asked for the refill: the tickets due are still waiting.
    EXPECT_EQ(PrefsManager::USER_TICKET(), 3);
    EXPECT_EQ(TextOf(ticket.labeKeyCount.Get()), "x3");
}
