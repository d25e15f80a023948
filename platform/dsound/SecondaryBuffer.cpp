/*
 * Implements a secondary buffer as one Voice registered with the mixer for the buffer's lifetime.
 * Control calls validate their arguments, change the voice's fields under the mixer's mutex and,
 * for most of them, record the outcome in the journal. Sample data is reached only through Lock
 * and Unlock, which copy a region into a private staging vector and back, so the caller never
 * writes the shared sample memory directly. Volume, pan and 3D position changes recompute the
 * voice's gains at once from the mixer's listener. A lost buffer refuses Play and Lock until
 * Restore silences its samples and clears the flag.
 */
#include "platform/dsound/SecondaryBuffer.h"

#include "platform/dsound/HookTable.h"
#include "platform/dsound/IDirectSound3DBuffer.h"
#include "platform/dsound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace dsound
{
namespace
{
std::uint8_t SilenceOf(const WAVEFORMATEX& format)
{
    // Silence is the midpoint for unsigned 8-bit samples and zero for signed 16-bit ones.
    return format.wBitsPerSample == 8 ? 128 : 0;
}
} // namespace

SecondaryBuffer::SecondaryBuffer(std::shared_ptr<Mixer> owner, std::uint32_t flags, const WAVEFORMATEX& wave,
                                 std::shared_ptr<SampleMemory> memory)
    : IDirectSoundBuffer(std::move(owner)), capabilities(flags), format(wave),
      size(static_cast<std::uint32_t>(memory->size())),
      voice(this, std::move(memory), wave.nChannels, wave.wBitsPerSample, wave.nSamplesPerSec,
            (flags & DSBCAPS_CTRL3D) != 0)
{
    std::lock_guard lock(mixer->Mutex());
    // The voice is a member, so its address stays valid until the destructor removes it from the
    // mixer.
    mixer->AddVoice(&voice);
}

SecondaryBuffer::~SecondaryBuffer()
{
    std::lock_guard lock(mixer->Mutex());
    mixer->RemoveVoice(&voice);
}

HRESULT SecondaryBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    // Only DSBPLAY_LOOPING is allowed; a valid Play on a playing buffer just updates the looping
    // flag and keeps the cursor.
    if ((flags & ~DSBPLAY_LOOPING) != 0)
    {
        result = DSERR_INVALIDPARAM;
    }
    else if (voice.lost)
    {
        result = DSERR_BUFFERLOST;
    }
    else
    {
        voice.playing = true;
        voice.looping = (flags & DSBPLAY_LOOPING) != 0;
    }
    journal.Record(JournalCall::Play, flags, 0, result);
    return result;
}

HRESULT SecondaryBuffer::Stop()
{
    std::lock_guard lock(mixer->Mutex());
    voice.playing = false;
    journal.Record(JournalCall::Stop, 0, 0, DS_OK);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetStatus(std::uint32_t* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer->Mutex());
    *status = 0;
    if (voice.playing)
        *status |= DSBSTATUS_PLAYING | (voice.looping ? DSBSTATUS_LOOPING : 0u);
    if (voice.lost)
        *status |= DSBSTATUS_BUFFERLOST;
    return DS_OK;
}

HRESULT SecondaryBuffer::Restore()
{
    if (const HRESULT hooked = detail::TakeFailure(detail::FailingCall::Restore))
        return hooked;
    std::lock_guard lock(mixer->Mutex());
    if (voice.lost)
    {
        // Every byte of the shared memory is overwritten, so duplicates sharing it are silenced
        // too; a buffer that was not lost is left untouched.
        std::fill(voice.samples->begin(), voice.samples->end(), SilenceOf(format));
        voice.lost = false;
    }
    return DS_OK;
}

