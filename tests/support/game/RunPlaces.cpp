/*
 * Prepares the folders a whole-game run starts from: registry lines that lead the game to the
 * build folder, or a program folder whose data folder links the built pack beside loose level
 * lists and a stage map cut from the built data set. Both cutting paths call LinkPackForLooseLists
 * to link the pack and load the lists, trim the stages, then hand them with their markers to
 * WriteListsAndMap. The other helpers find a file the game wrote under the per-user folder and
 * turn UTF-16 text into UTF-8 or into little-endian bytes.
 */
#include "tests/support/game/RunPlaces.h"

#include "content/dataset/levels/DataLevels.h"
#include "content/formats/LevelListWriter.h"
#include "content/formats/MapFileWriter.h"
#include "tests/support/common/FileBytes.h"

#include <filesystem>

namespace corvellan::test
{

std::string RunPlaces::BuildFolder()
{
    // Two levels up from the pack file: a pack at B/data/pack0.pak gives B.
    return std::filesystem::path(CORVELLAN_DATA_PACK).parent_path().parent_path().string();
}

bool RunPlaces::UseBuildFolder(const TestGameFolders& folders, const std::string& language)
{
    // With an empty language the registry holds only the install path line; the result is whether
    // the write succeeded.
    return folders.WriteUserRegistry("InstallPath=" + BuildFolder() + "\n" +
                                     (language.empty() ? "" : "Language=" + language + "\n"));
}

namespace
{

// The built pack linked under the program's folder, and the level lists of
// the built data set, for the caller to cut.
bool LinkPackForLooseLists(const TestGameFolders& folders, std::vector<content::LevelListStage>& stages)
{
    std::error_code error;
    // Each non-throwing call resets error, so the check sees the link's outcome; a data folder
    // that could not be made fails the link too, as does an existing pack0.pak.
    std::filesystem::create_directories(folders.program.Join("data"), error);
    std::filesystem::create_symlink(CORVELLAN_DATA_PACK, folders.program.Join("data/pack0.pak"), error);
    if (error)
        return false;
    // Loading is skipped when the link failed; the lists are copied into stages so the caller can
    // trim them.
    content::DataLevels::Load(CORVELLAN_CONTENT_SOURCE);
    stages = content::DataLevels::LevelLists();
    return true;
}

bool WriteListsAndMap(const TestGameFolders& folders, const std::vector<content::LevelListStage>& stages,
                      const std::vector<content::MapFileElement>& markers)
{
    // The map is written only when the lists were; either failure fails the setup.
    return content::LevelListWriter::WriteTo(folders.program.Join("data/levels"), stages) &&
           content::MapFileWriter::WriteTo(folders.program.Join("data/ui/menus/map/map.gmf"), markers);
}

} // namespace

bool RunPlaces::UseTwoShortStages(const TestGameFolders& folders)
{
    std::vector<content::LevelListStage> stages;
    // Fewer than two stages fails the setup; otherwise only the first two stages, each cut to its
    // first level, are kept.
    if (!LinkPackForLooseLists(folders, stages) || stages.size() < 2)
        return false;
    stages.resize(2);
    for (content::LevelListStage& stage : stages)
        stage.levels.resize(1);
    using content::MapFileWriter;
    return WriteListsAndMap(folders, stages,
                            {MapFileWriter::At(0, 250.0f, 250.0f, 20.0f), MapFileWriter::At(2, 450.0f, 350.0f, 20.0f)});
}

std::vector<std::uint32_t> RunPlaces::UseShortLevels(const TestGameFolders& folders, std::uint32_t levelsPerStage)
{
    std::vector<content::LevelListStage> stages;
    // Empty result when the first stage holds fewer levels than asked; a count of zero passes.
    if (!LinkPackForLooseLists(folders, stages) || stages.empty() || stages.front().levels.size() < levelsPerStage)
        return {};
    // Copied before the loop rewrites stages[0], so every stage, the first included, gets the
    // first stage's opening levels.
    const std::vector<content::LevelListLevel> smallest = stages.front().levels;
    std::vector<std::uint32_t> counts;
    std::vector<content::MapFileElement> markers;
    using content::MapFileWriter;
    for (std::size_t s = 0; s < stages.size(); ++s)
    {
        stages[s].levels.assign(smallest.begin(), smallest.begin() + levelsPerStage);
        counts.push_back(levelsPerStage);
        for (std::uint32_t l = 0; l < levelsPerStage; ++l)
        {
            // The start, a check point at every later stage's start, paths
            // between, the finish last; in a zigzag across the map, each the
            // size its model is drawn at, so that a click on the map's
            // buttons reaches no marker.
            const bool last = s + 1 == stages.size() && l + 1 == levelsPerStage;
            // Two stages of two levels give types 0, 3, 2, 1: start, path, check point, finish.
            const std::uint32_t type = last ? 1 : l > 0 ? 3 : s == 0 ? 0 : 2;
            // at counts markers over all stages, so x grows by 60 and y alternates: the fourth
            // marker (at 3) lands at 300, 300.
            const std::size_t at = markers.size();
            markers.push_back(
                MapFileWriter::At(type, 120.0f + 60.0f * static_cast<float>(at), at % 2 == 0 ? 250.0f : 300.0f));
        }
    }
    if (!WriteListsAndMap(folders, stages, markers))
        return {};
    return counts;
}

std::optional<std::string> RunPlaces::UserFile(const TestGameFolders& folders, const std::string& ending)
{
    std::error_code error;
    // A folder that cannot be read leaves the iterator at its end, giving nullopt; the first match
    // is the first the iteration visits.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.UserFolder(), error))
    {
        const std::string name = entry.path().filename().string();
        // Suffix match; names shorter than the ending are skipped, and an empty ending matches any
        // regular file.
        if (entry.is_regular_file() && name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return ReadFileText(entry.path().string());
    }
    return std::nullopt;
}

std::string RunPlaces::Utf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        std::uint32_t c = text[i];
        // A high surrogate with a unit after it is joined: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, written as four bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
        // Byte count by code point: é (0xE9) is below 0x800, so it becomes C3 A9.
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
            out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

std::string RunPlaces::Utf16Bytes(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text)
        bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

} // namespace corvellan::test
