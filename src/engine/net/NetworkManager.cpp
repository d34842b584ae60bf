#include "engine/net/NetworkManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkTransform.h"

namespace engine::net {

namespace {

NetworkManager* s_instance = nullptr;

std::string Cid(const NetworkConnection& connection) {
    return fmt::format("cid({})", connection.Id());
}

}  // namespace

NetworkManager::NetworkManager() {
    EngineMessages::Register(m_table);
}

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
    Engine::Current().AddSystem(m_pump);
}

void NetworkManager::OnDestroy() {
    if (s_instance != this) return;
    StopHost();
    Engine::Current().RemoveSystem(m_pump);
    s_instance = nullptr;
}

// Roles.

bool NetworkManager::StartServerRole(bool bListen) {
    if (m_bServer || m_client != nullptr) {
        Log::Warning("# Net: already running; stop first");
        return false;
    }
    if (bListen && !m_server.Listen(m_settings)) return false;
    m_bServer = true;
    m_nNextConnectionId = 1;
    Log::Debug(">> Net: server started{}",
               bListen ? fmt::format(" on port {}", m_server.Port()) : std::string(" (no socket)"));
    OnStartServer();
    return true;
}

void NetworkManager::StartLocalClient() {
    m_connections[kHostConnectionId] =
        std::make_unique<NetworkConnection>(kHostConnectionId, nullptr, true);
    m_client = std::make_unique<NetworkConnection>(kHostConnectionId, nullptr, true);
    m_bLocalClientPending = true;
    OnStartClient();
}

bool NetworkManager::StartHost() {
    if (!StartServerRole(true)) return false;
    StartLocalClient();
    return true;
}

bool NetworkManager::StartSinglePlayerHost() {
    if (!StartServerRole(false)) return false;
    StartLocalClient();
    return true;
}

bool NetworkManager::StartServer() {
    return StartServerRole(true);
}

bool NetworkManager::StartClient(const std::string& address, std::uint16_t port) {
    if (m_bServer || m_client != nullptr) {
        Log::Warning("# Net: already running; stop first");
        return false;
    }
    if (!m_clientTransport.Connect(address, port, m_settings)) return false;
    m_client = std::make_unique<NetworkConnection>(-1, nullptr, false);
    m_bClientConnected = false;
    Log::Debug(">> Net: connecting to {}:{}", address, port);
    OnStartClient();
    return true;
}

void NetworkManager::StopHost() {
    StopClient();
    StopServer();
}

void NetworkManager::StopServer() {
    if (!m_bServer) return;
    m_server.Stop();
    m_bServer = false;
    m_connections.clear();
    m_peerConnections.clear();
    m_closing.clear();
    m_unsentSpawns.clear();
    if (m_client == nullptr) m_objects.clear();
    Log::Debug(">> Net: server stopped");
    OnStopServer();
}

void NetworkManager::StopClient() {
    if (m_client == nullptr) return;
    const bool bLocal = m_client->IsLocal();
    if (bLocal)
        m_connections.erase(kHostConnectionId);
    else
        m_clientTransport.Stop();
    m_client.reset();
    m_bClientConnected = false;
    m_bLocalClientPending = false;
    if (!m_bServer) {
        // A pure client's copies mean nothing without their server.
        for (auto& [netId, identity] : m_objects)
            if (identity) engine::Destroy(&identity->gameObject());
        m_objects.clear();
    }
    Log::Debug(">> Net: client stopped");
    OnStopClient();
}

std::vector<NetworkConnection*> NetworkManager::Connections() const {
    std::vector<NetworkConnection*> out;
    for (const auto& [id, connection] : m_connections) out.push_back(connection.get());
    return out;
}

NetworkConnection* NetworkManager::FindConnection(int id) const {
    auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second.get();
}

NetworkIdentity* NetworkManager::FindObject(std::uint32_t netId) const {
    auto it = m_objects.find(netId);
    return it == m_objects.end() ? nullptr : it->second.Get();
}

// The frame's polling.

void NetworkManager::Poll() {
    if (m_bLocalClientPending) {
        m_bLocalClientPending = false;
        m_bClientConnected = true;
        if (NetworkConnection* local = FindConnection(kHostConnectionId)) OnServerConnect(*local);
        if (m_client != nullptr) OnClientConnect(*m_client);
    }
    if (!m_strLoadingScene.empty() && m_bSceneUnloaded &&
        Engine::Current().ActiveScene().Name() == m_strLoadingScene)
        FinishSceneChange();
    ServiceServer();
    ServiceClient();
    HandleInboxes();
}

