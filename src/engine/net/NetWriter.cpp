/*
 * Encodes numbers the same way whatever the machine's byte order, with floats sent as their bit
 * pattern.
 */
#include "engine/net/NetWriter.h"

#include <bit>

namespace engine::net {

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02, and 0 a
// single 00.
void NetWriter::Packed(std::uint32_t value) {
    while (value >= 0x80) {
        m_bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    m_bytes.push_back(static_cast<std::uint8_t>(value));
}

void NetWriter::Fixed32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void NetWriter::Float(float value) {
    Fixed32(std::bit_cast<std::uint32_t>(value));
}

void NetWriter::Bytes(std::string_view bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

}  // namespace engine::net
