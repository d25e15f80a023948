/*
 * Checks the JPEG path of Image against files written by SaveJPEG and by the JpegFixtures encoder.
 * Helpers compare byte buffers by their largest difference, decode one scanline with libjpeg
 * directly to see which row a file stores first, and build a 16 x 16 two-tone picture. Tests cover
 * row order and depth on round trips, agreement among progressive, restart, optimised and
 * large-segment encodings, a file cut mid-scan that loads with one warning, and two threads
 * loading good and damaged files at once.
 */
#include "content/fixtures/HostileImages.h"
#include "content/fixtures/JpegFixtures.h"
#include "content/fixtures/PhotoPicture.h"
#include "tests/engine/render/ImageFileFixture.h"

#include <jpeglib.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using OrvaneEngine::Image;
using namespace corvellan::test;
namespace content = corvellan::content;

namespace
{

int LargestDifference(const Bytes& a, const Bytes& b)
{
    // A size mismatch fails the test, but the loop still compares the shared prefix, so the return
    // value stays usable.
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        // int{} widens each byte before the subtraction, so 10 - 230 gives -220 instead of
        // wrapping.
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    }
    return largest;
}

// The first scanline stored in a JPEG file, decoded by the library alone.
Bytes FirstScanline(const std::string& jpeg)
{
    jpeg_decompress_struct decompressor{};
    jpeg_error_mgr errors{};
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    // One row holds output_width times output_components samples; for the 16-pixel colour file
    // that is 48.
    Bytes row(std::size_t{decompressor.output_width} * static_cast<std::size_t>(decompressor.output_components));
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&decompressor, rows, 1);
    // Only one line is read, so the decompressor is aborted rather than finished before it is
    // destroyed.
    jpeg_abort_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return row;
}

// Top half red, bottom half blue, with a soft gradient in green.
void MakeRedOverBlue(Image& image, std::uint32_t bits, OrvaneEngine::MessageManager* log)
{
    image.Create(log, 16, 16, bits);
    const std::uint32_t bytes = bits / 8;
    for (std::uint32_t y = 0; y < 16; ++y)
    {
        for (std::uint32_t x = 0; x < 16; ++x)
        {
            std::uint8_t* p = image.GetPixels() + (y * 16 + x) * bytes;
            // Rows 8 to 15 form the half called top, so a file that stores that half first stores
            // the image's last row first.
            const bool top = y >= 8;
            p[0] = top ? 230 : 10;
            p[1] = static_cast<std::uint8_t>(20 + x);
            p[2] = top ? 10 : 230;
            if (bytes == 4)
            {
                // Alpha rises across each row, but it is not in the file, which loads back as
                // 24-bit.
                p[3] = static_cast<std::uint8_t>(x * 16);
            }
        }
    }
}

} // namespace

class ImageJpeg : public ImageFileFixture
{
};

TEST_F(ImageJpeg, RoundTripKeepsTheTopRowFirst)
{
    for (const std::uint32_t bits : {24u, 32u})
    {
        SCOPED_TRACE(bits);
        Image picture;
        MakeRedOverBlue(picture, bits, log.get());
        Image original;
        // The copy taken before saving lets the test show that SaveJPEG leaves the source pixels
        // untouched.
        original.CopyFrom(picture);
        ASSERT_TRUE(picture.SaveJPEG(files.get(), "a.jpg", 100));
        // The image itself keeps its depth; the file is written from a 24-bit copy.
        EXPECT_EQ(picture.GetBitsPerPixel(), bits);
        EXPECT_EQ(PixelBytes(picture), PixelBytes(original));

        const Bytes first = FirstScanline(Get("a.jpg"));
        ASSERT_EQ(first.size(), 48u);
        // The first stored scanline carries 230 in byte 0 and 10 in byte 2, the values of row 15,
        // so the file stores the image's last row first.
        EXPECT_NEAR(first[0], 230, 8);
        EXPECT_NEAR(first[2], 10, 8);

        Image loaded;
        ASSERT_TRUE(loaded.Load(log.get(), files.get(), "a.jpg"));
        EXPECT_EQ(loaded.GetBitsPerPixel(), 24u);
        // Dropping the copy's alpha gives the 24-bit layout of the loaded image.
        original.ConvertBitsPerPixel(24);
        // Away from the edge between the halves, quality 100 is all but exact.
        const Bytes all = PixelBytes(loaded);
        const Bytes allWanted = PixelBytes(original);
        // 15 * 48 skips the first fifteen 48-byte rows and leaves only row 15.
        const Bytes top(all.begin() + 15 * 48, all.end());
        const Bytes topWanted(allWanted.begin() + 15 * 48, allWanted.end());
        EXPECT_LE(LargestDifference(top, topWanted), 4);
        // Pixel (0, 0) comes from row 0, in the other half, so its bytes are the reverse pair 10
        // and 230.
        EXPECT_NEAR(PixelAt(loaded, 0, 0)[0], 10, 4);
        EXPECT_NEAR(PixelAt(loaded, 0, 0)[2], 230, 4);
    }

    Image grey;
    content::MakePhotoPicture(grey, 40, 24, 9);
    // An 8-bit picture is written as a one-channel file and loads back at 8 bits.
    grey.ConvertBitsPerPixel(8);
    ASSERT_TRUE(grey.SaveJPEG(files.get(), "grey.jpg", 100));
    Image loaded;
    ASSERT_TRUE(loaded.Load(log.get(), files.get(), "grey.jpg"));
    EXPECT_EQ(loaded.GetBitsPerPixel(), 8u);
    EXPECT_LE(LargestDifference(PixelBytes(loaded), PixelBytes(grey)), 2);
    EXPECT_TRUE(Entries().empty());
    // Level 1 holds warnings, and it must be empty as well.
    EXPECT_TRUE(Entries(1).empty());
}

