// Reads wire values from a received payload without ever reading past its end: every read
// reports whether the bytes were there and well formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine::net {

class NetReader {
  public:
    explicit NetReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Byte(std::uint8_t& value);
    // At most 5 bytes, and nothing beyond 32 bits.
    bool Packed(std::uint32_t& value);
    bool Fixed32(std::uint32_t& value);
    bool Float(float& value);
    bool Bytes(std::size_t count, std::string& out);

    std::size_t Remaining() const { return m_bytes.size() - m_offset; }

  private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

}  // namespace engine::net
