#pragma once

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"

#include <cstdint>

// What the menu screens share about their windows' models.
namespace Mirabel::menus
{

// A window made coloured but not yet shown, as every animated part starts.
inline constexpr std::uint32_t ColouredHidden = OrvaneEngine::GUIWindow::FlagColored;

// A model window's place and scale before the screen lays it out.
inline const OrvaneEngine::Vector2 Origin{0.0f, 0.0f};
inline const OrvaneEngine::Vector2 UnitSize{1.0f, 1.0f};

// The animation of a window's model, or none where the window or its model is missing.
inline OrvaneEngine::AnimationControl* Animation(const OrvaneEngine::GUIWindow* window)
{
    if (window == nullptr || window->model == nullptr)
        return nullptr;
    return window->model->GetAnimationControl();
}

} // namespace Mirabel::menus
