// Online races between real game processes: one tekko-server on loopback, two games run as
// race bots on data folders of their own, real sockets between them, and what each one logged
// and saved afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/net/NetSettings.h"
#include "engine/net/NetTransport.h"
#include "modes/GameSettings.h"
#include "support/ChildProcess.h"
#include "support/RaceRun.h"
#include "support/SavedPlayer.h"
#include "support/TekkoServer.h"
#include "support/TestFolder.h"
#include "support/UdpRelay.h"

namespace {

using testing_support::RaceRun;
using testing_support::SavedPlayer;

// The bot races the cheapest grade.
constexpr int kGrade = 0;
constexpr int kBet = GameSettings::BetGold[kGrade];
constexpr int kPot = kBet * static_cast<int>(GameSettings::MAX_PLAYER_PER_ROOM);
constexpr int kStartGold = 500;
// From the search to the room, and from the room to the start of the race.
constexpr double kRoomSeconds = 15.0;
// A whole race: the start sequence, at most the time limit and a second, the result shown,
// back in the lobby and the disconnect.
constexpr double kRaceSeconds = 60.0;

// How a racer's screen saw the end of the race.
struct GameOver {
    std::string type;
    int nWinPid = 0;
};

// Every "> GameOver : TYPE, PID" line of a log.
std::vector<GameOver> GameOvers(const std::string& log) {
    static const std::string prefix = "> GameOver : ";
    std::vector<GameOver> found;
    for (std::size_t at = log.find(prefix); at != std::string::npos;
         at = log.find(prefix, at + 1)) {
        GameOver over;
        std::istringstream line(log.substr(at + prefix.size(), log.find('\n', at) - at));
        std::getline(line, over.type, ',');
        if (line >> over.nWinPid) found.push_back(over);
    }
    return found;
}

// The first line of the log that starts with prefix, without it; empty when there is none.
std::string LineAfter(const std::string& log, const std::string& prefix) {
    const std::size_t at = log.find(prefix);
    if (at == std::string::npos) return {};
    const std::size_t from = at + prefix.size();
    return log.substr(from, log.find('\n', from) - from);
}

bool Holds(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

class RaceEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_server.Ready()) << "tekko-server did not start"; }

    // A racer of this test with kStartGold and the level the cheapest grade asks for.
    std::unique_ptr<RaceRun> Racer(const std::string& name, int nHostPort = 0,
                                   int nPublicPort = 0) {
        testing_support::RacerSettings settings;
        settings.name = name;
        settings.nLevel = GameSettings::BetLevel[kGrade];
        settings.nGold = kStartGold;
        settings.nMatchmakerPort = m_server.Port();
        settings.nHostPort = nHostPort;
        settings.nPublicPort = nPublicPort;
        settings.nSeed = static_cast<unsigned>(++m_nRacers);
        return std::make_unique<RaceRun>(m_folder.Path() / name, settings);
    }

    // The host opens the room first, so that which one hosts is known; then the client finds
    // it by its name, and the race begins on both.
    static void StartRace(RaceRun& host, RaceRun& client) {
        host.Start();
        ASSERT_TRUE(host.WaitForLog(">> OnMatchCreate : 3", kRoomSeconds)) << host.LogTail();
        client.Start();
        for (RaceRun* racer : {&host, &client}) {
            ASSERT_TRUE(racer->WaitForLog("> Start Race : -" + std::to_string(kBet), kRoomSeconds))
                << racer->LogTail();
        }
    }

    // Both ended the race with one decision, settled it in their saved data, went back to the
    // lobby and quit.
    static void ExpectOneResult(RaceRun& host, RaceRun& client) {
        for (RaceRun* racer : {&host, &client}) {
            ASSERT_TRUE(racer->ExitsCleanly(kRaceSeconds)) << racer->LogTail();
        }
        const std::string hostLog = host.Log(), clientLog = client.Log();
        const std::vector<GameOver> hostEnd = GameOvers(hostLog), clientEnd = GameOvers(clientLog);
        ASSERT_EQ(hostEnd.size(), 1u) << host.LogTail();
        ASSERT_EQ(clientEnd.size(), 1u) << client.LogTail();
        EXPECT_EQ(hostEnd[0].nWinPid, clientEnd[0].nWinPid);
        for (RaceRun* racer : {&host, &client}) {
            const std::string log = racer->Log();
            EXPECT_TRUE(Holds(log, "# RpcGameEnd : Multi")) << racer->LogTail();
            EXPECT_TRUE(Holds(log, ">> OnClient SceneChanged : Lobby")) << racer->LogTail();
        }
        // The host ranked both racers, and only them.
        for (const RaceRun* racer : {&host, &client}) {
            EXPECT_TRUE(Holds(hostLog, "Rank(1) : " + racer->Settings().name) ||
                        Holds(hostLog, "Rank(2) : " + racer->Settings().name))
                << host.LogTail();
        }
        EXPECT_FALSE(Holds(hostLog, "Rank(3)"));

        const int nWinPid = hostEnd[0].nWinPid;
        for (RaceRun* racer : {&host, &client}) {
            ExpectSettled(*racer, nWinPid);
        }
        if (nWinPid >= 0) {
            EXPECT_NE(Holds(hostLog, "> GameOver(Win)"), Holds(clientLog, "> GameOver(Win)"))
                << "one winner, one loser";
        }
    }

    // Gold and record as the racer's own screen settled them for the race's winner.
    static void ExpectSettled(const RaceRun& racer, int nWinPid) {
        SCOPED_TRACE(racer.Settings().name);
        const std::string log = racer.Log();
        const SavedPlayer saved = SavedPlayer::Read(racer.DataFolder().string(), kGrade);
        EXPECT_EQ(saved.nRaces, 1);
        if (nWinPid < 0) {
            // Nobody finished in time: a living racer has its bet back.
            ASSERT_TRUE(Holds(log, "> GameOver(Draw) Gold : +" + std::to_string(kBet)))
                << racer.LogTail();
            EXPECT_EQ(saved.nGold, kStartGold);
            EXPECT_EQ(saved.nDraws, 1);
            EXPECT_EQ(saved.nWins, 0);
            return;
        }
        const std::string loser = LineAfter(log, "> GameOver(Loser) : ");
        if (loser.empty()) {
            const int nBalance = kStartGold - kBet + kPot;
            EXPECT_TRUE(Holds(log, "> GameOver(Win) Gold : +" + std::to_string(kPot) + " - > " +
                                       std::to_string(nBalance)))
                << racer.LogTail();
            EXPECT_EQ(saved.nGold, nBalance);
            EXPECT_EQ(saved.nWins, 1);
        } else {
            int nWinner = -1;
            int nMine = -1;
            ASSERT_EQ(std::sscanf(loser.c_str(), "winner(%d), my(%d)", &nWinner, &nMine), 2)
                << loser;
            EXPECT_EQ(nWinner, nWinPid);
            EXPECT_NE(nMine, nWinPid);
            EXPECT_EQ(saved.nGold, kStartGold - kBet);
            EXPECT_EQ(saved.nWins, 0);
        }
        EXPECT_EQ(saved.nDraws, 0);
    }

    testing_support::TestFolder m_folder{"tekko-race"};
    testing_support::TekkoServer m_server;
    int m_nRacers = 0;
};

