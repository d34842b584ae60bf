// The values that travel as message arguments and synchronised fields, and a message's
// argument list with typed access for the handlers.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine::net {

// Packed unsigned ints travel as std::uint32_t, 32-bit ints and synchronised ints as
// std::int32_t.
using NetValue = std::variant<bool, std::uint32_t, std::int32_t, float, Vector2, std::string,
                              std::vector<std::int32_t>>;

class NetArgs {
  public:
    NetArgs() = default;
    NetArgs(std::initializer_list<NetValue> values) : m_values(values) {}

    void Add(NetValue value) { m_values.push_back(std::move(value)); }
    std::size_t Count() const { return m_values.size(); }
    const NetValue& At(std::size_t i) const { return m_values[i]; }

    // Typed reads of a decoded list: the decoder has checked every type against the
    // message's declaration, so a handler reads its own arguments without checks.
    std::uint32_t Packed(std::size_t i) const { return std::get<std::uint32_t>(m_values[i]); }
    // A packed argument whose all-bits-set value stands for -1.
    std::int32_t PackedSigned(std::size_t i) const { return static_cast<std::int32_t>(Packed(i)); }
    std::int32_t Int(std::size_t i) const { return std::get<std::int32_t>(m_values[i]); }
    float Float(std::size_t i) const { return std::get<float>(m_values[i]); }
    Vector2 Vector(std::size_t i) const { return std::get<Vector2>(m_values[i]); }
    const std::string& String(std::size_t i) const { return std::get<std::string>(m_values[i]); }
    const std::vector<std::int32_t>& Ints(std::size_t i) const {
        return std::get<std::vector<std::int32_t>>(m_values[i]);
    }

  private:
    std::vector<NetValue> m_values;
};

}  // namespace engine::net
