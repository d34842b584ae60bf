/*
 * Pins down the byte format of CMarshal by encoding values, comparing them with bytes written out
 * by hand and decoding them again. Single values go through ExpectEncoding. Records with a field
 * list are compared using Sample and kSampleBytes, which describe the same record and must change
 * together, while fixed-layout records travel as a memory image. The tests of failed reads look at
 * what is left in the target or the index, and count log lines through a LogCapture that has to
 * exist before the call it observes.
 */
#include "app/CMarshal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that 0xFF and 'A' can be listed without casts; each value is narrowed to its low
// eight bits.
Bytes B(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// Copies the characters without a terminating NUL. A literal passed here ends at its first NUL, so
// inputs with zeros inside use the int list instead.
Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

struct cPart {
    std::int16_t m_nNo = 0;
    bool m_bOn = false;
    // The order of this list is the order of the bytes: two for the number, one for the flag,
    // three in all.
    CMARSHAL_FIELDS(m_nNo, m_bOn)
    bool operator==(const cPart&) const = default;
};

struct tbSample {
    std::int32_t m_nId = 0;
    std::string m_strName;
    std::array<std::uint8_t, 2> m_arrFlag{};
    cPart m_part;
    std::vector<cPart> m_parts;
    float m_fScale = 0.0f;
    CMARSHAL_FIELDS(m_nId, m_strName, m_arrFlag, m_part, m_parts, m_fScale)
    bool operator==(const tbSample&) const = default;
};

// The name is one character but two UTF-8 bytes, which shows that its count is in bytes.
tbSample Sample() {
    return {0x01020304, "\xC3\xA9", {7, 8}, {-1, true}, {{2, false}}, 0.5f};
}

// 22 bytes in all. The string is preceded by a four-byte count, whereas the fixed array and the
// vector are written without one, so a reader must already know how many elements to expect.
const Bytes kSampleBytes = B({0x04, 0x03, 0x02, 0x01,              // m_nId
                              0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9,  // m_strName
                              0x07, 0x08,                          // m_arrFlag
                              0xFF, 0xFF, 0x01,                    // m_part
                              0x02, 0x00, 0x00,                    // m_parts
                              0x00, 0x00, 0x00, 0x3F});            // m_fScale

// A record the size of its fields: its image is what travels.
#pragma pack(push, 1)
struct tbFixed {
    std::int32_t m_nNo;
    std::int16_t m_nKind;
    std::uint8_t m_arrCode[2];
    float m_fTime;
};
#pragma pack(pop)
// 4 + 2 + 2 + 4 bytes, with no padding. The size warning tested further down spells out this 12.
static_assert(sizeof(tbFixed) == 12);

// Encodes value, checks the bytes, then decodes them from behind a one-byte prefix.
template <class T>
void ExpectEncoding(T value, const Bytes& expected) {
    SCOPED_TRACE(::testing::PrintToString(value));
    EXPECT_EQ(CMarshal::getSizeOfByte(value), expected);

    // The prefix makes the start index matter: a decoder that began at 0 would take 0x55 for the
    // first byte of the value.
    Bytes buffer = B({0x55});
    buffer.insert(buffer.end(), expected.begin(), expected.end());
    T decoded{};
    std::size_t index = 1;
    ASSERT_TRUE(CMarshal::getSizeOfObject(decoded, buffer, index));
    EXPECT_EQ(decoded, value);
    // The index must end just past the value, so a four-byte integer moves it from 1 to 5.
    EXPECT_EQ(index, buffer.size());
}

TEST(CMarshal, PrimitivesAreLittleEndian) {
    ExpectEncoding(true, B({1}));
    ExpectEncoding(false, B({0}));
    ExpectEncoding(u'\uAC00', B({0x00, 0xAC}));
    ExpectEncoding(std::int8_t{-2}, B({0xFE}));
    ExpectEncoding(std::uint8_t{200}, B({200}));
    ExpectEncoding(std::int16_t{-2}, B({0xFE, 0xFF}));
    ExpectEncoding(std::uint16_t{0x1234}, B({0x34, 0x12}));
    ExpectEncoding(std::int32_t{-2}, B({0xFE, 0xFF, 0xFF, 0xFF}));
    ExpectEncoding(std::uint32_t{0x12345678}, B({0x78, 0x56, 0x34, 0x12}));
    ExpectEncoding(std::int64_t{-2}, B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    ExpectEncoding(std::uint64_t{0x0102030405060708},
                   B({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    ExpectEncoding(1.0f, B({0x00, 0x00, 0x80, 0x3F}));
    // As a 64-bit IEEE double, -2.5 is 0xC004000000000000, hence the sign and exponent in the last
    // two bytes.
    ExpectEncoding(-2.5, B({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}));
}

TEST(CMarshal, OtherTypesLogAnErrorAndGiveNothing) {
    engine::LogCapture capture;
    EXPECT_TRUE(CMarshal::getSizeOfByte(std::string("abc")).empty());
    EXPECT_TRUE(capture.Contains("********* Undefine Type ( abc ) ********"));

    char letter = 'x';
    const Bytes buffer = B({1, 2});
    std::size_t index = 0;
    // Plain char is a type of its own in C++, distinct from both std::int8_t and std::uint8_t, so
    // it is refused although those two are accepted.
    EXPECT_FALSE(CMarshal::getSizeOfObject(letter, buffer, index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(capture.Contains("********* Undefine Type ( x ) ********"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

TEST(CMarshal, ReadingPastTheBufferFailsAndKeepsTheIndex) {
    engine::LogCapture capture;
    const Bytes buffer = B({1, 2, 3});
    std::int32_t value = 7;
    // Three bytes are one too few for the integer even from 0. Start 4 lies beyond the end, where
    // an unsigned size minus index would wrap round to a huge number.
    for (std::size_t start : {0, 1, 3, 4}) {
        std::size_t index = start;
        EXPECT_FALSE(CMarshal::getSizeOfObject(value, buffer, index));
        EXPECT_EQ(index, start);
    }
    EXPECT_EQ(value, 7);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 4);
}

TEST(CMarshal, RecordsAreWrittenInDeclarationOrderAndReadBack) {
    EXPECT_EQ(CMarshal::getByteFromObjectDynamic(Sample()), kSampleBytes);

    // This overload appends, so the byte already in the list has to survive in front of the
    // record.
    Bytes list = B({0xAA});
    CMarshal::getByteFromObjectDynamic(Sample(), list);
    EXPECT_EQ(list, CMarshal::getMergePacket(B({0xAA}), kSampleBytes));

    tbSample read;
    read.m_parts.resize(1);  // arrays are read into the elements they have
    // The result is the index after the last byte read: 1 + 22 = 23, the size of the list.
    EXPECT_EQ(CMarshal::getClassFromByteDynamic(&read, list, 1), list.size());
    EXPECT_EQ(read, Sample());
}

TEST(CMarshal, MergedRecordsReadOneAfterTheOther) {
    const cPart first{5, true};
    const Bytes merged = CMarshal::getMergeObjects(first, Sample());
    cPart readFirst;
    tbSample readSecond;
    readSecond.m_parts.resize(1);
    // The returned index is where the next record starts; without it the second read would not
    // know that the first took three bytes.
    const std::size_t next = CMarshal::getClassFromByteDynamic(&readFirst, merged, 0);
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(CMarshal::getClassFromByteDynamic(&readSecond, merged, next), merged.size());
    EXPECT_EQ(readFirst, first);
    EXPECT_EQ(readSecond, Sample());
}

TEST(CMarshal, AFailedReadLeavesTheRecordAndReturnsTheStart) {
    engine::LogCapture capture;
    // The cast gives the template a record type to deduce, which a bare nullptr could not.
    EXPECT_EQ(CMarshal::getClassFromByteDynamic(static_cast<tbSample*>(nullptr), kSampleBytes, 3),
              3u);
    EXPECT_TRUE(capture.Contains("Object is NULL"));

    Bytes overlongName = kSampleBytes;
    // Changes the low byte of the name's count from 2 to 232, with only 14 bytes left after the
    // count.
    overlongName[4] = 0xE8;  // a count of 1000 bytes
    Bytes negativeName = kSampleBytes;
    // Sets the top bit of the count, which makes it negative when read as a signed 32-bit number.
    negativeName[7] = 0x80;
    std::vector<Bytes> broken = {overlongName, negativeName};
    // Adds each proper prefix, 0 to 21 bytes long, so that the cut falls at every position of the
    // record.
    for (std::size_t size = 0; size < kSampleBytes.size(); ++size) {
        broken.emplace_back(kSampleBytes.begin(), kSampleBytes.begin() + size);
    }
    for (const Bytes& buffer : broken) {
        SCOPED_TRACE(buffer.size());
        tbSample record;
        record.m_nId = 99;
        // Without this element the vector would read nothing, and a prefix of 19 bytes would be
        // enough for the remaining fields.
        record.m_parts.resize(1);
        capture.Clear();
        EXPECT_EQ(CMarshal::getClassFromByteDynamic(&record, buffer, 0), 0u);
        // Most of the prefixes hold a complete m_nId, so 99 survives only if nothing is stored
        // before the whole record has been read.
        EXPECT_EQ(record.m_nId, 99);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    }
}

TEST(CMarshal, FixedLayoutRecordsTravelAsTheirImage) {
    const tbFixed sent{-3, 7, {'A', 'B'}, 1.5f};
    const Bytes image = CMarshal::getByteFormObjcet(sent);
    ASSERT_EQ(image.size(), sizeof(tbFixed));

    tbFixed received{};
    EXPECT_TRUE(CMarshal::getClassFromByte(received, image));
    // Comparing raw memory is sound here because the packed record has no padding bytes of
    // undefined content.
    EXPECT_EQ(std::memcmp(&received, &sent, sizeof sent), 0);
}

TEST(CMarshal, FixedLayoutRecordsRefuseAnotherSizeWithAWarning) {
    const tbFixed kept{1, 2, {3, 4}, 5.0f};
    // Empty, one byte short and one byte long: the size must match exactly, and the record must
    // keep its old content.
    for (std::size_t size : {0, 11, 13}) {
        engine::LogCapture capture;
        tbFixed record = kept;
        EXPECT_FALSE(CMarshal::getClassFromByte(record, Bytes(size, 0xEE)));
        EXPECT_EQ(std::memcmp(&record, &kept, sizeof kept), 0);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(capture.Lines()[0].text,
                  fmt::format("RecvPacket size is wrong!,  Client(12) != Server({})", size));
    }
}

// "hello" gives the digest of "HELLO", returned as 32 upper-case hexadecimal digits.
TEST(CMarshal, Md5CryptDigestsTheUpperCasedText) {
    EXPECT_EQ(CMarshal::md5Crypt("hello"), "EB61EEAD90E3B899C6BCBE27AC581660");
    EXPECT_EQ(CMarshal::md5Crypt(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(CMarshal::md5Crypt("Tekko Player 1"), CMarshal::md5Crypt("TEKKO PLAYER 1"));
    EXPECT_EQ(CMarshal::md5Crypt("TEKKO PLAYER 1"), "920250F9EEB06E49C60EFF7BC0CA96E8");
    // Beyond ASCII too: "é" digests as "É" (C3 89).
    EXPECT_EQ(CMarshal::md5Crypt("\xC3\xA9"), "66983BEA8FC1DF977A17A4FC78C4CC73");
}

TEST(CMarshal, ByteToStringStopsAtTheFirstNulAndReplacesInvalidUtf8) {
    // A sequence cut short becomes one replacement character, the three surrogate bytes become
    // three. The expected text is split before "b" because the hex escape would otherwise swallow
    // that letter as a further digit.
    const struct {
        Bytes bytes;
        std::string text;
    } cases[] = {
        {B({'a', 'b', 'c', 0, 0, 0, 0}), "abc"},
        {B({'a', 'b', 0, 'c'}), "ab"},
        {B("h\xC3\xA9"), "h\xC3\xA9"},
        {Bytes{}, ""},
        {B({'a', 0xFF, 'b'}),
         "a\xEF\xBF\xBD"
         "b"},
        {B({0xE2, 0x82, 'x'}),
         "\xEF\xBF\xBD"
         "x"},                                                            // a sequence cut short
        {B({0xED, 0xA0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMarshal::ByteToString(c.bytes), c.text);
    }
}

TEST(CMarshal, StringToByteCopiesToTheStartOnlyWhenTheTextFits) {
    engine::LogCapture capture;
    // The 0xEE filler shows that the bytes behind the text are left alone and that no terminator
    // is added.
    Bytes buffer(5, 0xEE);
    EXPECT_TRUE(CMarshal::StringToByte("h\xC3\xA9", buffer));
    EXPECT_EQ(buffer, B({'h', 0xC3, 0xA9, 0xEE, 0xEE}));

    EXPECT_FALSE(CMarshal::StringToByte("abcdef", buffer));
    EXPECT_EQ(buffer, B({'h', 0xC3, 0xA9, 0xEE, 0xEE}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST(CMarshal, StringsAreAddedWithACountOrInAFixedWidth) {
    Bytes list;
    CMarshal::StringAddToByteList("h\xC3\xA9", list);
    EXPECT_EQ(list, B({3, 0, 0, 0, 'h', 0xC3, 0xA9}));

    // Short texts are padded with zeros up to the width. A longer one is cut at a whole character,
    // still written at the full width, and reported by false and one error.
    const struct {
        const char* text;
        std::size_t count;
        Bytes bytes;
        bool fits;
    } cases[] = {
        {"ab", 4, B({'a', 'b', 0, 0}), true},
        {"abcd", 4, B("abcd"), true},
        {"", 2, B({0, 0}), true},
        {"abcde", 4, B("abcd"), false},
        {"a\xC3\xA9", 2, B({'a', 0}), false},  // not cut inside the "é"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture capture;
        Bytes fixed = B({0x77});
        EXPECT_EQ(CMarshal::StringAddToByteListFull(c.text, fixed, c.count), c.fits);
        EXPECT_EQ(Bytes(fixed.begin() + 1, fixed.end()), c.bytes);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), c.fits ? 0 : 1);
    }
}

}  // namespace
