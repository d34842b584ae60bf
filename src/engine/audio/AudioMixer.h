// The running engine's sound: the backend in use (the null one unless the program asks for
// the device), the clips loaded so far, and the voices that audio sources start.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioMixer final : public EngineService {
  public:
    AudioMixer();
    ~AudioMixer() override;

    static AudioMixer& Get();

    // Plays through the audio device from now on; without one, says so once and stays
    // silent (the null backend). True when the device is in use.
    bool UseDevice();
    // Back to silence (the null backend); whatever was playing stops.
    void UseNull();
    bool HasDevice() const { return m_bDevice; }
    // Another backend (nullptr: the null one); whatever was playing stops. Clips stay loaded.
    void Backend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *m_backend; }

    // The clip at a resource path, with or without its .wav or .ogg extension, loaded on
    // first use; a missing or unreadable file is said once and gives an empty clip.
    AudioClip LoadClip(const std::string& path);

    // A new voice for the clip, or 0 when it cannot play (an empty clip).
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    void Volume(VoiceId voice, float volume);

  private:
    std::shared_ptr<const AudioClipData> Read(const std::string& path);

    std::unique_ptr<AudioBackend> m_backend;
    bool m_bDevice = false;
    std::unordered_map<std::string, AudioClip> m_clips;  // by path, empty ones too
    VoiceId m_nLastVoice = 0;
};

}  // namespace engine
