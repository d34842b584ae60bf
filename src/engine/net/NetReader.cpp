/*
 * Takes values from the front of a byte span, moving m_offset only after checking the length, so
 * Remaining cannot wrap below zero.
 */
#include "engine/net/NetReader.h"

#include <bit>

namespace engine::net {

bool NetReader::Byte(std::uint8_t& value) {
    if (Remaining() < 1) return false;
    value = m_bytes[m_offset++];
    return true;
}

// Seven bits per byte, lowest first, with the top bit set while more follow: AC 02 gives 0x2C + (2
// << 7) = 300. A failed read may already have consumed bytes, unlike Fixed32 and Bytes.
bool NetReader::Packed(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t b = 0;
        if (!Byte(b)) return false;
        // The fifth byte holds the top 4 bits only.
        if (i == 4 && (b & 0xF0) != 0) return false;
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

bool NetReader::Fixed32(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(m_bytes[m_offset + i]) << (8 * i);
    m_offset += 4;
    return true;
}

bool NetReader::Float(float& value) {
    std::uint32_t bits = 0;
    if (!Fixed32(bits)) return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool NetReader::Bytes(std::size_t count, std::string& out) {
    if (Remaining() < count) return false;
    out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_offset), count);
    m_offset += count;
    return true;
}

}  // namespace engine::net
