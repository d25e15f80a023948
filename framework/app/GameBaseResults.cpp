// The screens' results, served in Dispatch order by passes that follow one
// rule, and the screens' updates in Update order.
#include "framework/app/GameBase.h"

#include "framework/GUIGameCursorBase.h"
#include "framework/GameLogicBase.h"
#include "framework/app/ScreenTable.h"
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

const ScreenTable<GameBase>& GameBase::Screens()
{
    // Update follows Dispatch but for the level's loading screen: it is
    // served beside the other loading screen, among the start-up screens,
    // and updated after the profile dialogs, just before the stage map that
    // opens it. Both orders stay as they are, since which screen reports and
    // draws first within a frame follows from them.
    static const ScreenTable<GameBase> screens{
        ScreenRowOf<&GameBase::logosWindow>(&GameBase::OnLogosWindow, 0),
        ScreenRowOf<&GameBase::loadingWindow>(&GameBase::OnLoadingWindow, 1),
        ScreenRowOf<&GameBase::welcomeWindow>(&GameBase::OnWelcomeWindow, 2),
        ScreenRowOf<&GameBase::exitWindow>(&GameBase::OnExitWindow, 3),
        ScreenRowOf<&GameBase::mainMenuWindow>(&GameBase::OnMainMenuWindow, 4),
        ScreenRowOf<&GameBase::profilesWindow>(&GameBase::OnProfilesWindow, 5),
        ScreenRowOf<&GameBase::gameLogicLoadingWindow>(&GameBase::OnGameLogicLoadingWindow, 10),
        ScreenRowOf<&GameBase::newProfileWindow>(&GameBase::OnNewProfileWindow, 6),
        ScreenRowOf<&GameBase::renameProfileWindow>(&GameBase::OnRenameProfileWindow, 7),
        ScreenRowOf<&GameBase::deleteProfileWindow>(&GameBase::OnDeleteProfileWindow, 8),
        ScreenRowOf<&GameBase::profileNameConflictWindow>(&GameBase::OnProfileNameConflictWindow, 9),
        ScreenRowOf<&GameBase::startGameLogicWindow>(&GameBase::OnStartGameLogicWindow, 11),
        ScreenRowOf<&GameBase::continueGameLogicWindow>(&GameBase::OnContinueGameLogicWindow, 12),
        ScreenRowOf<&GameBase::highScoresWindow>(&GameBase::OnHighScoresWindow, 13),
        ScreenRowOf<&GameBase::optionsWindow>(&GameBase::OnOptionsWindow, 14),
        ScreenRowOf<&GameBase::helpWindow>(&GameBase::OnHelpWindow, 15),
        ScreenRowOf<&GameBase::gameLogicWindow>(&GameBase::OnGameLogicWindow, 16),
        ScreenRowOf<&GameBase::gameLogicPauseWindow>(&GameBase::OnGameLogicPauseWindow, 17),
        ScreenRowOf<&GameBase::gameLogicMenuWindow>(&GameBase::OnGameLogicMenuWindow, 18),
        ScreenRowOf<&GameBase::gameLogicMenuExitWindow>(&GameBase::OnGameLogicMenuExitWindow, 19),
        ScreenRowOf<&GameBase::gameLogicRestartWindow>(&GameBase::OnGameLogicRestartWindow, 20),
        ScreenRowOf<&GameBase::gameLogicGameExitWindow>(&GameBase::OnGameLogicGameExitWindow, 21),
        // The level's end is served between the in-level screens and the
        // screens that follow a level.
        ScreenRowOf<&GameBase::gameLogic>(nullptr, 22),
        ScreenRowOf<&GameBase::levelCompleteWindow>(&GameBase::OnLevelCompleteWindow, 23),
        ScreenRowOf<&GameBase::stageCompleteWindow>(&GameBase::OnStageCompleteWindow, 24),
        ScreenRowOf<&GameBase::gameCompleteWindow>(&GameBase::OnGameCompleteWindow, 25),
        ScreenRowOf<&GameBase::gameOverWindow>(&GameBase::OnGameOverWindow, 26),
    };
    return screens;
}

void GameBase::AddScreenResults(std::vector<std::uint32_t*>& results) const
{
    Screens().AddResults(*this, results);
}

void GameBase::ServeResult(std::uint32_t& result, void (GameBase::*handler)())
{
    // The handler reads the code it is served; a newer one waits beside it,
    // unless the handler sets this screen's code itself.
    const std::uint32_t served = ServedResult(&result);
    if (served != 0)
        freeMemoryCountdown = ReturnFreeMemoryFrames;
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

    for (const ScreenRow<GameBase>& row : Screens().Rows())
    {
        if (row.handler == nullptr)
        {
            if (IsLevelEndServed())
            {
                if (gameLogic->GetState() == GameLogicBase::Won)
                    OnLevelWon();
                else if (gameLogic->GetState() == GameLogicBase::Lost)
                    OnLevelLost();
            }
        }
        else if (std::uint32_t* result = row.result(*this))
        {
            ServeResult(*result, row.handler);
        }
    }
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
    Screens().Update(*this);
}

} // namespace GameFramework
