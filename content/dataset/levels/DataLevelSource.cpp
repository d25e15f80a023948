/*
 * Parses the stage table text line by line into DataStage records, and reports each fault as a
 * std::runtime_error carrying the path and, where known, the line. Read loads the file's bytes and
 * hands them to Parse, which runs a Reader over them once. The Reader keeps the keys the open
 * stage has stated in current and appends each level to the last element of stages. EndStage
 * closes a stage when the next "[stage]" arrives or the text ends. Folder names and
 * family-and-palette pairs are tracked across the whole file, so each must be unique in the table,
 * not just within its stage.
 */
#include "content/dataset/levels/DataLevelSource.h"

#include "content/dataset/levels/DataPictures.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace corvellan::content
{

namespace
{

// The spellings accepted as a level line's third word; any other word is refused.
constexpr std::pair<const char*, PictureFamily> FamilyNames[] = {
    {"landscape", PictureFamily::Landscape}, {"stained_glass", PictureFamily::StainedGlass},
    {"mandala", PictureFamily::Mandala},     {"skyline", PictureFamily::Skyline},
    {"patchwork", PictureFamily::Patchwork}, {"star_field", PictureFamily::StarField},
};

// The game refuses a mini game grid wider than this.
constexpr std::uint32_t LargestGrid = 16;

// What the open stage has stated so far. Each optional stays empty until its key appears, so
// EndStage can tell a missing "blocked" from a stated 0.
struct StageLines
{
    // Line of the stage's "[stage]" header, where a missing key is reported.
    std::size_t header = 0;
    // Line of the "levels" key, where a stage with too few levels is reported.
    std::size_t levelsLine = 0;
    std::optional<std::uint32_t> grid;
    std::optional<std::uint32_t> blocked;
    std::optional<std::uint32_t> levels;
};

// Holds the parse state for one text. Run moves the stages out, so each Reader parses once.
class Reader
{
public:
    explicit Reader(std::string pathIn) : path(std::move(pathIn)) {}

    std::vector<DataStage> Run(const std::string& text)
    {
        std::istringstream lines(text);
        std::string raw;
        while (std::getline(lines, raw))
        {
            ++line;
            // Everything from the first '#' on is a comment, so a value cannot hold '#'; "grid = 4
            // # big" is read as "grid = 4".
            Take(Trimmed(raw.substr(0, raw.find('#'))));
        }
        // The last stage has no following "[stage]" to close it, so it is closed and checked here.
        EndStage();
        if (!statedStages)
            Fail(0, "no \"stages\" line states the number of stages");
        // Take refuses extra stages as they appear, so only too few stages can remain at this
        // point.
        if (stages.size() < *statedStages)
            Fail(stagesLine,
                 "states " + std::to_string(*statedStages) + " stages but holds " + std::to_string(stages.size()));
        return std::move(stages);
    }

private:
    [[noreturn]] void Fail(std::size_t at, const std::string& reason) const
    {
        throw std::runtime_error(path + (at == 0 ? "" : ":" + std::to_string(at)) + ": " + reason);
    }

    static std::string Trimmed(const std::string& text)
    {
        // Strips spaces, tabs and the '\r' that a CRLF file leaves after getline. An all-blank
        // line becomes empty, and Take skips it.
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
    }

    // Accepts only one to nine ASCII digits, with no sign or spaces, then checks the inclusive
    // range least to most. So "07" is 7, while "-1" and "1e3" are refused as not numbers.
    std::uint32_t Number(const std::string& text, std::uint32_t least, std::uint32_t most,
                         const std::string& what) const
    {
        // Nine digits cannot overflow, and no table value needs more.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            Fail(line, what + " \"" + text + "\" is not a number");
        const auto value = static_cast<std::uint32_t>(std::stoul(text));
        if (value < least || value > most)
            Fail(line, what + " " + text + " is not " + std::to_string(least) + " to " + std::to_string(most));
        return value;
    }

    void Take(const std::string& text)
    {
        if (text.empty())
            return;
        // Opening a stage first closes and checks the previous one. It then refuses a stage before
        // the count is known, or one past the stated count.
        if (text == "[stage]")
        {
            EndStage();
            if (!statedStages)
                Fail(line, "a [stage] before the \"stages\" line");
            if (stages.size() == *statedStages)
                Fail(line, "a stage beyond the " + std::to_string(*statedStages) + " stated");
            // The new DataStage is appended at once, so Level can push into stages.back() while
            // the section is open.
            stages.emplace_back();
            current = StageLines{};
            current->header = line;
            return;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            Fail(line, "\"" + text + "\" is neither \"[stage]\" nor \"key = value\"");
        // Only the first '=' splits the line, so "a = b = c" gives key "a" and value "b = c".
        const std::string key = Trimmed(text.substr(0, equals));
        const std::string value = Trimmed(text.substr(equals + 1));
        if (key == "stages")
        {
            // Take's stage checks need the count, so it must come exactly once and before any
            // "[stage]"; a repeat or a late count is refused.
            if (statedStages || current)
                Fail(line, "\"stages\" comes once, before the first [stage]");
            statedStages = Number(value, 1, DataLevels::MostStages, "the number of stages");
            stagesLine = line;
            return;
        }
        // Every key other than "stages" belongs inside a stage.
        if (!current)
            Fail(line, "\"" + key + "\" outside a [stage]");
        if (key == "grid")
            Once(current->grid, Number(value, 1, LargestGrid, "the grid size"), key);
        else if (key == "blocked")
            Once(current->blocked, Number(value, 0, 100, "the blocked share"), key);
        else if (key == "levels")
        {
            Once(current->levels, Number(value, 1, 99, "the number of levels"), key);
            current->levelsLine = line;
        }
        else if (key == "level")
            Level(value);
        else
            Fail(line, "unknown key \"" + key + "\"");
    }

    // Refuses a key given twice in one stage, so a later value never silently replaces the first.
    void Once(std::optional<std::uint32_t>& slot, std::uint32_t value, const std::string& key) const
    {
        if (slot)
            Fail(line, "a second \"" + key + "\" in the stage");
        slot = value;
    }

    // Parses one level value; for example "meadow 4x3 landscape 2" gives folder "meadow", 4
    // columns by 3 rows (12 pieces), family Landscape and palette 2.
    void Level(const std::string& value)
    {
        if (!current->levels)
            Fail(line, "a level before the stage's \"levels\" line");
        std::vector<DataLevel>& levels = stages.back().levels;
        // The stated level count is enforced here as lines arrive; EndStage catches a stage with
        // fewer levels.
        if (levels.size() == *current->levels)
            Fail(line, "a level beyond the " + std::to_string(*current->levels) + " the stage states");
        std::istringstream words(value);
        const std::vector<std::string> parts{std::istream_iterator<std::string>(words),
                                             std::istream_iterator<std::string>()};
        if (parts.size() != 4)
            Fail(line, "a level is \"<folder> <columns>x<rows> <family> <palette>\"");
        DataLevel level;
        level.folder = parts[0];
        if (level.folder.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            Fail(line, "the folder \"" + level.folder + "\" holds more than lower-case letters, digits and \"_\"");
        if (const auto other = folders.find(level.folder); other != folders.end())
            Fail(line, "the folder \"" + level.folder + "\" is line " + std::to_string(other->second) + "'s too");
        // Splits at the first 'x'. "4x" leaves the rows empty and "4x3x2" leaves rows "3x2";
        // Number refuses both as not a number.
        const std::size_t by = parts[1].find('x');
        if (by == std::string::npos)
            Fail(line, "the size \"" + parts[1] + "\" is not <columns>x<rows>");
        level.columns = Number(parts[1].substr(0, by), 1, DataLevels::MostPieces, "the columns");
        level.rows = Number(parts[1].substr(by + 1), 1, DataLevels::MostPieces, "the rows");
        // Each side passes alone up to MostPieces, so the product is checked too: 8x8 gives 64 and
        // is refused.
        if (level.Pieces() > DataLevels::MostPieces)
            Fail(line, std::to_string(level.Pieces()) + " pieces, more than " + std::to_string(DataLevels::MostPieces));
        std::optional<PictureFamily> family;
        for (const auto& [name, named] : FamilyNames)
        {
            if (parts[2] == name)
                family = named;
        }
        if (!family)
            Fail(line, "unknown picture family \"" + parts[2] + "\"");
        level.family = *family;
        level.palette = Number(parts[3], 0, DataPictures::PaletteCount - 1, "the palette");
        // Each family-and-palette pair may belong to only one level in the whole table; the fault
        // names the line that used it first.
        const auto look = std::make_pair(level.family, level.palette);
        if (const auto other = looks.find(look); other != looks.end())
            Fail(line, "the family and palette of line " + std::to_string(other->second));
        // Recorded only after every check has passed, each with this line number so a later
        // duplicate can name it.
        folders.emplace(level.folder, line);
        looks.emplace(look, line);
        levels.push_back(std::move(level));
    }

    void EndStage()
    {
        if (!current)
            return;
        // Each pair holds a copy of the optional, so the loop only reads. Grid, blocked and levels
        // are all required, and a missing one is reported at the stage's header line.
        for (const auto& [slot, key] :
             {std::make_pair(current->grid, "grid"), std::make_pair(current->blocked, "blocked"),
              std::make_pair(current->levels, "levels")})
        {
            if (!slot)
                Fail(current->header, "the stage has no \"" + std::string(key) + "\" line");
        }
        DataStage& stage = stages.back();
        if (stage.levels.size() < *current->levels)
            Fail(current->levelsLine, "states " + std::to_string(*current->levels) + " levels but lists " +
                                          std::to_string(stage.levels.size()));
        // Level has already stored the levels; closing copies in only grid and blocked. Clearing
        // current means any key after this point needs a new "[stage]".
        stage.gridSize = *current->grid;
        stage.blockedPercent = *current->blocked;
        current.reset();
    }

    std::string path;
    std::size_t line = 0;
    std::optional<std::uint32_t> statedStages;
    std::size_t stagesLine = 0;
    std::vector<DataStage> stages;
    std::optional<StageLines> current;
    // Maps each folder name to the line that first used it.
    std::map<std::string, std::size_t> folders;
    std::map<std::pair<PictureFamily, std::uint32_t>, std::size_t> looks;
};

} // namespace

std::vector<DataStage> DataLevelSource::Read(const std::string& path)
{
    // Binary mode keeps the bytes as written; Trimmed later drops any '\r'.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(path + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // bad() catches a read error partway through. An empty file is not an error here; it fails
    // later for its missing "stages" line.
    if (file.bad())
        throw std::runtime_error(path + ": cannot be read");
    return Parse(text, path);
}

// Parses text that need not come from a file; path only labels the messages.
std::vector<DataStage> DataLevelSource::Parse(const std::string& text, const std::string& path)
{
    return Reader(path).Run(text);
}

} // namespace corvellan::content
