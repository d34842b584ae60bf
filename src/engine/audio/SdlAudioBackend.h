// Sound through SDL2_mixer: each clip decoded once into memory, each voice on a mixer
// channel; channels are added when all are busy. Music is a looping voice like any other.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public AudioBackend {
  public:
    // Opens the default audio device; nullptr, with one warning line, when there is none.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Prepare(const AudioClipData& clip) override;
    bool Play(VoiceId voice, const AudioClipData& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Volume(VoiceId voice, float volume) override;

    int ChannelCount() const { return static_cast<int>(m_channelVoices.size()); }

  private:
    SdlAudioBackend();
    // The decoded clip, or nullptr when it cannot be decoded (said once).
    Mix_Chunk* Chunk(const AudioClipData& clip);
    // The channel the voice still holds, or -1.
    int ChannelOf(VoiceId voice) const;
    int FreeChannel();

    std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // by file
    std::vector<VoiceId> m_channelVoices;                  // the voice last started per channel
    std::unordered_map<VoiceId, int> m_voiceChannels;
};

}  // namespace engine
