// mkfont: makes a font (a 32-bit TGA atlas and its ".fnt" glyph file) from a
// TrueType face at a pixel height, for a built-in or given character set.
#include "content/formats/FontRasterizer.h"
#include "content/formats/ToolArguments.h"
#include "engine/render/Image.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace
{

using corvellan::content::FontRasterizer;
using corvellan::content::FontRasterOptions;

// Used by --help on stdout and, on stderr, when there are not four positional arguments.
void Usage(std::FILE* out)
{
    std::fprintf(out, "usage: mkfont [options] <face.ttf> <pixel height> <atlas.tga> <font.fnt>\n"
                      "\n"
                      "Renders the characters of the face at the pixel height (its em) into a\n"
                      "power-of-two 32-bit TGA atlas, white with the ink in alpha, and writes the\n"
                      "glyph records beside it.\n"
                      "\n"
                      "options:\n"
                      "  --set NAME     a built-in character set: \"ascii\" or \"languages\" (ASCII and\n"
                      "                 the letters of English, Russian, German, French, Italian,\n"
                      "                 Spanish and Czech); the default when no --chars is given\n"
                      "  --chars TEXT   these characters (UTF-8), added to any --set\n"
                      "  --atlas WxH    this atlas size, powers of two (default: the smallest that fits)\n"
                      "  --rle          run-length TGA (default: plain)\n"
                      "  --no-space     no record for ' ' (the fonts list's space ratio spaces text)\n"
                      "  --help         this text\n");
}

// UTF-8 to UTF-16 units of the basic plane, which is all a glyph record holds.
std::u16string FromUtf8(const std::string& text)
{
    // The lead byte sets the length: below 0x80 is one byte, 110xxxxx two and 1110xxxx three.
    // Four-byte leads and stray continuation bytes fall to the throw. Each continuation byte adds
    // 6 bits; for example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    std::u16string result;
    for (std::size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::uint32_t point = 0;
        std::size_t length = 0;
        if (lead < 0x80)
        {
            point = lead;
            length = 1;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            point = lead & 0x1Fu;
            length = 2;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            point = lead & 0x0Fu;
            length = 3;
        }
        else
            throw std::runtime_error("--chars: characters beyond U+FFFF or bad UTF-8 are not supported");
        // The length is checked before any continuation byte is read, so a sequence cut off at the
        // end throws instead of reading past the text.
        if (at + length > text.size())
            throw std::runtime_error("--chars: the UTF-8 text ends inside a character");
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("--chars: bad UTF-8");
            point = (point << 6) | (next & 0x3Fu);
        }
        // Code points 0xD800 to 0xDFFF are surrogate halves, which a single UTF-16 unit cannot
        // stand for alone.
        if (point >= 0xD800 && point < 0xE000)
            throw std::runtime_error("--chars: bad UTF-8");
        result.push_back(static_cast<char16_t>(point));
        at += length;
    }
    return result;
}

// Decimal only, throwing with the name of the thing being read.
std::uint32_t Number(const std::string& text, const char* what)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The checks reject an empty text, a leading '-' (which strtoul would wrap to a huge value),
    // trailing characters such as "12px" stopping at 'p', and values above 32 bits.
    if (text.empty() || text[0] == '-' || end == nullptr || *end != '\0' || value > 0xFFFFFFFFul)
        throw std::runtime_error(std::string("bad ") + what + " \"" + text + "\"");
    return static_cast<std::uint32_t>(value);
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        // At most four positional arguments are kept: face, pixel height, atlas path and glyph
        // file path, in that order.
        FontRasterOptions options;
        bool runLength = false;
        bool setGiven = false;
        bool charsGiven = false;
        std::u16string characters;
        std::string positional[4];
        int positionals = 0;
        corvellan::content::ToolArguments arguments(argc, argv);
        std::string argument;
        while (arguments.Next(argument))
        {
            if (corvellan::content::ToolArguments::IsHelp(argument))
            {
                Usage(stdout);
                return 0;
            }
            if (argument == "--set")
            {
                const std::string name = arguments.Value();
                const auto set = FontRasterizer::NamedCharacterSet(name);
                if (!set)
                    throw std::runtime_error("no character set named \"" + name + "\" (ascii, languages)");
                // --set and --chars append to characters in the order given, so repeating them
                // adds the same characters again; nothing here removes duplicates.
                characters += *set;
                setGiven = true;
            }
            else if (argument == "--chars")
            {
                characters += FromUtf8(arguments.Value());
                charsGiven = true;
            }
            else if (argument == "--atlas")
            {
                const std::string size = arguments.Value();
                // The text splits at the first lower-case 'x': "1024x512" gives width 1024 and
                // height 512, while "1024X512" has no 'x' and is rejected.
                const std::size_t cross = size.find('x');
                if (cross == std::string::npos)
                    throw std::runtime_error("bad atlas size \"" + size + "\", expected WxH such as 1024x512");
                options.atlasWidth = Number(size.substr(0, cross), "atlas width");
                options.atlasHeight = Number(size.substr(cross + 1), "atlas height");
                if (options.atlasWidth == 0 || options.atlasHeight == 0)
                    throw std::runtime_error("bad atlas size \"" + size + "\"");
            }
            else if (argument == "--rle")
                runLength = true;
            else if (argument == "--no-space")
                options.spaceRecord = false;
            else if (argument.size() > 1 && argument[0] == '-')
                throw std::runtime_error("unknown option " + argument);
            else if (positionals < 4)
                positional[positionals++] = argument;
            else
                throw std::runtime_error("too many arguments");
        }
        // Checked after the loop, so --help anywhere on the line still wins.
        if (positionals != 4)
        {
            Usage(stderr);
            return 2;
        }
        // The "languages" set is the fallback only when neither option was given; "--set ascii"
        // alone yields just ASCII.
        if (!setGiven && !charsGiven)
            characters = *FontRasterizer::NamedCharacterSet("languages");
        options.ttfPath = positional[0];
        // The height is parsed after the usage check, so a bad height throws and exits with 1, not
        // 2.
        options.pixelHeight = Number(positional[1], "pixel height");
        options.characters = characters;

        const corvellan::content::FontRaster raster = FontRasterizer::Rasterize(options);
        // A missing glyph only prints a warning; the atlas is still written without it.
        for (const char16_t missing : raster.missing)
            std::fprintf(stderr, "mkfont: warning: the face has no glyph for U+%04X\n", static_cast<unsigned>(missing));
        if (!FontRasterizer::WriteFiles(raster, positional[2], positional[3], runLength))
        {
            std::fprintf(stderr, "mkfont: cannot write %s or %s\n", positional[2].c_str(), positional[3].c_str());
            return 1;
        }
        std::printf("%s: %zu glyphs, atlas %ux%u\n", positional[3].c_str(), raster.glyphs.size(),
                    raster.atlas->GetWidth(), raster.atlas->GetHeight());
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mkfont: %s\n", error.what());
        return 1;
    }
    return 0;
}
