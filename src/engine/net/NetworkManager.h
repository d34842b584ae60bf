// The networking layer's manager, a component an app puts on a persistent object: it runs
// the server, the client or both (host), spawns a player object per connection from the
// player template, replicates networked objects, commands, RPCs and synchronised fields, and
// changes the scene of every peer at the server's request. Apps derive from it and override
// the notifications; each one's default handling is what the base method does, and an
// override calls it where it wants that handling.
//
// Networked objects of a scene (one per scene, like a race's referee) are registered with
// SceneObject and spawned by the server once its scene has loaded, before
// OnServerSceneChanged: every client, including one that becomes ready later, then gets them
// with the same net id, and they go with the scene. Clients never build networked objects by
// themselves.
//
// Everything runs on the main thread: received messages are handled at the start of each
// frame, at most NetSettings::maxMessagesPerFrame per connection.
//
// The manager ties the roles together: NetServer and NetClient hold the connections,
// ServerReceiver and ClientReceiver carry out what arrives, NetObjectRegistry holds the
// networked objects and their state on the wire.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/net/ClientReceiver.h"
#include "engine/net/MessageCodec.h"
#include "engine/net/MessageTable.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetObjectRegistry.h"
#include "engine/net/NetSceneChange.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetSettings.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ServerReceiver.h"

namespace engine::net {

class NetworkBehaviour;

// Error codes of OnServerError and OnClientError.
enum class NetError { ConnectFailed = 1, Timeout = 2, Flooding = 3 };

class NetworkManager : public Component {
  public:
    static constexpr int kHostConnectionId = 0;

    NetworkManager();
    ~NetworkManager() override;

    // The manager of the running engine, or nullptr.
    static NetworkManager* Singleton();

    NetSettings& Settings() { return m_settings; }
    // Holds the engine's own messages; the game adds its tables before starting.
    MessageTable& Messages() { return m_table; }
    void PlayerTemplate(std::string name) { m_strPlayerTemplate = std::move(name); }
    const std::string& PlayerTemplate() const { return m_strPlayerTemplate; }
    // Templates the server may spawn on clients (the player template is one by itself).
    void RegisterSpawnable(std::string templateName) {
        m_objects.RegisterSpawnable(std::move(templateName));
    }
    // A template the server spawns, without owner, whenever a scene change to scene is done.
    void SceneObject(const std::string& scene, const std::string& templateName);

    bool StartHost();  // server listening on Settings().port, and this peer's client
    bool StartServer();
    bool StartClient(const std::string& address, std::uint16_t port);
    bool StartSinglePlayerHost();  // a host that opens no socket
    void StopHost();
    void StopServer();
    void StopClient();

    bool IsServerActive() const { return m_server.IsRunning(); }
    bool IsClientActive() const { return m_client.IsActive(); }
    bool IsHost() const { return IsServerActive() && IsClientActive(); }
    // The port the server listens on (0 without a socket).
    std::uint16_t ServerPort() const { return m_server.Port(); }
    // This peer's client connection as the server numbered it; -1 until welcomed.
    int ClientConnectionId() const { return IsClientActive() ? m_client.Connection()->Id() : -1; }
    NetworkConnection* ClientConnection() { return m_client.Connection(); }
    // Server side.
    std::vector<NetworkConnection*> Connections() const { return m_server.Connections(); }
    NetworkConnection* FindConnection(int id) const { return m_server.Find(id); }
    std::size_t ObjectCount() const { return m_objects.Count(); }
    NetworkIdentity* FindObject(std::uint32_t netId) const { return m_objects.Find(netId); }

    // Server: builds the template and spawns it on every ready client, with authority for
    // ownerConnection's client when one is given. Its spawn goes out at the end of the frame
    // with the state and position it has then.
    GameObject* Spawn(const std::string& templateName,
                      int ownerConnection = NetworkIdentity::kNoOwner);
    // Server: the connection's player, kept across scene loads and spawned with authority.
    void AddPlayerForConnection(NetworkConnection& connection, GameObject& player,
                                const std::string& templateName);
    // Server: destroys every object the connection owns, on every peer.
    void DestroyObjectsOf(NetworkConnection& connection);
    void Disconnect(NetworkConnection& connection);
    // Server: loads the scene here and on every client; each client reports ready again
    // once it has loaded it.
    void ServerChangeScene(const std::string& scene);
    const std::string& NetworkSceneName() const { return m_sceneChange.NetworkScene(); }
    void ClearNetworkSceneName() { m_sceneChange.ClearNetworkScene(); }

