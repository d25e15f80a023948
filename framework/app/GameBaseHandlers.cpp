// The framework's handlers of the screen flow: each serves its own screen's
// result code by hiding that screen and showing the next, starting and
// ending levels and keeping the profile and the high scores.
#include "framework/app/GameBase.h"

#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "framework/DataKeeper.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GameLogicBase.h"
#include "framework/HighScoresTable.h"
#include "framework/LevelManagerBase.h"
#include "framework/LevelRecord.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScreenCodes.h"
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

// Screen-flow handlers for GameBase: each On...Window method reads its own screen's result code
// and, for the codes it names, hides that screen and shows the next one, mostly through Replace,
// which hides one screen and forwards the remaining arguments to the other's Show. Codes a handler
// does not name leave every screen as it is. A level runs in a fixed order: the map screen's Play
// builds levelData, the level loading screen's Done creates gameLogic from the profile's position,
// and the level screen's dialogs pause and resume it. The current profile's nextStage and
// nextLevel are the shared state that picks the level; CheckProfilePosition keeps them inside the
// level manager's lists before anything indexes with them. Winning stores the next position, the
// score and a level result on the profile; leaving, restarting or moving on destroys the level
// through DropLevel.
template <class From, class To, class... Args>
void GameBase::Replace(const std::unique_ptr<From>& from, const std::unique_ptr<To>& to, Args&&... args)
{
    from->Hide();
    to->Show(std::forward<Args>(args)...);
}

std::unique_ptr<LevelResult> GameBase::CreateLevelResult()
{
    return std::make_unique<LevelResult>();
}

// Reads both the current profile and the running level, so it can only be called while gameLogic
// exists; OnLevelWon calls it before any screen drops the level.
void GameBase::FillLevelResult(LevelResult* result)
{
    result->mode = profileManager->currentProfile->mode;
    result->stage = gameLogic->GetLevelRecord()->stageIndex;
    result->level = gameLogic->GetLevelRecord()->levelIndex;
    result->time = gameLogic->GetElapsedTime();
}

// A position holds only when the stage is inside both the stages and the levels lists and the
// level is inside that stage's list. For example, with four levels in stage 1, the position (1, 4)
// fails and the profile is moved to (0, 0) and saved.
void GameBase::CheckProfilePosition()
{
    ProfileBase* profile = profileManager->currentProfile;
    const auto holds = [this](std::uint32_t stage, std::uint32_t level) {
        return stage < levelManager->stages.size() && stage < levelManager->levels.size() &&
               level < levelManager->levels[stage].size();
    };
    if (holds(profile->nextStage, profile->nextLevel))
        return;
    // A stale or damaged profile file: play from the start rather than read
    // past the lists.
    if (!holds(0, 0))
        messageManager->Fatal("The level list holds no level");
    profile->nextStage = 0;
    profile->nextLevel = 0;
    profile->Save();
}

// Indexes without a bounds check, so CheckProfilePosition must run first, as PrepareLevelData and
// OnGameLogicLoadingWindow do.
StageRecord* GameBase::CurrentStageRecord() const
{
    return levelManager->stages[profileManager->currentProfile->nextStage].get();
}

LevelRecord* GameBase::CurrentLevelRecord() const
{
    const ProfileBase* profile = profileManager->currentProfile;
    return levelManager->levels[profile->nextStage][profile->nextLevel].get();
}

// The position is checked first because both record getters and the resource lookup below index
// with it.
void GameBase::PrepareLevelData()
{
    CheckProfilePosition();
    // The previous level's resources stay loaded while the next level's load.
    previousLevelData = std::move(levelData);
    // The new data gets the records of the profile's position, then each resource file the level
    // manager lists for that same position.
    levelData = CreateGameLogicData(CurrentStageRecord(), CurrentLevelRecord());
    const ProfileBase* profile = profileManager->currentProfile;
    std::vector<std::string> files;
    levelManager->GetLevelResourceFiles({profile->nextStage, profile->nextLevel}, files);
    for (const std::string& file : files)
        levelData->AddResourceFile(file);
}

// After this gameLogic is null, which is why the handlers below test it before touching the level.
void GameBase::DropLevel()
{
    gameLogicWindow->Hide();
    gameLogic.reset();
}

// A zero score skips the high-scores table and goes straight to the main menu. Otherwise the score
// is added under the profile's name and mode, and what AddScore returns goes to the high-scores
// screen along with the caller code.
void GameBase::ShowScore(std::uint32_t callerCode, std::uint32_t score)
{
    ProfileBase* profile = profileManager->currentProfile;
    if (score != 0)
        highScoresWindow->Show(callerCode, highScoresTable->AddScore(profile->name, profile->mode, score));
    else
        mainMenuWindow->Show();
}

