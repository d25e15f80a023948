// The fatal box's text broken into lines that fit its screen: at spaces, in a
// long path after its separators, and in a word with none between whole
// characters, so that no line is wider than the box can show.
#include "platform/win32/BoxTextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

// Ten pixels a character, whatever its bytes.
int TenPixelsACharacter(std::string_view text)
{
    int characters = 0;
    for (const char byte : text)
        characters += (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u ? 1 : 0;
    return 10 * characters;
}

TEST(BoxTextWrapTest, EveryLineFitsAndTheTextIsKept)
{
    const struct
    {
        const char* name;
        std::string text;
        int width;
        std::string wrapped;
    } cases[] = {
        {"fits as it is", "Unhandled exception!", 200, "Unhandled exception!"},
        {"between words", "The game's data is damaged. Reinstall the game.", 200,
         "The game's data is\ndamaged. Reinstall\nthe game."},
        {"its own line breaks kept", "One two\nthree four five", 90, "One two\nthree\nfour five"},
        {"a path after its separators",
         "Failed to read 965 bytes from \"/home/player/games/corvellan/data/pack0.pak\" file.", 200,
         "Failed to read 965\nbytes from\n\"/home/player/games/\ncorvellan/data/\npack0.pak\" file."},
        {"a word with no separator between characters", "abcdefghijklmnopqrstuvwxyz", 100,
         "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"a character of several bytes is never split", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 30,
         "\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9"},
        {"a line narrower than one character still moves on", "abc", 5, "a\nb\nc"},
        {"no width known", "Unhandled exception!", 0, "Unhandled exception!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string wrapped = win32::WrapBoxText(c.text, c.width, TenPixelsACharacter);
        EXPECT_EQ(wrapped, c.wrapped);
        if (c.width < 10)
            continue;
        std::size_t start = 0;
        while (start <= wrapped.size())
        {
            std::size_t end = wrapped.find('\n', start);
            if (end == std::string::npos)
                end = wrapped.size();
            EXPECT_LE(TenPixelsACharacter(std::string_view(wrapped).substr(start, end - start)), c.width);
            start = end + 1;
        }
    }
}

} // namespace
