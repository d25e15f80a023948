/*
 * Drives a SoundController on a headless engine and checks its effects, music channels, volumes
 * and teardown. Effect starts are queued on the engine's sound manager and only run in the
 * engine's Frame. Music calls act on the sound at once, and the controller's Update moves each
 * track's fade level by its rate times the elapsed frame time. The fixture writes the WAV files,
 * fakes the millisecond clock, pauses the device so only Mix advances it, and journals DirectSound
 * calls so PlayCalls can count buffer starts. Volumes are bound to the g_music_volume and
 * g_sound_volume console variables, which outlive a controller.
 */
#include "framework/SoundController.h"
#include "content/formats/WavWriter.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/dsound/SoundBuffer_DS7.h"
#include "engine/sound/dsound/SoundSystem_DS7.h"
#include "engine/sound/dsound/Sound_DS7.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "platform/dsound/testing/DirectSoundHooks.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using GameFramework::SoundController;
using OrvaneEngine::Sound;

namespace
{

constexpr std::uint32_t shotId = 5;
constexpr std::uint32_t trackA = 0;
constexpr std::uint32_t trackB = 1;
// Names as the controller takes them: backslashed and relative to the data folder that WriteTone
// writes under.
const char* const shotFile = "audio\\shot.wav";
const char* const fileA = "music\\a.wav";
const char* const fileB = "music\\b.wav";
// Sample value of the music files: a steady level whose gain is easy to read
// back from the mix.
constexpr std::int16_t musicLevel = 16000;

// A headless engine whose sound device stands still between frames (only Mix
// moves its voices), a frame clock that moves 0.1 s per frame, a half-second
// effect and two one-second music loops. No test reads a pixel: the engine's
// frames draw behind the drawing seam.
class SoundControllerTest : public corvellan::test::EngineTestFixture
{
protected:
    const d3d7::testing::DrawingSeam drawNothing{d3d7::testing::Drawing::Nothing};

    // Turns on the journal that PlayCalls reads. The three tones are written before any test calls
    // Begin, so the engine finds them when sounds are made.
    void SetUp() override
    {
        win32::testing::SetFakeMilliseconds(1000);
        dsound::testing::SetJournalEnabled(true);
        WriteTone("data/audio/shot.wav", 11025, 8000);
        WriteTone("data/music/a.wav", 22050, musicLevel);
        WriteTone("data/music/b.wav", 22050, musicLevel);
    }

    // The controller goes first because its destructor hands its sounds back to the engine's sound
    // manager, which must still exist. Then the engine stops, and the journal and fake timer are
    // reset for the next test.
    void TearDown() override
    {
        controller.reset();
        Stop();
        dsound::testing::SetJournalEnabled(false);
        win32::testing::ResetMultimediaTimer();
    }

