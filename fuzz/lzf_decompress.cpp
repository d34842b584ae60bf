// libFuzzer target for LZF::lzf_decompress. The first two bytes of an input give the output's
// capacity and the rest is the stream. Each stream must decompress exactly as liblzf
// decompresses it (same count, same bytes, both rejecting the same streams), agree with
// LZF::DecompressedSize, and the whole input must survive a round trip through lzf_compress.
// Built and run by scripts/fuzz.sh.
#include <lzf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "app/LZF.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t capacity = data[0] | (std::size_t{data[1]} << 8);
    // A buffer of its own, exactly as long as the stream, so that AddressSanitizer catches a
    // read past its end.
    const std::vector<std::uint8_t> stream(data + 2, data + size);

    std::vector<std::uint8_t> ours(capacity + 1);
    const std::size_t got = LZF::lzf_decompress(stream, std::span(ours).first(capacity));
    if (stream.empty()) {
        // liblzf reads a first control byte even from an empty stream, so it is not asked.
        Check(got == 0);
    } else {
        std::vector<std::uint8_t> peer(capacity + 1);
        const unsigned want = ::lzf_decompress(stream.data(), static_cast<unsigned>(stream.size()),
                                               peer.data(), static_cast<unsigned>(capacity));
        Check(got == want);
        Check(std::memcmp(ours.data(), peer.data(), got) == 0);
    }

    const std::optional<std::size_t> expected = LZF::DecompressedSize(stream);
    Check(expected.has_value() || got == 0);
    if (expected && *expected <= capacity) Check(got == *expected);
    if (expected && *expected > capacity) Check(got == 0);

    std::vector<std::uint8_t> packed(LZF::MaxCompressedSize(size));
    const std::size_t packedSize = LZF::lzf_compress({data, size}, packed);
    Check(packedSize > 0);
    packed.resize(packedSize);
    std::vector<std::uint8_t> back(size);
    Check(LZF::lzf_decompress(packed, back) == size);
    Check(std::memcmp(back.data(), data, size) == 0);
    return 0;
}
