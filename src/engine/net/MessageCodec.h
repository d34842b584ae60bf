// Encodes and decodes messages through their declaration: a 32-bit id, the addressed
// object's net id for commands and RPCs, the declared arguments, and for field-carrying
// messages the synchronised values named by a dirty mask. A decode either yields values
// that match the declaration in type and range, or says what was wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/MessageTable.h"
#include "engine/net/NetReader.h"
#include "engine/net/NetValue.h"
#include "engine/net/NetWriter.h"

namespace engine::net {

struct DecodedMessage {
    const MessageDecl* decl = nullptr;
    std::uint32_t netId = 0;  // commands and RPCs only
    NetArgs args;
    // Where the synchronised values start, for carriesFields messages.
    std::size_t fieldsOffset = 0;
};

// The synchronised values of one delta: (field index, value), in field order.
using FieldValues = std::vector<std::pair<int, NetValue>>;

class MessageCodec {
  public:
    // Empty when a value does not fit the declaration; the error says which.
    static std::optional<std::vector<std::uint8_t>> Encode(const MessageDecl& decl,
                                                           std::uint32_t netId, const NetArgs& args,
                                                           std::string& error);
    // Appends the fields of mask (values in field order, one per set bit).
    static bool EncodeFields(const SyncClassDecl& decl, std::uint32_t mask,
                             const FieldValues& values, NetWriter& writer, std::string& error);

    static bool Decode(const MessageTable& table, std::span<const std::uint8_t> bytes,
                       DecodedMessage& out, std::string& error);
    // Reads the fields of mask; the caller decides whether bytes may follow.
    static bool DecodeFields(const SyncClassDecl& decl, std::uint32_t mask, NetReader& reader,
                             FieldValues& out, std::string& error);

    // Empty when value fits decl, else why not.
    static std::string Check(const ArgDecl& decl, const NetValue& value);
    static std::uint32_t AllFieldsMask(const SyncClassDecl& decl);
    // Whether a value is of the type the declaration gives, whatever its range.
    static bool SameType(const ArgDecl& decl, const NetValue& value);

  private:
    static void Write(const ArgDecl& decl, const NetValue& value, NetWriter& writer);
    static bool Read(const ArgDecl& decl, NetReader& reader, NetValue& value, std::string& error);
};

}  // namespace engine::net
