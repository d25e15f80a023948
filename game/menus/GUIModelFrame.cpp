/*
 * Reads and sets the frame shown by a window's model. The window's animation control comes first;
 * the frame animation of the model's first texture stage is the fallback. Either source counts
 * only when it has two or more frames. With neither source, the model has one frame and Set
 * changes nothing.
 */
#include "game/menus/GUIModelFrame.h"

#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderUser.h"
#include "game/controls/MenuWindowParts.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

AnimationControl* RunnableAnimation(const GUIWindow* window)
{
    AnimationControl* animation = menus::Animation(window);
    // A one-frame animation is treated as absent, so an animated texture on the same model is used
    // instead.
    return animation != nullptr && animation->GetFrameCount() >= 2 ? animation : nullptr;
}

ShaderUser* TextureFrames(const GUIWindow* window)
{
    if (window == nullptr || window->model == nullptr)
        return nullptr;
    ShaderUser* user = window->model->GetShaderUser();
    return user != nullptr && user->stages[0].frameCount >= 2 ? user : nullptr;
}

} // namespace

std::uint32_t GUIModelFrame::Count(const GUIWindow* window)
{
    if (const AnimationControl* animation = RunnableAnimation(window))
        return animation->GetFrameCount();
    if (const ShaderUser* user = TextureFrames(window))
        return user->stages[0].frameCount;
    // Count never returns zero, so Count - 1 in SetClamped cannot wrap around.
    return 1;
}

void GUIModelFrame::Set(GUIWindow* window, std::uint32_t frame)
{
    if (AnimationControl* animation = RunnableAnimation(window))
        animation->time = static_cast<float>(frame);
    else if (ShaderUser* user = TextureFrames(window))
        user->animationTime[0] = static_cast<float>(frame);
}

void GUIModelFrame::SetClamped(GUIWindow* window, std::uint32_t frame)
{
    // Example: with 5 frames a request for frame 9 sets frame 4. With no animation, Count is 1, so
    // frame 0 is passed and Set ignores it.
    Set(window, std::min(frame, Count(window) - 1));
}

} // namespace Mirabel
