/*
 * Tests the GDI layer through the steps a window capture takes. A memory context gets a compatible
 * bitmap, a SRCCOPY block copy fills it from the window's context, and GetDIBits reads it back as
 * 32-bit bottom-up rows. The fixture gives the window's context a StillPictureSource for the copy
 * to read. It counts the live GDI objects at set-up and checks the count again at tear-down. The
 * hooks make one chosen call fail, which shows that each failing step gives an empty grab and
 * leaks nothing. A last test checks the selection rules that the sequence depends on.
 */
#include "platform/win32/Gdi.h"
#include "platform/win32/testing/GdiHooks.h"
#include "platform/win32/testing/StillPictureSource.h"
#include "tests/platform/win32/WindowFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using win32::testing::GdiCall;

class GdiCaptureTest : public corvellan::test::WindowFixture
{
protected:
    static constexpr std::int32_t Width = 16;
    static constexpr std::int32_t Height = 8;

    void SetUp() override
    {
        WindowFixture::SetUp();
        win32::testing::ResetGdiHooks();
        // The count is taken before the window's context is fetched and checked after it is
        // released, so it covers everything made in between.
        objects = win32::testing::GetLiveGdiObjectCount();
        window = Make(win32::WS_CAPTION, 10, 20, Width, Height);
        ASSERT_NE(window, 0u);
        context = win32::GetDC(window);
        ASSERT_NE(context, nullptr);
        // The shown picture has the window's exact size. The "another size shown" case below shows
        // that a mismatch makes the copy fail.
        source.SetPicture(Width, Height, Picture(Width, Height));
        win32::SetPictureSource(context, &source);
    }

    void TearDown() override
    {
        win32::SetPictureSource(context, nullptr);
        win32::ReleaseDC(window, context);
        win32::testing::ResetGdiHooks();
        EXPECT_EQ(win32::testing::GetLiveGdiObjectCount(), objects) << "every context and bitmap deleted";
        WindowFixture::TearDown();
    }

    // Bottom-up B, G, R, A; each pixel tells its column, its row from the
    // bottom and which byte it is.
    static std::vector<std::uint8_t> Picture(std::int32_t width, std::int32_t height)
    {
        // Example: column 3, row 1 from the bottom, channel 2 gives 3 * 8 + 1 + 2 * 64 = 153.
        std::vector<std::uint8_t> bytes;
        for (std::int32_t row = 0; row < height; ++row)
            for (std::int32_t column = 0; column < width; ++column)
                for (std::uint8_t channel = 0; channel < 4; ++channel)
                    bytes.push_back(static_cast<std::uint8_t>(column * 8 + row + channel * 64));
        return bytes;
    }

    // A positive height asks for bottom-up rows, and BI_RGB asks for uncompressed 32-bit pixels.
    static win32::BITMAPINFO Header(std::int32_t width, std::int32_t height)
    {
        win32::BITMAPINFO info{};
        info.header.size = sizeof(win32::BITMAPINFOHEADER);
        info.header.width = width;
        info.header.height = height;
        info.header.planes = 1;
        info.header.bitCount = 32;
        info.header.compression = win32::BI_RGB;
        return info;
    }

    // The capture's sequence: a bitmap of the window's picture, copied by a
    // block copy, read back through a second memory context. Empty when a
    // step fails; every object is deleted either way.
    std::vector<std::uint8_t> Grab(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = Width,
                                   std::int32_t height = Height, std::int32_t sourceX = 0, std::int32_t sourceY = 0)
    {
        const win32::HDC memory = win32::CreateCompatibleDC(context);
        // The bitmap always has the window's full size, whatever part is copied. Every pixel
        // outside the copied part therefore reads back as the fresh bitmap's zeros.
        const win32::HBITMAP bitmap = win32::CreateCompatibleBitmap(context, Width, Height);
        const win32::HGDIOBJ previous = bitmap ? win32::SelectObject(memory, bitmap) : nullptr;
        const bool copied =
            previous && win32::BitBlt(memory, x, y, width, height, context, sourceX, sourceY, win32::SRCCOPY);
        // Putting the previous object back deselects the bitmap. A bitmap still selected into a
        // context is neither read by GetDIBits nor deleted.
        if (previous)
            win32::SelectObject(memory, previous);
        win32::DeleteDC(memory);
        std::vector<std::uint8_t> bits;
        if (copied)
        {
            // Filled with 0xEE, so that any byte GetDIBits leaves unwritten stands out against the
            // expected picture.
            bits.assign(static_cast<std::size_t>(Width * Height * 4), 0xEE);
            const win32::HDC reader = win32::CreateCompatibleDC(context);
            win32::BITMAPINFO info = Header(Width, Height);
            const std::int32_t lines =
                win32::GetDIBits(reader, bitmap, 0, Height, bits.data(), &info, win32::DIB_RGB_COLORS);
            win32::DeleteDC(reader);
            // Anything short of all 8 rows counts as a failed read. A full read must report
            // sizeImage as 16 * 8 * 4 = 512 bytes.
            if (lines != Height)
                bits.clear();
            else
                EXPECT_EQ(info.header.sizeImage, static_cast<std::uint32_t>(Width * Height * 4));
        }
        if (bitmap)
        {
            // Succeeds only because the bitmap is no longer selected anywhere.
            EXPECT_EQ(win32::DeleteObject(bitmap), win32::TRUE);
        }
        return bits;
    }

    win32::HWND window = 0;
    win32::HDC context = nullptr;
    win32::testing::StillPictureSource source;
    std::int32_t objects = 0;
};

