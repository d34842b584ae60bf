/*
 * Plays music, effects and the grap clip through AudioSource components on this manager's own
 * object. Music and the grap clip have one source each, while effects share a list of channels,
 * each tagged with the sound it last played. An effect request goes first to an idle channel with
 * the same tag, then to GetChannel, which takes over another idle one or adds a new one. The two
 * mute flags are loaded from PrefsManager in Awake and saved again by their setters.
 */
#include "app/SoundManager.h"

#include "data/PrefsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// PlaySound uses the eSound value as an index into the clips loaded from this list, so the order
// must follow that enum. The empty entries hold their places, and removing one would shift every
// later sound.
const std::vector<std::string>& SoundManager::EffectClipPaths() {
    static const std::vector<std::string> paths = {
        "Sound/Effect/UI_Click",
        "Sound/Effect/UI_Success",
        "Sound/Effect/UI_Continue",
        "Sound/Effect/UI_Ready",
        "Sound/Effect/UI_Start",
        "Sound/Effect/UI_MultiResult",
        "",
        "",
        "Sound/Effect/Quest_Success",
        "Sound/Effect/Quest_Fail",
        "Sound/Effect/Acquire",
        "Sound/Effect/Dead",
        GRAP_CLIP_PATH,
        "Sound/Effect/Explode",
        "Sound/Effect/Bounce",
        "Sound/Effect/Land",
        "Sound/Effect/Record",
    };
    return paths;
}

void SoundManager::Awake() {
    // This override replaces the base Awake, so the base is called explicitly to claim the
    // instance slot if it is still empty.
    SceneSingleton<SoundManager>::Awake();
    // Made on demand rather than from the template: it brings the game's own clips.
    if (audioClips.empty()) {
        for (const std::string& path : EffectClipPaths()) {
            audioClips.push_back(path.empty() ? engine::AudioClip()
                                              : engine::AudioClip::Load(path));
        }
    }

    m_bMuteBgm = PrefsManager::MUTE_BGM();
    m_bMuteSound = PrefsManager::MUTE_SOUND();

    engine::AudioSource* bgm = gameObject().AddComponent<engine::AudioSource>();
    bgm->Loop(true);
    bgm->Mute(m_bMuteBgm);
    m_audioBgm = bgm;
    m_audioGrap = gameObject().AddComponent<engine::AudioSource>();
}

void SoundManager::PlaySound(eSound eID, float fVolume, bool bLoop) {
    if (m_bMuteSound) return;
    const int nIndex = static_cast<int>(eID);
    // An empty entry in the clip list ends here too, with a warning instead of a sound.
    if (nIndex < 0 || nIndex >= static_cast<int>(audioClips.size()) || !audioClips[nIndex]) {
        engine::Log::Warning("# no clip for sound {}", nIndex);
        return;
    }

    // A channel that last played this sound and is idle again plays it once more.
    for (const cAudio& audio : m_AudioList) {
        engine::AudioSource* source = audio.sr.Get();
        // A matching tag means the clip is already on the source, so this path sets only volume
        // and loop.
        if (audio.eId != eID || source == nullptr || source->IsPlaying()) continue;
        source->Volume(fVolume);
        // Asked for once, it plays once, even where the channel last looped it.
        source->Loop(bLoop);
        source->Play();
        return;
    }

    engine::AudioSource* source = GetChannel(eID);
    source->Loop(bLoop);
    source->Volume(fVolume);
    source->Clip(audioClips[nIndex]);
    source->Play();
}

// Below MAX_SOUNDSOURCE a channel is simply added. From there on the search for an idle one starts
// at m_nSearchPtr and wraps round: with 10 channels and the pointer at 8 it tries 8, 9, 0 and so
// on, and if 0 is taken the next search starts at 1. When all are busy the list still grows, so
// the constant is a threshold for reuse and not a hard limit.
engine::AudioSource* SoundManager::GetChannel(eSound eID) {
    const int nCount = static_cast<int>(m_AudioList.size());
    if (nCount >= MAX_SOUNDSOURCE) {
        for (int i = 0; i < nCount; ++i) {
            const int nAt = (m_nSearchPtr + i) % nCount;
            cAudio& audio = m_AudioList[nAt];
            engine::AudioSource* source = audio.sr.Get();
            if (source == nullptr || source->IsPlaying()) continue;
            audio.eId = eID;
            m_nSearchPtr = (nAt + 1) % nCount;
            return source;
        }
    }
    return AddChannel(eID);
}

engine::AudioSource* SoundManager::AddChannel(eSound eID) {
    engine::AudioSource* source = gameObject().AddComponent<engine::AudioSource>();
    source->Mute(m_bMuteSound);
    m_AudioList.push_back({eID, source});
    return source;
}

// The same sound can overlap itself on several channels, so the loop goes on after the first
// match.
void SoundManager::StopSound(eSound eID) {
    for (const cAudio& audio : m_AudioList) {
        if (audio.eId != eID) continue;
        if (engine::AudioSource* source = audio.sr.Get()) source->Stop();
    }
}

void SoundManager::PlayGrapSound(const engine::AudioClip& clip, float fRate) {
    if (m_bMuteSound) return;
    engine::AudioSource* source = m_audioGrap.Get();
    if (source == nullptr) return;
    source->Clip(clip);
    source->Loop(false);
    // fRate scales the fixed grap volume, so 0.5 plays at half of GRAP_VOLUME.
    source->Volume(fRate * GRAP_VOLUME);
    source->Play();
}

void SoundManager::PlayBgm(const std::string& strName) {
    const std::string name = "Bgm_" + strName;
    const engine::AudioSource* source = m_audioBgm.Get();
    // Asked by the clip on the channel rather than by the last name asked for, so that a
    // tune that failed to load does not restart the one still playing.
    if (source == nullptr || !source->IsPlaying() || source->Clip().Name() != name) {
        PlayBGM(name, BGM_VOLUME);
    }
}

void SoundManager::PlayBGM(const std::string& szFileName, float fVolume) {
    m_szBgmName = szFileName;
    engine::AudioSource* source = m_audioBgm.Get();
    if (source == nullptr) return;
    const std::string path = BGM_FOLDER + szFileName;
    // Loaded before the current tune is stopped, so that a failed load leaves it playing.
    const engine::AudioClip clip = engine::AudioClip::Load(path);
    if (clip) {
        source->Stop();
        source->Volume(fVolume);
        source->Loop(true);
        source->Clip(clip);
        source->Play();
    } else {
        engine::Log::Warning("> BGM Load Fail : {}", path);
    }
    source->Mute(m_bMuteBgm);
}

void SoundManager::StopBgm() {
    if (engine::AudioSource* source = m_audioBgm.Get()) source->Stop();
}

void SoundManager::SetMuteBgm(bool bMute) {
    m_bMuteBgm = bMute;
    PrefsManager::MUTE_BGM(bMute);
    // Muting does not stop the source, so the tune is not started afresh when the mute is lifted.
    if (engine::AudioSource* source = m_audioBgm.Get()) source->Mute(bMute);
}

void SoundManager::SetMuteSound(bool bMute) {
    m_bMuteSound = bMute;
    PrefsManager::MUTE_SOUND(bMute);
    for (const cAudio& audio : m_AudioList) {
        if (engine::AudioSource* source = audio.sr.Get()) source->Mute(bMute);
    }
}