TEST_F(RaceEndToEnd, TwoBotsFindEachOtherRaceOneCourseAndSettleOneWinner) {
    const auto host = Racer("Ann"), client = Racer("Bo");
    ASSERT_NO_FATAL_FAILURE(StartRace(*host, *client));
    ExpectOneResult(*host, *client);

    const std::string hostLog = host->Log(), clientLog = client->Log();
    EXPECT_TRUE(Holds(clientLog, ">> Match list : 1")) << client->LogTail();
    EXPECT_TRUE(Holds(clientLog, " Room : TekkoV" + std::to_string(GameSettings::MATCH_VER) + "L" +
                                     std::to_string(kGrade) + ", "))
        << client->LogTail();
    const std::string course = LineAfter(hostLog, "> Multi Block : ");
    EXPECT_FALSE(course.empty()) << host->LogTail();
    EXPECT_EQ(LineAfter(clientLog, "> Multi Block : "), course);
}

TEST_F(RaceEndToEnd, AThirdPlayerIsTurnedAwayFromTheFullRoom) {
    const int nHostPort = testing_support::FreeLoopbackUdpPort();
    const auto host = Racer("Ann", nHostPort), client = Racer("Bo");
    ASSERT_NO_FATAL_FAILURE(StartRace(*host, *client));

    // A third peer knocks straight at the host's race port: the server lets it connect, then
    // sends it away.
    engine::net::NetTransport third;
    ASSERT_TRUE(third.Connect("127.0.0.1", static_cast<std::uint16_t>(nHostPort), {}));
    bool bConnected = false;
    std::optional<bool> sentAway;  // whether the server said so, rather than going silent
    testing_support::Eventually(
        [&] {
            third.Service(16, [&](engine::net::TransportEvent& event) {
                if (event.type == engine::net::TransportEventType::Connect) bConnected = true;
                if (event.type == engine::net::TransportEventType::Disconnect) {
                    sentAway = event.bClean;
                }
            });
            return sentAway.has_value();
        },
        5.0);
    third.Stop();
    EXPECT_TRUE(bConnected);
    ASSERT_TRUE(sentAway.has_value()) << "the third peer was never disconnected";
    EXPECT_TRUE(*sentAway);
    EXPECT_TRUE(Holds(host->Log(), ">> refused ")) << host->LogTail();

    ExpectOneResult(*host, *client);
}

