// The game's part of the screen flow: the music, cursor and menu-background
// reactions to the framework's screens, and the handlers of the game's own
// screens, dispatched after the framework's.
#include "game/Game.h"

#include "framework/ProfileManagerBase.h"
#include "framework/SoundController.h"
#include "framework/app/ScreenTable.h"
#include "framework/screens/GUIContinueGameLogicWindowBase.h"
#include "framework/screens/GUIGameLogicMenuExitWindowBase.h"
#include "framework/screens/GUIGameLogicRestartWindowBase.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "framework/screens/GUIGameOverWindowBase.h"
#include "framework/screens/GUIHighScoresWindowBase.h"
#include "framework/screens/GUILevelCompleteWindowBase.h"
#include "framework/screens/GUILoadingWindowBase.h"
#include "framework/screens/GUILogosWindowBase.h"
#include "framework/screens/GUIMainMenuWindowBase.h"
#include "framework/screens/GUIProfilesWindowBase.h"
#include "framework/screens/GUIStageCompleteWindowBase.h"
#include "framework/screens/GUIStartGameLogicWindowBase.h"
#include "game/data/GameSounds.h"
#include "game/data/Profile.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIGameCursor.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GUIUpgradeWindow.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace GameFramework;

namespace
{

// The code a screen reports now; 0 for a screen not made.
template <class Screen>
std::uint32_t CodeOf(const std::unique_ptr<Screen>& screen)
{
    return screen ? screen->result : 0;
}

} // namespace

void Game::RestartMenuMusic()
{
    // Fades all music out at MusicFadeOutRate, then starts the menu track on its channel at
    // MenuFadeInRate; used wherever play returns to the menus.
    soundController->StopAllMusic(true, MusicFadeOutRate);
    soundController->PlayMusic(GameMusic::MenuChannel, GameMusic::MenuTrack, true, MenuFadeInRate);
}

const ScreenTable<Game>& Game::OwnScreens()
{
    // The game's codes are served after the framework's, and its objects
    // updated before the framework's screens: the menu background under
    // everything, the menu frames' manager, the game-complete effect and the
    // unicorn that ride the background, then the screens. Neither order
    // changes, since which code is served first within a pass, and which
    // object moves and draws first within a frame, follow from them.
    static const ScreenTable<Game> screens{
        ScreenRowOf<&Game::menuBackground>(nullptr, 0),
        ScreenRowOf<&Game::menuWindowManager>(nullptr, 1),
        ScreenRowOf<&Game::upgradeWindow>(&Game::OnUpgradeWindow, 4),
        ScreenRowOf<&Game::gameCompleteEffect>(&Game::OnGameCompleteEffect, 2),
        ScreenRowOf<&Game::unicorn>(nullptr, 3),
        ScreenRowOf<&Game::introductionWindow>(&Game::OnIntroductionWindow, 5),
        ScreenRowOf<&Game::relaxWindow>(&Game::OnRelaxWindow, 6),
        ScreenRowOf<&Game::tutorialWindow>(&Game::OnTutorialWindow, 7),
    };
    // Built once on first use and returned by reference; its rows name members, not an object, so
    // one table serves any Game. The second number is the update place: upgradeWindow is third to
    // dispatch but fifth (4) to update, after the unicorn (3). Rows with no handler, such as the
    // background, are updated but never served.
    return screens;
}

void Game::AddScreenResults(std::vector<std::uint32_t*>& results) const
{
    GameBase::AddScreenResults(results);
    // Framework results come first, then the game's rows in table order, matching the dispatch
    // order.
    OwnScreens().AddResults(*this, results);
}

void Game::DispatchWindowResults()
{
    GameBase::DispatchWindowResults();
    using Handler = void (GameBase::*)();
    for (const ScreenRow<Game>& row : OwnScreens().Rows())
    {
        // Rows with no handler, or whose object gives no result pointer, are skipped; the handler
        // is a Game member cast to the base member-function type that ServeResult takes, and it
        // runs on this object, which is a Game.
        if (std::uint32_t* result = row.result(*this); result != nullptr && row.handler != nullptr)
            ServeResult(*result, static_cast<Handler>(row.handler));
    }
}

