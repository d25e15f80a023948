/*
 * Builds the level lists from text files under data\levels. stages_info.ini gives the stage count
 * followed by each stage's data, and each stage folder's levels_info.ini gives that stage's level
 * count followed by each level's data. Records come from CreateStageRecord and CreateLevelRecord
 * and are filled by ReadStage and ReadLevel, which take the words they need through ReadWord,
 * ReadInt and ReadCount. readingPath names the file being read, so any error raised while reading
 * can name it. GetNextLevel and IsLastLevel then walk the loaded positions.
 */
#include "framework/LevelManagerBase.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"

namespace GameFramework
{

namespace
{

constexpr const char* LevelsFolder = "data\\levels\\";

} // namespace

LevelManagerBase::LevelManagerBase(OrvaneEngine::Engine* engineIn)
    : engine(engineIn), messageManager(engineIn->messageManager.get()), fileManager(engineIn->fileManager.get())
{
}

LevelManagerBase::~LevelManagerBase() = default;

void LevelManagerBase::GetLevelResourceFiles(Position /*position*/, std::vector<std::string>& /*files*/) const
{
}

void LevelManagerBase::Load()
{
    // Every count is checked before anything is made from it: the screens
    // index these lists without looking, so an empty or runaway list must
    // stop the game here, with a text that names the file.
    std::uint32_t totalLevels = 0;
    try
    {
        readingPath = std::string(LevelsFolder) + "stages_info.ini";
        {
            // The inner scope closes the stages file before the level files are opened.
            std::unique_ptr<OrvaneEngine::FileTextual> reader = fileManager->OpenTextual(readingPath, false, 0);
            const std::uint32_t stageCount = ReadCount(reader.get(), MaxStages, "stages");
            stages.clear();
            levels.clear();
            for (std::uint32_t stage = 0; stage < stageCount; ++stage)
            {
                stages.push_back(CreateStageRecord());
                stages.back()->stageIndex = stage;
                ReadStage(stages.back().get(), reader.get());
            }
        }
        levels.resize(stages.size());
        for (std::uint32_t stage = 0; stage < stages.size(); ++stage)
        {
            readingPath = LevelsFolder + GetLevelsInfoPath(stage);
            std::unique_ptr<OrvaneEngine::FileTextual> reader = fileManager->OpenTextual(readingPath, false, 0);
            const std::uint32_t levelCount = ReadCount(reader.get(), MaxLevelsPerStage, "levels");
            // This overwrites whatever ReadStage set, so the count in the stage's own levels file
            // is the one used.
            stages[stage]->levelCount = levelCount;
            for (std::uint32_t level = 0; level < levelCount; ++level)
            {
                levels[stage].push_back(CreateLevelRecord());
                levels[stage].back()->stageIndex = stage;
                levels[stage].back()->levelIndex = level;
                ReadLevel(levels[stage].back().get(), reader.get());
            }
            totalLevels += levelCount;
        }
    }
    catch (const OrvaneEngine::FileError& error)
    {
        messageManager->Fatal(error.GetText());
    }
    messageManager->Message("\nLevel Manager: Found " + std::to_string(stages.size()) + " stages with " +
                            std::to_string(totalLevels) + " levels...");
}

std::string LevelManagerBase::GetLevelsInfoPath(std::uint32_t stage) const
{
    // Stage 0 reads data\levels\stage0\levels_info.ini: folder numbers start at 0.
    return "stage" + std::to_string(stage) + "\\levels_info.ini";
}

void LevelManagerBase::ReadStage(StageRecord* record, OrvaneEngine::FileTextual* /*reader*/)
{
    record->levelCount = 0;
}

void LevelManagerBase::ReadLevel(LevelRecord* /*record*/, OrvaneEngine::FileTextual* /*reader*/)
{
}

LevelManagerBase::Position LevelManagerBase::GetNextLevel(std::uint32_t stage, std::uint32_t level) const
{
    if (stage >= stages.size())
        return {stage, level};
    // With two stages and five levels in stage 0, (0,3) gives (0,4), and (0,4) falls through to
    // (1,0).
    if (level + 1 < stages[stage]->levelCount)
        return {stage, level + 1};
    if (!IsLastLevel(stage, level) && stage + 1 < stages.size())
        return {stage + 1, 0};
    // The last level, and a stage beyond the list, return the position given.
    return {stage, level};
}

bool LevelManagerBase::IsLastLevel(std::uint32_t stage, std::uint32_t level) const
{
    // The && keeps stages[stage] from being read unless stage is the last index.
    return stage + 1 == stages.size() && level + 1 == stages[stage]->levelCount;
}

std::string LevelManagerBase::ReadWord(OrvaneEngine::FileTextual* reader) const
{
    std::string word;
    // GetString returning false is taken as the end of the file; the FileError thrown here is
    // caught in Load.
    if (!reader->GetString(word, false))
        throw OrvaneEngine::FileError("Unexpected end of \"" + readingPath + "\" file");
    return word;
}

std::int32_t LevelManagerBase::ReadInt(OrvaneEngine::FileTextual* reader) const
{
    return OrvaneEngine::StringToInt(ReadWord(reader), 10);
}

std::uint32_t LevelManagerBase::ReadCount(OrvaneEngine::FileTextual* reader, std::uint32_t most,
                                          const std::string& what) const
{
    const std::int32_t count = ReadInt(reader);
    // count < 1 is tested before the cast, so a negative number is rejected rather than wrapping
    // to a large unsigned value. A "0" in stages_info.ini gives "Incorrect number of stages (0)",
    // naming the file and "expected 1 to" followed by MaxStages.
    if (count < 1 || static_cast<std::uint32_t>(count) > most)
        throw OrvaneEngine::FileError("Incorrect number of " + what + " (" + std::to_string(count) + ") in \"" +
                                      readingPath + "\" file, expected 1 to " + std::to_string(most));
    return static_cast<std::uint32_t>(count);
}

} // namespace GameFramework
