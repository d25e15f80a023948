/*
 * Writes the pack_file seed corpus with PackWriter. The seeds are an empty pack, three entries
 * with text and binary content, two names that differ only in case, and a zero-length entry after
 * a non-empty one.
 */
#include "content/formats/PackWriter.h"
#include "content/seeds/FuzzSeeds.h"

namespace corvellan::content
{

bool WritePackFileSeeds(const std::string& folder)
{
    const std::string target = "pack_file";
    bool written = WriteSeed(folder, target, "empty.pak", PackWriter().Build());

    PackWriter three;
    three.Add("data\\ui\\fonts\\en.ini", "font en\r\n");
    // The explicit length keeps all four bytes in the string.
    three.Add("data\\profiles\\a.prf", std::string("\x01\x02\x03\x04", 4));
    three.Add("data\\models\\box.mlf", "OVMLF");
    written = WriteSeed(folder, target, "three.pak", three.Build()) && written;

    PackWriter duplicate;
    duplicate.Add("data\\x.ini", "first");
    // The same path in capitals, so a reader that compares names without case sees one name stored
    // twice.
    duplicate.Add("DATA\\X.INI", "second");
    written = WriteSeed(folder, target, "duplicate.pak", duplicate.Build()) && written;

    PackWriter empty;
    empty.Add("data\\before.txt", "bytes");
    // An empty body gives an entry whose size is 0.
    empty.Add("data\\empty.txt", "");
    written = WriteSeed(folder, target, "size_zero.pak", empty.Build()) && written;
    return written;
}

} // namespace corvellan::content
