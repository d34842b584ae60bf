// A sound player on an object: one clip at a volume, once or looping, which can be muted
// (it keeps time, silently). Disabling or destroying it stops what it plays.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

class AudioSource : public Component {
  public:
    const AudioClip& Clip() const { return m_clip; }
    // Used from the next Play; what plays now goes on.
    void Clip(AudioClip clip) { m_clip = std::move(clip); }
    float Volume() const { return m_fVolume; }
    void Volume(float volume);  // clamped to 0..1, heard at once
    bool Loop() const { return m_bLoop; }
    void Loop(bool loop) { m_bLoop = loop; }  // used from the next Play
    bool Mute() const { return m_bMute; }
    void Mute(bool mute);

    // Starts the clip from its beginning (again, if it plays). Nothing when the clip is
    // empty; a warning when the source is disabled or its object inactive.
    void Play();
    // Also stops the one-shots.
    void Stop();
    // The clip or any one-shot is still sounding.
    bool IsPlaying() const;
    // Plays another clip once on top, at Volume() x volumeScale, without touching Clip().
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    void OnDisable() override;

  private:
    struct OneShot {
        VoiceId nVoice = 0;
        float fScale = 1.0f;
    };
    AudioMixer& Mixer() const;
    bool CanPlay() const;
    float Heard(float scale = 1.0f) const;
    void ApplyVolume();

    AudioClip m_clip;
    float m_fVolume = 1.0f;
    bool m_bLoop = false;
    bool m_bMute = false;
    VoiceId m_nVoice = 0;
    std::vector<OneShot> m_oneShots;
};

}  // namespace engine
