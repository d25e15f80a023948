/*
 * Checks the engine's sound side. With no usable audio driver the engine starts without a sound
 * system or manager, logs the failure and still runs frames. A Play request waits until the end of
 * the next frame before taking effect. On destruction, sound is shut down before the input
 * devices, which is proved by the order of their lines in the log page.
 */
#include "content/formats/WavWriter.h"
#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundSystem.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace OrvaneEngine;

namespace
{

class EngineSoundTest : public corvellan::test::EngineTestFixture
{
protected:
    // Unlike the other engine fixtures this one resets no hooks; it only picks a windowed 640x480
    // mode.
    void SetUp() override { settings.videoMode = "640x480x32"; }

    std::string Page() const { return LogText(); }
};

TEST_F(EngineSoundTest, WithoutADeviceTheEngineRunsSilent)
{
    // Sets the audio driver variable to a name no driver has, for the lifetime of this object
    // only, so device creation is made to fail.
    corvellan::test::ScopedEnvironment driver("SDL_AUDIODRIVER", "nosuchdriver");
    {
        Engine engine(settings);
        // Both pointers stay null when the device cannot be made; the ten frames that follow must
        // run without them.
        EXPECT_EQ(engine.soundSystem, nullptr);
        EXPECT_EQ(engine.soundManager, nullptr);
        for (int frame = 0; frame < 10; ++frame)
        {
            engine.Update();
            engine.Frame(0);
        }
    }
    const std::string page = Page();
    // The creating line must come before the failure line in the log, as the EXPECT_LT below
    // checks.
    const auto creating = page.find("...Creating a device...");
    const auto failed = page.find("Error: Failed to create a device!");
    ASSERT_NE(creating, std::string::npos);
    ASSERT_NE(failed, std::string::npos);
    EXPECT_LT(creating, failed);
}

TEST_F(EngineSoundTest, QueuedCommandsRunAtTheEndOfTheFrame)
{
    corvellan::content::WavFormat format;
    // 44100 bytes of one repeated value, which is enough data for a playable sound in the default
    // WavFormat.
    const std::string samples(22050 * 2, '\x10');
    ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join("data/audio/tone.wav"),
                                                corvellan::content::WavWriter::Simple(format, samples)));
    Engine engine(settings);
    ASSERT_NE(engine.soundManager, nullptr);
    // The file was written under data/audio, but the sound is named relative to the data folder
    // with a backslash separator.
    Sound* sound = engine.soundManager->CreateSound("audio\\tone.wav");
    ASSERT_NE(sound, nullptr);
    const std::uint32_t before = sound->GetState();
    // Play only queues the request; the state is unchanged until the frame's end runs the queued
    // commands.
    engine.soundManager->Play(sound, false);
    EXPECT_EQ(sound->GetState(), before) << "a deferred request waits for the frame";
    engine.Update();
    engine.Frame(0);
    // The test takes state 0 to mean playing.
    EXPECT_EQ(sound->GetState(), 0u) << "playing";
}

TEST_F(EngineSoundTest, SoundIsTornDownBeforeTheInputDevices)
{
    {
        Engine engine(settings);
        ASSERT_NE(engine.soundSystem, nullptr);
    }
    const std::string page = Page();
    // Each teardown logs its own line, so their positions in the page show the order in which they
    // ran.
    const auto sound = page.find("DirectSound system destroying:");
    const auto input = page.find("DirectInput devices destroying:");
    ASSERT_NE(sound, std::string::npos);
    ASSERT_NE(input, std::string::npos);
    EXPECT_LT(sound, input);
}

} // namespace
