/*
 * Shows the game-complete effect as a container window under the background's top window at the
 * GameCompleteEffect draw level. The container holds one coloured child window per effect model.
 * Show reveals the container and plays every animation once from time 0. Update fades each window
 * by its animation frame and asks the unicorn to show. Update clears `result` on each call and
 * sets GameComplete only when the unicorn has finished, or when there is no unicorn window and all
 * the animations have stopped.
 */
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/controls/MenuWindowParts.h"
#include "game/menus/GameScreenCodes.h"

#include "engine/Engine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIUnicorn.h"

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using menus::Animation;
using menus::CurrentFrame;
using menus::FrameCount;

} // namespace

GUIGameCompleteEffect::GUIGameCompleteEffect(Engine* engine, GameData* gameData, GUIBackgroundWindow* background,
                                             GUIUnicorn* unicorn)
    : engine(engine), guiManager(engine->guiManager.get()), gameData(gameData), background(background), unicorn(unicorn)
{
    // Flags of 0 leave the container hidden, while its children are flagged shown, so showing the
    // container alone reveals them all.
    container =
        guiManager->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), nullptr, background->GetTopWindow());
    container->SetLevel(DrawLevel::GameCompleteEffect);
    std::int32_t level = 1;
    for (const Model* model : gameData->gameCompleteEffectModels)
    {
        GUIWindow* window = guiManager->CreateWindow(GUIWindow::FlagShown | GUIWindow::FlagColored, Vector2(0.0f, 0.0f),
                                                     Vector2(1.0f, 1.0f), model, container);
        // Draw levels inside the container follow model order, with 1 for the first model.
        window->SetLevel(level++);
        effectWindows.push_back(window);
    }
}

GUIGameCompleteEffect::~GUIGameCompleteEffect()
{
    for (GUIWindow* window : effectWindows)
        guiManager->ReleaseWindow(window);
    guiManager->ReleaseWindow(container);
}

void GUIGameCompleteEffect::Show()
{
    // An effect already showing is left alone, so a second Show does not rewind it.
    if ((container->flags & GUIWindow::FlagShown) != 0)
        return;
    container->SetFlags(GUIWindow::FlagShown);
    for (GUIWindow* window : effectWindows)
    {
        // Each window starts transparent, and Update sets its real alpha.
        window->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
        // A window without an animation control is not started, and Update treats it as stopped.
        if (AnimationControl* animation = Animation(window))
        {
            animation->repeat = false;
            animation->speed = AnimationSpeed;
            animation->time = 0.0f;
            animation->Play();
        }
    }
}

void GUIGameCompleteEffect::Hide()
{
    container->ClearFlags(GUIWindow::FlagShown);
}

void GUIGameCompleteEffect::Update()
{
    // result describes only the current call, and a hidden container always leaves it at 0.
    result = 0;
    if (!container->visible)
        return;
    bool allStopped = true;
    for (GUIWindow* window : effectWindows)
    {
        const AnimationControl* animation = Animation(window);
        const float position = CurrentFrame(window);
        const auto frames = static_cast<float>(FrameCount(window->model));
        const bool stopped = animation == nullptr || !animation->IsPlaying();
        allStopped = allStopped && stopped;
        float alpha = 1.0f;
        // For example, with FadeFrames 10 and 60 frames, position 5 gives alpha 0.5, position 30
        // gives 1, position 55 gives 0.5 and position 60 gives 0.
        if (position < FadeFrames)
            alpha = position / FadeFrames;
        else if (position >= frames - FadeFrames)
            alpha = (frames - position) / FadeFrames;
        // A short effect has no middle, so its end starts the unicorn too.
        if ((position >= FadeFrames && position < frames - FadeFrames) || stopped)
            unicorn->Show();
        // Only alpha changes; the colour stays white.
        window->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
    }
    const bool noUnicorn = unicorn->GetWindow() == nullptr;
    // An empty model list counts as all stopped, so with no unicorn window it answers at once.
    if (unicorn->finished != 0 || (noUnicorn && allStopped))
        result = ScreenResult::GameComplete;
}

} // namespace Mirabel
