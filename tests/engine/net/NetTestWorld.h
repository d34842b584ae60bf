// A small networked world for the networking tests, the same on every peer: a persistent
// manager that records its notifications, a player with the race player's synchronised
// fields, a creature spawned with authority, and the scenes "Lobby" and "Race" (which has a
// creature of its own, spawned by the server with the scene).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetWriter.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "multi/RaceMessages.h"

namespace net_test {

// What happened on this peer, in order: notifications and hooks, as short lines.
std::vector<std::string>& Events();
bool HasEvent(const std::string& line);

class RecordingManager : public engine::net::NetworkManager {
  public:
    void OnServerConnect(engine::net::NetworkConnection& c) override;
    void OnServerDisconnect(engine::net::NetworkConnection& c) override;
    void OnServerReady(engine::net::NetworkConnection& c) override;
    void OnServerSceneChanged(const std::string& scene) override;
    void OnClientConnect(engine::net::NetworkConnection& c) override;
    void OnClientDisconnect(engine::net::NetworkConnection& c) override;
    void OnClientError(engine::net::NetworkConnection& c, int code) override;
    void OnClientSceneChanged(engine::net::NetworkConnection& c) override;
};

// The race player's fields; hooks record "hook <field> <value>" and store.
class TestPlayer : public engine::net::NetworkBehaviour {
  public:
    TestPlayer();
    void SetInitialValues(int nCharNo, const std::string& name, const std::string& country);
    void BetGold(unsigned nGold) { SendCommand(RaceMessages::CmdBetGold, {std::uint32_t(nGold)}); }

    engine::net::SyncVar<std::string> m_strUserName{*this, ""};
    engine::net::SyncVar<int> m_nEquipCharNo{*this, -1};
    engine::net::SyncVar<std::string> m_strCountryCode{*this, "Empty"};
    engine::net::SyncVar<bool> m_bReadyLobby{*this, false};
    engine::net::SyncVar<int> m_nBetGold{*this, 0};
    engine::net::SyncVar<bool> m_Initialized{*this, false};
    engine::net::SyncVar<int> m_PlayerId{*this, 0};
};

// The race creature's fields; CmdGoalPass stores the time, CmdDie marks it dead, RpcSetRank
// records the rank.
class TestCreature : public engine::net::NetworkBehaviour {
  public:
    TestCreature();
    void GoalPass(float fTime) { SendCommand(RaceMessages::CmdGoalPass, {fTime}); }
    void Die() { SendCommand(RaceMessages::CmdDie); }
    void BroadcastRank(unsigned nRank) {
        SendRpc(RaceMessages::RpcSetRank, {std::uint32_t(nRank)});
    }

    engine::net::SyncVar<float> s_fRaceTime{*this, 999.99f};
    engine::net::SyncVar<bool> s_bDead{*this, false};
    engine::net::SyncVar<int> s_nPlayerId{*this, -1};
    int m_Rank = -1;
};

constexpr const char* kPlayerTemplate = "NetPlayer";
constexpr const char* kCreatureTemplate = "NetCreature";

// Registers scenes, templates, and a persistent object carrying the manager; tests use
// short time-outs so that a killed peer is noticed within about two seconds.
RecordingManager& SetUpWorld(engine::Engine& engine);

// Every object carrying T, on this peer.
template <class T>
std::vector<T*> All() {
    return engine::Engine::Current().FindObjectsOfType<T>();
}
// A message as bytes: the id, then whatever rest writes.
std::vector<std::uint8_t> Message(std::uint32_t id,
                                  const std::function<void(engine::net::NetWriter&)>& rest);

TestPlayer* LocalPlayer();
TestPlayer* PlayerNamed(const std::string& name);

}  // namespace net_test