void NetworkManager::ServiceServer() {
    if (!m_server.Active()) return;
    std::vector<TransportEvent> events;
    m_server.Service(m_settings.maxQueuedMessages,
                     [&](TransportEvent& event) { events.push_back(std::move(event)); });
    for (TransportEvent& event : events) {
        if (event.type == TransportEventType::Connect) {
            const int id = m_nNextConnectionId++;
            auto& connection = m_connections[id];
            connection = std::make_unique<NetworkConnection>(id, event.peer, false);
            m_peerConnections[event.peer] = id;
            Log::Debug(">> Net: client connected, {}", Cid(*connection));
            SendTo(*connection,
                   EncodeControl(EngineMessages::kWelcome, {static_cast<std::uint32_t>(id)}),
                   NetTransport::kReliableChannel);
            OnServerConnect(*connection);
            continue;
        }
        auto peer = m_peerConnections.find(event.peer);
        if (peer == m_peerConnections.end()) continue;
        NetworkConnection* connection = FindConnection(peer->second);
        if (connection == nullptr) continue;
        if (event.type == TransportEventType::Disconnect) {
            Log::Debug(">> Net: {} {}", Cid(*connection),
                       event.bClean ? "disconnected" : "timed out");
            m_peerConnections.erase(peer);
            m_closing.push_back(connection->Id());
        } else if (connection->Inbox().size() >= m_settings.maxQueuedMessages) {
            Log::Warning("# Net: {} sends faster than it is served; disconnected",
                         Cid(*connection));
            OnServerError(*connection, static_cast<int>(NetError::Flooding));
            Disconnect(*connection);
        } else {
            connection->Inbox().push_back(std::move(event.bytes));
        }
    }
    CloseConnections();
}

void NetworkManager::ServiceClient() {
    if (!m_clientTransport.Active() || m_client == nullptr) return;
    std::vector<TransportEvent> events;
    m_clientTransport.Service(m_settings.maxQueuedMessages,
                              [&](TransportEvent& event) { events.push_back(std::move(event)); });
    for (TransportEvent& event : events) {
        if (m_client == nullptr) return;
        switch (event.type) {
            case TransportEventType::Connect:
                m_client->Peer(event.peer);
                break;
            case TransportEventType::Disconnect: {
                if (!m_bClientConnected) {
                    Log::Warning("# Net: could not connect to the server");
                    OnClientError(*m_client, static_cast<int>(NetError::ConnectFailed));
                } else if (!event.bClean) {
                    Log::Warning("# Net: the server stopped answering");
                    OnClientError(*m_client, static_cast<int>(NetError::Timeout));
                }
                if (m_client == nullptr) return;
                Log::Debug(">> Net: disconnected from the server, {}", Cid(*m_client));
                m_client->Peer(nullptr);
                OnClientDisconnect(*m_client);
                return;
            }
            case TransportEventType::Receive:
                if (m_client->Inbox().size() >= m_settings.maxQueuedMessages) {
                    Log::Warning("# Net: the server sends faster than it is served; dropped");
                    OnClientError(*m_client, static_cast<int>(NetError::Flooding));
                    if (m_client != nullptr) OnClientDisconnect(*m_client);
                    return;
                }
                m_client->Inbox().push_back(std::move(event.bytes));
                break;
        }
    }
}

void NetworkManager::HandleInboxes() {
    std::vector<int> ids;
    for (const auto& [id, connection] : m_connections) ids.push_back(id);
    for (int id : ids) {
        for (std::size_t n = 0; n < m_settings.maxMessagesPerFrame; ++n) {
            NetworkConnection* connection = FindConnection(id);
            if (connection == nullptr || connection->Inbox().empty() || IsClosing(id)) break;
            std::vector<std::uint8_t> bytes = std::move(connection->Inbox().front());
            connection->Inbox().pop_front();
            ServerReceive(*connection, bytes);
        }
    }
    CloseConnections();
    for (std::size_t n = 0; n < m_settings.maxMessagesPerFrame; ++n) {
        if (m_client == nullptr || m_client->Inbox().empty()) break;
        std::vector<std::uint8_t> bytes = std::move(m_client->Inbox().front());
        m_client->Inbox().pop_front();
        ClientReceive(bytes);
    }
}

bool NetworkManager::IsClosing(int id) const {
    return std::find(m_closing.begin(), m_closing.end(), id) != m_closing.end();
}

void NetworkManager::Disconnect(NetworkConnection& connection) {
    if (connection.IsLocal() || IsClosing(connection.Id())) return;
    m_server.Disconnect(connection.Peer());
    m_peerConnections.erase(connection.Peer());
    m_closing.push_back(connection.Id());
}

// Closing waits until the connection's events are handled, so that a handler may disconnect
// the connection it was given and still use it.
void NetworkManager::CloseConnections() {
    while (!m_closing.empty()) {
        const int id = m_closing.front();
        if (NetworkConnection* connection = FindConnection(id)) OnServerDisconnect(*connection);
        m_closing.erase(m_closing.begin());
        m_connections.erase(id);
    }
}

