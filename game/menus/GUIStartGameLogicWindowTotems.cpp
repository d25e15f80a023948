// The stage map's totems, one pair per stage: the back one always shown,
// the front one filled in as the stage is completed.
#include "game/menus/GUIStartGameLogicWindow.h"

#include "engine/core/Matrix4.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "framework/ProfileBase.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/menus/GUIModelFrame.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

// Creates a back window and a front window per stage from the same totem model. Each is scaled to
// the width of that stage's totem model and moved there. For example, an own half-width of 1
// against a target width of 4 gives a scale of 2, and the centre then lands at target.worldMin.x +
// 2, with the bottom on target.worldMin.y. z keeps the model's own centre.
void GUIStartGameLogicWindow::CreateTotems()
{
    const Model* totem = gameData->controlsTotem;
    for (std::uint32_t s = 0; s < Totems; ++s)
    {
        for (auto* windows : {&backTotems, &frontTotems})
        {
            GUIWindow* window =
                guiManager->CreateWindow(3, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), totem, frameWindow);
            window->autoFit = false;
            (*windows)[s] = window;
            Model* model = window->model;
            const Model* stageModel = s < gameData->totemModels.size() ? gameData->totemModels[s] : nullptr;
            // With no model, or no stage model for this index, the window is still stored but left
            // unfitted.
            if (model == nullptr || stageModel == nullptr)
                continue;
            const BoundingVolume& own = model->boundingVolume;
            const BoundingVolume& target = stageModel->boundingVolume;
            const Vector3 half = (own.worldMax - own.worldMin) * 0.5f;
            const Vector3 centre = (own.worldMax + own.worldMin) * 0.5f;
            const float targetHalf = (target.worldMax.x - target.worldMin.x) * 0.5f;
            const float scale = half.x > 0.0f ? targetHalf / half.x : 1.0f;
            Matrix4 toOrigin;
            Matrix4::Translation(toOrigin, Vector3(-centre.x, -centre.y, -centre.z));
            Matrix4 onStage;
            Matrix4::Translation(
                onStage, Vector3(target.worldMin.x + half.x * scale, target.worldMin.y + half.y * scale, centre.z));
            // Applied right to left: the centre moves to the origin, x and y are scaled, and the
            // result moves onto the stage.
            model->worldMatrix = onStage.Multiply(Matrix4::MakeScaling(Vector3(scale, scale, 1.0f))).Multiply(toOrigin);
            model->boundingVolume.SetMatrix(model->worldMatrix);
            // The animation is stopped, so the totem does not play it.
            if (AnimationControl* animation = model->GetAnimationControl())
                animation->Stop();
        }
        backTotems[s]->SetLevel(DrawLevel::MapBackTotem);
        frontTotems[s]->SetLevel(DrawLevel::MapFrontTotem);
        GUIModelFrame::SetClamped(backTotems[s], 2 * s + 1);
        GUIModelFrame::SetClamped(frontTotems[s], 2 * s);
    }
}

// The stages before nextStage count as done. The current one counts too only at the game's last
// level, when that is also the reached position and the profile has reached the end: with stage 4
// the last, that gives 5.
std::uint32_t GUIStartGameLogicWindow::CompletedStages() const
{
    if (profile == nullptr)
        return 0;
    const bool reached =
        profile->nextStage == profile->GetReachedStage() && profile->nextLevel == profile->GetReachedLevel();
    return profile->nextStage + (AtLastLevel() && reached && profile->GetReachedEnd() ? 1 : 0);
}

void GUIStartGameLogicWindow::ResetTotems()
{
    const std::uint32_t completed = CompletedStages();
    for (std::uint32_t s = 0; s < Totems; ++s)
        totemAlphas[s] = s < completed ? 1.0f : 0.0f;
    // After a stage's last level, that stage's totem starts empty so the mini game's completion
    // can fill it.
    if (callerCode == MapCaller::NextStage && MiniGameStage() < Totems)
        totemAlphas[MiniGameStage()] = 0.0f;
}

void GUIStartGameLogicWindow::FollowCompletedStages(float dt)
{
    const std::uint32_t completed = CompletedStages();
    for (std::uint32_t s = 0; s < Totems; ++s)
    {
        const float target = s < completed ? 1.0f : 0.0f;
        // Moves at 2 per second towards its target: at 60 frames per second that is about 0.033 a
        // frame, so it takes half a second from empty to full.
        totemAlphas[s] = target > totemAlphas[s] ? std::min(totemAlphas[s] + 2.0f * dt, target)
                                                 : std::max(totemAlphas[s] - 2.0f * dt, target);
    }
}

void GUIStartGameLogicWindow::ColourTotems()
{
    for (std::uint32_t s = 0; s < Totems; ++s)
    {
        // The back totems follow only the window's fade, and the front ones are also scaled by
        // their fill.
        backTotems[s]->SetColor(Color(1.0f, 1.0f, 1.0f, color.a));
        frontTotems[s]->SetColor(Color(1.0f, 1.0f, 1.0f, color.a * totemAlphas[s]));
    }
}

} // namespace Mirabel
