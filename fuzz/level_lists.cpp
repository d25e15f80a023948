// The level lists on hostile bytes: the input is written as the stage list
// beside sound level lists, then as the first stage's level list beside a
// sound stage list, and the game's level manager loads them with its
// playability checks. It must end loaded, with every count and grid within
// what the game can play, or in the fatal error; never crash, hang or make
// records in proportion to a count it was told.
#include "content/formats/LevelListWriter.h"
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameStageRecord.h"
#include "game/data/LevelManager.h"
#include "tests/support/fuzz/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using corvellan::content::LevelListWriter;
using corvellan::test::FuzzEngine;
using Mirabel::LevelManager;

void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "level lists: %s\n", what);
        std::abort();
    }
}

FuzzEngine& GetEngine()
{
    static FuzzEngine engine;
    return engine;
}

void Walk(const LevelManager& levels)
{
    const std::size_t stageCount = levels.stages.size();
    Check(stageCount >= 1 && stageCount <= LevelManager::MostStages, "a stage count the game cannot play");
    Check(levels.levels.size() == stageCount, "levels and stages differ in number");
    std::uint32_t lastLevels = 0;
    for (std::uint32_t stage = 0; stage < stageCount; ++stage)
    {
        const auto& stageRecord = static_cast<const Mirabel::GameStageRecord&>(*levels.stages[stage]);
        Check(stageRecord.gridSize >= 1 && stageRecord.gridSize <= LevelManager::LargestGrid,
              "a totem grid the game cannot build");
        const std::size_t levelCount = levels.levels[stage].size();
        Check(levelCount >= 1 && levelCount <= LevelManager::MaxLevelsPerStage, "a level count out of bounds");
        Check(stageRecord.levelCount == levelCount, "a stage's count differs from its levels");
        for (std::uint32_t level = 0; level < levelCount; ++level)
        {
            const auto& levelRecord = static_cast<const Mirabel::GameLevelRecord&>(*levels.levels[stage][level]);
            Check(levelRecord.stageIndex == stage && levelRecord.levelIndex == level, "a level misplaced");
            const auto next = levels.GetNextLevel(stage, level);
            Check(next.stage < stageCount && next.level < levels.levels[next.stage].size(),
                  "the next level lies outside the lists");
            if (levels.IsLastLevel(stage, level))
            {
                ++lastLevels;
                Check(next.stage == stage && next.level == level, "the last level has a successor");
            }
        }
    }
    Check(lastLevels == 1, "not exactly one last level");
}

void Load(FuzzEngine& fuzz)
{
    try
    {
        const LevelManager levels(fuzz.Get());
        Walk(levels);
    }
    catch (const OrvaneEngine::FatalError&)
    {
    }
    fuzz.Get()->messageManager->ClearMessages();
}

void Put(FuzzEngine& fuzz, const std::string& relative, const std::string& bytes)
{
    fuzz.workspace.Put(relative, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

// The engine starts before the first input, so that its start-up does not
// count against the first input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GetEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& fuzz = GetEngine();
    static const auto stages = LevelListWriter::TwoStages();
    static const std::string stageList = LevelListWriter::BuildStages(stages);
    static const std::string firstLevels = LevelListWriter::BuildStage(stages[0]);
    static const std::string secondLevels = LevelListWriter::BuildStage(stages[1]);

    fuzz.workspace.Put("data/levels/stages_info.ini", data, size);
    Put(fuzz, "data/levels/stage0.ini", firstLevels);
    Put(fuzz, "data/levels/stage1.ini", secondLevels);
    Load(fuzz);

    Put(fuzz, "data/levels/stages_info.ini", stageList);
    fuzz.workspace.Put("data/levels/stage0.ini", data, size);
    Load(fuzz);
    return 0;
}
