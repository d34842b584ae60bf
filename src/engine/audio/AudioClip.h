// A sound loaded by resource path (e.g. "Sound/Bgm/Bgm_Lobby", a .wav or .ogg file): a cheap
// shared handle, empty when the file was missing or unreadable. Loaded once per engine.
#pragma once

#include <memory>
#include <string>

namespace engine {

// What every backend needs to know of a clip; the decoded samples stay with the backend.
struct AudioClipData {
    std::string path;     // the resource path it was asked for
    std::string name;     // the path's last part without extension, e.g. "Bgm_Lobby"
    std::string file;     // the file found for it
    float length = 0.0f;  // seconds
};

class AudioClip {
  public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : m_data(std::move(data)) {}

    // The clip at that resource path from the running engine's cache; an empty clip, with an
    // error line, when there is no such file or it cannot be read.
    static AudioClip Load(const std::string& path);

    bool Valid() const { return m_data != nullptr; }
    explicit operator bool() const { return Valid(); }
    // Empty strings and zero length for an empty clip.
    const std::string& Name() const;
    const std::string& Path() const;
    float Length() const { return m_data ? m_data->length : 0.0f; }
    const AudioClipData* Data() const { return m_data.get(); }

    bool operator==(const AudioClip& other) const { return m_data == other.m_data; }

  private:
    std::shared_ptr<const AudioClipData> m_data;
};

}  // namespace engine
