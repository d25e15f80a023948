/*
 * Implements the slider: a window with a thumb button that it owns, places and drives. Update
 * takes the window's hover test and lets the thumb track presses. While the thumb tracks, Update
 * maps the cursor to a position with PositionAt. Render places the thumb's model from
 * sliderPosition and passes the state to the shader. SetPosition and SetPositionCount keep the
 * position within 0 to positionCount-1.
 */
#include "engine/gui/GUISlider.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderUser.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{
namespace
{

// At least two positions, so the setters leave positionCount - 1 at 1 or more for Render's
// division.
constexpr std::uint32_t MinimumCount = 2;
constexpr std::uint32_t SliderThumbHoverEvent = 6;
constexpr std::uint32_t SliderThumbPressEvent = 7;

// A cursor that is not a number must not reach the conversion to an
// unsigned position: it counts as the track start.
float ClampUnit(float t)
{
    if (!(t > 0.0f))
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

float Along(const Vector2& v, std::uint32_t orientation)
{
    return orientation == 0 ? v.x : v.y;
}

} // namespace

GUISlider::GUISlider(MessageManager* log_, ShaderManager* shaderManager_, ModelManager* modelManager_,
                     GUIFontManager* fontManager_, GUITextManager* textManager_, GUISoundManager* soundManager_,
                     Camera* guiCamera_, std::uint32_t flags_, const Vector2& position_, const Vector2& size_,
                     const Model* source, std::uint32_t orientation_, const Vector2& trackStart_,
                     const Vector2& trackEnd_, std::uint32_t positionCount_, GUIWindow* parent_)
    : GUIWindow(log_, shaderManager_, modelManager_, fontManager_, textManager_, guiCamera_, flags_, position_, size_,
                source, parent_),
      soundManager(soundManager_), guiCamera(guiCamera_), orientation(orientation_), trackStart(trackStart_),
      trackEnd(trackEnd_), positionCount(std::max(positionCount_, MinimumCount))
{
    // A thumb exists from construction, built from a null model with zero size, so Update and
    // Render can use it without a check.
    GUISlider::SetThumb(Vector2(0.0f, 0.0f), nullptr);
}

GUISlider::~GUISlider()
{
    // The thumb is a child of this slider; deleting it removes it from the child list before
    // ~GUIWindow runs.
    delete thumb;
}

std::uint32_t GUISlider::ChildFlags() const
{
    // Child buttons are shown, and coloured only when the slider is, so their models get the same
    // extra Model flag. Layer bits are left out, since SetParent strips them from children.
    return (flags & FlagColored) != 0 ? (FlagShown | FlagColored) : FlagShown;
}

template <class... Source>
void GUISlider::ReplaceThumb(const Vector2& thumbSize_, Source&&... source)
{
    thumbSize = thumbSize_;
    // Example: a track from (10,20) to (110,20) with a 16x32 thumb gives a 116x32 rectangle at
    // (10,20).
    const Vector2 rectSize(thumbSize.x + trackEnd.x - trackStart.x, thumbSize.y + trackEnd.y - trackStart.y);
    ReplaceButton(thumb, trackStart, rectSize, std::forward<Source>(source)...);
    // With autoFit off, GUIWindow::Render does not fit the model to the 116-wide rectangle; the
    // slider's Render sets the thumb model's matrix itself.
    thumb->autoFit = false;
    thumb->hoverEvent = SliderThumbHoverEvent;
    thumb->pressEvent = SliderThumbPressEvent;
}

void GUISlider::SetThumbFromFile(const Vector2& thumbSize_, const std::string& modelFileName)
{
    ReplaceThumb(thumbSize_, modelFileName, this);
}

void GUISlider::SetThumb(const Vector2& thumbSize_, const Model* source)
{
    ReplaceThumb(thumbSize_, source, this);
}

void GUISlider::SetTexturedThumb(const Vector2& thumbSize_, const ShaderDescriptor* descriptor,
                                 const Vector2& textureExtent)
{
    ReplaceThumb(thumbSize_, descriptor, this, textureExtent);
}

void GUISlider::SetPosition(std::uint32_t position_)
{
    // Example: with 5 positions, 9 becomes 4.
    sliderPosition = std::min(position_, positionCount - 1);
}

void GUISlider::SetPositionCount(std::uint32_t count)
{
    // An unchanged count keeps the position; a new count re-clamps it, so cutting 10 positions to
    // 3 moves position 7 to 2.
    if (count == positionCount)
        return;
    positionCount = std::max(count, MinimumCount);
    SetPosition(sliderPosition);
}

std::uint32_t GUISlider::PositionAt(const Vector2& cursor) const
{
    // In f32 throughout: a cursor halfway between two positions must snap the
    // same way on every build.
    const float start = Along(trackStart, orientation);
    // At least 1, so a zero-length or backwards track cannot divide by zero or flip the sign.
    const float length = std::max(Along(trackEnd, orientation) - start, 1.0f);
    const float corner = Along(GetAbsolutePosition(), orientation);
    // Example: track x from 10 to 110, slider at x 50, thumb 16 wide, cursor at 118:
    // (118-50-10-8)/100 = 0.5. With 5 positions, f = 2.0 gives 2; a cursor at 130.5 gives f = 2.5,
    // which rounds up to 3.
    float t = ClampUnit((Along(cursor, orientation) - corner - start - Along(thumbSize, orientation) * 0.5f) / length);
    if (reversed)
        t = 1.0f - t;
    const float f = static_cast<float>(positionCount - 1) * t;
    const float whole = std::floor(f);
    return static_cast<std::uint32_t>(whole) + (f - whole >= 0.5f ? 1 : 0);
}

bool GUISlider::Update(const Vector2& cursor, bool held, bool pressed)
{
    if (!GUIWindow::Update(cursor, held, pressed))
        return false;
    if (!thumb->Update(cursor, held, pressed))
        return false;
    // Disabled stops before the state and position change, so the state stays StateDisabled and
    // the position stays put.
    if (state == StateDisabled)
        return false;
    state = hovered ? StateHover : StateNormal;
    // The position follows the cursor only while the thumb tracks a press.
    if (thumb->tracking)
        SetPosition(PositionAt(cursor));
    return true;
}

bool GUISlider::Render()
{
    if (!GUIWindow::Render())
        return false;
    if (thumb->model != nullptr)
    {
        // Example: position 2 of 5 gives t 0.5, so the thumb's corner sits halfway from trackStart
        // to trackEnd, offset by the slider's absolute position.
        float t = static_cast<float>(sliderPosition) / static_cast<float>(positionCount - 1);
        if (reversed)
            t = 1.0f - t;
        const Vector2 absolute = GetAbsolutePosition();
        const Vector2 corner(absolute.x + trackStart.x + (trackEnd.x - trackStart.x) * t,
                             absolute.y + trackStart.y + (trackEnd.y - trackStart.y) * t);
        Matrix4 translation;
        Matrix4::Translation(translation, Vector3(corner.x, corner.y, 0.0f));
        const Matrix4 scaling = Matrix4::MakeScaling(Vector3(thumbSize.x, thumbSize.y, 1.0f));
        Model& shown = *thumb->model;
        // The model's base matrix applies first, then the scaling to thumbSize, then the move to
        // that corner.
        shown.worldMatrix = translation.Multiply(scaling).Multiply(shown.baseMatrix);
        shown.boundingVolume.SetMatrix(shown.worldMatrix);
    }
    thumb->Render();
    // The state 0, 1 or 2 reaches the shader through the first animation time.
    if (ShaderUser* user = GetShaderUser())
        user->animationTime[0] = static_cast<float>(state);
    return true;
}

void GUISlider::SetColor(const Color& color)
{
    GUIWindow::SetColor(color);
    thumb->SetColor(color);
}

void GUISlider::UpdateVisibility()
{
    const bool wasVisible = visible;
    GUIWindow::UpdateVisibility();
    // A slider that turns visible starts in StateNormal unless disabled, dropping a hover state
    // left from before it was hidden.
    if (visible && !wasVisible && state != StateDisabled)
        state = StateNormal;
}

void GUISlider::SetEnabled(bool enable)
{
    // No change skips the thumb; otherwise the thumb follows the slider's enabling.
    if (IsEnabled() == enable)
        return;
    state = enable ? StateNormal : StateDisabled;
    thumb->SetEnabled(enable);
}

bool GUISlider::IsDragging() const
{
    return thumb->tracking;
}

} // namespace OrvaneEngine
