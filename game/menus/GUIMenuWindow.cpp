/*
 * Runs the open and close cycle of one menu frame and its controls. The manager's tokenFree flag
 * lets only one frame take the screen at a time. SetOpen(true) merely records a request, and
 * Update turns it into an open frame once the token is free. It then takes the token, makes every
 * control appear, sends the title and fades the colour in. On close the colour fades out, the
 * controls disappear, and the token is handed back once the frame is no longer visible. Frames
 * that need the text-area panel first pass through RunPanelPhase.
 */
#include "game/menus/GUIMenuWindow.h"

#include "engine/Engine.h"
#include "engine/core/MathConstants.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "framework/SoundController.h"
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIMenuWindowManager.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Alpha change per second: fading in from 0 to 1 takes 0.25 s, and fading out takes 0.125 s.
constexpr float FrameFadeInRate = 4.0f;
constexpr float FrameFadeOutRate = 8.0f;
constexpr float MainMenuSpeed = 60.0f;
// The frame fades in over the first frames of its appear animation and out
// over the last ones of its disappear animation.
constexpr float FrameFadeFrames = 15.0f;

struct FrameModels
{
    const Model* frame;
    const Model* area;
};

FrameModels ModelsOfKind(const GameData& data, GUIMenuWindow::FrameKind kind)
{
    switch (kind)
    {
    case GUIMenuWindow::MainMenuFrame:
        return {data.mainMenuWindow, data.mainMenuWindowArea};
    case GUIMenuWindow::BigFrame:
        return {data.bigWindow, data.bigWindowArea};
    case GUIMenuWindow::SmallFrame:
        return {data.smallWindow, data.smallWindowArea};
    case GUIMenuWindow::LargeFrame:
        break;
    }
    // LargeFrame and any value outside the enum use the large window models.
    return {data.largeWindow, data.largeWindowArea};
}

} // namespace

GUIMenuWindow::GUIMenuWindow(Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                             GUIMenuWindowManager* menuWindowManager, FrameKind kind, GUIWindow* parent)
    : engine(engine), timerManager(engine->timerManager.get()), config(engine->config.get()),
      controls(engine->controls.get()), guiManager(engine->guiManager.get()),
      fontManager(engine->guiManager->GetFontManager()), textManager(engine->guiManager->GetTextManager()),
      soundController(soundController), gameData(gameData), menuWindowManager(menuWindowManager), kind(kind)
{
    const FrameModels models = ModelsOfKind(*gameData, kind);
    frameControl = std::make_unique<GUIControl>(engine, gameData, GUIControl::Picture, models.frame, models.frame,
                                                nullptr, models.area, parent);
    // Only the main-menu frame plays at its own animation speed.
    if (kind == MainMenuFrame)
        frameControl->SetAnimationSpeed(MainMenuSpeed);
    frameWindow = frameControl->widget;
    // The frame is the first entry of controlList, so it appears and disappears along with the
    // buttons added later.
    controlList.push_back(frameControl.get());
}

GUIMenuWindow::~GUIMenuWindow() = default;

void GUIMenuWindow::SetOpen(bool openNow)
{
    if (openNow)
    {
        // Only a request; Update opens the frame once the token and panel allow it.
        openRequest = 1;
        return;
    }
    // Closing a frame that is not open does nothing and plays no sound.
    if (open == 0)
        return;
    open = 0;
    if (kind != MainMenuFrame)
        soundController->PlaySound(GameSound::WindowDisappear);
}

void GUIMenuWindow::SetTitle(const std::string& key)
{
    title = textManager->GetText(key);
}

void GUIMenuWindow::SetTitleText(const std::u16string& text)
{
    title = text;
}

std::uint8_t GUIMenuWindow::IsAnyControlAppearing() const
{
    return std::any_of(controlList.begin(), controlList.end(), [](const GUIControl* c) { return c->IsAppearing(); })
               ? 1
               : 0;
}

