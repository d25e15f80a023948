// The screens' results, served in Dispatch order by passes that follow one
// rule, and the screens' updates in Update order.
#include "framework/app/GameBase.h"

#include "framework/screens/GUIContinueGameLogicWindowBase.h"
#include "framework/screens/GUIDeleteProfileWindowBase.h"
#include "framework/screens/GUIExitWindowBase.h"
#include "framework/screens/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameCursorBase.h"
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
#include "framework/GameLogicBase.h"

#include <vector>

namespace GameFramework
{
namespace
{

// The pass rule. A dispatch pass serves each screen the code it held when the
// pass began (0 for a screen made since), and the clear after the pass takes
// a code away only while it is still the one served; a level's end is served
// and cleared the same way.
//
// Why: a handler hides one screen and shows the next, and that Show, or
// anything else the handler calls, may set a code on a screen that the pass
// has already dispatched or has still to reach. Served at once, such a code
// would be handled or not by where its screen stands in the Dispatch order,
// so one hand-over could run straight into the next within a pass; cleared
// with the served codes, it would be lost. Held over, it is served by the
// next pass: the three passes of a frame carry out up to three hand-overs,
// one after the other.
std::uint32_t CodeLeftAfterPass(std::uint32_t served, std::uint32_t now)
{
    return now == served ? 0 : now;
}

} // namespace

std::uint32_t GameBase::ServedResult(const std::uint32_t* result) const
{
    for (const auto& [place, code] : passResults)
    {
        if (place == result)
            return code;
    }
    return 0;
}

bool GameBase::IsLevelEndServed() const
{
    return gameLogic && gameLogic.get() == passLogic && passLogicChanged;
}

const std::vector<std::uint32_t*>& GameBase::ScreenResults()
{
    screenResults.clear();
    AddScreenResults(screenResults);
    return screenResults;
}

void GameBase::AddScreenResults(std::vector<std::uint32_t*>& results) const
{
    const auto add = [&results](const auto& screen) {
        if (screen)
            results.push_back(&screen->result);
    };
    add(logosWindow);
    add(loadingWindow);
    add(welcomeWindow);
    add(exitWindow);
    add(mainMenuWindow);
    add(profilesWindow);
    add(gameLogicLoadingWindow);
    add(newProfileWindow);
    add(renameProfileWindow);
    add(deleteProfileWindow);
    add(profileNameConflictWindow);
    add(startGameLogicWindow);
    add(continueGameLogicWindow);
    add(highScoresWindow);
    add(optionsWindow);
    add(helpWindow);
    add(gameLogicWindow);
    add(gameLogicPauseWindow);
    add(gameLogicMenuWindow);
    add(gameLogicMenuExitWindow);
    add(gameLogicRestartWindow);
    add(gameLogicGameExitWindow);
    add(levelCompleteWindow);
    add(stageCompleteWindow);
    add(gameCompleteWindow);
    add(gameOverWindow);
}

template <class Screen>
void GameBase::Serve(const std::unique_ptr<Screen>& screen, void (GameBase::*handler)())
{
    if (screen)
        ServeResult(screen->result, handler);
}

void GameBase::ServeResult(std::uint32_t& result, void (GameBase::*handler)())
{
    // The handler reads the code it is served; a newer one waits beside it,
    // unless the handler sets this screen's code itself.
    const std::uint32_t served = ServedResult(&result);
    const std::uint32_t newer = result;
    result = served;
    (this->*handler)();
    if (result == served)
        result = newer;
}

void GameBase::DispatchWindowResults()
{
    // What this pass serves, by the pass rule.
    passResults.clear();
    for (std::uint32_t* result : ScreenResults())
        passResults.emplace_back(result, *result);
    passOpen = true;
    passLogic = gameLogic.get();
    passLogicChanged = gameLogic && gameLogic->HasStateChanged();

    Serve(logosWindow, &GameBase::OnLogosWindow);
    Serve(loadingWindow, &GameBase::OnLoadingWindow);
    Serve(welcomeWindow, &GameBase::OnWelcomeWindow);
    Serve(exitWindow, &GameBase::OnExitWindow);
    Serve(mainMenuWindow, &GameBase::OnMainMenuWindow);
    Serve(profilesWindow, &GameBase::OnProfilesWindow);
    Serve(gameLogicLoadingWindow, &GameBase::OnGameLogicLoadingWindow);
    Serve(newProfileWindow, &GameBase::OnNewProfileWindow);
    Serve(renameProfileWindow, &GameBase::OnRenameProfileWindow);
    Serve(deleteProfileWindow, &GameBase::OnDeleteProfileWindow);
    Serve(profileNameConflictWindow, &GameBase::OnProfileNameConflictWindow);
    Serve(startGameLogicWindow, &GameBase::OnStartGameLogicWindow);
    Serve(continueGameLogicWindow, &GameBase::OnContinueGameLogicWindow);
    Serve(highScoresWindow, &GameBase::OnHighScoresWindow);
    Serve(optionsWindow, &GameBase::OnOptionsWindow);
    Serve(helpWindow, &GameBase::OnHelpWindow);
    Serve(gameLogicWindow, &GameBase::OnGameLogicWindow);
    Serve(gameLogicPauseWindow, &GameBase::OnGameLogicPauseWindow);
    Serve(gameLogicMenuWindow, &GameBase::OnGameLogicMenuWindow);
    Serve(gameLogicMenuExitWindow, &GameBase::OnGameLogicMenuExitWindow);
    Serve(gameLogicRestartWindow, &GameBase::OnGameLogicRestartWindow);
    Serve(gameLogicGameExitWindow, &GameBase::OnGameLogicGameExitWindow);
    if (IsLevelEndServed())
    {
        if (gameLogic->GetState() == GameLogicBase::Won)
            OnLevelWon();
        else if (gameLogic->GetState() == GameLogicBase::Lost)
            OnLevelLost();
    }
    Serve(levelCompleteWindow, &GameBase::OnLevelCompleteWindow);
    Serve(stageCompleteWindow, &GameBase::OnStageCompleteWindow);
    Serve(gameCompleteWindow, &GameBase::OnGameCompleteWindow);
    Serve(gameOverWindow, &GameBase::OnGameOverWindow);
}

void GameBase::ClearWindowResults()
{
    // Called on its own, outside a pass, it clears everything.
    if (!passOpen)
    {
        for (std::uint32_t* result : ScreenResults())
            *result = 0;
        if (gameLogic)
            gameLogic->ClearStateChanged();
        return;
    }
    for (std::uint32_t* result : ScreenResults())
        *result = CodeLeftAfterPass(ServedResult(result), *result);
    if (IsLevelEndServed())
        gameLogic->ClearStateChanged();
    passResults.clear();
    passOpen = false;
}

void GameBase::UpdateWindows()
{
    const auto update = [](const auto& screen) {
        if (screen)
            screen->Update();
    };
    update(logosWindow);
    update(loadingWindow);
    update(welcomeWindow);
    update(exitWindow);
    update(mainMenuWindow);
    update(profilesWindow);
    update(newProfileWindow);
    update(renameProfileWindow);
    update(deleteProfileWindow);
    update(profileNameConflictWindow);
    update(gameLogicLoadingWindow);
    update(startGameLogicWindow);
    update(continueGameLogicWindow);
    update(highScoresWindow);
    update(optionsWindow);
    update(helpWindow);
    update(gameLogicWindow);
    update(gameLogicPauseWindow);
    update(gameLogicMenuWindow);
    update(gameLogicMenuExitWindow);
    update(gameLogicRestartWindow);
    update(gameLogicGameExitWindow);
    update(gameLogic);
    update(levelCompleteWindow);
    update(stageCompleteWindow);
    update(gameCompleteWindow);
    update(gameOverWindow);
}

} // namespace GameFramework