void Game::UpdateWindows()
{
    OwnScreens().Update(*this);
    GameBase::UpdateWindows();
}

void Game::OnLogosWindow()
{
    // The code is read before the framework's handler runs, so the reaction below follows the code
    // as reported, whatever that handler does to it; the other handlers here read it the same way.
    const std::uint32_t code = CodeOf(logosWindow);
    GameBase::OnLogosWindow();
    if (code != ScreenResult::Done)
        return;
    menuBackground->active = true;
    // Menu music starts together with the background once the logos finish.
    soundController->PlayMusic(GameMusic::MenuChannel, GameMusic::MenuTrack, true, MenuFadeInRate);
}

void Game::OnMainMenuWindow()
{
    const std::uint32_t code = CodeOf(mainMenuWindow);
    GameBase::OnMainMenuWindow();
    // Each game code is acted on only when its target screen was made; otherwise it is ignored
    // here.
    if (code == GameScreenResult::Introduction && introductionWindow)
    {
        mainMenuWindow->Hide();
        introductionWindow->Show();
    }
    else if (code == GameScreenResult::ShowPlace && upgradeWindow)
    {
        mainMenuWindow->Hide();
        upgradeWindow->Show();
    }
}

void Game::OnProfilesWindow()
{
    const std::uint32_t code = CodeOf(profilesWindow);
    GameBase::OnProfilesWindow();
    if (code != ScreenResult::Back)
        return;
    // The profile may have changed: its stages and whether it finished the
    // game decide what the background shows.
    menuBackground->UpdateReachedStages();
    menuBackground->UpdateUnicornFromProfile();
}

void Game::OnGameLogicLoadingWindow()
{
    const std::uint32_t code = CodeOf(gameLogicLoadingWindow);
    GameBase::OnGameLogicLoadingWindow();
    if (code != ScreenResult::Done)
        return;
    menuBackground->Reset();
    soundController->StopAllMusic(true, MusicFadeOutRate);
    // The level track alternates: with musicToggle 0 this plays LevelTrack and sets the toggle to
    // 1, so the next load plays LevelTrack + 1 and sets it back to 0; the & 1 keeps it at 0 or 1.
    soundController->PlayMusic(GameMusic::LevelChannel, GameMusic::LevelTrack + musicToggle, true, LevelFadeInRate);
    musicToggle = (musicToggle + 1) & 1;
}

void Game::OnStartGameLogicWindow()
{
    const std::uint32_t code = CodeOf(startGameLogicWindow);
    // Here the game reacts before the framework's handler, on the same code.
    if (code == ScreenResult::Play)
    {
        // Until the level starts.
        gameCursor->SetVisible(false);
    }
    else if (code == GameScreenResult::Tutorial && tutorialWindow)
    {
        startGameLogicWindow->Hide();
        // The tutorial's flag is copied from the profile each time it opens, so it reflects the
        // current profile.
        tutorialWindow->showFlag = CurrentProfile()->tutorialFlag;
        tutorialWindow->Show();
    }
    GameBase::OnStartGameLogicWindow();
}

void Game::OnHighScoresWindow()
{
    // The relax offer replaces the high-scores screen only if the relax window exists.
    if (CodeOf(highScoresWindow) == GameScreenResult::RelaxOffer && relaxWindow)
    {
        highScoresWindow->Hide();
        relaxWindow->Show();
    }
    GameBase::OnHighScoresWindow();
}

void Game::OnGameLogicWindow()
{
    const std::uint32_t code = CodeOf(gameLogicWindow);
    // Leaving play for the level menu, the pause or the exit question resets the cursor to kind 0
    // before the framework handles the code.
    if (code == ScreenResult::LevelMenu || code == ScreenResult::Pause || code == ScreenResult::ExitQuestion)
        gameCursor->SetCursorKind(0);
    GameBase::OnGameLogicWindow();
}

void Game::OnGameLogicMenuExitWindow()
{
    const std::uint32_t code = CodeOf(gameLogicMenuExitWindow);
    GameBase::OnGameLogicMenuExitWindow();
    if (code == ScreenResult::Back)
        RestartMenuMusic();
}

