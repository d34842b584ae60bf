// Two-player online races over loopback, decided by the referee: tekko-server finds the
// match, the host runs in the test process and the client in a forked child (the engine is
// one per process), each a headless game with a player of its own that joins as the
// multiplayer panel does. Both run their frames at real speed, for the referee holds the
// reported finish times against its own clock and the network's time-outs are real. Each
// case ends the race one way from the peer that owns the creature, or forges what a peer may
// not say, and checks what both peers saw of the end.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "modes/GameSettings.h"
#include "multi/RaceMessages.h"
#include "multi/SyncManager.h"
#include "multi/sGameManager.h"
#include "multi/sTekko.h"
#include "platform/PlatformServices.h"
#include "stage/StageManager.h"
#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"
#include "support/TekkoServer.h"
#include "tables/tbStage.h"

namespace {

using GameOver = sGameManager::eGameOver;
using RealClock = std::chrono::steady_clock;

constexpr int kHostPid = 0;  // the server numbers the players in the order they came
constexpr int kClientPid = 1;
constexpr const char* kNames[] = {"Host", "Client"};  // by player id
constexpr int kRichGold = 500;
constexpr int kBrokeGold = 30;  // less than the stake of the lowest grade
constexpr int kBetGrade = 0;
// A forged finish claims this much less than the race has lasted: more than the referee's
// allowance for the trips of the start and of the report.
constexpr double kForgedShortBy = 1.6;
// How long a finisher's position takes to reach the server before its report.
constexpr double kPositionLag = 0.1;
// Joining, the scene change, the creatures' spawn and the start sequence.
constexpr double kStartSeconds = 30.0;
// From one step of a plan to the next, and from the last to the end of the race.
constexpr double kStepSeconds = 15.0;
constexpr auto kFrame = std::chrono::milliseconds(20);
// A peer that falls this far behind its frames' schedule starts a new one.
constexpr auto kBehind = std::chrono::milliseconds(200);

// What a peer does, seconds into its own race.
enum class Act {
    Die,
    Finish,
    FinishShort,  // reports a finish time short of what the race has lasted
    FinishAway,   // reports a true finish time far from the finish line
    ForgeOther,   // sends the other creature's death and finish from this connection
    Leave         // the app goes to the background
};
struct Step {
    double fAt;
    Act act;
};
// When a peer's part is over: at the race's result, or back in the lobby.
enum class Until { Result, Lobby };

struct PeerPlan {
    int nGold = kRichGold;
    std::vector<Step> steps;
    Until until = Until::Result;
};

// A creature when the race ended, as a peer saw it; Gone: no longer listed.
enum class Fate { Gone, Racing, Finished, Dead };

std::ostream& operator<<(std::ostream& out, Fate fate) {
    constexpr const char* kFates[] = {"Gone", "Racing", "Finished", "Dead"};
    return out << kFates[static_cast<int>(fate)];
}

// What a peer saw; copied through a pipe from the child.
struct Outcome {
    int nStuckAt = 0;  // 0: the plan ran through; else the phase it did not get past
    int nOverType = -1;
    int nOverArg = 0;
    double fOverAt = -1.0;  // seconds into the race, on the peer's clock
    double fLobbyAt = -1.0;
    int nGoldAtStart = -1;
    int nPot = -1;
    Fate fates[2] = {Fate::Gone, Fate::Gone};  // by player id
    bool bStartLine = false;
    bool bGameEndLine = false;
    bool bHostOutLine = false;
};
static_assert(std::is_trivially_copyable_v<Outcome>, "a copy goes through a pipe");

int Paid(int nGold) {
    return nGold >= GameSettings::BET_GOLD() ? GameSettings::BET_GOLD() : 0;
}

bool Leaves(const PeerPlan& plan) {
    return std::any_of(plan.steps.begin(), plan.steps.end(),
                       [](const Step& step) { return step.act == Act::Leave; });
}

Fate FateOf(const sTekko& creature) {
    if (creature.IS_DEAD()) return Fate::Dead;
    return creature.IS_GOALPASS() ? Fate::Finished : Fate::Racing;
}

// One peer: a headless game whose player may race, on the test's tekko-server, running its
// frames at real speed.
class RacePeer {
  public:
    RacePeer(int nServerPort, const char* name, const PeerPlan& plan, int nTimeMax)
        : m_game(std::in_place, testing_support::HeadlessOptions{.registerGame = true}),
          m_nGold(plan.nGold) {
        platform::PlatformConfig config;
        config.dataFolder = m_game->DataPath();
        config.matchmakerUrl = fmt::format("http://127.0.0.1:{}", nServerPort);
        config.raceHostPort = testing_support::FreeLoopbackUdpPort();
        config.interstitialFill = false;
        config.videoFill = false;
        platform::PlatformServices::Get().Configure(config);
        Global::instance()->CheckInitSetting();
        DataManager* data = DataManager::instance();
        data->LEVEL(25);
        data->GOLD(plan.nGold);
        data->SERVICE_USER_NAME(name);
        m_game->Engine().LoadSceneNow(SyncManager::LOBBY_SCENE);

        m_subscriptions.emplace_back(sGameManager::ActionRaceReady, [nTimeMax] {
            // The course's record carries the race's time limit; the referee reads it at the
            // end of the start sequence.
            const auto& stage = GameSettings::instance()->pSTAGE();
            if (nTimeMax > 0 && stage) stage->nTimeMax = nTimeMax;
        });
        m_subscriptions.emplace_back(sGameManager::ActionRaceStart, [this] {
            m_fRaceStart = m_game->Clock().Now();
            m_outcome.nGoldAtStart = DataManager::instance()->GOLD();
        });
        m_subscriptions.emplace_back(sGameManager::ActionGameOver,
                                     [this](GameOver eType, int nArg) { OnGameOver(eType, nArg); });
    }
    // The store closes after the engine that writes it: the next test's fork starts clean.
    ~RacePeer() {
        m_subscriptions.clear();
        m_game.reset();
        engine::PlayerPrefs::Close();
    }

