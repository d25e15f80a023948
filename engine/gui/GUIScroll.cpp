/*
 * Extends the slider with two step buttons that the scroll owns and drives. Update runs the slider
 * first. While a step button is pressed with the cursor on it, Update moves the position by step,
 * using repeatTime as a countdown fed by the frame time. Render, colour, enabling and dragging go
 * to the slider and then to both step buttons. The thumb setters call the slider's versions and
 * then restyle the new thumb.
 */
#include "engine/gui/GUIScroll.h"

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"

#include <algorithm>
#include <cstdint>

namespace OrvaneEngine
{
namespace
{

// Level 2 instead of the default 1, so the thumb's depth is two level steps from the scroll's
// while the step buttons stay one step away.
constexpr std::uint32_t ThumbLevel = 2;
// Event ids that replace the slider thumb's 6 and 7; the step ones go to both step buttons.
constexpr std::uint32_t ScrollThumbHoverEvent = 8;
constexpr std::uint32_t ScrollThumbPressEvent = 9;
constexpr std::uint32_t StepHoverEvent = 10;
constexpr std::uint32_t StepPressEvent = 11;
// The leftover of a frame time that counts as no time at all, so that a
// frame that lands on a repeat by rounding does not step twice.
constexpr float RepeatTolerance = 0.0001f;

} // namespace

GUIScroll::GUIScroll(MessageManager* log_, ShaderManager* shaderManager_, ModelManager* modelManager_,
                     GUIFontManager* fontManager_, GUITextManager* textManager_, GUISoundManager* soundManager_,
                     TimerManager* timers_, Camera* guiCamera_, std::uint32_t flags_, const Vector2& position_,
                     const Vector2& size_, const Model* source, std::uint32_t orientation_, const Vector2& trackStart_,
                     const Vector2& trackEnd_, std::uint32_t positionCount_, GUIWindow* parent_)
    : GUISlider(log_, shaderManager_, modelManager_, fontManager_, textManager_, soundManager_, guiCamera_, flags_,
                position_, size_, source, orientation_, trackStart_, trackEnd_, positionCount_, parent_),
      timers(timers_)
{
    // Replaces the thumb made by the slider's constructor with a restyled one. The step buttons
    // start with zero size, so the strict hit test never marks them hovered and they cannot step
    // until set.
    GUIScroll::SetThumb(Vector2(0.0f, 0.0f), nullptr);
    SetIncreaseButton(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), nullptr);
    SetDecreaseButton(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), nullptr);
}

GUIScroll::~GUIScroll()
{
    // Deleting them before ~GUIWindow runs lets each button take itself out of this scroll's child
    // list; GUISlider's destructor then deletes the thumb.
    delete increaseButton;
    increaseButton = nullptr;
    delete decreaseButton;
    decreaseButton = nullptr;
}

// Must follow every base thumb setter, as ReplaceThumb builds a fresh button with the default
// level and the slider's events.
void GUIScroll::SetUpThumb()
{
    thumb->SetLevel(ThumbLevel);
    thumb->hoverEvent = ScrollThumbHoverEvent;
    thumb->pressEvent = ScrollThumbPressEvent;
}

void GUIScroll::SetThumbFromFile(const Vector2& thumbSize_, const std::string& modelFileName)
{
    GUISlider::SetThumbFromFile(thumbSize_, modelFileName);
    SetUpThumb();
}

void GUIScroll::SetThumb(const Vector2& thumbSize_, const Model* source)
{
    GUISlider::SetThumb(thumbSize_, source);
    SetUpThumb();
}

void GUIScroll::SetTexturedThumb(const Vector2& thumbSize_, const ShaderDescriptor* descriptor,
                                 const Vector2& textureExtent)
{
    GUISlider::SetTexturedThumb(thumbSize_, descriptor, textureExtent);
    SetUpThumb();
}

void GUIScroll::ReplaceStepButton(GUIButton*& slot, const Vector2& position_, const Vector2& size_, const Model* source)
{
    ReplaceButton(slot, position_, size_, source, this);
    slot->hoverEvent = StepHoverEvent;
    slot->pressEvent = StepPressEvent;
}

void GUIScroll::SetIncreaseButton(const Vector2& position_, const Vector2& size_, const Model* source)
{
    ReplaceStepButton(increaseButton, position_, size_, source);
}

void GUIScroll::SetDecreaseButton(const Vector2& position_, const Vector2& size_, const Model* source)
{
    ReplaceStepButton(decreaseButton, position_, size_, source);
}

bool GUIScroll::Update(const Vector2& cursor, bool held, bool pressed)
{
    // When the slider stops here, the step buttons are not updated and the countdown is cleared,
    // so a later press steps at once.
    if (!GUISlider::Update(cursor, held, pressed))
    {
        repeatTime = 0.0f;
        return false;
    }
    increaseButton->Update(cursor, held, pressed);
    decreaseButton->Update(cursor, held, pressed);
    // Sliding the cursor off a pressed button pauses stepping without ending the press.
    const bool up = increaseButton->tracking && increaseButton->hovered;
    const bool down = decreaseButton->tracking && decreaseButton->hovered;
    if (!up && !down)
    {
        repeatTime = 0.0f;
        return true;
    }
    // Example with RepeatInterval 0.15: a press frame of 0.016 s steps once and leaves -0.134, and
    // about nine more such frames bring it above the tolerance for the next step. A single 0.4 s
    // frame steps three times, leaving -0.05.
    repeatTime += timers->frameTime;
    while (repeatTime > RepeatTolerance)
    {
        repeatTime -= RepeatInterval;
        // Signed, so that a step past 0 stops at 0 instead of wrapping.
        const std::int64_t last = static_cast<std::int64_t>(positionCount) - 1;
        std::int64_t moved = sliderPosition;
        // With both buttons held, both apply in turn: position 5 of 10 with step 1 goes to 6 and
        // then back to 5.
        if (up)
            moved = std::min(moved + static_cast<std::int64_t>(step), last);
        if (down)
            moved = std::max(moved - static_cast<std::int64_t>(step), std::int64_t{0});
        sliderPosition = static_cast<std::uint32_t>(moved);
    }
    return true;
}

bool GUIScroll::Render()
{
    if (!GUISlider::Render())
        return false;
    increaseButton->Render();
    decreaseButton->Render();
    return true;
}

void GUIScroll::SetColor(const Color& color)
{
    GUISlider::SetColor(color);
    increaseButton->SetColor(color);
    decreaseButton->SetColor(color);
}

void GUIScroll::SetEnabled(bool enable)
{
    GUISlider::SetEnabled(enable);
    increaseButton->SetEnabled(enable);
    decreaseButton->SetEnabled(enable);
}

// Holding a step button counts as dragging, as does holding the thumb.
bool GUIScroll::IsDragging() const
{
    return thumb->tracking || increaseButton->tracking || decreaseButton->tracking;
}

} // namespace OrvaneEngine