void Game::OnGameLogicRestartWindow()
{
    const std::uint32_t code = CodeOf(gameLogicRestartWindow);
    GameBase::OnGameLogicRestartWindow();
    if (code == ScreenResult::PlayLevel)
        RestartMenuMusic();
}

void Game::OnLevelWon()
{
    GameBase::OnLevelWon();
    // The cursor is reset after the framework's own win handling.
    gameCursor->SetCursorKind(0);
}

void Game::OnLevelCompleteWindow()
{
    // PlayLevel from this screen restarts the menu music before the framework acts on it; the
    // stage summary below does the same.
    if (CodeOf(levelCompleteWindow) == ScreenResult::PlayLevel)
        RestartMenuMusic();
    GameBase::OnLevelCompleteWindow();
}

void Game::OnStageCompleteWindow()
{
    if (CodeOf(stageCompleteWindow) == ScreenResult::PlayLevel)
        RestartMenuMusic();
    GameBase::OnStageCompleteWindow();
}

void Game::OnGameCompleteWindow()
{
    const std::uint32_t code = CodeOf(gameCompleteWindow);
    GameBase::OnGameCompleteWindow();
    if (code != ScreenResult::Done)
        return;
    Profile* profile = CurrentProfile();
    // The hint flag is cleared and saved only when it is set, so the profile is written once;
    // OnGameCompleteEffect reads this flag to show the closing text only while it is still set.
    if (profile->gameCompleteHintFlag != 0)
    {
        profile->gameCompleteHintFlag = 0;
        profile->Save();
    }
    menuBackground->SetUnicornEnabled(true);
    menuBackground->UpdateUnicornFromProfile();
    menuBackground->ShowLogos();
    // The unicorn is checked here, unlike the background, which is used without a check.
    if (unicorn)
        unicorn->Hide();
}

void Game::OnGameOverWindow()
{
    const std::uint32_t code = CodeOf(gameOverWindow);
    GameBase::OnGameOverWindow();
    if (code == ScreenResult::Done)
        RestartMenuMusic();
}

void Game::OnUpgradeWindow()
{
    // Only Back is handled: the upgrade screen closes and the main menu returns.
    if (upgradeWindow->result != ScreenResult::Back)
        return;
    upgradeWindow->Hide();
    mainMenuWindow->Show();
}

void Game::OnGameCompleteEffect()
{
    if (gameCompleteEffect->result != ScreenResult::GameComplete)
        return;
    gameCompleteEffect->Hide();
    // The closing text is shown the first time only; later completions
    // pass on to the high scores at once.
    static_cast<GUIGameCompleteWindow*>(gameCompleteWindow.get())
        ->SetEnabled(CurrentProfile()->gameCompleteHintFlag != 0);
    gameCompleteWindow->Show();
}

void Game::OnIntroductionWindow()
{
    if (introductionWindow->result != ScreenResult::Play)
        return;
    Profile* profile = CurrentProfile();
    // The introduction flag is cleared and saved before moving on; a game in progress continues,
    // otherwise the profile's game is reset and the start screen opens as a new game.
    profile->introductionFlag = 0;
    profile->Save();
    introductionWindow->Hide();
    if (profile->gameInProgress)
    {
        continueGameLogicWindow->Show();
        return;
    }
    profile->ResetGame();
    startGameLogicWindow->Show(MapCaller::NewGame);
}

void Game::OnRelaxWindow()
{
    if (relaxWindow->result != ScreenResult::Back)
        return;
    relaxWindow->Hide();
    mainMenuWindow->Show();
}

void Game::OnTutorialWindow()
{
    const std::uint32_t code = tutorialWindow->result;
    // Other codes are ignored; Back returns to the main menu and PlayLevel opens the start screen
    // with the Tutorial caller.
    if (code != ScreenResult::Back && code != ScreenResult::PlayLevel)
        return;
    tutorialWindow->Hide();
    if (code == ScreenResult::Back)
        mainMenuWindow->Show();
    else
        startGameLogicWindow->Show(GameMapCaller::Tutorial);
}

} // namespace Mirabel