    SyncManager& Manager() { return *SyncManager::instance(); }
    // As the panel's join does: the grade and the mode first, so that the race scene builds
    // the online course.
    void Join() {
        GameSettings::BET_GRADE = kBetGrade;
        GameSettings::instance()->SetMode(GameMode::Multi);
        Manager().StartMatchingmakingClient(kBetGrade);
    }

    // Runs frames until the condition holds; false if it did not within fSeconds.
    bool Until(const std::function<bool()>& condition, double fSeconds) {
        const auto deadline = RealClock::now() + std::chrono::duration_cast<RealClock::duration>(
                                                     std::chrono::duration<double>(fSeconds));
        while (!condition()) {
            if (RealClock::now() > deadline) return false;
            Frame();
        }
        return true;
    }

    Outcome Play(const PeerPlan& plan) {
        if (!Until([this] { return m_fRaceStart >= 0.0; }, kStartSeconds)) return Stuck(1);
        int nPhase = 2;
        for (const Step& step : plan.steps) {
            if (!Until([&] { return Over() || RaceSeconds() >= step.fAt; }, kStepSeconds)) {
                return Stuck(nPhase);
            }
            if (Over()) break;
            Do(step.act);
            ++nPhase;
        }
        const bool bDone = plan.until == Until::Result
                               ? Until([this] { return Over(); }, kStepSeconds)
                               : Until([this] { return InLobby(); }, kStepSeconds);
        if (!bDone) return Stuck(nPhase);
        if (plan.until == Until::Lobby) m_outcome.fLobbyAt = RaceSeconds();
        const int nPaid = Paid(m_nGold);
        m_outcome.bStartLine =
            m_log.Contains(fmt::format("> Start Race : -{0} -> {1}", nPaid, m_nGold - nPaid));
        m_outcome.bGameEndLine = m_log.Contains("# RpcGameEnd : Multi");
        m_outcome.bHostOutLine = m_log.Contains("# Host Disconnected : Multi");
        return m_outcome;
    }

    bool Logged(std::string_view line) const { return m_log.Contains(line); }
    // The lines logged so far, for a failure's message.
    std::string LogTail(std::size_t nLines = 40) const {
        const auto& lines = m_log.Lines();
        std::string text;
        for (std::size_t i = lines.size() > nLines ? lines.size() - nLines : 0; i < lines.size();
             ++i) {
            text += lines[i].text + "\n";
        }
        return text;
    }

  private:
    void Frame() {
        m_game->RunFrames(1);
        m_next += kFrame;
        const auto now = RealClock::now();
        if (m_next > now) {
            std::this_thread::sleep_until(m_next);
        } else if (now - m_next > kBehind) {
            m_next = now;
        }
    }

    double RaceSeconds() { return m_game->Clock().Now() - m_fRaceStart; }
    bool Over() const { return m_outcome.nOverType >= 0; }
    // Back in the lobby with the connection closed, as the race's end leaves a peer.
    bool InLobby() {
        return CommonManager::instance()->GetSceneName() == SyncManager::LOBBY_SCENE &&
               !Manager().IsClientActive() && !Manager().IsServerActive();
    }
    Outcome Stuck(int nPhase) {
        m_outcome.nStuckAt = nPhase;
        return m_outcome;
    }

