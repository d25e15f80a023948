/*
 * Accepts a format only when it is PCM, mono or stereo, 8- or 16-bit, with a sample rate within
 * DSBFREQUENCY_MIN..DSBFREQUENCY_MAX inclusive.
 */
#include "platform/dsound/PcmFormat.h"

namespace dsound
{

bool IsSupportedPcm(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

} // namespace dsound
