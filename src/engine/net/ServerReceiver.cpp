/*
 * Takes a client's raw bytes through decoding, a check of the message's direction and a switch on
 * its id, to either a manager notification or an object the sender owns. Receive turns away what
 * cannot be decoded or is meant for clients, so the later methods can rely on a decoded message
 * with its declaration. Command and Transform each find the object by net id and compare its owner
 * with the sending connection before they act on it.
 */
#include "engine/net/ServerReceiver.h"

#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/MessageDispatcher.h"
#include "engine/net/NetObjectRegistry.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransform.h"

namespace engine::net {

void ServerReceiver::Receive(NetworkConnection& from, std::span<const std::uint8_t> bytes) {
    if (!m_server.IsRunning()) {
        MessageDispatcher::Drop(from.Cid(), "this peer runs no server");
        return;
    }
    DecodedMessage message;
    std::string error;
    if (!MessageCodec::Decode(m_table, bytes, message, error)) {
        MessageDispatcher::Drop(from.Cid(), error);
        return;
    }
    // ToServer, Command and Either pass; the two kinds that only a server sends are dropped even
    // when they decode well.
    const MessageKind kind = message.decl->kind;
    if (kind == MessageKind::ToClient || kind == MessageKind::Rpc) {
        MessageDispatcher::Drop(
            from.Cid(), fmt::format("{} is a {} message", message.decl->name, KindName(kind)));
        return;
    }
    Handle(from, message);
}

void ServerReceiver::Handle(NetworkConnection& from, const DecodedMessage& message) {
    switch (message.decl->id) {
        case EngineMessages::kAddPlayer:
            // Once the connection has a player object, a repeated request stops here, so
            // OnServerAddPlayer does not build a second one.
            if (from.PlayerObject() != nullptr) {
                MessageDispatcher::Drop(from.Cid(),
                                        "AddPlayer: the connection has its player already");
                return;
            }
            m_manager.OnServerAddPlayer(from);
            return;
        case EngineMessages::kReady:
            m_manager.OnServerReady(from);
            return;
        case EngineMessages::kTransform:
            Transform(from, message);
            return;
        // Any id other than the three above is taken as a command on the object in message.netId.
        default:
            Command(from, message);
            return;
    }
}

void ServerReceiver::Command(NetworkConnection& from, const DecodedMessage& message) {
    NetworkIdentity* identity = m_objects.Find(message.netId);
    if (identity == nullptr) {
        MessageDispatcher::Drop(from.Cid(),
                                fmt::format("{}: no object {}", message.decl->name, message.netId));
        return;
    }
    if (identity->OwnerConnection() != from.Id()) {
        Log::Warning("# Net: refused {} (0x{:08X}) on object {} ({}) from {}: owned by cid({})",
                     message.decl->name, message.decl->id, message.netId, identity->TemplateName(),
                     from.Cid(), identity->OwnerConnection());
        return;
    }
    MessageDispatcher::Dispatch(*identity, message, from.Cid());
}

void ServerReceiver::Transform(NetworkConnection& from, const DecodedMessage& message) {
    // The net id is read from the first argument, not from message.netId: a two-way message is not
    // addressed to an object in the sense of AddressesObject, so no id follows its message id.
    NetworkIdentity* identity = m_objects.Find(message.args.Packed(0));
    if (identity == nullptr) {
        MessageDispatcher::Drop(from.Cid(),
                                fmt::format("Transform: no object {}", message.args.Packed(0)));
        return;
    }
    if (identity->OwnerConnection() != from.Id()) {
        MessageDispatcher::Drop(from.Cid(),
                                fmt::format("Transform of object {} ({}) it does not own",
                                            identity->NetId(), identity->TemplateName()));
        return;
    }
    auto* sync = identity->GetComponent<NetworkTransform>();
    // Dropped without a log line, and not passed on either: a disabled component means the object
    // stays frozen where it is.
    if (sync == nullptr || !sync->Enabled()) return;
    sync->Receive(message.args.Vector(1), message.args.Float(2));
    const std::vector<std::uint8_t> bytes =
        EngineMessages::Encode(m_table, EngineMessages::kTransform,
                               {identity->NetId(), message.args.Vector(1), message.args.Float(2)});
    // Passing &from leaves out the sender, which is the source of this motion and needs no echo.
    m_server.SendToObservers(identity->NetId(), bytes, NetTransport::kUnreliableChannel, &from);
}

}  // namespace engine::net