    // Client: the scene is loaded (the server then sends its objects), and the player
    // object request.
    void SetClientReady();
    void AddPlayer();

    // What the transport (and tests, and the fuzzer) hand over: one received message.
    void ServerReceive(NetworkConnection& from, std::span<const std::uint8_t> bytes) {
        m_serverReceiver.Receive(from, bytes);
    }
    void ClientReceive(std::span<const std::uint8_t> bytes) { m_clientReceiver.Receive(bytes); }

    // The matchmaking client reports a dropped match connection through this.
    void NotifyDropConnection() { OnDropConnection(); }

    // Notifications.
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    virtual void OnServerConnect(NetworkConnection& /*connection*/) {}
    // Default: removes the connection's player and destroys everything it owns.
    virtual void OnServerDisconnect(NetworkConnection& connection);
    // Default: marks it ready and sends it every object.
    virtual void OnServerReady(NetworkConnection& connection);
    // Default: builds the player template and adds it for the connection.
    virtual void OnServerAddPlayer(NetworkConnection& connection);
    // Default: destroys the player object on every peer.
    virtual void OnServerRemovePlayer(NetworkConnection& connection, GameObject& player);
    virtual void OnServerError(NetworkConnection& connection, int errorCode);
    virtual void OnServerSceneChanged(const std::string& /*scene*/) {}
    // Default: reports ready and asks for the player object.
    virtual void OnClientConnect(NetworkConnection& connection);
    // Default: stops the client.
    virtual void OnClientDisconnect(NetworkConnection& connection);
    virtual void OnClientError(NetworkConnection& connection, int errorCode);
    // Default: reports ready, and asks for a player object if it has none.
    virtual void OnClientSceneChanged(NetworkConnection& connection);
    virtual void OnDropConnection() {}

    // For NetworkBehaviour, NetworkIdentity and NetworkTransform.
    void SendCommand(NetworkBehaviour& behaviour, std::uint32_t id, const NetArgs& args);
    void SendRpc(NetworkBehaviour& behaviour, std::uint32_t id, const NetArgs& args);
    void SendTransform(NetworkIdentity& identity, Vector2 position, float rotation);
    void Forget(NetworkIdentity& identity);

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    // Polls the network at the start of every frame and sees scenes unload.
    class Pump : public EngineSystem {
      public:
        explicit Pump(NetworkManager& manager) : m_manager(manager) {}
        void BeginFrame() override { m_manager.Poll(); }
        void SceneUnloading(Scene& /*scene*/) override { m_manager.m_sceneChange.SceneUnloaded(); }

      private:
        NetworkManager& m_manager;
    };

    bool StartServerRole(bool bListen);
    void StartLocalClient();
    void Poll();
    void FinishSceneChange(const std::string& scene);

    // Looks up a command or rpc, checks the behaviour's object is spawned and encodes the
    // call; logs and returns nothing when it may not be sent.
    std::optional<std::vector<std::uint8_t>> EncodeCall(NetworkBehaviour& behaviour,
                                                        MessageKind kind, std::uint32_t id,
                                                        const NetArgs& args,
                                                        const MessageDecl*& decl);
    void SendPendingSpawns();
    void SendSpawn(NetworkConnection& connection, NetworkIdentity& identity);
    void FlushFields();
    void FlushFields(NetworkIdentity& identity);

    NetSettings m_settings;
    MessageTable m_table;
    std::string m_strPlayerTemplate;
    std::unordered_map<std::string, std::vector<std::string>> m_sceneObjects;
    Pump m_pump{*this};

    NetObjectRegistry m_objects{m_table, m_settings};
    NetSceneChange m_sceneChange;
    NetServer m_server{*this, m_settings, m_table};
    NetClient m_client{*this, m_settings};
    ServerReceiver m_serverReceiver{*this, m_table, m_objects, m_server};
    ClientReceiver m_clientReceiver{*this, m_table, m_objects, m_client, m_sceneChange};
};

}  // namespace engine::net
