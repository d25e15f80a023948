// The loader's whole run: a normal life ended by the player, the failure
// path for every kind of exception, the fonts list's damage, and the order
// in which the game is taken down.
#include "framework/app/GameLoaderBase.h"
#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/MessageBoxHooks.h"
#include "platform/win32/testing/PumpHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/test_game/TestGame.h"
#include "tests/support/test_game/TestGameData.h"
#include "tests/support/test_game/TestGameFolders.h"
#include "tests/support/test_game/TestGameLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TestGame;
using corvellan::test::TestGameData;
using corvellan::test::TestGameFolders;
using corvellan::test::TestGameJournal;
using corvellan::test::TestGameLoader;
using GameFramework::GameLoaderBase;
namespace wt = win32::testing;

// Runs the loader, pushing "quit" once the game has presented the given
// number of frames, or after many more passes when it presents none, so a
// fault ends in a failure rather than a hang.
void RunFor(TestGameLoader& loader, int frames)
{
    // The present count is global across tests, so frames are counted from this starting value.
    const std::uint32_t presentsBefore = d3d7::testing::GetPresentCount();
    int passes = 0;
    wt::SetPumpHook([&loader, &passes, frames, presentsBefore] {
        // Nothing is counted while no game exists, either before it is made or after it is
        // destroyed.
        if (loader.GetGame() == nullptr)
            return;
        // With frames at 1000 the pass cap is 100000. Unsigned subtraction is safe here because
        // the count only grows.
        if (d3d7::testing::GetPresentCount() - presentsBefore >= static_cast<std::uint32_t>(frames) ||
            ++passes > 100 * frames)
            wt::PushQuit();
    });
    loader.Run();
    // The hook captures this function's locals by reference, so it must be cleared before they go
    // out of scope.
    wt::ResetPumpHook();
}

// Notes whether the player was told before the game was gone.
class CheckingLoader : public TestGameLoader
{
public:
    // Records whether any message box came before the game was destroyed, then destroys the game
    // as usual.
    void DestroyGame() override
    {
        if (!wt::GetMessageBoxCalls().empty())
            boxBeforeDestroy = true;
        TestGameLoader::DestroyGame();
    }

    bool boxBeforeDestroy = false;
};

// Returns the first position of part, or npos.
std::size_t Find(const std::string& text, const std::string& part)
{
    return text.find(part);
}

TEST(GameLoaderBaseTest, AWholeLifeEndsWhenThePlayerQuits)
{
    TestGameFolders folders;
    TestGameLoader loader;
    const std::uint32_t presentsBefore = d3d7::testing::GetPresentCount();
    // The test asks for five presented frames, and then a quit.
    RunFor(loader, 5);
    // The quit pushed when the queue ran dry after frame 5 is read by that
    // same pump: there is no frame 6.
    EXPECT_EQ(d3d7::testing::GetPresentCount() - presentsBefore, 5u);
    EXPECT_EQ(loader.GetGame(), nullptr);
    EXPECT_EQ(loader.GetOutcome(), GameLoaderBase::Outcome::Ok);
    EXPECT_TRUE(wt::GetMessageBoxCalls().empty());

    // The log's end text must appear exactly once: its first and its last positions are equal.
    const std::string log = folders.LogText();
    const std::size_t end = Find(log, "Corvellan Log end: ");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(log.rfind("Corvellan Log end: "), end);
    // value_or("") turns a missing ini into failed expectations below, not a throw.
    const std::string ini = corvellan::test::ReadFileText(folders.UserFolder() + "/Corvellan.ini").value_or("");
    EXPECT_NE(Find(ini, "d_show_statistics"), std::string::npos);
    // The sound controller let go of its variables before the engine saved them.
    EXPECT_NE(Find(ini, "g_music_volume"), std::string::npos);
}