TEST_F(RaceEndToEnd, AClientWhoseHostDiesMidRaceGetsItsBetBackAndReturnsToTheLobby) {
    const auto host = Racer("Ann"), client = Racer("Bo");
    ASSERT_NO_FATAL_FAILURE(StartRace(*host, *client));
    host->Signal(SIGKILL);

    // The client hears of it when the link times out, before its own race could end.
    ASSERT_TRUE(client->WaitForLog("# Host Disconnected : Multi", kRaceSeconds))
        << client->LogTail();
    ASSERT_TRUE(client->ExitsCleanly(kRaceSeconds)) << client->LogTail();
    const std::vector<GameOver> ends = GameOvers(client->Log());
    ASSERT_EQ(ends.size(), 1u) << client->LogTail();
    EXPECT_EQ(ends[0].type, "HostOut");
    EXPECT_EQ(ends[0].nWinPid, 2) << "both creatures were alive";

    const SavedPlayer saved = SavedPlayer::Read(client->DataFolder().string(), kGrade);
    EXPECT_EQ(saved.nGold, kStartGold);
    EXPECT_EQ(saved.nRaces, 1);
    EXPECT_EQ(saved.nDraws, 1);
    EXPECT_EQ(saved.nWins, 0);
}

TEST_F(RaceEndToEnd, ARaceOverALateAndLossyLinkStillEndsWithOneDecision) {
    // The client reaches the host only through the relay: 60 +- 20 ms each way, 3 % lost.
    const int nHostPort = testing_support::FreeLoopbackUdpPort();
    testing_support::UdpRelay relay(nHostPort);
    ASSERT_TRUE(relay.Ready());
    const auto host = Racer("Ann", nHostPort, relay.Port()), client = Racer("Bo");
    ASSERT_NO_FATAL_FAILURE(StartRace(*host, *client));
    ExpectOneResult(*host, *client);

    EXPECT_GT(relay.ToTarget().forwarded, 0u);
    EXPECT_GT(relay.FromTarget().forwarded, 0u);
}

}  // namespace
