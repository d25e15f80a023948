#pragma once

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"

#include <algorithm>
#include <cstdint>

// What the menu screens share about their windows' models.
namespace Mirabel::menus
{

// A window made coloured but not yet shown, as every animated part starts.
inline constexpr std::uint32_t ColouredHidden = OrvaneEngine::GUIWindow::FlagColored;

// A model window's place and scale before the screen lays it out.
inline const OrvaneEngine::Vector2 Origin{0.0f, 0.0f};
inline const OrvaneEngine::Vector2 UnitSize{1.0f, 1.0f};

// The animation of a model, or none where the model is missing.
inline OrvaneEngine::AnimationControl* Animation(const OrvaneEngine::Model* model)
{
    return model != nullptr ? model->GetAnimationControl() : nullptr;
}

// The animation of a window's model, or none where the window or its model is missing.
inline OrvaneEngine::AnimationControl* Animation(const OrvaneEngine::GUIWindow* window)
{
    return window != nullptr ? Animation(window->model) : nullptr;
}

// The frames of a model's animation; 1 for a model without one.
inline std::uint32_t FrameCount(const OrvaneEngine::Model* model)
{
    const OrvaneEngine::AnimationControl* animation = Animation(model);
    return animation != nullptr ? animation->GetFrameCount() : 1;
}

// Where a window's animation stands, in frames from the start of its range;
// 0 without an animation, as a still model rests on its first frame.
inline float CurrentFrame(const OrvaneEngine::GUIWindow* window)
{
    const OrvaneEngine::AnimationControl* animation = Animation(window);
    return animation != nullptr ? animation->time : 0.0f;
}

// One step of the fade between two pages of a screen (or two tables): the
// shown one fades out while another is wanted, gives way to it once gone,
// and the new one fades in twice as slowly as the old one went.
inline void CrossFade(float& alpha, std::uint32_t& shown, std::uint32_t wanted, float dt)
{
    constexpr float InRate = 2.0f;
    constexpr float OutRate = 4.0f;
    if (shown == wanted)
    {
        alpha = std::min(alpha + InRate * dt, 1.0f);
        return;
    }
    alpha -= OutRate * dt;
    if (alpha < 0.0f)
    {
        alpha = 0.0f;
        shown = wanted;
    }
}

} // namespace Mirabel::menus
