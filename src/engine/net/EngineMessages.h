// The engine's own control messages, declared like any game message: the connection
// handshake, readiness, spawning and destroying objects, synchronised field deltas, scene
// changes and transform updates.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/MessageTable.h"
#include "engine/net/NetValue.h"

namespace engine::net {

struct EngineMessages {
    static constexpr std::uint32_t kWelcome = 0x4E450001;    // server: your connection id
    static constexpr std::uint32_t kAddPlayer = 0x4E450002;  // client: make my player object
    static constexpr std::uint32_t kReady = 0x4E450003;      // client: my scene is loaded
    static constexpr std::uint32_t kSpawn = 0x4E450004;      // server: build this object; then each
                                                             // behaviour's mask and fields
    static constexpr std::uint32_t kDestroy = 0x4E450005;    // server: this object is gone
    static constexpr std::uint32_t kSyncFields = 0x4E450006;   // server: field values
    static constexpr std::uint32_t kSceneChange = 0x4E450007;  // server: load this scene
    static constexpr std::uint32_t kTransform = 0x4E450008;    // authority: where it is

    // Spawn flags.
    static constexpr std::uint32_t kFlagAuthority = 1;    // the receiving client owns it
    static constexpr std::uint32_t kFlagLocalPlayer = 2;  // it is the receiver's player object
    static constexpr std::uint32_t kFlagPersistent = 4;   // it survives scene loads

    // Net ids, template and scene names, behaviours per object, and the reach of positions.
    static constexpr std::uint32_t kMaxNetId = 1u << 24;
    static constexpr std::uint32_t kMaxNameBytes = 64;
    static constexpr std::uint32_t kMaxBehaviours = 16;
    static constexpr float kMaxCoordinate = 1.0e6f;

    static void Register(MessageTable& table);
    // One of these messages as bytes; empty, with an error line, when the arguments do not fit
    // its declaration.
    static std::vector<std::uint8_t> Encode(const MessageTable& table, std::uint32_t id,
                                            const NetArgs& args);
};

}  // namespace engine::net
