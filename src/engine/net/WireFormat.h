// The declaration of the wire protocol: argument types with their limits, messages (a 32-bit
// id and the arguments in order) and the synchronised fields of networked classes. Both ends
// encode and decode only through these declarations (MessageCodec).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine::net {

enum class ArgType {
    Bool,        // one byte, 0 or 1
    PackedUint,  // unsigned 32 bits, 7 bits a byte, low first; -1 travels as all bits set
    Int32,       // 4 bytes, little-endian
    Float,       // 4 bytes, IEEE little-endian, finite only
    Vector2,     // two Float
    String,      // packed byte count, then UTF-8
    IntArray,    // packed count, then Int32 each
};

struct ArgDecl {
    std::string name;
    ArgType type = ArgType::Int32;
    // Numbers: the accepted range (floats and vectors: each component). Strings and
    // arrays: maxLength in bytes or elements.
    double min = 0.0;
    double max = 0.0;
    std::uint32_t maxLength = 0;
    // A packed argument that may also carry -1 (all bits set) beside its range.
    bool allowsMinusOne = false;
};

ArgDecl BoolArg(std::string name);
ArgDecl PackedArg(std::string name, std::uint32_t min, std::uint32_t max,
                  bool allowsMinusOne = false);
ArgDecl IntArg(std::string name, std::int32_t min, std::int32_t max);
ArgDecl FloatArg(std::string name, float min, float max);
ArgDecl VectorArg(std::string name, float limit);  // each component within +-limit
ArgDecl StringArg(std::string name, std::uint32_t maxBytes);
// Elements within [min, max].
ArgDecl IntArrayArg(std::string name, std::uint32_t maxCount, std::int32_t min, std::int32_t max);

// Who may send a message, and whether it is addressed to one networked object (its net id
// then follows the message id on the wire).
enum class MessageKind {
    ToServer,  // engine control, client to server
    ToClient,  // engine control, server to client
    Command,   // to one object, from the client with authority over it, to the server
    Rpc,       // to one object, from the server to every client
    Either,    // engine control that flows both ways (transform updates)
};

struct MessageDecl {
    std::uint32_t id = 0;
    std::string name;
    MessageKind kind = MessageKind::ToServer;
    std::vector<ArgDecl> args;
    // Synchronised field values of the addressed object's behaviour follow the arguments,
    // decoded through that class's SyncClassDecl.
    bool carriesFields = false;
};

// The synchronised fields of one networked class, in declaration order: field i has dirty
// bit 1 << i.
struct SyncClassDecl {
    std::string className;
    std::vector<ArgDecl> fields;
};

bool AddressesObject(MessageKind kind);
const char* KindName(MessageKind kind);

}  // namespace engine::net
