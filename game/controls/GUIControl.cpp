/*
 * Builds one menu control from its authored models and drives how it shows and hides. The
 * constructor creates the engine widget for the kind. For a picture, button or check box whose
 * animation model has more than one frame, it also sets up an animation window with an appear
 * range and a reversed disappear range; otherwise it shifts the widget by the gap between the two
 * models' corners. Appear and Disappear start a range, and Update, run each frame after color is
 * set, hands over from the animation window to the widget once the appear range stops. The
 * destructor releases each window through the manager call that matches its kind.
 */
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"

#include "engine/Engine.h"
#include "engine/core/MathConstants.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"

#include <tuple>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using menus::Animation;
using menus::ColouredHidden;
using menus::FrameCount;
using menus::Origin;
using menus::UnitSize;

// Range ids for AnimationControl::AddRange and SetAnimation; Appear and Disappear pick between
// them, and RangeStopped and IsAppearing test them.
constexpr std::int32_t AppearRange = 0;
constexpr std::int32_t DisappearRange = 1;
constexpr std::int32_t EditFont = 6;
constexpr std::int32_t EditMaxLength = 20;
// EditVisibleWidth goes to the edit box unchanged, while EditSlack is added to the width measured
// in CreateEditBox.
constexpr float EditVisibleWidth = 300.0f;
constexpr float EditSlack = 25.0f;

Vector2 Minus(const Vector2& a, const Vector2& b)
{
    return Vector2(a.x - b.x, a.y - b.y);
}

// True only when the animation exists, its current range is the one asked for, and it has stopped
// playing, so a range that is still running, or a different range, both answer false.
bool RangeStopped(const AnimationControl* animation, std::int32_t range)
{
    return animation != nullptr && animation->GetCurrentRangeId() == range && !animation->IsPlaying();
}

} // namespace

// The box's minimum x and y in world space, with z dropped; positions and offsets in this file are
// differences of these corners.
Vector2 GUIControl::GetModelPosition(const Model* model)
{
    const Vector3& corner = model->boundingVolume.worldMin;
    return Vector2(corner.x, corner.y);
}

Vector2 GUIControl::GetModelSize(const Model* model)
{
    const BoundingVolume& box = model->boundingVolume;
    return Vector2(box.worldMax.x - box.worldMin.x, box.worldMax.y - box.worldMin.y);
}

