/*
 * Plays voices on SDL_mixer channels, with decoded chunks cached by file. Two tables tie voices to
 * channels: one gives the last voice started on each channel, the other the channel of each voice,
 * and Play must update both together. A finished voice keeps its entry until its channel is
 * reused, so IsPlaying also asks the mixer.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kFirstChannels = 16;

// Scales to SDL_mixer's 0..128 and rounds to the nearest step: 0.7 gives 89.6, which becomes 90.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("# no audio device, sound is off : {}", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("# no audio device, sound is off : {}", Mix_GetError());
        // Undoes the successful init above, as no object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Missing Ogg support is no reason to give up the device, since WAV clips need no decoder
    // library.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning("# Ogg clips cannot be played : {}", Mix_GetError());
    }
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::SdlAudioBackend() {
    // Sized by the count the mixer reports, so every channel number has a slot; 0 means no voice
    // has used it yet.
    m_channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels read straight from the chunks' samples, so they must halt before the chunks are
    // freed.
    Mix_HaltChannel(-1);
    for (const auto& [file, chunk] : m_chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const AudioClipData& clip) {
    const auto found = m_chunks.find(clip.file);
    if (found != m_chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
    if (chunk == nullptr)
        Log::Error("# audio clip unreadable : {} ({})", clip.path, Mix_GetError());
    // A failed load is stored as nullptr, so the file is not tried or reported again.
    m_chunks.emplace(clip.file, chunk);
    return chunk;
}

bool SdlAudioBackend::Prepare(const AudioClipData& clip) {
    return Chunk(clip) != nullptr;
}

int SdlAudioBackend::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    // Every channel is busy: double them rather than cut a sound short.
    const int count = static_cast<int>(m_channelVoices.size());
    // With 16 busy channels this asks for 32; the new slots start without a voice.
    m_channelVoices.resize(static_cast<std::size_t>(Mix_AllocateChannels(count * 2)), 0);
    channel = Mix_GroupAvailable(-1);
    return channel;
}

bool SdlAudioBackend::Play(VoiceId voice, const AudioClipData& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (chunk == nullptr) return false;
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Error("# no free audio channel : {}", Mix_GetError());
        return false;
    }
    // The volume first, so that the start is not heard at the channel's previous volume.
    Mix_Volume(channel, MixerVolume(volume));
    // The argument counts repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("# cannot play {} : {}", clip.path, Mix_GetError());
        return false;
    }
    const VoiceId previous = m_channelVoices[static_cast<std::size_t>(channel)];
    // If voice 5 ended on channel 2 and voice 9 takes it over, a late Stop(5) would halt voice 9
    // were the old entry left.
    if (previous != 0) m_voiceChannels.erase(previous);
    m_channelVoices[static_cast<std::size_t>(channel)] = voice;
    m_voiceChannels[voice] = channel;
    return true;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    const auto found = m_voiceChannels.find(voice);
    return found == m_voiceChannels.end() ? -1 : found->second;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::Volume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace engine
