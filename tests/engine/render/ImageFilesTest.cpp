/*
 * Checks how Image picks a file format from a name and how it writes and reads BMP, TGA and JPEG
 * through the fixture's file manager. Small helpers build raw byte strings and patterned pictures,
 * and content fixtures build crafted files; each is written under the temporary root with Put and
 * read back with Image::Load. Golden tests pin the exact bytes that SaveBMP and SaveTGA produce.
 * Round trips compare pixels after converting the source to the depth the loader returns, and each
 * test checks the error log for either the exact text it expects or no entries at all.
 */
#include "content/formats/ImageFiles.h"
#include "content/fixtures/PhotoPicture.h"
#include "tests/engine/render/ImageFileFixture.h"

using OrvaneEngine::Image;
using namespace corvellan::test;
namespace content = corvellan::content;

namespace
{

// Turns each int into one char, so values 0 to 255 become the raw bytes of a file, used for
// headers and pixel data that are compared exactly.
std::string Text(std::initializer_list<int> bytes)
{
    std::string text;
    for (const int b : bytes)
    {
        text += static_cast<char>(b);
    }
    return text;
}

// Concatenates count copies of piece; a count of zero gives an empty string.
std::string Repeat(const std::string& piece, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
    {
        text += piece;
    }
    return text;
}

// A picture whose every byte differs from its neighbours.
void MakeTestPicture(Image& image, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                     OrvaneEngine::MessageManager* log = nullptr)
{
    image.Create(log, width, height, bits);
    // Each byte is i*31+7 cut to eight bits, so the picture starts 7, 38, 69; for a 4 x 3 24-bit
    // picture the loop fills 36 bytes.
    const std::size_t size = std::size_t{width} * height * bits / 8;
    for (std::size_t i = 0; i < size; ++i)
    {
        image.GetPixels()[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
}

} // namespace

// Empty subclass that gives these tests their own suite name over the shared fixture.
class ImageFiles : public ImageFileFixture
{
};

TEST_F(ImageFiles, ExtensionChoosesTheFormatWithoutRegardToCase)
{
    Image picture;
    MakeTestPicture(picture, 4, 3, 24);
    // Every file holds valid data for its format; only the case of the extension varies, and
    // "Jpeg" checks a second spelling for JPEG.
    Put("upper.BMP", content::EngineImageFile(picture, "bmp"));
    Put("mixed.Jpeg", content::EngineImageFile(picture, "jpg"));
    Put("picture.TgA", content::EngineImageFile(picture, "tga"));
    // picture.png holds valid BMP bytes but is refused on its extension alone.
    Put("picture.png", content::EngineImageFile(picture, "bmp"));

    for (const char* name : {"upper.BMP", "mixed.Jpeg", "picture.TgA"})
    {
        Image image;
        EXPECT_TRUE(image.Load(log.get(), files.get(), name)) << name;
        EXPECT_EQ(image.GetWidth(), 4u) << name;
    }
    EXPECT_TRUE(Entries().empty());

    Image image;
    EXPECT_FALSE(image.Load(log.get(), files.get(), "sub.dir\\picture.png"));
    // The message quotes the name as passed, folder and all, not the root path that open failures
    // use.
    EXPECT_EQ(Entries(), std::vector<std::string>{ErrorEntry("Unknown \"sub.dir\\picture.png\" image file type")});

    log->ClearMessages();
    // Save takes no log argument and reports through the log given to Create, which is why the
    // picture is re-created here with the memory log.
    picture.Create(log.get(), 2, 2, 24);
    EXPECT_FALSE(picture.Save(files.get(), "shot.avi"));
    EXPECT_EQ(Entries(), std::vector<std::string>{ErrorEntry("Unknown \"shot.avi\" image file type")});
    // A refused extension leaves no file behind.
    EXPECT_FALSE(Exists("shot.avi"));

    // Save picks JPEG at quality 85.
    MakeTestPicture(picture, 9, 5, 24);
    ASSERT_TRUE(picture.Save(files.get(), "a.jpg"));
    ASSERT_TRUE(picture.SaveJPEG(files.get(), "b.jpg", 85));
    // Comparing the two files byte for byte also relies on the encoder giving the same output for
    // the same input.
    EXPECT_EQ(Get("a.jpg"), Get("b.jpg"));
}

TEST_F(ImageFiles, GoldenBmpBytes)
{
    Image picture;
    // Two rows of three 24-bit pixels, bytes 1 to 18 in the image's own row order.
    MakeImage(picture, 3, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, log.get());
    ASSERT_TRUE(picture.SaveBMP(files.get(), "a.bmp"));
    const std::string header24 =
        Text({'B', 'M', 78, 0, 0, 0, 0, 0,  0, 0, 54, 0,    0,    0, 40, 0,    0,    0, 3, 0, 0, 0, 2, 0, 0, 0, 1,
              0,   24,  0,  0, 0, 0, 0, 24, 0, 0, 0,  0x13, 0x0B, 0, 0,  0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // After the header, each pixel's three bytes come out reversed (1,2,3 becomes 3,2,1), rows
    // follow in the image's own order, and each 9-byte row is padded with zeros to 12, a multiple
    // of four.
    EXPECT_EQ(Get("a.bmp"),
              header24 + Text({3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0, 12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}));

    // An 8-bit picture is written with a 256-entry palette ahead of its pixels.
    MakeImage(picture, 2, 2, 8, {10, 20, 30, 40}, log.get());
    ASSERT_TRUE(picture.SaveBMP(files.get(), "b.bmp"));
    std::string palette;
    for (int k = 0; k < 256; ++k)
    {
        // Palette entry k is four bytes that all equal k, a grey ramp.
        palette += Repeat(Text({k}), 4);
    }
    const std::string header8 =
        Text({'B', 'M', 0x3E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0, 40,   0,    0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0,
              8,   0,   0,    0,    0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Each 2-byte row of indices is padded to 4 bytes.
    EXPECT_EQ(Get("b.bmp"), header8 + palette + Text({10, 20, 0, 0, 30, 40, 0, 0}));
}

TEST_F(ImageFiles, GoldenTgaBytes)
{
    Image picture;
    MakeImage(picture, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, log.get());
    ASSERT_TRUE(picture.SaveTGA(files.get(), "a.tga"));
    // The TGA file stores the image's second row (7 to 12) before its first, reverses each pixel's
    // bytes, and adds no row padding.
    EXPECT_EQ(Get("a.tga"), Text({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20}) +
                                Text({9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

    MakeImage(picture, 2, 1, 8, {5, 6}, log.get());
    ASSERT_TRUE(picture.SaveTGA(files.get(), "b.tga"));
    std::string map;
    for (int k = 0; k < 256; ++k)
    {
        // Colour map entry k is three bytes that all equal k.
        map += Repeat(Text({k}), 3);
    }
    // With the grey map in place, the 8-bit indices 5 and 6 are stored unchanged.
    EXPECT_EQ(Get("b.tga"), Text({0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0x20}) + map + Text({5, 6}));
}

TEST_F(ImageFiles, RoundTrips)
{
    struct Case
    {
        const char* name;
        std::uint32_t bits;
        // The depth Load returns; it differs from bits only for the 8-bit BMP.
        std::uint32_t readBits;
    };
    const Case cases[] = {
        {"a.bmp", 8, 24}, {"b.bmp", 24, 24}, {"c.bmp", 32, 32}, {"a.tga", 8, 8}, {"b.tga", 24, 24}, {"c.tga", 32, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image picture;
        MakeTestPicture(picture, 5, 3, c.bits, log.get());
        ASSERT_TRUE(picture.Save(files.get(), c.name));
        Image loaded;
        ASSERT_TRUE(loaded.Load(log.get(), files.get(), c.name));
        EXPECT_EQ(loaded.GetBitsPerPixel(), c.readBits);
        // An 8-bit BMP comes back as grey through its palette.
        picture.ConvertBitsPerPixel(c.readBits);
        // The source was converted to the loaded depth first, so the comparison is exact in every
        // case.
        EXPECT_EQ(PixelBytes(loaded), PixelBytes(picture));
    }
    // No error-level entry is allowed across all six round trips.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ImageFiles, BmpVariants)
{
    // An 8-bit file with a coloured palette becomes R, G, B through it.
    std::vector<std::uint32_t> palette(256);
    palette[1] = 0xFF0000;
    palette[2] = 0x00FF00;
    palette[3] = 0x123456;
    Put("palette.bmp", content::Bmp8(3, 2, {1, 2, 3, 3, 0, 1}, palette));
    Image image;
    ASSERT_TRUE(image.Load(log.get(), files.get(), "palette.bmp"));
    EXPECT_EQ(image.GetBitsPerPixel(), 24u);
    // Index 1 gives 255,0,0 and index 3 gives 0x12,0x34,0x56, so the loader writes each palette
    // value's high byte first; index 0, left at zero, gives black.
    EXPECT_EQ(PixelBytes(image), (Bytes{255, 0, 0, 0, 255, 0, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0, 0, 0, 255, 0, 0}));

    // Rows further on than the header says they would be.
    for (const std::uint32_t bits : {8u, 24u, 32u})
    {
        Image picture;
        MakeTestPicture(picture, 3, 4, bits);
        Put("plain.bmp", content::EngineImageFile(picture, "bmp"));
        // BmpWithGap writes the same picture with 37 extra bytes before its rows.
        Put("gap.bmp", content::BmpWithGap(picture, 37));
        Image plain;
        Image gap;
        ASSERT_TRUE(plain.Load(log.get(), files.get(), "plain.bmp"));
        ASSERT_TRUE(gap.Load(log.get(), files.get(), "gap.bmp")) << bits;
        // Loading the plain file as well makes the check independent of how each depth converts on
        // loading (8-bit comes back as 24-bit).
        EXPECT_EQ(PixelBytes(gap), PixelBytes(plain)) << bits;
    }
}

TEST_F(ImageFiles, TgaSixteenBitPixels)
{
    content::TgaLayout layout;
    layout.depth = 16;
    // Three little-endian 16-bit pixels: 0xFFFF, 0x7C00 and 0x0421.
    Put("a.tga", content::Tga(3, 1, layout, Text({0xFF, 0xFF, 0x00, 0x7C, 0x21, 0x04})));
    Image image;
    ASSERT_TRUE(image.Load(log.get(), files.get(), "a.tga"));
    EXPECT_EQ(image.GetBitsPerPixel(), 32u);
    // Each five-bit field is shifted up three, so 31 becomes 248 and 1 becomes 8, and 0x7C00 fills
    // only the field that lands in the first byte. The top bit becomes alpha: it is set in 0xFFFF,
    // giving 255, and clear in the other two, giving 0.
    EXPECT_EQ(PixelBytes(image), (Bytes{248, 248, 248, 255, 248, 0, 0, 0, 8, 8, 8, 0}));
}

TEST_F(ImageFiles, TgaRunLengthAndOrigins)
{
    // A repeat packet 0x83 and one pixel give four copies.
    content::TgaLayout layout;
    // With no pixel bytes, Tga gives the header alone; byte 2 is the TGA image type, set to 10 for
    // run-length true colour.
    std::string repeat = content::Tga(2, 2, layout, "");
    repeat[2] = 10;
    Put("repeat.tga", repeat + Text({0x83, 1, 2, 3}));
    Image image;
    ASSERT_TRUE(image.Load(log.get(), files.get(), "repeat.tga"));
    // The packet's one pixel 1,2,3 fills all four pixels, reversed to 3,2,1 like raw TGA pixels.
    EXPECT_EQ(PixelBytes(image), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}));

    // Flat areas wider than a row: packets cross row ends.
    Image picture;
    picture.Create(nullptr, 5, 6, 32);
    for (std::uint32_t i = 0; i < 30; ++i)
    {
        std::uint8_t* p = picture.GetPixels() + 4 * i;
        // Pixels 0 to 12 share one value and pixel 13 has another, so in rows of 5 the first flat
        // area crosses two row ends; from pixel 14 on, every value differs.
        const auto v = static_cast<std::uint8_t>(i < 13 ? 10 : i < 14 ? 99 : i * 7);
        p[0] = v;
        p[1] = static_cast<std::uint8_t>(v + 1);
        p[2] = static_cast<std::uint8_t>(v + 2);
        p[3] = static_cast<std::uint8_t>(v + 3);
    }
    for (const std::uint32_t depth : {24u, 32u})
    {
        for (const bool runLength : {false, true})
        {
            for (const bool topLeft : {false, true})
            {
                SCOPED_TRACE(std::to_string(depth) + (runLength ? " packed" : " raw") + (topLeft ? " top" : " bottom"));
                content::TgaLayout variant;
                variant.depth = depth;
                variant.runLength = runLength;
                variant.topLeft = topLeft;
                Put("variant.tga", content::TgaFromImage(picture, variant));
                Image loaded;
                ASSERT_TRUE(loaded.Load(log.get(), files.get(), "variant.tga"));
                Image expected;
                // Converting into expected leaves picture at 32 bits for the next variant.
                picture.ConvertBitsPerPixel(depth, &expected);
                EXPECT_EQ(PixelBytes(loaded), PixelBytes(expected));
            }
        }
    }
}

TEST_F(ImageFiles, TgaIdFieldAndColourMapAreSkipped)
{
    Image picture;
    MakeTestPicture(picture, 4, 3, 8);
    content::TgaLayout layout;
    layout.depth = 8;
    layout.id = "an identification field";
    // A 256-entry map with 24-bit entries, written between the identification field and the
    // pixels.
    layout.mapLength = 256;
    layout.mapEntryBits = 24;
    Put("mapped.tga", content::TgaFromImage(picture, layout));
    layout.mapEntryBits = 15; // entries of two bytes
    Put("mapped15.tga", content::TgaFromImage(picture, layout));
    for (const char* name : {"mapped.tga", "mapped15.tga"})
    {
        Image loaded;
        ASSERT_TRUE(loaded.Load(log.get(), files.get(), name)) << name;
        EXPECT_EQ(loaded.GetBitsPerPixel(), 8u);
        // The loaded pixels equal the stored indices, so for 8-bit data the map is skipped rather
        // than applied, with either entry size.
        EXPECT_EQ(PixelBytes(loaded), PixelBytes(picture)) << name;
    }
}

TEST_F(ImageFiles, ReadersAndWritersNameTheMissingFile)
{
    Image image;
    MakeTestPicture(image, 2, 2, 24);
    for (const char* name : {"missing.bmp", "missing.tga", "missing.jpg"})
    {
        log->ClearMessages();
        EXPECT_FALSE(image.Load(log.get(), files.get(), name));
        // A failed load leaves even a previously filled image empty.
        EXPECT_TRUE(image.IsEmpty());
        // Open failures quote the full path under the root, unlike the unknown-type message.
        EXPECT_EQ(Entries(), std::vector<std::string>{ErrorEntry("Failed to open \"" + RootPath(name) + "\" file")});
    }
}

TEST_F(ImageFiles, SavingAnEmptyImageWritesNothing)
{
    for (const char* name : {"a.bmp", "a.tga", "a.jpg"})
    {
        Image fresh;
        EXPECT_FALSE(fresh.Save(files.get(), name)); // no log to tell
        Image cleared;
        cleared.Create(log.get(), 2, 2, 24);
        cleared.Clear();
        log->ClearMessages();
        EXPECT_FALSE(cleared.Save(files.get(), name));
        // The cleared image keeps the log from Create, so Save reports to it and names the file as
        // passed.
        EXPECT_EQ(Entries(), std::vector<std::string>{ErrorEntry("Failed to save \"" + std::string(name) + "\"")});
        Image zero;
        // A zero by zero picture is refused as well.
        zero.Create(log.get(), 0, 0, 24);
        EXPECT_FALSE(zero.Save(files.get(), name));
        // None of the three attempts leaves a file behind.
        EXPECT_FALSE(Exists(name));
    }
}