GUIControl::GUIControl(Engine* engine, GameData* gameData, std::uint32_t kind, const Model* animationModel,
                       const Model* widgetModel, const Model* hitAreaModel, const Model* textAreaModel,
                       GUIWindow* parent)
    : kind(kind), engine(engine), modelManager(engine->modelManager.get()), guiManager(engine->guiManager.get()),
      fontManager(engine->guiManager->GetFontManager()), textManager(engine->guiManager->GetTextManager()),
      gameData(gameData)
{
    // FrameCount answers 1 when the animation model or its animation is missing, so such a control
    // is never animated and is created with the ColouredHidden flags.
    const std::uint32_t frames = FrameCount(animationModel);
    const std::uint32_t flags = frames > 1 ? 0 : ColouredHidden;
    switch (kind)
    {
    case Picture:
        widget = guiManager->CreateWindow(flags, Origin, UnitSize, widgetModel, parent);
        // The picture's pose is set just under its last frame, and the model is updated once with
        // the visible flag set for that update only, then hidden again.
        if (AnimationControl* pose = Animation(widget); pose != nullptr && pose->GetFrameCount() > 1)
        {
            pose->time = static_cast<float>(pose->GetFrameCount()) - 1.0f - MathTolerance;
            widget->model->SetFlags(Model::FlagVisible);
            widget->model->Update(false);
            widget->model->ClearFlags(Model::FlagVisible);
        }
        break;
    case Button:
        button = guiManager->CreateButton(flags, Origin, UnitSize, widgetModel, parent);
        widget = button;
        break;
    case ScrollHorizontal:
    case ScrollVertical:
        CreateScroll(widgetModel, parent);
        break;
    case CheckBox:
        checkBox = guiManager->CreateCheckBox(ColouredHidden, Origin, UnitSize, widgetModel, parent);
        widget = checkBox;
        break;
    case EditBox:
        CreateEditBox(widgetModel, parent);
        break;
    default:
        break;
    }

    // A picture animates its own window, while a button or check box gets a second window that
    // shows the animation model. With 10 frames, the appear range runs 0 to 9 and the disappear
    // range runs 9 back to 0.
    const bool animated = (kind == Picture || kind == Button || kind == CheckBox) && frames > 1;
    if (animated)
    {
        animationWindow =
            kind == Picture ? widget : guiManager->CreateWindow(0, Origin, UnitSize, animationModel, parent);
        if (AnimationControl* animation = Animation(animationWindow))
        {
            animation->AddRange(AppearRange, 0, frames - 1);
            animation->AddRange(DisappearRange, frames - 1, 0);
            animation->repeat = false;
            animation->speed = DefaultSpeed;
        }
    }
    else if (widget != nullptr && animationModel != nullptr && widgetModel != nullptr)
    {
        // For example, an animation model corner at (120,40) and a widget model corner at (100,30)
        // give a shift of (20,10), which moves the widget to where the animation model was
        // authored.
        const Vector2 shift = Minus(GetModelPosition(animationModel), GetModelPosition(widgetModel));
        if (widget->autoFit)
            widget->position = shift;
        else if (widget->model != nullptr)
        {
            // A scroll bar draws its bar from its model but places, draws and
            // hit-tests its thumb and step buttons from the window: both move.
            widget->position = shift;
            widget->model->worldMatrix.m[3] += shift.x;
            widget->model->worldMatrix.m[7] += shift.y;
        }
    }

    // Hit and text areas come straight from the optional models' world boxes; without those
    // models, the widget keeps its defaults.
    if (widget != nullptr)
    {
        if (hitAreaModel != nullptr)
        {
            widget->customHitRect = true;
            widget->hitRectOrigin = GetModelPosition(hitAreaModel);
            widget->hitRectSize = GetModelSize(hitAreaModel);
        }
        if (textAreaModel != nullptr)
        {
            widget->textArea = true;
            widget->textAreaOrigin = GetModelPosition(textAreaModel);
            widget->textAreaSize = GetModelSize(textAreaModel);
        }
    }
    // Update subtracts offset from the animation model's corner to place a separately animated
    // widget; it stays (0,0) without a widget model.
    if (widgetModel != nullptr)
        offset = GetModelPosition(widgetModel);
    // Only the main menu button model sets this flag, and the null check keeps a missing widget
    // model from matching a missing button model.
    keepWithModel = widgetModel != nullptr && widgetModel == gameData->buttonMainMenu ? 1 : 0;
}

