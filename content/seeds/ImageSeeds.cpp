/*
 * Writes seeds for three image targets, choosing the target from each file's extension. From one
 * 13 x 7 picture it makes a grey 8-bit copy and a 32-bit copy with a varying alpha channel. It
 * writes all three as the engine would, then adds BMP, TGA and JPEG layouts the engine never
 * writes, and finally every hostile image file. The seed lambda keeps writing after a failure and
 * folds each result into `written`.
 */
#include "content/fixtures/HostileImages.h"
#include "content/fixtures/JpegFixtures.h"
#include "content/fixtures/PhotoPicture.h"
#include "content/formats/ImageFiles.h"
#include "content/seeds/FuzzSeeds.h"
#include "engine/render/Image.h"

namespace corvellan::content
{

namespace
{

std::string TargetOf(const std::string& name)
{
    // Anything but bmp or tga, jpg included, goes to image_jpeg. For a name without a dot, rfind
    // returns npos and npos + 1 wraps to 0, so the whole name is compared as the extension.
    const std::string extension = name.substr(name.rfind('.') + 1);
    return extension == "bmp" ? "image_bmp" : extension == "tga" ? "image_tga" : "image_jpeg";
}

} // namespace

bool WriteImageSeeds(const std::string& folder)
{
    bool written = true;
    auto seed = [&](const std::string& name, const std::string& bytes) {
        written = WriteSeed(folder, TargetOf(name), name, bytes) && written;
    };

    OrvaneEngine::Image colour;
    MakePhotoPicture(colour, 13, 7, 1);
    OrvaneEngine::Image grey;
    grey.CopyFrom(colour);
    grey.ConvertBitsPerPixel(8);
    OrvaneEngine::Image alpha;
    colour.ConvertBitsPerPixel(32, &alpha);
    // Alpha of pixel i is the low byte of i * 29, with four bytes per pixel and alpha in the
    // fourth. For example, pixel 9 gives 261, which is stored as 5.
    for (std::uint32_t i = 0; i < alpha.GetWidth() * alpha.GetHeight(); ++i)
    {
        alpha.GetPixels()[4 * i + 3] = static_cast<std::uint8_t>(i * 29);
    }

    // As the engine writes them.
    seed("engine_8.bmp", EngineImageFile(grey, "bmp"));
    seed("engine_24.bmp", EngineImageFile(colour, "bmp"));
    seed("engine_32.bmp", EngineImageFile(alpha, "bmp"));
    seed("engine_8.tga", EngineImageFile(grey, "tga"));
    seed("engine_24.tga", EngineImageFile(colour, "tga"));
    seed("engine_32.tga", EngineImageFile(alpha, "tga"));
    seed("engine.jpg", EngineImageFile(colour, "jpg"));

    // Variants the engine never writes.
    std::vector<std::uint32_t> palette(256);
    std::vector<std::uint8_t> indices(7 * 5);
    for (std::uint32_t k = 0; k < 256; ++k)
    {
        // Multiplying by 0x010307 and keeping 24 bits spreads the entries over all three channels.
        // For example, entry 2 gives 0x02060E.
        palette[k] = (k * 0x010307u) & 0xFFFFFF;
    }
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        // Index i * 11, truncated to a byte, spreads the 35 pixels over the palette. For example,
        // pixel 30 gives 330, stored as 74.
        indices[i] = static_cast<std::uint8_t>(i * 11);
    }
    seed("palette_8.bmp", Bmp8(7, 5, indices, palette));
    seed("data_gap.bmp", BmpWithGap(colour, 37));

    TgaLayout layout;
    layout.depth = 16;
    seed("depth_16.tga", TgaFromImage(alpha, layout));
    layout.runLength = true;
    seed("run_length_16.tga", TgaFromImage(alpha, layout));
    // Resetting the layout keeps the previous file's depth and run-length settings from carrying
    // into the next one.
    layout = TgaLayout{};
    layout.runLength = true;
    seed("run_length_24.tga", TgaFromImage(colour, layout));
    layout.depth = 32;
    layout.topLeft = false;
    seed("run_length_32_bottom_up.tga", TgaFromImage(alpha, layout));
    layout = TgaLayout{};
    layout.depth = 8;
    layout.id = "corvellan";
    // An 8-bit colour-mapped file with a 256-entry, 24-bit map and an image id field.
    layout.mapLength = 256;
    layout.mapEntryBits = 24;
    seed("mapped_with_id.tga", TgaFromImage(grey, layout));

    JpegOptions options;
    seed("grey.jpg", Jpeg(grey, options));
    options.progressive = true;
    seed("progressive.jpg", Jpeg(colour, options));
    // Each JPEG variant starts from default options, so it differs from a plain file in one
    // setting only.
    options = JpegOptions{};
    options.restartInterval = 2;
    seed("restart.jpg", Jpeg(colour, options));
    options = JpegOptions{};
    options.appSegmentBytes = 10 * 1024;
    seed("app_segment.jpg", Jpeg(colour, options));
    options = JpegOptions{};
    options.optimiseHuffman = true;
    seed("optimised.jpg", Jpeg(colour, options));

    for (const HostileImage& file : HostileImageFiles())
    {
        seed("hostile_" + file.name, file.bytes);
    }
    return written;
}

} // namespace corvellan::content