TEST(GameLoaderBaseTest, EveryFailureDestroysTheGameThenTellsThePlayer)
{
    struct Case
    {
        const char* name;
        // Installs hooks on the loader's options before Run starts.
        std::function<void(TestGameLoader&)> arrange;
        std::string boxText;
        // Whether the failure comes after start-up finished, which shows as the logos shown once.
        bool gameWasRunning;
        // The error line the log ends with, before its footer; empty for a
        // fatal error, which the log has as the program's abort.
        std::string logLine;
    };
    // A fatal error puts its own message in the box. A std::runtime_error gives a general box and
    // a log line with its text. std::bad_alloc gives the out-of-memory text. Anything else thrown
    // gives the general box with no text.
    const std::vector<Case> cases = {
        {"fatal error in the level manager's factory",
         [](TestGameLoader& loader) {
             // beforeMake runs with each service's name just before its factory is called, so a
             // throw here stops start-up partway.
             loader.options.beforeMake = [](TestGame& game, const std::string& name) {
                 if (name == "level manager")
                     game.GetEngine()->messageManager->Fatal("No level list");
             };
         },
         "No level list", false, ""},
        {"foreign exception in the cursor's factory",
         [](TestGameLoader& loader) {
             loader.options.beforeMake = [](TestGame&, const std::string& name) {
                 if (name == "cursor")
                     throw std::runtime_error("out of cursors");
             };
         },
         "Unhandled exception!", false, "Error: Unhandled exception: out of cursors!"},
        {"no memory left for the cursor",
         [](TestGameLoader& loader) {
             loader.options.beforeMake = [](TestGame&, const std::string& name) {
                 if (name == "cursor")
                     throw std::bad_alloc();
             };
         },
         "Out of memory! Close other programs and start the game again.", false, "Error: Out of memory!"},
        {"fatal error in the cursor's update",
         [](TestGameLoader& loader) {
             // Runs inside the game loop, where the game exists; the loader outlives Run, so
             // capturing it by reference holds.
             loader.options.onCursorUpdate = [&loader] {
                 loader.GetGame()->GetEngine()->messageManager->Fatal("Cursor lost");
             };
         },
         "Cursor lost", true, ""},
        {"no memory left in the cursor's update",
         [](TestGameLoader& loader) { loader.options.onCursorUpdate = [] { throw std::bad_alloc(); }; },
         "Out of memory! Close other programs and start the game again.", true, "Error: Out of memory!"},
        {"something unknown thrown in the cursor's update",
         [](TestGameLoader& loader) { loader.options.onCursorUpdate = [] { throw 7; }; }, "Unhandled exception!", true,
         "Error: Unhandled exception!"},
        {"missing fonts list", [](TestGameLoader&) {}, "Unhandled exception!", false,
         "Error: Unhandled exception: Failed to open \""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGameFolders folders;
        if (std::string(c.name) == "missing fonts list")
            std::remove(folders.program.Join("data/ui/fonts/en.ini").c_str());
        CheckingLoader loader;
        c.arrange(loader);
        // 1000 frames is only a cap. Each failure ends Run well before it is reached.
        RunFor(loader, 1000);
        // The player is told only after the game is gone.
        EXPECT_FALSE(loader.boxBeforeDestroy);
        EXPECT_EQ(loader.GetGame(), nullptr);
        EXPECT_EQ(loader.GetOutcome(), GameLoaderBase::Outcome::Failed);
        const std::vector<wt::MessageBoxCall> boxes = wt::GetMessageBoxCalls();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.boxText);
        EXPECT_EQ(boxes[0].caption, "Fatal Error");
        EXPECT_EQ(boxes[0].type, win32::MB_ICONERROR);

        // Whatever was made was also destroyed, and the log was closed.
        for (const std::string& made : loader.journal.With("make "))
            EXPECT_EQ(loader.journal.Count("delete " + made), 1u) << made;
        const std::string log = folders.LogText();
        const std::size_t end = Find(log, "Corvellan Log end: ");
        EXPECT_NE(end, std::string::npos);
        if (c.logLine.empty())
        {
            // A fatal error appears as the program's abort line, before the footer.
            EXPECT_LT(Find(log, "PROGRAM ABORTING: "), end);
        }
        else
        {
            // Said once, and before the log's end.
            const std::size_t line = Find(log, c.logLine);
            // On failure, the last 3000 characters of the log are printed.
            EXPECT_LT(line, end) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
            // First and last positions agree, so the line was written only once.
            EXPECT_EQ(log.rfind(c.logLine), line);
        }
        EXPECT_EQ(loader.journal.Count("show Logos"), c.gameWasRunning ? 1u : 0u);
    }
}

// A list shorter than its count gives the fonts it holds (the fonts-list
// tests); one holding more fonts than the limit is refused.
TEST(GameLoaderBaseTest, AFontsListOfTooManyFontsStopsTheStartBeforeAnyFont)
{
    struct Case
    {
        const char* name;
        std::string list;
    };
    // 257 identical records. The fields are the font file, the atlas, its format, glyph height,
    // space ratio, advance factor, the add-lower-case flag and the fixed-pitch flag.
    std::string fonts;
    for (int i = 0; i < 257; ++i)
        fonts += "ui\\fonts\\capitals.fnt ui\\fonts\\atlas.tga 32bit 24 0.4 1.1 1 0\n";
    const std::vector<Case> cases = {
        {"huge count over one font more than the limit", "4000000000 0\n" + fonts},
        {"count just above the limit", "257 0\n" + fonts},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGameFolders folders;
        // Replaces the test data's fonts list under the program folder before the loader starts.
        ASSERT_TRUE(TestGameData::WriteFontsList(folders.program.Path(), c.list));
        TestGameLoader loader;
        testing::internal::CaptureStderr();
        loader.Run();
        const std::string errors = testing::internal::GetCapturedStderr();
        // The reader's own text names the list: refused before any font was made.
        EXPECT_NE(Find(errors, "Fonts list data\\ui\\fonts\\en.ini"), std::string::npos) << errors;
        EXPECT_EQ(loader.GetOutcome(), GameLoaderBase::Outcome::Failed);
        const std::vector<wt::MessageBoxCall> boxes = wt::GetMessageBoxCalls();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Unhandled exception!");
        // Even a refused list leaves a closed log.
        EXPECT_NE(Find(folders.LogText(), "Corvellan Log end: "), std::string::npos);
    }
}

