/*
 * Implements the device's primary buffer as a thin front over the shared Mixer. It holds no
 * samples, so Play and Stop only validate and journal, status asks the mixer whether any voice
 * plays, volume is the mixer's master volume, and SetFormat hands a checked format to the mixer.
 * The constructor registers the object as mixer->primary and the destructor clears it, both under
 * the mixer's mutex, which also guards the lost flag. Position, locking, frequency and pan calls
 * are refused outright. MarkLost sets the lost flag; Play and GetStatus report it until Restore
 * clears it.
 */
#include "platform/dsound/PrimaryBuffer.h"

#include "platform/dsound/HookTable.h"
#include "platform/dsound/IDirectSound3DListener.h"
#include "platform/dsound/Mixer.h"
#include "platform/dsound/PcmFormat.h"

#include <mutex>

namespace dsound
{

PrimaryBuffer::PrimaryBuffer(std::shared_ptr<Mixer> owner, std::uint32_t flags)
    : IDirectSoundBuffer(std::move(owner)), capabilities(flags)
{
    // Registration happens under the mixer's mutex, like every other access to mixer->primary in
    // this file.
    std::lock_guard lock(mixer->Mutex());
    mixer->primary = this;
}

PrimaryBuffer::~PrimaryBuffer()
{
    std::lock_guard lock(mixer->Mutex());
    // Clearing the pointer here leaves the mixer without a pointer to a destroyed primary.
    mixer->primary = nullptr;
}

HRESULT PrimaryBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    // Any bit besides DSBPLAY_LOOPING is rejected; a valid call changes no state here.
    if ((flags & ~DSBPLAY_LOOPING) != 0)
        result = DSERR_INVALIDPARAM;
    else if (lost)
        result = DSERR_BUFFERLOST;
    // Every outcome, failures included, is journaled with the flags that were passed.
    journal.Record(JournalCall::Play, flags, 0, result);
    return result;
}

HRESULT PrimaryBuffer::Stop()
{
    std::lock_guard lock(mixer->Mutex());
    journal.Record(JournalCall::Stop, 0, 0, DS_OK);
    return DS_OK;
}

HRESULT PrimaryBuffer::GetStatus(std::uint32_t* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer->Mutex());
    *status = (mixer->AnyVoicePlaying() ? DSBSTATUS_PLAYING : 0u) | (lost ? DSBSTATUS_BUFFERLOST : 0u);
    return DS_OK;
}

HRESULT PrimaryBuffer::Restore()
{
    if (const HRESULT hooked = detail::TakeFailure(detail::FailingCall::Restore))
        return hooked;
    std::lock_guard lock(mixer->Mutex());
    // Restore only clears the flag; the primary has no sample memory to refill.
    lost = false;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetCurrentPosition(std::uint32_t*, std::uint32_t*)
{
    return DSERR_INVALIDCALL;
}

HRESULT PrimaryBuffer::SetCurrentPosition(std::uint32_t)
{
    return DSERR_INVALIDCALL;
}

HRESULT PrimaryBuffer::Lock(std::uint32_t, std::uint32_t, void**, std::uint32_t*, void**, std::uint32_t*, std::uint32_t)
{
    return DSERR_INVALIDCALL;
}

HRESULT PrimaryBuffer::Unlock(void*, std::uint32_t, void*, std::uint32_t)
{
    return DSERR_INVALIDCALL;
}

HRESULT PrimaryBuffer::SetVolume(std::int32_t volume)
{
    std::lock_guard lock(mixer->Mutex());
    HRESULT result = DS_OK;
    // Without DSBCAPS_CTRLVOLUME among the creation flags volume is refused; an in-range value
    // (-10000..0, hundredths of a decibel) becomes the mixer's master volume.
    if ((capabilities & DSBCAPS_CTRLVOLUME) == 0)
        result = DSERR_CONTROLUNAVAIL;
    else if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        result = DSERR_INVALIDPARAM;
    else
        mixer->SetMasterVolume(volume);
    journal.Record(JournalCall::SetVolume, volume, 0, result);
    return result;
}

HRESULT PrimaryBuffer::GetVolume(std::int32_t* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    // The capability check needs no lock because capabilities is const.
    if ((capabilities & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(mixer->Mutex());
    *volume = mixer->MasterVolume();
    return DS_OK;
}

HRESULT PrimaryBuffer::SetFrequency(std::uint32_t)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT PrimaryBuffer::GetFrequency(std::uint32_t*)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT PrimaryBuffer::SetPan(std::int32_t)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT PrimaryBuffer::GetPan(std::int32_t*)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format)
{
    if (const HRESULT hooked = detail::TakeFailure(detail::FailingCall::SetFormat))
        return hooked;
    if (!format)
        return DSERR_INVALIDPARAM;
    // The order of checks fixes which error wins: a null format beats a low cooperative level,
    // which beats an unsupported format.
    if (mixer->cooperativeLevel < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    if (!IsSupportedPcm(*format))
        return DSERR_BADFORMAT;
    // The mixer's result is returned as is.
    return mixer->SetOutputFormat(*format);
}

HRESULT PrimaryBuffer::QueryInterface(const GUID& interfaceId, IDirectSound3DListener** listener)
{
    if (!listener)
        return DSERR_INVALIDPARAM;
    *listener = nullptr;
    // A wrong interface id is answered before detail::TakeFailure is consulted, so in this method
    // only listener requests can take its failure.
    if (interfaceId != IID_IDirectSound3DListener)
        return DSERR_NOINTERFACE;
    if (const HRESULT hooked = detail::TakeFailure(detail::FailingCall::Listener))
        return hooked;
    if ((capabilities & DSBCAPS_CTRL3D) == 0)
        return DSERR_NOINTERFACE;
    *listener = new IDirectSound3DListener(mixer);
    return DS_OK;
}

HRESULT PrimaryBuffer::QueryInterface(const GUID&, IDirectSound3DBuffer** buffer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    // The primary buffer never hands out a 3D buffer interface, whatever the id.
    return DSERR_NOINTERFACE;
}

void PrimaryBuffer::MarkLost()
{
    std::lock_guard lock(mixer->Mutex());
    lost = true;
}

} // namespace dsound
