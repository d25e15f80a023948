// What the game's factories make, with what, and how it all goes at the end.
#include "engine/Engine.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ObjectManager.h"
#include "engine/render/ShaderManager.h"
#include "framework/DataKeeper.h"
#include "game/data/GameData.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/data/LevelManager.h"
#include "game/data/ProfileManager.h"
#include "game/level/GameLogic.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIGameLoadingWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUILogosWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfileNameConflictWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "tests/game/flow/FlowGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace
{

using corvellan::test::FlowGame;
using corvellan::test::FlowRun;
using corvellan::test::ScreenClassName;
using namespace Mirabel;

TEST(GameFactoriesTest, EveryProductIsTheGamesClassMadeWithTheGamesServices)
{
    // With levels, both stages hold a level that loads, so StartLevel can reach a playing level.
    FlowRun run(true);
    // Start only builds the game; no frame has run, so what is checked next exists right after
    // construction.
    FlowGame& game = run.Start();
    // The background comes with the loading screen and stays.
    GUIBackgroundWindow* background = game.menuBackground.get();
    ASSERT_NE(background, nullptr);
    const auto& loading = dynamic_cast<const GUIGameLoadingWindow&>(*game.loadingWindow);
    EXPECT_EQ(loading.background, background);
    EXPECT_EQ(loading.cursor, game.Cursor());
    EXPECT_NE(dynamic_cast<const GUILogosWindow*>(game.logosWindow.get()), nullptr);
    EXPECT_NE(dynamic_cast<const GUIGameCursor*>(game.gameCursor.get()), nullptr);
    EXPECT_NE(dynamic_cast<const LevelManager*>(game.levelManager.get()), nullptr);
    EXPECT_NE(dynamic_cast<const ProfileManager*>(game.profileManager.get()), nullptr);
    EXPECT_NE(dynamic_cast<const GameData*>(game.gameData.get()), nullptr);
    // The welcome window is not made until the loading has run.
    EXPECT_EQ(game.welcomeWindow, nullptr);

    ASSERT_TRUE(run.RunToMenus());
    EXPECT_EQ(game.menuBackground.get(), background);
    // When the level-loading window was made, none of the game's own objects were still missing.
    EXPECT_EQ(game.ownObjectsMissingBeforeScreens, std::vector<std::string>{});
    EXPECT_FALSE(game.welcomeBeforeOwnObjects);
    EXPECT_EQ(game.menuWindowManager->background, background);

    const auto& levelLoading = dynamic_cast<const GUIGameLogicLoadingWindow&>(*game.gameLogicLoadingWindow);
    EXPECT_EQ(levelLoading.levelManager, game.levelManager.get());
    EXPECT_EQ(levelLoading.menuWindowManager, game.menuWindowManager.get());
    EXPECT_EQ(levelLoading.unicorn, game.unicorn.get());
    EXPECT_NE(dynamic_cast<const GUIStageCompleteWindow*>(game.stageCompleteWindow.get()), nullptr);
    EXPECT_NE(dynamic_cast<const GUIStartGameLogicWindow*>(game.startGameLogicWindow.get()), nullptr);
    EXPECT_EQ(game.relaxWindow->profileManager, game.profileManager.get());
    EXPECT_EQ(game.tutorialWindow->profileManager, game.profileManager.get());
    EXPECT_NE(dynamic_cast<const GUIGameLogicWindow*>(game.gameLogicWindow.get()), nullptr);

    // Every menu frame hangs under the background's top window.
    const std::vector<FlowGame::MenuScreen> menus = game.MenuScreens();
    for (const FlowGame::MenuScreen& screen : menus)
    {
        SCOPED_TRACE(screen.name);
        ASSERT_NE(screen.menu, nullptr) << ScreenClassName(*screen.screenClass);
        // The menu object's dynamic type must be the game's class of that row, compared by
        // demangled name.
        EXPECT_EQ(ScreenClassName(typeid(*screen.menu)), ScreenClassName(*screen.gameClass));
        ASSERT_NE(screen.menu->frameWindow, nullptr);
        // A menu frame parented anywhere else would not be drawn over the shared background.
        EXPECT_EQ(screen.menu->frameWindow->parent, background->GetTopWindow());
    }
    // Every screen of the game's tables is one of those menus or one of the
    // objects that are no menu frame, so a new screen is checked here.
    const std::set<std::type_index> others = {
        typeid(decltype(game.logosWindow)::element_type),
        typeid(decltype(game.loadingWindow)::element_type),
        typeid(decltype(game.gameLogicLoadingWindow)::element_type),
        typeid(decltype(game.gameLogicWindow)::element_type),
        typeid(decltype(game.gameLogic)::element_type),
        typeid(decltype(game.stageCompleteWindow)::element_type),
        typeid(decltype(game.menuBackground)::element_type),
        typeid(decltype(game.menuWindowManager)::element_type),
        typeid(decltype(game.upgradeWindow)::element_type),
        typeid(decltype(game.gameCompleteEffect)::element_type),
        typeid(decltype(game.unicorn)::element_type),
    };
    std::set<std::type_index> checked = others;
    for (const FlowGame::MenuScreen& screen : menus)
        checked.insert(*screen.screenClass);
    std::vector<std::string> unchecked;
    // Rows of both the framework's and the game's screen tables are checked. Any class neither in
    // `others` nor among the menus is reported by name.
    for (const GameFramework::ScreenRow<GameFramework::GameBase>& row : FlowGame::Screens().Rows())
        if (checked.count(row.screenClass()) == 0)
            unchecked.push_back(ScreenClassName(row.screenClass()));
    for (const GameFramework::ScreenRow<Mirabel::Game>& row : FlowGame::OwnScreens().Rows())
        if (checked.count(row.screenClass()) == 0)
            unchecked.push_back(ScreenClassName(row));
    EXPECT_EQ(unchecked, std::vector<std::string>{}) << "screens of the tables that MenuScreens() leaves out";
    EXPECT_EQ(game.upgradeWindow->GetTextWindow()->parent, background->GetTopWindow());

    // The level is the game's, over the level data prepared for the profile's level.
    ASSERT_TRUE(run.StartLevel());
    const auto* logic = dynamic_cast<const GameLogic*>(game.gameLogic.get());
    ASSERT_NE(logic, nullptr);
    const auto* levelData = dynamic_cast<const GameLogicData*>(game.levelData.get());
    ASSERT_NE(levelData, nullptr);
    // The level data and the game logic must both hold the level manager's first level of the
    // first stage.
    EXPECT_EQ(static_cast<const GameFramework::LevelRecord*>(levelData->GetLevelRecord()),
              game.levelManager->levels[0][0].get());
    EXPECT_EQ(logic->GetLevelRecord(), game.levelManager->levels[0][0].get());
}

// Records what the GUI, model and shader managers still hold when it goes.
class LastKeeper : public GameFramework::DataKeeper
{
public:
    struct Counts
    {
        // Counts start at 1, so if the keeper is never destroyed, the window check below fails.
        std::uint32_t windows = 1;
        std::uint32_t models = 1;
        std::uint32_t shaderUsers = 1;
        std::uint32_t spareFontBatches = 0;
    };

    LastKeeper(OrvaneEngine::Engine* engine, Counts& counts) : DataKeeper(engine, "en", false), counts(counts) {}
    // The counts are taken at the moment the keeper is destroyed, while the engine's managers
    // still exist.
    ~LastKeeper() override
    {
        counts.windows = engine->guiManager->GetWindows().GetCount();
        counts.models = engine->modelManager->GetModelCount();
        counts.shaderUsers = engine->shaderManager->GetShaderUserCount();
        counts.spareFontBatches =
            static_cast<std::uint32_t>(engine->guiManager->GetFontManager()->GetSpareInstanceCount());
    }

private:
    Counts& counts;
};

TEST(GameFactoriesTest, ShutdownAfterALevelLeavesNothingForTheEngine)
{
    FlowRun run(true);
    ASSERT_TRUE(run.RunToMenus());
    FlowGame& game = *run.game;
    ASSERT_TRUE(run.StartLevel());
    // Leaving through the exit window and starting again means a second level has loaded, with a
    // previous level's data behind it.
    game.gameLogicMenuExitWindow->result = Mirabel::ScreenResult::Back;
    run.Pass();
    ASSERT_TRUE(run.StartLevel());
    for (int frame = 0; frame < 10; ++frame)
        run.Frame();

    // The previous level's keeper is the last thing the game deletes before the engine.
    LastKeeper::Counts counts;
    // Whatever previousLevelData held is replaced by the keeper, which records the managers'
    // counts during Stop.
    game.previousLevelData = std::make_unique<LastKeeper>(game.GetEngine(), counts);
    // Only the fonts are left, each a model and a shader user of the GUI's font manager, which the engine ends;
    // so are the batches it keeps aside, at most one a font.
    const std::uint32_t fonts = game.GetFontCount();
    ASSERT_GT(fonts, 0u);
    run.Stop();
    EXPECT_EQ(counts.windows, 0u);
    EXPECT_LE(counts.spareFontBatches, fonts);
    // Each font, and each spare batch the font manager keeps, accounts for one model and one
    // shader user. So models and shader users must both equal fonts plus spare batches.
    EXPECT_EQ(counts.models, fonts + counts.spareFontBatches);
    EXPECT_EQ(counts.shaderUsers, fonts + counts.spareFontBatches);
}

} // namespace