    // Every sample carries the same level, so the count alone sets the length.
    void WriteTone(const std::string& path, std::size_t samples, std::int16_t level)
    {
        const std::string bytes = corvellan::content::WavWriter::Simple(
            corvellan::content::WavFormat{}, corvellan::content::Samples16(std::vector<std::int16_t>(samples, level)));
        ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join(path), bytes));
    }

    // The engine with its device paused, and a controller with both volumes
    // at 1 unless asked otherwise.
    SoundController& Begin(float musicVolume = 1.0f, float soundVolume = 1.0f)
    {
        Start();
        // Skipped when the engine came up without a sound system.
        if (engine->soundSystem)
            dsound::testing::SetDevicePaused(Device(), true);
        controller = std::make_unique<SoundController>(engine.get(), musicVolume, soundVolume);
        return *controller;
    }

    dsound::IDirectSound* Device() const
    {
        // Only valid when the engine's sound system exists and is the DirectSound 7 one.
        return static_cast<OrvaneEngine::SoundSystem_DS7*>(engine->soundSystem.get())->GetDevice();
    }

    // One frame of the game: the clock moves on 0.1 s, the engine updates,
    // the controller fades, and the engine's frame runs the queued effects.
    void Step(int frames = 1)
    {
        // Each pass adds 100 ms to the fake clock, so ten Steps are one second of fades. Frame
        // runs last, so effects queued before the Step start within it.
        for (int i = 0; i < frames; ++i)
        {
            win32::testing::AdvanceFakeMilliseconds(100);
            engine->Update();
            controller->Update();
            engine->Frame(0);
        }
    }

    float Now() const { return engine->timerManager->GetFrameTimer()->GetTime(); }
    // Effect starts wait here until the engine's next Frame.
    std::uint32_t Queued() const { return engine->soundManager->GetCommandCount(); }

    // Entries sit in the order added: AddSound with three instances adds three in a row. at()
    // throws on a bad index.
    SoundController::SoundEntry& Effect(std::size_t index) { return *controller->GetSoundEntries().at(index); }

    // Throws rather than returning null, so a missing track fails the test instead of crashing it.
    SoundController::MusicEntry& Track(std::uint32_t trackId)
    {
        for (const auto& entry : controller->GetMusicEntries())
        {
            if (entry->trackId == trackId)
                return *entry;
        }
        throw std::runtime_error("no such track");
    }

    // Counts Play calls made on the sound's device buffer. This relies on the journal enabled in
    // SetUp and on the sound being a DirectSound 7 one.
    static std::size_t PlayCalls(Sound* sound)
    {
        dsound::IDirectSoundBuffer* buffer =
            static_cast<OrvaneEngine::Sound_DS7*>(sound)->GetTypedBuffer()->GetDeviceBuffer();
        std::size_t count = 0;
        for (const dsound::JournalEntry& entry : dsound::testing::GetJournal(buffer))
            count += entry.call == dsound::JournalCall::Play ? 1 : 0;
        return count;
    }

    // Mean magnitude of a tenth of a second of the device's output.
    float MixLevel() const
    {
        // 2205 samples is a tenth of a second at 22050 per second; each call moves the paused
        // device on by that much.
        const std::vector<std::int16_t> samples = dsound::testing::Mix(Device(), 2205);
        double sum = 0.0;
        for (std::int16_t sample : samples)
            sum += std::abs(static_cast<int>(sample));
        // Zero for an empty mix, so nothing is divided by zero.
        return samples.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(samples.size()));
    }

    void AddTracks()
    {
        controller->AddMusic(trackA, fileA, true);
        controller->AddMusic(trackB, fileB, true);
    }

    // Held by pointer so a test can destroy it and build another against the same engine.
    std::unique_ptr<SoundController> controller;
};

// Effects

TEST_F(SoundControllerTest, InstancesOfAnEffectTakeTurnsLeastRecentlyStartedFirst)
{
    // Three instances of one effect, each its own Sound.
    SoundController& sounds = Begin();
    sounds.AddSound(shotId, shotFile, false, 3);
    ASSERT_EQ(sounds.GetSoundEntries().size(), 3u);

    // At frame time 0 the request is still inside the start guard the message names, so it is
    // dropped, not queued. The Step after moves the clock 0.1 s past it.
    sounds.PlaySound(shotId);
    EXPECT_EQ(Queued(), 0u) << "nothing plays in the first 0.02 s of the frame clock";

    Step();
    // Each round starts one more instance. The shot lasts half a second and three rounds take 0.3
    // s, so every earlier instance still plays when the next one starts.
    for (std::size_t started = 0; started < 3; ++started)
    {
        SCOPED_TRACE(started);
        sounds.PlaySound(shotId);
        EXPECT_EQ(Effect(started).sound->GetState(), Sound::Stopped) << "queued for the engine's frame";
        Step();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Effect(i).sound->GetState(), i <= started ? Sound::Playing : Sound::Stopped) << i;
    }
    EXPECT_NE(Effect(0).sound, Effect(1).sound);
    EXPECT_NE(Effect(1).sound, Effect(2).sound);

    // The fourth start goes to the instance started first.
    const std::size_t playsBefore = PlayCalls(Effect(0).sound);
    sounds.PlaySound(shotId);
    EXPECT_FLOAT_EQ(Effect(0).lastStart, Now());
    Step();
    EXPECT_EQ(PlayCalls(Effect(0).sound), playsBefore + 1);
}

TEST_F(SoundControllerTest, TwoRequestsWithinTheGuardStartOnce)
{
    SoundController& sounds = Begin();
    sounds.AddSound(shotId, shotFile, false, 2);
    Step();
    // Both requests come at the same frame time, so the second falls inside the guard: one command
    // is queued and the second instance stays stopped.
    sounds.PlaySound(shotId);
    sounds.PlaySound(shotId);
    EXPECT_EQ(Queued(), 1u);
    Step();
    EXPECT_EQ(Effect(0).sound->GetState(), Sound::Playing);
    EXPECT_EQ(Effect(1).sound->GetState(), Sound::Stopped);
}

