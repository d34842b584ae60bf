/*
 * Plays one main voice and a list of one-shots through the mixer of its object's engine. It holds
 * only voice numbers, so whether something still sounds is asked of the mixer each time. Volume
 * and mute changes are pushed to the voices already started, and disabling the source stops them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioMixer& AudioSource::Mixer() const {
    return gameObject().GetEngine().Service<AudioMixer>();
}

void AudioSource::Volume(float volume) {
    m_fVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::Mute(bool mute) {
    m_bMute = mute;
    ApplyVolume();
}

float AudioSource::Heard(float scale) const {
    // The product is clamped as well, since a scale may exceed 1: volume 0.5 with scale 3 gives
    // 1.5, heard as 1.
    return m_bMute ? 0.0f : std::clamp(m_fVolume * scale, 0.0f, 1.0f);
}

void AudioSource::ApplyVolume() {
    // A source that has started nothing returns here without reaching for its object or engine.
    if (m_nVoice == 0 && m_oneShots.empty()) return;
    AudioMixer& mixer = Mixer();
    mixer.Volume(m_nVoice, Heard());
    // Each one-shot keeps its own scale, so the new volume is applied afresh: at scale 0.5, going
    // from 1 to 0.4 takes it from 0.5 to 0.2.
    for (const OneShot& shot : m_oneShots) mixer.Volume(shot.nVoice, Heard(shot.fScale));
}

bool AudioSource::CanPlay() const {
    if (Enabled() && gameObject().ActiveInHierarchy()) return true;
    Log::Warning("# cannot play a disabled audio source : {}", gameObject().Name());
    return false;
}

void AudioSource::Play() {
    if (!m_clip || !CanPlay()) return;
    AudioMixer& mixer = Mixer();
    // Without this the old voice would play on with its number lost; for 0 the mixer does nothing.
    mixer.Stop(m_nVoice);
    m_nVoice = mixer.Play(m_clip, Heard(), m_bLoop);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    AudioMixer& mixer = Mixer();
    // Finished one-shots leave the list only here or in Stop.
    std::erase_if(m_oneShots, [&](const OneShot& shot) { return !mixer.IsPlaying(shot.nVoice); });
    const VoiceId voice = mixer.Play(clip, Heard(volumeScale), false);
    if (voice != 0) m_oneShots.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    if (m_nVoice == 0 && m_oneShots.empty()) return;
    AudioMixer& mixer = Mixer();
    mixer.Stop(std::exchange(m_nVoice, 0));
    for (const OneShot& shot : m_oneShots) mixer.Stop(shot.nVoice);
    m_oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    if (m_nVoice == 0 && m_oneShots.empty()) return false;
    const AudioMixer& mixer = Mixer();
    if (mixer.IsPlaying(m_nVoice)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [&](const OneShot& shot) { return mixer.IsPlaying(shot.nVoice); });
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
