/*
 * Builds argument declarations, one function per wire type, and answers two questions about
 * message kinds. The builders share one struct: numbers put their range in min and max, strings
 * their byte limit in maxLength, and an integer array uses both.
 */
#include "engine/net/WireFormat.h"

#include <utility>

namespace engine::net {

ArgDecl BoolArg(std::string name) {
    return {std::move(name), ArgType::Bool, 0, 1, 0, false};
}

ArgDecl PackedArg(std::string name, std::uint32_t min, std::uint32_t max, bool allowsMinusOne) {
    // A double holds each 32-bit integer exactly; a float would turn a max of 4294967295 into
    // 4294967296.
    return {std::move(name), ArgType::PackedUint, double(min), double(max), 0, allowsMinusOne};
}

ArgDecl IntArg(std::string name, std::int32_t min, std::int32_t max) {
    return {std::move(name), ArgType::Int32, double(min), double(max), 0, false};
}

ArgDecl FloatArg(std::string name, float min, float max) {
    return {std::move(name), ArgType::Float, double(min), double(max), 0, false};
}

ArgDecl VectorArg(std::string name, float limit) {
    // One limit gives a symmetric range, so 100 accepts -100 to 100; it must not be negative, or
    // min would exceed max.
    return {std::move(name), ArgType::Vector2, -double(limit), double(limit), 0, false};
}

ArgDecl StringArg(std::string name, std::uint32_t maxBytes) {
    return {std::move(name), ArgType::String, 0, 0, maxBytes, false};
}

ArgDecl IntArrayArg(std::string name, std::uint32_t maxCount, std::int32_t min, std::int32_t max) {
    return {std::move(name), ArgType::IntArray, double(min), double(max), maxCount, false};
}

bool AddressesObject(MessageKind kind) {
    return kind == MessageKind::Command || kind == MessageKind::Rpc;
}

const char* KindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::ToServer:
            return "client-to-server";
        case MessageKind::ToClient:
            return "server-to-client";
        case MessageKind::Command:
            return "command";
        case MessageKind::Rpc:
            return "rpc";
        case MessageKind::Either:
            return "two-way";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace engine::net
