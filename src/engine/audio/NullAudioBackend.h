// Sound without a device, for --headless and tests: plays nothing, but a voice counts as
// playing for its clip's length in game time (forever when looping), as it would be heard.
#pragma once

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
  public:
    bool Prepare(const AudioClipData& clip) override;
    bool Play(VoiceId voice, const AudioClipData& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Volume(VoiceId voice, float volume) override;

  private:
    struct Voice {
        double fStart = 0.0;  // game time
        double fLength = 0.0;
        bool bLoop = false;
    };
    bool Playing(const Voice& voice) const;

    std::unordered_map<VoiceId, Voice> m_voices;
};

}  // namespace engine