HRESULT SecondaryBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write)
{
    std::lock_guard lock(mixer->Mutex());
    // Play and write cursors are reported as the same byte offset, the start of the current frame.
    const std::uint32_t cursor = voice.CursorBytes();
    if (play)
        *play = cursor;
    if (write)
        *write = cursor;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(std::uint32_t offset)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    // Offsets at or past the buffer's size are refused; a valid one is rounded down to a whole
    // frame by the voice, e.g. 7 with 4-byte frames becomes 4.
    if (offset >= size)
        result = DSERR_INVALIDPARAM;
    else
        voice.SetCursorBytes(offset);
    journal.Record(JournalCall::SetCurrentPosition, offset, 0, result);
    return result;
}

HRESULT SecondaryBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                              void** second, std::uint32_t* secondBytes, std::uint32_t flags)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    // Validation runs first and its result is journaled even on failure; a second Lock before
    // Unlock is refused.
    if (!first || !firstBytes || flags != 0 || offset >= size || bytes == 0 || bytes > size)
        result = DSERR_INVALIDPARAM;
    else if (voice.lost)
        result = DSERR_BUFFERLOST;
    else if (locked)
        result = DSERR_INVALIDCALL;
    journal.Record(JournalCall::Lock, offset, bytes, result);
    if (result != DS_OK)
        return result;

    // A wrap is done only when the caller passes both second pointers; otherwise the region is cut
    // off at the buffer's end.
    const bool wraps = second && secondBytes;
    lockOffset = offset;
    // Example: size 1000, offset 900, bytes 200 gives lockFirst 100 and, when wrapping, lockSecond
    // 100 taken from the start; without a wrap it is 100 and 0.
    lockFirst = std::min(bytes, size - offset);
    lockSecond = wraps ? bytes - lockFirst : 0;
    // The staging copy holds both parts back to back and starts with the current samples, so bytes
    // the caller leaves alone are written back unchanged.
    staging.resize(static_cast<std::size_t>(lockFirst) + lockSecond);
    const std::uint8_t* samples = voice.samples->data();
    std::memcpy(staging.data(), samples + offset, lockFirst);
    std::memcpy(staging.data() + lockFirst, samples, lockSecond);
    locked = true;

    *first = staging.data();
    *firstBytes = lockFirst;
    // The second pointer is null when nothing wraps.
    if (second)
        *second = lockSecond != 0 ? staging.data() + lockFirst : nullptr;
    if (secondBytes)
        *secondBytes = lockSecond;
    return DS_OK;
}

HRESULT SecondaryBuffer::Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes)
{
    std::lock_guard lock(mixer->Mutex());
    if (!locked)
        return DSERR_INVALIDCALL;
    // The lock ends before the arguments are checked, so a mismatched Unlock still releases it and
    // the caller's writes are dropped.
    locked = false;
    // The pointers must be the ones Lock handed out and the counts no larger than what was locked.
    if (first != staging.data() || firstBytes > lockFirst || secondBytes > lockSecond ||
        (secondBytes != 0 && second != staging.data() + lockFirst))
        return DSERR_INVALIDPARAM;
    if (voice.lost)
        return DSERR_BUFFERLOST;
    std::uint8_t* samples = voice.samples->data();
    // Only the counts the caller passes are copied back, the first part at the locked offset and
    // the second at the buffer's start.
    std::memcpy(samples + lockOffset, staging.data(), firstBytes);
    std::memcpy(samples, staging.data() + lockFirst, secondBytes);
    // A lock of the whole buffer fills a loaded sound, which is seldom
    // locked again: its copy would double what the sound holds. A streamed
    // one locks a chunk at a time and keeps that much from lock to lock.
    if (static_cast<std::size_t>(lockFirst) + lockSecond == size)
        std::vector<std::uint8_t>().swap(staging);
    return DS_OK;
}

