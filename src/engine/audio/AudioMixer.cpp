/*
 * Turns resource paths into cached clips and passes voices on to the one backend in use. LoadClip
 * finds the file, measures it without a device and has the backend prepare it; Play then numbers a
 * new voice, and that number is the handle for stopping, asking and volume. The cache belongs to
 * the mixer rather than the backend, so clips outlive a change of backend.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// "Sound/Bgm/Bgm_Lobby.ogg" is cut after the last slash to "Bgm_Lobby.ogg", then loses its last 4
// characters and becomes "Bgm_Lobby".
std::string ClipName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const char* ext : {".wav", ".ogg"}) {
        if (name.ends_with(ext)) name.resize(name.size() - 4);
    }
    return name;
}

// Resources tries text extensions only; sounds are found by their own.
std::optional<std::string> FindSoundFile(const std::string& path) {
    // The path as given goes first, then .wav before .ogg, so the .wav wins when both exist.
    for (const char* ext : {"", ".wav", ".ogg"}) {
        const std::string wanted = path + ext;
        auto file = Resources::FullPath(wanted);
        // A file found under some other extension does not end in the wanted name and is passed
        // over.
        if (file && file->ends_with(wanted)) return file;
    }
    return std::nullopt;
}

}  // namespace

AudioMixer::AudioMixer() : m_backend(std::make_unique<NullAudioBackend>()) {}

AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Get() {
    return Engine::Current().Service<AudioMixer>();
}

bool AudioMixer::UseDevice() {
    if (m_bDevice) return true;
    auto device = SdlAudioBackend::Open();
    if (!device) return false;
    // Clips cached earlier were prepared by the old backend; the SDL one decodes such a clip at
    // its first Play.
    m_backend = std::move(device);
    m_bDevice = true;
    return true;
}

void AudioMixer::UseNull() {
    Backend(nullptr);
}

void AudioMixer::Backend(std::unique_ptr<AudioBackend> backend) {
    // Voice ids are never reused, so a source still holding one of the old backend's
    // voices finds it stopped rather than someone else's.
    m_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    m_bDevice = false;
}

AudioClip AudioMixer::LoadClip(const std::string& path) {
    const auto found = m_clips.find(path);
    if (found != m_clips.end()) return found->second;
    AudioClip clip(Read(path));
    // The key is the path as asked for, so "Bgm_Lobby" and "Bgm_Lobby.wav" become two clips that
    // compare unequal even when they share one file.
    m_clips.emplace(path, clip);
    return clip;
}

std::shared_ptr<const AudioClipData> AudioMixer::Read(const std::string& path) {
    const auto file = FindSoundFile(path);
    if (!file) {
        Log::Error("# audio clip not found : {}", path);
        return nullptr;
    }
    std::string error;
    const auto info = AudioFileInfo::Read(*file, error);
    if (!info) {
        Log::Error("# audio clip unreadable : {} ({})", path, error);
        return nullptr;
    }
    auto data = std::make_shared<AudioClipData>();
    data->path = path;
    data->name = ClipName(path);
    data->file = *file;
    data->length = info->length;
    // Comes last because the backend needs the file and path filled in; a refusal leaves the clip
    // empty.
    if (!m_backend->Prepare(*data)) return nullptr;
    return data;
}

VoiceId AudioMixer::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip) return 0;
    // Counts up before use, so the first voice is 1 and 0 stays free; a refused start uses up its
    // number too.
    const VoiceId voice = ++m_nLastVoice;
    return m_backend->Play(voice, *clip.Data(), volume, loop) ? voice : 0;
}

void AudioMixer::Stop(VoiceId voice) {
    if (voice != 0) m_backend->Stop(voice);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    return voice != 0 && m_backend->IsPlaying(voice);
}

void AudioMixer::Volume(VoiceId voice, float volume) {
    if (voice != 0) m_backend->Volume(voice, volume);
}

}  // namespace engine
