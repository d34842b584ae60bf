/*
 * Checks clip loading, sources and the mixer's backends without needing a sound card. The fixture
 * writes small sound files into a temporary folder and makes it the resource root, then each test
 * loads clips by path and plays them through sources. Playback is judged in three ways: by game
 * time with the null backend, by a recording backend that notes voices and volumes, and by SDL's
 * dummy driver. A test that needs another backend installs it in the shared mixer before its
 * sources play.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

// Writes the lowest byte first, as WAV requires: 44100 is 0xAC44 and goes out in four bytes as 44
// AC 00 00. At most 4 bytes may be asked for, the width of the value.
void WriteLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV of silence.
void WriteWav(const fs::path& file, int rate, int channels, int frames) {
    std::ofstream out(file, std::ios::binary);
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    WriteLe(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);  // PCM
    WriteLe(out, static_cast<std::uint32_t>(channels), 2);
    WriteLe(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 8000 Hz mono gives 16000 and 2, and 44100 Hz stereo
    // gives 176400 and 4.
    WriteLe(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    WriteLe(out, static_cast<std::uint32_t>(channels * 2), 2);
    WriteLe(out, 16, 2);
    out.write("data", 4);
    WriteLe(out, data, 4);
    out << std::string(data, '\0');
}

// A headless game whose resources are a few clips made for the test.
class Audio : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_root = fs::path(testing::TempDir()) / ("tekko-audio-" + std::to_string(::getpid()));
        const fs::path sound = m_root / "Sound";
        fs::create_directories(sound / "Bgm");
        WriteWav(sound / "Beep.wav", 8000, 1, 4000);                 // 0.5 s
        WriteWav(sound / "Bgm" / "Bgm_Lobby.wav", 44100, 2, 11025);  // 0.25 s
        fs::copy_file(fs::path(TEKKO_TEST_FIXTURES) / "audio" / "Chime.ogg", sound / "Chime.ogg",
                      fs::copy_options::overwrite_existing);
        std::ofstream(sound / "Broken.wav") << "RIFF\x10\0\0\0WAVEfmt garbage";
        std::ofstream(sound / "Notes.txt") << "not a sound";
        std::ofstream(sound / "Cut.ogg") << "OggS";
        engine::Resources::Root(m_root.string());
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code passed in, a failed removal is reported there instead of thrown, so
        // leftover files do not fail the test.
        fs::remove_all(m_root, ec);
    }

    // The source belongs to its new Speaker object, not to the caller, so the reference must not
    // be used once that object is destroyed. Nothing plays until the caller says so.
    AudioSource& NewSource(const std::string& clip, bool loop = false) {
        auto* source = engine::NewObject("Speaker").AddComponent<AudioSource>();
        source->Clip(AudioClip::Load(clip));
        source->Loop(loop);
        return *source;
    }

    testing_support::HeadlessGame m_game;  // resources are set after it
    fs::path m_root;
};

struct LengthCase {
    const char* path;
    const char* name;
    float length;
};

TEST_F(Audio, ClipLengthComesFromTheFileWithoutADevice) {
    ASSERT_FALSE(AudioMixer::Get().HasDevice());
    for (const LengthCase& c :
         {LengthCase{"Sound/Beep", "Beep", 0.5f}, LengthCase{"Sound/Beep.wav", "Beep", 0.5f},
          LengthCase{"Sound/Bgm/Bgm_Lobby", "Bgm_Lobby", 0.25f},
          LengthCase{"Sound/Chime", "Chime", 0.3f}}) {
        const AudioClip clip = AudioClip::Load(c.path);
        ASSERT_TRUE(clip.Valid()) << c.path;
        EXPECT_EQ(clip.Name(), c.name);
        EXPECT_NEAR(clip.Length(), c.length, 1e-4) << c.path;
    }
    // Loaded once: the same clip comes back.
    EXPECT_EQ(AudioClip::Load("Sound/Beep"), AudioClip::Load("Sound/Beep"));
}

TEST_F(Audio, MissingOrUnreadableClipsAreLoggedOnceAndEmpty) {
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c : {Case{"Sound/Nothing", "not found"}, Case{"../Sound/Beep", "not found"},
                          Case{"Sound/Broken", "unreadable"}, Case{"Sound/Notes.txt", "unreadable"},
                          Case{"Sound/Cut", "unreadable"}}) {
        engine::LogCapture log;
        const AudioClip clip = AudioClip::Load(c.path);
        // The second load must stay quiet: the capture is new for each case, and the count of
        // errors below has to be exactly one.
        AudioClip::Load(c.path);
        EXPECT_FALSE(clip.Valid()) << c.path;
        EXPECT_EQ(clip.Length(), 0.0f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.path;
        EXPECT_TRUE(log.Contains(c.message)) << c.path;
        EXPECT_TRUE(log.Contains(c.path)) << c.path;
    }
    AudioSource& source = NewSource("Sound/Nothing");
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, NullBackendPlaysForTheClipLengthInGameTime) {
    AudioSource& source = NewSource("Sound/Beep");
    m_game.RunFrames(3);
    source.Play();
    const double start = engine::Time::GameTime();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_TRUE(m_game.RunUntil([&] { return !source.IsPlaying(); }));
    const double heard = engine::Time::GameTime() - start;
    EXPECT_GE(heard, 0.5);
    // The end is noticed only when a frame runs, so up to one step may be added to the half
    // second. The small extra allows for rounding.
    EXPECT_LT(heard, 0.5 + engine::Time::FixedDeltaTime() + 1e-6);

    // A second Play starts over; game time stands still while the game is paused.
    source.Play();
    // A frame is 0.02 s, so 20 frames use 0.4 s of the 0.5 s clip. After the restart, the 100
    // paused frames add nothing, the next 20 reach 0.4 s, and 6 more reach 0.52 s, past the end.
    // Without the restart it would have ended sooner.
    m_game.RunFrames(20);
    source.Play();
    engine::Time::TimeScale(0.0f);
    m_game.RunFrames(100);
    EXPECT_TRUE(source.IsPlaying());
    engine::Time::TimeScale(1.0f);
    m_game.RunFrames(20);
    EXPECT_TRUE(source.IsPlaying());
    m_game.RunFrames(6);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, LoopingPlaysUntilStopped) {
    AudioSource& source = NewSource("Sound/Beep", true);
    source.Mute(true);  // muted, it keeps time all the same
    source.Play();
    m_game.RunFrames(500);  // ten seconds
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();  // twice is harmless
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, OneShotsPlayOnTopAndStopWithTheSource) {
    AudioSource& source = NewSource("Sound/Bgm/Bgm_Lobby");  // 0.25 s
    source.PlayOneShot(AudioClip::Load("Sound/Beep"));
    EXPECT_EQ(source.Clip().Name(), "Bgm_Lobby");
    source.Play();
    // Fifteen frames are 0.3 s, between the clip's 0.25 s and the one-shot's 0.5 s, so only the
    // one-shot can keep the source playing.
    m_game.RunFrames(15);  // past the clip, within the one-shot
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

// Remembers every voice that plays and the volume it is heard at.
class RecordingBackend final : public engine::AudioBackend {
  public:
    std::map<engine::VoiceId, float> voices;

    bool Prepare(const engine::AudioClipData&) override { return true; }
    bool Play(engine::VoiceId voice, const engine::AudioClipData&, float volume, bool) override {
        voices[voice] = volume;
        return true;
    }
    void Stop(engine::VoiceId voice) override { voices.erase(voice); }
    // A voice counts as playing until Stop removes it. No voice here ends by itself when its clip
    // runs out.
    bool IsPlaying(engine::VoiceId voice) const override { return voices.contains(voice); }
    void Volume(engine::VoiceId voice, float volume) override {
        // Writing through the map's index would add an unknown voice, so a volume for a stopped
        // one is dropped.
        if (voices.contains(voice)) voices[voice] = volume;
    }
    // Volumes come in the order of their voice ids, not of their loudness, which the tests with
    // two voices rely on.
    std::vector<float> Heard() const {
        std::vector<float> heard;
        for (const auto& [voice, volume] : voices) heard.push_back(volume);
        return heard;
    }
};

TEST_F(Audio, VolumeAndMuteAreHeardAtOnce) {
    auto recording = std::make_unique<RecordingBackend>();
    // The reference is taken before the pointer is moved away. The object stays where it is, now
    // owned by the mixer, so the reference holds while this backend is installed.
    RecordingBackend& backend = *recording;
    AudioMixer::Get().Backend(std::move(recording));
    AudioSource& source = NewSource("Sound/Beep", true);
    source.Volume(0.3f);
    source.Play();
    EXPECT_EQ(backend.Heard(), (std::vector<float>{0.3f}));
    source.Mute(true);
    source.Volume(0.8f);
    EXPECT_EQ(backend.Heard(), (std::vector<float>{0.0f}));
    source.Mute(false);
    EXPECT_EQ(backend.Heard(), (std::vector<float>{0.8f}));
    source.Volume(2.0f);
    // The source's volume of 2 is capped at 1, and the one-shot's 0.5 is scaled by that: 1 * 0.5
    // is 0.5. Scaling by the uncapped 2 would give 1.
    source.PlayOneShot(AudioClip::Load("Sound/Chime"), 0.5f);
    EXPECT_EQ(backend.Heard(), (std::vector<float>{1.0f, 0.5f}));
}

TEST_F(Audio, DisablingOrDestroyingTheSourceStopsIt) {
    auto recording = std::make_unique<RecordingBackend>();
    RecordingBackend& backend = *recording;
    AudioMixer::Get().Backend(std::move(recording));
    AudioSource& first = NewSource("Sound/Beep", true);
    first.Play();
    first.PlayOneShot(first.Clip());
    first.Enabled(false);
    EXPECT_TRUE(backend.voices.empty());
    {
        engine::LogCapture log;
        first.Play();  // a disabled source does not play
        EXPECT_TRUE(backend.voices.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }

    AudioSource& second = NewSource("Sound/Beep", true);
    second.Play();
    ASSERT_EQ(backend.voices.size(), 1u);
    engine::Destroy(&second.gameObject());
    // The voice is looked for only after a frame has run, which gives the destruction time to take
    // effect.
    m_game.RunFrames(1);
    EXPECT_TRUE(backend.voices.empty());
}

TEST_F(Audio, WithoutAnAudioDeviceItWarnsOnceAndStaysSilent) {
    // A driver name SDL does not know makes opening fail even on a machine with sound. The hint is
    // global to the process, so it is reset right after the attempt.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    engine::LogCapture log;
    EXPECT_FALSE(AudioMixer::Get().UseDevice());
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_FALSE(AudioMixer::Get().HasDevice());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.Lines().size(), 1u);

    AudioSource& source = NewSource("Sound/Beep");
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

// SDL's dummy driver mixes without a sound card, so the device path runs here too.
TEST_F(Audio, DeviceBackendPlaysStopsAndAddsChannels) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const bool opened = AudioMixer::Get().UseDevice();
    // Reset before the skip below can leave the test, or the dummy driver would stay chosen for
    // later ones.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver";
    auto* device = dynamic_cast<engine::SdlAudioBackend*>(&AudioMixer::Get().Backend());
    ASSERT_NE(device, nullptr);

    std::vector<AudioSource*> sources;
    // Four sources more than there are channels force the backend to add some once they all play.
    // They loop so that none ends by itself and frees a channel before the checks.
    for (int i = 0; i < device->ChannelCount() + 4; ++i) {
        sources.push_back(&NewSource(i % 2 == 0 ? "Sound/Beep" : "Sound/Chime", true));
    }
    for (AudioSource* source : sources) source->Play();
    for (AudioSource* source : sources) EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(device->ChannelCount(), static_cast<int>(sources.size()));
    sources[0]->Volume(0.3f);
    sources[0]->Stop();
    EXPECT_FALSE(sources[0]->IsPlaying());
    EXPECT_TRUE(sources[1]->IsPlaying());
    // A restarted source takes the freed channel; the stopped voice stays stopped.
    sources[0]->Play();
    EXPECT_TRUE(sources[0]->IsPlaying());
}

}  // namespace
