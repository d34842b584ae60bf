// Plain records to byte buffers and back, little-endian whatever the host, and the helpers that
// packets are built with: joining buffers, strings with a count or in a fixed width, MD5 texts.
#pragma once

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

// Declares, once, the fields a record is written and read with, in that order:
//   struct tbLap { int32_t m_nNo; float m_fTime; CMARSHAL_FIELDS(m_nNo, m_fTime) };
// A field is a primitive, a std::string, a record, or a std::array, std::vector or built-in
// array of those. Arrays are written without a count and read into the elements they already
// have, so both sides size them alike.
#define CMARSHAL_FIELDS(...)          \
    auto Fields() {                   \
        return std::tie(__VA_ARGS__); \
    }                                 \
    auto Fields() const {             \
        return std::tie(__VA_ARGS__); \
    }

namespace cmarshal_detail {

template <class T>
inline constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                     std::is_same_v<T, char8_t> || std::is_same_v<T, char32_t>;

// The encodable types: bool, a UTF-16 code unit, integers of 1, 2, 4 and 8 bytes, and IEEE
// floats. Plain char is not one of them: it is neither a number nor a UTF-16 unit.
template <class T>
inline constexpr bool kIsPrimitive = std::is_same_v<T, bool> || std::is_same_v<T, char16_t> ||
                                     std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                     (std::is_integral_v<T> && !kIsCharacter<T> &&
                                      (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 ||
                                       sizeof(T) == 8));

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);

template <class T>
concept Record = requires(T& record, const T& constRecord) {
    record.Fields();
    constRecord.Fields();
};

// A record copied by its image: every byte pattern of its size must be a valid value, so it
// holds integers, floats and arrays of them only (no bool, enum or pointer), and it is declared
// without padding, since padding bytes would travel with it.
template <class T>
concept FixedLayout =
    std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && !std::is_pointer_v<T>;

template <class T>
struct ArrayOf {
    static constexpr bool kIs = false;
};
template <class E, std::size_t N>
struct ArrayOf<std::array<E, N>> {
    static constexpr bool kIs = true;
};
template <class E, class A>
struct ArrayOf<std::vector<E, A>> {
    static constexpr bool kIs = !std::is_same_v<E, bool>;  // vector<bool> has no elements to fill
};
template <class E, std::size_t N>
struct ArrayOf<E[N]> {
    static constexpr bool kIs = true;
};

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class T>
using Unsigned = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

template <class T>
void Append(T value, std::vector<std::uint8_t>& out) {
    Unsigned<T> bits;
    if constexpr (std::is_same_v<T, bool>) {
        bits = value ? 1 : 0;
    } else {
        bits = std::bit_cast<Unsigned<T>>(value);
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

template <class T>
T Decode(const std::uint8_t* bytes) {
    Unsigned<T> bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bits |= static_cast<Unsigned<T>>(Unsigned<T>{bytes[i]} << (8 * i));
    }
    if constexpr (std::is_same_v<T, bool>) {
        return bits != 0;
    } else {
        return std::bit_cast<T>(bits);
    }
}

void LogUndefinedType(std::string_view valueText);
void LogShortBuffer(std::size_t wanted, std::size_t index, std::size_t size);
bool ReadString(std::string& text, std::span<const std::uint8_t> buffer, std::size_t& index);

}  // namespace cmarshal_detail

class CMarshal {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // The encoding of a primitive value; for another type, an error naming the value and
    // nothing.
    template <class T>
    static Bytes getSizeOfByte(const T& value) {
        if constexpr (cmarshal_detail::kIsPrimitive<T>) {
            Bytes bytes;
            cmarshal_detail::Append(value, bytes);
            return bytes;
        } else {
            static_assert(fmt::is_formattable<T>::value, "CMarshal: a type it cannot encode");
            cmarshal_detail::LogUndefinedType(fmt::format("{}", value));
            return {};
        }
    }

    // Reads a value of value's type at index into value and moves index past it. False, with
    // an error and nothing changed, for a type it cannot decode or a buffer that ends first.
    template <class T>
    static bool getSizeOfObject(T& value, std::span<const std::uint8_t> buffer,
                                std::size_t& index) {
        if constexpr (cmarshal_detail::kIsPrimitive<T>) {
            if (index > buffer.size() || buffer.size() - index < sizeof(T)) {
                cmarshal_detail::LogShortBuffer(sizeof(T), index, buffer.size());
                return false;
            }
            value = cmarshal_detail::Decode<T>(buffer.data() + index);
            index += sizeof(T);
            return true;
        } else {
            static_assert(fmt::is_formattable<T>::value, "CMarshal: a type it cannot decode");
            cmarshal_detail::LogUndefinedType(fmt::format("{}", value));
            return false;
        }
    }

    // header followed by body.
    static Bytes getMergePacket(std::span<const std::uint8_t> header,
                                std::span<const std::uint8_t> body);