TEST_F(SoundControllerTest, PlayingLoopIsNotRestartedButItsStartMovesOn)
{
    SoundController& sounds = Begin();
    sounds.AddSound(shotId, shotFile, true, 1);
    Step();
    sounds.PlaySound(shotId);
    Step();
    ASSERT_EQ(Effect(0).sound->GetState(), Sound::Playing);
    const std::size_t plays = PlayCalls(Effect(0).sound);

    Step();
    // Asking for a loop that is playing queues nothing and calls Play no more, yet lastStart takes
    // the current time.
    sounds.PlaySound(shotId);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_FLOAT_EQ(Effect(0).lastStart, Now());
    Step();
    EXPECT_EQ(PlayCalls(Effect(0).sound), plays);
    EXPECT_EQ(Effect(0).sound->GetState(), Sound::Playing);
}

TEST_F(SoundControllerTest, EffectsStillStartAfterALongSession)
{
    for (std::uint32_t instances : {1u, 3u})
    {
        SCOPED_TRACE(instances);
        SoundController& sounds = Begin();
        sounds.AddSound(shotId, shotFile, false, instances);
        // About 28 hours of play.
        win32::testing::AdvanceFakeMilliseconds(100000u * 1000u);
        Step();
        ASSERT_GT(Now(), 100000.0f);
        // instances + 2 requests cycle past every instance. Ten Steps between them give a second,
        // so the half-second shot has ended each time and every request queues.
        for (std::uint32_t request = 0; request < instances + 2; ++request)
        {
            SCOPED_TRACE(request);
            sounds.PlaySound(shotId);
            EXPECT_EQ(Queued(), 1u);
            Step(10);
        }
        // Destroyed before the next row's Begin builds another.
        controller.reset();
    }
}

TEST_F(SoundControllerTest, StopLoopAndTempoReachEveryInstanceOfTheId)
{
    constexpr std::uint32_t otherId = 8;
    SoundController& sounds = Begin();
    sounds.AddSound(shotId, shotFile, false, 2);
    // Another id on the same file gets its own instance, Effect(2), after shotId's two.
    sounds.AddSound(otherId, shotFile, false, 1);
    Step();
    sounds.PlaySound(shotId);
    Step();
    sounds.PlaySound(shotId);
    sounds.PlaySound(otherId);
    Step();
    ASSERT_EQ(Effect(1).sound->GetState(), Sound::Playing);

    // Both setters reach both shotId instances and leave otherId's alone.
    sounds.SetSoundLooping(shotId, true);
    sounds.SetSoundTempo(shotId, 1.5f);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Effect(i).looping);
        EXPECT_TRUE(Effect(i).sound->GetLoop());
        EXPECT_FLOAT_EQ(Effect(i).sound->GetTempo(), 1.5f);
    }
    EXPECT_FALSE(Effect(2).sound->GetLoop());
    EXPECT_FLOAT_EQ(Effect(2).sound->GetTempo(), 1.0f);

    // The state is the first instance's, whatever the others do.
    engine->soundManager->Stop(Effect(0).sound, true);
    // Instance 0 is stopped straight through the sound manager while instance 1 plays, and
    // GetSoundState already reports Stopped.
    EXPECT_EQ(sounds.GetSoundState(shotId), SoundController::Stopped);
    // Instance 0 has the older lastStart, so this start goes to it.
    sounds.PlaySound(shotId);
    Step();
    EXPECT_EQ(sounds.GetSoundState(shotId), SoundController::Playing);
    // An id never added reads as Stopped.
    EXPECT_EQ(sounds.GetSoundState(99), SoundController::Stopped);

    // StopSound is queued like a start. At the frame both shotId instances stop and otherId's
    // plays on.
    sounds.StopSound(shotId);
    EXPECT_EQ(Effect(0).sound->GetState(), Sound::Playing) << "queued for the engine's frame";
    Step();
    EXPECT_EQ(Effect(0).sound->GetState(), Sound::Stopped);
    EXPECT_EQ(Effect(1).sound->GetState(), Sound::Stopped);
    EXPECT_EQ(Effect(2).sound->GetState(), Sound::Playing);
}

