/*
 * Turns text into packet bytes and back, and backs the templates of CMarshal that walk a record's
 * fields. Reading and writing treat bad UTF-8 differently: the writers copy the text's bytes
 * unchecked, while ReadString and ByteToString pass what they read through ValidUtf8. A counted
 * string written by StringAddToByteList is read back by ReadString, which moves the caller's index
 * only on success. Nothing here keeps state between calls except the locale that ToUpper creates
 * once.
 */
#include "app/CMarshal.h"

#include <locale.h>
#include <openssl/evp.h>

#include <wctype.h>
#include <algorithm>

#include "engine/core/Utf8.h"

namespace {

using engine::AppendUtf8;
using engine::DecodeUtf8;
using engine::Utf8Unit;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The bytes as UTF-8 text, invalid sequences replaced.
std::string ValidUtf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Utf8Unit unit = DecodeUtf8(bytes);
        if (unit.valid) {
            text.append(reinterpret_cast<const char*>(bytes.data()), unit.length);
        } else {
            text += kReplacement;
        }
        // The loop ends only if DecodeUtf8 reports a length of at least one, for invalid bytes
        // too.
        bytes = bytes.subspan(unit.length);
    }
    return text;
}

// Unicode's simple upper-case mapping, from the C library's built-in UTF-8 locale; ASCII only
// if the library has none.
char32_t ToUpper(char32_t codePoint) {
    if (codePoint < 0x80) {
        return codePoint >= 'a' && codePoint <= 'z' ? codePoint - ('a' - 'A') : codePoint;
    }
    // Created on the first non-ASCII character and kept for the life of the program; a failure is
    // kept too. Passing it explicitly makes the result independent of the process's current
    // locale.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (utf8 == locale_t{}) return codePoint;
    return static_cast<char32_t>(::towupper_l(static_cast<wint_t>(codePoint), utf8));
}

// Bytes that are not valid UTF-8 are kept as they are.
std::string UpperCase(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    std::span<const std::uint8_t> bytes = AsBytes(text);
    while (!bytes.empty()) {
        const Utf8Unit unit = DecodeUtf8(bytes);
        if (unit.valid) {
            AppendUtf8(ToUpper(unit.codePoint), upper);
        } else {
            upper.append(reinterpret_cast<const char*>(bytes.data()), unit.length);
        }
        bytes = bytes.subspan(unit.length);
    }
    return upper;
}

}  // namespace

namespace cmarshal_detail {

void LogUndefinedType(std::string_view valueText) {
    engine::Log::Error("********* Undefine Type ( {} ) ********", valueText);
}

void LogShortBuffer(std::size_t wanted, std::size_t index, std::size_t size) {
    engine::Log::Error("CMarshal: {} bytes wanted at index {} of a {}-byte buffer", wanted, index,
                       size);
}

// Works on a copy of index, so a failure after the count was read still leaves text and index
// untouched.
bool ReadString(std::string& text, std::span<const std::uint8_t> buffer, std::size_t& index) {
    std::size_t at = index;
    std::int32_t count = 0;
    if (!CMarshal::getSizeOfObject(count, buffer, at)) return false;
    // The sign is tested before the cast, which would turn a negative count into a huge size. The
    // subtraction cannot wrap, because a successful read leaves at within the buffer. With 10
    // bytes and index 2, at is 6 and 4 bytes remain, so a count of 5 is refused.
    if (count < 0 || buffer.size() - at < static_cast<std::size_t>(count)) {
        engine::Log::Error("CMarshal: a string of {} bytes at index {} of a {}-byte buffer", count,
                           at, buffer.size());
        return false;
    }
    text = ValidUtf8(buffer.subspan(at, static_cast<std::size_t>(count)));
    // Advances by the count read, not by text.size(), which differs once an invalid sequence has
    // become the three-byte U+FFFD.
    index = at + static_cast<std::size_t>(count);
    return true;
}

}  // namespace cmarshal_detail

CMarshal::Bytes CMarshal::getMergePacket(std::span<const std::uint8_t> header,
                                         std::span<const std::uint8_t> body) {
    Bytes bytes;
    bytes.reserve(header.size() + body.size());
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::string CMarshal::md5Crypt(std::string_view text) {
    const std::string upper = UpperCase(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(upper.data(), upper.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        engine::Log::Error("CMarshal: MD5 is not available");
        return {};
    }
    std::string hex;
    hex.reserve(2 * length);
    // Two digits per byte keep leading zeros, so 10 gives "0A" and the 16-byte digest gives 32
    // digits.
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02X}", digest[i]);
    return hex;
}

bool CMarshal::StringToByte(std::string_view text, std::span<std::uint8_t> target) {
    if (text.size() > target.size()) {
        engine::Log::Error("CMarshal: a text of {} bytes does not fit a buffer of {}", text.size(),
                           target.size());
        return false;
    }
    // Bytes of target beyond the text keep their old values, and no NUL is added.
    std::memcpy(target.data(), text.data(), text.size());
    return true;
}

std::string CMarshal::ByteToString(std::span<const std::uint8_t> bytes) {
    // A NUL byte is never part of a longer UTF-8 sequence, so cutting first decodes the same.
    const auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return ValidUtf8(bytes.first(static_cast<std::size_t>(nul - bytes.begin())));
}

void CMarshal::StringAddToByteList(std::string_view text, Bytes& list) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        engine::Log::Error("CMarshal: a text of {} bytes is too long for its count; written empty",
                           text.size());
        // The zero count is still written, so a reader finds the next field right after it.
        text = {};
    }
    cmarshal_detail::Append(static_cast<std::int32_t>(text.size()), list);
    list.insert(list.end(), text.begin(), text.end());
}

bool CMarshal::StringAddToByteListFull(std::string_view text, Bytes& list, std::size_t count) {
    bool fits = true;
    if (text.size() > count) {
        // Steps back while the first byte to be dropped is a continuation byte. For 61 62 C3 A9
        // and a count of 3, A9 moves cut to 2, where C3 stops it; 61 62 00 is appended.
        std::size_t cut = count;
        while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
        engine::Log::Error("CMarshal: a text of {} bytes does not fit {}; cut to {}", text.size(),
                           count, cut);
        text = text.substr(0, cut);
        fits = false;
    }
    list.insert(list.end(), text.begin(), text.end());
    // A text of exactly count bytes gets no zero after it.
    list.insert(list.end(), count - text.size(), std::uint8_t{0});
    return fits;
}