    void OnGameOver(GameOver eType, int nArg) {
        if (Over()) return;
        m_outcome.nOverType = static_cast<int>(eType);
        m_outcome.nOverArg = nArg;
        m_outcome.fOverAt = RaceSeconds();
        m_outcome.nPot = sGameManager::instance()->TOTAL_BET_GOLD();
        for (const engine::Ref<sTekko>& creature : sGameManager::m_EntiryList) {
            if (creature && (creature->PID() == kHostPid || creature->PID() == kClientPid)) {
                m_outcome.fates[creature->PID()] = FateOf(*creature);
            }
        }
    }

    sTekko* Own() const { return GameSettings::instance()->MY_TEKKO().Get(); }
    sTekko* Other() const {
        for (const engine::Ref<sTekko>& creature : sGameManager::m_EntiryList) {
            if (creature && creature.Get() != Own()) return creature.Get();
        }
        return nullptr;
    }
    // Through the networking layer, as the creature sends its own: the server checks whose
    // connection it came from.
    void Send(sTekko* creature, std::uint32_t id, const engine::net::NetArgs& args = {}) {
        if (creature != nullptr) Manager().SendCommand(*creature, id, args);
    }

    // The own creature crosses the finish line; the position goes out with the next frames,
    // ahead of the report.
    void ReachFinishLine() {
        sTekko* own = Own();
        if (own == nullptr) return;
        const engine::Vector3 at = own->transform().Position();
        own->transform().Position({StageManager::instance()->GetFinishLineX(), at.y, at.z});
        const double fReached = RaceSeconds();
        Until([&] { return RaceSeconds() >= fReached + kPositionLag; }, 1.0);
    }

    void Do(Act act) {
        if (act == Act::Finish || act == Act::FinishShort) ReachFinishLine();
        // A race time as the owner measures it: from its own start of the race.
        const auto fTime = static_cast<float>(RaceSeconds());
        switch (act) {
            case Act::Die:
                Send(Own(), RaceMessages::CmdDie);
                break;
            case Act::Finish:
            case Act::FinishAway:
                Send(Own(), RaceMessages::CmdGoalPass, {fTime});
                break;
            case Act::FinishShort:
                Send(Own(), RaceMessages::CmdGoalPass,
                     {static_cast<float>(fTime - kForgedShortBy)});
                break;
            case Act::ForgeOther:
                Send(Other(), RaceMessages::CmdDie);
                Send(Other(), RaceMessages::CmdGoalPass, {fTime});
                break;
            case Act::Leave:
                sGameManager::instance()->OnApplicationPause(true);
                break;
        }
    }