// Music

TEST_F(SoundControllerTest, FadeInRisesAtItsRate)
{
    SoundController& sounds = Begin();
    AddTracks();
    // Rate 0.5 per second: four Steps make 0.4 s and a level of 0.2, and the volume is that level
    // times the music volume of 1. Unlike effects, the track starts without waiting for a frame.
    sounds.PlayMusic(0, trackA, true, 0.5f);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Playing) << "music acts at once";
    EXPECT_FLOAT_EQ(Track(trackA).sound->GetVolume(), 0.0f);
    Step(4);
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.2f, 1e-4f);
    EXPECT_NEAR(Track(trackA).sound->GetVolume(), 0.2f, 1e-4f);
    // Twenty-one Steps in all: the level reaches 1 at the twentieth, is held there, and the fade
    // ends.
    Step(17);
    EXPECT_FLOAT_EQ(Track(trackA).fadeLevel, 1.0f);
    EXPECT_EQ(Track(trackA).fadeState, SoundController::NoFade);
}

TEST_F(SoundControllerTest, AnotherTrackPushesTheOldOneOutWithinASecond)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(0, trackA, true, 0.5f);
    Step(4);
    // At level 0.2 the channel passes to B at once, and A starts fading out to a stop.
    sounds.PlayMusic(0, trackB, true, 0.5f);
    ASSERT_NE(sounds.GetChannelEntry(0), nullptr);
    EXPECT_EQ(sounds.GetChannelEntry(0)->trackId, trackB);
    EXPECT_EQ(Track(trackA).fadeState, SoundController::FadeOutThenStop);

    // After one Step A has lost 0.1, a rate of 1 per second rather than the 0.5 asked for, while B
    // gains 0.05 at 0.5.
    Step();
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.1f, 1e-4f);
    EXPECT_NEAR(Track(trackB).fadeLevel, 0.05f, 1e-4f);
    EXPECT_EQ(Track(trackA).sound->GetState(), Sound::Playing);
    // Three Steps in all take A from 0.2 to 0 and stop it, and B reaches 0.15. From a full level
    // the same rate needs one second.
    Step(2);
    EXPECT_EQ(Track(trackA).sound->GetState(), Sound::Stopped);
    EXPECT_FLOAT_EQ(Track(trackA).fadeLevel, 0.0f);
    EXPECT_NEAR(Track(trackB).fadeLevel, 0.15f, 1e-4f);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Playing);
}

TEST_F(SoundControllerTest, AskingForThePlayingTrackChangesNothing)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(0, trackA, true, 0.5f);
    Step(4);
    const std::size_t plays = PlayCalls(Track(trackA).sound);
    // Asking again, with or without a fade, neither restarts the track nor touches its fade.
    sounds.PlayMusic(0, trackA, true, 0.5f);
    sounds.PlayMusic(0, trackA, false, 0.0f);
    EXPECT_EQ(PlayCalls(Track(trackA).sound), plays);
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.2f, 1e-4f);
    EXPECT_EQ(Track(trackA).fadeState, SoundController::FadeIn);
}

TEST_F(SoundControllerTest, TrackAskedForWhileFadingOutComesBack)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(0, trackA, false, 0.0f);
    Step();
    // Fade-out at rate 1 from full; one Step leaves the track partway down.
    sounds.StopAllMusic(true, 1.0f);
    Step();
    ASSERT_EQ(Track(trackA).fadeState, SoundController::FadeOutThenStop);

    const std::size_t plays = PlayCalls(Track(trackA).sound);
    // The fading track is started again: one more Play, level back to 0, fading in. Fifteen Steps
    // at 0.5 give 0.75.
    sounds.PlayMusic(0, trackA, true, 0.5f);
    EXPECT_EQ(PlayCalls(Track(trackA).sound), plays + 1);
    EXPECT_EQ(Track(trackA).fadeState, SoundController::FadeIn);
    EXPECT_FLOAT_EQ(Track(trackA).fadeLevel, 0.0f);
    Step(15);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Playing);
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.75f, 1e-4f);
}

