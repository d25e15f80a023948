/*
 * Mixes all playing voices into one SDL audio output. Open starts the SDL audio subsystem and
 * opens a device whose callback renders into SDL's stream while holding the mixer mutex. A second
 * mutex, deviceMutex, serializes opening, closing and pausing the device, and a format change
 * reopens it. Listener and voice positions can be deferred and applied together by CommitDeferred,
 * which then recomputes the gains of spatial voices.
 */
#include "platform/dsound/Mixer.h"

#include "platform/dsound/Gain.h"
#include "platform/dsound/Voice.h"
#include "platform/win32/LastError.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace dsound
{
namespace
{
// Output starts as 16-bit stereo at 22050 Hz, which is 4 bytes a frame and 88200 bytes a second.
constexpr WAVEFORMATEX defaultOutput{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    // Only channels, rate and bit depth decide whether the device must be reopened.
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample;
}
} // namespace

Mixer::Mixer() : output(defaultOutput)
{
}

std::shared_ptr<Mixer> Mixer::Open()
{
    std::shared_ptr<Mixer> mixer(new Mixer());
    // Returning null destroys the mixer; its destructor closes any open device and quits the audio
    // subsystem only if audioStarted was set.
    std::lock_guard device(mixer->deviceMutex);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        win32::detail::NoteLibraryRefusal();
        return nullptr;
    }
    mixer->audioStarted = true;
    if (!mixer->OpenDevice())
        return nullptr;
    return mixer;
}

