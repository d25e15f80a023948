/*
 * Gathers the constants and one-line window steps shared by the menu background's source files:
 * the flags its windows are created with, its fade, logo and animation rates, its model folder,
 * and the alpha, play and show helpers. The alpha setters always write a white colour, so only the
 * alpha carries a fade and any tint is replaced. They do nothing on a null pointer, while Alpha
 * reads the window without a check.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathConstants.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/ParticleSystem.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/SceneHelpers.h"

#include <cstdint>
#include <string>

// What the menu background's files (GUIBackgroundWindow*.cpp) share: its
// window flags, rates and levels, and the small steps on its windows.
namespace Mirabel::background
{

inline constexpr std::uint32_t Shown = OrvaneEngine::GUIWindow::FlagShown;
inline constexpr std::uint32_t ShownColoured =
    OrvaneEngine::GUIWindow::FlagShown | OrvaneEngine::GUIWindow::FlagColored;
// Alpha change per second of frame time. At 2.0 a full fade from 1 to 0 takes half a second.
inline constexpr float FadeRate = 2.0f;
inline constexpr float LogoRate = 1.5f;
inline constexpr float AnimationSpeed = 25.0f;

// Folder prefix that CreateForegroundWindow joins with a model file name, for example Background +
// "frame.mlf".
inline const std::string Background = "ui\\menus\\models\\background\\";
inline const std::string TextAreaModel = Background + "text_area.mlf";

inline OrvaneEngine::Color White(float alpha)
{
    return OrvaneEngine::Color(1.0f, 1.0f, 1.0f, alpha);
}

inline void SetAlpha(OrvaneEngine::GUIWindow* window, float alpha)
{
    if (window != nullptr)
        window->SetColor(White(alpha));
}

inline void SetAlpha(OrvaneEngine::ParticleSystem* system, float alpha)
{
    if (system != nullptr)
        system->SetColor(White(alpha));
}

inline float Alpha(const OrvaneEngine::GUIWindow* window)
{
    return window->GetColor().a;
}

inline bool IsPlaying(const OrvaneEngine::GUIWindow* window)
{
    const OrvaneEngine::AnimationControl* animation = menus::Animation(window);
    return animation != nullptr && animation->IsPlaying();
}

// Played to its end: stopped past its first frame.
inline bool HasPlayed(const OrvaneEngine::GUIWindow* window)
{
    const OrvaneEngine::AnimationControl* animation = menus::Animation(window);
    return animation != nullptr && !animation->IsPlaying() && animation->time > OrvaneEngine::MathTolerance;
}

inline void Play(const OrvaneEngine::GUIWindow* window)
{
    if (OrvaneEngine::AnimationControl* animation = menus::Animation(window))
        animation->Play();
}

inline void Show(OrvaneEngine::GUIWindow* window)
{
    scene::Show(window, true);
}
inline void Hide(OrvaneEngine::GUIWindow* window)
{
    scene::Show(window, false);
}

} // namespace Mirabel::background
