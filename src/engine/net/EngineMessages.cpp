#include "engine/net/EngineMessages.h"

namespace engine::net {

void EngineMessages::Register(MessageTable& table) {
    const ArgSpec netId = PackedArg("netId", 1, kMaxNetId);
    const ArgSpec position = VectorArg("position", kMaxCoordinate);
    const ArgSpec rotation = FloatArg("rotation", -kMaxCoordinate, kMaxCoordinate);
    table.Add({kWelcome, "Welcome", MessageKind::ToClient, {PackedArg("connectionId", 0, 0xFFFF)}});
    table.Add({kAddPlayer, "AddPlayer", MessageKind::ToServer, {}});
    table.Add({kReady, "Ready", MessageKind::ToServer, {}});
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

}  // namespace engine::net
