// What playing sound needs of an audio device: clips made ready, voices started, stopped,
// asked about and turned up or down. A voice is one playing of one clip.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Given out by the mixer, never reused within a run; 0 is no voice.
using VoiceId = std::uint64_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Gets a clip ready to play; false, with an error line, when this backend cannot play it.
    virtual bool Prepare(const AudioClipData& clip) = 0;
    // Starts the clip as that voice at volume 0..1, from its beginning; false when it cannot.
    virtual bool Play(VoiceId voice, const AudioClipData& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Until the clip's end, or Stop; a looping voice plays until Stop.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void Volume(VoiceId voice, float volume) = 0;
};

}  // namespace engine