bool GUIMenuWindow::RunPanelPhase()
{
    GUIMenuWindowManager& manager = *menuWindowManager;
    // First step of the panel: take the token and raise the text area.
    if (open != 0 && !manager.IsTextAreaBusy() && manager.tokenFree != 0)
    {
        manager.tokenFree = 0;
        manager.SetTextAreaVisible(true);
    }
    // Once the text area reports shown, the token is freed again, so Update's appear step can take
    // it for the frame itself.
    if (open != 0 && manager.IsTextAreaBusy() && manager.IsTextAreaShown())
    {
        manager.ClearTextAreaShown();
        manager.tokenFree = 1;
    }
    // After the frame closed with lowerPanelAfterClose set, the panel is lowered and the phase
    // ends.
    if (open == 0 && manager.tokenFree != 0 && lowerPanelAfterClose != 0 && manager.IsTextAreaBusy())
    {
        manager.SetTextAreaVisible(false);
        panelPhase = 0;
        lowerPanelAfterClose = 0;
    }
    // Update stops here for as long as the text area is still moving.
    return manager.IsTextAreaBusy();
}

void GUIMenuWindow::Update()
{
    GUIMenuWindowManager& manager = *menuWindowManager;
    const float dt = timerManager->frameTime;

    // A plain frame opens as soon as the token is free. A panel frame needs the text area hidden
    // before starting, unless its panel phase is already running.
    if (open == 0 && manager.tokenFree != 0 && openRequest != 0)
    {
        const bool plain = needsTextAreaPanel == 0;
        const bool panelReady =
            needsTextAreaPanel != 0 && panelPhase == 0 && lowerPanelAfterClose == 0 && manager.IsTextAreaHidden();
        const bool panelRunning = panelPhase != 0 && lowerPanelAfterClose == 0;
        if (plain || panelReady || panelRunning)
        {
            open = 1;
            openRequest = 0;
            closeStarted = 0;
            if (needsTextAreaPanel != 0)
            {
                panelPhase = 1;
                needsTextAreaPanel = 0;
            }
        }
    }

    // While the panel moves, the controls are neither updated nor faded this frame.
    if (panelPhase != 0 && !RunPanelPhase())
        return;

    if (open != 0)
    {
        // A free token while open marks the first open frame; taking it keeps other frames from
        // opening.
        if (manager.tokenFree != 0)
        {
            for (GUIControl* control : controlList)
                control->Appear();
            manager.tokenFree = 0;
            color.a = 0.0f;
            manager.SetText(title);
            if (kind != MainMenuFrame)
                soundController->PlaySound(GameSound::WindowAppear);
        }
        // The fade starts only after every control finished appearing. At dt 0.05 alpha rises 0.2
        // per frame.
        if (IsAnyControlAppearing() == 0)
            color.a = std::min(color.a + FrameFadeInRate * dt, 1.0f);
    }

    // Taken before the controls update, so the frame's change from visible to hidden can be caught
    // this frame.
    const bool frameWasVisible = frameControl->IsVisible();

    for (GUIControl* control : controlList)
    {
        // Every control, the frame included, draws in the frame's current colour.
        control->color = color;
        control->Update();
    }

    if (open == 0)
    {
        const float before = color.a;
        // At dt 0.05 alpha drops 0.4 per frame: 1, 0.6, 0.2, then 0, crossing the tolerance on the
        // third frame.
        color.a = std::max(color.a - FrameFadeOutRate * dt, 0.0f);
        const bool crossed = before > MathTolerance && color.a <= MathTolerance;
        // Closed before its controls faded in, the alpha never crosses; the
        // frame must still go, or the token stays taken for good.
        const bool closedWhileAppearing = before <= MathTolerance && frameControl->IsVisible() && closeStarted == 0;
        if (crossed || closedWhileAppearing)
        {
            for (GUIControl* control : controlList)
                control->Disappear();
            closeStarted = 1;
        }
        // The token is handed back only on the frame where the frame window actually stops being
        // visible.
        if (frameWasVisible && !frameControl->IsVisible())
            manager.tokenFree = 1;
    }

    if (frameWindow != nullptr && frameWindow->visible)
        if (const AnimationControl* animation = menus::Animation(frameWindow))
        {
            const auto first = static_cast<float>(animation->GetFirstFrame());
            const auto second = static_cast<float>(animation->GetSecondFrame());
            // Blends between the two animation frames. For example, frames 10 and 11 at blend 0.5
            // give 10.5, an alpha of 0.7.
            const float frame = first + (second - first) * animation->GetBlend();
            frameWindow->SetColor(Color(1.0f, 1.0f, 1.0f, std::clamp(frame / FrameFadeFrames, 0.0f, 1.0f)));
        }
}

} // namespace Mirabel
