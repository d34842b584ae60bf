/*
 * Tests the LZF compressor and decompressor against hand-written streams and against liblzf, whose
 * functions are called with a leading "::". Compress and Decompress wrap the code under test,
 * PeerCompress and PeerDecompress the library, and Distances reads back-references out of a
 * stream. Zero is the failure result of both directions, but also the correct result for empty
 * input, so the wrappers and tests tell the two apart by the input or the expected size. Input
 * data comes from the corpus by kind and size.
 */
#include "app/LZF.h"

#include <gtest/gtest.h>
#include <lzf.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/lzf/Corpus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& input) {
    // Room for the worst case, so a result of zero cannot mean that the output was too small.
    Bytes out(LZF::MaxCompressedSize(input.size()));
    const std::size_t size = LZF::lzf_compress(input, out);
    EXPECT_TRUE(size > 0 || input.empty());
    out.resize(size);
    return out;
}

Bytes PeerCompress(const Bytes& input) {
    // Incompressible data costs one control byte for every 32 literals; a sixteenth plus 64 bytes
    // leaves more than that.
    Bytes out(input.size() + input.size() / 16 + 64);
    out.resize(::lzf_compress(input.data(), static_cast<unsigned>(input.size()), out.data(),
                              static_cast<unsigned>(out.size())));
    return out;
}

// Decompresses into an output of exactly the expected size.
std::optional<Bytes> Decompress(const Bytes& stream, std::size_t size) {
    Bytes out(size);
    // A failure and a result of the wrong length both end up as nullopt.
    if (LZF::lzf_decompress(stream, out) != size) return std::nullopt;
    return out;
}

std::optional<Bytes> PeerDecompress(const Bytes& stream, std::size_t size) {
    Bytes out(size);
    const unsigned got = ::lzf_decompress(stream.data(), static_cast<unsigned>(stream.size()),
                                          out.data(), static_cast<unsigned>(out.size()));
    if (got != size) return std::nullopt;
    return out;
}

// The back-reference distances a stream uses.
std::vector<std::size_t> Distances(const Bytes& stream) {
    std::vector<std::size_t> distances;
    for (std::size_t i = 0; i < stream.size();) {
        // Walks the control bytes without checking for the end, so the stream must be well formed.
        const unsigned ctrl = stream[i++];
        // A control byte below 32 starts a literal run of one byte more than its value, so 0x01 is
        // followed by two literals to skip.
        if (ctrl < 32) {
            i += ctrl + 1;
            continue;
        }
        // With all three length bits set, an extra length byte sits between the control byte and
        // the offset.
        if ((ctrl >> 5) == 7) ++i;
        // The low five bits are the high part of the distance, which is stored less one. For E0 00
        // 01 that is 0 * 256 + 1 + 1 = 2.
        distances.push_back(((ctrl & 31u) << 8) + stream[i++] + 1);
    }
    return distances;
}

TEST(LZF, RoundTripsAndInteroperatesWithLiblzf) {
    // 31, 32 and 33 lie around the longest literal run, and 65543 is just past what 16 bits can
    // count.
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 6, 31, 32, 33, 100, 4096, 65543, 1 << 20};
    for (lzf_corpus::Kind kind : lzf_corpus::kKinds) {
        for (std::size_t size : sizes) {
            SCOPED_TRACE(std::string(lzf_corpus::Name(kind)) + " " + std::to_string(size));
            const Bytes input = lzf_corpus::Make(kind, size);

            const Bytes ours = Compress(input);
            EXPECT_LE(ours.size(), LZF::MaxCompressedSize(size));
            EXPECT_EQ(LZF::DecompressedSize(ours), size);
            EXPECT_EQ(Decompress(ours, size), input);
            // The two encoders may pick different references, so their streams are not compared;
            // each decoder has to restore the other's output instead.
            EXPECT_EQ(PeerDecompress(ours, size), input);

            const Bytes peer = PeerCompress(input);
            ASSERT_FALSE(peer.empty());
            EXPECT_EQ(LZF::DecompressedSize(peer), size);
            EXPECT_EQ(Decompress(peer, size), input);
        }
    }
}

