/*
 * Drives tekko-server over real HTTP and checks how matches are created, listed, joined, left,
 * protected by tokens, expired and destroyed, and how the server takes bad input and stop signals.
 * SetUp() gives each parameterised case a fresh deployment. Create() works through Entry(), while
 * Join() and Listed() use Other() by default, so with Redis a passing case also shows that the
 * change reached the second server. The helpers return empty results when a call fails, so a case
 * carries on with id 0 or no ids instead of throwing. The last test starts a server of its own on
 * a database file and reads that file after shutdown.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "MatchDeployment.h"

using nlohmann::json;
using server_tests::Answer;
using server_tests::Call;
using server_tests::MatchDeployment;
using server_tests::StoreKind;

namespace {

constexpr const char* kRoom = "TekkoV6L1";

struct Match {
    std::uint64_t id = 0;
    std::uint64_t node = 0;
    std::string token;
};

std::string MatchPath(std::uint64_t id, const std::string& rest = {}) {
    return "/matches/" + std::to_string(id) + rest;
}

// Every case runs on one server with the embedded store and on two servers sharing Redis,
// where each change is made through one server and looked at through the other.
class MatchServerTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // Thirty seconds is long enough that matches don't expire in the middle of the cases that are
    // not about expiry.
    void SetUp() override { Deploy(30); }

    void Deploy(int expireSeconds) {
        // The old deployment is destroyed before the new one is built, so a case that calls
        // Deploy() again never has both running.
        m_deployment.reset();
        m_deployment = std::make_unique<MatchDeployment>(GetParam(), expireSeconds);
        ASSERT_TRUE(m_deployment->Ready()) << m_deployment->Problem();
    }
    int Entry() const { return m_deployment->EntryPort(); }
    int Other() const { return m_deployment->OtherPort(); }

    // The host takes one of the places, so a match of size 2 has room for one joiner. The address
    // and port sent here are the ones Join() expects back.
    Match Create(int size = 2, const std::string& name = kRoom) {
        const json body{{"name", name},
                        {"size", size},
                        {"advertise", true},
                        {"hostAddress", "10.0.0.7"},
                        {"hostPort", 7777}};
        const Answer answer = Call(Entry(), "POST", "/matches", body.dump());
        EXPECT_EQ(answer.status, 201) << answer.body;
        // Without this return, reading the fields of an error answer would throw and hide the
        // status reported above.
        if (answer.status != 201) return {};
        return {answer.body["id"], answer.body["nodeId"], answer.body["token"]};
    }
    // Any status but 200 gives back an empty Match, also when that status was the expected one, so
    // the result is only of use after a successful join.
    Match Join(std::uint64_t id, int expectStatus = 200) {
        const Answer answer = Call(Other(), "POST", MatchPath(id, "/nodes"), "{}");
        EXPECT_EQ(answer.status, expectStatus) << answer.body;
        if (answer.status != 200) return {};
        EXPECT_EQ(answer.body["hostAddress"], "10.0.0.7");
        EXPECT_EQ(answer.body["hostPort"], 7777);
        return {id, answer.body["nodeId"], answer.body["token"]};
    }
    // The ids listed under the name, through the other server.
    std::vector<std::uint64_t> Listed(const std::string& name = kRoom, int port = 0) {
        // The page holds three matches, so a name with more than three open ones yields just the
        // first three. Port 0 stands for the other server.
        const Answer answer =
            Call(port != 0 ? port : Other(), "GET", "/matches?name=" + name + "&page=0&size=3");
        EXPECT_EQ(answer.status, 200) << answer.body;
        std::vector<std::uint64_t> ids;
        if (answer.status == 200) {
            for (const json& match : answer.body["matches"]) ids.push_back(match["id"]);
        }
        return ids;
    }

    std::unique_ptr<MatchDeployment> m_deployment;
};

TEST_P(MatchServerTest, CreatedMatchIsListedAndJoinedUntilFull) {
    const Match host = Create();
    ASSERT_NE(host.id, 0u);
    // OnlyTheTokensHolderChangesTheMatch relies on this length for its forged token.
    EXPECT_EQ(host.token.size(), 64u);
    const Answer list =
        Call(Other(), "GET", std::string("/matches?name=") + kRoom + "&page=0&size=3");
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.body["matches"].size(), 1u);
    // The whole object is compared, so an extra field in the listing, such as the token or the
    // host's address, would fail here.
    EXPECT_EQ(list.body["matches"][0],
              (json{{"id", host.id}, {"name", kRoom}, {"size", 2}, {"nodes", 1}}));
    EXPECT_TRUE(Listed("TekkoV6L2").empty()) << "another grade meets nobody";

    const Match guest = Join(host.id);
    EXPECT_NE(guest.node, host.node);
    EXPECT_NE(guest.token, host.token);
    // Size 2 is used up by the host and the guest, so a third node meets 409, while an id that
    // names no match gets 404.
    Join(host.id, 409);
    EXPECT_TRUE(Listed().empty()) << "a full match is not offered";
    // Flipping the lowest bit gives an id next to the real one, and this fresh deployment holds no
    // second match that could own it.
    Join(host.id ^ 1, 404);
}

TEST_P(MatchServerTest, ListPagesThroughTheOpenMatchesOldestFirst) {
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(Create().id);
    // Four matches at three to a page: page 0 holds ids[0] to ids[2] and page 1 holds only ids[3].
    // The vectors are compared in order, so creation order is checked too.
    EXPECT_EQ(Listed(), std::vector<std::uint64_t>(ids.begin(), ids.begin() + 3));
    const Answer second =
        Call(Other(), "GET", std::string("/matches?name=") + kRoom + "&page=1&size=3");
    ASSERT_EQ(second.body["matches"].size(), 1u);
    EXPECT_EQ(second.body["matches"][0]["id"], ids[3]);
}

// Size 3 less the host leaves two places for eight simultaneous joiners, so exactly two must get
// 200 and six 409. Even-numbered threads use one server and odd-numbered ones the other, which
// with Redis puts the race between processes. A status other than these two is counted nowhere and
// makes the totals fall short.
TEST_P(MatchServerTest, TwoServersNeverOverfillAMatch) {
    const Match host = Create(3);
    std::atomic<int> nJoined = 0;
    std::atomic<int> nRefused = 0;
    std::vector<std::thread> joiners;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run; the counters are shared by reference and therefore atomic.
        joiners.emplace_back([&, i] {
            const int port = i % 2 == 0 ? Entry() : Other();
            const int status = Call(port, "POST", MatchPath(host.id, "/nodes"), "{}").status;
            if (status == 200) ++nJoined;
            if (status == 409) ++nRefused;
        });
    }
    for (std::thread& joiner : joiners) joiner.join();
    EXPECT_EQ(nJoined, 2);
    EXPECT_EQ(nRefused, 6);
}

TEST_P(MatchServerTest, DroppedNodeFreesItsPlace) {
    const Match host = Create(3);
    const Match first = Join(host.id);
    const Match second = Join(host.id);
    // Host and two joiners fill the three places, so the match is not offered until someone
    // leaves.
    EXPECT_TRUE(Listed().empty());

    // A joiner leaves with its own token, the host removes the other with its own.
    EXPECT_EQ(Call(Entry(), "DELETE", MatchPath(host.id, "/nodes/" + std::to_string(first.node)),
                   {}, first.token)
                  .status,
              200);
    EXPECT_EQ(Listed(), std::vector<std::uint64_t>{host.id});
    EXPECT_EQ(Call(Other(), "DELETE", MatchPath(host.id, "/nodes/" + std::to_string(second.node)),
                   {}, host.token)
                  .status,
              200);
    // The same removal sent twice finds no node the second time and gets 404, not another 200.
    EXPECT_EQ(Call(Other(), "DELETE", MatchPath(host.id, "/nodes/" + std::to_string(second.node)),
                   {}, host.token)
                  .status,
              404);
    EXPECT_EQ(Call(Entry(), "DELETE", MatchPath(host.id, "/nodes/" + std::to_string(host.node)), {},
                   host.token)
                  .status,
              409)
        << "the host leaves by destroying its match";
    // Both joiners are gone and the host stayed, so two joins fit again and the third is refused.
    // A place freed twice by the repeated removal would let it in.
    Join(host.id);
    Join(host.id);
    Join(host.id, 409);
}

TEST_P(MatchServerTest, UnlistedMatchIsHiddenAndCannotBeJoined) {
    const Match host = Create();
    EXPECT_EQ(
        Call(Entry(), "PUT", MatchPath(host.id, "/listed"), R"({"listed": false})", host.token)
            .status,
        200);
    EXPECT_TRUE(Listed().empty());
    // An unlisted match answers a join with 404, as if it did not exist, and not with the 409 of a
    // full one. The match itself is kept, so listing it again makes it joinable.
    Join(host.id, 404);
    EXPECT_EQ(Call(Other(), "PUT", MatchPath(host.id, "/listed"), R"({"listed": true})", host.token)
                  .status,
              200);
    EXPECT_EQ(Listed(), std::vector<std::uint64_t>{host.id});
    Join(host.id);
}

TEST_P(MatchServerTest, DestroyedMatchIsGone) {
    const Match host = Create();
    // The second match shows that destroying one leaves others of the same name alone.
    const Match other = Create();
    EXPECT_EQ(Call(Other(), "DELETE", MatchPath(host.id), {}, host.token).status, 200);
    EXPECT_EQ(Listed(), std::vector<std::uint64_t>{other.id});
    Join(host.id, 404);
    // The token was valid a moment ago, but with the match gone the answer is 404 and not 403.
    EXPECT_EQ(Call(Entry(), "DELETE", MatchPath(host.id), {}, host.token).status, 404);
    EXPECT_EQ(Call(Entry(), "POST", MatchPath(host.id, "/refresh"), {}, host.token).status, 404);
}

// Each case sends a well-formed request with no token, a made-up one or another node's token, and
// must get 403. A joiner may remove itself, as DroppedNodeFreesItsPlace shows, but not the match,
// its listing, its lifetime or another joiner.
TEST_P(MatchServerTest, OnlyTheTokensHolderChangesTheMatch) {
    const Match host = Create(3);
    const Match guest = Join(host.id);
    const Match other = Join(host.id);
    const std::string otherNode = "/nodes/" + std::to_string(other.node);
    // As long as a real token, so it has to be refused for its value and not for its length.
    const std::string forged(64, 'a');
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        std::string token;
    };
    for (const Case& c : {
             Case{"DELETE", "", "", ""},
             Case{"DELETE", "", "", forged},
             Case{"DELETE", "", "", guest.token},
             Case{"PUT", "/listed", R"({"listed": false})", ""},
             Case{"PUT", "/listed", R"({"listed": false})", guest.token},
             Case{"POST", "/refresh", "", guest.token},
             Case{"DELETE", otherNode, "", guest.token},
             Case{"DELETE", otherNode, "", forged},
         }) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + (c.token.empty() ? " untokened" : ""));
        const Answer answer = Call(Entry(), c.method, MatchPath(host.id, c.path), c.body, c.token);
        EXPECT_EQ(answer.status, 403);
        EXPECT_TRUE(answer.body.contains("error")) << answer.body;
    }
    // Still whole: both joiners in, and still the host's to end.
    Join(host.id, 409);
    // The host's token still works after the refused attempts, so none of them destroyed the
    // match.
    EXPECT_EQ(Call(Entry(), "DELETE", MatchPath(host.id), {}, host.token).status, 200);
}

TEST_P(MatchServerTest, MatchExpiresUnlessItsHostRefreshesIt) {
    // Replaces the deployment from SetUp() with one whose matches last a single second.
    Deploy(1);
    const Match kept = Create();
    const Match left = Create();
    // Refreshed a few times a second through the other server, the kept match outlives the
    // left one, which goes after its second.
    auto lastRefresh = std::chrono::steady_clock::time_point{};
    EXPECT_TRUE(testing_support::Eventually(
        [&] {
            // lastRefresh starts at the clock's epoch, so the first poll normally refreshes at
            // once. After that a refresh every 250 ms gives about four within the one-second
            // lifetime, so a slow poll or two does no harm.
            if (std::chrono::steady_clock::now() - lastRefresh > std::chrono::milliseconds(250)) {
                lastRefresh = std::chrono::steady_clock::now();
                EXPECT_EQ(
                    Call(Other(), "POST", MatchPath(kept.id, "/refresh"), {}, kept.token).status,
                    200);
            }
            // True only when the left match has gone and the kept one is still there. Losing both
            // gives an empty list, which never matches, and the wait fails after five seconds.
            return Listed() == std::vector<std::uint64_t>{kept.id};
        },
        5.0));
    Join(left.id, 404);
    EXPECT_EQ(Call(Entry(), "POST", MatchPath(left.id, "/refresh"), {}, left.token).status, 404);
    Join(kept.id);
}

TEST_P(MatchServerTest, BadRequestsGetAJsonErrorAndTheServerGoesOn) {
    const Match host = Create();
    const std::string match = MatchPath(host.id);
    // Far beyond the 65-character name refused below with 400; the 413 shows that this body is
    // turned away for its size.
    const std::string huge = R"({"name": ")" + std::string(8000, 'x') + R"("})";
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        int status;
    };
    const json good{{"name", kRoom}, {"size", 2}, {"hostAddress", "h"}, {"hostPort", 1}};
    // Copies the valid body and changes one key, so a refusal can only come from that key.
    auto with = [&](const char* key, const json& value) {
        json body = good;
        body[key] = value;
        return body.dump();
    };
    // Numbers are tried just past a limit or with the wrong type: sizes 1 and 9, ports 0 and
    // 65536, page sizes 0 and 51. The 20-digit id is larger than 64 bits can hold and counts as an
    // unknown match, 404. The /listed cases carry no token yet expect 400, while a well-formed
    // body without one gets 403 in OnlyTheTokensHolderChangesTheMatch, so the body has to be
    // judged before the token.
    for (const Case& c : {
             Case{"POST", "/matches", "{\"name\": ", 400},
             Case{"POST", "/matches", "[1, 2]", 400},
             Case{"POST", "/matches", huge, 413},
             Case{"POST", "/matches", with("name", ""), 400},
             Case{"POST", "/matches", with("name", std::string(65, 'n')), 400},
             Case{"POST", "/matches", with("name", "Tekko\nV6"), 400},
             Case{"POST", "/matches", with("name", 12), 400},
             Case{"POST", "/matches", with("size", 1), 400},
             Case{"POST", "/matches", with("size", 9), 400},
             Case{"POST", "/matches", with("size", "2"), 400},
             Case{"POST", "/matches", with("size", 2.5), 400},
             Case{"POST", "/matches", with("hostPort", 0), 400},
             Case{"POST", "/matches", with("hostPort", 65536), 400},
             Case{"POST", "/matches", with("hostAddress", "a b"), 400},
             Case{"POST", "/matches", with("advertise", "yes"), 400},
             Case{"GET", "/matches", "", 400},
             Case{"GET", "/matches?name=TekkoV6L1&page=-1", "", 400},
             Case{"GET", "/matches?name=TekkoV6L1&size=0", "", 400},
             Case{"GET", "/matches?name=TekkoV6L1&size=51", "", 400},
             Case{"GET", "/matches?name=TekkoV6L1&size=3x", "", 400},
             Case{"PUT", match + "/listed", R"({"listed": 1})", 400},
             Case{"PUT", match + "/listed", "{}", 400},
             Case{"POST", match + "/nodes", "nodes please", 400},
             Case{"POST", "/matches/99999999999999999999/nodes", "{}", 404},
             Case{"GET", "/nowhere", "", 404},
             Case{"PATCH", "/matches", "{}", 404},
             Case{"OPTIONS", match, "", 404},
         }) {
        // Cutting path and body to 60 characters keeps the 8000-character name out of the failure
        // message.
        SCOPED_TRACE(std::string(c.method) + " " + c.path.substr(0, 60) + " " +
                     c.body.substr(0, 60));
        const Answer answer = Call(Entry(), c.method, c.path, c.body);
        EXPECT_EQ(answer.status, c.status);
        // is_object() has to come first, because indexing a JSON value that is not an object
        // throws.
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.body;
    }
    EXPECT_EQ(Call(Entry(), "GET", "/health").status, 200);
    // Asks the very server that took the bad requests, not the other one as Listed() does by
    // default.
    EXPECT_EQ(Listed(kRoom, Entry()), std::vector<std::uint64_t>{host.id})
        << "nothing stored was lost";
}

TEST_P(MatchServerTest, StopsCleanlyOnTheStopSignals) {
    // The first server gets SIGTERM and the second SIGINT, so the embedded deployment with its
    // single server only tries SIGTERM.
    int nSignal = SIGTERM;
    for (testing_support::ChildProcess* server : m_deployment->Servers()) {
        kill(server->Pid(), nSignal);
        const auto status = server->Wait(5.0);
        ASSERT_TRUE(status);
        // A process killed by the signal fails WIFEXITED; the server has to catch the signal and
        // return 0 itself.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        nSignal = SIGINT;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, MatchServerTest,
                         ::testing::Values(StoreKind::Embedded, StoreKind::Redis),
                         [](const auto& info) {
                             return info.param == StoreKind::Embedded ? "Embedded" : "Redis";
                         });

// What the server writes to its file holds no token, only what it was hashed to.
TEST(MatchDatabaseFile, KeepsNoToken) {
    // The process id keeps test runs going on at the same time from sharing a file; the remove()
    // clears one left by an earlier run that had the same id.
    const std::string file =
        ::testing::TempDir() + "tekko-server-tokens-" + std::to_string(getpid()) + ".sqlite";
    std::filesystem::remove(file);
    std::string token;
    {
        testing_support::TekkoServer server({"--db", file});
        ASSERT_TRUE(server.Ready());
        const int port = server.Port();
        const Answer created =
            Call(port, "POST", "/matches",
                 R"({"name": "TekkoV6L1", "size": 2, "hostAddress": "h", "hostPort": 1})");
        ASSERT_EQ(created.status, 201);
        token = created.body["token"];
        // The body is left empty here, and the join still has to succeed.
        const Answer joined =
            Call(port, "POST",
                 "/matches/" + std::to_string(created.body["id"].get<std::uint64_t>()) + "/nodes");
        ASSERT_EQ(joined.status, 200);
        EXPECT_NE(joined.body["token"], token);
        // The server is stopped and waited for before the file is read, so the search sees what it
        // leaves behind at exit and not a half-written state.
        kill(server.Process().Pid(), SIGTERM);
        ASSERT_TRUE(server.Process().Wait(5.0));
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or empty file would pass the search below without proving anything.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(token), std::string::npos);
    std::filesystem::remove(file);
}

}  // namespace
