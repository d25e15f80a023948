/*
 * Fills the game's stage and level records from the level lists and checks that the game can play
 * them. The overrides supply blank records of the game's own types and read the fields the game
 * adds after the framework's own. The constructor loads at once and then checks, so a list the
 * game cannot play stops it before anything uses the stages.
 */
#include "game/data/LevelManager.h"

#include "engine/core/MessageManager.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameStageRecord.h"

namespace Mirabel
{

LevelManager::LevelManager(OrvaneEngine::Engine* engineIn) : LevelManagerBase(engineIn)
{
    Load();
    // Runs after Load because it reads the stages Load has filled.
    CheckPlayable();
}

void LevelManager::CheckPlayable()
{
    // More stages than MostStages would leave a stage with no totem model; exactly MostStages
    // passes.
    if (stages.size() > MostStages)
        messageManager->Fatal("The level lists name " + std::to_string(stages.size()) +
                              " stages; the game has totems for " + std::to_string(MostStages));
    for (const auto& stage : stages)
    {
        // The downcast relies on the stage records coming from CreateStageRecord.
        const auto* record = static_cast<const GameStageRecord*>(stage.get());
        // A negative size read from the list becomes a huge unsigned value, e.g. -1 as 4294967295,
        // so it fails here along with 0.
        if (record->gridSize < 1 || record->gridSize > LargestGrid)
            messageManager->Fatal("Stage " + std::to_string(record->stageIndex) + " has a totem grid of " +
                                  std::to_string(record->gridSize) + "; a grid is 1 to " + std::to_string(LargestGrid) +
                                  " cells wide");
    }
}

std::string LevelManager::GetLevelsInfoPath(std::uint32_t stage) const
{
    // Stage 3's list is "stage3.ini"; the number is used as given, with no offset.
    return "stage" + std::to_string(stage) + ".ini";
}

std::unique_ptr<GameFramework::StageRecord> LevelManager::CreateStageRecord()
{
    return std::make_unique<GameStageRecord>();
}

std::unique_ptr<GameFramework::LevelRecord> LevelManager::CreateLevelRecord()
{
    return std::make_unique<GameLevelRecord>();
}

void LevelManager::ReadStage(GameFramework::StageRecord* record, OrvaneEngine::FileTextual* reader)
{
    LevelManagerBase::ReadStage(record, reader);
    // The grid size follows the framework's stage fields in the file, so the base reads first; the
    // value is cast unchecked and CheckPlayable judges its range.
    static_cast<GameStageRecord*>(record)->gridSize = static_cast<std::uint32_t>(ReadInt(reader));
}

void LevelManager::ReadLevel(GameFramework::LevelRecord* record, OrvaneEngine::FileTextual* reader)
{
    LevelManagerBase::ReadLevel(record, reader);
    auto* level = static_cast<GameLevelRecord*>(record);
    // The file order is the folder word, then the arcade ace time, then the relax one, all after
    // the framework's fields.
    level->puzzleFolder = ReadWord(reader);
    level->arcadeAceTime = static_cast<std::uint32_t>(ReadInt(reader));
    level->relaxAceTime = static_cast<std::uint32_t>(ReadInt(reader));
}

} // namespace Mirabel
