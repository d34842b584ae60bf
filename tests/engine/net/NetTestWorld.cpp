/*
 * Builds the small world the networking tests run in and logs what happens there. Manager
 * notifications and field hooks append short lines to one list per process, which the tests
 * compare or search. SetUpWorld empties that list, registers scenes and templates, and only then
 * creates the manager that refers to them by name. Player and creature bind their handlers in
 * their constructors, so a peer built this way can serve their messages as soon as the object
 * exists.
 */
#include "NetTestWorld.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "multi/RaceMessages.h"

using namespace engine::net;

namespace net_test {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

bool HasEvent(const std::string& line) {
    // Compares whole lines, so "server connect 1" is not found in "server connect 10".
    return std::find(Events().begin(), Events().end(), line) != Events().end();
}

void RecordingManager::OnServerConnect(NetworkConnection& c) {
    // Logged before the base class acts, so whatever that sets off comes later in the list; the
    // other overrides that call their base keep the same order.
    Events().push_back(fmt::format("server connect {}", c.Id()));
    NetworkManager::OnServerConnect(c);
}
void RecordingManager::OnServerDisconnect(NetworkConnection& c) {
    Events().push_back(fmt::format("server disconnect {}", c.Id()));
    NetworkManager::OnServerDisconnect(c);
}
void RecordingManager::OnServerReady(NetworkConnection& c) {
    Events().push_back(fmt::format("server ready {}", c.Id()));
    NetworkManager::OnServerReady(c);
}
void RecordingManager::OnServerSceneChanged(const std::string& scene) {
    Events().push_back("server scene " + scene);
}
void RecordingManager::OnClientConnect(NetworkConnection& c) {
    Events().push_back("client connect");
    NetworkManager::OnClientConnect(c);
}
void RecordingManager::OnClientDisconnect(NetworkConnection& c) {
    Events().push_back("client disconnect");
    NetworkManager::OnClientDisconnect(c);
}
void RecordingManager::OnClientError(NetworkConnection& c, int code) {
    Events().push_back(fmt::format("client error {}", code));
    NetworkManager::OnClientError(c, code);
}
void RecordingManager::OnClientSceneChanged(NetworkConnection& c) {
    // Takes the name from the engine rather than from a message, so the line also shows which
    // scene was really active at the time of the call.
    Events().push_back("client scene " + engine::Engine::Current().ActiveScene().Name());
    NetworkManager::OnClientSceneChanged(c);
}

template <class T>
static void Record(engine::net::SyncVar<T>& field, const std::string& name) {
    // The hook logs the new value and then stores it itself. Set must not run the hook again from
    // in here: the tests expect one line per change. Capturing the field by reference works
    // because it is a member of the object that sets the hook; the name is copied.
    field.Hook([&field, name](const T& value) {
        Events().push_back(fmt::format("hook {} {}", name, value));
        field.Set(value);
    });
}

TestPlayer::TestPlayer() : NetworkBehaviour("sPlayer") {
    // Four of the seven fields get a hook; m_bReadyLobby, m_Initialized and m_PlayerId change
    // without a line.
    Record(m_strUserName, "m_strUserName");
    Record(m_nEquipCharNo, "m_nEquipCharNo");
    Record(m_strCountryCode, "m_strCountryCode");
    Record(m_nBetGold, "m_nBetGold");
    // Arguments are read by position and must match the list in SetInitialValues. The character
    // number is set before the name, so a host logs its hook first, while a remote peer runs the
    // hooks in declaration order, name first.
    OnCommand(RaceMessages::CmdSetInitialValues, [this](const NetArgs& args) {
        m_nEquipCharNo.Set(args.PackedSigned(0));
        m_strUserName.Set(args.String(1));
        m_strCountryCode.Set(args.String(2));
        m_Initialized.Set(true);
    });
    OnCommand(RaceMessages::CmdBetGold,
              [this](const NetArgs& args) { m_nBetGold.Set(static_cast<int>(args.Packed(0))); });
}

void TestPlayer::SetInitialValues(int nCharNo, const std::string& name,
                                  const std::string& country) {
    // A negative number travels as its 32-bit pattern, -1 as 4294967295, and the handler reads it
    // with PackedSigned.
    SendCommand(RaceMessages::CmdSetInitialValues,
                {static_cast<std::uint32_t>(nCharNo), name, country});
}

TestCreature::TestCreature() : NetworkBehaviour("sTekko") {
    OnCommand(RaceMessages::CmdGoalPass,
              [this](const NetArgs& args) { s_fRaceTime.Set(args.Float(0)); });
    OnCommand(RaceMessages::CmdDie, [this](const NetArgs&) { s_bDead.Set(true); });
    // m_Rank is a plain member and not a SyncVar, so a peer learns the rank from this call alone.
    OnRpc(RaceMessages::RpcSetRank, [this](const NetArgs& args) {
        m_Rank = static_cast<int>(args.Packed(0));
        Events().push_back(fmt::format("rank {}", m_Rank));
    });
}

RecordingManager& SetUpWorld(engine::Engine& engine) {
    Events().clear();
    engine.RegisterScene("Lobby", [](engine::Scene&) {});
    engine.RegisterScene("Race", [](engine::Scene&) {});
    engine.Templates().Register(kPlayerTemplate, [](engine::GameObject& root) {
        root.AddComponent<NetworkIdentity>();
        root.AddComponent<TestPlayer>();
    });
    engine.Templates().Register(kCreatureTemplate, [](engine::GameObject& root) {
        root.AddComponent<NetworkIdentity>();
        root.AddComponent<TestCreature>();
        root.AddComponent<NetworkTransform>()->SendInterval(0.02f);
    });
    engine.LoadSceneNow("Lobby");
    engine::GameObject& holder = engine.CreateObject("Network");
    // Loading "Race" would otherwise take the manager away together with the lobby.
    engine.DontDestroyOnLoad(holder);
    auto* manager = holder.AddComponent<RecordingManager>();
    RaceMessages::Register(manager->Messages());
    manager->PlayerTemplate(kPlayerTemplate);
    manager->RegisterSpawnable(kCreatureTemplate);
    manager->SceneObject("Race", kCreatureTemplate);  // the race's own, without owner
    NetSettings& settings = manager->Settings();
    settings.timeoutMinimumMs = 500;
    settings.timeoutMaximumMs = 1500;
    // Well below the smallest time-out: about five pings fit into 500 ms, so a live but idle peer
    // is not dropped.
    settings.pingIntervalMs = 100;
    settings.connectTimeoutMs = 3000;
    return *manager;
}

std::vector<std::uint8_t> Message(std::uint32_t id, const std::function<void(NetWriter&)>& rest) {
    NetWriter writer;
    writer.Fixed32(id);
    // The writer checks nothing here: rest has to write the values in the order the receiver reads
    // them.
    rest(writer);
    return writer.Take();
}

TestPlayer* LocalPlayer() {
    for (TestPlayer* player : All<TestPlayer>())
        if (player->IsLocalPlayer()) return player;
    return nullptr;
}

TestPlayer* PlayerNamed(const std::string& name) {
    // Searches by the synchronised name, so the result is null until that value has reached this
    // peer.
    for (TestPlayer* player : All<TestPlayer>())
        if (player->m_strUserName.Get() == name) return player;
    return nullptr;
}

}  // namespace net_test
