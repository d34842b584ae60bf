#include "app/LZF.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// The three bytes at p, first byte lowest.
inline std::uint32_t Key3(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

// Multiplicative hashing spreads the 24-bit keys of text (few distinct byte values) over the
// first 2^bits slots of the table.
inline std::uint32_t Slot(std::uint32_t key, unsigned bits) {
    return (key * 2654435761u) >> (32 - bits);
}

// A table entry: the call's tag and the key in the high half, so that most misses are told
// without reading the input, and the position, truncated to 32 bits, in the low half.
inline std::uint64_t Entry(std::uint32_t taggedKey, const std::uint8_t* p, const std::uint8_t* in) {
    return (std::uint64_t{taggedKey} << 32) | static_cast<std::uint32_t>(p - in);
}

// The hash table outlives the call, one per thread, so that a call neither allocates nor clears
// it: clearing its 128 KB was a good part of the work for an input of a few kilobytes. Each call
// tags its entries (the top byte, above the 24-bit key) and reads an entry of another call as a
// miss, exactly as the cleared table used to; only when the tags wrap around is it cleared.
class HashTable {
  public:
    // Makes the table ready for a new call; the tag that call writes and reads.
    std::uint32_t NextCall() {
        if (m_entries.empty()) m_entries.resize(LZF::HSIZE);
        if (++m_tag == 1u << 8) {
            std::fill(m_entries.begin(), m_entries.end(), 0);
            m_tag = 1;
        }
        return m_tag << 24;
    }

    std::uint64_t* Entries() { return m_entries.data(); }

  private:
    // On the heap: a compressor may run on a thread with a small stack.
    std::vector<std::uint64_t> m_entries;
    // 0 marks a cleared entry, never a call's.
    std::uint32_t m_tag = 0;
};

thread_local HashTable t_table;

inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Key3 from one load, for a p with a fourth byte readable after the three.
inline std::uint32_t Key3Within(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        return Load32(p) & 0xFFFFFFu;
    } else {
        return Key3(p);
    }
}

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// How far the bytes at ref and ip agree, from len (already known to agree) up to cap.
// The next byte alone is tested first, with a branch: a match of records often stops there,
// and a predicted branch lets the scan move on before the comparison is done. Past it, eight
// bytes at a time: matches in repetitive data are often long.
inline std::size_t MatchLength(const std::uint8_t* ref, const std::uint8_t* ip, std::size_t len,
                               std::size_t cap) {
    if (len == cap || ref[len] != ip[len]) return len;
    ++len;
    while (len + 8 <= cap) {
        const std::uint64_t diff = Load64(ref + len) ^ Load64(ip + len);
        if (diff != 0) {
            const int bits = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                        : std::countl_zero(diff);
            return len + static_cast<std::size_t>(bits / 8);
        }
        len += 8;
    }
    while (len < cap && ref[len] == ip[len]) ++len;
    return len;
}

// Copies n bytes between buffers that do not overlap. The runs of the format are short, and a
// few fixed-size moves (overlapping each other where n is not a multiple) beat a call to
// memcpy; nothing outside the n bytes is touched.
inline void CopyShort(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(dst + i, src + i, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n > 0) {
        dst[0] = src[0];
        dst[n / 2] = src[n / 2];
        dst[n - 1] = src[n - 1];
    }
}

// Copies len bytes from dist bytes back; where they overlap, the copy repeats the bytes it has
// just written, as the format requires. An overlapping copy goes in growing chunks, each a whole
// number of periods long and read only from bytes already in place.
inline void CopyBack(std::uint8_t* op, std::size_t dist, std::size_t len) {
    const std::uint8_t* const ref = op - dist;
    std::size_t done = 0;
    while (done < len) {
        const std::size_t n = std::min(dist + done, len - done);
        CopyShort(op + done, ref, n);
        done += n;
    }
}