TEST_F(GdiCaptureTest, TheWholeWindowReadsBackAsTheBottomUpPictureItShows)
{
    // The bits come back in the same bottom-up order Picture builds them in.
    EXPECT_EQ(Grab(), Picture(Width, Height));
}

TEST_F(GdiCaptureTest, APartialCopyLandsWhereTopLeftCoordinatesSay)
{
    // Two columns and two rows from (3, 1) of the window to (5, 2) of the bitmap.
    const std::vector<std::uint8_t> bits = Grab(5, 2, 2, 2, 3, 1);
    ASSERT_FALSE(bits.empty());
    const std::vector<std::uint8_t> picture = Picture(Width, Height);
    const auto at = [](const std::vector<std::uint8_t>& pixels, std::int32_t column, std::int32_t rowFromTop) {
        // Turns a row counted from the top into a bottom-up offset. For example, column 5, row 2
        // from the top is at ((8 - 1 - 2) * 16 + 5) * 4 = 340.
        const std::size_t offset = (static_cast<std::size_t>(Height - 1 - rowFromTop) * Width + column) * 4;
        return std::vector<std::uint8_t>(pixels.begin() + static_cast<long>(offset),
                                         pixels.begin() + static_cast<long>(offset + 4));
    };
    for (std::int32_t row = 0; row < Height; ++row)
        for (std::int32_t column = 0; column < Width; ++column)
        {
            // The pixel at (5, 2) came from (3, 1), so the source is found by subtracting 2 from
            // the column and 1 from the row.
            const bool inside = column >= 5 && column < 7 && row >= 2 && row < 4;
            const auto expected = inside ? at(picture, column - 2, row - 1) : std::vector<std::uint8_t>(4, 0);
            EXPECT_EQ(at(bits, column, row), expected) << column << ", " << row;
        }
}

TEST_F(GdiCaptureTest, EachFailingStepFailsTheGrabAndLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        std::function<void()> arm;
    };
    const Case cases[] = {
        {"bitmap", [] { win32::testing::FailGdiCall(GdiCall::CreateCompatibleBitmap); }},
        {"selection", [] { win32::testing::FailGdiCall(GdiCall::SelectObject); }},
        {"copy", [] { win32::testing::FailGdiCall(GdiCall::BitBlt); }},
        {"DIB", [] { win32::testing::FailGdiCall(GdiCall::GetDIBits); }},
        {"nothing shown", [this] { source.ClearPicture(); }},
        {"another size shown", [this] { source.SetPicture(Width, Height + 1, Picture(Width, Height + 1)); }},
        {"no source", [this] { win32::SetPictureSource(context, nullptr); }},
    };
    // Each case arms one failure, then expects an empty grab with the object count back where it
    // started. It then resets the hooks and restores the picture and source, so the next case
    // starts clean.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arm();
        EXPECT_TRUE(Grab().empty());
        EXPECT_EQ(win32::testing::GetLiveGdiObjectCount(), objects);
        win32::testing::ResetGdiHooks();
        source.SetPicture(Width, Height, Picture(Width, Height));
        win32::SetPictureSource(context, &source);
    }
    EXPECT_EQ(Grab(), Picture(Width, Height)) << "nothing stays armed";
}

TEST_F(GdiCaptureTest, ObjectsFollowTheRulesOfSelection)
{
    const win32::HDC first = win32::CreateCompatibleDC(context);
    const win32::HDC second = win32::CreateCompatibleDC(nullptr);
    const win32::HBITMAP bitmap = win32::CreateCompatibleBitmap(context, Width, Height);
    ASSERT_NE(bitmap, nullptr);
    // A zero width gives no bitmap.
    EXPECT_EQ(win32::CreateCompatibleBitmap(context, 0, Height), nullptr);
    const win32::HGDIOBJ stock = win32::SelectObject(first, bitmap);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(win32::SelectObject(second, bitmap), nullptr) << "one context at a time";
    EXPECT_EQ(win32::DeleteObject(bitmap), win32::FALSE) << "still selected";
    // A raster operation other than SRCCOPY is refused.
    EXPECT_EQ(win32::BitBlt(first, 0, 0, Width, Height, context, 0, 0, 0x00EE0086u), win32::FALSE)
        << "only a plain copy";
    // The second context was made with no reference context and has had nothing selected into it.
    EXPECT_EQ(win32::BitBlt(second, 0, 0, Width, Height, context, 0, 0, win32::SRCCOPY), win32::FALSE)
        << "nothing selected to copy into";
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(Width * Height * 4));
    win32::BITMAPINFO info = Header(Width, Height);
    EXPECT_EQ(win32::GetDIBits(second, bitmap, 0, Height, bits.data(), &info, win32::DIB_RGB_COLORS), 0)
        << "a selected bitmap is not read";
    EXPECT_EQ(win32::DeleteDC(context), win32::FALSE) << "a window's context is not deleted";
    EXPECT_EQ(win32::DeleteDC(first), win32::TRUE);
    // Deleting the context that held the bitmap releases it, so the same read that failed before
    // now returns all 8 rows.
    EXPECT_EQ(win32::GetDIBits(second, bitmap, 0, Height, bits.data(), &info, win32::DIB_RGB_COLORS), Height)
        << "deleting the context freed the bitmap";
    info.header.bitCount = 24;
    // Only 32-bit reads are served.
    EXPECT_EQ(win32::GetDIBits(second, bitmap, 0, Height, bits.data(), &info, win32::DIB_RGB_COLORS), 0);
    EXPECT_EQ(win32::DeleteObject(bitmap), win32::TRUE);
    EXPECT_EQ(win32::DeleteDC(second), win32::TRUE);
}

} // namespace
