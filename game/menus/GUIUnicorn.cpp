/*
 * Drives the ending's unicorn: one window loaded from ModelFile and placed in the background's
 * unicorn layer, whose texture frames are stepped by an AnimationControl instead of by the shader.
 * LoadModel must come first; Show and Hide only start a fade-in or a fade-out. Update, called each
 * frame, turns the timer into alpha, starts the animation at AnimationStart, sets finished and
 * copies the animation frame into the shader. When a fade-out reaches zero, Update releases the
 * window and the animation, so LoadModel is needed again before the next Show.
 */
#include "game/menus/GUIUnicorn.h"

#include "engine/Engine.h"
#include "engine/core/MathConstants.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/ShaderUser.h"
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIBackgroundWindow.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Playback speed of the flip-book animation.
constexpr float AnimationSpeed = 15.0f;
// Seconds after Show before the alpha starts rising.
constexpr float FadeInDelay = 0.5f;
// Alpha gained per second while appearing: full at about 0.5 + 1 / 0.45, roughly 2.7 seconds after
// Show.
constexpr float UnicornFadeInRate = 0.45f;
// Alpha lost per second while disappearing: gone half a second after Hide.
constexpr float UnicornFadeOutRate = 2.0f;

} // namespace

GUIUnicorn::GUIUnicorn(Engine* engine, GameFramework::SoundController* soundController, GUIBackgroundWindow* background)
    : log(engine->messageManager.get()), timerManager(engine->timerManager.get()), guiManager(engine->guiManager.get()),
      soundController(soundController), background(background)
{
}

GUIUnicorn::~GUIUnicorn()
{
    guiManager->ReleaseWindow(window);
}

void GUIUnicorn::LoadModel()
{
    // Loads once; a second call keeps the existing window and animation.
    if (window != nullptr)
        return;
    window = guiManager->CreateWindowFromFile(GUIWindow::FlagColored, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f),
                                              ModelFile, nullptr);
    // Takes the unicorn layer's parent and level, so the window draws exactly where that layer
    // draws.
    if (const GUIWindow* layer = background->GetUnicornLayerWindow())
    {
        window->SetParent(layer->parent);
        window->SetLevel(layer->level);
    }
    else
    {
        log->Warning("The background has no unicorn layer; the unicorn stands in front of its layers");
        window->SetParent(background->GetLayerContainer());
        const GUIWindow* front = background->GetFrontLayerWindow();
        // Without a front layer the window falls back to level 1.
        window->SetLevel(front != nullptr ? front->level : 1);
    }

    // Stays zero when the window has no shader user, giving an animation without frames.
    std::uint32_t frames = 0;
    if (ShaderUser* shader = window->GetShaderUser())
    {
        // The shader's own frame stepping is stopped; Update writes the frame into it each frame
        // instead.
        shader->stages[0].speed = 0.0f;
        frames = shader->stages[0].frameCount;
    }
    animation = std::make_unique<AnimationControl>(log, timerManager, frames);
    animation->repeat = false;
    animation->speed = AnimationSpeed;
    animation->time = 0.0f;
}

void GUIUnicorn::Show()
{
    // Shows only a loaded window that is still hidden, so a repeated Show does not restart the
    // fade or replay the sound.
    if (window == nullptr || (window->flags & GUIWindow::FlagShown) != 0)
        return;
    window->SetFlags(GUIWindow::FlagShown);
    window->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Starts the fade-in from zero alpha and clears finished for this showing.
    appearing = 1;
    disappearing = 0;
    timer = 0.0f;
    finished = 0;
    soundController->PlaySound(GameSound::Upgrade);
}

void GUIUnicorn::Hide()
{
    if (window == nullptr)
        return;
    // The fade-out always starts from full alpha, even if Hide comes before the fade-in has
    // finished.
    appearing = 0;
    disappearing = 1;
    timer = 0.0f;
    finished = 0;
}

void GUIUnicorn::Update()
{
    if (window == nullptr)
        return;
    // Seconds since the last Show or Hide.
    timer += timerManager->frameTime;
    // Alpha stays full when neither appearing nor disappearing.
    float alpha = 1.0f;
    if (appearing != 0)
    {
        // For example, timer 1.5 gives (1.5 - 0.5) * 0.45 = 0.45.
        alpha = std::min(std::max(timer - FadeInDelay, 0.0f) * UnicornFadeInRate, 1.0f);
        if (timer >= AnimationStart)
        {
            // Plays only from the start and only when idle, so the flip-book runs once per
            // showing.
            if (animation->time < MathTolerance && !animation->IsPlaying())
                animation->Play();
            // A single picture never moves past its first frame: it has
            // played as soon as it would have started.
            if (animation->GetFrameCount() <= 1 || (!animation->IsPlaying() && animation->time > MathTolerance))
                finished = 1;
        }
    }
    // Overrides the fade-in alpha; Hide clears appearing, so the two never run together.
    if (disappearing != 0)
        alpha = std::max(1.0f - UnicornFadeOutRate * timer, 0.0f);

    window->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
    animation->Update();
    if (ShaderUser* shader = window->GetShaderUser())
    {
        shader->animationTime[0] = static_cast<float>(animation->GetFirstFrame());
        shader->stages[0].currentFrame = animation->GetFirstFrame();
    }

    // After this the window is null and every later Update returns at once.
    if (disappearing != 0 && alpha < MathTolerance)
        Release();
}

// Drops the window and the animation and ends the fade-out.
void GUIUnicorn::Release()
{
    guiManager->ReleaseWindow(window);
    window = nullptr;
    animation.reset();
    disappearing = 0;
}

} // namespace Mirabel
