// The stage map after a stage's last level: the stage's mini game over the
// map, and after the last stage the ending, which hands over to the
// game-complete effect.
#include "game/menus/GUIStartGameLogicWindow.h"

#include "engine/core/MathConstants.h"
#include "framework/ProfileBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/LevelManager.h"
#include "game/level/MiniGame.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIMenuWindowManager.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

bool GUIStartGameLogicWindow::AtLastLevel() const
{
    return profile != nullptr && levelManager->IsLastLevel(profile->nextStage, profile->nextLevel);
}

bool GUIStartGameLogicWindow::LastLevelWon() const
{
    // When the last stage holds one level, the position after the stage
    // before it is the last level too; only winning the last level ends the
    // game in progress.
    return AtLastLevel() && !profile->gameInProgress;
}

std::uint32_t GUIStartGameLogicWindow::MiniGameStage() const
{
    if (profile == nullptr)
        return 0;
    if (LastLevelWon())
        return profile->nextStage;
    // The position has moved on to the next stage's first level; a position
    // that has not cannot go below the first stage.
    return profile->nextStage > 0 ? profile->nextStage - 1 : 0;
}

void GUIStartGameLogicWindow::UpdateMiniGame()
{
    const bool completedBefore = miniGame->completed;
    miniGame->Update(color);
    if (completedBefore || !miniGame->completed)
        return;
    for (GUIControl* control : OwnControls())
        control->Appear();
    if (miniGame->GetStage() < Totems)
        totemAlphas[miniGame->GetStage()] = 1.0f;
    SetTitle(LastLevelWon() ? "GAME_COMPLETE_TITLE" : "START_GAME_STAGE_COMPLETE_TITLE");
    menuWindowManager->SetText(title);
}

bool GUIStartGameLogicWindow::FadeInAfterMiniGame(float dt, bool& fullyOpen)
{
    bool gameComplete = false;
    if (miniGame->completed)
    {
        ownColor.a = std::min(ownColor.a + 2.0f * dt, 1.0f);
        gameComplete = LastLevelWon();
    }
    // The markers stay locked and unseen under the mini game until the
    // controls have faded back in.
    if (ownColor.a < 1.0f - MathTolerance)
        fullyOpen = false;
    return gameComplete;
}

void GUIStartGameLogicWindow::UpdateEnding()
{
    const float shown = ownColor.a * color.a;
    if (shown + MathTolerance > 0.2f && !effectShown && effect != nullptr)
    {
        effect->Show();
        effectShown = true;
    }
    if (shown + MathTolerance > 1.0f)
    {
        menuWindowManager->HideLogos();
        Hide();
    }
}

} // namespace Mirabel
