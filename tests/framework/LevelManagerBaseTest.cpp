/*
 * Checks that the level manager reads the level list that LevelListWriter puts under data/levels
 * into per-stage and per-level records, answers next-level and last-level queries, and treats each
 * kind of malformed list as fatal. Each test writes the list files first and then builds a fresh
 * TestLevelManager from the fixture's engine, so the files must be on disk before construction.
 * Records are held as base types and cast to the test game's record types to reach their extra
 * fields.
 */
#include "framework/LevelManagerBase.h"
#include "content/formats/LevelListWriter.h"
#include "engine/core/Error.h"
#include "tests/framework/UserFolderTest.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/test_game/TestLevelManager.h"
#include "tests/support/test_game/TestLevelRecord.h"
#include "tests/support/test_game/TestStageRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using content::LevelListOptions;
using content::LevelListStage;
using content::LevelListWriter;
using GameFramework::LevelManagerBase;

// Levels() gives the folder the writer fills, and Make() builds a new manager that reads whatever
// is there at that moment.
class LevelManagerBaseTest : public UserFolderTest
{
protected:
    std::string Levels() const { return folder.Join("data/levels"); }

    std::unique_ptr<TestLevelManager> Make() { return std::make_unique<TestLevelManager>(engine.get()); }
};

TEST_F(LevelManagerBaseTest, ReadsTheGamesLayoutAndLogsWhatItFound)
{
    // The whole check runs once without and once with a byte order mark, so the reader must accept
    // either form of the same list.
    for (const bool byteOrderMark : {false, true})
    {
        SCOPED_TRACE(byteOrderMark);
        LevelListOptions options;
        options.byteOrderMark = byteOrderMark;
        ASSERT_TRUE(LevelListWriter::WriteTo(Levels(), LevelListWriter::TwoStages(), options));
        Start();
        const auto levels = Make();
        // TwoStages() yields two stages of 3 and 4 levels, as the asserts below show.
        ASSERT_EQ(levels->stages.size(), 2u);
        ASSERT_EQ(levels->levels.size(), 2u);
        EXPECT_EQ(levels->stages[1]->stageIndex, 1u);
        EXPECT_EQ(levels->stages[1]->levelCount, 4u);
        // The manager stores base stage records, and the static_cast reaches the test game's
        // gridSize field.
        EXPECT_EQ(static_cast<TestStageRecord&>(*levels->stages[0]).gridSize, 3u);
        EXPECT_EQ(static_cast<TestStageRecord&>(*levels->stages[1]).gridSize, 4u);
        ASSERT_EQ(levels->levels[0].size(), 3u);
        ASSERT_EQ(levels->levels[1].size(), 4u);
        const auto& first = static_cast<TestLevelRecord&>(*levels->levels[0][0]);
        EXPECT_EQ(first.folder, "red_fox");
        EXPECT_EQ(first.arcadeAceTime, 60u);
        EXPECT_EQ(first.relaxAceTime, 120u);
        const auto& last = static_cast<TestLevelRecord&>(*levels->levels[1][3]);
        EXPECT_EQ(last.stageIndex, 1u);
        EXPECT_EQ(last.levelIndex, 3u);
        EXPECT_EQ(last.folder, "dark_wood");
        // 3 + 4 levels give the 7 in this summary, which must be logged exactly once with first
        // argument 0.
        EXPECT_EQ(LoggedLines(0, "\nLevel Manager: Found 2 stages with 7 levels..."), 1);
        // Qualifying the call with LevelManagerBase:: skips the override, so the base path comes
        // back. The unqualified call below reaches TestLevelManager's own path.
        EXPECT_EQ(levels->LevelManagerBase::GetLevelsInfoPath(0), "stage0\\levels_info.ini");
        EXPECT_EQ(levels->GetLevelsInfoPath(1), "stage1.ini");
    }
}

