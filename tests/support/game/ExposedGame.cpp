/*
 * Subclasses the game to give tests hooks into it and a view of its menu screens. UpdateWindows
 * runs the game's own update and then an optional test callback, and CreateGameLogic counts the
 * levels it makes. MenuScreens pairs each screen member with a label and its classes, so
 * OpenScreens can name in one line the screens that are open and whether each one has settled.
 */
#include "tests/support/game/ExposedGame.h"

#include "framework/GameLogicBase.h"
#include "game/GameLoader.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIGameLogicGameExitWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIGameLogicPauseWindow.h"
#include "game/menus/GUIGameLogicRestartWindow.h"
#include "game/menus/GUIGameOverWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUILevelCompleteWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfileNameConflictWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIWelcomeWindow.h"

#include <typeinfo>
#include <utility>

namespace corvellan::test
{

// Passes the loader's company, title and version to the game constructor.
ExposedGame::ExposedGame()
    : Mirabel::Game(Mirabel::GameLoader::Company, Mirabel::GameLoader::Title, Mirabel::GameLoader::Version)
{
}

void ExposedGame::UpdateWindows()
{
    // The game's windows update first, so the callback sees their state after this frame's update;
    // an empty callback is skipped.
    Game::UpdateWindows();
    if (afterWindowUpdates)
        afterWindowUpdates();
}

std::unique_ptr<GameFramework::GameLogicBase> ExposedGame::CreateGameLogic(GameFramework::StageRecord* stageRecord,
                                                                           GameFramework::LevelRecord* levelRecord,
                                                                           std::uint32_t gameCounter)
{
    // The counter is raised before delegating, so a creation that throws is still counted.
    ++levelsMade;
    return Game::CreateGameLogic(stageRecord, levelRecord, gameCounter);
}

namespace
{

// The screen with the class of its member, the class its table row names,
// and the game's class that its factory makes.
template <class Made, class Held>
ExposedGame::MenuScreen MenuScreenOf(const char* name, const std::unique_ptr<Held>& screen)
{
    // typeid(Held) is the member's declared class and typeid(Made) the class the row names; the
    // dynamic_cast gives null when the member is empty or is not a menu window.
    return {name, &typeid(Held), &typeid(Made), dynamic_cast<Mirabel::GUIMenuWindow*>(screen.get())};
}

} // namespace

std::vector<ExposedGame::MenuScreen> ExposedGame::MenuScreens() const
{
    // The order of these rows sets the order of the names in OpenScreens' text.
    return {
        MenuScreenOf<Mirabel::GUIWelcomeWindow>("welcome", welcomeWindow),
        MenuScreenOf<Mirabel::GUIExitWindow>("exit", exitWindow),
        MenuScreenOf<Mirabel::GUIMainMenuWindow>("main menu", mainMenuWindow),
        MenuScreenOf<Mirabel::GUIProfilesWindow>("profiles", profilesWindow),
        MenuScreenOf<Mirabel::GUINewProfileWindow>("new profile", newProfileWindow),
        MenuScreenOf<Mirabel::GUIRenameProfileWindow>("rename profile", renameProfileWindow),
        MenuScreenOf<Mirabel::GUIDeleteProfileWindow>("delete profile", deleteProfileWindow),
        MenuScreenOf<Mirabel::GUIProfileNameConflictWindow>("name conflict", profileNameConflictWindow),
        MenuScreenOf<Mirabel::GUIStartGameLogicWindow>("map", startGameLogicWindow),
        MenuScreenOf<Mirabel::GUIContinueGameLogicWindow>("continue question", continueGameLogicWindow),
        MenuScreenOf<Mirabel::GUIHighScoresWindow>("high scores", highScoresWindow),
        MenuScreenOf<Mirabel::GUIOptionsWindow>("options", optionsWindow),
        MenuScreenOf<Mirabel::GUIHelpWindow>("help", helpWindow),
        MenuScreenOf<Mirabel::GUIGameLogicPauseWindow>("pause", gameLogicPauseWindow),
        MenuScreenOf<Mirabel::GUIGameLogicMenuWindow>("in-game menu", gameLogicMenuWindow),
        MenuScreenOf<Mirabel::GUIGameLogicMenuExitWindow>("in-game exit", gameLogicMenuExitWindow),
        MenuScreenOf<Mirabel::GUIGameLogicRestartWindow>("restart question", gameLogicRestartWindow),
        MenuScreenOf<Mirabel::GUIGameLogicGameExitWindow>("game exit", gameLogicGameExitWindow),
        MenuScreenOf<Mirabel::GUILevelCompleteWindow>("level complete", levelCompleteWindow),
        MenuScreenOf<Mirabel::GUIGameCompleteWindow>("game complete", gameCompleteWindow),
        MenuScreenOf<Mirabel::GUIGameOverWindow>("game over", gameOverWindow),
        MenuScreenOf<Mirabel::GUIIntroductionWindow>("introduction", introductionWindow),
        MenuScreenOf<Mirabel::GUIRelaxWindow>("relax offer", relaxWindow),
        MenuScreenOf<Mirabel::GUITutorialWindow>("tutorial", tutorialWindow),
    };
}

std::string ExposedGame::OpenScreens() const
{
    std::string open;
    // Screens with no menu window, or that are not open, are skipped; an open screen that has not
    // settled gets " (moving)".
    for (const MenuScreen& screen : MenuScreens())
        if (screen.menu != nullptr && screen.menu->IsOpen())
            open += std::string(open.empty() ? "" : ", ") + screen.name + (IsSettled(screen.menu) ? "" : " (moving)");
    // A running level comes last with its state number, for example "pause, level in state 2".
    if (gameLogic)
        open += std::string(open.empty() ? "" : ", ") + "level in state " + std::to_string(gameLogic->GetState());
    // Gives "none" when no screen is open and no level is running.
    return open.empty() ? "none" : open;
}

bool ExposedGame::IsSettled(const Mirabel::GUIMenuWindow* menu)
{
    // Settled means open, fully opaque (alpha above 0.999) and with no control still appearing; a
    // null menu never counts as settled.
    return menu != nullptr && menu->IsOpen() && menu->color.a > 0.999f && menu->IsAnyControlAppearing() == 0;
}

} // namespace corvellan::test
