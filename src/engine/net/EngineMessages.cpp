/*
 * Declares the engine's control messages in the message table and encodes them through it.
 * Register must have run on a table before Encode is called with it, since Encode uses the
 * declaration it looks up without a check.
 */
#include "engine/net/EngineMessages.h"

#include "engine/core/Log.h"
#include "engine/net/MessageCodec.h"

namespace engine::net {

// The order of arguments is part of the protocol: receivers read them by position, so SyncFields
// has the net id at 0, the behaviour at 1 and the mask at 2. Both peers need the same
// declarations.
void EngineMessages::Register(MessageTable& table) {
    // Starts at 1, which leaves 0 outside the range of valid net ids.
    const ArgDecl netId = PackedArg("netId", 1, kMaxNetId);
    const ArgDecl position = VectorArg("position", kMaxCoordinate);
    const ArgDecl rotation = FloatArg("rotation", -kMaxCoordinate, kMaxCoordinate);
    table.Add({kWelcome, "Welcome", MessageKind::ToClient, {PackedArg("connectionId", 0, 0xFFFF)}});
    table.Add({kAddPlayer, "AddPlayer", MessageKind::ToServer, {}});
    table.Add({kReady, "Ready", MessageKind::ToServer, {}});
    // The flags are single bits, so the upper limit is all of them together: 1 | 2 | 4 = 7.
    table.Add({kSpawn,
               "Spawn",
               MessageKind::ToClient,
               {netId, StringArg("template", kMaxNameBytes),
                PackedArg("flags", 0, kFlagAuthority | kFlagLocalPlayer | kFlagPersistent),
                position, rotation},
               true});
    table.Add({kDestroy, "Destroy", MessageKind::ToClient, {netId}});
    table.Add(
        {kSyncFields,
         "SyncFields",
         MessageKind::ToClient,
         {netId, PackedArg("behaviour", 0, kMaxBehaviours - 1), PackedArg("mask", 1, 0xFFFFFFFFu)},
         true});
    table.Add(
        {kSceneChange, "SceneChange", MessageKind::ToClient, {StringArg("scene", kMaxNameBytes)}});
    table.Add({kTransform, "Transform", MessageKind::Either, {netId, position, rotation}});
}

std::vector<std::uint8_t> EngineMessages::Encode(const MessageTable& table, std::uint32_t id,
                                                 const NetArgs& args) {
    std::string error;
    auto bytes = MessageCodec::Encode(*table.Find(id), 0, args, error);
    if (!bytes) {
        Log::Error("# Net: control message 0x{:08X} not sent: {}", id, error);
        // Callers learn of the failure only by the empty result.
        return {};
    }
    return std::move(*bytes);
}

}  // namespace engine::net
