// The framework's handlers of the screen flow: each serves its own screen's
// result code by hiding that screen and showing the next, starting and
// ending levels and keeping the profile and the high scores.
#include "framework/app/GameBase.h"

#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "framework/DataKeeper.h"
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
#include "framework/HighScoresTable.h"
#include "framework/LevelManagerBase.h"
#include "framework/LevelRecord.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"

#include <vector>

namespace GameFramework
{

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

void GameBase::FillLevelResult(LevelResult* result)
{
    result->mode = profileManager->currentProfile->mode;
    result->stage = gameLogic->GetLevelRecord()->stageIndex;
    result->level = gameLogic->GetLevelRecord()->levelIndex;
    result->time = gameLogic->GetElapsedTime();
}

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

StageRecord* GameBase::CurrentStageRecord() const
{
    return levelManager->stages[profileManager->currentProfile->nextStage].get();
}

LevelRecord* GameBase::CurrentLevelRecord() const
{
    const ProfileBase* profile = profileManager->currentProfile;
    return levelManager->levels[profile->nextStage][profile->nextLevel].get();
}

void GameBase::PrepareLevelData()
{
    CheckProfilePosition();
    // The previous level's resources stay loaded while the next level's load.
    previousLevelData = std::move(levelData);
    levelData = CreateGameLogicData(CurrentStageRecord(), CurrentLevelRecord());
    const ProfileBase* profile = profileManager->currentProfile;
    std::vector<std::string> files;
    levelManager->GetLevelResourceFiles({profile->nextStage, profile->nextLevel}, files);
    for (const std::string& file : files)
        levelData->AddResourceFile(file);
}

void GameBase::DropLevel()
{
    gameLogicWindow->Hide();
    gameLogic.reset();
}

void GameBase::ShowScore(std::uint32_t callerCode, std::uint32_t score)
{
    ProfileBase* profile = profileManager->currentProfile;
    if (score != 0)
        highScoresWindow->Show(callerCode, highScoresTable->AddScore(profile->name, profile->mode, score));
    else
        mainMenuWindow->Show();
}

bool GameBase::IsLevelOver() const
{
    return gameLogic &&
           (gameLogic->GetState() == GameLogicBase::Won || gameLogic->GetState() == GameLogicBase::Lost);
}

void GameBase::OnLogosWindow()
{
    if (logosWindow->result != 1)
        return;
    Replace(logosWindow, loadingWindow, gameData.get());
}

void GameBase::OnLoadingWindow()
{
    if (loadingWindow->result != 1)
        return;
    loadingWindow->Hide();
    CreateWindows();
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
    case 3:
        Replace(welcomeWindow, mainMenuWindow);
        break;
    case 4:
        Replace(welcomeWindow, exitWindow, 1);
        break;
    default:
        break;
    }
}

void GameBase::OnExitWindow()
{
    switch (exitWindow->result)
    {
    case 2:
        Replace(exitWindow, welcomeWindow);
        break;
    case 3:
        Replace(exitWindow, mainMenuWindow);
        break;
    case 6:
        Replace(exitWindow, newProfileWindow, 0);
        break;
    case 22:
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
    case 5:
        Replace(mainMenuWindow, profilesWindow);
        break;
    case 23:
        mainMenuWindow->Hide();
        if (profileManager->currentProfile->gameInProgress)
        {
            continueGameLogicWindow->Show();
        }
        else
        {
            profileManager->currentProfile->ResetGame();
            startGameLogicWindow->Show(2);
        }
        break;
    case 10:
        Replace(mainMenuWindow, highScoresWindow, 2, nullptr);
        break;
    case 11:
        Replace(mainMenuWindow, optionsWindow);
        break;
    case 12:
        Replace(mainMenuWindow, helpWindow);
        break;
    case 4:
        Replace(mainMenuWindow, exitWindow, 2);
        break;
    default:
        break;
    }
}

