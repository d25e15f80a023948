/*
 * Writes the profile_files seed corpus. A game profile, a profile list and a high-score table are
 * each built by their writer. Each is then written whole and again cut to two thirds of its
 * length.
 */
#include "content/formats/HighScoresWriter.h"
#include "content/formats/ProfileFileWriter.h"
#include "content/formats/ProfileListWriter.h"
#include "content/seeds/FuzzSeeds.h"
#include "game/data/GameMode.h"

#include <utility>

namespace corvellan::content
{

bool WriteProfileFilesSeeds(const std::string& folder)
{
    const std::string target = "profile_files";
    using namespace Mirabel::GameMode;
    ProfileFileContents profile;
    profile.name = u"Anna Lee";
    profile.mode = Relax;
    profile.score = 1200;
    profile.nextStage = 1;
    profile.reachedStage = 1;
    profile.reachedLevel = 2;
    // Two stored results, one for each game mode used here.
    profile.results = {{Arcade, 0, 1, 30.5f}, {Relax, 1, 2, 12.25f}};
    profile.gameInProgress = 1;
    const std::string profileBytes = ProfileFileWriter::Build(profile);
    const std::string listBytes =
        ProfileListWriter::Build(u"Anna Lee", {{1, 2, u"record", 0x3F800000u}, {0, 0, u"", 0x7F800001u}});
    const std::string tableBytes = HighScoresWriter::Build(3, {{u"Anna", Arcade, 500, 0}, {u"Bob", Relax, 400, 2}});

    bool written = true;
    // Pairs each base name with its bytes, so one loop writes both the whole file and the cut file
    // for all three kinds.
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"profile", profileBytes}, {"list", listBytes}, {"table", tableBytes}})
    {
        written = WriteSeed(folder, target, name + ".bin", bytes) && written;
        // The cut keeps two thirds of the bytes, rounded down. For example, 100 bytes become 66.
        written = WriteSeed(folder, target, name + "_cut.bin", bytes.substr(0, bytes.size() * 2 / 3)) && written;
    }
    return written;
}

} // namespace corvellan::content
