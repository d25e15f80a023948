// The menu background's state machine: the start-up up to the menus, the
// fade out for a level and back, the text panel raised for a level's dialogs,
// and the fades of every layer that follow it.
#include "game/menus/BackgroundWindowParts.h"
#include "game/menus/GUIBackgroundWindow.h"

#include "engine/core/MathConstants.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "tools/GUITextPrinter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using background::Alpha;
using background::FadeRate;
using background::HasPlayed;
using background::Hide;
using background::IsPlaying;
using background::Play;
using background::SetAlpha;
using background::Show;
using background::White;
using menus::Animation;
using menus::CurrentFrame;

} // namespace

// Fades toward a level. fadeLevel falls from 1, and FadeForegroundOut raises the landscape to 1 -
// fadeLevel while the foreground drops, so the reached layers are shown before it starts.
void GUIBackgroundWindow::StartFadeOut()
{
    fadeActive = true;
    fadeLevel = 1.0f;
    ShowReachedLayers();
    fadingOut = true;
}

// Fades in from 0 for the menus. Every foreground window, each reached layer and textWindow is
// shown first, so FollowFade can raise their alpha.
void GUIBackgroundWindow::StartFadeIn()
{
    fadeActive = true;
    fadeLevel = 0.0f;
    for (GUIWindow* window : foregroundWindows)
        Show(window);
    ShowReachedLayers();
    Show(textWindow);
    fadingOut = false;
}

// Cuts the fade off. With fadeActive false, StepVisibility dims everything along with fadeLevel,
// hides it at 0, and the panel states start over.
void GUIBackgroundWindow::Reset()
{
    fadeActive = false;
    fadeLevel = 1.0f;
    state = PanelHidden;
    panelShowRequest = false;
    panelHideRequest = false;
    panelBusy = false;
    panelShown = false;
}

// A fade in counts as finished at 1 only while fadeActive and not fading out. A fade out counts as
// finished once the level is within tolerance of 0.
bool GUIBackgroundWindow::IsFadeFinished() const
{
    if (fadeActive && !fadingOut && std::abs(fadeLevel - 1.0f) < MathTolerance)
        return true;
    return fadingOut && fadeLevel < MathTolerance;
}

void GUIBackgroundWindow::StepState()
{
    switch (state)
    {
    // The frame and logo are shown on every step. While neither plays and the frame is still at
    // its first frame, they are started. Once both have stopped past that frame, the state moves
    // on. For example, the first call finds frame 0 and plays them, later calls break while they
    // play, and a frame beyond 0 then advances.
    case FrameIn:
        Show(frameWindow);
        Show(makerLogo);
        if (IsPlaying(frameWindow) || IsPlaying(makerLogo))
            break;
        if (CurrentFrame(frameWindow) > MathTolerance)
            state = TitlesIn;
        else
        {
            Play(frameWindow);
            Play(makerLogo);
        }
        break;
    case TitlesIn:
        for (GUIWindow* window : {mountTitle, mountText, textAppearWindow})
            Show(window);
        for (GUIWindow* window : titleWindows)
            Show(window);
        for (GUIWindow* window : publisherLogos)
            Show(window);
        if (IsPlaying(mountTitle) || IsPlaying(mountText) || IsPlaying(textAppearWindow))
            break;
        // HasPlayed tells the finished mount title from one never started, since both report not
        // playing.
        if (HasPlayed(mountTitle))
        {
            for (GUIWindow* window : titleWindows)
                SetAlpha(window, 1.0f);
            for (GUIWindow* window : publisherLogos)
                SetAlpha(window, 1.0f);
            Hide(textAppearWindow);
            Show(textWindow);
            // textWindow jumps to its final frame at once instead of playing in.
            if (AnimationControl* animation = Animation(textWindow))
                animation->SetLastFrame();
            state = PrintingLoading;
        }
        else
        {
            Play(mountTitle);
            Play(mountText);
            Play(textAppearWindow);
        }
        break;
    case PrintingLoading:
        // The key is set on every step. The state moves on only when the printer has finished and
        // titlesShown is set.
        printer->SetTextKey("LOADING");
        if (printer->IsFinished() && titlesShown)
            state = WaitingForGameData;
        break;
    case WaitingForGameData:
        // Stays set, so IsWaitingForGameData can report the wait to the caller that hands the data
        // over.
        waitingForGameData = true;
        if (gameDataHandedOver && gameData != nullptr)
        {
            // The game data's layers are built at alpha 0. RunResourceFadeIn then raises them over
            // half a second.
            BuildResourceLayers();
            resourceFadeIn = true;
            resourceFadeTimer = 0.0f;
            state = WaitingForMenu;
        }
        break;
    case WaitingForMenu:
        if (menuReadyAcknowledged)
            state = WaitingForFadeIn;
        break;
    case WaitingForFadeIn:
        // Moves on once the fade in has lifted fadeLevel above zero.
        if (fadeLevel > MathTolerance)
            state = PanelHidden;
        break;
    case PanelHidden:
        if (panelShowRequest)
        {
            textWindow->SetColor(White(1.0f));
            Show(textWindow);
            if (AnimationControl* animation = Animation(textWindow))
            {
                animation->time = 0.0f;
                animation->Play();
            }
            // While it plays in, the panel is drawn under the level's root window at the panel
            // level, so gameData must be set at this point.
            textWindow->SetParent(gameData->levelRootWindow);
            textWindow->SetLevel(DrawLevel::BackgroundPanel);
            state = PanelShowing;
        }
        break;
    case PanelShowing:
        if (!IsPlaying(textWindow))
        {
            panelShowRequest = false;
            panelBusy = true;
            panelShown = true;
            // Once it has played, the panel goes back under the foreground container at its usual
            // text level.
            textWindow->SetParent(foregroundContainer);
            textWindow->SetLevel(DrawLevel::BackgroundText);
            state = PanelShown;
        }
        break;
    case PanelShown:
        if (panelHideRequest)
        {
            // Clearing fadeActive with the level at 1 makes StepVisibility dim everything and hide
            // it, then restore fadeActive and the full level.
            fadeActive = false;
            fadeLevel = 1.0f;
            panelHideRequest = false;
            panelBusy = false;
            state = WaitingForFadeIn;
        }
        break;
    default:
        break;
    }
}

