/*
 * Opens ranking panels through the real lobby and checks the rows, page loads, loading mark and
 * fallback board a player would meet. Crowd posts entries whose names carry their place, so
 * ExpectRowsInPlace can compare a row's text and position with no separate list. Scrolling goes
 * through RowDown, which waits for a page the step may have requested, and Loads reads the
 * services' call record to show which pages were asked for. SilentGames replaces the local
 * services where a request must stay unanswered or a weekly board must be unknown.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "ranking/CountryFlag.h"
#include "ranking/RankPanel.h"
#include "ranking/RankSlot.h"
#include "ranking/WeeklyPanel.h"
#include "tables/TableManager.h"
#include "ui/LevelPanel.h"
#include "ui/LobbyFixture.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

constexpr int kQuestBoard = gRankManager::QUEST_RANKNO;

// nEntries other players on the board, player i at place i.
void Crowd(LobbyGame& g, int nRankNo, int nEntries) {
    // Scores are chosen by the board's order so that player 1 comes first either way: 999999,
    // 999998 and so on where higher wins, 1001, 1002 and so on where lower wins. They are packed
    // with three country digits, so this helper doesn't suit boards 240 to 251, which are read
    // with two.
    const cRank& board = gRankManager::instance()->Boards().at(nRankNo);
    const bool bHigher = gRankManager::IsHigherBetter(nRankNo);
    std::vector<platform::ScoreEntry> crowd;
    for (int i = 1; i <= nEntries; ++i) {
        const std::int64_t nScore = bHigher ? 1'000'000 - i : 1000 + i;
        crowd.push_back({.value = gRankManager::MergeScore_3(nScore, "SE"),
                         .playerId = "crowd:" + std::to_string(i),
                         .displayName = "Player " + std::to_string(i)});
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(g.Services().PostScores(board.szId, crowd));
}

RankPanel& QuestBoard(LobbyGame& g) {
    g.Lobby().OnClickOpenQuestRankPanel();
    RankPanel* panel = g.Lobby().m_QuestRankPanel->GetComponent<RankPanel>();
    // EXPECT is used because ASSERT can't return from a function that gives back a value.
    EXPECT_TRUE(g.game.RunUntil([&] { return !panel->IsLoading(); }, 20));
    return *panel;
}

// The page loads asked of the services, as "top" and "next".
std::vector<std::string> Loads(LobbyGame& g) {
    std::vector<std::string> loads;
    for (const std::string& call : g.Services().Calls()) {
        // The search starts at index 5, past "load ", and finds the space after the board id. The
        // four characters from there are "next" or "top" with whatever follows it.
        if (call.starts_with("load ")) loads.push_back(call.substr(call.find(' ', 5) + 1, 4));
    }
    // Cuts "top " down to "top". In "next" there is no space, so find gives npos and the word is
    // kept whole.
    for (std::string& load : loads) load = load.substr(0, load.find(' '));
    return loads;
}

// One row on, then the frame in which the panel recycles a row and whatever page it asks for.
void RowDown(LobbyGame& g, RankPanel& panel) {
    panel.OnClickRowDown();
    g.game.RunUntil([&] { return !panel.IsLoading(); }, 20);
    g.game.RunFrames(1);
}

// Every row shown reads the entry of its place in the list, top row at the start rank.
void ExpectRowsInPlace(const RankPanel& panel) {
    const float h = panel.gridItem->CellHeight();
    for (const auto& ref : panel.m_RankBars) {
        const RankSlot& row = *ref.Get();
        // Pooled rows without an entry are inactive and their old text means nothing.
        if (!row.gameObject().ActiveSelf()) continue;
        const int nRank = std::stoi(TextOf(row.labelRank.Get()));
        EXPECT_EQ(TextOf(row.labelName.Get()), "Player " + std::to_string(nRank));
        // The offset counts from the first visible rank: with the start at 5, the row of rank 7
        // sits two cell heights down.
        EXPECT_FLOAT_EQ(row.transform().LocalPosition().y,
                        -h * static_cast<float>(nRank - panel.m_nStartViewRank));
    }
}

}  // namespace

TEST(RankPanel, AThousandEntriesScrollThroughTheSamePoolOfRows) {
    LobbyGame g({.signIn = true});
    Crowd(g, kQuestBoard, 1000);
    RankPanel& panel = QuestBoard(g);
    const std::size_t nPool = panel.m_RankBars.size();
    ASSERT_EQ(nPool, static_cast<std::size_t>(RankPanel::ROWS));
    const auto rows = [&] {
        // Passing true counts inactive rows as well, so a row created and then hidden would still
        // show up as growth of the pool.
        return panel.gridItem->gameObject().GetComponentsInChildren<RankSlot>(true).size();
    };
    // The loop ends when the last visible row reaches rank 1000. The cap of 1100 steps stops it if
    // scrolling gets stuck.
    for (int nStep = 0; panel.m_nStartViewRank + panel.m_nGridCnt <= 1000 && nStep < 1100;
         ++nStep) {
        RowDown(g, panel);
        ASSERT_EQ(rows(), nPool);
        // Checking the rows at every 97th step samples many scroll positions without reading the
        // labels a thousand times.
        if (nStep % 97 == 0) ExpectRowsInPlace(panel);
    }
    EXPECT_EQ(panel.m_nStartViewRank + panel.m_nGridCnt - 1, 1000);
    ExpectRowsInPlace(panel);
    // 40 full pages and the empty one that says the board has ended.
    EXPECT_EQ(Loads(g).size(), 41u);

    // And back up to the top.
    while (panel.m_nStartViewRank > 1) {
        panel.OnClickRowUp();
        g.game.RunFrames(1);
    }
    ExpectRowsInPlace(panel);
    EXPECT_EQ(rows(), nPool);
    // Going back up uses entries already held, so the load count doesn't move.
    EXPECT_EQ(Loads(g).size(), 41u);
}

// A page holds 25 entries and a shorter one ends the board. So 4 entries need one load, 40 need 25
// + 15, and 60 need 25 + 25 + 10. Exactly 25 needs a second load, which comes back empty, because
// a full first page doesn't prove the end.
TEST(RankPanel, PagesFollowTheScrollUntilOneComesBackShort) {
    struct Case {
        int nEntries;
        std::vector<std::string> loads;  // after scrolling to the end
    };
    for (const Case& c : {Case{4, {"top"}}, Case{25, {"top", "next"}}, Case{40, {"top", "next"}},
                          Case{60, {"top", "next", "next"}}}) {
        SCOPED_TRACE(c.nEntries);
        LobbyGame g({.signIn = true});
        Crowd(g, kQuestBoard, c.nEntries);
        RankPanel& panel = QuestBoard(g);
        // A row on from the top asks nothing while half a page beyond is loaded.
        RowDown(g, panel);
        RowDown(g, panel);
        EXPECT_EQ(Loads(g).size(), 1u);
        // Ten presses more than there are entries, to show that pushing on at the end asks for no
        // further page.
        for (int i = 0; i < c.nEntries + 10; ++i) RowDown(g, panel);
        EXPECT_EQ(Loads(g), c.loads);
        EXPECT_TRUE(panel.m_bMaxDowned);
        // With 4 entries the grid may reach past the last one, so the last visible rank is capped
        // before it is compared.
        EXPECT_EQ(std::min(c.nEntries, panel.m_nStartViewRank + panel.m_nGridCnt - 1), c.nEntries);
        ExpectRowsInPlace(panel);
    }
}

TEST(RankPanel, RowsAndThePlayersOwnEntryReadTheBoard) {
    LobbyGame g({.signIn = true});
    const cRank& stars = gRankManager::instance()->Boards().at(gRankManager::LEVEL_STAR_RANKNO);
    struct Entry {
        const char* player;
        const char* name;
        std::array<int, 6> counts;
        const char* country;
    };
    // Kept in a string of its own because Entry stores only the pointer from c_str().
    const std::string me = g.Services().User().id;
    const char* kLongName = "A name far too long to fit in a row of the board, even a wide one";
    // The counts weigh from index 5 down: Mira has 3 there, the player 1, and the last entry only
    // a 1 at index 1. That fixes the order before the panel opens.
    for (const Entry& e : {Entry{"crowd:1", "Mira", {0, 0, 0, 1, 10, 3}, "KR"},
                           Entry{me.c_str(), "Player", {0, 2, 0, 0, 0, 1}, "ZZ"},
                           Entry{"crowd:2", kLongName, {0, 1}, "US"}}) {
        const std::int64_t nValue =
            gRankManager::MergeScore_3(gRankManager::StarValue(e.counts), e.country);
        ASSERT_TRUE(g.Services().PostScores(
            stars.szId, {{.value = nValue, .playerId = e.player, .displayName = e.name}}));
    }
    g.Click("LobbyManager/Home/btnStarRank");
    RankPanel& panel = *g.Lobby().m_StarRankPanel->GetComponent<RankPanel>();
    ASSERT_TRUE(g.game.RunUntil([&] { return !panel.IsLoading(); }, 20));
    struct Row {
        const char* rank;
        const char* score;
        const char* flag;  // "" when none is drawn
    };
    const auto check = [](const RankSlot& row, const Row& r) {
        EXPECT_EQ(TextOf(row.labelRank.Get()), r.rank);
        EXPECT_EQ(TextOf(row.labelScoreSplit.Get()), r.score);
        // Star scores go into the split label, and the plain score label stays hidden.
        EXPECT_FALSE(Shown(row.labelScore.Get()));
        EXPECT_EQ(Shown(row.sprFlag.Get()) ? row.sprFlag->gameObject().Name() : "", r.flag);
    };
    check(*panel.m_RankBars[0], {"1", " 3   10    1", "KR"});
    check(*panel.m_RankBars[1], {"2", " 1    0    0", ""});  // no art for ZZ
    // The name is cut to the number of characters the row allows and ends in an ellipsis.
    const RankSlot& third = *panel.m_RankBars[2];
    EXPECT_EQ(
        TextOf(third.labelName.Get()),
        std::string(kLongName).substr(0, static_cast<std::size_t>(third.m_nNameChars)) + "\u2026");
    EXPECT_FALSE(Shown(panel.m_RankBars[3].Get()));
    // The player's own bar repeats place 2 from the list, including the missing flag.
    check(*panel.m_myRankingBar, {"2", " 1    0    0", ""});
}

// Game services whose boards take requests and never answer them.
class SilentGames final : public platform::GameServices {
  public:
    class Board final : public platform::Leaderboard {
      public:
        // The load methods drop their callback, so a panel that asks this board for a page sees
        // neither success nor failure.
        explicit Board(std::string id) : m_id(std::move(id)) {}
        const std::string& Id() const override { return m_id; }
        void PageSize(int) override {}
        void Scope(platform::TimeScope) override {}
        void LoadTopScores(platform::ScoresLoaded) override {}
        void LoadNextScores(platform::ScoresLoaded) override {}

      private:
        std::string m_id;
    };

    bool IsAvailable() const override { return true; }
    const platform::LocalUser& User() const override { return m_user; }
    // Sign-in is answered at once, unlike the loads, so the lobby gets far enough to request a
    // board.
    void Authenticate(platform::Completion done) override { done(true, ""); }
    std::unique_ptr<platform::Leaderboard> CreateLeaderboard(const std::string& id) override {
        // Refuses the numbered weeks but still offers Weekly_00, the single weekly board.
        if (id.starts_with("Weekly_") && id != "Weekly_00") return nullptr;
        return std::make_unique<Board>(id);
    }
    void ReportScore(const std::string&, std::int64_t, platform::Completion) override {}

  private:
    platform::LocalUser m_user{true, "silent:1", "Quiet"};
};

// The panel and the manager track a load separately. After 9.5 seconds the panel still loads and
// ignores the close button; at 10.5 it has given up, yet the manager stays at Request. The next
// View is refused, which resets the manager to None and lets the panel close.
TEST(RankPanel, TheLoadingMarkGivesUpAfterTenSecondsAndClosingWaitsForIt) {
    LobbyGame g;
    platform::PlatformServices::Get().Games(std::make_unique<SilentGames>());
    GameServiceManager::instance()->Connected();
    engine::LogCapture log;
    g.Lobby().OnClickOpenQuestRankPanel();
    RankPanel& panel = *g.Lobby().m_QuestRankPanel->GetComponent<RankPanel>();
    g.Seconds(9.5f);
    EXPECT_TRUE(panel.IsLoading());
    panel.OnClickClose();
    EXPECT_TRUE(Shown(&panel));
    g.Seconds(1.0f);
    EXPECT_FALSE(panel.IsLoading());
    EXPECT_TRUE(log.Contains("Load RankList TimeOut"));
    EXPECT_EQ(gRankManager::instance()->eLOADED_STATUS(), eLoadStatus::Request);

    // The manager still waits: the next download is refused once, which clears the wait.
    panel.View(kQuestBoard, true, false);
    EXPECT_EQ(g.StatusBar(), "Connection failed. Please try again.");
    EXPECT_EQ(gRankManager::instance()->eLOADED_STATUS(), eLoadStatus::None);
    // The refusal came from the pending wait, not from an unknown week, so the weekly fallback
    // must stay off.
    EXPECT_FALSE(gRankManager::WEEKLY_LAST_RANK_DISABLE);
    panel.OnClickClose();
    EXPECT_FALSE(Shown(&panel));
}

// The failed lookup of the numbered week sets the static flag. From then on the current weekly
// rank number is the bare offset, 200, and the button for last week is hidden.
TEST(RankPanel, AWeekTheServicesDoNotKnowFallsBackToTheSingleWeeklyBoard) {
    LobbyGame g;
    platform::PlatformServices::Get().Games(std::make_unique<SilentGames>());
    GameServiceManager::instance()->Connected();
    g.Lobby().OnClickOpenWeeklyPanel();
    g.game.RunFrames(1);
    WeeklyPanel& weekly = *g.Lobby().m_WeeklyPanel->GetComponent<WeeklyPanel>();
    EXPECT_TRUE(gRankManager::WEEKLY_LAST_RANK_DISABLE);
    EXPECT_EQ(weekly.m_RankPanelCur->m_nRankNo, gRankManager::WEEKLY_RANKNO_OFFSET);
    EXPECT_EQ(GameSettings::GetWeeklyCurRankNo(), gRankManager::WEEKLY_RANKNO_OFFSET);
    EXPECT_FALSE(Shown(weekly.objLastWeekBtn.Get()));
}

TEST(CountryFlag, EveryCountryOfTheBoardsHasItsFlag) {
    // Index 0 is the entry for no country, so it has no flag and the loop starts at 1.
    for (std::size_t i = 1; i < gRankManager::STR_COUNTRY_CODE.size(); ++i) {
        EXPECT_TRUE(CountryFlag::HasArt(gRankManager::STR_COUNTRY_CODE[i]))
            << gRankManager::STR_COUNTRY_CODE[i];
    }
    // Codes must match exactly: lower case and three letters find nothing. "AA" is what
    // three-digit packing reads back for a player without a country, so it must not draw a flag
    // either.
    for (const char* code : {"", "AA", "us", "USA"})
        EXPECT_FALSE(CountryFlag::HasArt(code)) << code;
}
