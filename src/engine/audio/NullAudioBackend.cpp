/*
 * Keeps a start time and length per voice and compares them with game time when asked, so no voice
 * needs a per-frame update.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

bool NullAudioBackend::Prepare(const AudioClipData& /*clip*/) {
    return true;
}

bool NullAudioBackend::Play(VoiceId voice, const AudioClipData& clip, float /*volume*/, bool loop) {
    // Finished voices are cleared at the next start, which keeps the map from growing.
    std::erase_if(m_voices, [this](const auto& entry) { return !Playing(entry.second); });
    m_voices[voice] = Voice{Time::GameTime(), clip.length, loop};
    return true;
}

void NullAudioBackend::Stop(VoiceId voice) {
    m_voices.erase(voice);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const auto found = m_voices.find(voice);
    return found != m_voices.end() && Playing(found->second);
}

void NullAudioBackend::Volume(VoiceId /*voice*/, float /*volume*/) {}

bool NullAudioBackend::Playing(const Voice& voice) const {
    // A 2.5 second clip started at 10 plays until just before 12.5.
    return voice.bLoop || Time::GameTime() < voice.fStart + voice.fLength;
}

}  // namespace engine
