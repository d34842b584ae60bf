/*
 * Drives the board services over HTTP and checks statuses, JSON bodies and the resulting
 * standings. The parameterized cases get a fresh deployment from SetUp, sign players in for
 * tokens, report values with those tokens and read the ranks back, by default through the other
 * server. They move the deployment's clock to cross a week boundary instead of waiting. The last
 * two tests start the tekko-server program as a child process, to check what survives a restart
 * and which board lists keep it from starting.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BoardDeployment.h"
#include "server/ServiceHost.h"
#include "support/TekkoServer.h"
#include "support/ToolRunner.h"

using nlohmann::json;
using server_tests::Answer;
using server_tests::BoardDeployment;
using server_tests::Call;
using server_tests::StoreKind;

namespace {

using Seconds = std::chrono::seconds;

// A board where lower is better (times) and one where higher is.
const json kBoards = json::parse(R"([
  {"id": "Level_05", "higherIsBetter": false, "min": 0, "max": 99999825},
  {"id": "Level_Star", "higherIsBetter": true, "min": 0, "max": 1000000}
])");

// Week 2900 of the game's weeks starts on a Sunday 00:00 at UTC-7.
constexpr std::int64_t kWeek = 2900;
constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;
// The Unix epoch fell on a Thursday, so three days later is a Sunday, and seven more hours make it
// midnight at UTC-7. That moment starts week 1, hence kWeek - 1: week 2900 starts 2899 whole weeks
// after it.
const std::chrono::system_clock::time_point kWeekStart(Seconds(3 * 24 * 3600 + 7 * 3600 +
                                                               (kWeek - 1) * kWeekSeconds));

// The query is appended as it stands, so a caller that passes one includes the leading question
// mark.
std::string ScoresPath(const std::string& board, const std::string& query = "") {
    return "/services/boards/" + board + "/scores" + query;
}

// Every case runs on one server with the embedded store and on two servers sharing Redis,
// where players sign in through one server and their scores are read through the other.
class BoardServerTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no case asks for a port of a
    // deployment that has no server. The clock is then put one minute into week 2900, which keeps
    // the cases independent of the real date.
    void SetUp() override {
        m_deployment = std::make_unique<BoardDeployment>(GetParam(), kBoards);
        ASSERT_TRUE(m_deployment->Ready()) << m_deployment->Problem();
        m_deployment->SetTime(kWeekStart + Seconds(60));
    }
    int Entry() const { return m_deployment->EntryPort(); }
    int Other() const { return m_deployment->OtherPort(); }

    // The token stays empty for an id's first sign-in; an id seen before has to send the one it
    // holds.
    static Answer SignIn(int port, const std::string& id, const std::string& name,
                         const std::string& token = {}) {
        return Call(port, "POST", "/services/signin", json{{"userId", id}, {"name", name}}.dump(),
                    token);
    }
    // A new player's token.
    std::string NewPlayer(const std::string& id, const std::string& name = "Someone") {
        // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
        // After a failed sign-in the empty token goes back to the caller, and the test carries on
        // with the failure recorded.
        const Answer answer = SignIn(Entry(), id, name);
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.body["playerId"], id);
        return answer.status == 200 ? answer.body["token"].get<std::string>() : std::string();
    }
    // Port 0 stands for the entry server, so only a test that cares which server takes the report
    // has to name one.
    Answer Report(const std::string& board, const std::string& id, std::int64_t value,
                  const std::string& token, int port = 0) {
        return Call(port != 0 ? port : Entry(), "POST", ScoresPath(board),
                    json{{"playerId", id}, {"value", value}}.dump(), token);
    }
    // The board's standing as (player, value) in rank order, read through the other server.
    std::vector<std::pair<std::string, std::int64_t>> Standing(const std::string& board,
                                                               const std::string& scope = "all") {
        // One page of 100 is read, the largest size the service accepts, so this gives the whole
        // standing only for boards of up to 100 players.
        const Answer answer =
            Call(Other(), "GET", ScoresPath(board, "?scope=" + scope + "&from=1&size=100"));
        EXPECT_EQ(answer.status, 200) << answer.body;
        std::vector<std::pair<std::string, std::int64_t>> rows;
        for (const json& row : answer.body["scores"]) {
            // The row is not yet appended, so size() + 1 is its place counted from 1: the first
            // row must carry rank 1, and a gap or a shared rank fails here.
            EXPECT_EQ(row["rank"], rows.size() + 1);
            rows.emplace_back(row["playerId"], row["value"]);
        }
        return rows;
    }
    // Gives a JSON null when the player has no row in that scope. The status is 200 all the same,
    // so callers test the entry and not the status.
    json OwnEntry(const std::string& board, const std::string& id,
                  const std::string& scope = "all") {
        const Answer answer = Call(
            Other(), "GET", "/services/boards/" + board + "/players/" + id + "?scope=" + scope);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.body["entry"];
    }

    // GoogleTest builds a new fixture for each test, so each case starts with an empty store and
    // its own servers, and no case sees another's players.
    std::unique_ptr<BoardDeployment> m_deployment;
};

TEST_P(BoardServerTest, ListsItsBoards) {
    const Answer answer = Call(Other(), "GET", "/services/boards");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, json({{"boards", kBoards}}));
}

// The repeated sign-ins go to the other server. On Redis this shows that a token issued by one
// server is known to the second; on the embedded store both ports are the same.
TEST_P(BoardServerTest, SignInOfAnIdSeenBeforeNeedsItsCurrentToken) {
    const std::string first = NewPlayer("player-1", "Ann");
    const std::string other = NewPlayer("player_2");
    struct Case {
        const char* what;
        std::string token;
        int status;
    };
    for (const Case& c : {Case{"no token", "", 403}, Case{"another player's token", other, 403},
                          Case{"a made-up token", std::string(64, 'a'), 403}}) {
        const Answer answer = SignIn(Other(), "player-1", "Mallory", c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << " " << answer.body;
        EXPECT_TRUE(answer.body["error"].is_string()) << c.what;
    }
    // Again with its own token: a fresh token and the new name; the old token is spent.
    const Answer again = SignIn(Other(), "player-1", "Ann B", first);
    ASSERT_EQ(again.status, 200) << again.body;
    const std::string second = again.body["token"];
    EXPECT_NE(second, first);
    // Signing in replaced the token, so the first one is refused from now on, also at the server
    // that issued it.
    EXPECT_EQ(SignIn(Entry(), "player-1", "Ann", first).status, 403);
    ASSERT_EQ(Report("Level_05", "player-1", 1234, second).status, 200);
    // The report itself carried no name: the entry shows the one given at the latest sign-in.
    EXPECT_EQ(OwnEntry("Level_05", "player-1")["name"], "Ann B");
}

TEST_P(BoardServerTest, SignInRefusesBadIdsNamesAndBodies) {
    struct Case {
        std::string body;
        const char* error;
    };
    // Each error is a word that the answer's message must contain, so a body refused for a
    // different reason than the intended one fails the case. The bytes c2 85 are valid UTF-8 for
    // U+0085, a control character, so that name is refused for its content and not for its
    // encoding.
    const Case cases[] = {
        {json{{"userId", "a b"}, {"name", "Ann"}}.dump(), "userId"},
        {json{{"userId", ""}, {"name", "Ann"}}.dump(), "userId"},
        {json{{"userId", std::string(65, 'x')}, {"name", "Ann"}}.dump(), "userId"},
        {json{{"userId", 7}, {"name", "Ann"}}.dump(), "userId"},
        {json{{"userId", "ann"}, {"name", ""}}.dump(), "name"},
        {json{{"userId", "ann"}, {"name", std::string(33, 'n')}}.dump(), "name"},
        {json{{"userId", "ann"}, {"name", "tab\there"}}.dump(), "name"},
        {json{{"userId", "ann"}, {"name", "c1\xc2\x85"}}.dump(), "name"},
        {R"({"userId": "ann", "name": "bad \xff byte"})", "JSON"},
        {R"({"userId": "ann", "name": "overlong \xc0\xaf"})", "JSON"},
        {"{\"userId\": \"ann\"", "JSON"},
        {"[1, 2]", "JSON"},
    };
    for (const Case& c : cases) {
        const Answer answer = Call(Entry(), "POST", "/services/signin", c.body);
        EXPECT_EQ(answer.status, 400) << c.body;
        // value() falls back to an empty text when the answer has no error field; the search then
        // finds nothing and the check fails with the body printed, where a plain lookup could
        // throw.
        EXPECT_NE(answer.body.value("error", "").find(c.error), std::string::npos) << answer.body;
    }
    // 32 bytes of UTF-8 are a name; 16 two-byte letters make 32.
    std::string greek;
    for (int i = 0; i < 16; ++i) greek += "\xce\xb1";
    // This is the accepting side of the length limit: the name of 33 bytes was refused above,
    // while this one has exactly 32. The id ann is still free, because the refused sign-ins did
    // not register it.
    EXPECT_EQ(SignIn(Entry(), "ann", greek).status, 200);
}

TEST_P(BoardServerTest, AReportNeedsThePlayersOwnTokenAndAValueOfTheBoard) {
    const std::string ann = NewPlayer("ann");
    const std::string bob = NewPlayer("bob");
    struct Case {
        const char* what;
        std::string board;
        std::string body;
        std::string token;
        int status;
    };
    // The value is taken as JSON so that the same helper can build a negative number, a fraction
    // or a text.
    const auto body = [](const char* id, const json& value) {
        return json{{"playerId", id}, {"value", value}}.dump();
    };
    // The refused reports come first and differ from a good one in a single respect, so the status
    // points at the rule that was broken. The number 18446744073709551615 is 2^64 - 1, which no
    // signed 64-bit integer can hold. The last two rows show that min and max themselves are
    // allowed.
    const Case cases[] = {
        {"no token", "Level_05", body("ann", 500), "", 401},
        {"another player's token", "Level_05", body("ann", 500), bob, 403},
        {"a player never signed in", "Level_05", body("carl", 500), ann, 403},
        {"unknown board", "Level_99", body("ann", 500), ann, 404},
        {"below the board's min", "Level_05", body("ann", -1), ann, 400},
        {"above the board's max", "Level_05", body("ann", 99999826), ann, 400},
        {"above every 64-bit value", "Level_05",
         R"({"playerId": "ann", "value": 18446744073709551615})", ann, 400},
        {"not a whole number", "Level_05", body("ann", 12.5), ann, 400},
        {"a text", "Level_05", body("ann", "500"), ann, 400},
        {"no player", "Level_05", json{{"value", 500}}.dump(), ann, 400},
        {"malformed JSON", "Level_05", "{\"playerId\": \"ann\",", ann, 400},
        {"the board's max", "Level_05", body("ann", 99999825), ann, 200},
        {"the board's min", "Level_05", body("ann", 0), ann, 200},
    };
    for (const Case& c : cases) {
        const Answer answer = Call(Entry(), "POST", ScoresPath(c.board), c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << " " << answer.body;
        if (c.status != 200) {
            EXPECT_TRUE(answer.body["error"].is_string()) << c.what;
        }
    }
    // Only the two accepted reports count, and on this board 0 beats 99999825, so one row with 0
    // remains. The decltype names the return type without making a call, and the outer parentheses
    // keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(Standing("Level_05"), (decltype(Standing("")){{"ann", 0}}));
}

// The steps build on each other, so their order is part of the test: moving one changes the ranks
// expected after it.
TEST_P(BoardServerTest, KeepsEachPlayersBestByTheBoardsOrderAndRanksTiesByWhoCameFirst) {
    const std::string ann = NewPlayer("ann");
    const std::string bob = NewPlayer("bob");
    const std::string cid = NewPlayer("cid");
    struct Step {
        const char* board;
        const char* player;
        std::int64_t value;
        bool kept;
        int rank;
    };
    const std::map<std::string, std::string> tokens{{"ann", ann}, {"bob", bob}, {"cid", cid}};
    for (const Step& s : {
             // Times: lower is better.
             Step{"Level_05", "ann", 5000, true, 1},
             Step{"Level_05", "bob", 4000, true, 1},
             Step{"Level_05", "ann", 6000, false, 2},  // slower: the best stays
             Step{"Level_05", "cid", 5000, true, 3},   // ties ann, who reached it first
             Step{"Level_05", "ann", 3000, true, 1},
             // Stars: higher is better.
             Step{"Level_Star", "ann", 10, true, 1},
             Step{"Level_Star", "bob", 20, true, 1},
             Step{"Level_Star", "ann", 5, false, 2},
             Step{"Level_Star", "cid", 20, true, 2},
         }) {
        // The rank in the answer is where the player stands after the report, not where the
        // reported value would have stood. When ann reports 6000 it is not kept, and she is ranked
        // 2 with her 5000 behind bob's 4000. The ASSERT stops at the first refused report, since
        // later ranks depend on it.
        const Answer answer = Report(s.board, s.player, s.value, tokens.at(s.player));
        ASSERT_EQ(answer.status, 200) << s.board << " " << s.player << " " << answer.body;
        EXPECT_EQ(answer.body["kept"], s.kept) << s.board << " " << s.player << " " << s.value;
        EXPECT_EQ(answer.body["rank"], s.rank) << s.board << " " << s.player << " " << s.value;
    }
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(Standing("Level_05"), (Rows{{"ann", 3000}, {"bob", 4000}, {"cid", 5000}}));
    // bob and cid both have 20, and bob comes first because he reached it earlier. The tie gives
    // them ranks 1 and 2, not one shared rank.
    EXPECT_EQ(Standing("Level_Star"), (Rows{{"bob", 20}, {"cid", 20}, {"ann", 10}}));

    const json own = OwnEntry("Level_Star", "cid");
    // The whole object is compared, so a field added to the entry fails here too.
    EXPECT_EQ(own, json({{"rank", 2}, {"value", 20}, {"playerId", "cid"}, {"name", "Someone"}}));
    // dan never signed in, and asking for him is still no error. An unknown board gives 404, and
    // an id with a space, sent as %20, gives 400.
    EXPECT_TRUE(OwnEntry("Level_Star", "dan").is_null());
    EXPECT_EQ(Call(Other(), "GET", "/services/boards/Level_99/players/ann").status, 404);
    EXPECT_EQ(Call(Other(), "GET", "/services/boards/Level_05/players/a%20b").status, 400);
}

TEST_P(BoardServerTest, PagesThroughAThousandEntriesAndEndsWithAShortPage) {
    constexpr int kPlayers = 1000;
    // Integer division makes the pairs: p0 and p1 report 1499, p2 and p3 report 1498, down to p998
    // and p999 with 1000. The reports have to go out one after another in this order, since it
    // decides the ties.
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "p" + std::to_string(i);
        const std::string token = NewPlayer(id, "P" + std::to_string(i));
        // Values run down to 1000 with every value twice: the earlier report of a pair ranks
        // first.
        ASSERT_EQ(Report("Level_05", id, 1000 + (kPlayers - 1 - i) / 2, token).status, 200);
    }
    std::vector<json> rows;
    // Ten full pages start at 1, 101 and so on up to 901. The page from 1001 is empty, and being
    // shorter than 100 it ends the loop.
    for (int from = 1;; from += 100) {
        const Answer page = Call(
            Other(), "GET", ScoresPath("Level_05", "?from=" + std::to_string(from) + "&size=100"));
        ASSERT_EQ(page.status, 200) << page.body;
        EXPECT_EQ(page.body["week"], kWeek);
        for (const json& row : page.body["scores"]) rows.push_back(row);
        if (page.body["scores"].size() < 100) break;
        // Stops the test if the server keeps sending full pages, which would otherwise loop
        // without end.
        ASSERT_LT(from, 2000);
    }
    ASSERT_EQ(rows.size(), 1000u);
    for (int rank = 1; rank <= kPlayers; ++rank) {
        const json& row = rows[rank - 1];
        // Ranks 1 and 2 hold value 1000, reached by p998 and then p999; 3 and 4 p996 and p997.
        const int player = kPlayers - 2 - 2 * ((rank - 1) / 2) + (rank % 2 == 0 ? 1 : 0);
        // For rank 3 the formula gives 1000 - 2 - 2 * 1 = 996 with value 1001, and for rank 4 one
        // more, 997. Rank 1000 gives 998 - 998 + 1 = 1, so p1 comes last.
        ASSERT_EQ(row["rank"], rank);
        ASSERT_EQ(row["value"], 1000 + (rank - 1) / 2) << rank;
        ASSERT_EQ(row["playerId"], "p" + std::to_string(player)) << rank;
        ASSERT_EQ(row["name"], "P" + std::to_string(player)) << rank;
    }
    // p0 shares the slowest value, 1499, with p1 but reported it first, so it takes 999 and not
    // 1000.
    EXPECT_EQ(OwnEntry("Level_05", "p0")["rank"], 999);

    struct Case {
        std::string query;
        int status;
    };
    // Values out of range are refused, not clamped to the nearest allowed one. A start just past
    // the last entry is a valid question whose answer is an empty list.
    for (const Case& c :
         {Case{"?from=0", 400}, Case{"?size=0", 400}, Case{"?size=101", 400}, Case{"?from=x", 400},
          Case{"?scope=month", 400}, Case{"?from=1001&size=100", 200}}) {
        const Answer answer = Call(Other(), "GET", ScoresPath("Level_05", c.query));
        EXPECT_EQ(answer.status, c.status) << c.query;
        if (c.status == 200) {
            EXPECT_EQ(answer.body["scores"], json::array()) << c.query;
        }
    }
    EXPECT_EQ(Call(Other(), "GET", ScoresPath("Level_99")).status, 404);
}

// Each report counts for the current week and for all time. The clock only moves forward here, and
// the rows written before a move are what the later checks compare against.
TEST_P(BoardServerTest, KeepsARowForEachWeekThatStartsAfreshOnSundayAtUtcMinusSeven) {
    const std::string ann = NewPlayer("ann");
    const std::string bob = NewPlayer("bob");
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    ASSERT_EQ(Report("Level_05", "ann", 3000, ann).status, 200);
    ASSERT_EQ(Report("Level_05", "bob", 4000, bob).status, 200);
    EXPECT_EQ(Standing("Level_05", "week"), (Rows{{"ann", 3000}, {"bob", 4000}}));
    EXPECT_EQ(OwnEntry("Level_05", "bob", "week")["rank"], 2);

    // The last second of the week still reports into it.
    m_deployment->SetTime(kWeekStart + Seconds(kWeekSeconds - 1));
    // One second before the boundary still belongs to week 2900, and 3500 beats bob's 4000, so it
    // is kept.
    ASSERT_EQ(Report("Level_05", "bob", 3500, bob).body["kept"], true);
    EXPECT_EQ(Call(Other(), "GET", ScoresPath("Level_05")).body["week"], kWeek);

    // Exactly 604800 seconds after the start the next week has begun: the boundary belongs to the
    // new week.
    m_deployment->SetTime(kWeekStart + Seconds(kWeekSeconds));
    EXPECT_EQ(Call(Other(), "GET", ScoresPath("Level_05")).body["week"], kWeek + 1);
    // The new week starts empty although both players still have their times in the all-time
    // standing.
    EXPECT_EQ(Standing("Level_05", "week"), Rows{});
    const Answer slower = Report("Level_05", "ann", 5000, ann);
    ASSERT_EQ(slower.status, 200);
    EXPECT_EQ(slower.body["kept"], true);  // this week's first, though not ann's best
    EXPECT_EQ(slower.body["rank"], 1);     // of all time, with 3000
    EXPECT_EQ(Standing("Level_05", "week"), (Rows{{"ann", 5000}}));
    // Ann's 5000 changed only the week's row; her all-time best stays 3000.
    EXPECT_EQ(Standing("Level_05"), (Rows{{"ann", 3000}, {"bob", 3500}}));
    // bob has not reported since the boundary, so he has no entry this week, while his 3500 still
    // stands for all time.
    EXPECT_TRUE(OwnEntry("Level_05", "bob", "week").is_null());
    EXPECT_EQ(OwnEntry("Level_05", "bob")["value"], 3500);
}

TEST_P(BoardServerTest, EveryServerSeesTheReportsMadeThroughTheOthers) {
    const std::string ann = NewPlayer("ann");
    const Answer bob = SignIn(Other(), "bob", "Bob");
    ASSERT_EQ(bob.status, 200);
    ASSERT_EQ(Report("Level_05", "ann", 4000, ann, Entry()).status, 200);
    const Answer faster = Report("Level_05", "bob", 3000, bob.body["token"], Other());
    ASSERT_EQ(faster.status, 200);
    // Rank 1 of two: bob's 3000 is ranked against the 4000 that ann reported through the entry
    // server. The page is then read from the entry server, which must show bob's report and the
    // name he gave elsewhere.
    EXPECT_EQ(faster.body["rank"], 1);
    const Answer page = Call(Entry(), "GET", ScoresPath("Level_05", "?scope=week"));
    ASSERT_EQ(page.status, 200);
    ASSERT_EQ(page.body["scores"].size(), 2u);
    EXPECT_EQ(page.body["scores"][0]["playerId"], "bob");
    EXPECT_EQ(page.body["scores"][0]["name"], "Bob");
    EXPECT_EQ(page.body["scores"][1]["playerId"], "ann");
}

TEST_P(BoardServerTest, RefusesBodiesAboveTheLimitUnread) {
    // One byte above the limit. Spaces alone are not JSON, so a server that parsed the body would
    // answer 400; the 413 shows that the size is judged first.
    const std::string big(server::ServiceHost::kMaxBodyBytes + 1, ' ');
    const Answer answer = Call(Entry(), "POST", "/services/signin", big);
    EXPECT_EQ(answer.status, 413);
    EXPECT_TRUE(answer.body["error"].is_string());
}

// tekko-server itself: the game's board list beside matchmaking, the scores kept in its
// --db file across a restart, and no token in that file.
TEST(BoardsInTekkoServer, ServesTheGamesBoardsAndKeepsScoresInItsFile) {
    // The process id in the name keeps test runs at the same time apart. A file left by an earlier
    // run with the same id is removed, since its scores and tokens would upset the first sign-in.
    const std::string file =
        ::testing::TempDir() + "tekko-server-boards-" + std::to_string(getpid()) + ".sqlite";
    std::filesystem::remove(file);
    const json committed = json::parse(
        testing_support::ReadWholeFile(std::string(TEKKO_RESOURCE_DIR) + "/Data/boards.json"));
    std::string token;
    // Both runs use the same file. The first signs ann in with no token and reports a time; the
    // second signs in with the token from the first, which works only if the store kept what it
    // needs to check it, and then reads the time back.
    for (int run = 0; run < 2; ++run) {
        testing_support::TekkoServer server({"--db", file});
        ASSERT_TRUE(server.Ready());
        const int port = server.Port();
        EXPECT_EQ(Call(port, "GET", "/services/boards").body, json({{"boards", committed}}));
        EXPECT_EQ(Call(port, "GET", "/matches?name=TekkoV6L1").status, 200);
        const Answer signedIn =
            Call(port, "POST", "/services/signin", R"({"userId": "ann", "name": "Ann"})", token);
        ASSERT_EQ(signedIn.status, 200) << run << " " << signedIn.body;
        token = signedIn.body["token"];
        if (run == 0) {
            ASSERT_EQ(Call(port, "POST", ScoresPath("Level_05"),
                           R"({"playerId": "ann", "value": 1234066})", token)
                          .status,
                      200);
        } else {
            const Answer own = Call(port, "GET", "/services/boards/Level_05/players/ann");
            EXPECT_EQ(own.body["entry"]["value"], 1234066) << own.body;
        }
        kill(server.Process().Pid(), SIGTERM);
        // The server must have ended before the next run opens the file, and before its bytes are
        // read below.
        ASSERT_TRUE(server.Process().Wait(5.0));
    }
    const std::string bytes = testing_support::ReadWholeFile(file);
    EXPECT_FALSE(bytes.empty());
    // The token searched for is the one issued in the second run, the last one ann was given.
    EXPECT_EQ(bytes.find(token), std::string::npos);
    std::filesystem::remove(file);
}

TEST(BoardsInTekkoServer, DoesNotStartWithoutAGoodBoardList) {
    const std::string file =
        ::testing::TempDir() + "tekko-server-bad-boards-" + std::to_string(getpid()) + ".json";
    // The lists fail in different ways: no JSON at all, an entry without min and max, an id with a
    // slash, and a min of 5 above a max of 4.
    for (const char* text : {"", R"([{"id": "Level_05", "higherIsBetter": false}])",
                             R"([{"id": "a/b", "higherIsBetter": false, "min": 0, "max": 9}])",
                             R"([{"id": "L", "higherIsBetter": true, "min": 5, "max": 4}])"}) {
        // The temporary stream is closed at the end of this statement, so the text is complete on
        // disk before the server starts. Opening it again replaces the text of the round before.
        std::ofstream(file) << text;
        testing_support::ChildProcess server(
            {TEKKO_SERVER_PATH, "--port", std::to_string(testing_support::FreeLoopbackPort()),
             "--boards", file},
            {});
        const std::optional<int> status = server.Wait(5.0);
        // An empty status means the server was still running when the wait ended, so it had
        // accepted the list.
        ASSERT_TRUE(status) << text;
        // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; a crash
        // by signal does not pass as a refusal.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << text;
    }
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardServerTest,
                         ::testing::Values(StoreKind::Embedded, StoreKind::Redis),
                         [](const auto& info) {
                             // The suffix names the store in the test's name, as in
                             // Stores/BoardServerTest.ListsItsBoards/Redis. GoogleTest allows only
                             // letters, digits and underscores here, and the names must differ.
                             return info.param == StoreKind::Embedded ? "Sqlite" : "Redis";
                         });

}  // namespace
