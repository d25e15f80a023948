/*
 * Builds seed files for the "sound_wav" and "sound_ogg" fuzz targets from synthetic sine tones.
 * The WAV seeds include well-formed mono, stereo and 8-bit files, plus malformed ones made by
 * chaining WavWriter calls: a LIST chunk before the format, odd-sized chunks, a longer format,
 * oversized size fields and a truncated file. The Ogg seeds come from EncodeOggVorbis, plus one
 * cut short. Both lambdas fold each result into one flag, so all seeds are attempted.
 */
#include "content/formats/OggWriter.h"
#include "content/formats/WavWriter.h"
#include "content/seeds/FuzzSeeds.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace corvellan::content
{
namespace
{
// Interleaved 16-bit samples in which channel c plays 440 × (c + 1) Hz at amplitude 12000. For
// example, stereo gives 440 Hz left and 880 Hz right, and every frame 0 is 0.
std::vector<std::int16_t> Tone(std::uint32_t frames, std::uint32_t channels, std::uint32_t rate)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        for (std::uint32_t channel = 0; channel < channels; ++channel)
        {
            const double phase = 2.0 * 3.14159265358979 * 440.0 * (channel + 1) * frame / rate;
            samples[frame * channels + channel] = static_cast<std::int16_t>(12000.0 * std::sin(phase));
        }
    }
    return samples;
}
} // namespace

bool WriteSoundSeeds(const std::string& folder)
{
    bool written = true;
    const auto wav = [&](const std::string& name, const std::string& bytes) {
        written = WriteSeed(folder, "sound_wav", name, bytes) && written;
    };
    // mono16 is 200 frames × 2 bytes = 400 bytes; stereo16 is 150 × 2 channels × 2 bytes = 600
    // bytes.
    const std::string mono16 = Samples16(Tone(200, 1, 22050));
    const std::string stereo16 = Samples16(Tone(150, 2, 44100));
    // 0x80 is the midpoint of unsigned 8-bit PCM, so these 300 bytes are silence.
    const std::string mono8(300, '\x80');
    wav("mono16.wav", WavWriter::Simple({1, 1, 22050, 16}, mono16));
    wav("stereo16.wav", WavWriter::Simple({1, 2, 44100, 16}, stereo16));
    wav("mono8.wav", WavWriter::Simple({1, 1, 11025, 8}, mono8));
    wav("list_first.wav",
        WavWriter().Chunk("LIST", "INFOISFT" + Little32(5) + "hello").Format({1, 2, 22050, 16}).Data(stereo16).Bytes());
    // Both the 3-byte "junk" chunk and the 101-byte data are odd lengths.
    wav("odd_chunk.wav", WavWriter().Format({1, 1, 22050, 8}).Chunk("junk", "abc").Data(mono8.substr(0, 101)).Bytes());
    wav("long_format.wav", WavWriter().Format({1, 1, 22050, 16}, 18).Data(mono16).Bytes());
    // The extra argument is far above the 600 bytes of stereo16 actually supplied.
    wav("data_too_long.wav", WavWriter().Format({1, 2, 22050, 16}).Data(stereo16, 0x7FFFFFF0u).Bytes());
    wav("huge_chunk.wav", WavWriter().Chunk("junk", "x", 0xFFFFFFF0u).Format({1, 1, 22050, 16}).Bytes());
    const std::string whole = WavWriter::Simple({1, 1, 22050, 16}, mono16);
    // Only the first 30 bytes of an otherwise valid file.
    wav("truncated.wav", whole.substr(0, 30));

    const auto ogg = [&](const std::string& name, const std::string& bytes) {
        // An empty encoder result counts as a failure, and the empty test comes first so no empty
        // file is written.
        written = !bytes.empty() && WriteSeed(folder, "sound_ogg", name, bytes) && written;
    };
    const std::string monoOgg = EncodeOggVorbis(Tone(4000, 1, 22050), 1, 22050);
    const std::string stereoOgg = EncodeOggVorbis(Tone(9000, 2, 44100), 2, 44100);
    ogg("mono.ogg", monoOgg);
    ogg("stereo.ogg", stereoOgg);
    ogg("short.ogg", EncodeOggVorbis(Tone(100, 2, 8000), 2, 8000));
    // Multiplying before dividing keeps two thirds exact for small sizes; for example, 300 bytes
    // gives 200.
    ogg("truncated.ogg", stereoOgg.substr(0, stereoOgg.size() * 2 / 3));
    return written;
}

} // namespace corvellan::content