TEST_F(SoundControllerTest, StopMusic)
{
    SoundController& sounds = Begin();
    AddTracks();
    // Channel 3 never had a track.
    sounds.StopMusic(3, true, 0.5f);
    EXPECT_EQ(sounds.GetMusicState(3), SoundController::Stopped) << "a channel never used";

    // Paused: stopped at once even when a fade is asked for.
    sounds.PlayMusic(0, trackA, false, 0.0f);
    sounds.PauseMusic(0, true, false, 0.0f);
    ASSERT_EQ(sounds.GetMusicState(0), SoundController::Paused);
    // A paused track stops at once, though a fade at 0.5 is asked for.
    sounds.StopMusic(0, true, 0.5f);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Stopped);

    // Playing: at once without a fade, at the rate with one.
    sounds.PlayMusic(1, trackB, false, 0.0f);
    sounds.StopMusic(1, false, 0.0f);
    EXPECT_EQ(sounds.GetMusicState(1), SoundController::Stopped);
    sounds.PlayMusic(1, trackB, false, 0.0f);
    // From full at 0.5 per second, 19 Steps leave 0.05 with the channel still playing, and two
    // more reach 0 and stop it.
    sounds.StopMusic(1, true, 0.5f);
    Step(19);
    EXPECT_EQ(sounds.GetMusicState(1), SoundController::Playing);
    EXPECT_NEAR(Track(trackB).fadeLevel, 0.05f, 1e-4f);
    Step(2);
    EXPECT_EQ(sounds.GetMusicState(1), SoundController::Stopped);
}

TEST_F(SoundControllerTest, StopDuringAFadeToAPauseStaysStopped)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(0, trackA, false, 0.0f);
    // A fade to a pause at 0.5; two Steps take it to 0.9.
    sounds.PauseMusic(0, true, true, 0.5f);
    Step(2);
    sounds.StopMusic(0, false, 0.0f);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Stopped);
    // Thirty Steps, 3 s, are well past the time the old fade to a pause would have needed.
    Step(30);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Stopped) << "the old fade must not pause it";
    // Resume-all without a fade.
    sounds.PauseAllMusic(false, false, 0.0f);
    Step();
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Stopped) << "a resume must not bring it back";
}

TEST_F(SoundControllerTest, PauseAllWithAFadeThenResumeFromSilence)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(1, trackB, false, 0.0f);
    sounds.PlayMusic(0, trackA, false, 0.0f);
    // Both tracks fade to a pause at 0.5 per second, reaching 0.9 after two Steps.
    sounds.PauseAllMusic(true, true, 0.5f);
    Step(2);
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.9f, 1e-4f);
    EXPECT_NEAR(Track(trackB).fadeLevel, 0.9f, 1e-4f);
    // Nineteen Steps leave 0.05 with both still playing; two more reach 0, pause both and end the
    // fade.
    Step(17);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Playing);
    Step(2);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Paused);
    EXPECT_EQ(sounds.GetMusicState(1), SoundController::Paused);
    EXPECT_EQ(Track(trackA).fadeState, SoundController::NoFade);

    // Resume with a fade: playing at once, starting from level 0 and rising 0.05 a Step.
    sounds.PauseAllMusic(false, true, 0.5f);
    EXPECT_EQ(sounds.GetMusicState(0), SoundController::Playing);
    EXPECT_EQ(sounds.GetMusicState(1), SoundController::Playing);
    EXPECT_FLOAT_EQ(Track(trackA).fadeLevel, 0.0f);
    Step();
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.05f, 1e-4f);

    // Resuming what plays, or pausing what is paused, does nothing.
    const std::size_t plays = PlayCalls(Track(trackA).sound);
    sounds.PauseMusic(0, false, false, 0.0f);
    EXPECT_EQ(PlayCalls(Track(trackA).sound), plays);
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.05f, 1e-4f);
}

TEST_F(SoundControllerTest, PausingATrackOnItsWayToAStop)
{
    const struct
    {
        const char* name;
        bool fade;
        int frames;
        std::uint32_t state;
    } cases[] = {
        {"without a fade: stopped at once", false, 0, SoundController::Stopped},
        {"with a fade: still fading out to a stop", true, 12, SoundController::Stopped},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        SoundController& sounds = Begin();
        AddTracks();
        sounds.PlayMusic(0, trackA, false, 0.0f);
        sounds.StopMusic(0, true, 1.0f);
        Step();
        // The track has faded to 0.9 at rate 1 on its way to a stop. With a fade at 0.5 it would
        // need 18 Steps to reach 0, yet it is stopped within 12, so the stop's rate of 1 keeps
        // going.
        sounds.PauseMusic(0, true, row.fade, 0.5f);
        EXPECT_EQ(Track(trackA).fadeState, SoundController::FadeOutThenStop) << "a stop is not turned into a pause";
        Step(row.frames);
        EXPECT_EQ(sounds.GetMusicState(0), row.state);
        // Destroyed before the next row's Begin.
        controller.reset();
    }
}

