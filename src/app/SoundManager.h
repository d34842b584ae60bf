// The game's music and sound effects: one looping music channel fed by tunes loaded by short
// name, effects by eSound on a small set of channels that are reused once idle, a channel for
// the rope, and the two mute switches kept in the preferences.
#pragma once

#include <string>
#include <vector>

#include "app/SceneSingleton.h"
#include "app/eSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class SoundManager : public SceneSingleton<SoundManager> {
  public:
    // One effect channel and the sound it last played.
    struct cAudio {
        eSound eId;
        engine::Ref<engine::AudioSource> sr;
    };

    // From this many effect channels on, an idle one is reused before another is added.
    static constexpr int MAX_SOUNDSOURCE = 10;
    static constexpr const char* BGM_FOLDER = "Sound/Bgm/";
    static constexpr float BGM_VOLUME = 0.3f;
    // The rope is heard at this share of the rate it is played at.
    static constexpr float GRAP_VOLUME = 0.3f;

    // Configured: the effect clips by eSound value (empty where a value has no sound).
    std::vector<engine::AudioClip> audioClips;

    // The effect clip paths under resources, by eSound value; "" for the unused values.
    static const std::vector<std::string>& EffectClipPaths();
    // The rope's clip, which the creature plays through PlayGrapSound.
    static constexpr const char* GRAP_CLIP_PATH = "Sound/Effect/Rope";

    void Awake() override;

    bool MUTE_BGM() const { return m_bMuteBgm; }
    bool MUTE_SOUND() const { return m_bMuteSound; }

    void PlaySound(eSound eID, float fVolume) { PlaySound(eID, fVolume, false); }
    void PlaySoundLoop(eSound eID, float fVolume) { PlaySound(eID, fVolume, true); }
    void PlaySound(eSound eID, float fVolume, bool bLoop);
    // Stops every channel that last played eID.
    void StopSound(eSound eID);
    // Plays the rope clip once on its own channel at fRate x GRAP_VOLUME, unless effects are
    // muted.
    void PlayGrapSound(const engine::AudioClip& clip, float fRate);

    // Music by short name ("Lobby", "3"): the clip "Bgm_" + name. The tune already playing is
    // not restarted.
    void PlayBgm(const std::string& strName);
    // Music by clip name; a clip that cannot be loaded is logged and the music goes on.
    void PlayBGM(const std::string& szFileName, float fVolume);
    void StopBgm();

    // Stores and persists the switch and applies it to the music channel.
    void SetMuteBgm(bool bMute);
    // Stores and persists the switch and applies it to every effect channel (the rope checks
    // the switch itself).
    void SetMuteSound(bool bMute);

    const std::vector<cAudio>& AudioList() const { return m_AudioList; }
    engine::AudioSource* BgmSource() const { return m_audioBgm.Get(); }
    engine::AudioSource* GrapSource() const { return m_audioGrap.Get(); }
    const std::string& BgmName() const { return m_szBgmName; }

  private:
    engine::AudioSource* GetChannel(eSound eID);
    engine::AudioSource* AddChannel(eSound eID);

    bool m_bMuteBgm = false;
    bool m_bMuteSound = false;
    std::vector<cAudio> m_AudioList;
    engine::Ref<engine::AudioSource> m_audioBgm;
    engine::Ref<engine::AudioSource> m_audioGrap;
    int m_nSearchPtr = 0;
    std::string m_szBgmName;
};
