#include "engine/audio/AudioFileInfo.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::uint32_t ReadLe32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint64_t ReadLe64(const char* p) {
    return ReadLe32(p) | (static_cast<std::uint64_t>(ReadLe32(p + 4)) << 32);
}

// An Ogg page header: "OggS", version 0, then flags, granule position, serial, sequence,
// checksum and the segment table.
constexpr std::size_t kOggHeader = 27;
constexpr std::streamoff kOggTail = 65536;

bool IsOggPage(const std::string& bytes, std::size_t at) {
    return at + kOggHeader <= bytes.size() && bytes.compare(at, 4, "OggS") == 0 &&
           bytes[at + 4] == 0;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    char magic[4] = {};
    in.read(magic, sizeof magic);
    if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) return ReadWav(file, error);
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        // The headers are at the start and the last page within the last 64 KiB (a page
        // is never longer), so long music is not read whole.
        std::string head(4096, '\0');
        in.seekg(0);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        in.clear();
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        const std::streamoff from = size > kOggTail ? size - kOggTail : 0;
        std::string tail(static_cast<std::size_t>(size - from), '\0');
        in.seekg(from);
        in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
        tail.resize(static_cast<std::size_t>(in.gcount()));
        return ReadOgg(head, tail, from == 0, error);
    }
    error = "neither WAV nor Ogg";
    return std::nullopt;
}

std::optional<AudioFileInfo> AudioFileInfo::ReadWav(const std::string& file, std::string& error) {
    // SDL's loader needs no device and knows every WAV encoding the mixer plays.
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 size = 0;
    if (SDL_LoadWAV(file.c_str(), &wav, &samples, &size) == nullptr) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(samples);
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (frameBytes <= 0 || wav.freq <= 0) {
        error = "no sample format";
        return std::nullopt;
    }
    AudioFileInfo info;
    info.sampleRate = wav.freq;
    info.channels = wav.channels;
    info.length = static_cast<float>(static_cast<double>(size) / frameBytes / wav.freq);
    return info;
}

std::optional<AudioFileInfo> AudioFileInfo::ReadOgg(const std::string& head,
                                                    const std::string& tail, bool tailIsWhole,
                                                    std::string& error) {
    // The first page holds the Vorbis identification header: packet type 1, "vorbis", the
    // version (4 bytes), channels (1) and the sample rate (4).
    if (!IsOggPage(head, 0)) {
        error = "damaged Ogg page";
        return std::nullopt;
    }
    const std::size_t segments = static_cast<unsigned char>(head[26]);
    const std::size_t packet = kOggHeader + segments;
    if (packet + 16 > head.size() || head.compare(packet, 7, "\x01vorbis") != 0) {
        error = "not Ogg Vorbis";
        return std::nullopt;
    }
    AudioFileInfo info;
    info.channels = static_cast<unsigned char>(head[packet + 11]);
    info.sampleRate = static_cast<int>(ReadLe32(head.data() + packet + 12));
    if (info.channels == 0 || info.sampleRate <= 0) {
        error = "damaged Vorbis header";
        return std::nullopt;
    }
    // The last page's granule position is the number of samples per channel in the stream.
    const std::size_t last = tail.rfind("OggS");
    if (last == std::string::npos || (tailIsWhole && last == 0) || !IsOggPage(tail, last)) {
        error = "Ogg stream without audio pages";
        return std::nullopt;
    }
    const std::uint64_t granule = ReadLe64(tail.data() + last + 6);
    if (granule == ~std::uint64_t{0}) {
        error = "Ogg stream cut short";
        return std::nullopt;
    }
    info.length = static_cast<float>(static_cast<double>(granule) / info.sampleRate);
    return info;
}

}  // namespace engine