TEST_F(SoundControllerTest, UnknownTrackLeavesTheChannelAlone)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(0, trackA, false, 0.0f);
    // Track 77 is unknown: channel 0 keeps A, and A keeps playing without a fade.
    sounds.PlayMusic(0, 77, true, 0.5f);
    ASSERT_NE(sounds.GetChannelEntry(0), nullptr);
    EXPECT_EQ(sounds.GetChannelEntry(0)->trackId, trackA);
    EXPECT_EQ(Track(trackA).fadeState, SoundController::NoFade);
    Step(3);
    EXPECT_FLOAT_EQ(Track(trackA).fadeLevel, 1.0f);
    // An unknown track on an unused channel leaves the channel with no entry.
    sounds.PlayMusic(4, 77, false, 0.0f);
    EXPECT_EQ(sounds.GetChannelEntry(4), nullptr);
    EXPECT_EQ(sounds.GetMusicState(4), SoundController::Stopped);
}

// Volumes

TEST_F(SoundControllerTest, ConsoleValuesAreClampedAndAppliedAtTheNextFrame)
{
    // Both volumes start at 0.5.
    SoundController& sounds = Begin(0.5f, 0.5f);
    AddTracks();
    sounds.AddSound(shotId, shotFile, false, 1);
    sounds.PlayMusic(0, trackA, true, 0.5f);
    Step(4);
    // Console values out of range: 2 is held to 1 and -1 to 0, and both take effect at the next
    // Step.
    ASSERT_EQ(engine->config->Execute("g_music_volume 2"), OrvaneEngine::Config::ExecuteDone);
    ASSERT_EQ(engine->config->Execute("g_sound_volume -1"), OrvaneEngine::Config::ExecuteDone);
    Step();
    EXPECT_FLOAT_EQ(sounds.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds.GetSoundVolume(), 0.0f);
    EXPECT_NEAR(Track(trackA).sound->GetVolume(), Track(trackA).fadeLevel * 1.0f, 1e-6f);
    // Five Steps at 0.5 per second give a fade level of 0.25, and the track's volume is that times
    // the clamped music volume of 1.
    EXPECT_NEAR(Track(trackA).fadeLevel, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(Effect(0).sound->GetVolume(), 0.0f);
}

TEST_F(SoundControllerTest, SoundVolumeReachesEverySoundButMusic)
{
    SoundController& sounds = Begin();
    // Stands for a GUI sound: made by the sound manager, not the controller.
    Sound* gui = engine->soundManager->CreateSound(shotFile);
    AddTracks();
    sounds.AddSound(shotId, shotFile, false, 2);
    // The setters act at once, without a Step. The sound volume reaches the manager's own sound as
    // well as the controller's effects; the music volume reaches only the tracks.
    sounds.SetMusicVolume(0.5f);
    sounds.SetSoundVolume(0.4f);
    EXPECT_FLOAT_EQ(gui->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Effect(0).sound->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Effect(1).sound->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Track(trackA).sound->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Track(trackB).sound->GetVolume(), 0.5f);

    // Out of range: 1.7 is held to 1 and -3 to 0.
    sounds.SetSoundVolume(1.7f);
    sounds.SetMusicVolume(-3.0f);
    EXPECT_FLOAT_EQ(sounds.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(gui->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds.GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Track(trackA).sound->GetVolume(), 0.0f);
    // Made by the manager, so released through it, not by the controller.
    engine->soundManager->ReleaseSound(gui);
}

// The frame applies a volume only when it changed or a sound came since: a
// console change still reaches every sound, a sound made or started later
// plays at the volumes of that moment, and a frame with nothing new writes
// no volume (a value put on a sound behind the controller's back stays).
TEST_F(SoundControllerTest, VolumeChangesAndLaterSoundsReachEverySoundAtTheNextFrame)
{
    SoundController& sounds = Begin(0.5f, 0.5f);
    Sound* gui = engine->soundManager->CreateSound(shotFile);
    controller->AddMusic(trackA, fileA, true);
    sounds.AddSound(shotId, shotFile, false, 2);
    sounds.PlayMusic(0, trackA, false, 0.0f);
    Step(2);
    ASSERT_FLOAT_EQ(gui->GetVolume(), 0.5f);

    // Written behind the controller's back; three Steps with no change must leave it.
    Effect(0).sound->SetVolume(0.125f);
    Step(3);
    EXPECT_FLOAT_EQ(Effect(0).sound->GetVolume(), 0.125f) << "a frame with no change wrote the volume again";

    // The console changes reach every sound at the next Step, the manager's own included.
    ASSERT_EQ(engine->config->Execute("g_sound_volume 0.25"), OrvaneEngine::Config::ExecuteDone);
    ASSERT_EQ(engine->config->Execute("g_music_volume 0.75"), OrvaneEngine::Config::ExecuteDone);
    Step();
    for (Sound* sound : {gui, Effect(0).sound, Effect(1).sound})
        EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Track(trackA).sound->GetVolume(), 0.75f);

    // Made after the change: a GUI sound by the sound manager, an effect and
    // a track by the controller, the track started after a frame.
    Sound* laterGui = engine->soundManager->CreateSound(shotFile);
    // Another id, added after the change; its instance is Effect(2).
    sounds.AddSound(shotId + 1, shotFile, false, 1);
    controller->AddMusic(trackB, fileB, true);
    Step();
    sounds.PlayMusic(1, trackB, false, 0.0f);
    sounds.PlaySound(shotId + 1);
    Step();
    EXPECT_FLOAT_EQ(laterGui->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Effect(2).sound->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Track(trackB).sound->GetVolume(), 0.75f);
    EXPECT_FLOAT_EQ(Track(trackA).sound->GetVolume(), 0.75f);

    // Another change reaches the later sounds as well.
    ASSERT_EQ(engine->config->Execute("g_sound_volume 0.6"), OrvaneEngine::Config::ExecuteDone);
    // Only the sound volume changed, so B keeps 0.75.
    Step();
    for (Sound* sound : {gui, laterGui, Effect(0).sound, Effect(1).sound, Effect(2).sound})
        EXPECT_FLOAT_EQ(sound->GetVolume(), 0.6f);
    EXPECT_FLOAT_EQ(Track(trackB).sound->GetVolume(), 0.75f);
    engine->soundManager->ReleaseSound(laterGui);
    engine->soundManager->ReleaseSound(gui);
}

TEST_F(SoundControllerTest, VolumesStartFromTheIniOrTheGamesDefaults)
{
    const struct
    {
        const char* ini;
        float music;
        float sound;
    } cases[] = {
        {"", 0.16f, 0.7f},
        {"g_music_volume 0.25\r\ng_sound_volume 3\r\n", 0.25f, 1.0f},
    };
    // The engine reads Test.ini from the test folder, which is rewritten before each row's Begin.
    settings.configName = "Test";
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.ini);
        ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join("Test.ini"), row.ini));
        // Begin's arguments become the defaults, kept as console defaults with six decimals. An
        // empty ini leaves them as the volumes; in the second row 0.25 is taken and 3 is held to
        // 1.
        SoundController& sounds = Begin(0.16f, 0.7f);
        EXPECT_FLOAT_EQ(sounds.GetMusicVolume(), row.music);
        EXPECT_FLOAT_EQ(sounds.GetSoundVolume(), row.sound);
        EXPECT_FLOAT_EQ(sounds.GetDefaultMusicVolume(), 0.16f);
        EXPECT_FLOAT_EQ(sounds.GetDefaultSoundVolume(), 0.7f);
        EXPECT_EQ(engine->config->GetDefaultText("g_music_volume"), "0.160000");
        EXPECT_EQ(engine->config->GetDefaultText("g_sound_volume"), "0.700000");
        AddTracks();
        sounds.AddSound(shotId, shotFile, false, 1);
        // Sounds made after start-up take the volumes that were read, not the defaults.
        EXPECT_FLOAT_EQ(Track(trackA).sound->GetVolume(), row.music);
        EXPECT_FLOAT_EQ(Effect(0).sound->GetVolume(), row.sound);
        controller.reset();
        // Stopped so the next row's Start reads the new ini.
        Stop();
    }
}

