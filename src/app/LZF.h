// LZF compression of byte buffers: the raw LZF stream (no header, no stored length), readable
// by any LZF decoder and able to read any LZF encoder's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class LZF {
  public:
    static constexpr unsigned HLOG = 14;
    static constexpr unsigned HSIZE = 1u << HLOG;               // hash table entries
    static constexpr unsigned MAX_LIT = 1u << 5;                // longest literal run
    static constexpr unsigned MAX_OFF = 1u << 13;               // farthest back-reference
    static constexpr unsigned MAX_REF = (1u << 8) + (1u << 3);  // longest back-reference

    // Compresses input into output; the number of bytes written, or 0 when output is too
    // small (and for an empty input, which compresses to nothing).
    static std::size_t lzf_compress(std::span<const std::uint8_t> input,
                                    std::span<std::uint8_t> output);

    // Decompresses input into output; the number of bytes written, or 0 when output is too
    // small or input is not a well-formed LZF stream. Never reads or writes out of bounds, nor
    // past the bytes it returns; after a failure output may hold part of the data.
    static std::size_t lzf_decompress(std::span<const std::uint8_t> input,
                                      std::span<std::uint8_t> output);

    // An output size that always holds the compression of inputSize bytes.
    static std::size_t MaxCompressedSize(std::size_t inputSize);

    // The size input decompresses to, without decompressing; nothing when input is not a
    // well-formed LZF stream. The stream carries no length, so this is how a reader sizes
    // its buffer.
    static std::optional<std::size_t> DecompressedSize(std::span<const std::uint8_t> input);
};