void GUIBackgroundWindow::StepVisibility(float dt)
{
    // fadeActive false is the cut-out branch. Everything follows fadeLevel down, for example from
    // 1 to 0 in half a second. At 0 the landscape and foreground are hidden, the text is cleared,
    // and the fade is reset. Otherwise exactly one of the branches below runs, in this order: the
    // start-up titles, the resource fade-in, following a fade in, and fading out.
    if (!fadeActive)
    {
        if (fadeLevel <= MathTolerance)
        {
            if (IsLandscapeShown())
                HideEverything();
            Hide(textWindow);
            printer->Clear();
            fadeActive = true;
            fadeLevel = 1.0f;
        }
        else
        {
            if (IsLandscapeShown())
                SetEverythingAlpha(fadeLevel);
            SetAlpha(textWindow, fadeLevel);
        }
    }
    else if (state < WaitingForFadeIn)
        RevealTitles(dt);
    else if (resourceFadeIn)
        RunResourceFadeIn(dt);
    else if (!fadingOut)
        FollowFade(dt);
    else
        FadeForegroundOut();
}

void GUIBackgroundWindow::HideEverything()
{
    SetEverythingAlpha(0.0f);
    for (GUIWindow* window : foregroundWindows)
        Hide(window);
    for (const std::vector<Layer>* layers : {&permanentLayers, &stagedLayers})
        for (const Layer& layer : *layers)
        {
            Hide(layer.window);
            if (layer.particleSystem != nullptr)
                layer.particleSystem->SetVisible(false);
        }
    // The unicorn window is in neither layer list, so it is handled on its own here and in every
    // other fade step.
    if (IsUnicornShown())
        Hide(unicornWindow);
}

void GUIBackgroundWindow::SetEverythingAlpha(float alpha)
{
    for (GUIWindow* window : foregroundWindows)
        SetAlpha(window, alpha);
    for (const std::vector<Layer>* layers : {&permanentLayers, &stagedLayers})
        for (const Layer& layer : *layers)
        {
            SetAlpha(layer.window, alpha);
            SetAlpha(layer.particleSystem, alpha);
        }
    if (IsUnicornShown())
        SetAlpha(unicornWindow, alpha);
}

void GUIBackgroundWindow::RunResourceFadeIn(float dt)
{
    resourceFadeTimer += dt;
    // The alpha is twice the elapsed time, so this fade takes half a second; for example, 0.25 s
    // gives 0.5. Permanent layers are only raised, never lowered, while reached staged layers are
    // set outright.
    const float alpha = std::clamp(2.0f * resourceFadeTimer, 0.0f, 1.0f);
    for (const Layer& layer : permanentLayers)
    {
        if (Alpha(layer.window) < alpha)
            SetAlpha(layer.window, alpha);
        if (layer.particleSystem != nullptr && layer.particleSystem->GetColor().a < alpha)
            SetAlpha(layer.particleSystem, alpha);
    }
    for (const Layer& layer : stagedLayers)
        if (IsReached(layer))
        {
            SetAlpha(layer.window, alpha);
            SetAlpha(layer.particleSystem, alpha);
        }
    if (IsUnicornShown())
        SetAlpha(unicornWindow, alpha);
    // Ends once the alpha reaches 1 within tolerance. From then on FollowFade takes over.
    if (alpha + MathTolerance > 1.0f)
        resourceFadeIn = false;
}

