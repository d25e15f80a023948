/*
 * Writes 22050 Hz 16-bit stereo frames whose left sample is the frame index's low 15 bits and
 * whose right sample holds the bits above them.
 */
#include "tests/engine/sound/SoundTestSupport.h"

#include "content/formats/WavWriter.h"

namespace corvellan::test
{

std::string CountingStereo16(std::uint32_t frames)
{
    // Bytes written directly: files of many minutes are made in every run.
    std::string data(static_cast<std::size_t>(frames) * 4, '\0');
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        // For example, frame 40000 stores left 7232 and right 1. Keeping 15 bits keeps the left
        // sample non-negative as an int16.
        const std::uint32_t left = frame & 0x7FFF;
        const std::uint32_t right = frame >> 15;
        char* at = &data[static_cast<std::size_t>(frame) * 4];
        at[0] = static_cast<char>(left & 0xFF);
        at[1] = static_cast<char>(left >> 8);
        at[2] = static_cast<char>(right & 0xFF);
        at[3] = static_cast<char>(right >> 8);
    }
    return content::WavWriter::Simple({1, 2, 22050, 16}, data);
}

} // namespace corvellan::test
