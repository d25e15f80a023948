#pragma once

#include "framework/GUIGameCursorBase.h"
#include "framework/screens/GUIContinueGameLogicWindowBase.h"
#include "framework/screens/GUIDeleteProfileWindowBase.h"
#include "framework/screens/GUIExitWindowBase.h"
#include "framework/screens/GUIGameCompleteWindowBase.h"
#include "framework/screens/GUIGameLogicGameExitWindowBase.h"
#include "framework/screens/GUIGameLogicMenuExitWindowBase.h"
#include "framework/screens/GUIGameLogicMenuWindowBase.h"
#include "framework/screens/GUIGameLogicPauseWindowBase.h"
#include "framework/screens/GUIGameLogicRestartWindowBase.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "framework/screens/GUIGameOverWindowBase.h"
#include "framework/screens/GUIHelpWindowBase.h"
#include "framework/screens/GUIHighScoresWindowBase.h"
#include "framework/screens/GUILevelCompleteWindowBase.h"
#include "framework/screens/GUILoadingWindowBase.h"
#include "framework/screens/GUILogosWindowBase.h"
#include "framework/screens/GUIMainMenuWindowBase.h"
#include "framework/screens/GUINewProfileWindowBase.h"
#include "framework/screens/GUIOptionsWindowBase.h"
#include "framework/screens/GUIProfileNameConflictWindowBase.h"
#include "framework/screens/GUIProfilesWindowBase.h"
#include "framework/screens/GUIRenameProfileWindowBase.h"
#include "framework/screens/GUIStageCompleteWindowBase.h"
#include "framework/screens/GUIStartGameLogicWindowBase.h"
#include "framework/screens/GUIWelcomeWindowBase.h"
#include "game/Game.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUITutorialWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace corvellan::test
{

// The real game, made by the game loader's own arguments, with the
// framework's screens, managers and level open to a test that watches a
// whole run. Nothing is changed: it only widens what may be read.
class ExposedGame : public Mirabel::Game
{
public:
    ExposedGame();

    // The game's own window updates, then the observer: the one moment of a
    // frame when the texts the screens queued can be read.
    void UpdateWindows() override;
    std::function<void()> afterWindowUpdates;
    // Counts the levels made, so a run tells a level made again from the
    // one before it.
    std::unique_ptr<GameFramework::GameLogicBase> CreateGameLogic(GameFramework::StageRecord* stageRecord,
                                                                  GameFramework::LevelRecord* levelRecord,
                                                                  std::uint32_t gameCounter) override;
    std::uint32_t levelsMade = 0;

    using Game::gameCompleteEffect;
    using Game::introductionWindow;
    using Game::menuBackground;
    using Game::relaxWindow;
    using Game::tutorialWindow;
    using Game::unicorn;

    using GameBase::continueGameLogicWindow;
    using GameBase::exitWindow;
    using GameBase::freeMemoryCountdown;
    using GameBase::gameCompleteWindow;
    using GameBase::gameCursor;
    using GameBase::gameLogic;
    using GameBase::gameLogicGameExitWindow;
    using GameBase::gameLogicLoadingWindow;
    using GameBase::gameLogicMenuExitWindow;
    using GameBase::gameLogicMenuWindow;
    using GameBase::gameLogicPauseWindow;
    using GameBase::gameLogicRestartWindow;
    using GameBase::gameLogicWindow;
    using GameBase::gameOverWindow;
    using GameBase::highScoresTable;
    using GameBase::highScoresWindow;
    using GameBase::levelCompleteWindow;
    using GameBase::levelManager;
    using GameBase::mainMenuWindow;
    using GameBase::newProfileWindow;
    using GameBase::optionsWindow;
    using GameBase::profileManager;
    using GameBase::profilesWindow;
    using GameBase::soundController;
    using GameBase::stageCompleteWindow;
    using GameBase::startGameLogicWindow;
    using GameBase::welcomeWindow;

    // A menu screen of the game, found from its framework half; null when
    // the screen is not made (yet) or is no menu window.
    template <class Base>
    static Mirabel::GUIMenuWindow* Menu(const std::unique_ptr<Base>& screen)
    {
        return dynamic_cast<Mirabel::GUIMenuWindow*>(screen.get());
    }
    // A menu screen as the checks walk it: its name, the class its row of
    // the screen tables names, the game's class its factory makes, and the
    // screen (null while it is not made).
    struct MenuScreen
    {
        const char* name;
        const std::type_info* screenClass;
        const std::type_info* gameClass;
        Mirabel::GUIMenuWindow* menu;
    };
    // Every menu screen of the game, the framework's then the game's own.
    // GameFactoriesTest holds it to the screen tables, so a screen missing
    // here fails by its class.
    std::vector<MenuScreen> MenuScreens() const;
    // The menu screens open right now, by name: what a stalled run shows.
    std::string OpenScreens() const;

    // A screen of the game as its own class.
    template <class Screen, class Base>
    static Screen& As(const std::unique_ptr<Base>& screen)
    {
        return dynamic_cast<Screen&>(*screen);
    }
    // Open, faded in and every control settled: a player may use it.
    static bool IsSettled(const Mirabel::GUIMenuWindow* menu);
    template <class Base>
    static bool IsSettled(const std::unique_ptr<Base>& screen)
    {
        return IsSettled(Menu(screen));
    }
};

} // namespace corvellan::test
