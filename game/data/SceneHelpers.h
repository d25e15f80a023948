#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"

#include <algorithm>

// Small steps the level and the mini game take on their windows and models.
namespace Mirabel::scene
{

// Shows or hides a window that may not have been made.
inline void Show(OrvaneEngine::GUIWindow* window, bool shown)
{
    if (window == nullptr)
        return;
    if (shown)
        window->SetFlags(OrvaneEngine::GUIWindow::FlagShown);
    else
        window->ClearFlags(OrvaneEngine::GUIWindow::FlagShown);
}

inline bool IsShown(const OrvaneEngine::GUIWindow* window)
{
    return (window->flags & OrvaneEngine::GUIWindow::FlagShown) != 0;
}

inline float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

inline OrvaneEngine::Matrix4 Translation(const OrvaneEngine::Vector3& offset)
{
    OrvaneEngine::Matrix4 matrix;
    OrvaneEngine::Matrix4::Translation(matrix, offset);
    return matrix;
}

// Moves a model, keeping its bounding volume (which culling and picking use)
// with it.
inline void Place(OrvaneEngine::Model* model, const OrvaneEngine::Matrix4& matrix)
{
    model->worldMatrix = matrix;
    model->boundingVolume.SetMatrix(matrix);
}

} // namespace Mirabel::scene
