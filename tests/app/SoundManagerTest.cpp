/*
 * Runs SoundManager in a headless game and checks which clips it starts, on which channel and how
 * loud. SoundGame puts a recording backend into the shared AudioMixer and then fetches the
 * manager, so starts and volumes land in the recorder while a null backend keeps the time. Tests
 * step frames until voices run out, then read the manager's channel list and the recorder side by
 * side. The mute switches are also followed into PrefsManager, which stores them.
 */
#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/PrefsManager.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "support/HeadlessGame.h"

using engine::AudioSource;

namespace {

// Keeps time like the null backend and notes every start and what is heard of each voice.
class RecordingBackend final : public engine::AudioBackend {
  public:
    std::vector<std::string> started;  // clip names, in order
    // Holds the last volume sent for each voice. Entries stay after Stop, and rbegin() gives the
    // voice with the highest id, whether or not it still plays.
    std::map<engine::VoiceId, float> heard;

    bool Prepare(const engine::AudioClipData& clip) override { return m_null.Prepare(clip); }
    bool Play(engine::VoiceId voice, const engine::AudioClipData& clip, float volume,
              bool loop) override {
        // Noted before the null backend answers, so a start counts even if Play returns false.
        started.push_back(clip.name);
        heard[voice] = volume;
        return m_null.Play(voice, clip, volume, loop);
    }
    void Stop(engine::VoiceId voice) override { m_null.Stop(voice); }
    bool IsPlaying(engine::VoiceId voice) const override { return m_null.IsPlaying(voice); }
    void Volume(engine::VoiceId voice, float volume) override { heard[voice] = volume; }

    int Starts(const std::string& name) const {
        return static_cast<int>(std::count(started.begin(), started.end(), name));
    }

  private:
    engine::NullAudioBackend m_null;
};

// The sound manager with the game's clips, its sound recorded.
struct SoundGame {
    testing_support::HeadlessGame game;
    // Not owned: the mixer takes the backend over, and this pointer is good only while the mixer
    // keeps it.
    RecordingBackend* backend;
    SoundManager* sound;

    // The game member is built before this body runs, so the backend goes into a mixer with a game
    // already up. The raw pointer has to be taken before the move empties the unique_ptr.
    SoundGame() {
        auto recording = std::make_unique<RecordingBackend>();
        backend = recording.get();
        engine::AudioMixer::Get().Backend(std::move(recording));
        sound = SoundManager::instance();
    }
    // Channels are numbered by their place in AudioList(). at() throws on an index past the end,
    // so a channel that was never made fails the test at once.
    AudioSource& Channel(std::size_t i) const { return *sound->AudioList().at(i).sr.Get(); }
};

}  // namespace

