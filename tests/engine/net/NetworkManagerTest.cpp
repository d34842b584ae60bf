// The manager on one peer: a single-player host (no socket), whose own client talks to its
// server in-process, and messages handed to it as the transport would.
#include <gtest/gtest.h>

#include "NetTestWorld.h"
#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/NetWriter.h"
#include "engine/net/NetworkIdentity.h"
#include "multi/RaceMessages.h"
#include "support/HeadlessGame.h"

using engine::GameObject;
using namespace engine::net;
using net_test::Events;
using net_test::HasEvent;
using net_test::Message;

namespace {

// Gives each test a running single-player host whose player has been spawned. The members depend
// on their order: log comes first to capture from the set-up on, and game must exist before
// manager, which refers to an object inside its engine.
class NetworkManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(manager.StartSinglePlayerHost());
        game.RunFrames(2);
        // A failure here skips the test's body, so the tests use LocalPlayer() without checking
        // it.
        ASSERT_NE(net_test::LocalPlayer(), nullptr);
    }

    std::size_t EventIndex(const std::string& line) const {
        // A line that never came gets the size of the list and so counts as later than all the
        // others; check HasEvent before comparing two indices.
        return std::find(Events().begin(), Events().end(), line) - Events().begin();
    }

    engine::LogCapture log;
    testing_support::HeadlessGame game;
    net_test::RecordingManager& manager = net_test::SetUpWorld(game.Engine());
};

TEST_F(NetworkManagerTest, SinglePlayerHostOpensNoSocketAndGetsItsPlayer) {
    EXPECT_EQ(manager.ServerPort(), 0);
    EXPECT_TRUE(manager.IsHost());
    net_test::TestPlayer* player = net_test::LocalPlayer();
    EXPECT_TRUE(player->HasAuthority());
    EXPECT_TRUE(player->IsServer());
    // Living in the persistent scene is what lets the player outlast a scene change.
    EXPECT_EQ(&player->gameObject().GetScene(), &game.Engine().PersistentScene());
    EXPECT_TRUE(HasEvent("server connect 0"));
    EXPECT_TRUE(HasEvent("client connect"));
}

TEST_F(NetworkManagerTest, HostCommandRunsAtOnceAndServerSetsRunHooks) {
    // Drops the lines of the connection, so that the whole list can be compared below.
    Events().clear();
    // No frame runs between this call and the checks, so the command has to be carried out inside
    // the call.
    net_test::LocalPlayer()->SetInitialValues(2, "Ann", "FR");
    // Hooks in the order the handler set the fields; m_Initialized has none.
    EXPECT_EQ(Events(), (std::vector<std::string>{"hook m_nEquipCharNo 2", "hook m_strUserName Ann",
                                                  "hook m_strCountryCode FR"}));
    EXPECT_TRUE(net_test::LocalPlayer()->m_Initialized.Get());
}

TEST_F(NetworkManagerTest, CommandOnAnObjectThePeerDoesNotOwnIsRefused) {
    // Spawned without an owner, the creature belongs to cid(-1), while the host's own client is
    // cid(0). Its command is therefore refused although this peer is the server too, and the race
    // time keeps its initial 999.99. The logged id is 2 because the player was spawned first and
    // has 1.
    GameObject* creature = manager.Spawn(net_test::kCreatureTemplate);
    ASSERT_NE(creature, nullptr);
    creature->GetComponent<net_test::TestCreature>()->GoalPass(12.0f);
    EXPECT_FLOAT_EQ(creature->GetComponent<net_test::TestCreature>()->s_fRaceTime.Get(), 999.99f);
    EXPECT_TRUE(
        log.Contains("# Net: refused CmdGoalPass (0x4AC7285C) on object 2 (NetCreature) "
                     "from cid(0): owned by cid(-1)"))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
}

TEST_F(NetworkManagerTest, RpcRunsOnTheHostsOwnCopy) {
    GameObject* creature = manager.Spawn(net_test::kCreatureTemplate);
    // The creature has no owner here either, but an rpc comes from the server and needs none. The
    // rank is there without a frame having run.
    creature->GetComponent<net_test::TestCreature>()->BroadcastRank(2);
    EXPECT_EQ(creature->GetComponent<net_test::TestCreature>()->m_Rank, 2);
}

TEST_F(NetworkManagerTest, SpawnsStopAtTheObjectLimit) {
    manager.Settings().maxObjects = 2;  // the player and one more
    EXPECT_NE(manager.Spawn(net_test::kCreatureTemplate), nullptr);
    // At the limit Spawn logs a line and returns null, so callers have to check the result.
    EXPECT_EQ(manager.Spawn(net_test::kCreatureTemplate), nullptr);
    EXPECT_TRUE(log.Contains("2 networked objects are alive"));
}