Mixer::~Mixer()
{
    std::lock_guard device(deviceMutex);
    CloseDevice();
    if (audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::OpenDevice()
{
    WAVEFORMATEX format;
    {
        std::lock_guard lock(mutex);
        format = output;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.nSamplesPerSec);
    // Any depth other than 8 bits is requested as signed 16-bit in native byte order.
    wanted.format = format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(format.nChannels);
    wanted.samples = passFrames;
    wanted.callback = &Mixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: the library converts to whatever the hardware takes.
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (deviceId == 0)
    {
        win32::detail::NoteLibraryRefusal();
        return false;
    }
    // The new device takes the stored pause state, so a reopen after a format change stays paused
    // or playing as before.
    SDL_PauseAudioDevice(deviceId, paused ? 1 : 0);
    return true;
}

void Mixer::CloseDevice()
{
    if (deviceId != 0)
        SDL_CloseAudioDevice(deviceId);
    deviceId = 0;
}

// Reopens the device only when the format differs. If the new format cannot be opened, the
// previous format is restored and reopened, and DSERR_BADFORMAT is returned.
HRESULT Mixer::SetOutputFormat(const WAVEFORMATEX& format)
{
    std::lock_guard device(deviceMutex);
    WAVEFORMATEX previous;
    {
        std::lock_guard lock(mutex);
        previous = output;
    }
    if (SameFormat(previous, format))
        return DS_OK;
    CloseDevice();
    {
        std::lock_guard lock(mutex);
        output = format;
    }
    if (OpenDevice())
        return DS_OK;
    {
        std::lock_guard lock(mutex);
        output = previous;
    }
    OpenDevice();
    return DSERR_BADFORMAT;
}

void Mixer::SetPaused(bool pause)
{
    std::lock_guard device(deviceMutex);
    paused = pause;
    if (deviceId != 0)
        SDL_PauseAudioDevice(deviceId, pause ? 1 : 0);
}

void Mixer::AddVoice(Voice* voice)
{
    // Gains are computed at once from the current listener, so a voice starts with gains for the
    // present position.
    voices.push_back(voice);
    voice->UpdateGains(listener);
}

void Mixer::RemoveVoice(Voice* voice)
{
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
}

bool Mixer::AnyVoicePlaying() const
{
    return std::any_of(voices.begin(), voices.end(), [](const Voice* voice) { return voice->playing; });
}

void Mixer::SetMasterVolume(std::int32_t attenuation)
{
    masterVolume = attenuation;
    // Render multiplies by masterGain and shifts right by 16, so a masterGain of 65536 leaves the
    // sum unchanged.
    masterGain = ToFixedGain(AttenuationToGain(attenuation));
}

void Mixer::SetListenerPosition(const Vector3f& position, bool deferred)
{
    // Deferred changes wait for CommitDeferred; immediate ones recompute the spatial gains at
    // once.
    if (deferred)
    {
        pendingListener.position = position;
        listenerPositionPending = true;
        return;
    }
    listener.position = position;
    UpdateSpatialGains();
}

void Mixer::SetListenerOrientation(const Vector3f& front, const Vector3f& top, bool deferred)
{
    if (deferred)
    {
        pendingListener.front = front;
        pendingListener.top = top;
        listenerOrientationPending = true;
        return;
    }
    listener.front = front;
    listener.top = top;
    UpdateSpatialGains();
}

void Mixer::CommitDeferred()
{
    // Only the parts marked pending are copied, so a deferred position does not bring along an
    // orientation that was never set.
    if (listenerPositionPending)
        listener.position = pendingListener.position;
    if (listenerOrientationPending)
    {
        listener.front = pendingListener.front;
        listener.top = pendingListener.top;
    }
    listenerPositionPending = false;
    listenerOrientationPending = false;
    // Pending voice positions are applied in the same commit, and then all spatial gains are
    // recomputed once.
    for (Voice* voice : voices)
    {
        if (voice->positionPending)
            voice->position = voice->pendingPosition;
        voice->positionPending = false;
    }
    UpdateSpatialGains();
}

void Mixer::UpdateSpatialGains()
{
    for (Voice* voice : voices)
    {
        if (voice->spatial)
            voice->UpdateGains(listener);
    }
}

// Fills the stream in passes of at most passFrames frames. Voices mix into accumulator, and after
// every voicesPerFold voices the accumulator is added into wide and zeroed. Each value is then
// scaled by masterGain, clamped to the 16-bit range and written out as a 16-bit or 8-bit sample.
void Mixer::Render(std::uint8_t* stream, std::size_t bytes)
{
    const std::uint32_t channels = output.nChannels;
    const std::uint32_t sampleBytes = output.wBitsPerSample / 8u;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sampleBytes;
    // Bytes past the last whole frame are left for the final memset: with 4-byte frames, 4098
    // bytes give 1024 frames and 2 leftover bytes.
    std::size_t frames = bytes / frameBytes;
    std::uint8_t* at = stream;
    while (frames > 0)
    {
        const auto pass = static_cast<std::uint32_t>(std::min<std::size_t>(frames, passFrames));
        const std::size_t values = static_cast<std::size_t>(pass) * channels;
        // Only the values this pass uses are cleared, so both arrays must hold at least passFrames
        // times channels entries.
        std::fill_n(accumulator.begin(), values, 0);
        std::fill_n(wide.begin(), values, 0);
        std::uint32_t summed = 0;
        for (Voice* voice : voices)
        {
            if (!voice->playing)
                continue;
            voice->Mix(accumulator.data(), pass, channels, output.nSamplesPerSec);
            if (++summed == voicesPerFold)
            {
                for (std::size_t i = 0; i < values; ++i)
                    wide[i] += std::exchange(accumulator[i], 0);
                summed = 0;
            }
        }
        for (std::size_t i = 0; i < values; ++i)
        {
            const std::int64_t sum = wide[i] + accumulator[i];
            // A sum of 40000 with masterGain 32768 gives 20000; with a masterGain of 65536 it
            // clamps to 32767.
            const std::int64_t value = std::clamp<std::int64_t>((sum * masterGain) >> 16, -32768, 32767);
            // 8-bit output keeps the high byte and offsets it to unsigned, so -32768 becomes 0, 0
            // becomes 128 and 32767 becomes 255.
            if (sampleBytes == 1)
            {
                *at++ = static_cast<std::uint8_t>((value >> 8) + 128);
            }
            else
            {
                const auto sample = static_cast<std::int16_t>(value);
                std::memcpy(at, &sample, sizeof sample);
                at += sizeof sample;
            }
        }
        frames -= pass;
    }
    // Any trailing partial frame is written as silence: 128 for 8-bit and 0 for 16-bit.
    std::memset(at, sampleBytes == 1 ? 128 : 0, stream + bytes - at);
}

void Mixer::Callback(void* self, std::uint8_t* stream, int length)
{
    auto* mixer = static_cast<Mixer*>(self);
    // The lock is held for the whole render, so code that takes the same mutex cannot change
    // voices or gains partway through a buffer.
    std::lock_guard lock(mixer->mutex);
    mixer->Render(stream, static_cast<std::size_t>(length));
}

} // namespace dsound
