/*
 * Runs the tutorial window, a stack of model windows. The element and mouse-path animations play
 * through once, pause, then start again, while a mouse picture follows the path and shows which
 * button is pressed. The constructor builds the buttons, the check box and the eight picture
 * windows with their draw levels. Show unticks the box and makes every listed picture transparent;
 * Update drives the loop, tints the pictures with the frame colour and turns clicks into a result
 * code. When showFlag is zero, Show opens nothing and sets skipPending, so the next Update answers
 * PlayLevel at once.
 */
#include "game/menus/GUITutorialWindow.h"

#include "engine/core/MathConstants.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/GameData.h"
#include "game/data/Profile.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Playback speed given to the four element animations and the mouse-path animation.
constexpr float PictureSpeed = 8.0f;

// A closed range of mouse-path frames; Within counts both ends as inside.
struct Interval
{
    float first;
    float last;
};

// Path frames during which the mouse shows its left-pressed frame; MouseFrame tests these before
// RightPressed.
constexpr Interval LeftPressed[] = {{4, 6},   {19, 21}, {24, 26}, {34, 36}, {39, 41},
                                    {59, 61}, {74, 76}, {79, 81}, {89, 91}};
// Path frames during which the mouse shows its right-pressed frame.
constexpr Interval RightPressed[] = {{52, 54}};

// True when f lies in any of the count intervals, so an empty list gives false; f = 5 falls in {4,
// 6}.
bool Within(const Interval* intervals, std::size_t count, float f)
{
    return std::any_of(intervals, intervals + count, [f](const Interval& i) { return f >= i.first && f <= i.last; });
}

} // namespace

GUITutorialWindow::GUITutorialWindow(Engine* engine, GameFramework::SoundController* soundController,
                                     GameFramework::ProfileManagerBase* profileManager, GameData* gameData,
                                     GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, LargeFrame, parent),
      profileManager(profileManager)
{
    // Both push buttons share the small button models.
    const GUIMenuButtons::Models models = GUIMenuButtons::Small(*gameData);
    backControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->largeWindowButtons[0], models);
    continueControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->largeWindowButtons[1], models);
    doNotShowControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::CheckBox, gameData->relaxCheckBox,
                                           {gameData->checkBox, gameData->checkBox, nullptr});

    // Entry p becomes pictures[p], so the order of this table decides which model and draw level
    // each Picture name gets.
    const struct
    {
        const Model* model;
        std::int32_t level;
    } made[PictureCount] = {{gameData->tutorialBackground, 1},  {gameData->tutorialClosedElement, 2},
                            {gameData->tutorialElements[0], 6}, {gameData->tutorialElements[1], 5},
                            {gameData->tutorialElements[2], 4}, {gameData->tutorialElements[3], 3},
                            {gameData->tutorialMouse, 1},       {gameData->tutorialMouseControl, 7}};
    for (std::uint32_t p = 0; p < PictureCount; ++p)
    {
        // Each picture is shown and coloured at the origin with unit size, as a child of the frame
        // window.
        pictures[p] = guiManager->CreateWindow(GUIWindow::FlagShown | GUIWindow::FlagColored, Vector2(0.0f, 0.0f),
                                               Vector2(1.0f, 1.0f), made[p].model, frameWindow);
        pictures[p]->SetLevel(made[p].level);
    }
    // These parts play once at PictureSpeed; Update starts them again itself after the pause.
    for (Picture p : {Element0, Element1, Element2, Element3, MousePath})
        if (AnimationControl* animation = Animation(p))
        {
            animation->speed = PictureSpeed;
            animation->repeat = false;
        }
    // The mouse picture never plays: Update writes its time directly to pick the pressed frame.
    if (AnimationControl* mouse = Animation(Mouse))
    {
        mouse->speed = 0.0f;
        mouse->repeat = false;
    }
    // The path stays invisible. It is left out of pictureList, so neither Show nor Update
    // recolours it, and only its position and current frame are used.
    pictures[MousePath]->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Every picture but the mouse path, recoloured together by Show and Update.
    pictureList = {pictures[Background], pictures[ClosedElement], pictures[Element0], pictures[Element1],
                   pictures[Element2],   pictures[Element3],      pictures[Mouse]};
    SetTitle("TUTORIAL_TITLE");
}

// Drops the three controls first, then hands every picture window, the path included, back to the
// GUI manager.
GUITutorialWindow::~GUITutorialWindow()
{
    backControl.reset();
    continueControl.reset();
    doNotShowControl.reset();
    for (GUIWindow* picture : pictures)
        guiManager->ReleaseWindow(picture);
}

// Null when the picture's window or its model is missing, so every caller checks the result.
AnimationControl* GUITutorialWindow::Animation(Picture picture) const
{
    return menus::Animation(pictures[picture]);
}

