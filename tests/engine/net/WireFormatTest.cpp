/*
 * Checks the network message format from both ends. Valid arguments go through
 * MessageCodec::Encode and back through Decode, while malformed input is built byte by byte with
 * NetWriter so that Decode meets data Encode was never asked to produce. What is accepted depends
 * on the declarations registered in a MessageTable: they give the argument types, the names quoted
 * in errors and the class fields that a bit mask selects. Each test builds its own table, so no
 * state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetTestWorld.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/MessageCodec.h"
#include "multi/RaceMessages.h"

using namespace engine::net;

namespace {

using net_test::Message;

struct Tables {
    MessageTable table;
    Tables() {
        EngineMessages::Register(table);
        RaceMessages::Register(table);
    }
};

// Encode takes the message's own arguments as a list of typed values, hence the explicit
// std::uint32_t and std::string. The object id, here 7, is passed separately and comes back as
// netId, so argument indexes start at 0 after it.
TEST(WireFormatTest, ArgumentsRoundTripThroughTheirDeclaration) {
    Tables t;
    std::string error;
    auto bytes =
        MessageCodec::Encode(*t.table.Find(RaceMessages::CmdSetInitialValues), 7,
                             {std::uint32_t(3), std::string("Bée"), std::string("JP")}, error);
    // Must be an ASSERT: bytes is dereferenced next, and there is nothing to read if encoding
    // failed.
    ASSERT_TRUE(bytes) << error;
    DecodedMessage message;
    ASSERT_TRUE(MessageCodec::Decode(t.table, *bytes, message, error)) << error;
    EXPECT_EQ(message.netId, 7u);
    EXPECT_EQ(message.args.Packed(0), 3u);
    EXPECT_EQ(message.args.String(1), "Bée");

    bytes = MessageCodec::Encode(*t.table.Find(RaceMessages::RpcSetGameSettings), 1,
                                 {std::uint32_t(4), std::vector<std::int32_t>{5, 0, 9999}}, error);
    ASSERT_TRUE(bytes) << error;
    // The same DecodedMessage is used again, so this also shows that a second decode replaces the
    // earlier arguments: index 1 held a string and must now hold the integer array.
    ASSERT_TRUE(MessageCodec::Decode(t.table, *bytes, message, error)) << error;
    EXPECT_EQ(message.args.Ints(1), (std::vector<std::int32_t>{5, 0, 9999}));
}

TEST(WireFormatTest, MinusOneTravelsAsAllBitsSet) {
    Tables t;
    std::string error;
    auto bytes = MessageCodec::Encode(*t.table.Find(RaceMessages::RpcGameEnd), 1,
                                      {std::uint32_t(0xFFFFFFFF)}, error);
    ASSERT_TRUE(bytes) << error;
    // The first four bytes are the message id 0x5DDD53AB, lowest byte first, then object id 1 in
    // one byte. The packed value carries seven bits per byte with the high bit meaning that more
    // follow: four 0xFF bytes give 28 one bits and 0x0F gives the last four, 32 in all.
    const std::vector<std::uint8_t> expected{0xAB, 0x53, 0xDD, 0x5D, 0x01,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    EXPECT_EQ(*bytes, expected);
    DecodedMessage message;
    ASSERT_TRUE(MessageCodec::Decode(t.table, *bytes, message, error)) << error;
    EXPECT_EQ(message.args.PackedSigned(0), -1);
}

TEST(WireFormatTest, RaceTableHoldsEveryMessageWithItsArguments) {
    Tables t;
    using A = ArgType;
    // Ids and argument types are written out as literals instead of taken from RaceMessages, so a
    // changed id or a reordered argument in the declarations fails here.
    const struct {
        std::uint32_t id;
        MessageKind kind;
        std::vector<ArgType> args;
    } cases[] = {
        {0x48B18AD8, MessageKind::Command, {A::PackedUint, A::String, A::String}},
        {0x13735EFC, MessageKind::Command, {}},
        {0x5332CC0C, MessageKind::Command, {A::Int32}},
        {0xF0EDBF7D, MessageKind::Command, {A::PackedUint}},
        {0x9B20B332, MessageKind::Rpc, {A::PackedUint}},
        {0x921B300D, MessageKind::Rpc, {A::PackedUint, A::IntArray}},
        {0x3238EF49, MessageKind::Command, {}},
        {0x2991C3B3, MessageKind::Command, {A::Vector2}},
        {0x08A6B21B, MessageKind::Command, {}},
        {0x4AC7285C, MessageKind::Command, {A::Float}},
        {0x95A9B2E8, MessageKind::Command, {}},
        {0x85EA3616, MessageKind::Command, {A::PackedUint}},
        {0x2F28DD1F, MessageKind::Rpc, {}},
        {0xBE5FFE1D, MessageKind::Rpc, {A::Vector2}},
        {0x0D9FC4F1, MessageKind::Rpc, {}},
        {0x401FEF70, MessageKind::Rpc, {}},
        {0x2AFA3580, MessageKind::Rpc, {A::PackedUint}},
        {0x775F5770, MessageKind::Rpc, {A::PackedUint, A::PackedUint}},
        {0x5DDD53AB, MessageKind::Rpc, {A::PackedUint}},
        {0xF05AB510, MessageKind::Rpc, {}},
    };
    for (const auto& c : cases) {
        const MessageDecl* decl = t.table.Find(c.id);
        // Stops the test on a missing id because decl is dereferenced below; the later mismatches
        // only record a failure and let the loop go on.
        ASSERT_NE(decl, nullptr) << std::hex << c.id;
        EXPECT_EQ(decl->kind, c.kind) << decl->name;
        std::vector<ArgType> types;
        for (const ArgDecl& arg : decl->args) types.push_back(arg.type);
        EXPECT_EQ(types, c.args) << decl->name;
    }
    // Seven fields occupy mask bits 0 to 6, which is why the field test below uses 0x80 as a bit
    // with no field.
    EXPECT_EQ(t.table.FindClass("sPlayer")->fields.size(), 7u);
    EXPECT_EQ(t.table.FindClass("sTekko")->fields.size(), 3u);
    EXPECT_EQ(t.table.FindClass("sGameManager")->fields.size(), 2u);
}

TEST(WireFormatTest, EveryMalformedMessageIsRefusedWithItsReason) {
    Tables t;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each reason is only a part of the expected error text, picked to tell one refusal from
    // another. Most cases write a valid object id first, so that decoding reaches the argument
    // under test.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "too short for a message id"},
        {"cut id", {0x7D, 0xBF, 0xED}, "too short for a message id"},
        {"unknown id", Message(0xDEADBEEF, [](NetWriter&) {}), "unknown message id 0xDEADBEEF"},
        {"no object", Message(RaceMessages::CmdBetGold, [](NetWriter&) {}), "no object id"},
        {"short", Message(RaceMessages::CmdBetGold, [](NetWriter& w) { w.Packed(1); }),
         "ends inside nBetGold"},
        {"long",
         Message(RaceMessages::CmdBetGold,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(5);
                     // Both expected values are already complete, so this single byte is left
                     // over.
                     w.Byte(0);
                 }),
         "1 bytes after the last argument"},
        {"over range",
         Message(RaceMessages::CmdBetGold,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(100000001);
                 }),
         "nBetGold = 100000001 is outside"},
        {"packed too long",
         Message(RaceMessages::CmdBetGold,
                 [](NetWriter& w) {
                     w.Packed(1);
                     // Five bytes with the high bit set already use up the 35 bits a 32-bit value
                     // can need, so the number is refused although a closing byte follows.
                     for (int i = 0; i < 5; ++i) w.Byte(0x80);
                     w.Byte(0);
                 }),
         "ends inside nBetGold"},
        {"not -1",
         Message(RaceMessages::RpcGameEnd,
                 [](NetWriter& w) {
                     w.Packed(1);
                     // This is -2 when read as signed. It lies one below the -1 that the round
                     // trip above accepts, so large unsigned values are not all taken as negative
                     // ones.
                     w.Packed(0xFFFFFFFE);
                 }),
         "is outside"},
        {"status",
         Message(RaceMessages::CmdSetReadyInGame,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Fixed32(6);
                 }),
         "eStatus = 6 is outside"},
        {"nan",
         Message(RaceMessages::CmdGoalPass,
                 [&](NetWriter& w) {
                     w.Packed(1);
                     w.Float(nan);
                 }),
         "fRaceTime is not a finite number"},
        {"inf",
         Message(RaceMessages::CmdGrapplingOn,
                 [&](NetWriter& w) {
                     w.Packed(1);
                     w.Float(0);
                     // The first component is a valid 0, so the refusal proves that the second is
                     // checked too.
                     w.Float(inf);
                 }),
         "vPos is not a finite number"},
        {"far",
         Message(RaceMessages::CmdGrapplingOn,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Float(2e6f);
                     w.Float(0);
                 }),
         "vPos = 2000000 is outside"},
        {"long name",
         Message(RaceMessages::CmdSetInitialValues,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(1);
                     w.Packed(129);
                     // All 129 bytes are present, so the length limit is what refuses the name,
                     // not a message that ends early.
                     w.Bytes(std::string(129, 'a'));
                 }),
         "strName is 129 bytes long, more than 128"},
        {"huge length",
         Message(RaceMessages::CmdSetInitialValues,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(1);
                     // No text follows, yet the expected reason is the limit: the length has to be
                     // checked before the bytes are read or room is made for them.
                     w.Packed(0xFFFFFFFF);
                 }),
         "more than 128"},
        {"not utf-8",
         Message(RaceMessages::CmdSetInitialValues,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(1);
                     w.Packed(2);
                     // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
                     w.Bytes("\xC3\x28");
                 }),
         "strName is not UTF-8"},
        {"long array",
         Message(RaceMessages::RpcSetGameSettings,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(1);
                     // The count is refused before any element is read; otherwise the error would
                     // be about a message that ends early.
                     w.Packed(65);
                 }),
         "nBlocks has 65 elements, more than 64"},
        {"bad block",
         Message(RaceMessages::RpcSetGameSettings,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(1);
                     w.Packed(1);
                     // Array elements are four bytes each, unlike the packed count before them.
                     // The round trip above accepts 9999, so this is the first value past it.
                     w.Fixed32(10000);
                 }),
         "nBlocks holds 10000"},
        {"bad theme",
         Message(RaceMessages::RpcSetGameSettings,
                 [](NetWriter& w) {
                     w.Packed(1);
                     w.Packed(6);
                     // An empty array completes the message, leaving the theme as the only thing
                     // wrong.
                     w.Packed(0);
                 }),
         "nThema = 6 is outside"},
        {"null object", Message(EngineMessages::kSpawn, [](NetWriter& w) { w.Packed(0); }),
         "netId = 0 is outside"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so error text left by an earlier one cannot satisfy the search
        // below.
        DecodedMessage message;
        std::string error;
        EXPECT_FALSE(MessageCodec::Decode(t.table, c.bytes, message, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WireFormatTest, FieldsDecodeOnlyWhatTheClassDeclares) {
    Tables t;
    const SyncClassDecl& player = *t.table.FindClass("sPlayer");
    const struct {
        // Bit n selects the field at index n, and the bytes hold just the selected fields, with no
        // message id or object id. For example, 0x08 selects index 3, m_bReadyLobby. In the last
        // case {200, 1} is a packed string length: 72 from the low seven bits plus 1 * 128 makes
        // 200, above the limit of 128.
        std::uint32_t mask;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {0x80, {}, "names fields it does not have"},
        {0x08, {2}, "m_bReadyLobby = 2 is not a truth value"},
        {0x02, {100, 0, 0, 0}, "m_nEquipCharNo = 100 is outside"},
        {0x01, {200, 1}, "more than 128"},
    };
    for (const auto& c : cases) {
        NetReader reader(c.bytes);
        FieldValues values;
        std::string error;
        EXPECT_FALSE(MessageCodec::DecodeFields(player, c.mask, reader, values, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