TEST_F(SoundControllerTest, FadingTrackMixesAtTheGainOfItsLevel)
{
    SoundController& sounds = Begin();
    AddTracks();
    sounds.PlayMusic(0, trackA, false, 0.0f);
    // Full level with nothing faded: no Step has run, and the paused device only moves for Mix.
    const float full = MixLevel();
    // More than 8000, half the written sample level.
    ASSERT_GT(full, 0.5f * musicLevel);

    // Stopped and started again with a fade at 0.5.
    sounds.StopMusic(0, false, 0.0f);
    sounds.PlayMusic(0, trackA, true, 0.5f);
    Step(10);
    // Ten Steps, one second, at 0.5 reach level 0.5. 10^(-6.93/20) is about 0.45, the mix ratio
    // checked next.
    ASSERT_NEAR(Track(trackA).fadeLevel, 0.5f, 1e-4f);
    // Level 0.5 is an attenuation of 6.93 dB under the sound layer's law.
    EXPECT_NEAR(MixLevel() / full, 0.45f, 0.01f);
}

// Without a device, and at the end

TEST_F(SoundControllerTest, WithoutADeviceEverythingIsSilentAndStopped)
{
    {
        // Set only while Start runs, so the engine comes up without a sound manager. Begin isn't
        // used because it calls Start itself.
        corvellan::test::ScopedEnvironment driver("SDL_AUDIODRIVER", "nosuchdriver");
        Start();
    }
    ASSERT_EQ(engine->soundManager, nullptr);
    controller = std::make_unique<SoundController>(engine.get(), 0.16f, 0.7f);
    SoundController& sounds = *controller;
    AddTracks();
    sounds.AddSound(shotId, shotFile, true, 3);
    // With no sound manager, neither call adds anything.
    EXPECT_TRUE(sounds.GetSoundEntries().empty());
    EXPECT_TRUE(sounds.GetMusicEntries().empty());

    // Every call below has nothing to act on and must return quietly. The three Steps still run
    // the controller's Update.
    sounds.ApplySoundVolume();
    sounds.PlaySound(shotId);
    sounds.SetSoundLooping(shotId, false);
    sounds.SetSoundTempo(shotId, 2.0f);
    sounds.StopSound(shotId);
    sounds.PlayMusic(0, trackA, true, 0.5f);
    sounds.PauseAllMusic(true, true, 0.5f);
    sounds.PauseMusic(0, false, false, 0.0f);
    sounds.StopMusic(0, false, 0.0f);
    sounds.StopAllMusic(true, 1.0f);
    Step(3);
    // Ids 0, shotId and 29 all read as stopped, for effects and channels alike.
    for (std::uint32_t id : {0u, shotId, 29u})
    {
        EXPECT_EQ(sounds.GetSoundState(id), SoundController::Stopped) << id;
        EXPECT_EQ(sounds.GetMusicState(id), SoundController::Stopped) << id;
    }
    // The default still holds what the constructor got.
    EXPECT_FLOAT_EQ(sounds.GetDefaultMusicVolume(), 0.16f);
}

