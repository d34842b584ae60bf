// UTF-8 one code point at a time, for what works on characters rather than bytes: case
// mapping, picking the font face that draws each character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

struct Utf8Unit {
    std::size_t length;  // bytes taken, at least one
    char32_t codePoint;
    bool valid;
};

// Decodes the UTF-8 sequence at the start of bytes (not empty). An invalid one takes its
// longest valid-looking start (at least one byte), the unit decoders agree to replace with
// U+FFFD, and reads as U+FFFD.
Utf8Unit DecodeUtf8(std::span<const std::uint8_t> bytes);
void AppendUtf8(char32_t codePoint, std::string& out);

}  // namespace engine