// Scene changes.

void NetworkManager::ServerChangeScene(const std::string& scene) {
    if (!m_bServer) {
        Log::Warning("# Net: scene change to {} without a server", scene);
        return;
    }
    if (!Engine::Current().HasScene(scene)) {
        Log::Error("# Net: no scene {} to change to", scene);
        return;
    }
    m_strNetworkScene = scene;
    const std::vector<std::uint8_t> bytes = EncodeControl(EngineMessages::kSceneChange, {scene});
    for (const auto& [id, connection] : m_connections) {
        connection->IsReady(false);
        SendTo(*connection, bytes, NetTransport::kReliableChannel);
    }
    if (m_client != nullptr) m_client->IsReady(false);
    m_strLoadingScene = scene;
    m_bSceneUnloaded = false;
    Engine::Current().LoadScene(scene);
}

void NetworkManager::FinishSceneChange() {
    const std::string scene = std::move(m_strLoadingScene);
    m_strLoadingScene.clear();
    Log::Debug(">> Net: scene {} loaded", scene);
    if (m_bServer) {
        if (auto it = m_sceneObjects.find(scene); it != m_sceneObjects.end())
            for (const std::string& templateName : it->second) Spawn(templateName);
        OnServerSceneChanged(scene);
    }
    if (m_client != nullptr) OnClientSceneChanged(*m_client);
}

void NetworkManager::SceneObject(const std::string& scene, const std::string& templateName) {
    m_sceneObjects[scene].push_back(templateName);
    RegisterSpawnable(templateName);
}

// Client requests.

void NetworkManager::SetClientReady() {
    if (m_client == nullptr) return;
    m_client->IsReady(true);
    SendToServer(EncodeControl(EngineMessages::kReady, {}), NetTransport::kReliableChannel);
}

void NetworkManager::AddPlayer() {
    if (m_client == nullptr) return;
    SendToServer(EncodeControl(EngineMessages::kAddPlayer, {}), NetTransport::kReliableChannel);
}

// Default handling of the notifications.

void NetworkManager::OnServerDisconnect(NetworkConnection& connection) {
    if (GameObject* player = connection.PlayerObject()) OnServerRemovePlayer(connection, *player);
    DestroyObjectsOf(connection);
}

void NetworkManager::OnServerReady(NetworkConnection& connection) {
    connection.IsReady(true);
    // Pending deltas go to those who have the objects first, so that the newcomer's full
    // state is not followed by a delta it already holds.
    SendPendingSpawns();
    FlushFields();
    for (const auto& [netId, identity] : m_objects)
        if (identity && !connection.Visible().contains(netId)) SendSpawn(connection, *identity);
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
    if (m_strPlayerTemplate.empty()) {
        Log::Error("# Net: no player template to build for {}", Cid(connection));
        return;
    }
    if (GameObject* player = engine::Instantiate(m_strPlayerTemplate))
        AddPlayerForConnection(connection, *player, m_strPlayerTemplate);
}

void NetworkManager::OnServerRemovePlayer(NetworkConnection& /*connection*/, GameObject& player) {
    engine::Destroy(&player);
}

void NetworkManager::OnServerError(NetworkConnection& connection, int errorCode) {
    Log::Warning("# Net: server error {} on {}", errorCode, Cid(connection));
}

void NetworkManager::OnClientConnect(NetworkConnection& connection) {
    SetClientReady();
    if (connection.PlayerObject() == nullptr) AddPlayer();
}

void NetworkManager::OnClientDisconnect(NetworkConnection& /*connection*/) {
    StopClient();
}

void NetworkManager::OnClientError(NetworkConnection& connection, int errorCode) {
    Log::Warning("# Net: client error {} on {}", errorCode, Cid(connection));
}

void NetworkManager::OnClientSceneChanged(NetworkConnection& connection) {
    SetClientReady();
    if (connection.PlayerObject() == nullptr) AddPlayer();
}

// Spawning.

GameObject* NetworkManager::Spawn(const std::string& templateName, int ownerConnection) {
    if (!m_bServer) {
        Log::Warning("# Net: {} not spawned: no server is running", templateName);
        return nullptr;
    }
    if (ownerConnection != NetworkIdentity::kNoOwner &&
        FindConnection(ownerConnection) == nullptr) {
        Log::Warning("# Net: {} not spawned: no connection {}", templateName, ownerConnection);
        return nullptr;
    }
    GameObject* object = engine::Instantiate(templateName);
    if (object == nullptr) return nullptr;
    if (Register(*object, templateName, ownerConnection) == 0) {
        engine::Destroy(object);
        return nullptr;
    }
    return object;
}