TEST_F(SoundControllerTest, DestructionReleasesItsSoundsAndUnbindsTheVolumes)
{
    SoundController& sounds = Begin();
    // Counted before the controller adds its own sounds.
    const std::uint32_t before = engine->soundManager->GetSoundCount();
    AddTracks();
    sounds.AddSound(shotId, shotFile, false, 3);
    // Two tracks and three instances make five sounds.
    EXPECT_EQ(engine->soundManager->GetSoundCount(), before + 5);
    sounds.SetMusicVolume(0.3f);
    sounds.SetSoundVolume(0.6f);
    sounds.PlayMusic(0, trackA, true, 0.5f);
    Step();
    controller.reset();
    // Destruction hands all five back, while the console variable keeps 0.3.
    EXPECT_EQ(engine->soundManager->GetSoundCount(), before);
    EXPECT_EQ(engine->config->GetValueText("g_music_volume"), "0.300000");

    // Unbound, the variables bind again to the next controller with the
    // values they kept.
    controller = std::make_unique<SoundController>(engine.get(), 1.0f, 1.0f);
    // The new controller's arguments of 1 give way to the kept 0.3 and 0.6.
    EXPECT_FLOAT_EQ(controller->GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(controller->GetSoundVolume(), 0.6f);
}

} // namespace