    // The record's fields in declaration order: primitives by their encoding, strings as a
    // 32-bit UTF-8 byte count and the bytes, records and arrays element by element.
    template <cmarshal_detail::Record R>
    static Bytes getByteFromObjectDynamic(const R& record) {
        Bytes bytes;
        getByteFromObjectDynamic(record, bytes);
        return bytes;
    }

    // The same, appended to list.
    template <cmarshal_detail::Record R>
    static void getByteFromObjectDynamic(const R& record, Bytes& list) {
        std::apply([&list](const auto&... field) { (WriteField(field, list), ...); },
                   record.Fields());
    }

    // The first record's bytes followed by the second's.
    template <cmarshal_detail::Record R1, cmarshal_detail::Record R2>
    static Bytes getMergeObjects(const R1& first, const R2& second) {
        Bytes bytes = getByteFromObjectDynamic(first);
        getByteFromObjectDynamic(second, bytes);
        return bytes;
    }

    // Fills the record's fields in declaration order from buffer at start, as the writer laid
    // them out; the index after the record. A missing record logs "Object is NULL"; a buffer
    // that ends early, or a string count that overruns it, logs an error; both leave the record
    // as it was and return start.
    template <cmarshal_detail::Record R>
    static std::size_t getClassFromByteDynamic(R* record, std::span<const std::uint8_t> buffer,
                                               std::size_t start) {
        if (record == nullptr) {
            engine::Log::Error("Object is NULL");
            return start;
        }
        R filled = *record;
        std::size_t index = start;
        if (!ReadFields(filled, buffer, index)) return start;
        *record = std::move(filled);
        return index;
    }

    // The fixed-layout record's in-memory image, sizeof(R) bytes.
    template <cmarshal_detail::FixedLayout R>
    static Bytes getByteFormObjcet(const R& record) {
        Bytes bytes(sizeof(R));
        std::memcpy(bytes.data(), &record, sizeof(R));
        return bytes;
    }

    // Copies bytes over the record when there are exactly sizeof(R) of them; otherwise warns and
    // leaves the record alone.
    template <cmarshal_detail::FixedLayout R>
    static bool getClassFromByte(R& record, std::span<const std::uint8_t> bytes) {
        if (bytes.size() != sizeof(R)) {
            engine::Log::Warning("RecvPacket size is wrong!,  Client({0}) != Server({1})",
                                 sizeof(R), bytes.size());
            return false;
        }
        std::memcpy(&record, bytes.data(), sizeof(R));
        return true;
    }

    // MD5 of the UTF-8 bytes of the upper-cased text, as 32 upper-case hex digits.
    static std::string md5Crypt(std::string_view text);

    // Copies the text's UTF-8 bytes to the start of target; false, with an error and nothing
    // copied, when they do not fit.
    static bool StringToByte(std::string_view text, std::span<std::uint8_t> target);

    // The UTF-8 text before the first NUL; invalid sequences become U+FFFD.
    static std::string ByteToString(std::span<const std::uint8_t> bytes);

    // Appends the text's UTF-8 byte count (32-bit) and the bytes.
    static void StringAddToByteList(std::string_view text, Bytes& list);

    // Appends exactly count bytes: the text's UTF-8 bytes, then zeros. A text too long for the
    // width is cut at a character boundary, logged, and false returned; the width still holds,
    // so the fields after it stay in place.
    static bool StringAddToByteListFull(std::string_view text, Bytes& list, std::size_t count);

  private:
    template <class T>
    static void WriteField(const T& field, Bytes& list) {
        if constexpr (cmarshal_detail::kIsPrimitive<T>) {
            cmarshal_detail::Append(field, list);
        } else if constexpr (std::is_same_v<T, std::string>) {
            StringAddToByteList(field, list);
        } else if constexpr (cmarshal_detail::Record<T>) {
            getByteFromObjectDynamic(field, list);
        } else if constexpr (cmarshal_detail::ArrayOf<T>::kIs) {
            for (const auto& element : field) WriteField(element, list);
        } else {
            static_assert(cmarshal_detail::kAlwaysFalse<T>, "CMarshal: a field it cannot write");
        }
    }

    template <class T>
    static bool ReadField(T& field, std::span<const std::uint8_t> buffer, std::size_t& index) {
        if constexpr (cmarshal_detail::kIsPrimitive<T>) {
            return getSizeOfObject(field, buffer, index);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return cmarshal_detail::ReadString(field, buffer, index);
        } else if constexpr (cmarshal_detail::Record<T>) {
            return ReadFields(field, buffer, index);
        } else if constexpr (cmarshal_detail::ArrayOf<T>::kIs) {
            for (auto& element : field) {
                if (!ReadField(element, buffer, index)) return false;
            }
            return true;
        } else {
            static_assert(cmarshal_detail::kAlwaysFalse<T>, "CMarshal: a field it cannot read");
        }
    }

    template <class R>
    static bool ReadFields(R& record, std::span<const std::uint8_t> buffer, std::size_t& index) {
        return std::apply([&](auto&... field) { return (ReadField(field, buffer, index) && ...); },
                          record.Fields());
    }
};