TEST(SoundManager, EverySoundTheGameNamesHasAClip) {
    testing_support::HeadlessGame game;
    // Capturing starts before the manager is fetched, so errors logged while it loads its clips
    // are counted at the end too.
    engine::LogCapture log;
    SoundManager* sound = SoundManager::instance();
    ASSERT_EQ(sound->audioClips.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        // Slots 6 and 7 are kept in the table without a clip, so the numbers of the later sounds
        // stay in step with their index.
        const bool unused = i == 6 || i == 7;
        EXPECT_EQ(sound->audioClips[i].Valid(), !unused) << i;
        if (!unused) {
            EXPECT_GT(sound->audioClips[i].Length(), 0.05f) << i;
        }
    }
    for (const char* name : {"Lobby", "1", "2", "3", "4", "5"}) {
        const auto clip =
            engine::AudioClip::Load(std::string(SoundManager::BGM_FOLDER) + "Bgm_" + name);
        // Loops long enough not to grate, in stereo at the mixer's rate.
        EXPECT_GT(clip.Length(), 20.0f) << name;
        std::string error;
        // Data() is followed only for a valid clip. A missing tune gives an empty optional
        // instead, and the ASSERT below then names it.
        const auto info =
            clip ? engine::AudioFileInfo::Read(clip.Data()->file, error) : std::nullopt;
        ASSERT_TRUE(info.has_value()) << name << ": " << error;
        EXPECT_EQ(info->sampleRate, 44100) << name;
        EXPECT_EQ(info->channels, 2) << name;
    }
    EXPECT_GT(engine::AudioClip::Load(SoundManager::GRAP_CLIP_PATH).Length(), 0.1f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(SoundManager, AnIdleChannelOfTheSameSoundPlaysItAgain) {
    SoundGame s;
    s.sound->PlaySound(eSound::DEAD, 0.5f);
    // The gap of five frames makes the first voice end before the second, which gives a moment
    // with channel 0 idle and channel 1 still busy.
    s.game.RunFrames(5);
    s.sound->PlaySound(eSound::DEAD, 0.5f);
    ASSERT_EQ(s.sound->AudioList().size(), 2u);
    EXPECT_TRUE(s.Channel(0).IsPlaying());
    EXPECT_TRUE(s.Channel(1).IsPlaying());

    ASSERT_TRUE(s.game.RunUntil([&] { return !s.Channel(0).IsPlaying(); }));
    EXPECT_TRUE(s.Channel(1).IsPlaying());
    // Channel 0 is taken again and its volume goes from 0.5 to 0.4. The recorder counts three
    // starts on two channels.
    s.sound->PlaySound(eSound::DEAD, 0.4f);
    EXPECT_EQ(s.sound->AudioList().size(), 2u);
    EXPECT_TRUE(s.Channel(0).IsPlaying());
    EXPECT_FLOAT_EQ(s.Channel(0).Volume(), 0.4f);
    EXPECT_EQ(s.backend->Starts("Dead"), 3);
}

TEST(SoundManager, FromTenChannelsOnIdleOnesAreReusedRoundRobin) {
    SoundGame s;
    // Looping sounds never run out, so all ten channels stay busy until a test stops one.
    for (int i = 0; i < SoundManager::MAX_SOUNDSOURCE; ++i)
        s.sound->PlaySoundLoop(eSound::UI_READY, 1);
    ASSERT_EQ(s.sound->AudioList().size(), 10u);
    s.sound->PlaySoundLoop(eSound::UI_READY, 1);  // every channel busy: one more
    ASSERT_EQ(s.sound->AudioList().size(), 11u);

    s.Channel(3).Stop();
    // A different sound may take over an idle channel once there are ten or more. Channel 3 held a
    // looping UI_READY, so its id and its loop flag must both change.
    s.sound->PlaySound(eSound::EXPLODE, 0.5f);
    EXPECT_EQ(s.sound->AudioList().size(), 11u);
    EXPECT_EQ(s.sound->AudioList()[3].eId, eSound::EXPLODE);
    EXPECT_TRUE(s.Channel(3).IsPlaying());
    EXPECT_FALSE(s.Channel(3).Loop());

    // The search goes on after the channel last taken.
    s.Channel(1).Stop();
    // Channels 1 and 5 are both idle and 3 was taken last, so the search meets 5 first. A search
    // from the front would pick 1 and fail here.
    s.Channel(5).Stop();
    s.sound->PlaySound(eSound::ACQUIRE, 0.5f);
    EXPECT_EQ(s.sound->AudioList()[5].eId, eSound::ACQUIRE);
    EXPECT_EQ(s.sound->AudioList()[1].eId, eSound::UI_READY);
    EXPECT_EQ(s.sound->AudioList().size(), 11u);
}

TEST(SoundManager, ASoundAskedForOnceDoesNotLoopOnAChannelThatLooped) {
    SoundGame s;
    s.sound->PlaySoundLoop(eSound::UI_START, 0.5f);
    s.sound->StopSound(eSound::UI_START);
    EXPECT_FALSE(s.Channel(0).IsPlaying());
    s.sound->PlaySound(eSound::UI_START, 0.5f);
    EXPECT_FALSE(s.Channel(0).Loop());
    // If the loop flag had stayed on, the channel would never fall idle and RunUntil would give up
    // at its limit of 100.
    EXPECT_TRUE(s.game.RunUntil([&] { return !s.Channel(0).IsPlaying(); }, 100));
}

TEST(SoundManager, UnknownOrUnusedSoundsPlayNothing) {
    SoundGame s;
    engine::LogCapture log;
    // 6 is inside the table but has no clip, while 40 lies past its 17 slots. Both must end in a
    // log line without a channel being added.
    s.sound->PlaySound(static_cast<eSound>(6), 1.0f);
    s.sound->PlaySound(static_cast<eSound>(40), 1.0f);
    EXPECT_TRUE(s.sound->AudioList().empty());
    EXPECT_TRUE(log.Contains("# no clip for sound 6"));
    EXPECT_TRUE(log.Contains("# no clip for sound 40"));
}

TEST(SoundManager, MutedEffectsPlayNothingAndUnmutingReachesEveryChannel) {
    SoundGame s;
    const engine::AudioClip rope = engine::AudioClip::Load(SoundManager::GRAP_CLIP_PATH);
    s.sound->PlaySoundLoop(eSound::UI_READY, 0.8f);
    s.sound->SetMuteSound(true);
    EXPECT_TRUE(PrefsManager::MUTE_SOUND());
    EXPECT_TRUE(s.Channel(0).Mute());
    EXPECT_FALSE(s.sound->GrapSource()->Mute());  // the rope asks the switch itself

    // Taken after the loop has started, so the count must stand still while two more sounds are
    // asked for.
    const auto starts = s.backend->started.size();
    s.sound->PlaySound(eSound::DEAD, 1.0f);
    s.sound->PlayGrapSound(rope, 1.0f);
    EXPECT_EQ(s.backend->started.size(), starts);
    EXPECT_EQ(s.sound->AudioList().size(), 1u);
    EXPECT_FALSE(s.sound->GrapSource()->IsPlaying());

    s.sound->SetMuteSound(false);
    EXPECT_FALSE(PrefsManager::MUTE_SOUND());
    EXPECT_FALSE(s.Channel(0).Mute());
    s.sound->PlayGrapSound(rope, 0.5f);
    EXPECT_TRUE(s.sound->GrapSource()->IsPlaying());
    // The rope's volume is scaled by 0.3: 0.5 asked for becomes 0.15.
    EXPECT_FLOAT_EQ(s.sound->GrapSource()->Volume(), 0.15f);
}

TEST(SoundManager, StoredSwitchesApplyFromTheStart) {
    testing_support::HeadlessGame game;
    // Both switches are stored before the manager is fetched, and no setter is called on it, so
    // what it reports can only come from the prefs.
    PrefsManager::MUTE_BGM(true);
    PrefsManager::MUTE_SOUND(true);
    SoundManager* sound = SoundManager::instance();
    EXPECT_TRUE(sound->MUTE_BGM());
    EXPECT_TRUE(sound->MUTE_SOUND());
    EXPECT_TRUE(sound->BgmSource()->Mute());
}

TEST(SoundManager, MutedMusicKeepsTimeSilently) {
    SoundGame s;
    s.sound->SetMuteBgm(true);
    EXPECT_TRUE(PrefsManager::MUTE_BGM());
    s.sound->PlayBgm("1");
    EXPECT_TRUE(s.sound->BgmSource()->IsPlaying());
    EXPECT_TRUE(s.sound->BgmSource()->Mute());
    // Muted music is a running voice at volume zero. Stopping it instead would lose its place in
    // the tune.
    EXPECT_EQ(s.backend->heard.rbegin()->second, 0.0f);

    s.sound->SetMuteBgm(false);
    EXPECT_FALSE(PrefsManager::MUTE_BGM());
    EXPECT_FLOAT_EQ(s.backend->heard.rbegin()->second, SoundManager::BGM_VOLUME);
}

TEST(SoundManager, MusicByShortNameIsNotRestartedAndAMissingTuneKeepsTheMusic) {
    SoundGame s;
    AudioSource* bgm = s.sound->BgmSource();
    s.sound->PlayBgm("Lobby");
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_TRUE(bgm->Loop());
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.3f);
    EXPECT_EQ(bgm->Clip().Name(), "Bgm_Lobby");
    s.game.RunFrames(50);
    s.sound->PlayBgm("Lobby");
    EXPECT_EQ(s.backend->Starts("Bgm_Lobby"), 1);

    engine::LogCapture log;
    // A failed load still changes BgmName() but leaves the old clip playing. Asking for "Lobby"
    // afterwards must therefore be judged by the clip that plays: comparing with the name "Bgm_9"
    // would restart it.
    s.sound->PlayBgm("9");
    EXPECT_TRUE(log.Contains("> BGM Load Fail : Sound/Bgm/Bgm_9"));
    EXPECT_EQ(s.sound->BgmName(), "Bgm_9");
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->Clip().Name(), "Bgm_Lobby");
    s.sound->PlayBgm("Lobby");  // still the tune that plays
    EXPECT_EQ(s.backend->Starts("Bgm_Lobby"), 1);

    s.sound->PlayBgm("2");
    EXPECT_EQ(bgm->Clip().Name(), "Bgm_2");
    EXPECT_EQ(s.backend->Starts("Bgm_2"), 1);
    s.sound->StopBgm();
    EXPECT_FALSE(bgm->IsPlaying());
    s.sound->PlayBgm("2");  // stopped, so started again
    EXPECT_EQ(s.backend->Starts("Bgm_2"), 2);
}