// The default test data lists two fonts. Each record becomes the font at its own position, with
// its fields as written.
TEST(GameLoaderBaseTest, FontsListRecordsBecomeFontsByPosition)
{
    TestGameFolders folders;
    TestGameJournal journal;
    {
        TestGame game(journal, {});
        OrvaneEngine::GUIFontManager& fonts = *game.GetEngine()->guiManager->GetFontManager();
        EXPECT_EQ(game.GetFontCount(), 2u);
        EXPECT_EQ(game.GetConsoleFontId(), 1u);
        OrvaneEngine::GUIFont* capitals = fonts.GetFont(0);
        OrvaneEngine::GUIFont* digits = fonts.GetFont(1);
        ASSERT_NE(capitals, nullptr);
        ASSERT_NE(digits, nullptr);
        // A position past the count gives null, not a font.
        EXPECT_EQ(fonts.GetFont(2), nullptr);
        EXPECT_FLOAT_EQ(capitals->glyphHeight, 24.0f);
        EXPECT_FLOAT_EQ(capitals->spaceRatio, 0.4f);
        EXPECT_FLOAT_EQ(capitals->advanceFactor, 1.1f);
        EXPECT_FALSE(capitals->fixedPitch);
        EXPECT_TRUE(capitals->HasGlyph(u'a')) << "add lower case 1 copies the capitals";
        EXPECT_FLOAT_EQ(digits->glyphHeight, 16.0f);
        EXPECT_FLOAT_EQ(digits->spaceRatio, 0.3f);
        EXPECT_FLOAT_EQ(digits->advanceFactor, 0.9f);
        EXPECT_TRUE(digits->fixedPitch);
    }
    {
        // "-1" is no; a count of 0 makes no font at all.
        ASSERT_TRUE(TestGameData::WriteFontsList(
            folders.program.Path(), "1 0 ui\\fonts\\capitals.fnt ui\\fonts\\atlas.tga 32bit 24 0.4 1.1 -1 -1\n"));
        // The same journal serves each game in turn; only the fonts are checked here.
        TestGame game(journal, {});
        OrvaneEngine::GUIFont* capitals = game.GetEngine()->guiManager->GetFontManager()->GetFont(0);
        ASSERT_NE(capitals, nullptr);
        EXPECT_FALSE(capitals->HasGlyph(u'a'));
        EXPECT_FALSE(capitals->fixedPitch);
    }
    {
        // With a count of zero, start-up still succeeds with no fonts at all.
        ASSERT_TRUE(TestGameData::WriteFontsList(folders.program.Path(), "0 0\n"));
        TestGame game(journal, {});
        EXPECT_EQ(game.GetFontCount(), 0u);
        EXPECT_EQ(game.GetEngine()->guiManager->GetFontManager()->GetFont(0), nullptr);
    }
}

TEST(GameLoaderBaseTest, TheGameIsTakenDownInItsFixedOrder)
{
    TestGameFolders folders;
    TestGameLoader loader;
    // Once a game exists and has no level, the hook starts two levels in a row, then asks to quit.
    // The level check keeps this from repeating on later passes.
    wt::SetPumpHook([&loader] {
        TestGame* game = loader.GetTestGame();
        if (game != nullptr && game->GetLevel() == nullptr)
        {
            game->StartLevel();
            game->StartLevel();
            wt::PushQuit();
        }
    });
    loader.Run();
    wt::ResetPumpHook();
    // Screens go first, from the level logic down to the logos, then the cursor, the managers and
    // the game data. The level data goes last, the newer level before the older.
    const std::vector<std::string> expected = {"level logic",
                                               "LevelComplete",
                                               "StageComplete",
                                               "GameComplete",
                                               "GameOver",
                                               "GameLogicGameExit",
                                               "GameLogicRestart",
                                               "GameLogicMenuExit",
                                               "GameLogicMenu",
                                               "GameLogicPause",
                                               "GameLogic",
                                               "Help",
                                               "Options",
                                               "HighScores",
                                               "ContinueGameLogic",
                                               "StartGameLogic",
                                               "ProfileNameConflict",
                                               "Profiles",
                                               "NewProfile",
                                               "RenameProfile",
                                               "DeleteProfile",
                                               "MainMenu",
                                               "Exit",
                                               "Welcome",
                                               "GameLogicLoading",
                                               "Loading",
                                               "Logos",
                                               "cursor",
                                               "profile manager",
                                               "level manager",
                                               "game data",
                                               "level data 2",
                                               "level data 1"};
    // Deletions in journal order. The first one happened while the game was running, not at exit.
    std::vector<std::string> deleted = loader.journal.With("delete ");
    // The first level's logic went when the second started.
    ASSERT_FALSE(deleted.empty());
    EXPECT_EQ(deleted.front(), "level logic");
    // The erase drops that early deletion, so only the exit's order is compared.
    deleted.erase(deleted.begin());
    EXPECT_EQ(deleted, expected);
}

} // namespace