TEST(LZF, AStreamDoesNotDependOnTheCallsBeforeIt) {
    // Inputs that share bytes at the same positions, of sizes that use all or part of the hash
    // table; hundreds of calls between the two passes.
    Bytes text = lzf_corpus::Make(lzf_corpus::Kind::Text, 70000);
    Bytes edited = text;
    // Six of every seven bytes stay the same at the same positions, so entries left over from the
    // other text would look plausible.
    for (std::size_t i = 0; i < edited.size(); i += 7) edited[i] = 'x';
    const Bytes inputs[] = {text, edited, Bytes(text.begin(), text.begin() + 3000),
                            lzf_corpus::Make(lzf_corpus::Kind::Repetitive, 20000),
                            lzf_corpus::Make(lzf_corpus::Kind::Binary, 5000)};
    std::vector<Bytes> first;
    for (const Bytes& input : inputs) first.push_back(Compress(input));
    // Cycles through the last three inputs, leaving the hash table in a state far from that of the
    // first pass.
    for (int i = 0; i < 300; ++i) Compress(inputs[2 + i % 3]);
    // Runs backwards, from 4 to 0, so that the inputs also follow different neighbours than
    // before.
    for (std::size_t i = std::size(inputs); i-- > 0;) EXPECT_EQ(Compress(inputs[i]), first[i]) << i;
}

TEST(LZF, EmptyInputIsAnEmptyStream) {
    Bytes out(8);
    EXPECT_EQ(LZF::lzf_compress({}, out), 0u);
    EXPECT_EQ(LZF::lzf_decompress({}, out), 0u);
    // An empty stream has the known size 0, unlike a malformed one, which has none.
    EXPECT_EQ(LZF::DecompressedSize({}), 0u);
}

TEST(LZF, LongRunsUseTheLongestReferencesAndStopTwoBytesShortOfTheEnd) {
    // One literal, a reference of MAX_REF bytes (extra length byte 255), one of 33 bytes that
    // stops two bytes before the end, and those two bytes as literals.
    const Bytes zeros(300, 0);
    // 1 + 264 + 33 + 2 = 300. A long reference copies its extra byte plus 9: FF gives 264 and 18
    // gives 24 + 9 = 33, both from distance 1, stored as 00.
    const Bytes expected = {0x00, 0x00, 0xE0, 0xFF, 0x00, 0xE0, 0x18, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(Compress(zeros), expected);
}

TEST(LZF, LiteralRunsAreAtMostMaxLitLong) {
    const Bytes input = lzf_corpus::Make(lzf_corpus::Kind::Random, 100);
    const Bytes stream = Compress(input);
    // 100 bytes split into runs of 32, 32, 32 and 4, each behind one control byte, hence 104. The
    // control bytes sit 33 apart and hold the run length less one.
    ASSERT_EQ(stream.size(), 104u);
    EXPECT_EQ(stream[0], 31);
    EXPECT_EQ(stream[33], 31);
    EXPECT_EQ(stream[66], 31);
    EXPECT_EQ(stream[99], 3);
}

TEST(LZF, ReferencesReachBackAtMostMaxOff) {
    const Bytes phrase = lzf_corpus::Make(lzf_corpus::Kind::Text, 16);
    for (std::size_t distance : {LZF::MAX_OFF, LZF::MAX_OFF + 1}) {
        SCOPED_TRACE(distance);
        Bytes input = phrase;
        // Phrase and filler together are as long as the distance, so the second phrase starts
        // exactly that far behind the first.
        const Bytes filler = lzf_corpus::Make(lzf_corpus::Kind::Random, distance - phrase.size());
        input.insert(input.end(), filler.begin(), filler.end());
        input.insert(input.end(), phrase.begin(), phrase.end());
        const std::vector<std::size_t> distances = Distances(Compress(input));
        const bool reached =
            std::find(distances.begin(), distances.end(), distance) != distances.end();
        EXPECT_EQ(reached, distance <= LZF::MAX_OFF);
        // Chance matches inside the filler have to respect the limit as well.
        for (std::size_t d : distances) EXPECT_LE(d, LZF::MAX_OFF);
    }
}

TEST(LZF, OverlappingReferencesRepeatTheBytesJustWritten) {
    // "ab", then 9 bytes from 2 back, then 3 bytes from 1 back.
    const Bytes stream = {0x01, 'a', 'b', 0xE0, 0x00, 0x01, 0x20, 0x00};
    // The first reference is longer than its distance, so it reads bytes that it has just written
    // itself. Copying must go forward byte by byte; a block copy of the old content would not
    // repeat the pattern.
    const std::string expected = "abababababaaaa";
    EXPECT_EQ(Decompress(stream, expected.size()), Bytes(expected.begin(), expected.end()));
}

TEST(LZF, CompressionIntoTooSmallAnOutputGivesZero) {
    const Bytes input = lzf_corpus::Make(lzf_corpus::Kind::Random, 1000);
    const std::size_t needed = Compress(input).size();
    // Confirms that the data really grew, so the sizes below include some smaller than the input
    // and one between input and need.
    ASSERT_GT(needed, input.size());
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, input.size() - 1, needed - 1}) {
        Bytes out(size);
        EXPECT_EQ(LZF::lzf_compress(input, out), 0u) << size;
    }
    Bytes exact(needed);
    EXPECT_EQ(LZF::lzf_compress(input, exact), needed);

    // The same at the end of a back-reference, where the output is checked differently.
    const Bytes zeros(300, 0);
    const std::size_t zerosNeeded = Compress(zeros).size();
    for (std::size_t size = 0; size <= zerosNeeded; ++size) {
        Bytes out(size);
        // No partial stream is reported: each size below the need gives 0, and the exact need is
        // enough.
        EXPECT_EQ(LZF::lzf_compress(zeros, out), size == zerosNeeded ? size : 0u) << size;
    }
}