TEST_F(LevelManagerBaseTest, NextLevelRunsThroughTheStagesAndStopsAtTheLast)
{
    ASSERT_TRUE(LevelListWriter::WriteTo(Levels(), LevelListWriter::TwoStages()));
    const auto levels = Make();
    struct Case
    {
        std::uint32_t stage;
        std::uint32_t level;
        LevelManagerBase::Position next;
        bool last;
    };
    // Within a stage the next level is the following index, as with (0,0) going to (0,1). The last
    // level of stage 0, index 2, and an index past its end, 3, both go to (1,0). The final level
    // (1,3) returns itself and is the only last level.
    const std::vector<Case> cases = {
        {0, 0, {0, 1}, false}, {0, 2, {1, 0}, false}, {1, 2, {1, 3}, false},
        {1, 3, {1, 3}, true},  {0, 3, {1, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stage) + "," + std::to_string(c.level));
        EXPECT_EQ(levels->GetNextLevel(c.stage, c.level), c.next);
        EXPECT_EQ(levels->IsLastLevel(c.stage, c.level), c.last);
    }
}

TEST_F(LevelManagerBaseTest, BadListsAreFatalWithATextNamingTheFile)
{
    struct Case
    {
        const char* what;
        // damage alters the stages or options before writing, afterWriting alters the files on
        // disk after, and file is the name the fatal text must contain.
        std::function<void(std::vector<LevelListStage>&, LevelListOptions&)> damage;
        std::string file;
        std::function<void(const std::string&)> afterWriting;
    };
    // The cases cover the limits that must be refused: stage counts 0, -1 and 101, a level count
    // of 4,000,000,000, fewer grid sizes than stages, a count above the listed levels, and a level
    // cut to 30 bytes.
    const std::vector<Case> cases = {
        {"no stage list", nullptr, "stages_info.ini",
         [](const std::string& levels) { std::filesystem::remove(levels + "/stages_info.ini"); }},
        {"no list of stage 1", nullptr, "stage1.ini",
         [](const std::string& levels) { std::filesystem::remove(levels + "/stage1.ini"); }},
        {"no stages", [](auto&, LevelListOptions& options) { options.stageCount = 0; }, "stages_info.ini", nullptr},
        {"a count of -1", [](auto&, LevelListOptions& options) { options.stageCount = -1; }, "stages_info.ini",
         nullptr},
        {"101 stages", [](auto&, LevelListOptions& options) { options.stageCount = 101; }, "stages_info.ini", nullptr},
        {"a stage of no levels", [](auto& stages, auto&) { stages[1].levels.clear(); }, "stage1.ini", nullptr},
        {"4,000,000,000 levels", [](auto& stages, auto&) { stages[0].levelCount = 4000000000; }, "stage0.ini", nullptr},
        {"two stages but one grid size", [](auto&, LevelListOptions& options) { options.gridSizesLeftOut = 1; },
         "stages_info.ini", nullptr},
        {"more levels than listed", [](auto& stages, auto&) { stages[1].levelCount = 5; }, "stage1.ini", nullptr},
        {"a level cut short", [](auto& stages, auto&) { stages[0].keepBytes = 30; }, "stage0.ini", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starting each case from an empty folder keeps files left by an earlier case from masking
        // this one's damage.
        std::filesystem::remove_all(Levels());
        std::vector<LevelListStage> stages = LevelListWriter::TwoStages();
        LevelListOptions options;
        if (c.damage)
            c.damage(stages, options);
        ASSERT_TRUE(LevelListWriter::WriteTo(Levels(), stages, options));
        if (c.afterWriting)
            c.afterWriting(Levels());
        Start();
        try
        {
            // Construction must throw FatalError, and reaching the next line means the damaged
            // list was accepted.
            Make();
            ADD_FAILURE() << "loaded";
        }
        catch (const OrvaneEngine::FatalError& error)
        {
            EXPECT_NE(error.GetText().find(c.file), std::string::npos) << error.GetText();
        }
        // Exactly one abort line is logged with first argument 3. No summary line is logged, so
        // the summary only follows a list that reads in full.
        EXPECT_EQ(LoggedLines(3, "PROGRAM ABORTING: "), 1);
        EXPECT_EQ(LoggedLines(0, "Level Manager: Found"), 0);
    }
}

} // namespace
} // namespace corvellan::test
