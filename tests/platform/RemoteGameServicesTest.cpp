/*
 * Runs RemoteGameServices against a real HTTP server on loopback, inside the test process. The
 * server answers on threads of its own, while results reach the test through a dispatcher that the
 * fixture drains on the test's thread until a callback has set its flag. Sign-in has to come
 * first: it brings the token that reports carry and the list of boards that can be opened. The
 * token file lies in the fixture's folder, so a second service object opened in the same test
 * continues as the same player.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/MainThreadDispatcher.h"
#include "platform/RemoteGameServices.h"
#include "support/TestFolder.h"

using namespace platform;
using nlohmann::json;

namespace {

// This installation's id on the server.
constexpr const char* kInstallId = "0123456789abcdef0123456789abcdef";

// A game-services server of the test's own: one board, Level_05 (times, 0 to 99999), with
// three entries, and one token for the player it has seen. broken, when set, is what every
// GET answers instead.
class StubServices {
  public:
    // Port 0 takes any free port; another number lets a new stub come back at the address of an
    // earlier one. All handlers are set before the server listens, and the constructor returns
    // only once it is running, so a test can send its first request at once.
    explicit StubServices(int port = 0) {
        m_server.Post("/services/signin",
                      [this](const httplib::Request& req, httplib::Response& res) {
                          // Handlers run on the server's threads while the test reads the headers
                          // through Auths, so both sides take the mutex.
                          const std::lock_guard lock(m_mutex);
                          const std::string auth = req.get_header_value("Authorization");
                          auths.push_back(auth);
                          const json body = json::parse(req.body, nullptr, false);
                          const std::string user = body.value("userId", "");
                          // An id not seen before gets in without a token and is given one. From
                          // then on the id alone is answered with 403, which is what makes losing
                          // the token file matter. The memory is this stub's own: a new stub knows
                          // nobody.
                          if (seen.count(user) && auth != "Bearer " + token) {
                              Answer(res, 403, {{"error", "not this player's"}});
                              return;
                          }
                          seen.insert(user);
                          Answer(res, 200, {{"playerId", user}, {"token", token}});
                      });
        m_server.Get("/services/boards", [this](const httplib::Request&, httplib::Response& res) {
            Answer(
                res, 200,
                {{"boards",
                  {{{"id", "Level_05"}, {"higherIsBetter", false}, {"min", 0}, {"max", 99999}}}}});
        });
        m_server.Get("/services/boards/Level_05/scores",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         const int from = std::stoi(req.get_param_value("from"));
                         const int size = std::stoi(req.get_param_value("size"));
                         json scores = json::array();
                         // Stops at rank 3, the last entry. From 3 with a size of 2 gives rank 3
                         // alone, and from 5 gives an empty list, still with status 200.
                         for (int rank = from; rank < from + size && rank <= 3; ++rank) {
                             scores.push_back(Entry(rank));
                         }
                         Answer(res, 200, {{"week", 7}, {"scores", scores}});
                     });
        m_server.Get(
            R"(/services/boards/Level_05/players/([\w-]+))",
            [this](const httplib::Request& req, httplib::Response& res) {
                // Only this installation has an entry, at rank 2; for another id the entry is
                // null.
                Answer(res, 200,
                       {{"week", 7}, {"entry", req.matches[1] == kInstallId ? Entry(2) : json()}});
            });
        m_server.Post("/services/boards/Level_05/scores",
                      [this](const httplib::Request& req, httplib::Response& res) {
                          const std::lock_guard lock(m_mutex);
                          const std::string auth = req.get_header_value("Authorization");
                          auths.push_back(auth);
                          const json body = json::parse(req.body, nullptr, false);
                          // The token is checked before the value, so an out-of-range score
                          // without a token is answered with 403, not 400.
                          if (auth != "Bearer " + token) {
                              Answer(res, 403, {{"error", "not this player's"}});
                          } else if (body.value("value", 0) > 99999) {
                              Answer(res, 400, {{"error", "value out of range"}});
                          } else {
                              Answer(res, 200, {{"kept", true}, {"rank", 2}});
                          }
                      });
        // Binding comes before the thread starts, so the port is known by the time Url is asked
        // for. The parameter hides the field of the same name, hence this->port.
        this->port = port == 0 ? m_server.bind_to_any_port("127.0.0.1") : port;
        if (port != 0) m_server.bind_to_port("127.0.0.1", port);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop before the thread runs would be missed.
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StubServices() {
        // Stopping makes listen_after_bind return; without it the join would wait forever.
        m_server.stop();
        m_thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Hands out a copy made under the lock, so the caller can compare it while further requests
    // add to the list.
    std::vector<std::string> Auths() {
        const std::lock_guard lock(m_mutex);
        return auths;
    }

    int port = 0;
    std::string token = "secret-1";
    std::string broken;
    std::set<std::string> seen;
    std::vector<std::string> auths;

  private:
    // Takes ranks 1 to 3 only, as the rank less one indexes the names. Rank 2 gives Ann with the
    // value 2000.
    static json Entry(int rank) {
        static const char* kNames[] = {"Bo", "Ann", "Cy"};
        return {{"rank", rank},
                {"value", 1000 * rank},
                {"playerId", kNames[rank - 1]},
                {"name", std::string(kNames[rank - 1]) + " the player"}};
    }
    void Answer(httplib::Response& res, int status, const json& body) {
        // The answers to a GET are told apart by their keys, "boards" or "week". Sign-in, score
        // posts and errors have neither, so they stay whole while broken is set.
        res.status = status;
        const bool get = body.contains("boards") || body.contains("week");
        res.set_content(get && !broken.empty() ? broken : body.dump(), "application/json");
    }

    std::mutex m_mutex;
    httplib::Server m_server;
    std::thread m_thread;
};

class RemoteGameServicesTest : public testing::Test {
  protected:
    // Each call uses the same folder and installation id, so a service opened later in a test
    // finds the token file an earlier one left.
    std::unique_ptr<RemoteGameServices> Open(const std::string& url) {
        PlatformConfig config;
        config.dataFolder = folder.Path().string();
        config.profile = "Ann";
        config.servicesUrl = url;
        return std::make_unique<RemoteGameServices>(config, dispatcher, kInstallId);
    }
    // Runs the main thread's work until the flag is set; false when it never is.
    bool Await(const bool& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < end) {
            dispatcher.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done;
    }
    // The callback writes to locals of this method, so the method waits for it before returning.
    // The wait also lets callers pass a service that lives only for the one statement. The error
    // may be null when the reason is of no interest.
    bool SignIn(RemoteGameServices& services, std::string* error = nullptr) {
        bool done = false;
        bool ok = false;
        services.Authenticate([&](bool success, std::string why) {
            ok = success;
            if (error != nullptr) *error = why;
            done = true;
        });
        EXPECT_TRUE(Await(done));
        return ok;
    }
    // Checks only that an answer came; whether it should be a success is left to the caller, as
    // some tests expect a refusal.
    bool Report(RemoteGameServices& services, std::int64_t value, std::string& error) {
        bool done = false;
        bool ok = false;
        services.ReportScore("Level_05", value, [&](bool success, std::string why) {
            ok = success;
            error = why;
            done = true;
        });
        EXPECT_TRUE(Await(done));
        return ok;
    }
    // One answer to a page load: no scores means that the load failed, while an empty list is a
    // page without rows.
    struct Loaded {
        std::optional<std::vector<ScoreEntry>> scores;
        std::optional<ScoreEntry> mine;
        std::string error;
    };
    Loaded Load(Leaderboard& board, bool next) {
        bool done = false;
        Loaded out;
        auto take = [&](auto scores, auto mine, std::string error) {
            out = {std::move(scores), std::move(mine), std::move(error)};
            done = true;
        };
        // Both calls take the same callback, so a first page and a following one are collected in
        // the same way.
        next ? board.LoadNextScores(take) : board.LoadTopScores(take);
        EXPECT_TRUE(Await(done));
        return out;
    }

    testing_support::TestFolder folder{"tekko-remote-services"};
    MainThreadDispatcher dispatcher;
};

// Uses the player's id, not the display name, which the stub makes longer: "Bo" against "Bo the
// player".
std::vector<std::pair<int, std::string>> Ranks(const std::vector<ScoreEntry>& entries) {
    std::vector<std::pair<int, std::string>> out;
    for (const ScoreEntry& e : entries) out.emplace_back(e.rank, e.playerId);
    return out;
}

}  // namespace

TEST_F(RemoteGameServicesTest, TheTokenOfTheFirstSignInIsKeptPrivateAndSentAgain) {
    StubServices stub;
    auto services = Open(stub.Url());
    ASSERT_TRUE(SignIn(*services));
    EXPECT_TRUE(services->User().signedIn);
    EXPECT_EQ(services->User().id, kInstallId);
    EXPECT_EQ(services->User().displayName, "Ann");
    // Masked to the nine permission bits, which must be read and write for the owner and nothing
    // for group or others.
    const auto perms = std::filesystem::status(services->TokenFile()).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The next run signs in with it; without it the same id is refused.
    services = Open(stub.Url());
    EXPECT_TRUE(SignIn(*services));
    // The first sign-in sent no Authorization header, which reads as an empty string; the second
    // sent the token from the file.
    EXPECT_EQ(stub.Auths(), (std::vector<std::string>{"", "Bearer secret-1"}));
    // With the file gone the next service has no token to send, but the stub has already seen the
    // id and answers 403. That status must show up in the error.
    std::filesystem::remove(services->TokenFile());
    std::string error;
    EXPECT_FALSE(SignIn(*Open(stub.Url()), &error));
    EXPECT_NE(error.find("403"), std::string::npos) << error;
}

TEST_F(RemoteGameServicesTest, PagesAndThePlayersEntryBecomeScoreEntries) {
    StubServices stub;
    auto services = Open(stub.Url());
    EXPECT_EQ(services->CreateLeaderboard("Level_05"), nullptr);  // before sign-in: no list
    ASSERT_TRUE(SignIn(*services));
    // Signed in, but the server's list has only Level_05, so this name gives null.
    EXPECT_EQ(services->CreateLeaderboard("Level_06"), nullptr);
    std::unique_ptr<Leaderboard> board = services->CreateLeaderboard("Level_05");
    ASSERT_NE(board, nullptr);
    // Three entries at two to a page make one full page, one with a single row, and then nothing.
    board->PageSize(2);

    const Loaded top = Load(*board, false);
    ASSERT_TRUE(top.scores) << top.error;
    EXPECT_EQ(Ranks(*top.scores),
              (std::vector<std::pair<int, std::string>>{{1, "Bo"}, {2, "Ann"}}));
    // The player's entry comes from a request of its own by installation id, while the entry names
    // Ann as its player; the value is 1000 times rank 2.
    ASSERT_TRUE(top.mine);
    EXPECT_EQ(top.mine->rank, 2);
    EXPECT_EQ(top.mine->value, 2000);
    EXPECT_EQ(top.mine->displayName, "Ann the player");

    const Loaded next = Load(*board, true);
    ASSERT_TRUE(next.scores) << next.error;
    EXPECT_EQ(Ranks(*next.scores), (std::vector<std::pair<int, std::string>>{{3, "Cy"}}));
    // Reading past the last page is a success with no rows, so scores is set and can be
    // dereferenced.
    EXPECT_TRUE(Ranks(*Load(*board, true).scores).empty());  // past the end
}

TEST_F(RemoteGameServicesTest, ReportsCarryTheTokenAndARefusalIsAFailure) {
    StubServices stub;
    auto services = Open(stub.Url());
    std::string error;
    EXPECT_FALSE(Report(*services, 4567, error));  // not signed in yet
    ASSERT_TRUE(SignIn(*services));
    EXPECT_TRUE(Report(*services, 4567, error)) << error;
    EXPECT_EQ(stub.Auths().back(), "Bearer secret-1");
    // One above the board's maximum of 99999. The stub answers 400, and its own error text has to
    // reach the caller.
    EXPECT_FALSE(Report(*services, 100000, error));
    EXPECT_NE(error.find("value out of range"), std::string::npos) << error;
}

TEST_F(RemoteGameServicesTest, AServerOutOfReachFailsTheSignInAndALaterTryWorks) {
    int port = 0;
    {
        // Opened and closed at once, just to learn a port where nothing listens any more.
        StubServices gone;
        port = gone.port;
    }
    auto services = Open("http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(services->RetriesSignIn());
    std::string error;
    EXPECT_FALSE(SignIn(*services, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(services->User().signedIn);
    // Takes the same port again, so the service object that failed before can sign in without
    // being rebuilt.
    StubServices back(port);
    EXPECT_TRUE(SignIn(*services));
    EXPECT_TRUE(services->User().signedIn);
}

// A page that is malformed in part is refused as a whole: the load must give no scores and a
// reason.
TEST_F(RemoteGameServicesTest, MalformedAnswersFailTheCallCleanly) {
    StubServices stub;
    auto services = Open(stub.Url());
    ASSERT_TRUE(SignIn(*services));
    // Made while the stub still answers properly, since opening a board depends on the list
    // fetched at sign-in.
    std::unique_ptr<Leaderboard> board = services->CreateLeaderboard("Level_05");
    ASSERT_NE(board, nullptr);
    // In turn: no JSON at all, an array where an object belongs, scores that are no list, a rank
    // given as text, a value with a fraction, and a player's entry that is a number.
    for (const char* broken :
         {"not json", "[1, 2]", R"({"scores": "none"})",
          R"({"scores": [{"rank": "1", "value": 5, "playerId": "a", "name": "b"}]})",
          R"({"scores": [{"rank": 1, "value": 5.5, "playerId": "a", "name": "b"}]})",
          R"({"scores": [], "entry": 3})"}) {
        stub.broken = broken;
        const Loaded loaded = Load(*board, false);
        EXPECT_FALSE(loaded.scores) << broken;
        EXPECT_FALSE(loaded.error.empty()) << broken;
    }
    // A board list that is not one fails the sign-in.
    stub.broken = R"({"boards": [{"id": 5}]})";
    std::string error;
    // The token file from the first sign-in is still there, so the sign-in request itself is
    // accepted and the failure comes from the board list, whose id is a number.
    EXPECT_FALSE(SignIn(*Open(stub.Url()), &error));
    EXPECT_FALSE(error.empty());
}
