// The wire table of the online race: the commands and RPCs of the network player, the race
// creature and the race authority, and their synchronised fields, declared once for host and
// client. Limits:
//   names        128 bytes of UTF-8 (32 characters of up to 4 bytes)
//   country code 8 bytes
//   character    1..99 (-1 while none is equipped)
//   gold         0..100000000 for a bet and the pot
//   ranks        0..16, player ids 0..16 (-1 for "no player", travelling as all bits set)
//   stage number 0..999, or -1 before the lobby
//   theme        1..5, a course of at most 64 block ids, each 0..9999
//   positions    finite, each coordinate within +-1e6
//   race time    finite, 0..10000 s (the not-finished and dead marks are just under 1001)
#pragma once

#include <cstdint>

#include "engine/net/EngineMessages.h"
#include "engine/net/MessageTable.h"

struct RaceMessages {
    // sPlayer
    static constexpr std::uint32_t CmdSetInitialValues = 0x48B18AD8;
    static constexpr std::uint32_t CmdSetReadyInLobby = 0x13735EFC;
    static constexpr std::uint32_t CmdSetReadyInGame = 0x5332CC0C;
    static constexpr std::uint32_t CmdBetGold = 0xF0EDBF7D;
    static constexpr std::uint32_t RpcPrepareForLoad = 0x9B20B332;
    static constexpr std::uint32_t RpcSetGameSettings = 0x921B300D;
    // sTekko
    static constexpr std::uint32_t CmdStartFly = 0x3238EF49;
    static constexpr std::uint32_t CmdGrapplingOn = 0x2991C3B3;
    static constexpr std::uint32_t CmdGrapplingOff = 0x08A6B21B;
    static constexpr std::uint32_t CmdGoalPass = 0x4AC7285C;
    static constexpr std::uint32_t CmdDie = 0x95A9B2E8;
    static constexpr std::uint32_t CmdSetRank = 0x85EA3616;
    static constexpr std::uint32_t RpcStartFly = 0x2F28DD1F;
    static constexpr std::uint32_t RpcGrapplingOn = 0xBE5FFE1D;
    static constexpr std::uint32_t RpcGrapplingOff = 0x0D9FC4F1;
    static constexpr std::uint32_t RpcStop = 0x401FEF70;
    static constexpr std::uint32_t RpcSetRank = 0x2AFA3580;
    // sGameManager
    static constexpr std::uint32_t RpcGameStarting = 0x775F5770;
    static constexpr std::uint32_t RpcGameEnd = 0x5DDD53AB;
    static constexpr std::uint32_t RpcDisplayEveryoneBailed = 0xF05AB510;

    static constexpr std::uint32_t MAX_NAME_BYTES = 128;
    static constexpr std::uint32_t MAX_COUNTRY_BYTES = 8;
    static constexpr std::uint32_t MAX_BLOCKS = 64;
    static constexpr std::uint32_t MAX_GOLD = 100000000;
    static constexpr std::uint32_t MAX_PLAYER_ID = 16;
    static constexpr float MAX_COORDINATE = engine::net::EngineMessages::kMaxCoordinate;

    // The messages above and the synchronised fields of "sPlayer", "sTekko" and
    // "sGameManager".
    static void Register(engine::net::MessageTable& table);
};