void GUIControl::CreateScroll(const Model* widgetModel, GUIWindow* parent)
{
    const bool horizontal = kind == ScrollHorizontal;
    const Model* thumb = horizontal ? gameData->scrollHToddler : gameData->scrollVToddler;
    const Model* low = horizontal ? gameData->scrollHToddlerMin : gameData->scrollVToddlerMin;
    const Model* high = horizontal ? gameData->scrollHToddlerMax : gameData->scrollVToddlerMax;
    const Vector2 thumbCorner = GetModelPosition(thumb);
    const Vector2 thumbSize = GetModelSize(thumb);
    const Vector2 highEnd(high->boundingVolume.worldMax.x, high->boundingVolume.worldMax.y);
    // The track is measured from the thumb's authored corner. For example, a thumb at (100,50)
    // sized (20,10), a low model at (110,50) and a high model ending at (300,60) give trackStart
    // (10,0) and trackEnd (180,0), so the thumb's far edge stops at the high model's end.
    const Vector2 trackStart = Minus(GetModelPosition(low), thumbCorner);
    const Vector2 trackEnd = horizontal ? Vector2(highEnd.x - thumbCorner.x - thumbSize.x, trackStart.y)
                                        : Vector2(trackStart.x, highEnd.y - thumbCorner.y - thumbSize.y);

    scroll = guiManager->CreateScroll(ColouredHidden, Origin, GetModelSize(widgetModel), widgetModel,
                                      horizontal ? 0 : 1, trackStart, trackEnd, 2, parent);
    widget = scroll;
    scroll->autoFit = false;
    scroll->SetThumb(UnitSize, thumb);
    if (GUIButton* grip = scroll->GetThumb())
    {
        grip->customHitRect = true;
        grip->hitRectOrigin = thumbCorner;
        // The grip's hit size spans from the low model's corner to the high model's far corner, so
        // it covers the whole track rather than just the thumb.
        grip->hitRectSize = Minus(highEnd, GetModelPosition(low));
    }

    // The vertical bar's step buttons sit at the opposite place models.
    const Model* decreaseArrow = horizontal ? gameData->buttonArrowLeft : gameData->buttonArrowUp;
    const Model* decreasePlace = horizontal ? gameData->scrollHButtonDecrease : gameData->scrollVButtonIncrease;
    const Model* increaseArrow = horizontal ? gameData->buttonArrowRight : gameData->buttonArrowDown;
    const Model* increasePlace = horizontal ? gameData->scrollHButtonIncrease : gameData->scrollVButtonDecrease;
    scroll->SetDecreaseButton(Origin, UnitSize, decreaseArrow);
    scroll->SetIncreaseButton(Origin, UnitSize, increaseArrow);
    for (auto [stepButton, arrow, place] : {std::tuple{scroll->GetDecreaseButton(), decreaseArrow, decreasePlace},
                                            std::tuple{scroll->GetIncreaseButton(), increaseArrow, increasePlace}})
    {
        if (stepButton == nullptr)
            continue;
        // Each step button is moved from its arrow model's authored spot to its place model's
        // spot, and it keeps the arrow's own box as its hit area.
        stepButton->position = Minus(GetModelPosition(place), GetModelPosition(arrow));
        stepButton->customHitRect = true;
        stepButton->hitRectOrigin = GetModelPosition(arrow);
        stepButton->hitRectSize = GetModelSize(arrow);
    }
    // The bar is set to ControlScroll and its step buttons to ScrollStepButton, which is below 0,
    // so the buttons draw under the bar among its children.
    scroll->SetLevel(DrawLevel::ControlScroll);
    for (GUIButton* stepButton : {scroll->GetDecreaseButton(), scroll->GetIncreaseButton()})
        if (stepButton != nullptr)
            stepButton->SetLevel(DrawLevel::ScrollStepButton);
}

void GUIControl::CreateEditBox(const Model* widgetModel, GUIWindow* parent)
{
    float welcomeWidth = 0.0f;
    if (const GUIFont* font = fontManager->GetFont(1))
        welcomeWidth = font->MeasureText(textManager->GetText("MAIN_MENU_WELCOME") + u", !", 0.0f).x;
    // For example, a 600-wide text area and a 250-wide welcome line give 600 - 250 + 25 = 375 for
    // the width argument that follows EditMaxLength. Without backgroundTextArea, the area width is
    // 0.
    const float areaWidth =
        gameData->backgroundTextArea != nullptr ? GetModelSize(gameData->backgroundTextArea).x : 0.0f;
    editBox = guiManager->CreateEditBox(GUIWindow::FlagShown | GUIWindow::FlagColored, Origin, UnitSize, widgetModel,
                                        EditFont, Color(1.0f, 1.0f, 1.0f, 1.0f), Vector2(28.0f, 5.0f), EditMaxLength,
                                        areaWidth - welcomeWidth + EditSlack, EditVisibleWidth, u'_', parent);
    widget = editBox;
}

