#include "app/CMarshal.h"

#include <locale.h>
#include <openssl/evp.h>

#include <wctype.h>
#include <algorithm>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct Utf8Unit {
    std::size_t length;  // bytes taken, at least one
    char32_t codePoint;
    bool valid;
};

// Decodes the UTF-8 sequence at the start of bytes. An invalid one takes its longest
// valid-looking start (at least one byte), the unit decoders agree to replace with U+FFFD.
Utf8Unit DecodeUtf8(std::span<const std::uint8_t> bytes) {
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80) return {1, lead, true};
    std::size_t length;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {1, 0xFFFD, false};
    }
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size() || bytes[i] < low || bytes[i] > high) return {i, 0xFFFD, false};
        value = (value << 6) | (bytes[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {length, value, true};
}

void AppendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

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

bool ReadString(std::string& text, std::span<const std::uint8_t> buffer, std::size_t& index) {
    std::size_t at = index;
    std::int32_t count = 0;
    if (!CMarshal::getSizeOfObject(count, buffer, at)) return false;
    if (count < 0 || buffer.size() - at < static_cast<std::size_t>(count)) {
        engine::Log::Error("CMarshal: a string of {} bytes at index {} of a {}-byte buffer", count,
                           at, buffer.size());
        return false;
    }
    text = ValidUtf8(buffer.subspan(at, static_cast<std::size_t>(count)));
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
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02X}", digest[i]);
    return hex;
}

bool CMarshal::StringToByte(std::string_view text, std::span<std::uint8_t> target) {
    if (text.size() > target.size()) {
        engine::Log::Error("CMarshal: a text of {} bytes does not fit a buffer of {}", text.size(),
                           target.size());
        return false;
    }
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
        text = {};
    }
    cmarshal_detail::Append(static_cast<std::int32_t>(text.size()), list);
    list.insert(list.end(), text.begin(), text.end());
}

bool CMarshal::StringAddToByteListFull(std::string_view text, Bytes& list, std::size_t count) {
    bool fits = true;
    if (text.size() > count) {
        std::size_t cut = count;
        while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
        engine::Log::Error("CMarshal: a text of {} bytes does not fit {}; cut to {}", text.size(),
                           count, cut);
        text = text.substr(0, cut);
        fits = false;
    }
    list.insert(list.end(), text.begin(), text.end());
    list.insert(list.end(), count - text.size(), std::uint8_t{0});
    return fits;
}
