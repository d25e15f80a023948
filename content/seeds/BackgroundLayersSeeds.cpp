/*
 * Writes the background_layers seed corpus. It builds one list of five entries with
 * BackgroundLayersWriter. Variants then reuse that list's body under other counts, cut it short,
 * add comments between values, or append a title list and a colour file after NUL bytes. Each
 * WriteSeed call sits left of `&& written`, so every seed is still written after a failure, and
 * the result is false if any write failed.
 */
#include "content/formats/BackgroundLayersWriter.h"
#include "content/seeds/FuzzSeeds.h"

#include <vector>

namespace corvellan::content
{

bool WriteBackgroundLayersSeeds(const std::string& folder)
{
    const std::string target = "background_layers";
    const std::vector<BackgroundLayerEntry> three{
        {"backdrop", "_none_", true, 0},  {"sky", "_none_", false, 1},   {"hills", "_NONE_", false, 0},
        {"castle", "sparkles", false, 2}, {"unicorn", "stars", true, 0},
    };
    const std::string layers = BackgroundLayersWriter::Build(three);
    // The count 5 sits on its own line after a line end. Adding 5 skips the five characters of
    // "\r\n5\r\n", so `body` starts at the first entry and can be put under any count line.
    const std::string body = layers.substr(layers.find("\r\n5\r\n") + 5);
    bool written = WriteSeed(folder, target, "layers.ini", layers);
    written = WriteSeed(folder, target, "none.ini", BackgroundLayersWriter::Build({})) && written;
    // The same five entries under a count of -1, and below under a count of 100000, so the count
    // disagrees with the entries that follow.
    written = WriteSeed(folder, target, "negative_count.ini", "-1\r\n" + body) && written;
    written = WriteSeed(folder, target, "huge_count.ini", "100000\r\n" + body) && written;
    // Keeps two thirds of the built list, so the file ends partway through the entries.
    written = WriteSeed(folder, target, "cut_short.ini", layers.substr(0, layers.size() * 2 / 3)) && written;
    written = WriteSeed(folder, target, "comments.ini",
                        "2 // two layers\r\nsky // the back\r\n_none_ 0 -3\r\n// gone\r\nfront glow -1 7\r\n") &&
              written;
    // The title list and the level's colour file follow the layer list, each
    // after a NUL byte.
    const std::string nul(1, '\0');
    // A one-entry list written by hand instead of by the writer.
    written = WriteSeed(folder, target, "none_built_here.ini", "1\r\nhill _none_ 0 0\r\n") && written;
    written = WriteSeed(folder, target, "titles_three.ini", layers + nul + "3\r\n") && written;
    written = WriteSeed(folder, target, "titles_none.ini", layers + nul) && written;
    written = WriteSeed(folder, target, "titles_negative.ini", layers + nul + "-1") && written;
    written = WriteSeed(folder, target, "titles_million.ini", layers + nul + "1000000") && written;
    // The colour file part gives a count of 2 after the second NUL but then three lines of values.
    written =
        WriteSeed(folder, target, "colours.ini", layers + nul + "2" + nul + "255 255 255\r\n0 0 0\r\n255 200 0\r\n") &&
        written;
    written = WriteSeed(folder, target, "colours_cut_short.ini", layers + nul + "2" + nul + "12 34") && written;
    written = WriteSeed(folder, target, "colours_out_of_range.ini",
                        layers + nul + "2" + nul + "-1 256 1e30 nan inf 0x10 // a comment\r\n7 8 9") &&
              written;
    return written;
}

} // namespace corvellan::content
