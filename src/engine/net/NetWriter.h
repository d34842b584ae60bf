// Appends wire values to a byte buffer: little-endian fixed sizes, packed unsigned ints.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::net {

class NetWriter {
  public:
    void Byte(std::uint8_t value) { m_bytes.push_back(value); }
    void Packed(std::uint32_t value);
    void Fixed32(std::uint32_t value);
    void Float(float value);
    void Bytes(std::string_view bytes);

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

  private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace engine::net