// The compressor, for a table of 2^bits slots. Bits is a constant for inputs that use the
// whole table, so that the hot loop keeps it out of a register.
template <class Bits>
std::size_t Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                     Bits bits) {
    constexpr unsigned MAX_LIT = LZF::MAX_LIT, MAX_OFF = LZF::MAX_OFF, MAX_REF = LZF::MAX_REF;
    const std::uint8_t* const in = input.data();
    const std::uint8_t* const inEnd = in + input.size();
    const std::uint8_t* ip = in;
    std::uint8_t* const out = output.data();
    const std::size_t outSize = output.size();

    // Literals are copied as they are scanned, behind a control byte kept free at ctrl and
    // filled in when the run ends. Until a literal arrives the free byte is only counted, so it
    // may lie just past the output's end: o is an index, and can exceed outSize by one.
    std::size_t o = 1;
    std::size_t ctrl = 0;
    std::size_t litCount = 0;
    auto addLiteral = [&](std::uint8_t byte) {
        if (o >= outSize) return false;
        out[o++] = byte;
        if (++litCount == MAX_LIT) {
            out[ctrl] = MAX_LIT - 1;
            litCount = 0;
            ctrl = o++;
        }
        return true;
    };

    // A match needs three bytes and may not reach into the last two, so the last four
    // positions can only be literals.
    if (inEnd - ip >= 5) {
        const std::uint32_t tag = t_table.NextCall();
        std::uint64_t* const table = t_table.Entries();
        std::uint32_t key = (std::uint32_t{ip[0]} << 8) | (std::uint32_t{ip[1]} << 16);
        while (inEnd - ip >= 5) {
            key = (key >> 8) | (std::uint32_t{ip[2]} << 16);
            const std::uint32_t slot = Slot(key, bits);
            const std::uint64_t entry = table[slot];
            table[slot] = Entry(tag | key, ip, in);
            // Positions wrap past 4 GiB, so the bytes are compared too; a wrong entry costs a
            // miss, never a wrong match. They lie before ip, which has five bytes left, so the
            // byte after them is there to read.
            const std::uint32_t dist =
                static_cast<std::uint32_t>(ip - in) - static_cast<std::uint32_t>(entry);
            if (static_cast<std::uint32_t>(entry >> 32) != (tag | key) || dist - 1 >= MAX_OFF ||
                Key3Within(ip - dist) != key) {
                if (!addLiteral(*ip++)) return 0;
                continue;
            }
            const std::uint8_t* const ref = ip - dist;
            const std::size_t cap =
                std::min<std::size_t>(MAX_REF, static_cast<std::size_t>(inEnd - ip) - 2);
            const std::size_t len = MatchLength(ref, ip, 3, cap);

            if (litCount > 0) {
                out[ctrl] = static_cast<std::uint8_t>(litCount - 1);
            } else {
                o = ctrl;
            }
            if (outSize - o < (len < 9 ? 2u : 3u)) return 0;
            const std::size_t off = dist - 1;
            if (len < 9) {
                out[o++] = static_cast<std::uint8_t>(((len - 2) << 5) | (off >> 8));
            } else {
                out[o++] = static_cast<std::uint8_t>((7u << 5) | (off >> 8));
                out[o++] = static_cast<std::uint8_t>(len - 9);
            }
            out[o++] = static_cast<std::uint8_t>(off);
            litCount = 0;
            ctrl = o++;

            ip += len;
            // The match ends at least two bytes before the input does, so its last byte
            // starts a full key.
            const std::uint8_t* const last = ip - 1;
            key = Key3(last);
            table[Slot(key, bits)] = Entry(tag | key, last, in);
        }
    }

    while (ip < inEnd) {
        if (!addLiteral(*ip++)) return 0;
    }
    if (litCount > 0) {
        out[ctrl] = static_cast<std::uint8_t>(litCount - 1);
        return o;
    }
    // An empty input has written nothing and gives 0 here as well.
    return ctrl;
}

}  // namespace

std::size_t LZF::lzf_compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    // A short input hashes into the start of the table only; which of its keys share a slot,
    // and so its stream, follows from that.
    if (input.size() >= HSIZE)
        return Compress(input, output, std::integral_constant<unsigned, HLOG>{});
    return Compress(input, output, static_cast<unsigned>(std::bit_width(input.size())));
}

std::size_t LZF::lzf_decompress(std::span<const std::uint8_t> input,
                                std::span<std::uint8_t> output) {
    const std::uint8_t* ip = input.data();
    const std::uint8_t* const inEnd = ip + input.size();
    std::uint8_t* const out = output.data();
    std::uint8_t* op = out;
    std::uint8_t* const outEnd = out + output.size();

    while (ip < inEnd) {
        const unsigned ctrl = *ip++;
        if (ctrl < MAX_LIT) {
            const std::size_t count = ctrl + 1;
            if (static_cast<std::size_t>(inEnd - ip) < count) return 0;
            if (static_cast<std::size_t>(outEnd - op) < count) return 0;
            CopyShort(op, ip, count);
            ip += count;
            op += count;
            continue;
        }
        std::size_t len = ctrl >> 5;
        if (ip == inEnd) return 0;
        if (len == 7) {
            len += *ip++;
            if (ip == inEnd) return 0;
        }
        len += 2;
        const std::size_t dist = (std::size_t{ctrl & 31u} << 8) + *ip++ + 1;
        if (dist > static_cast<std::size_t>(op - out)) return 0;
        if (static_cast<std::size_t>(outEnd - op) < len) return 0;
        CopyBack(op, dist, len);
        op += len;
    }
    return static_cast<std::size_t>(op - out);
}

std::size_t LZF::MaxCompressedSize(std::size_t inputSize) {
    // A back-reference takes two or three bytes for at least three, which pays for the control
    // byte of the literal run it ends; only full literal runs and the last run add a byte.
    return inputSize + inputSize / MAX_LIT + 1;
}

std::optional<std::size_t> LZF::DecompressedSize(std::span<const std::uint8_t> input) {
    const std::uint8_t* ip = input.data();
    const std::uint8_t* const inEnd = ip + input.size();
    std::size_t size = 0;
    while (ip < inEnd) {
        const unsigned ctrl = *ip++;
        if (ctrl < MAX_LIT) {
            const std::size_t count = ctrl + 1;
            if (static_cast<std::size_t>(inEnd - ip) < count) return std::nullopt;
            ip += count;
            size += count;
            continue;
        }
        std::size_t len = ctrl >> 5;
        if (ip == inEnd) return std::nullopt;
        if (len == 7) {
            len += *ip++;
            if (ip == inEnd) return std::nullopt;
        }
        const std::size_t dist = (std::size_t{ctrl & 31u} << 8) + *ip++ + 1;
        if (dist > size) return std::nullopt;
        size += len + 2;
    }
    return size;
}