GUIControl::~GUIControl()
{
    // A picture's animation window is its widget, so that window is released only once, in the
    // switch below.
    if (animationWindow != widget)
        guiManager->ReleaseWindow(animationWindow);
    switch (kind)
    {
    case Button:
        guiManager->ReleaseButton(button);
        break;
    case ScrollHorizontal:
    case ScrollVertical:
        guiManager->ReleaseScroll(scroll);
        break;
    case CheckBox:
        guiManager->ReleaseCheckBox(checkBox);
        break;
    case EditBox:
        guiManager->ReleaseEditBox(editBox);
        break;
    default:
        guiManager->ReleaseWindow(widget);
        break;
    }
}

const Model* GUIControl::AnimationModel() const
{
    return animationWindow != nullptr ? animationWindow->model : nullptr;
}

void GUIControl::Appear()
{
    // A control without an animation window does nothing here and follows the colour in Update
    // instead.
    if (enabled == 0 || animationWindow == nullptr)
        return;
    animationWindow->SetFlags(GUIWindow::FlagShown);
    // A main-menu button shows its widget at once, so it stays visible while the animation plays
    // and follows the model through the position update in Update.
    if (keepWithModel != 0)
        widget->SetFlags(GUIWindow::FlagShown);
    if (AnimationControl* animation = Animation(animationWindow))
    {
        animation->SetAnimation(AppearRange);
        animation->Play();
    }
}

void GUIControl::Disappear()
{
    if (enabled == 0 || animationWindow == nullptr)
        return;
    if (keepWithModel == 0)
        widget->ClearFlags(GUIWindow::FlagShown);
    // The animation window is shown again so the reversed range is seen; Update hides it once that
    // range stops.
    animationWindow->SetFlags(GUIWindow::FlagShown);
    if (AnimationControl* animation = Animation(animationWindow))
    {
        animation->SetAnimation(DisappearRange);
        animation->Play();
    }
}

void GUIControl::Update()
{
    if (enabled == 0 || widget == nullptr)
        return;
    if (animationWindow == nullptr)
    {
        // With no animation, the menu window's alpha alone decides visibility: any alpha at or
        // below MathTolerance hides the widget.
        if (color.a > MathTolerance)
        {
            widget->SetFlags(GUIWindow::FlagShown);
            widget->SetColor(color);
        }
        else
            widget->ClearFlags(GUIWindow::FlagShown);
        return;
    }
    const AnimationControl* animation = Animation(animationWindow);
    // Hand-over happens only once per appear: after it the widget is shown, so this branch is
    // skipped. For a picture the window is both, and clearing before setting leaves it shown.
    if (animationWindow->visible && RangeStopped(animation, AppearRange) && (widget->flags & GUIWindow::FlagShown) == 0)
    {
        animationWindow->ClearFlags(GUIWindow::FlagShown);
        widget->SetFlags(GUIWindow::FlagShown);
        if (animationWindow != widget)
            widget->position = Minus(GetModelPosition(AnimationModel()), offset);
    }
    else if (RangeStopped(animation, DisappearRange) && animationWindow->visible)
        animationWindow->ClearFlags(GUIWindow::FlagShown);
    // Every frame, a main-menu button takes its position from the animation model's corner,
    // relative to the main menu button model's corner.
    if (keepWithModel != 0 && gameData->buttonMainMenu != nullptr)
        widget->position = Minus(GetModelPosition(AnimationModel()), GetModelPosition(gameData->buttonMainMenu));
}

bool GUIControl::IsAppearing() const
{
    const AnimationControl* animation = Animation(animationWindow);
    return animation != nullptr && animation->GetCurrentRangeId() == AppearRange && animation->IsPlaying();
}

bool GUIControl::IsVisible() const
{
    // Expects widget to be set, since it is read whenever the animation window is missing or
    // hidden.
    return (animationWindow != nullptr && animationWindow->visible) || widget->visible;
}

void GUIControl::SetAnimationSpeed(float framesPerSecond)
{
    if (AnimationControl* animation = Animation(animationWindow))
        animation->speed = framesPerSecond;
}

} // namespace Mirabel
