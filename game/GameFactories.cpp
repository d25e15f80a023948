// The game's factories: every service and screen of the framework made as
// one of the game's classes, and the game's own objects made before the
// framework's screens.
#include "game/Game.h"

#include "engine/Engine.h"
#include "framework/LanguageManager.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundController.h"
#include "game/data/GameData.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/level/GameLogic.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIGameCursor.h"
#include "game/menus/GUIGameLoadingWindow.h"
#include "game/menus/GUIGameLogicGameExitWindow.h"
#include "game/menus/GUIGameLogicLoadingWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIGameLogicPauseWindow.h"
#include "game/menus/GUIGameLogicRestartWindow.h"
#include "game/menus/GUIGameLogicWindow.h"
#include "game/menus/GUIGameOverWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUILevelCompleteWindow.h"
#include "game/menus/GUILogosWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfileNameConflictWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIStageCompleteWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GUIUpgradeWindow.h"
#include "game/menus/GUIWelcomeWindow.h"

namespace Mirabel
{

using namespace OrvaneEngine;
using namespace GameFramework;

GUIGameCursor* Game::Cursor() const
{
    // Downcast of the framework's cursor; it holds because CreateGameCursor makes a GUIGameCursor,
    // and it yields null while gameCursor is empty.
    return static_cast<GUIGameCursor*>(gameCursor.get());
}

GameData* Game::Data() const
{
    // Valid because CreateGameData builds a GameData; most screens below are handed this pointer.
    return static_cast<GameData*>(gameData.get());
}

LevelManager* Game::Levels() const
{
    // Valid because CreateLevelManager builds a LevelManager.
    return static_cast<LevelManager*>(levelManager.get());
}

Profile* Game::CurrentProfile() const
{
    // The cast assumes the profile manager holds only Profile objects; callers in the screen flow
    // dereference the result, so a profile must be current when they run.
    return static_cast<Profile*>(profileManager->currentProfile);
}

GUIWindow* Game::MenuParent() const
{
    // Dereferences menuBackground, so it can only be called once CreateLoadingWindow has made the
    // background; CreateWindows and every factory that passes MenuParent depend on that.
    return menuBackground->GetTopWindow();
}

std::unique_ptr<LevelManagerBase> Game::CreateLevelManager()
{
    // The managers and the game data take only the engine pointer; the returned unique_ptr hands
    // ownership to the framework.
    return std::make_unique<LevelManager>(engine.get());
}

std::unique_ptr<ProfileManagerBase> Game::CreateProfileManager()
{
    // The profile manager also gets the sound controller and the user folder, so soundController
    // must already be set when this runs, or it receives null.
    return std::make_unique<ProfileManager>(engine.get(), soundController.get(), userFolder);
}

std::unique_ptr<DataKeeper> Game::CreateGameData()
{
    // Game data is built for the language active at the moment of the call; the level data below
    // is built with the same code.
    return std::make_unique<GameData>(engine.get(), languageManager->GetLanguage()->code);
}

std::unique_ptr<GUIGameCursorBase> Game::CreateGameCursor()
{
    return std::make_unique<GUIGameCursor>(engine.get());
}

std::unique_ptr<GUILogosWindowBase> Game::CreateLogosWindow()
{
    return std::make_unique<GUILogosWindow>(engine.get());
}

std::unique_ptr<GUILoadingWindowBase> Game::CreateLoadingWindow()
{
    // The background runs behind the whole start-up, so it comes first and
    // stays for the life of the game.
    menuBackground = std::make_unique<GUIBackgroundWindow>(engine.get(), soundController.get(), levelManager.get(),
                                                           profileManager.get(), languageManager->GetLanguage()->code);
    // The loading window gets the cursor and background pointers as they are now; Cursor() is null
    // if the cursor has not been made yet.
    return std::make_unique<GUIGameLoadingWindow>(engine.get(), Cursor(), menuBackground.get());
}

void Game::CreateWindows()
{
    // Short local names for the two pointers that most objects below are given.
    Engine* e = engine.get();
    SoundController* sounds = soundController.get();
    // Each object is made after what it is handed: the manager first, since every window takes it,
    // and the unicorn before the effect that takes unicorn.get().
    menuWindowManager = std::make_unique<GUIMenuWindowManager>(menuBackground.get());
    unicorn = std::make_unique<GUIUnicorn>(e, sounds, menuBackground.get());
    gameCompleteEffect = std::make_unique<GUIGameCompleteEffect>(e, Data(), menuBackground.get(), unicorn.get());
    upgradeWindow = std::make_unique<GUIUpgradeWindow>(e, menuWindowManager.get(), MenuParent());
    introductionWindow =
        std::make_unique<GUIIntroductionWindow>(e, sounds, Data(), menuWindowManager.get(), MenuParent());
    relaxWindow = std::make_unique<GUIRelaxWindow>(e, sounds, Data(), profileManager.get(), menuWindowManager.get(),
                                                   MenuParent());
    tutorialWindow = std::make_unique<GUITutorialWindow>(e, sounds, profileManager.get(), Data(),
                                                         menuWindowManager.get(), MenuParent());
    // Runs last so that framework factories called afterwards find menuWindowManager, unicorn and
    // gameCompleteEffect already built; a factory called before this would pass null for them.
    GameBase::CreateWindows();
}

std::unique_ptr<GUILoadingWindowBase> Game::CreateGameLogicLoadingWindow()
{
    // Loading a level needs no menu frame of its own: it gets the level manager, the frames'
    // manager and the unicorn rather than MenuParent.
    return std::make_unique<GUIGameLogicLoadingWindow>(engine.get(), Levels(), menuWindowManager.get(), unicorn.get());
}

std::unique_ptr<GUIWelcomeWindowBase> Game::CreateWelcomeWindow()
{
    // Menu screens follow one shape: engine, sounds, game data, often the profile manager, then
    // the frames' manager and MenuParent as the parent of their frame.
    return std::make_unique<GUIWelcomeWindow>(engine.get(), soundController.get(), Data(), profileManager.get(),
                                              menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIExitWindowBase> Game::CreateExitWindow()
{
    return std::make_unique<GUIExitWindow>(engine.get(), soundController.get(), Data(), menuWindowManager.get(),
                                           MenuParent());
}

std::unique_ptr<GUIMainMenuWindowBase> Game::CreateMainMenuWindow()
{
    return std::make_unique<GUIMainMenuWindow>(engine.get(), soundController.get(), Data(), profileManager.get(),
                                               menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIProfilesWindowBase> Game::CreateProfilesWindow()
{
    return std::make_unique<GUIProfilesWindow>(engine.get(), soundController.get(), Data(), profileManager.get(),
                                               menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUINewProfileWindowBase> Game::CreateNewProfileWindow()
{
    // The new, rename and delete profile screens share the full argument list, including the
    // profile manager.
    return std::make_unique<GUINewProfileWindow>(engine.get(), soundController.get(), Data(), profileManager.get(),
                                                 menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIRenameProfileWindowBase> Game::CreateRenameProfileWindow()
{
    return std::make_unique<GUIRenameProfileWindow>(engine.get(), soundController.get(), Data(), profileManager.get(),
                                                    menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIDeleteProfileWindowBase> Game::CreateDeleteProfileWindow()
{
    return std::make_unique<GUIDeleteProfileWindow>(engine.get(), soundController.get(), Data(), profileManager.get(),
                                                    menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIProfileNameConflictWindowBase> Game::CreateProfileNameConflictWindow()
{
    // Unlike its profile neighbours, the name-conflict screen gets no profile manager.
    return std::make_unique<GUIProfileNameConflictWindow>(engine.get(), soundController.get(), Data(),
                                                          menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIStartGameLogicWindowBase> Game::CreateStartGameLogicWindow()
{
    // The start screen also gets the level manager and the game-complete effect, so it must be
    // made after CreateWindows has built the effect, or it is handed null.
    return std::make_unique<GUIStartGameLogicWindow>(engine.get(), soundController.get(), Data(),
                                                     menuWindowManager.get(), Levels(), profileManager.get(),
                                                     gameCompleteEffect.get(), MenuParent());
}

std::unique_ptr<GUIContinueGameLogicWindowBase> Game::CreateContinueGameLogicWindow()
{
    // The continue screen takes the profile manager but no level manager.
    return std::make_unique<GUIContinueGameLogicWindow>(engine.get(), soundController.get(), Data(),
                                                        profileManager.get(), menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIHighScoresWindowBase> Game::CreateHighScoresWindow()
{
    // The high-scores screen also takes the framework's highScoresTable, read here from the base.
    return std::make_unique<GUIHighScoresWindow>(engine.get(), profileManager.get(), soundController.get(),
                                                 highScoresTable.get(), Data(), menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIOptionsWindowBase> Game::CreateOptionsWindow()
{
    // The options screen takes the profile manager ahead of the game data.
    return std::make_unique<GUIOptionsWindow>(engine.get(), soundController.get(), profileManager.get(), Data(),
                                              menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIHelpWindowBase> Game::CreateHelpWindow()
{
    return std::make_unique<GUIHelpWindow>(engine.get(), soundController.get(), Data(), menuWindowManager.get(),
                                           MenuParent());
}

std::unique_ptr<GUIGameLogicWindowBase> Game::CreateGameLogicWindow()
{
    // The in-level screen is handed no sound controller and no MenuParent.
    return std::make_unique<GUIGameLogicWindow>(engine.get(), profileManager.get(), Data(), menuWindowManager.get());
}

std::unique_ptr<GUIGameLogicPauseWindowBase> Game::CreateGameLogicPauseWindow()
{
    // The pause, menu-exit, restart, game-exit, game-complete and game-over screens take the same
    // five arguments.
    return std::make_unique<GUIGameLogicPauseWindow>(engine.get(), soundController.get(), Data(),
                                                     menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIGameLogicMenuWindowBase> Game::CreateGameLogicMenuWindow()
{
    return std::make_unique<GUIGameLogicMenuWindow>(engine.get(), soundController.get(), Data(),
                                                    menuWindowManager.get(), profileManager.get(), MenuParent());
}

std::unique_ptr<GUIGameLogicMenuExitWindowBase> Game::CreateGameLogicMenuExitWindow()
{
    return std::make_unique<GUIGameLogicMenuExitWindow>(engine.get(), soundController.get(), Data(),
                                                        menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIGameLogicRestartWindowBase> Game::CreateGameLogicRestartWindow()
{
    return std::make_unique<GUIGameLogicRestartWindow>(engine.get(), soundController.get(), Data(),
                                                       menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIGameLogicGameExitWindowBase> Game::CreateGameLogicGameExitWindow()
{
    return std::make_unique<GUIGameLogicGameExitWindow>(engine.get(), soundController.get(), Data(),
                                                        menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUILevelCompleteWindowBase> Game::CreateLevelCompleteWindow()
{
    // Gets the base levelManager pointer rather than Levels().
    return std::make_unique<GUILevelCompleteWindow>(engine.get(), Data(), soundController.get(), levelManager.get(),
                                                    profileManager.get(), menuWindowManager.get(), MenuParent());
}

std::unique_ptr<GUIStageCompleteWindowBase> Game::CreateStageCompleteWindow()
{
    // Takes the background itself instead of the frames' manager and MenuParent.
    return std::make_unique<GUIStageCompleteWindow>(engine.get(), levelManager.get(), menuBackground.get());
}

std::unique_ptr<GUIGameCompleteWindowBase> Game::CreateGameCompleteWindow()
{
    return std::make_unique<GUIGameCompleteWindow>(engine.get(), soundController.get(), Data(), menuWindowManager.get(),
                                                   MenuParent());
}

std::unique_ptr<GUIGameOverWindowBase> Game::CreateGameOverWindow()
{
    return std::make_unique<GUIGameOverWindow>(engine.get(), soundController.get(), Data(), menuWindowManager.get(),
                                               MenuParent());
}

std::unique_ptr<DataKeeper> Game::CreateGameLogicData(StageRecord* stageRecord, LevelRecord* levelRecord)
{
    // The level record is downcast to GameLevelRecord, so the level manager's records must be of
    // that class; stageRecord is passed on unchanged.
    return std::make_unique<GameLogicData>(engine.get(), languageManager->GetLanguage()->code, stageRecord,
                                           static_cast<GameLevelRecord*>(levelRecord));
}

std::unique_ptr<GameLogicBase> Game::CreateGameLogic(StageRecord* stageRecord, LevelRecord* levelRecord,
                                                     std::uint32_t gameCounter)
{
    // Downcasts levelData to GameLogicData, so levelData must hold what CreateGameLogicData
    // returned for this level; the cursor and game data come from the same accessors the screens
    // use, and gameCounter passes through unchanged.
    return std::make_unique<GameLogic>(engine.get(), Cursor(), profileManager.get(), soundController.get(), Data(),
                                       static_cast<GameLogicData*>(levelData.get()), stageRecord, levelRecord,
                                       gameCounter);
}

} // namespace Mirabel
