#include "platform/win32/BoxTextWrap.h"

#include "platform/win32/BoxTextWidths.h"

#include <cstddef>

namespace win32
{
namespace
{

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// The length of the longest start of word that fits, cut after its last
// path separator when it has one, else after its last whole character;
// never less than one character, so the wrap always moves on.
std::size_t FittingStart(std::string_view word, int width, const std::function<int(std::string_view)>& measure)
{
    std::size_t fits = 0;
    std::size_t afterSeparator = 0;
    for (std::size_t end = 1; end <= word.size(); ++end)
    {
        if (end < word.size() && IsContinuationByte(word[end]))
            continue;
        if (measure(word.substr(0, end)) > width)
            break;
        fits = end;
        if (word[end - 1] == '/' || word[end - 1] == '\\')
            afterSeparator = end;
    }
    if (afterSeparator > 0)
        return afterSeparator;
    if (fits > 0)
        return fits;
    std::size_t oneCharacter = 1;
    while (oneCharacter < word.size() && IsContinuationByte(word[oneCharacter]))
        ++oneCharacter;
    return oneCharacter;
}

void WrapParagraph(std::string_view paragraph, int width, const std::function<int(std::string_view)>& measure,
                   std::string& out)
{
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size())
    {
        std::size_t space = paragraph.find(' ', start);
        if (space == std::string_view::npos)
            space = paragraph.size();
        std::string_view word = paragraph.substr(start, space - start);
        start = space + 1;

        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(joined) <= width)
        {
            line = joined;
            continue;
        }
        if (!line.empty())
            out += line + "\n";
        line.clear();
        while (measure(word) > width)
        {
            const std::size_t cut = FittingStart(word, width, measure);
            if (cut >= word.size())
                break;
            out += std::string(word.substr(0, cut)) + "\n";
            word.remove_prefix(cut);
        }
        line = word;
    }
    out += line;
}

} // namespace

std::string WrapBoxText(std::string_view text, int width, const std::function<int(std::string_view)>& measure)
{
    if (width <= 0)
        return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\n', start);
        WrapParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), width,
                      measure, out);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::string FitBoxTextToScreen(const std::string& text)
{
    const BoxTextWidths widths;
    if (!widths.IsOpen())
        return text;
    // The box keeps a margin of a line's height and two pixels on either
    // side of its text; a window manager's frame and some room to the
    // screen's edges take about as much again.
    const int margins = 4 * (widths.LineHeight() + 2);
    return WrapBoxText(text, widths.ScreenWidth() - margins,
                       [&widths](std::string_view line) { return widths.Measure(line); });
}

} // namespace win32