void NetworkManager::AddPlayerForConnection(NetworkConnection& connection, GameObject& player,
                                            const std::string& templateName) {
    Engine::Current().DontDestroyOnLoad(player);
    if (Register(player, templateName, connection.Id()) == 0) {
        engine::Destroy(&player);
        return;
    }
    connection.PlayerObject(&player);
    if (connection.IsLocal() && m_client != nullptr) {
        m_client->PlayerObject(&player);
        player.GetComponent<NetworkIdentity>()->m_bLocalPlayer = true;
    }
}

void NetworkManager::DestroyObjectsOf(NetworkConnection& connection) {
    for (const auto& [netId, identity] : m_objects)
        if (identity && identity->OwnerConnection() == connection.Id())
            engine::Destroy(&identity->gameObject());
}

// The behaviours' fields must be those their class declares, type for type: a delta is
// decoded through the declaration and stored into the fields.
std::string NetworkManager::CheckDeclarations(const MessageTable& table,
                                              const NetworkIdentity& identity) {
    if (identity.Behaviours().size() > EngineMessages::kMaxBehaviours)
        return fmt::format("{} networked behaviours, more than {}", identity.Behaviours().size(),
                           EngineMessages::kMaxBehaviours);
    for (const NetworkBehaviour* behaviour : identity.Behaviours()) {
        const std::size_t count = behaviour->m_slots.size();
        const SyncClassSpec* spec = table.FindClass(behaviour->NetClass());
        if (spec == nullptr && count == 0) continue;
        if (spec == nullptr) return fmt::format("{} has no declared fields", behaviour->NetClass());
        if (spec->fields.size() != count)
            return fmt::format("{} declares {} fields and has {}", behaviour->NetClass(),
                               spec->fields.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            if (!MessageCodec::SameType(spec->fields[i], behaviour->m_slots[i]->Value()))
                return fmt::format("{}.{} is not of its declared type", behaviour->NetClass(),
                                   spec->fields[i].name);
    }
    return {};
}

std::uint32_t NetworkManager::Register(GameObject& object, const std::string& templateName,
                                       int owner) {
    auto* identity = object.GetComponent<NetworkIdentity>();
    if (identity == nullptr) {
        Log::Error("# Net: {} has no NetworkIdentity to be spawned with", templateName);
        return 0;
    }
    if (identity->NetId() != 0) {
        Log::Error("# Net: {} is spawned already (net id {})", templateName, identity->NetId());
        return 0;
    }
    if (m_objects.size() >= m_settings.maxObjects || m_nNextNetId > EngineMessages::kMaxNetId) {
        Log::Error("# Net: {} not spawned: {} networked objects are alive", templateName,
                   m_objects.size());
        return 0;
    }
    identity->Bind(m_nNextNetId, templateName);
    if (std::string error = CheckDeclarations(m_table, *identity); !error.empty()) {
        Log::Error("# Net: {} not spawned: {}", templateName, error);
        identity->Bind(0, {});
        return 0;
    }
    const std::uint32_t netId = m_nNextNetId++;
    identity->m_nOwner = owner;
    m_objects[netId] = identity;
    m_unsentSpawns.push_back(netId);
    return netId;
}

void NetworkManager::SendPendingSpawns() {
    std::vector<std::uint32_t> pending;
    pending.swap(m_unsentSpawns);
    for (std::uint32_t netId : pending) {
        NetworkIdentity* identity = FindObject(netId);
        if (identity == nullptr) continue;
        for (const auto& [id, connection] : m_connections)
            if (connection->IsReady() && !connection->Visible().contains(netId))
                SendSpawn(*connection, *identity);
    }
}

void NetworkManager::SendSpawn(NetworkConnection& connection, NetworkIdentity& identity) {
    connection.Visible().insert(identity.NetId());
    if (connection.IsLocal()) return;
    std::uint32_t flags = 0;
    if (identity.OwnerConnection() == connection.Id()) flags |= EngineMessages::kFlagAuthority;
    if (connection.PlayerObject() == &identity.gameObject())
        flags |= EngineMessages::kFlagLocalPlayer;
    if (&identity.gameObject().GetScene() == &Engine::Current().PersistentScene())
        flags |= EngineMessages::kFlagPersistent;
    const Vector3 position = identity.transform().Position();
    std::string error;
    auto bytes =
        MessageCodec::Encode(*m_table.Find(EngineMessages::kSpawn), 0,
                             {identity.NetId(), identity.TemplateName(), flags,
                              Vector2{position.x, position.y}, identity.transform().Rotation()},
                             error);
    NetWriter writer;
    if (bytes) writer.Bytes({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    for (NetworkBehaviour* behaviour : identity.Behaviours()) {
        if (!bytes) break;
        const SyncClassSpec* spec = m_table.FindClass(behaviour->NetClass());
        const std::uint32_t mask = spec != nullptr ? MessageCodec::AllFieldsMask(*spec) : 0;
        writer.Packed(mask);
        if (spec == nullptr) continue;
        FieldValues values;
        for (std::size_t i = 0; i < behaviour->m_slots.size(); ++i)
            values.emplace_back(static_cast<int>(i), behaviour->m_slots[i]->Value());
        if (!MessageCodec::EncodeFields(*spec, mask, values, writer, error)) bytes.reset();
    }
    if (!bytes) {
        Log::Error("# Net: spawn of {} not sent: {}", identity.TemplateName(), error);
        return;
    }
    SendTo(connection, writer.Data(), NetTransport::kReliableChannel);
}

void NetworkManager::Forget(NetworkIdentity& identity) {
    const std::uint32_t netId = identity.NetId();
    // A copy refused at its spawn never took the id from the object that holds it.
    if (NetworkIdentity* holder = FindObject(netId); holder != nullptr && holder != &identity)
        return;
    m_objects.erase(netId);
    if (!m_bServer) return;
    const std::vector<std::uint8_t> bytes = EncodeControl(EngineMessages::kDestroy, {netId});
    for (const auto& [id, connection] : m_connections)
        if (connection->Visible().erase(netId) != 0)
            SendTo(*connection, bytes, NetTransport::kReliableChannel);
}

// Fields, commands, RPCs, transforms.

void NetworkManager::LateUpdate() {
    if (m_bServer) {
        SendPendingSpawns();
        FlushFields();
    }
    m_server.Flush();
    m_clientTransport.Flush();
}

void NetworkManager::FlushFields() {
    for (const auto& [netId, identity] : m_objects)
        if (identity) FlushFields(*identity);
}

void NetworkManager::FlushFields(NetworkIdentity& identity) {
    const auto& behaviours = identity.Behaviours();
    for (std::size_t b = 0; b < behaviours.size(); ++b) {
        NetworkBehaviour& behaviour = *behaviours[b];
        const std::uint32_t mask = behaviour.m_nDirty;
        if (mask == 0) continue;
        behaviour.m_nDirty = 0;
        const SyncClassSpec* spec = m_table.FindClass(behaviour.NetClass());
        FieldValues values;
        for (std::size_t i = 0; i < behaviour.m_slots.size(); ++i)
            if (mask & (1u << i))
                values.emplace_back(static_cast<int>(i), behaviour.m_slots[i]->Value());
        std::string error;
        auto head =
            MessageCodec::Encode(*m_table.Find(EngineMessages::kSyncFields), 0,
                                 {identity.NetId(), static_cast<std::uint32_t>(b), mask}, error);
        NetWriter writer;
        if (head) writer.Bytes({reinterpret_cast<const char*>(head->data()), head->size()});
        if (!head || spec == nullptr ||
            !MessageCodec::EncodeFields(*spec, mask, values, writer, error)) {
            Log::Error("# Net: fields of {} not sent: {}", behaviour.NetClass(), error);
            continue;
        }
        SendToObservers(identity, writer.Data(), NetTransport::kReliableChannel);
    }
}

void NetworkManager::SendCommand(NetworkBehaviour& behaviour, std::uint32_t id,
                                 const NetArgs& args) {
    const MessageSpec* spec = m_table.Find(id);
    if (spec == nullptr || spec->kind != MessageKind::Command) {
        Log::Error("# Net: 0x{:08X} is not a declared command", id);
        return;
    }
    if (behaviour.NetId() == 0) {
        Log::Warning("# Net: {} not sent: {} is not spawned", spec->name, behaviour.NetClass());
        return;
    }
    std::string error;
    auto bytes = MessageCodec::Encode(*spec, behaviour.NetId(), args, error);
    if (!bytes) {
        Log::Error("# Net: {} not sent: {}", spec->name, error);
        return;
    }
    SendToServer(*bytes, NetTransport::kReliableChannel);
}

void NetworkManager::SendRpc(NetworkBehaviour& behaviour, std::uint32_t id, const NetArgs& args) {
    const MessageSpec* spec = m_table.Find(id);
    if (spec == nullptr || spec->kind != MessageKind::Rpc) {
        Log::Error("# Net: 0x{:08X} is not a declared rpc", id);
        return;
    }
    NetworkIdentity* identity = behaviour.Identity();
    if (identity == nullptr || FindObject(identity->NetId()) != identity) {
        Log::Warning("# Net: {} not sent: {} is not spawned", spec->name, behaviour.NetClass());
        return;
    }
    std::string error;
    auto bytes = MessageCodec::Encode(*spec, identity->NetId(), args, error);
    if (!bytes) {
        Log::Error("# Net: {} not sent: {}", spec->name, error);
        return;
    }
    // Clients see the object and its latest fields before what is said about it.
    SendPendingSpawns();
    FlushFields(*identity);
    SendToObservers(*identity, *bytes, NetTransport::kReliableChannel);
    if (m_client != nullptr) {
        DecodedMessage local{spec, identity->NetId(), args, 0};
        Dispatch(*identity, local, "the host");
    }
}

void NetworkManager::SendTransform(NetworkIdentity& identity, Vector2 position, float rotation) {
    const std::vector<std::uint8_t> bytes =
        EncodeControl(EngineMessages::kTransform, {identity.NetId(), position, rotation});
    if (bytes.empty()) return;
    if (m_bServer)
        SendToObservers(identity, bytes, NetTransport::kUnreliableChannel);
    else
        SendToServer(bytes, NetTransport::kUnreliableChannel);
}

void NetworkManager::SendToObservers(NetworkIdentity& identity, std::span<const std::uint8_t> bytes,
                                     std::uint8_t channel, const NetworkConnection* except) {
    for (const auto& [id, connection] : m_connections)
        if (connection.get() != except && connection->Visible().contains(identity.NetId()))
            SendTo(*connection, bytes, channel);
}

void NetworkManager::SendTo(NetworkConnection& connection, std::span<const std::uint8_t> bytes,
                            std::uint8_t channel) {
    if (connection.IsLocal() || bytes.empty()) return;
    if (bytes.size() > m_settings.maxPacketBytes) {
        Log::Error("# Net: a {} byte message to {} is over the packet limit", bytes.size(),
                   Cid(connection));
        return;
    }
    m_server.Send(connection.Peer(), bytes, channel);
}

void NetworkManager::SendToServer(std::span<const std::uint8_t> bytes, std::uint8_t channel) {
    if (m_client == nullptr || bytes.empty()) return;
    if (m_client->IsLocal()) {
        if (NetworkConnection* local = FindConnection(kHostConnectionId))
            ServerReceive(*local, bytes);
        return;
    }
    if (m_client->Peer() == nullptr) {
        Log::Warning("# Net: a message to the server before the connection was made is dropped");
        return;
    }
    m_clientTransport.Send(m_client->Peer(), bytes, channel);
}

std::vector<std::uint8_t> NetworkManager::EncodeControl(std::uint32_t id, const NetArgs& args) {
    std::string error;
    auto bytes = MessageCodec::Encode(*m_table.Find(id), 0, args, error);
    if (!bytes) {
        Log::Error("# Net: control message 0x{:08X} not sent: {}", id, error);
        return {};
    }
    return std::move(*bytes);
}

// Receiving.

void NetworkManager::Drop(const std::string& from, const std::string& why) const {
    Log::Warning("# Net: dropped a message from {}: {}", from, why);
}

void NetworkManager::ServerReceive(NetworkConnection& from, std::span<const std::uint8_t> bytes) {
    if (!m_bServer) {
        Drop(Cid(from), "this peer runs no server");
        return;
    }
    DecodedMessage message;
    std::string error;
    if (!MessageCodec::Decode(m_table, bytes, message, error)) {
        Drop(Cid(from), error);
        return;
    }
    const MessageKind kind = message.spec->kind;
    if (kind == MessageKind::ToClient || kind == MessageKind::Rpc) {
        Drop(Cid(from), fmt::format("{} is a {} message", message.spec->name, KindName(kind)));
        return;
    }
    HandleServerMessage(from, message);
}

void NetworkManager::HandleServerMessage(NetworkConnection& from, const DecodedMessage& message) {
    switch (message.spec->id) {
        case EngineMessages::kAddPlayer:
            if (from.PlayerObject() != nullptr) {
                Drop(Cid(from), "AddPlayer: the connection has its player already");
                return;
            }
            OnServerAddPlayer(from);
            return;
        case EngineMessages::kReady:
            OnServerReady(from);
            return;
        case EngineMessages::kTransform:
            ServerTransform(from, message);
            return;
        default:
            ServerCommand(from, message);
            return;
    }
}

void NetworkManager::ServerCommand(NetworkConnection& from, const DecodedMessage& message) {
    NetworkIdentity* identity = FindObject(message.netId);
    if (identity == nullptr) {
        Drop(Cid(from), fmt::format("{}: no object {}", message.spec->name, message.netId));
        return;
    }
    if (identity->OwnerConnection() != from.Id()) {
        Log::Warning("# Net: refused {} (0x{:08X}) on object {} ({}) from {}: owned by cid({})",
                     message.spec->name, message.spec->id, message.netId, identity->TemplateName(),
                     Cid(from), identity->OwnerConnection());
        return;
    }
    Dispatch(*identity, message, Cid(from));
}

void NetworkManager::ServerTransform(NetworkConnection& from, const DecodedMessage& message) {
    NetworkIdentity* identity = FindObject(message.args.Packed(0));
    if (identity == nullptr) {
        Drop(Cid(from), fmt::format("Transform: no object {}", message.args.Packed(0)));
        return;
    }
    if (identity->OwnerConnection() != from.Id()) {
        Drop(Cid(from), fmt::format("Transform of object {} ({}) it does not own",
                                    identity->NetId(), identity->TemplateName()));
        return;
    }
    auto* sync = identity->GetComponent<NetworkTransform>();
    if (sync == nullptr || !sync->Enabled()) return;
    sync->Receive(message.args.Vector(1), message.args.Float(2));
    const std::vector<std::uint8_t> bytes =
        EncodeControl(EngineMessages::kTransform,
                      {identity->NetId(), message.args.Vector(1), message.args.Float(2)});
    SendToObservers(*identity, bytes, NetTransport::kUnreliableChannel, &from);
}

void NetworkManager::ClientReceive(std::span<const std::uint8_t> bytes) {
    if (m_client == nullptr) {
        Drop("the server", "this peer runs no client");
        return;
    }
    DecodedMessage message;
    std::string error;
    if (!MessageCodec::Decode(m_table, bytes, message, error)) {
        Drop("the server", error);
        return;
    }
    const MessageKind kind = message.spec->kind;
    if (kind == MessageKind::ToServer || kind == MessageKind::Command) {
        Drop("the server", fmt::format("{} is a {} message", message.spec->name, KindName(kind)));
        return;
    }
    HandleClientMessage(message, bytes);
}

void NetworkManager::HandleClientMessage(const DecodedMessage& message,
                                         std::span<const std::uint8_t> bytes) {
    switch (message.spec->id) {
        case EngineMessages::kWelcome:
            if (m_bClientConnected) {
                Drop("the server", "a second Welcome");
                return;
            }
            m_client->Id(static_cast<int>(message.args.Packed(0)));
            m_bClientConnected = true;
            OnClientConnect(*m_client);
            return;
        case EngineMessages::kSpawn:
            ClientSpawn(message, bytes);
            return;
        case EngineMessages::kSyncFields:
            ClientFields(message, bytes);
            return;
        case EngineMessages::kDestroy: {
            NetworkIdentity* identity = FindObject(message.args.Packed(0));
            // Objects of an unloaded scene are gone already.
            if (identity == nullptr) return;
            m_objects.erase(identity->NetId());
            engine::Destroy(&identity->gameObject());
            return;
        }
        case EngineMessages::kSceneChange: {
            const std::string& scene = message.args.String(0);
            if (!Engine::Current().HasScene(scene)) {
                Drop("the server", fmt::format("SceneChange: no scene {}", scene));
                return;
            }
            m_client->IsReady(false);
            m_strNetworkScene = scene;
            m_strLoadingScene = scene;
            m_bSceneUnloaded = false;
            Engine::Current().LoadScene(scene);
            return;
        }
        case EngineMessages::kTransform:
            ClientTransform(message);
            return;
        default:
            ClientRpc(message);
            return;
    }
}

void NetworkManager::ClientSpawn(const DecodedMessage& message,
                                 std::span<const std::uint8_t> bytes) {
    const std::uint32_t netId = message.args.Packed(0);
    const std::string& templateName = message.args.String(1);
    const std::uint32_t flags = message.args.Packed(2);
    if (m_objects.contains(netId)) {
        Drop("the server", fmt::format("Spawn: object {} exists", netId));
        return;
    }
    if (m_objects.size() >= m_settings.maxObjects) {
        Drop("the server", fmt::format("Spawn: {} objects are alive", m_objects.size()));
        return;
    }
    if (templateName != m_strPlayerTemplate && !m_spawnables.contains(templateName)) {
        Drop("the server", fmt::format("Spawn: {} is not a spawnable template", templateName));
        return;
    }
    GameObject* object = engine::Instantiate(templateName);
    if (object == nullptr) {
        Drop("the server", fmt::format("Spawn: no template {}", templateName));
        return;
    }
    auto* identity = object->GetComponent<NetworkIdentity>();
    std::string error;
    if (identity == nullptr) {
        error = fmt::format("{} has no NetworkIdentity", templateName);
    } else {
        identity->Bind(netId, templateName);
        error = CheckDeclarations(m_table, *identity);
    }
    // The initial state: each behaviour's mask and fields, stored without hooks.
    NetReader reader(bytes.subspan(message.fieldsOffset));
    for (std::size_t b = 0; error.empty() && b < identity->Behaviours().size(); ++b) {
        NetworkBehaviour& behaviour = *identity->Behaviours()[b];
        std::uint32_t mask = 0;
        const SyncClassSpec* spec = m_table.FindClass(behaviour.NetClass());
        FieldValues values;
        if (!reader.Packed(mask)) {
            error = fmt::format("no state for {}", behaviour.NetClass());
        } else if (spec == nullptr) {
            if (mask != 0) error = fmt::format("{} has no declared fields", behaviour.NetClass());
        } else if (MessageCodec::DecodeFields(*spec, mask, reader, values, error)) {
            for (auto& [i, value] : values) behaviour.m_slots[i]->Receive(value, true);
        }
    }
    if (error.empty() && reader.Remaining() != 0)
        error = fmt::format("{} bytes after the last field", reader.Remaining());
    if (!error.empty()) {
        if (identity != nullptr) identity->Bind(0, {});
        engine::Destroy(object);
        Drop("the server", fmt::format("Spawn of {}: {}", templateName, error));
        return;
    }
    identity->m_bClientAuthority = (flags & EngineMessages::kFlagAuthority) != 0;
    identity->m_bLocalPlayer = (flags & EngineMessages::kFlagLocalPlayer) != 0;
    const Vector2 position = message.args.Vector(3);
    object->transform().Position({position.x, position.y, object->transform().Position().z});
    object->transform().Rotation(message.args.Float(4));
    if (auto* sync = object->GetComponent<NetworkTransform>())
        sync->Receive(position, message.args.Float(4));
    if (flags & EngineMessages::kFlagPersistent) Engine::Current().DontDestroyOnLoad(*object);
    if (identity->m_bLocalPlayer) m_client->PlayerObject(object);
    m_objects[netId] = identity;
}

void NetworkManager::ClientFields(const DecodedMessage& message,
                                  std::span<const std::uint8_t> bytes) {
    NetworkIdentity* identity = FindObject(message.args.Packed(0));
    if (identity == nullptr) {
        Drop("the server", fmt::format("SyncFields: no object {}", message.args.Packed(0)));
        return;
    }
    const std::uint32_t b = message.args.Packed(1);
    if (b >= identity->Behaviours().size()) {
        Drop("the server",
             fmt::format("SyncFields: {} has no behaviour {}", identity->TemplateName(), b));
        return;
    }
    NetworkBehaviour& behaviour = *identity->Behaviours()[b];
    const SyncClassSpec* spec = m_table.FindClass(behaviour.NetClass());
    if (spec == nullptr) {
        Drop("the server",
             fmt::format("SyncFields: {} has no declared fields", behaviour.NetClass()));
        return;
    }
    NetReader reader(bytes.subspan(message.fieldsOffset));
    FieldValues values;
    std::string error;
    if (!MessageCodec::DecodeFields(*spec, message.args.Packed(2), reader, values, error) ||
        reader.Remaining() != 0) {
        Drop("the server", error.empty() ? fmt::format("SyncFields: {} bytes after the last field",
                                                       reader.Remaining())
                                         : error);
        return;
    }
    // On the host the server's own Set has run the hooks already.
    const bool bHost = IsHost();
    for (auto& [i, value] : values) behaviour.m_slots[i]->Receive(value, bHost);
}

void NetworkManager::ClientRpc(const DecodedMessage& message) {
    NetworkIdentity* identity = FindObject(message.netId);
    if (identity == nullptr) {
        Drop("the server", fmt::format("{}: no object {}", message.spec->name, message.netId));
        return;
    }
    Dispatch(*identity, message, "the server");
}

void NetworkManager::ClientTransform(const DecodedMessage& message) {
    NetworkIdentity* identity = FindObject(message.args.Packed(0));
    if (identity == nullptr) {
        Drop("the server", fmt::format("Transform: no object {}", message.args.Packed(0)));
        return;
    }
    if (identity->HasAuthority()) return;  // this peer moves it
    if (auto* sync = identity->GetComponent<NetworkTransform>(); sync != nullptr && sync->Enabled())
        sync->Receive(message.args.Vector(1), message.args.Float(2));
}

void NetworkManager::Dispatch(NetworkIdentity& identity, const DecodedMessage& message,
                              const std::string& from) {
    for (NetworkBehaviour* behaviour : identity.Behaviours()) {
        if (const MessageHandler* handler = behaviour->FindHandler(message.spec->id)) {
            (*handler)(message.args);
            return;
        }
    }
    Drop(from, fmt::format("{}: nothing on {} ({}) handles it", message.spec->name,
                           identity.NetId(), identity.TemplateName()));
}

}  // namespace engine::net
