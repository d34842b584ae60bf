// libFuzzer target for the networking layer's decoder and dispatcher. The input is a run of
// messages, each a direction byte (odd: to the server, even: to the client), a length byte
// and that many bytes; they are handed to a single-player host as its transport would hand
// them over, with the race's table registered and objects whose behaviours handle every race
// message. Whatever the bytes, that must end without a crash, a hang or a leak, and the
// objects a peer can make stay within the limit. Built and run by scripts/fuzz.sh.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransform.h"
#include "multi/RaceMessages.h"

namespace {

using namespace engine::net;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads every argument, as a handler would.
void Touch(const NetArgs& args) {
    for (std::size_t i = 0; i < args.Count(); ++i) Check(!args.At(i).valueless_by_exception());
}

class FuzzPlayer : public NetworkBehaviour {
  public:
    FuzzPlayer() : NetworkBehaviour("sPlayer") {
        for (std::uint32_t id :
             {RaceMessages::CmdSetInitialValues, RaceMessages::CmdSetReadyInLobby,
              RaceMessages::CmdSetReadyInGame, RaceMessages::CmdBetGold,
              RaceMessages::RpcPrepareForLoad, RaceMessages::RpcSetGameSettings})
            OnCommand(id, Touch);
        m_strUserName.Hook([this](const std::string& v) { m_strUserName.Set(v); });
    }
    SyncVar<std::string> m_strUserName{*this, ""};
    SyncVar<int> m_nEquipCharNo{*this, -1};
    SyncVar<std::string> m_strCountryCode{*this, "Empty"};
    SyncVar<bool> m_bReadyLobby{*this, false};
    SyncVar<int> m_nBetGold{*this, 0};
    SyncVar<bool> m_Initialized{*this, false};
    SyncVar<int> m_PlayerId{*this, 0};
};

class FuzzCreature : public NetworkBehaviour {
  public:
    FuzzCreature() : NetworkBehaviour("sTekko") {
        for (std::uint32_t id :
             {RaceMessages::CmdStartFly, RaceMessages::CmdGrapplingOn,
              RaceMessages::CmdGrapplingOff, RaceMessages::CmdGoalPass, RaceMessages::CmdDie,
              RaceMessages::CmdSetRank, RaceMessages::RpcStartFly, RaceMessages::RpcGrapplingOn,
              RaceMessages::RpcGrapplingOff, RaceMessages::RpcStop, RaceMessages::RpcSetRank})
            OnRpc(id, Touch);
    }
    SyncVar<float> s_fRaceTime{*this, 999.99f};
    SyncVar<bool> s_bDead{*this, false};
    SyncVar<int> s_nPlayerId{*this, -1};
};

class FuzzReferee : public NetworkBehaviour {
  public:
    FuzzReferee() : NetworkBehaviour("sGameManager") {
        for (std::uint32_t id : {RaceMessages::RpcGameStarting, RaceMessages::RpcGameEnd,
                                 RaceMessages::RpcDisplayEveryoneBailed})
            OnRpc(id, Touch);
    }
    SyncVar<int> m_nTotalBetGold{*this, 0};
    SyncVar<bool> m_bGameIsFinished{*this, false};
};

struct Host {
    engine::LogCapture quiet;
    engine::Engine engine;
    NetworkManager* manager = nullptr;

    Host() {
        engine.RegisterScene("Lobby", [](engine::Scene&) {});
        engine.RegisterScene("Multi", [](engine::Scene&) {});
        engine.Templates().Register("sPlayer", [](engine::GameObject& root) {
            root.AddComponent<NetworkIdentity>();
            root.AddComponent<FuzzPlayer>();
        });
        engine.Templates().Register("sTekko", [](engine::GameObject& root) {
            root.AddComponent<NetworkIdentity>();
            root.AddComponent<FuzzCreature>();
            root.AddComponent<NetworkTransform>();
        });
        engine.Templates().Register("sGameManager", [](engine::GameObject& root) {
            root.AddComponent<NetworkIdentity>();
            root.AddComponent<FuzzReferee>();
        });
        engine.LoadSceneNow("Lobby");
        engine::GameObject& holder = engine.CreateObject("Network");
        engine.DontDestroyOnLoad(holder);
        manager = holder.AddComponent<NetworkManager>();
        RaceMessages::Register(manager->Messages());
        manager->PlayerTemplate("sPlayer");
        manager->RegisterSpawnable("sTekko");
        manager->RegisterSpawnable("sGameManager");
        manager->Settings().maxObjects = 32;
        manager->StartSinglePlayerHost();
        engine.RunFrames(2);
    }
};

Host& TheHost() {
    static Host host;
    return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host& host = TheHost();
    host.quiet.Clear();
    NetworkManager& manager = *host.manager;
    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 2) {
        const bool bToServer = (rest[0] & 1) != 0;
        const std::size_t length = std::min<std::size_t>(rest[1], rest.size() - 2);
        const std::span<const std::uint8_t> message = rest.subspan(2, length);
        rest = rest.subspan(2 + length);
        if (bToServer) {
            if (NetworkConnection* local =
                    manager.FindConnection(NetworkManager::kHostConnectionId))
                manager.ServerReceive(*local, message);
        } else {
            manager.ClientReceive(message);
        }
    }
    Check(manager.ObjectCount() <= manager.Settings().maxObjects);
    // What the input built goes; the host's player stays (or comes back on request).
    for (NetworkIdentity* identity : host.engine.FindObjectsOfType<NetworkIdentity>(true))
        if (!identity->IsLocalPlayer()) engine::Destroy(&identity->gameObject());
    host.engine.RunFrames(1);
    return 0;
}