void GameBase::OnProfilesWindow()
{
    switch (profilesWindow->result)
    {
    case 6:
        Replace(profilesWindow, newProfileWindow, 1);
        break;
    case 7:
        Replace(profilesWindow, renameProfileWindow, true, profilesWindow->selectedName);
        break;
    case 8:
        Replace(profilesWindow, deleteProfileWindow, profilesWindow->selectedName);
        break;
    case 3:
        Replace(profilesWindow, mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicLoadingWindow()
{
    if (gameLogicLoadingWindow->result != 1)
        return;
    gameLogicLoadingWindow->Hide();
    gameCursor->SetVisible(true);
    CheckProfilePosition();
    gameLogic = CreateGameLogic(CurrentStageRecord(), CurrentLevelRecord(),
                                profileManager->currentProfile->gameCounter);
    gameLogicWindow->Show(gameLogic.get());
}

void GameBase::OnNewProfileWindow()
{
    switch (newProfileWindow->result)
    {
    case 9:
        Replace(newProfileWindow, profileNameConflictWindow, 3);
        break;
    case 5:
        Replace(newProfileWindow, profilesWindow);
        break;
    case 4:
        Replace(newProfileWindow, exitWindow, 3);
        break;
    default:
        break;
    }
}

void GameBase::OnRenameProfileWindow()
{
    switch (renameProfileWindow->result)
    {
    case 9:
        Replace(renameProfileWindow, profileNameConflictWindow, 4);
        break;
    case 5:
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
    case 5:
        Replace(deleteProfileWindow, profilesWindow);
        break;
    case 6:
        Replace(deleteProfileWindow, newProfileWindow, 1);
        break;
    default:
        break;
    }
}

void GameBase::OnProfileNameConflictWindow()
{
    switch (profileNameConflictWindow->result)
    {
    case 6:
        Replace(profileNameConflictWindow, newProfileWindow, 0);
        break;
    case 7:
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
    case 3:
        Replace(startGameLogicWindow, mainMenuWindow);
        break;
    case 23:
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
    case 14:
        Replace(continueGameLogicWindow, startGameLogicWindow, 7);
        break;
    case 13:
    {
        ProfileBase* profile = profileManager->currentProfile;
        profile->gameInProgress = false;
        profile->Save();
        profile->ResetGame();
        Replace(continueGameLogicWindow, startGameLogicWindow, 7);
        break;
    }
    case 3:
        Replace(continueGameLogicWindow, mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnHighScoresWindow()
{
    if (highScoresWindow->result != 3)
        return;
    Replace(highScoresWindow, mainMenuWindow);
}

void GameBase::OnOptionsWindow()
{
    if (optionsWindow->result != 3)
        return;
    Replace(optionsWindow, mainMenuWindow);
}

void GameBase::OnHelpWindow()
{
    if (helpWindow->result != 3)
        return;
    Replace(helpWindow, mainMenuWindow);
}

void GameBase::OnGameLogicWindow()
{
    const std::uint32_t code = gameLogicWindow->result;
    if ((code != 16 && code != 15 && code != 4) || !gameLogic || IsLevelOver())
        return;
    gameLogicWindow->SetActive(false);
    if (code == 16)
        gameLogicMenuWindow->Show();
    else if (code == 15)
        gameLogicPauseWindow->Show();
    else
        gameLogicGameExitWindow->Show();
    gameLogic->SetPaused(true);
}

void GameBase::OnGameLogicPauseWindow()
{
    if (gameLogicPauseWindow->result != 19)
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
    case 19:
        gameLogicMenuWindow->Hide();
        gameLogicWindow->SetActive(true);
        if (gameLogic)
            gameLogic->SetPaused(false);
        break;
    case 18:
        Replace(gameLogicMenuWindow, gameLogicMenuExitWindow);
        break;
    case 17:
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
    case 16:
        Replace(gameLogicMenuExitWindow, gameLogicMenuWindow);
        break;
    case 3:
        gameLogicMenuExitWindow->Hide();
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
    case 16:
        Replace(gameLogicRestartWindow, gameLogicMenuWindow);
        break;
    case 13:
        gameLogicRestartWindow->Hide();
        DropLevel();
        startGameLogicWindow->Show(6);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicGameExitWindow()
{
    switch (gameLogicGameExitWindow->result)
    {
    case 19:
        gameLogicGameExitWindow->Hide();
        gameLogicWindow->SetActive(true);
        if (gameLogic)
            gameLogic->SetPaused(false);
        break;
    case 22:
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
    const LevelManagerBase::Position next = levelManager->GetNextLevel(current.stage, current.level);
    profile->nextStage = next.stage;
    profile->nextLevel = next.level;
    profile->Save();
    const bool last = next == current;
    profile->UpdateReachedLevel(next.stage, next.level, last);
    profile->gameCounter = gameLogic->GetGameCounter();
    profile->score += gameLogic->GetScore();
    gameLogic->SetScore(0);
    profile->gameInProgress = !last;
    profile->Save();
    std::unique_ptr<LevelResult> result = CreateLevelResult();
    FillLevelResult(result.get());
    profile->AddLevelResult(std::move(result));
    levelCompleteWindow->Show(gameLogic->GetLevelRecord(), gameLogic->GetElapsedTime());
}

void GameBase::OnLevelLost()
{
    gameLogicWindow->SetActive(false);
    ProfileBase* profile = profileManager->currentProfile;
    profile->gameInProgress = false;
    profile->Save();
    gameOverWindow->Show();
}

void GameBase::OnLevelCompleteWindow()
{
    switch (levelCompleteWindow->result)
    {
    case 13:
        levelCompleteWindow->Hide();
        DropLevel();
        startGameLogicWindow->Show(8);
        break;
    case 20:
        Replace(levelCompleteWindow, stageCompleteWindow, gameLogic->GetLevelRecord());
        break;
    default:
        break;
    }
}

void GameBase::OnStageCompleteWindow()
{
    if (stageCompleteWindow->result != 13)
        return;
    stageCompleteWindow->Hide();
    DropLevel();
    startGameLogicWindow->Show(9);
}

void GameBase::OnGameCompleteWindow()
{
    if (gameCompleteWindow->result != 1)
        return;
    gameCompleteWindow->Hide();
    ShowScore(10, profileManager->currentProfile->score);
}

void GameBase::OnGameOverWindow()
{
    if (gameOverWindow->result != 1)
        return;
    gameOverWindow->Hide();
    const std::uint32_t levelScore = gameLogic ? gameLogic->GetScore() : 0;
    ShowScore(11, profileManager->currentProfile->score + levelScore);
    DropLevel();
}

} // namespace GameFramework
