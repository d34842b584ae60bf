/*
 * Takes the server's bytes through one path: Receive decodes them and refuses messages meant for a
 * server, Handle picks a method by message id, and that method checks the arguments against this
 * peer's objects before it acts. Ids that Handle does not list are dispatched as RPCs to a
 * networked object. Objects are found by net id in the registry, which Spawn adds to and Destroy
 * takes from, so updates and RPCs for an object count only between the two.
 */
#include "engine/net/ClientReceiver.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/MessageDispatcher.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetObjectRegistry.h"
#include "engine/net/NetSceneChange.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransform.h"

namespace engine::net {

namespace {

const std::string kFrom = "the server";

// Gives each refusal the same sender name; the caller must still return, as this only reports.
void Drop(const std::string& why) {
    MessageDispatcher::Drop(kFrom, why);
}

}  // namespace

void ClientReceiver::Receive(std::span<const std::uint8_t> bytes) {
    if (!m_client.IsActive()) {
        Drop("this peer runs no client");
        return;
    }
    DecodedMessage message;
    std::string error;
    if (!MessageCodec::Decode(m_table, bytes, message, error)) {
        Drop(error);
        return;
    }
    const MessageKind kind = message.decl->kind;
    // These two kinds travel from client to server. Transform is declared Either, so it passes in
    // both directions.
    if (kind == MessageKind::ToServer || kind == MessageKind::Command) {
        Drop(fmt::format("{} is a {} message", message.decl->name, KindName(kind)));
        return;
    }
    // The raw bytes go along because Spawn and SyncFields carry field values behind their
    // arguments, which are decoded later against the class they belong to.
    Handle(message, bytes);
}

void ClientReceiver::Handle(const DecodedMessage& message, std::span<const std::uint8_t> bytes) {
    switch (message.decl->id) {
        case EngineMessages::kWelcome:
            Welcome(message);
            return;
        case EngineMessages::kSpawn:
            Spawn(message, bytes);
            return;
        case EngineMessages::kSyncFields:
            Fields(message, bytes);
            return;
        case EngineMessages::kDestroy:
            Destroy(message);
            return;
        case EngineMessages::kSceneChange:
            SceneChange(message);
            return;
        case EngineMessages::kTransform:
            Transform(message);
            return;
        default:
            // AddPlayer and Ready do not get this far: both are declared ToServer and were refused
            // in Receive.
            Rpc(message);
            return;
    }
}

void ClientReceiver::Welcome(const DecodedMessage& message) {
    // The connection id is given once; a second Welcome would replace it under a running
    // connection.
    if (m_client.IsConnected()) {
        Drop("a second Welcome");
        return;
    }
    // Comes before OnClientConnect, which is handed the client's connection.
    m_client.Welcome(static_cast<int>(message.args.Packed(0)));
    m_manager.OnClientConnect(*m_client.Connection());
}

// Makes all its checks before anything is built: the id must be free, the registry must have room
// and the template must be allowed. The arguments are read by position, as
// EngineMessages::Register declares them.
void ClientReceiver::Spawn(const DecodedMessage& message, std::span<const std::uint8_t> bytes) {
    const std::uint32_t netId = message.args.Packed(0);
    const std::string& templateName = message.args.String(1);
    if (m_objects.Contains(netId)) {
        Drop(fmt::format("Spawn: object {} exists", netId));
        return;
    }
    if (m_objects.IsFull()) {
        Drop(fmt::format("Spawn: {} objects are alive", m_objects.Count()));
        return;
    }
    // The player template is accepted by name, even if it is not registered as spawnable.
    if (templateName != m_manager.PlayerTemplate() && !m_objects.IsSpawnable(templateName)) {
        Drop(fmt::format("Spawn: {} is not a spawnable template", templateName));
        return;
    }
    std::string why;
    GameObject* object = m_objects.BuildSpawned(message, bytes, why);
    if (object == nullptr) {
        Drop(why);
        return;
    }
    // Reads the identity of the finished object to learn whether it is this client's player, and
    // if so ties it to the connection.
    if (object->GetComponent<NetworkIdentity>()->IsLocalPlayer())
        m_client.Connection()->PlayerObject(object);
}

// Applies a delta to one behaviour, named by the object's net id and an index into its behaviours;
// the third argument is the mask that tells which fields follow.
void ClientReceiver::Fields(const DecodedMessage& message, std::span<const std::uint8_t> bytes) {
    NetworkIdentity* identity = m_objects.Find(message.args.Packed(0));
    if (identity == nullptr) {
        Drop(fmt::format("SyncFields: no object {}", message.args.Packed(0)));
        return;
    }
    const std::uint32_t b = message.args.Packed(1);
    // The declaration allows indices up to 15, but an object with two behaviours has only 0 and 1,
    // so the index is also checked against the object itself.
    if (b >= identity->Behaviours().size()) {
        Drop(fmt::format("SyncFields: {} has no behaviour {}", identity->TemplateName(), b));
        return;
    }
    NetworkBehaviour& behaviour = *identity->Behaviours()[b];
    const SyncClassDecl* decl = m_table.FindClass(behaviour.NetClass());
    if (decl == nullptr) {
        Drop(fmt::format("SyncFields: {} has no declared fields", behaviour.NetClass()));
        return;
    }
    NetReader reader(bytes.subspan(message.fieldsOffset));
    FieldValues values;
    std::string error;
    // Decodes into a separate set of values and stores them only when every field was read and no
    // byte is left over, so a bad message cannot leave a behaviour half updated.
    if (!MessageCodec::DecodeFields(*decl, message.args.Packed(2), reader, values, error) ||
        reader.Remaining() != 0) {
        // An empty error means that the fields decoded well and the leftover bytes are the reason.
        Drop(error.empty()
                 ? fmt::format("SyncFields: {} bytes after the last field", reader.Remaining())
                 : error);
        return;
    }
    // On the host the server's own Set has run the hooks already.
    NetObjectRegistry::StoreFields(behaviour, values, m_manager.IsHost());
}

void ClientReceiver::Destroy(const DecodedMessage& message) {
    NetworkIdentity* identity = m_objects.Find(message.args.Packed(0));
    // Objects of an unloaded scene are gone already.
    if (identity == nullptr) return;
    // Taken out of the registry first, so that no later message finds an object on its way out,
    // and while the identity can still be asked for its id.
    m_objects.Erase(identity->NetId());
    engine::Destroy(&identity->gameObject());
}

void ClientReceiver::SceneChange(const DecodedMessage& message) {
    const std::string& scene = message.args.String(0);
    if (!Engine::Current().HasScene(scene)) {
        Drop(fmt::format("SceneChange: no scene {}", scene));
        return;
    }
    // The connection stops being ready before the change begins, and only once the scene is known
    // to exist; a refused change leaves it as it was.
    m_client.Connection()->IsReady(false);
    m_sceneChange.Begin(scene);
}

void ClientReceiver::Rpc(const DecodedMessage& message) {
    // An RPC's target is the net id of the message itself, not its first argument as in the
    // engine's own messages.
    NetworkIdentity* identity = m_objects.Find(message.netId);
    if (identity == nullptr) {
        Drop(fmt::format("{}: no object {}", message.decl->name, message.netId));
        return;
    }
    MessageDispatcher::Dispatch(*identity, message, kFrom);
}

void ClientReceiver::Transform(const DecodedMessage& message) {
    NetworkIdentity* identity = m_objects.Find(message.args.Packed(0));
    if (identity == nullptr) {
        Drop(fmt::format("Transform: no object {}", message.args.Packed(0)));
        return;
    }
    if (identity->HasAuthority()) return;  // this peer moves it
    // An object without an enabled NetworkTransform ignores the update without a log line.
    if (auto* sync = identity->GetComponent<NetworkTransform>(); sync != nullptr && sync->Enabled())
        sync->Receive(message.args.Vector(1), message.args.Float(2));
}

}  // namespace engine::net