// False when no level exists, so callers may call it at any time.
bool GameBase::IsLevelOver() const
{
    return gameLogic && (gameLogic->GetState() == GameLogicBase::Won || gameLogic->GetState() == GameLogicBase::Lost);
}

void GameBase::OnLogosWindow()
{
    if (logosWindow->result != ScreenResult::Done)
        return;
    Replace(logosWindow, loadingWindow, gameData.get());
}

void GameBase::OnLoadingWindow()
{
    if (loadingWindow->result != ScreenResult::Done)
        return;
    loadingWindow->Hide();
    // The screens are created only once loading is done, before any of those shown below.
    CreateWindows();
    // No profile at all sends the player to the welcome screen; any profile leads to the main
    // menu.
    if (profileManager->profiles.empty())
    {
        welcomeWindow->Show();
    }
    else
    {
        // Profiles without a current one (no list file, a damaged one, a
        // name it does not find): the first becomes current, as after a
        // deletion, since the menus need one.
        if (profileManager->currentProfile == nullptr)
            profileManager->SetCurrentProfile(profileManager->profiles.front().get(), true);
        mainMenuWindow->Show();
    }
    gameCursor->SetVisible(true);
}

void GameBase::OnWelcomeWindow()
{
    switch (welcomeWindow->result)
    {
    case ScreenResult::Back:
        Replace(welcomeWindow, mainMenuWindow);
        break;
    case ScreenResult::ExitQuestion:
        Replace(welcomeWindow, exitWindow, ExitCaller::Welcome);
        break;
    default:
        break;
    }
}

void GameBase::OnExitWindow()
{
    switch (exitWindow->result)
    {
    case ScreenResult::ToWelcome:
        Replace(exitWindow, welcomeWindow);
        break;
    case ScreenResult::Back:
        Replace(exitWindow, mainMenuWindow);
        break;
    case ScreenResult::NewProfile:
        Replace(exitWindow, newProfileWindow, NewProfileCaller::Question);
        break;
    case ScreenResult::Quit:
        engine->RequestExit(0);
        break;
    default:
        break;
    }
}

void GameBase::OnMainMenuWindow()
{
    switch (mainMenuWindow->result)
    {
    case ScreenResult::ToProfiles:
        Replace(mainMenuWindow, profilesWindow);
        break;
    case ScreenResult::Play:
        mainMenuWindow->Hide();
        // A game in progress asks whether to continue; otherwise the profile's game is reset
        // before the map opens as a new game.
        if (profileManager->currentProfile->gameInProgress)
        {
            continueGameLogicWindow->Show();
        }
        else
        {
            profileManager->currentProfile->ResetGame();
            startGameLogicWindow->Show(MapCaller::NewGame);
        }
        break;
    case ScreenResult::HighScores:
        Replace(mainMenuWindow, highScoresWindow, HighScoresCaller::MainMenu, nullptr);
        break;
    case ScreenResult::Options:
        Replace(mainMenuWindow, optionsWindow);
        break;
    case ScreenResult::Help:
        Replace(mainMenuWindow, helpWindow);
        break;
    case ScreenResult::ExitQuestion:
        Replace(mainMenuWindow, exitWindow, ExitCaller::MainMenu);
        break;
    default:
        break;
    }
}

