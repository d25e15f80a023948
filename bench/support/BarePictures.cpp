/*
 * Decodes a JPEG held in memory through libjpeg, one scanline at a time, into memory the caller's
 * PixelMemory callback hands back once the header gives the size, and returns the pixel count.
 */
#include "bench/support/BarePictures.h"

#include <cstdio>

#include <jpeglib.h>

namespace corvellan::bench
{

std::int64_t DecodeJpeg(const std::uint8_t* bytes, std::size_t size, PixelMemory memory, void* context)
{
    jpeg_decompress_struct decompressor{};
    jpeg_error_mgr errors{};
    // libjpeg needs the error manager in place before jpeg_create_decompress.
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    // For example, an 800-wide RGB picture gives 800 x 3 = 2400 bytes a row.
    const std::size_t rowBytes =
        std::size_t{decompressor.output_width} * static_cast<std::size_t>(decompressor.output_components);
    std::uint8_t* const pixels = memory(context, decompressor.output_width, decompressor.output_height,
                                        static_cast<std::uint32_t>(decompressor.output_components));
    while (decompressor.output_scanline < decompressor.output_height)
    {
        // output_scanline counts the rows read so far, so rows land top row first.
        JSAMPROW row = pixels + rowBytes * decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    // Taken before destroy, which releases the decompressor's state.
    const std::int64_t count = std::int64_t{decompressor.output_width} * decompressor.output_height;
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return count;
}

} // namespace corvellan::bench