TEST_F(NetworkManagerTest, MessagesTheDispatcherCannotServeAreDroppedWithALine) {
    // The expected lines below spell this id out as 1, which holds because the player is the first
    // networked object of the world.
    const std::uint32_t player = net_test::LocalPlayer()->NetId();
    // Each case names the side that receives the message, its bytes, and a part of the line
    // expected in the log. The cases are built to get past the earlier checks and fail at one
    // particular point.
    const struct {
        bool bToServer;
        std::vector<std::uint8_t> bytes;
        const char* line;
    } cases[] = {
        {true, Message(RaceMessages::RpcStop, [&](NetWriter& w) { w.Packed(player); }),
         "from cid(0): RpcStop is a rpc message"},
        {false, Message(RaceMessages::CmdDie, [&](NetWriter& w) { w.Packed(player); }),
         "from the server: CmdDie is a command message"},
        {true,
         Message(RaceMessages::CmdBetGold,
                 [](NetWriter& w) {
                     // A message to an object starts with the object's id; the command's own
                     // argument, here the bet, follows.
                     w.Packed(77);
                     w.Packed(1);
                 }),
         "CmdBetGold: no object 77"},
        {true, Message(RaceMessages::CmdDie, [&](NetWriter& w) { w.Packed(player); }),
         "CmdDie: nothing on 1 (NetPlayer) handles it"},
        {true, Message(EngineMessages::kAddPlayer, [](NetWriter&) {}),
         "AddPlayer: the connection has its player already"},
        {false,
         Message(EngineMessages::kSpawn,
                 [](NetWriter& w) {
                     // In a Spawn the first value is the object's id and the third the template's
                     // name. SetUpWorld registers no "Other", so the name is refused.
                     w.Packed(9);
                     w.Packed(5);
                     w.Bytes("Other");
                     w.Packed(0);
                     for (int i = 0; i < 3; ++i) w.Float(0);
                 }),
         "Spawn: Other is not a spawnable template"},
        {false,
         Message(EngineMessages::kSpawn,
                 [&](NetWriter& w) {
                     // This time the template is a known one, but the id is that of the living
                     // player.
                     w.Packed(player);
                     w.Packed(9);
                     w.Bytes(net_test::kPlayerTemplate);
                     w.Packed(0);
                     for (int i = 0; i < 3; ++i) w.Float(0);
                 }),
         "Spawn: object 1 exists"},
        {false,
         Message(EngineMessages::kSpawn,
                 [](NetWriter& w) {
                     // Id and template are both acceptable, so the message is read as far as the
                     // creature's fields, where the 1 announces s_fRaceTime, the first one
                     // declared.
                     w.Packed(9);
                     w.Packed(11);
                     w.Bytes(net_test::kCreatureTemplate);
                     w.Packed(0);
                     for (int i = 0; i < 3; ++i) w.Float(0);
                     w.Packed(1);  // the race time is announced, and the message ends
                 }),
         "Spawn of NetCreature: sTekko: payload ends inside s_fRaceTime"},
        {false,
         Message(EngineMessages::kSyncFields,
                 [](NetWriter& w) {
                     // SyncFields carries the object's id, the index of a behaviour on it, and a
                     // mask of the fields that follow.
                     w.Packed(42);
                     w.Packed(0);
                     w.Packed(1);
                 }),
         "SyncFields: no object 42"},
        {false,
         Message(EngineMessages::kSyncFields,
                 [&](NetWriter& w) {
                     w.Packed(player);
                     w.Packed(3);
                     w.Packed(1);
                 }),
         "SyncFields: NetPlayer has no behaviour 3"},
        {false,
         Message(EngineMessages::kSyncFields,
                 [&](NetWriter& w) {
                     // Object and behaviour exist, and mask 1 selects only the first field,
                     // m_strUserName. The Packed(0) completes it as an empty string, which leaves
                     // the final byte over.
                     w.Packed(player);
                     w.Packed(0);
                     w.Packed(1);
                     w.Packed(0);
                     w.Byte(0);
                 }),
         "SyncFields: 1 bytes after the last field"},
        {false,
         Message(EngineMessages::kSceneChange,
                 [](NetWriter& w) {
                     // Only "Lobby" and "Race" are registered as scenes.
                     w.Packed(4);
                     w.Bytes("Moon");
                 }),
         "SceneChange: no scene Moon"},
        {false, Message(EngineMessages::kWelcome, [](NetWriter& w) { w.Packed(3); }),
         "a second Welcome"},
    };
    // The host's own client, which SetUp has connected, stands in as the sender of the messages to
    // the server.
    NetworkConnection& local = *manager.FindConnection(NetworkManager::kHostConnectionId);
    for (const auto& c : cases) {
        // Cleared for each case, so the count below covers this message alone.
        log.Clear();
        if (c.bToServer)
            manager.ServerReceive(local, c.bytes);
        else
            manager.ClientReceive(c.bytes);
        // A dropped message must leave exactly one line, neither none nor several. This is an
        // ASSERT because the checks after it read Lines()[0].
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_NE(log.Lines()[0].text.find("# Net: dropped a message from"), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.line), std::string::npos) << log.Lines()[0].text;
    }
    game.RunFrames(1);
    EXPECT_EQ(manager.ObjectCount(), 1u);  // nothing was built by the refused spawns
}

TEST_F(NetworkManagerTest, SceneChangeKeepsThePlayerAndNotifiesBothSides) {
    manager.ServerChangeScene("Race");
    game.RunFrames(2);
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Race");
    EXPECT_TRUE(HasEvent("server scene Race"));
    EXPECT_TRUE(HasEvent("client scene Race"));
    // Both sides of a host write to the same list, so their order can be compared: the server is
    // in the new scene before its client reports it.
    EXPECT_LT(EventIndex("server scene Race"), EventIndex("client scene Race"));
    EXPECT_NE(net_test::LocalPlayer(), nullptr);
    // The host's connection has to be ready again after the change, not just still connected.
    EXPECT_TRUE(manager.FindConnection(0)->IsReady());
    // The lobby has no creature, so this one came with "Race"; a count of one also shows that
    // server and client share a single copy on a host.
    ASSERT_EQ(net_test::All<net_test::TestCreature>().size(), 1u);  // the scene's object
    EXPECT_TRUE(net_test::All<net_test::TestCreature>()[0]->IsServer());
}

}  // namespace