void GUIBackgroundWindow::FollowFade(float dt)
{
    // Only visible windows below fadeLevel are raised to it. Anything already brighter is left
    // alone, so a fade in never dims.
    for (GUIWindow* window : foregroundWindows)
        if (window->visible && Alpha(window) + MathTolerance < fadeLevel)
            SetAlpha(window, fadeLevel);
    for (const Layer& layer : permanentLayers)
    {
        if (layer.window->visible && Alpha(layer.window) + MathTolerance < fadeLevel)
            SetAlpha(layer.window, fadeLevel);
        if (layer.particleSystem != nullptr && layer.particleSystem->IsVisible() &&
            layer.particleSystem->GetColor().a + MathTolerance < fadeLevel)
            SetAlpha(layer.particleSystem, fadeLevel);
    }
    if (textWindow->visible && Alpha(textWindow) + MathTolerance < fadeLevel)
        SetAlpha(textWindow, fadeLevel);

    if (unicornWindow != nullptr)
    {
        // The unicorn shows only when it is both allowed and enabled. Otherwise it fades at
        // FadeRate and is hidden at zero. When it may show, it starts at 0 once the landscape is
        // visible and then rises by FadeRate times dt each frame.
        if (!unicornAllowed || !unicornEnabled)
        {
            if (unicornWindow->visible)
            {
                const float alpha = Alpha(unicornWindow);
                if (alpha > MathTolerance)
                    SetAlpha(unicornWindow, std::max(alpha - FadeRate * dt, 0.0f));
                else
                    Hide(unicornWindow);
            }
        }
        else if (!unicornWindow->visible)
        {
            if (IsLandscapeShown())
            {
                SetAlpha(unicornWindow, 0.0f);
                Show(unicornWindow);
            }
        }
        else
            SetAlpha(unicornWindow, std::min(Alpha(unicornWindow) + FadeRate * dt, 1.0f));
    }

    // Staged layers follow reachedStages. A layer that is no longer reached fades out and is
    // hidden. A newly reached layer is shown at 0 and fades in. The alpha is read from the
    // particle system when there is one, because that layer's window is empty.
    for (const Layer& layer : stagedLayers)
    {
        const float alpha = layer.particleSystem != nullptr ? layer.particleSystem->GetColor().a : Alpha(layer.window);
        if (!IsReached(layer))
        {
            if (!layer.window->visible)
                continue;
            if (alpha > MathTolerance)
                LowerLayerTo(layer, std::max(alpha - FadeRate * dt, 0.0f));
            else
            {
                Hide(layer.window);
                if (layer.particleSystem != nullptr)
                    layer.particleSystem->SetVisible(false);
            }
        }
        else if (!layer.window->visible)
        {
            if (IsLandscapeShown())
            {
                LowerLayerTo(layer, 0.0f);
                Show(layer.window);
                if (layer.particleSystem != nullptr)
                    layer.particleSystem->SetVisible(true);
            }
        }
        else
            LowerLayerTo(layer, std::min(alpha + FadeRate * dt, 1.0f));
    }
}

void GUIBackgroundWindow::FadeForegroundOut()
{
    // A crossfade in which the landscape rises as the foreground falls. For example, fadeLevel 0.3
    // gives a landscape of 0.7: reached layers below 0.7 are raised to it, and foreground windows
    // above zero are set to 0.3.
    const float landscape = 1.0f - fadeLevel;
    for (const Layer& layer : permanentLayers)
    {
        if (Alpha(layer.window) + MathTolerance < landscape)
            SetAlpha(layer.window, landscape);
        if (layer.particleSystem != nullptr && layer.particleSystem->GetColor().a + MathTolerance < landscape)
            SetAlpha(layer.particleSystem, landscape);
    }
    if (IsUnicornShown() && Alpha(unicornWindow) + MathTolerance < landscape)
        SetAlpha(unicornWindow, landscape);
    for (const Layer& layer : stagedLayers)
    {
        if (!IsReached(layer))
            continue;
        if (Alpha(layer.window) + MathTolerance < landscape)
            SetAlpha(layer.window, landscape);
        if (layer.particleSystem != nullptr && layer.particleSystem->GetColor().a + MathTolerance < landscape)
            SetAlpha(layer.particleSystem, landscape);
    }
    // Windows already at zero are left there.
    for (GUIWindow* window : foregroundWindows)
        if (Alpha(window) > MathTolerance)
            SetAlpha(window, fadeLevel);
    if (Alpha(textWindow) > MathTolerance)
        SetAlpha(textWindow, fadeLevel);
}

} // namespace Mirabel
