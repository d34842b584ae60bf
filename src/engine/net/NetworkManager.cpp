/*
 * Runs the server and client roles of one peer and keeps the order in which clients learn about
 * objects. The Start methods open a role, Poll takes in connections, finished scene changes and
 * messages each frame, and LateUpdate sends out what the frame produced. Spawn and
 * AddPlayerForConnection only register an object; its spawn message goes out later through
 * SendPendingSpawns, or through OnServerReady for a client that was not ready. Each connection's
 * Visible set records the spawns it was given and decides who gets later updates and the destroy
 * message. On a host both roles share one set of objects.
 */
#include "engine/net/NetworkManager.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/MessageDispatcher.h"
#include "engine/net/NetworkBehaviour.h"

namespace engine::net {

namespace {

NetworkManager* s_instance = nullptr;

}  // namespace

NetworkManager::NetworkManager() {
    EngineMessages::Register(m_table);
}

// A manager left idle by Awake must not clear the singleton of the active one.
NetworkManager::~NetworkManager() {
    if (s_instance == this) s_instance = nullptr;
}

NetworkManager* NetworkManager::Singleton() {
    return s_instance;
}

void NetworkManager::Awake() {
    if (s_instance != nullptr && s_instance != this) {
        Log::Error("# Net: a second network manager on {} is left idle", gameObject().Name());
        return;
    }
    s_instance = this;
    // Only the manager that became the singleton is polled.
    Engine::Current().AddSystem(m_pump);
}

void NetworkManager::OnDestroy() {
    if (s_instance != this) return;
    // The roles stop while Singleton still answers, since identities and behaviours reach the
    // manager through it.
    StopHost();
    Engine::Current().RemoveSystem(m_pump);
    s_instance = nullptr;
}

// Roles.

bool NetworkManager::StartServerRole(bool bListen) {
    // Covers both roles, so a peer that runs as a pure client cannot become a server without
    // stopping first.
    if (IsServerActive() || IsClientActive()) {
        Log::Warning("# Net: already running; stop first");
        return false;
    }
    if (!m_server.Start(bListen)) return false;
    Log::Debug(">> Net: server started{}",
               bListen ? fmt::format(" on port {}", m_server.Port()) : std::string(" (no socket)"));
    OnStartServer();
    return true;
}

// The host's client is represented twice: by a connection without a peer in the server's list, and
// by the client's own connection under the same id. State such as ready and the player object is
// therefore set on both.
void NetworkManager::StartLocalClient() {
    m_server.AddConnection(std::make_unique<NetworkConnection>(kHostConnectionId, nullptr, true));
    m_client.StartLocal(kHostConnectionId);
    OnStartClient();
}

bool NetworkManager::StartHost() {
    if (!StartServerRole(true)) return false;
    StartLocalClient();
    return true;
}

// Runs the same host roles without opening a socket, so game code needs no separate single-player
// path.
bool NetworkManager::StartSinglePlayerHost() {
    if (!StartServerRole(false)) return false;
    StartLocalClient();
    return true;
}

bool NetworkManager::StartServer() {
    return StartServerRole(true);
}

bool NetworkManager::StartClient(const std::string& address, std::uint16_t port) {
    if (IsServerActive() || IsClientActive()) {
        Log::Warning("# Net: already running; stop first");
        return false;
    }
    if (!m_client.Connect(address, port)) return false;
    Log::Debug(">> Net: connecting to {}:{}", address, port);
    OnStartClient();
    return true;
}

// The client goes first. The server is then still active, so StopClient leaves the shared objects
// alone, and StopServer afterwards finds no client and clears the registry.
void NetworkManager::StopHost() {
    StopClient();
    StopServer();
}

void NetworkManager::StopServer() {
    if (!IsServerActive()) return;
    m_server.Stop();
    // Spawns still waiting have no one left to go to, even if a client keeps running here.
    m_objects.ClearUnsentSpawns();
    if (!IsClientActive()) m_objects.Clear();
    Log::Debug(">> Net: server stopped");
    OnStopServer();
}

void NetworkManager::StopClient() {
    if (!IsClientActive()) return;
    // RemoveConnection destroys the server's connection object for the host, so pointers to it are
    // invalid from here on.
    if (m_client.Stop()) m_server.RemoveConnection(kHostConnectionId);
    // A pure client's copies mean nothing without their server.
    if (!IsServerActive()) m_objects.DestroyAll();
    Log::Debug(">> Net: client stopped");
    OnStopClient();
}

// The frame's polling.

void NetworkManager::Poll() {
    // The host's connect is reported from the poll rather than from StartLocalClient, the server's
    // notification before the client's. The client is checked again because OnServerConnect may
    // have stopped it.
    if (m_client.TakeLocalConnect()) {
        if (NetworkConnection* local = FindConnection(kHostConnectionId)) OnServerConnect(*local);
        if (IsClientActive()) OnClientConnect(*m_client.Connection());
    }
    // A loaded scene is finished before this frame's messages are handled, so their handlers find
    // its objects already spawned.
    if (std::string scene = m_sceneChange.TakeDone(); !scene.empty()) FinishSceneChange(scene);
    m_server.Service();
    m_client.Service();
    // Messages are handled only after both transports have been serviced.
    m_server.HandleInboxes();
    m_client.HandleInbox();
}

void NetworkManager::Disconnect(NetworkConnection& connection) {
    m_server.Disconnect(connection);
}

// Scene changes.

void NetworkManager::ServerChangeScene(const std::string& scene) {
    if (!IsServerActive()) {
        Log::Warning("# Net: scene change to {} without a server", scene);
        return;
    }
    if (!Engine::Current().HasScene(scene)) {
        Log::Error("# Net: no scene {} to change to", scene);
        return;
    }
    const std::vector<std::uint8_t> bytes =
        EngineMessages::Encode(m_table, EngineMessages::kSceneChange, {scene});
    for (NetworkConnection* connection : Connections()) {
        // While a connection is not ready, SendPendingSpawns passes it over; once its client
        // reports ready in the new scene, OnServerReady sends it the objects it lacks.
        connection->IsReady(false);
        m_server.SendTo(*connection, bytes, NetTransport::kReliableChannel);
    }
    // On a host this is the client's own connection object, which the loop above does not reach.
    if (IsClientActive()) m_client.Connection()->IsReady(false);
    m_sceneChange.Begin(scene);
}

void NetworkManager::FinishSceneChange(const std::string& scene) {
    Log::Debug(">> Net: scene {} loaded", scene);
    if (IsServerActive()) {
        // Only the server builds the scene's listed objects; pure clients get their copies as
        // spawn messages. They exist before OnServerSceneChanged runs.
        if (auto it = m_sceneObjects.find(scene); it != m_sceneObjects.end())
            for (const std::string& templateName : it->second) Spawn(templateName);
        OnServerSceneChanged(scene);
    }
    if (IsClientActive()) OnClientSceneChanged(*m_client.Connection());
}

// Templates are spawned in the order they were added, and one added twice is spawned twice.
void NetworkManager::SceneObject(const std::string& scene, const std::string& templateName) {
    m_sceneObjects[scene].push_back(templateName);
    RegisterSpawnable(templateName);
}

// Client requests.

void NetworkManager::SetClientReady() {
    if (!IsClientActive()) return;
    m_client.Connection()->IsReady(true);
    m_client.SendToServer(EngineMessages::Encode(m_table, EngineMessages::kReady, {}),
                          NetTransport::kReliableChannel);
}

void NetworkManager::AddPlayer() {
    if (!IsClientActive()) return;
    m_client.SendToServer(EngineMessages::Encode(m_table, EngineMessages::kAddPlayer, {}),
                          NetTransport::kReliableChannel);
}

// Default handling of the notifications.

void NetworkManager::OnServerDisconnect(NetworkConnection& connection) {
    // The player goes through OnServerRemovePlayer first, then everything else owned by the
    // connection is destroyed, so nothing is left with an owner that is gone.
    if (GameObject* player = connection.PlayerObject()) OnServerRemovePlayer(connection, *player);
    DestroyObjectsOf(connection);
}

void NetworkManager::OnServerReady(NetworkConnection& connection) {
    // Set first, so that SendPendingSpawns already counts this connection among the receivers.
    connection.IsReady(true);
    // Pending deltas go to those who have the objects first, so that the newcomer's full
    // state is not followed by a delta it already holds.
    SendPendingSpawns();
    FlushFields();
    // Visible leaves out what was sent just above and, when a client reports ready again after a
    // scene change, what it still holds from before.
    for (NetworkIdentity* identity : m_objects.All())
        if (!connection.Visible().contains(identity->NetId())) SendSpawn(connection, *identity);
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
    if (m_strPlayerTemplate.empty()) {
        Log::Error("# Net: no player template to build for {}", connection.Cid());
        return;
    }
    if (GameObject* player = engine::Instantiate(m_strPlayerTemplate))
        AddPlayerForConnection(connection, *player, m_strPlayerTemplate);
}

void NetworkManager::OnServerRemovePlayer(NetworkConnection& /*connection*/, GameObject& player) {
    engine::Destroy(&player);
}

void NetworkManager::OnServerError(NetworkConnection& connection, int errorCode) {
    Log::Warning("# Net: server error {} on {}", errorCode, connection.Cid());
}

// Ready and the player request travel on the same reliable, ordered channel, so the server gets
// them in this order.
void NetworkManager::OnClientConnect(NetworkConnection& connection) {
    SetClientReady();
    if (connection.PlayerObject() == nullptr) AddPlayer();
}

void NetworkManager::OnClientDisconnect(NetworkConnection& /*connection*/) {
    StopClient();
}

void NetworkManager::OnClientError(NetworkConnection& connection, int errorCode) {
    Log::Warning("# Net: client error {} on {}", errorCode, connection.Cid());
}

// Every scene change needs a new ready, but the player is kept across scene loads, so a client
// that has one does not ask for another.
void NetworkManager::OnClientSceneChanged(NetworkConnection& connection) {
    SetClientReady();
    if (connection.PlayerObject() == nullptr) AddPlayer();
}

// Spawning.

GameObject* NetworkManager::Spawn(const std::string& templateName, int ownerConnection) {
    if (!IsServerActive()) {
        Log::Warning("# Net: {} not spawned: no server is running", templateName);
        return nullptr;
    }
    // The owner is checked before anything is built, so a refusal here leaves nothing to undo.
    if (ownerConnection != NetworkIdentity::kNoOwner &&
        FindConnection(ownerConnection) == nullptr) {
        Log::Warning("# Net: {} not spawned: no connection {}", templateName, ownerConnection);
        return nullptr;
    }
    GameObject* object = engine::Instantiate(templateName);
    if (object == nullptr) return nullptr;
    // Register returns 0 on failure. The object is then destroyed, so that no copy stays on the
    // server that clients could never see.
    if (m_objects.Register(*object, templateName, ownerConnection) == 0) {
        engine::Destroy(object);
        return nullptr;
    }
    return object;
}

// Takes over the player: if it cannot be registered, it is destroyed here and the caller must not
// use it afterwards.
void NetworkManager::AddPlayerForConnection(NetworkConnection& connection, GameObject& player,
                                            const std::string& templateName) {
    // The player has to outlive scene changes, since OnClientSceneChanged asks for a new one only
    // when there is none.
    Engine::Current().DontDestroyOnLoad(player);
    if (m_objects.Register(player, templateName, connection.Id()) == 0) {
        engine::Destroy(&player);
        return;
    }
    connection.PlayerObject(&player);
    // On a host the client's own connection also has to know the player, or OnClientConnect and
    // OnClientSceneChanged would request a second one.
    if (connection.IsLocal() && IsClientActive()) {
        m_client.Connection()->PlayerObject(&player);
        m_objects.MarkLocalPlayer(*player.GetComponent<NetworkIdentity>());
    }
}

void NetworkManager::DestroyObjectsOf(NetworkConnection& connection) {
    for (NetworkIdentity* identity : m_objects.All())
        if (identity->OwnerConnection() == connection.Id())
            engine::Destroy(&identity->gameObject());
}

// Taking the list empties it, so each new object is announced once. A connection that is not ready
// misses that round and is served by OnServerReady instead.
void NetworkManager::SendPendingSpawns() {
    for (std::uint32_t netId : m_objects.TakeUnsentSpawns()) {
        NetworkIdentity* identity = FindObject(netId);
        // An object destroyed before its spawn was sent is never announced.
        if (identity == nullptr) continue;
        for (NetworkConnection* connection : Connections())
            if (connection->IsReady() && !connection->Visible().contains(netId))
                SendSpawn(*connection, *identity);
    }
}

void NetworkManager::SendSpawn(NetworkConnection& connection, NetworkIdentity& identity) {
    // Recorded for the host's own connection too, although it needs no message because it shares
    // the server's object.
    connection.Visible().insert(identity.NetId());
    if (connection.IsLocal()) return;
    const std::vector<std::uint8_t> bytes = m_objects.EncodeSpawn(identity, connection);
    if (!bytes.empty()) m_server.SendTo(connection, bytes, NetTransport::kReliableChannel);
}

void NetworkManager::Forget(NetworkIdentity& identity) {
    // The id is kept aside because the destroy message and the Visible sets need it after the
    // registry has let go of the identity.
    const std::uint32_t netId = identity.NetId();
    if (!m_objects.Forget(identity) || !IsServerActive()) return;
    const std::vector<std::uint8_t> bytes =
        EngineMessages::Encode(m_table, EngineMessages::kDestroy, {netId});
    // Only connections that were given the spawn hear of the destruction; erasing the id also ends
    // their updates for it.
    for (NetworkConnection* connection : Connections())
        if (connection->Visible().erase(netId) != 0)
            m_server.SendTo(*connection, bytes, NetTransport::kReliableChannel);
}

// Fields, commands, RPCs, transforms.

void NetworkManager::LateUpdate() {
    if (IsServerActive()) {
        // Spawns go before fields: both use the reliable, ordered channel, so a client has the
        // object by the time its changes arrive.
        SendPendingSpawns();
        FlushFields();
    }
    m_server.Flush();
    m_client.Flush();
}

void NetworkManager::FlushFields() {
    for (NetworkIdentity* identity : m_objects.All()) FlushFields(*identity);
}

void NetworkManager::FlushFields(NetworkIdentity& identity) {
    // The registry encodes the changes and calls back with the bytes, which go only to connections
    // holding the object.
    m_objects.FlushFields(identity, [&](std::span<const std::uint8_t> bytes) {
        m_server.SendToObservers(identity.NetId(), bytes, NetTransport::kReliableChannel);
    });
}

// Turns a call into wire bytes, or logs why it cannot and returns nullopt. decl is set as well,
// for SendRpc's delivery on the host, and is null when the id is not declared.
std::optional<std::vector<std::uint8_t>> NetworkManager::EncodeCall(NetworkBehaviour& behaviour,
                                                                    MessageKind kind,
                                                                    std::uint32_t id,
                                                                    const NetArgs& args,
                                                                    const MessageDecl*& decl) {
    decl = m_table.Find(id);
    // The kind has to match too: a command's id passed to SendRpc is refused like an unknown one.
    if (decl == nullptr || decl->kind != kind) {
        Log::Error("# Net: 0x{:08X} is not a declared {}", id,
                   kind == MessageKind::Command ? "command" : "rpc");
        return std::nullopt;
    }
    // A command needs a net id; an rpc also needs its object known to this server.
    NetworkIdentity* identity = behaviour.Identity();
    const bool bSpawned =
        identity != nullptr && identity->NetId() != 0 &&
        (kind == MessageKind::Command || FindObject(identity->NetId()) == identity);
    if (!bSpawned) {
        Log::Warning("# Net: {} not sent: {} is not spawned", decl->name, behaviour.NetClass());
        return std::nullopt;
    }
    std::string error;
    auto bytes = MessageCodec::Encode(*decl, identity->NetId(), args, error);
    if (!bytes) Log::Error("# Net: {} not sent: {}", decl->name, error);
    return bytes;
}

void NetworkManager::SendCommand(NetworkBehaviour& behaviour, std::uint32_t id,
                                 const NetArgs& args) {
    const MessageDecl* decl = nullptr;
    auto bytes = EncodeCall(behaviour, MessageKind::Command, id, args, decl);
    if (bytes) m_client.SendToServer(*bytes, NetTransport::kReliableChannel);
}

void NetworkManager::SendRpc(NetworkBehaviour& behaviour, std::uint32_t id, const NetArgs& args) {
    const MessageDecl* decl = nullptr;
    auto bytes = EncodeCall(behaviour, MessageKind::Rpc, id, args, decl);
    // Encoding comes first, so arguments the codec refuses reach neither the clients nor the
    // host's own handlers.
    if (!bytes) return;
    NetworkIdentity* identity = behaviour.Identity();
    // Clients see the object and its latest fields before what is said about it.
    SendPendingSpawns();
    // Only this object's fields are flushed early; the others wait for LateUpdate.
    FlushFields(*identity);
    m_server.SendToObservers(identity->NetId(), *bytes, NetTransport::kReliableChannel);
    // The host's client has no copy of its own, so the handler runs directly on the server's
    // object with the original arguments, before SendRpc returns.
    if (IsClientActive()) {
        DecodedMessage local{decl, identity->NetId(), args, 0};
        MessageDispatcher::Dispatch(*identity, local, "the host");
    }
}

// Carries the full position and rotation rather than a difference, so a lost message is made good
// by the next one. A host takes the server branch; a pure client sends its transform to the
// server.
void NetworkManager::SendTransform(NetworkIdentity& identity, Vector2 position, float rotation) {
    const std::vector<std::uint8_t> bytes = EngineMessages::Encode(
        m_table, EngineMessages::kTransform, {identity.NetId(), position, rotation});
    if (bytes.empty()) return;
    if (IsServerActive())
        m_server.SendToObservers(identity.NetId(), bytes, NetTransport::kUnreliableChannel);
    else
        m_client.SendToServer(bytes, NetTransport::kUnreliableChannel);
}

}  // namespace engine::net