// Maps a path frame to the mouse model's frame: 2 for left pressed, 1 for right, 0 otherwise. For
// example, f = 53 misses every left range and lands in {52, 54}, giving 1; f = 6.5 gives 0.
std::uint32_t GUITutorialWindow::MouseFrame(float f)
{
    if (Within(LeftPressed, std::size(LeftPressed), f))
        return 2;
    if (Within(RightPressed, std::size(RightPressed), f))
        return 1;
    return 0;
}

// Stops all five looping animations. Update plays them again once the path is not playing and its
// time is near zero.
void GUITutorialWindow::StopLoop()
{
    for (Picture p : {Element0, Element1, Element2, Element3, MousePath})
        if (AnimationControl* animation = Animation(p))
            animation->Stop();
}

void GUITutorialWindow::Show()
{
    // With the tutorial turned off nothing opens; skipPending makes the next Update pass straight
    // on to the level.
    if (showFlag == 0)
    {
        skipPending = 1;
        return;
    }
    SetOpen(true);
    // The check box starts unticked on every showing.
    doNotShowControl->checkBox->checked = false;
    StopLoop();
    // The pictures start transparent; Update gives them the frame's colour from then on.
    for (GUIWindow* picture : pictureList)
        picture->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    pauseClock = 0.0f;
}

// Closes when the tutorial is enabled or the frame is still visible.
void GUITutorialWindow::Hide()
{
    if (showFlag != 0 || (frameWindow != nullptr && frameWindow->visible))
        SetOpen(false);
}

void GUITutorialWindow::Update()
{
    // The skip answers PlayLevel without running the base Update, and clears itself so it fires
    // once.
    if (showFlag == 0 && skipPending != 0)
    {
        result = ScreenResult::PlayLevel;
        skipPending = 0;
        return;
    }
    // Cleared every frame, so a result holds only for the frame in which it was set.
    result = 0;
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;

    AnimationControl* path = Animation(MousePath);
    // The loop moves on only once the frame has fully faded in and the path is idle. A path at its
    // start is played together with the elements. A path stopped elsewhere waits PauseSeconds of
    // frame time, and then StopLoop runs and the clock restarts.
    if (path != nullptr && color.a + MathTolerance > 1.0f && !path->IsPlaying())
    {
        if (path->time <= MathTolerance)
        {
            for (Picture p : {Element0, Element1, Element2, Element3, MousePath})
                if (AnimationControl* animation = Animation(p))
                    animation->Play();
        }
        else
        {
            pauseClock += timerManager->frameTime;
            if (pauseClock > PauseSeconds)
            {
                StopLoop();
                pauseClock = 0.0f;
            }
        }
    }

    // The mouse follows the path model's position and takes the pressed frame for the path's
    // current frame.
    const float f = menus::CurrentFrame(pictures[MousePath]);
    if (pictures[MousePath]->model != nullptr)
        pictures[Mouse]->position = GUIControl::GetModelPosition(pictures[MousePath]->model);
    if (AnimationControl* mouse = Animation(Mouse))
        mouse->time = static_cast<float>(MouseFrame(f));

    // Path frames 75 to 80 fade the closed element out: f = 77.5 gives closing 2.5 and half the
    // frame alpha. Before frame 75 it has the full frame alpha, and from frame 80 on it has none.
    const float closing = std::clamp(f - 75.0f, 0.0f, 5.0f);
    for (GUIWindow* picture : pictureList)
        picture->SetColor(color);
    // Set after the loop so that it replaces the plain frame colour the loop gave ClosedElement.
    pictures[ClosedElement]->SetColor(Color(1.0f, 1.0f, 1.0f, (1.0f - closing / 5.0f) * color.a));

    if (GUIMenuButtons::Clicked(*this, *continueControl))
    {
        // With the box ticked and a current profile, the profile stops asking for the tutorial and
        // is saved; without a profile the tick has no effect.
        if (doNotShowControl->checkBox->checked)
            if (auto* profile = static_cast<Profile*>(profileManager->currentProfile))
            {
                profile->tutorialFlag = 0;
                profile->Save();
            }
        result = ScreenResult::PlayLevel;
    }
    // Tested after Continue, so if both report a click in one frame, Back wins.
    if (GUIMenuButtons::Clicked(*this, *backControl))
        result = ScreenResult::Back;

    // The check box label is drawn each frame in the frame colour, so it fades with the window.
    frameWindow->AddTextByKey(0, GUIMenuButtons::LabelFont, Vector2(195.0f, 23.0f), color, "TUTORIAL_DO_NOT_SHOW", -1,
                              0.0f, 19.0f);
    GUIMenuButtons::Label(*this, *backControl, "BACK");
    GUIMenuButtons::Label(*this, *continueControl, "TUTORIAL_CONTINUE");
}

} // namespace Mirabel