void GameBase::OnProfilesWindow()
{
    switch (profilesWindow->result)
    {
    case ScreenResult::NewProfile:
        Replace(profilesWindow, newProfileWindow, NewProfileCaller::ProfileList);
        break;
    case ScreenResult::RenameProfile:
        // Renaming from the list passes true with the selected name; from the name-conflict screen
        // it passes false with an empty name.
        Replace(profilesWindow, renameProfileWindow, true, profilesWindow->selectedName);
        break;
    case ScreenResult::DeleteProfile:
        Replace(profilesWindow, deleteProfileWindow, profilesWindow->selectedName);
        break;
    case ScreenResult::Back:
        Replace(profilesWindow, mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicLoadingWindow()
{
    if (gameLogicLoadingWindow->result != ScreenResult::Done)
        return;
    gameLogicLoadingWindow->Hide();
    gameCursor->SetVisible(true);
    // Checked again here, since the profile may have changed while the level was loading and the
    // records below are indexed by its position.
    CheckProfilePosition();
    gameLogic =
        CreateGameLogic(CurrentStageRecord(), CurrentLevelRecord(), profileManager->currentProfile->gameCounter);
    gameLogicWindow->Show(gameLogic.get());
}

void GameBase::OnNewProfileWindow()
{
    switch (newProfileWindow->result)
    {
    case ScreenResult::NameTaken:
        Replace(newProfileWindow, profileNameConflictWindow, NameConflictCaller::NewProfile);
        break;
    case ScreenResult::ToProfiles:
        Replace(newProfileWindow, profilesWindow);
        break;
    case ScreenResult::ExitQuestion:
        Replace(newProfileWindow, exitWindow, ExitCaller::NewProfile);
        break;
    default:
        break;
    }
}

void GameBase::OnRenameProfileWindow()
{
    switch (renameProfileWindow->result)
    {
    case ScreenResult::NameTaken:
        Replace(renameProfileWindow, profileNameConflictWindow, NameConflictCaller::RenameProfile);
        break;
    case ScreenResult::ToProfiles:
        Replace(renameProfileWindow, profilesWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnDeleteProfileWindow()
{
    switch (deleteProfileWindow->result)
    {
    case ScreenResult::ToProfiles:
        Replace(deleteProfileWindow, profilesWindow);
        break;
    case ScreenResult::NewProfile:
        Replace(deleteProfileWindow, newProfileWindow, NewProfileCaller::ProfileList);
        break;
    default:
        break;
    }
}

void GameBase::OnProfileNameConflictWindow()
{
    switch (profileNameConflictWindow->result)
    {
    case ScreenResult::NewProfile:
        Replace(profileNameConflictWindow, newProfileWindow, NewProfileCaller::Question);
        break;
    case ScreenResult::RenameProfile:
        Replace(profileNameConflictWindow, renameProfileWindow, false, u"");
        break;
    default:
        break;
    }
}

void GameBase::OnStartGameLogicWindow()
{
    switch (startGameLogicWindow->result)
    {
    case ScreenResult::Back:
        Replace(startGameLogicWindow, mainMenuWindow);
        break;
    case ScreenResult::Play:
        PrepareLevelData();
        Replace(startGameLogicWindow, gameLogicLoadingWindow, levelData.get());
        break;
    default:
        break;
    }
}

void GameBase::OnContinueGameLogicWindow()
{
    switch (continueGameLogicWindow->result)
    {
    case ScreenResult::ContinueGame:
        Replace(continueGameLogicWindow, startGameLogicWindow, MapCaller::Continue);
        break;
    case ScreenResult::PlayLevel:
    {
        // The cleared flag is saved before ResetGame runs, then the map opens as a continuation.
        ProfileBase* profile = profileManager->currentProfile;
        profile->gameInProgress = false;
        profile->Save();
        profile->ResetGame();
        Replace(continueGameLogicWindow, startGameLogicWindow, MapCaller::Continue);
        break;
    }
    case ScreenResult::Back:
        Replace(continueGameLogicWindow, mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnHighScoresWindow()
{
    if (highScoresWindow->result != ScreenResult::Back)
        return;
    Replace(highScoresWindow, mainMenuWindow);
}

void GameBase::OnOptionsWindow()
{
    if (optionsWindow->result != ScreenResult::Back)
        return;
    Replace(optionsWindow, mainMenuWindow);
}

void GameBase::OnHelpWindow()
{
    if (helpWindow->result != ScreenResult::Back)
        return;
    Replace(helpWindow, mainMenuWindow);
}

void GameBase::OnGameLogicWindow()
{
    // Only the level menu, pause and exit-question codes open a dialog, and none opens without a
    // level or once it is won or lost, when the result screens take over.
    const std::uint32_t code = gameLogicWindow->result;
    const bool opensDialog =
        code == ScreenResult::LevelMenu || code == ScreenResult::Pause || code == ScreenResult::ExitQuestion;
    if (!opensDialog || !gameLogic || IsLevelOver())
        return;
    gameLogicWindow->SetActive(false);
    if (code == ScreenResult::LevelMenu)
        gameLogicMenuWindow->Show();
    else if (code == ScreenResult::Pause)
        gameLogicPauseWindow->Show();
    else
        gameLogicGameExitWindow->Show();
    // The level is paused after the dialog shows, and each dialog's resume path below reactivates
    // the screen and unpauses.
    gameLogic->SetPaused(true);
}

void GameBase::OnGameLogicPauseWindow()
{
    if (gameLogicPauseWindow->result != ScreenResult::ResumeLevel)
        return;
    gameLogicPauseWindow->Hide();
    gameLogicWindow->SetActive(true);
    if (gameLogic)
        gameLogic->SetPaused(false);
}

void GameBase::OnGameLogicMenuWindow()
{
    switch (gameLogicMenuWindow->result)
    {
    case ScreenResult::ResumeLevel:
        gameLogicMenuWindow->Hide();
        gameLogicWindow->SetActive(true);
        if (gameLogic)
            gameLogic->SetPaused(false);
        break;
    case ScreenResult::LeaveLevelQuestion:
        Replace(gameLogicMenuWindow, gameLogicMenuExitWindow);
        break;
    case ScreenResult::RestartQuestion:
        Replace(gameLogicMenuWindow, gameLogicRestartWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicMenuExitWindow()
{
    switch (gameLogicMenuExitWindow->result)
    {
    case ScreenResult::LevelMenu:
        Replace(gameLogicMenuExitWindow, gameLogicMenuWindow);
        break;
    case ScreenResult::Back:
        gameLogicMenuExitWindow->Hide();
        // Leaving the level destroys it before the main menu shows, so no paused level outlives
        // the menu.
        DropLevel();
        mainMenuWindow->Show();
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicRestartWindow()
{
    switch (gameLogicRestartWindow->result)
    {
    case ScreenResult::LevelMenu:
        Replace(gameLogicRestartWindow, gameLogicMenuWindow);
        break;
    case ScreenResult::PlayLevel:
        gameLogicRestartWindow->Hide();
        // The level is destroyed first, and the map screen opens with the Restart caller to play
        // it again.
        DropLevel();
        startGameLogicWindow->Show(MapCaller::Restart);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicGameExitWindow()
{
    switch (gameLogicGameExitWindow->result)
    {
    case ScreenResult::ResumeLevel:
        gameLogicGameExitWindow->Hide();
        gameLogicWindow->SetActive(true);
        if (gameLogic)
            gameLogic->SetPaused(false);
        break;
    case ScreenResult::Quit:
        engine->RequestExit(0);
        break;
    default:
        break;
    }
}

void GameBase::OnLevelWon()
{
    ProfileBase* profile = profileManager->currentProfile;
    gameLogicWindow->SetActive(false);
    const LevelRecord* record = gameLogic->GetLevelRecord();
    const LevelManagerBase::Position current{record->stageIndex, record->levelIndex};
    // GetNextLevel returns the same position after the last level, which is how last is detected
    // below.
    const LevelManagerBase::Position next = levelManager->GetNextLevel(current.stage, current.level);
    profile->nextStage = next.stage;
    profile->nextLevel = next.level;
    profile->Save();
    const bool last = next == current;
    // The position is saved first; the reached level, game counter, score and in-progress flag are
    // saved by the second Save below.
    profile->UpdateReachedLevel(next.stage, next.level, last);
    profile->gameCounter = gameLogic->GetGameCounter();
    // The level's score moves into the profile and is zeroed in the level, so OnGameOverWindow's
    // sum of profile and level scores cannot count it twice. For example, 1200 plus 300 leaves the
    // profile at 1500 and the level at 0.
    profile->score += gameLogic->GetScore();
    gameLogic->SetScore(0);
    profile->gameInProgress = !last;
    profile->Save();
    std::unique_ptr<LevelResult> result = CreateLevelResult();
    FillLevelResult(result.get());
    profile->AddLevelResult(std::move(result));
    // The level stays alive behind this screen; OnLevelCompleteWindow and OnStageCompleteWindow
    // drop it later.
    levelCompleteWindow->Show(gameLogic->GetLevelRecord(), gameLogic->GetElapsedTime());
}

void GameBase::OnLevelLost()
{
    gameLogicWindow->SetActive(false);
    ProfileBase* profile = profileManager->currentProfile;
    // The level is not dropped here: OnGameOverWindow still reads its score before dropping it.
    profile->gameInProgress = false;
    profile->Save();
    gameOverWindow->Show();
}

void GameBase::OnLevelCompleteWindow()
{
    switch (levelCompleteWindow->result)
    {
    case ScreenResult::PlayLevel:
        levelCompleteWindow->Hide();
        DropLevel();
        startGameLogicWindow->Show(MapCaller::NextLevel);
        break;
    case ScreenResult::StageComplete:
        // This reads the level's record, so the level must still exist; it is dropped only when
        // the stage-complete screen moves on.
        Replace(levelCompleteWindow, stageCompleteWindow, gameLogic->GetLevelRecord());
        break;
    default:
        break;
    }
}

void GameBase::OnStageCompleteWindow()
{
    if (stageCompleteWindow->result != ScreenResult::PlayLevel)
        return;
    stageCompleteWindow->Hide();
    DropLevel();
    startGameLogicWindow->Show(MapCaller::NextStage);
}

void GameBase::OnGameCompleteWindow()
{
    if (gameCompleteWindow->result != ScreenResult::Done)
        return;
    gameCompleteWindow->Hide();
    // Only the profile's accumulated score counts here, since OnLevelWon has already moved each
    // won level's score into it.
    ShowScore(HighScoresCaller::GameComplete, profileManager->currentProfile->score);
}

void GameBase::OnGameOverWindow()
{
    if (gameOverWindow->result != ScreenResult::Done)
        return;
    gameOverWindow->Hide();
    // Read before DropLevel resets gameLogic. For example, a profile at 1500 with 200 in the
    // unfinished level shows 1700.
    const std::uint32_t levelScore = gameLogic ? gameLogic->GetScore() : 0;
    ShowScore(HighScoresCaller::GameOver, profileManager->currentProfile->score + levelScore);
    DropLevel();
}

} // namespace GameFramework