TEST(LZF, DecompressionIntoTooSmallAnOutputGivesZeroAndWritesNoFurther) {
    const Bytes input = lzf_corpus::Make(lzf_corpus::Kind::Text, 5000);
    const Bytes stream = Compress(input);
    EXPECT_EQ(Decompress(stream, input.size() - 1), std::nullopt);

    Bytes roomy(input.size() + 64, 0xAA);
    ASSERT_EQ(LZF::lzf_decompress(stream, roomy), input.size());
    EXPECT_EQ(Bytes(roomy.begin(), roomy.begin() + input.size()), input);
    // The spare bytes must keep their filler, so a decoder that copied in larger blocks and ran
    // over the end would be noticed.
    EXPECT_EQ(Bytes(roomy.begin() + input.size(), roomy.end()), Bytes(64, 0xAA));
}

TEST(LZF, MalformedStreamsAreRejected) {
    // In the second case one byte has been written and the offset 01 means distance 2, one too
    // far. In the third, 05 promises six literals and two follow.
    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"reference before the start", {0x20, 0x00}},
        {"reference one byte too far back", {0x00, 'a', 0x20, 0x01}},
        {"literal run past the end", {0x05, 'a', 'b'}},
        {"reference without its offset", {0x00, 'a', 0x20}},
        {"long reference without its length", {0x00, 'a', 0xE0}},
        {"long reference without its offset", {0x00, 'a', 0xE0, 0x05}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out(1024);
        EXPECT_EQ(LZF::lzf_decompress(c.stream, out), 0u);
        EXPECT_EQ(LZF::DecompressedSize(c.stream), std::nullopt);
    }
    // More stream than output: an output too small, not a shorter result.
    const Bytes twoLiterals = {0x00, 'a', 0x00, 'b'};
    // The stream is valid and decodes to two bytes, but only one fits.
    Bytes one(1);
    EXPECT_EQ(LZF::lzf_decompress(twoLiterals, one), 0u);
}

}  // namespace