TEST_F(ImageJpeg, EveryEncodingDecodesLikeTheBaseline)
{
    Image picture;
    content::MakePhotoPicture(picture, 70, 45, 2);
    // The baseline decode, not the source picture, is the reference, so only differences between
    // encodings count.
    Put("baseline.jpg", content::Jpeg(picture, content::JpegOptions{}));
    Image baseline;
    ASSERT_TRUE(baseline.Load(log.get(), files.get(), "baseline.jpg"));

    content::JpegOptions progressive;
    progressive.progressive = true;
    content::JpegOptions restart;
    restart.restartInterval = 3;
    content::JpegOptions optimised;
    optimised.optimiseHuffman = true;
    content::JpegOptions application;
    application.appSegmentBytes = 10 * 1024; // skipped across several 4096-byte refills
    const std::pair<const char*, content::JpegOptions> variants[] = {
        {"progressive", progressive}, {"restart", restart}, {"optimised", optimised}, {"application", application}};
    for (const auto& [name, options] : variants)
    {
        SCOPED_TRACE(name);
        const std::string bytes = content::Jpeg(picture, options);
        ASSERT_FALSE(bytes.empty());
        Put("variant.jpg", bytes);
        Image loaded;
        ASSERT_TRUE(loaded.Load(log.get(), files.get(), "variant.jpg"));
        EXPECT_EQ(loaded.GetWidth(), 70u);
        EXPECT_EQ(loaded.GetHeight(), 45u);
        // Every variant must match the baseline decode to within 1 per byte.
        EXPECT_LE(LargestDifference(PixelBytes(loaded), PixelBytes(baseline)), 1);
    }
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Entries(1).empty());
}

TEST_F(ImageJpeg, CutFileDecodesUpToItsEndWithAWarning)
{
    for (const auto& file : content::HostileImageFiles())
    {
        if (file.name != "cut_in_scan.jpg")
        {
            continue;
        }
        Put(file.name, file.bytes);
        Image image;
        // The cut file still loads at its full 48 x 32 size; what lies past the cut is not
        // checked.
        EXPECT_TRUE(image.Load(log.get(), files.get(), file.name));
        EXPECT_EQ(image.GetWidth(), 48u);
        EXPECT_EQ(image.GetHeight(), 32u);
        EXPECT_TRUE(Entries().empty());
        const auto warnings = Entries(1);
        ASSERT_EQ(warnings.size(), 1u);
        // rfind at position 0 tests that the single entry starts with the warning prefix.
        EXPECT_EQ(warnings[0].rfind("\nWarning: ", 0), 0u) << warnings[0];
        // Returning here skips the FAIL below, which runs only if no fixture has this name.
        return;
    }
    FAIL() << "no cut file among the fixtures";
}

// Each call decodes with its own error record: a damaged file on one thread
// never disturbs a good one on another.
TEST_F(ImageJpeg, TwoThreadsDecodeAtOnce)
{
    Image picture;
    content::MakePhotoPicture(picture, 64, 48, 4);
    Put("good.jpg", content::Jpeg(picture, content::JpegOptions{}));
    for (const auto& file : content::HostileImageFiles())
    {
        if (file.name == "garbage_after_soi.jpg")
        {
            Put("bad.jpg", file.bytes);
        }
    }
    std::atomic<int> goodLoads{0};
    std::atomic<int> badLoads{0};
    auto work = [&] {
        // Each thread opens files through its own manager with no log, while Load writes both
        // threads' errors to the shared memory log.
        OrvaneEngine::FileManager own(nullptr, folder.Path(), "");
        for (int i = 0; i < 50; ++i)
        {
            Image bad;
            if (!bad.Load(log.get(), &own, "bad.jpg") && bad.IsEmpty())
            {
                ++badLoads;
            }
            Image good;
            if (good.Load(log.get(), &own, "good.jpg") && good.GetWidth() == 64 && good.GetHeight() == 48)
            {
                ++goodLoads;
            }
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(goodLoads.load(), 100);
    EXPECT_EQ(badLoads.load(), 100);
    // Two threads making 50 loads each give 100 of each result, and the log must hold exactly one
    // error per damaged load and none for the good ones.
    EXPECT_EQ(Entries(), std::vector<std::string>(100, ErrorEntry("Incorrect \"bad.jpg\" file format")));
}