    engine::LogCapture m_log;
    std::optional<testing_support::HeadlessGame> m_game;
    int m_nGold;
    double m_fRaceStart = -1.0;
    Outcome m_outcome;
    RealClock::time_point m_next = RealClock::now();
    std::vector<engine::Subscription> m_subscriptions;
};

// The client peer in a child process: it joins once told to, plays its plan and writes what it
// saw into a pipe. Killed with its owner, or when the owner dies.
class ForkedClient {
  public:
    ForkedClient(int nServerPort, const PeerPlan& plan) {
        int go[2];
        int report[2];
        if (pipe(go) != 0) return;
        if (pipe(report) != 0) {
            close(go[0]);
            close(go[1]);
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(go[1]);
            close(report[0]);
            char c = 0;
            if (read(go[0], &c, 1) != 1) _exit(1);
            RacePeer peer(nServerPort, kNames[kClientPid], plan, 0);
            peer.Join();
            const Outcome outcome = peer.Play(plan);
            // What went before a stuck phase, for the failure's output.
            if (outcome.nStuckAt != 0) std::fputs(peer.LogTail().c_str(), stderr);
            const bool bWritten =
                write(report[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
            // Its engine goes with the process: the host sees it leave as a player who quits.
            _exit(bWritten ? 0 : 2);
        }
        close(go[0]);
        close(report[1]);
        m_go = go[1];
        m_report = report[0];
    }
    ~ForkedClient() {
        if (m_go >= 0) close(m_go);
        if (m_report >= 0) close(m_report);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ForkedClient(const ForkedClient&) = delete;
    ForkedClient& operator=(const ForkedClient&) = delete;

    bool Started() const { return m_pid > 0; }
    void Go() { [[maybe_unused]] const auto n = write(m_go, "g", 1); }
    // True once the child's outcome has arrived (it does not block).
    bool Take(std::optional<Outcome>& outcome) {
        if (outcome) return true;
        pollfd fd{m_report, POLLIN, 0};
        if (poll(&fd, 1, 0) != 1) return false;
        Outcome arrived;
        if (read(m_report, &arrived, sizeof arrived) != static_cast<ssize_t>(sizeof arrived)) {
            return false;
        }
        outcome = arrived;
        return true;
    }

  private:
    pid_t m_pid = -1;
    int m_go = -1;
    int m_report = -1;
};

// What one peer is to see of the end; nothing when its part is of no interest (it left).
struct Expect {
    GameOver eOver;
    int nArg;
    Fate fates[2];  // host's creature, client's creature
};

struct RaceCase {
    const char* name;
    PeerPlan host;
    PeerPlan client;
    std::optional<Expect> hostSees;
    std::optional<Expect> clientSees;
    int nTimeMax = 0;  // the host's race time limit; 0 keeps the course's
};

std::ostream& operator<<(std::ostream& out, const RaceCase& c) {
    return out << c.name;
}

void ExpectSaw(const char* who, const Outcome& seen, const Expect& expected, bool bDecided) {
    SCOPED_TRACE(who);
    EXPECT_EQ(seen.nOverType, static_cast<int>(expected.eOver));
    EXPECT_EQ(seen.nOverArg, expected.nArg);
    EXPECT_EQ(seen.fates[kHostPid], expected.fates[kHostPid]);
    EXPECT_EQ(seen.fates[kClientPid], expected.fates[kClientPid]);
    EXPECT_TRUE(seen.bStartLine);
    // The referee's result reached the peer, or the race ended without one.
    EXPECT_EQ(seen.bGameEndLine, bDecided);
}

class RaceAuthorityTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RaceAuthorityTest, BothPeersSeeTheRefereesEnd) {
    const RaceCase& c = GetParam();
    testing_support::TekkoServer server;
    ASSERT_TRUE(server.Ready());
    ForkedClient client(server.Port(), c.client);
    ASSERT_TRUE(client.Started());
    RacePeer host(server.Port(), kNames[kHostPid], c.host, c.nTimeMax);
    host.Join();
    // The client looks for a room once the host's is listed, as a second player would.
    ASSERT_TRUE(host.Until([&] { return host.Manager().matchInfo().has_value(); }, kStartSeconds))
        << host.LogTail();
    client.Go();
    const Outcome seen = host.Play(c.host);
    std::optional<Outcome> clientSeen;
    ASSERT_TRUE(host.Until([&] { return client.Take(clientSeen); }, kStartSeconds + kStepSeconds))
        << host.LogTail();

    // Each peer got through its plan, whatever it is to see.
    EXPECT_EQ(seen.nStuckAt, 0);
    EXPECT_EQ(clientSeen->nStuckAt, 0);
    const int nPot = Paid(c.host.nGold) + Paid(c.client.nGold);
    if (c.hostSees) {
        ExpectSaw("host", seen, *c.hostSees, c.host.until == Until::Result);
        EXPECT_EQ(seen.nPot, nPot);
        EXPECT_EQ(seen.nGoldAtStart, c.host.nGold - Paid(c.host.nGold));
    }
    if (c.clientSees) {
        ExpectSaw("client", *clientSeen, *c.clientSees, c.client.until == Until::Result);
        EXPECT_EQ(clientSeen->nPot, nPot);
        EXPECT_EQ(clientSeen->nGoldAtStart, c.client.nGold - Paid(c.client.nGold));
        EXPECT_EQ(clientSeen->bHostOutLine, Leaves(c.host));
    }
    if (c.hostSees && c.host.until == Until::Result && c.hostSees->nArg >= 0) {
        EXPECT_TRUE(host.Logged(fmt::format("Rank(1) : {}", kNames[c.hostSees->nArg])));
    }
    if (c.hostSees && c.hostSees->eOver == GameOver::EveryoneBailed) {
        // Everyone else gone: the host goes back to the lobby a few seconds later.
        EXPECT_NEAR(seen.fLobbyAt - seen.fOverAt, sGameManager::BAIL_DELAY, 1.0);
    }
    if (HasFailure()) ADD_FAILURE() << host.LogTail();
}

constexpr Fate Racing = Fate::Racing;
constexpr Fate Finished = Fate::Finished;
constexpr Fate Dead = Fate::Dead;
constexpr Fate Gone = Fate::Gone;
// The client's referee never knows why: the race screen only needs the winner.
constexpr GameOver Announced = GameOver::None;

INSTANTIATE_TEST_SUITE_P(
    Races, RaceAuthorityTest,
    ::testing::Values(
        RaceCase{"ClientDiesHostWins",
                 {},
                 {kRichGold, {{0.6, Act::Die}}},
                 Expect{GameOver::Dead, kHostPid, {Racing, Dead}},
                 Expect{Announced, kHostPid, {Racing, Dead}}},
        // The client cannot pay its stake: it races for nothing, and wins only the host's.
        RaceCase{"HostDiesBrokeClientWins",
                 {kRichGold, {{0.6, Act::Die}}},
                 {kBrokeGold, {}},
                 Expect{GameOver::Dead, kClientPid, {Dead, Racing}},
                 Expect{Announced, kClientPid, {Dead, Racing}}},
        // The first death decides: the survivor's own fall a moment later comes too late.
        RaceCase{"HostDiesFirstClientDiesLateClientWins",
                 {kRichGold, {{0.6, Act::Die}}},
                 {kRichGold, {{1.1, Act::Die}}},
                 Expect{GameOver::Dead, kClientPid, {Dead, Racing}},
                 Expect{Announced, kClientPid, {Dead, Racing}}},
        RaceCase{"BothFinishFasterClientWins",
                 {kRichGold, {{1.4, Act::Finish}}},
                 {kRichGold, {{0.8, Act::Finish}}},
                 Expect{GameOver::GoalPass, kClientPid, {Finished, Finished}},
                 Expect{Announced, kClientPid, {Finished, Finished}}},
        RaceCase{"TimeOutWithoutFinisherIsADraw",
                 {},
                 {},
                 Expect{GameOver::TimeOut, -1, {Racing, Racing}},
                 Expect{Announced, -1, {Racing, Racing}},
                 1},
        RaceCase{"TimeOutLoneFinisherWins",
                 {},
                 {kRichGold, {{0.6, Act::Finish}}},
                 Expect{GameOver::TimeOut, kClientPid, {Racing, Finished}},
                 Expect{Announced, kClientPid, {Racing, Finished}},
                 1},
        // Had the host's creature died, the client would win.
        RaceCase{"ForgedCommandsForTheOtherCreatureChangeNothing",
                 {},
                 {kRichGold, {{0.5, Act::ForgeOther}, {1.5, Act::Die}}},
                 Expect{GameOver::Dead, kHostPid, {Racing, Dead}},
                 Expect{Announced, kHostPid, {Racing, Dead}}},
        // Taken, the short time would beat the host's and end the race with both finished.
        RaceCase{"ForgedShortFinishIsRefused",
                 {kRichGold, {{0.8, Act::Finish}}},
                 {kRichGold, {{2.2, Act::FinishShort}, {2.8, Act::Die}}},
                 Expect{GameOver::Dead, kHostPid, {Finished, Dead}},
                 Expect{Announced, kHostPid, {Finished, Dead}}},
        RaceCase{"FinishAwayFromTheLineIsRefused",
                 {},
                 {kRichGold, {{0.8, Act::FinishAway}, {1.6, Act::Die}}},
                 Expect{GameOver::Dead, kHostPid, {Racing, Dead}},
                 Expect{Announced, kHostPid, {Racing, Dead}}},
        // The loser quits before the referee has announced its win.
        RaceCase{"ClientDiesAndLeavesAtOnceHostStillWins",
                 {},
                 {kRichGold, {{0.6, Act::Die}, {0.8, Act::Leave}}, Until::Lobby},
                 Expect{GameOver::Dead, kHostPid, {Racing, Gone}},
                 std::nullopt},
        RaceCase{"ClientLeavesEveryoneBailed",
                 {kRichGold, {}, Until::Lobby},
                 {kRichGold, {{0.6, Act::Leave}}, Until::Lobby},
                 Expect{GameOver::EveryoneBailed, 0, {Racing, Gone}},
                 std::nullopt},
        RaceCase{"HostLeavesClientCountsTheLiving",
                 {kRichGold, {{0.6, Act::Leave}}, Until::Lobby},
                 {kRichGold, {}, Until::Lobby},
                 std::nullopt,
                 Expect{GameOver::HostOut, 2, {Racing, Racing}}},
        RaceCase{"HostLeavesAfterFinishingFirstWins",
                 {kRichGold, {{0.6, Act::Finish}, {1.2, Act::Leave}}, Until::Lobby},
                 {kRichGold, {}, Until::Lobby},
                 std::nullopt,
                 Expect{GameOver::GoalPass, kHostPid, {Finished, Racing}}}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