HRESULT SecondaryBuffer::SetVolume(std::int32_t volume)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    if ((capabilities & DSBCAPS_CTRLVOLUME) == 0)
    {
        result = DSERR_CONTROLUNAVAIL;
    }
    else if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
    {
        result = DSERR_INVALIDPARAM;
    }
    else
    {
        // Gains are recomputed at once so the next mix uses the new volume.
        voice.volume = volume;
        voice.UpdateGains(mixer->Listener());
    }
    journal.Record(JournalCall::SetVolume, volume, 0, result);
    return result;
}

HRESULT SecondaryBuffer::GetVolume(std::int32_t* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    if ((capabilities & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(mixer->Mutex());
    *volume = voice.volume;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetFrequency(std::uint32_t frequency)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    if ((capabilities & DSBCAPS_CTRLFREQUENCY) == 0)
        result = DSERR_CONTROLUNAVAIL;
    else if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        result = DSERR_INVALIDPARAM;
    else
        voice.frequency = frequency == DSBFREQUENCY_ORIGINAL ? voice.formatRate : frequency;
    journal.Record(JournalCall::SetFrequency, frequency, 0, result);
    return result;
}

HRESULT SecondaryBuffer::GetFrequency(std::uint32_t* frequency)
{
    if (!frequency)
        return DSERR_INVALIDPARAM;
    if ((capabilities & DSBCAPS_CTRLFREQUENCY) == 0)
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(mixer->Mutex());
    *frequency = voice.frequency;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetPan(std::int32_t pan)
{
    // Pan runs from DSBPAN_LEFT to DSBPAN_RIGHT; these checks need no lock since they read only
    // const state.
    if ((capabilities & DSBCAPS_CTRLPAN) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer->Mutex());
    voice.pan = pan;
    voice.UpdateGains(mixer->Listener());
    return DS_OK;
}

HRESULT SecondaryBuffer::GetPan(std::int32_t* pan)
{
    if (!pan)
        return DSERR_INVALIDPARAM;
    if ((capabilities & DSBCAPS_CTRLPAN) == 0)
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(mixer->Mutex());
    *pan = voice.pan;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetFormat(const WAVEFORMATEX*)
{
    // A secondary buffer's format is fixed at creation.
    return DSERR_INVALIDCALL;
}

HRESULT SecondaryBuffer::QueryInterface(const GUID&, IDirectSound3DListener** listener)
{
    if (!listener)
        return DSERR_INVALIDPARAM;
    *listener = nullptr;
    return DSERR_NOINTERFACE;
}

HRESULT SecondaryBuffer::QueryInterface(const GUID& interfaceId, IDirectSound3DBuffer** buffer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (interfaceId != IID_IDirectSound3DBuffer)
        return DSERR_NOINTERFACE;
    if (const HRESULT hooked = detail::TakeFailure(detail::FailingCall::Buffer3D))
        return hooked;
    if ((capabilities & DSBCAPS_CTRL3D) == 0)
        return DSERR_NOINTERFACE;
    *buffer = new IDirectSound3DBuffer(this);
    return DS_OK;
}

void SecondaryBuffer::MarkLost()
{
    std::lock_guard lock(mixer->Mutex());
    // Losing a buffer also stops it, so it leaves the mix until Restore and a new Play.
    voice.lost = true;
    voice.playing = false;
}

HRESULT SecondaryBuffer::SetPosition3D(float x, float y, float z, std::uint32_t apply)
{
    // Any apply value above DS3D_DEFERRED and any infinite or NaN coordinate are refused before
    // locking.
    if (apply > DS3D_DEFERRED || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer->Mutex());
    if (apply == DS3D_DEFERRED)
    {
        // A deferred position is only stored and flagged; gains keep using the old position until
        // it is applied.
        voice.pendingPosition = {x, y, z};
        voice.positionPending = true;
        return DS_OK;
    }
    voice.position = {x, y, z};
    // An immediate set discards any pending deferred position.
    voice.positionPending = false;
    voice.UpdateGains(mixer->Listener());
    return DS_OK;
}

} // namespace dsound
