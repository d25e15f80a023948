/*
 * Encodes interleaved 16-bit samples into one in-memory Ogg Vorbis stream. EncodeOggVorbis sets up
 * the encoder and puts the three header packets on pages of their own. It then feeds the samples
 * in blocks of 1024 frames, and after each block Drain turns finished analysis blocks into packets
 * and full pages, which AppendPage copies out.
 */
#include "content/formats/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>

namespace corvellan::content
{
namespace
{
// A page is its header bytes followed by its body bytes.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// Moves every finished block through the encoder into pages.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out)
{
    ogg_packet packet;
    ogg_page page;
    // blockout returns 1 while the encoder has a whole block ready; a block can give several
    // packets, and a packet can fill several pages or none.
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
        {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendPage(out, page);
        }
    }
}
} // namespace

std::string EncodeOggVorbis(const std::vector<std::int16_t>& samples, std::uint32_t channels, std::uint32_t rate,
                            float quality)
{
    // Checked first because the sample count is divided by channels below.
    if (channels == 0)
        return {};
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), quality) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number rather than a random one, so the serial does not vary between runs.
    ogg_stream_init(&stream, 0x0C0FFEE0);

    std::string out;
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // A trailing partial frame is dropped: 5 samples in 2 channels give 2 frames, and the fifth
    // sample is never read.
    const std::size_t frames = samples.size() / channels;
    constexpr std::size_t step = 1024;
    for (std::size_t first = 0; first < frames; first += step)
    {
        const std::size_t count = std::min(step, frames - first);
        float** planes = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        // De-interleaves into the encoder's per-channel float buffers; dividing by 32768 maps
        // -32768..32767 onto -1..just under 1.
        for (std::size_t frame = 0; frame < count; ++frame)
        {
            for (std::uint32_t channel = 0; channel < channels; ++channel)
                planes[channel][frame] = samples[(first + frame) * channels + channel] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        Drain(dsp, block, stream, out);
    }
    // Writing zero frames marks the end of the stream, so the encoder releases its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    Drain(dsp, block, stream, out);
    // Flushing forces out the last partly filled page, which pageout alone would hold back.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace corvellan::content
