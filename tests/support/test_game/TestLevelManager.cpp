/*
 * Reads the game's level layout on top of the framework's records. Each override lets the base
 * reader take its own fields first, then reads the game's extra values in file order: a grid size
 * per stage, and a folder word and two ace times per level. The values go into the test record
 * types that the two create methods return.
 */
#include "tests/support/test_game/TestLevelManager.h"

#include "tests/support/test_game/TestLevelRecord.h"
#include "tests/support/test_game/TestStageRecord.h"

namespace corvellan::test
{

TestLevelManager::TestLevelManager(OrvaneEngine::Engine* engineIn, bool load) : LevelManagerBase(engineIn)
{
    if (load)
        Load();
}

std::string TestLevelManager::GetLevelsInfoPath(std::uint32_t stage) const
{
    // Stage 2's list is "stage2.ini".
    return "stage" + std::to_string(stage) + ".ini";
}

std::unique_ptr<GameFramework::StageRecord> TestLevelManager::CreateStageRecord()
{
    return std::make_unique<TestStageRecord>();
}

std::unique_ptr<GameFramework::LevelRecord> TestLevelManager::CreateLevelRecord()
{
    return std::make_unique<TestLevelRecord>();
}

void TestLevelManager::ReadStage(GameFramework::StageRecord* record, OrvaneEngine::FileTextual* reader)
{
    LevelManagerBase::ReadStage(record, reader);
    // The cast relies on the record having come from CreateStageRecord above.
    static_cast<TestStageRecord*>(record)->gridSize = static_cast<std::uint32_t>(ReadInt(reader));
}

void TestLevelManager::ReadLevel(GameFramework::LevelRecord* record, OrvaneEngine::FileTextual* reader)
{
    LevelManagerBase::ReadLevel(record, reader);
    auto* level = static_cast<TestLevelRecord*>(record);
    level->folder = ReadWord(reader);
    level->arcadeAceTime = static_cast<std::uint32_t>(ReadInt(reader));
    level->relaxAceTime = static_cast<std::uint32_t>(ReadInt(reader));
}

} // namespace corvellan::test
