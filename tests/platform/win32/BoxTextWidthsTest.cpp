// On an X server the fatal box's lines are measured in the box's own font,
// and a text wider than the screen comes out in lines that fit it, whole.
// Without an X server there is nothing to measure: the ctest test
// BoxTextFitsAnXScreen runs this on one of its own.
#include "platform/win32/BoxTextWidths.h"
#include "platform/win32/BoxTextWrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

std::string WithoutBreaks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }), text.end());
    return text;
}

TEST(BoxTextWidthsTest, ATextWiderThanTheScreenComesOutInLinesThatFitIt)
{
    const win32::BoxTextWidths widths;
    if (!widths.IsOpen())
        GTEST_SKIP() << "needs an X server under SDL's x11 driver";
    ASSERT_GT(widths.LineHeight(), 0);
    ASSERT_GT(widths.ScreenWidth(), 0);
    EXPECT_GT(widths.Measure("Reinstall the game."), widths.Measure("Reinstall"));

    std::string path = "/home/player";
    while (widths.Measure(path) < 2 * widths.ScreenWidth())
        path += "/an-installation-folder";
    const std::string text = "The game's data is damaged: Failed to read 965 bytes from \"" + path +
                             "/data/pack0.pak\" file. Reinstall the game.";
    const std::string fitted = win32::FitBoxTextToScreen(text);

    // The box's text sits between margins of a line's height and two pixels.
    const int room = widths.ScreenWidth() - 2 * (widths.LineHeight() + 2);
    int lines = 0;
    std::size_t start = 0;
    while (start <= fitted.size())
    {
        std::size_t end = fitted.find('\n', start);
        if (end == std::string::npos)
            end = fitted.size();
        EXPECT_LE(widths.Measure(std::string_view(fitted).substr(start, end - start)), room);
        ++lines;
        start = end + 1;
    }
    EXPECT_GE(lines, 3) << fitted;
    EXPECT_EQ(WithoutBreaks(fitted), WithoutBreaks(text));
}

} // namespace
