/*
 * Builds the DirectSound 7 sound system and manager on the testing hooks and lets tests drive and
 * inspect them. The constructor fixes the fake clock, turns journaling on and pauses the device
 * before the manager exists; the destructor drops the manager, then the system, then resets the
 * hooks. Static helpers reach from a Sound to its device buffer's journal and bytes.
 */
#include "tests/support/gtest/SoundDevice.h"

#include "engine/sound/Sound.h"
#include "engine/sound/dsound/SoundBuffer_DS7.h"
#include "engine/sound/dsound/Sound_DS7.h"
#include "platform/dsound/IDirectSoundBuffer.h"
#include "platform/dsound/testing/DirectSoundHooks.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"

#include <cmath>
#include <cstring>

namespace corvellan::test
{

SoundDevice::SoundDevice(bool use3D)
{
    // Set before the system is made, so every run starts from the same clock value.
    win32::testing::SetFakeMilliseconds(100000);
    dsound::testing::SetJournalEnabled(true);
    system = std::make_unique<OrvaneEngine::SoundSystem_DS7>(&log, &files, &timers, nullptr, nullptr, use3D);
    dsound::testing::SetDevicePaused(system->GetDevice(), true);
    manager = std::make_unique<OrvaneEngine::SoundManager>(&log, &files, system.get());
}

SoundDevice::~SoundDevice()
{
    // The manager was given system.get(), so it goes first.
    manager.reset();
    system.reset();
    dsound::testing::SetJournalEnabled(false);
    dsound::testing::ClearFailures();
    win32::testing::ResetMultimediaTimer();
}

OrvaneEngine::SoundBuffer_DS7* SoundDevice::BufferOf(OrvaneEngine::Sound* sound)
{
    // The downcast holds because every sound here comes from the DS7 system.
    return static_cast<OrvaneEngine::Sound_DS7*>(sound)->GetTypedBuffer();
}

dsound::IDirectSoundBuffer* SoundDevice::DeviceBufferOf(OrvaneEngine::Sound* sound)
{
    return BufferOf(sound)->GetDeviceBuffer();
}

std::vector<dsound::JournalEntry> SoundDevice::JournalOf(OrvaneEngine::Sound* sound)
{
    dsound::IDirectSoundBuffer* buffer = DeviceBufferOf(sound);
    // A sound without a device buffer gives an empty journal.
    return buffer ? dsound::testing::GetJournal(buffer) : std::vector<dsound::JournalEntry>{};
}

void SoundDevice::ClearJournalOf(OrvaneEngine::Sound* sound)
{
    if (dsound::IDirectSoundBuffer* buffer = DeviceBufferOf(sound))
        dsound::testing::ClearJournal(buffer);
}

std::vector<dsound::JournalEntry> SoundDevice::CallsOf(OrvaneEngine::Sound* sound, dsound::JournalCall call)
{
    std::vector<dsound::JournalEntry> calls;
    for (const dsound::JournalEntry& entry : JournalOf(sound))
    {
        if (entry.call == call)
            calls.push_back(entry);
    }
    return calls;
}

std::vector<std::uint8_t> SoundDevice::DeviceBytes(OrvaneEngine::Sound* sound, std::uint32_t offset,
                                                   std::uint32_t bytes)
{
    dsound::IDirectSoundBuffer* buffer = DeviceBufferOf(sound);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // Empty when there is no buffer or Lock fails; a range that wraps past the buffer's end comes
    // back in two parts, copied in order.
    if (!buffer || buffer->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, 0) != dsound::DS_OK)
        return {};
    std::vector<std::uint8_t> copy(firstBytes + secondBytes);
    std::memcpy(copy.data(), first, firstBytes);
    if (secondBytes > 0)
        std::memcpy(copy.data() + firstBytes, second, secondBytes);
    // Writes nothing back; the Lock itself shows in the journal.
    buffer->Unlock(first, 0, second, 0);
    return copy;
}

std::vector<std::int16_t> SoundDevice::Mix(std::uint32_t frames) const
{
    return dsound::testing::Mix(system->GetDevice(), frames);
}

std::vector<std::int16_t> SoundDevice::Frame(std::uint32_t milliseconds)
{
    win32::testing::AdvanceFakeMilliseconds(milliseconds);
    // Fractions carry over: 16 ms at 22050 gives 352.8, so 352 frames mix and 0.8 waits; the next
    // 16 ms makes 353.6, mixing 353.
    owedFrames += milliseconds * (outputRate / 1000.0) * deviceSpeed;
    const double whole = std::floor(owedFrames);
    owedFrames -= whole;
    std::vector<std::int16_t> played = Mix(static_cast<std::uint32_t>(whole));
    // Update runs after the device has played this frame's share.
    manager->Update(true);
    return played;
}

} // namespace corvellan::test
