// The length of a sound file without an audio device: WAV through SDL's loader, Ogg Vorbis
// from its headers. The null backend keeps time with it, so headless runs match the device.
#pragma once

#include <optional>
#include <string>

namespace engine {

class AudioFileInfo {
  public:
    float length = 0.0f;  // seconds
    int sampleRate = 0;
    int channels = 0;

    // Nothing, with the reason in error, when the file is missing, not WAV or Ogg Vorbis, or
    // damaged.
    static std::optional<AudioFileInfo> Read(const std::string& file, std::string& error);

  private:
    static std::optional<AudioFileInfo> ReadWav(const std::string& file, std::string& error);
    // head: the file's start; tail: its end (the whole file when tailIsWhole).
    static std::optional<AudioFileInfo> ReadOgg(const std::string& head, const std::string& tail,
                                                bool tailIsWhole, std::string& error);
};

}  // namespace engine
