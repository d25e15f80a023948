/*
 * Builds the in-level panel as a tree of GUI windows. It holds the main panel, the menu, minimize
 * and close buttons, two screen-mode check boxes, the level and score fields, and a statistics
 * overlay that a config value switches on. Show makes the controls appear and starts the shared
 * color at zero alpha. Update fades the alpha in once no control is still appearing, and after
 * Hide fades it out and makes the controls disappear. While the root window is shown, Update
 * handles minimize and the mode box, draws texts and statistics, and turns clicks and keys into a
 * result. Show picks which of the two mode controls is current from fullscreen.
 */
#include "game/menus/GUIGameLogicWindow.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls.h"
#include "engine/core/MathConstants.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/ModelManager.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelRecord.h"
#include "framework/ScreenSettings.h"
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

constexpr const char* ShowStatistics = "d_show_statistics";

// Widens each byte to one UTF-16 unit, which is exact only for ASCII. The inputs here are decimal
// digits and a dash.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

GUIGameLogicWindow::GUIGameLogicWindow(Engine* engine, GameFramework::ProfileManagerBase* profileManager,
                                       GameData* gameDataIn, GUIMenuWindowManager* menuWindowManagerIn)
    : GUIGameLogicWindowBase(engine, profileManager), timerManager(engine->timerManager.get()),
      modelManager(engine->modelManager.get()), guiManager(engine->guiManager.get()), controls(engine->controls.get()),
      gameData(gameDataIn), menuWindowManager(menuWindowManagerIn)
{
    const Vector2 origin(0.0f, 0.0f);
    const Vector2 unit(1.0f, 1.0f);
    const Model* none = nullptr;
    // rootWindow holds the panel and the background, while statisticsWindow hangs directly under
    // gameObjectWindow, outside the root's subtree.
    rootWindow = guiManager->CreateWindow(0, origin, unit, none, gameData->gameObjectWindow);
    panelWindow = guiManager->CreateWindow(1, origin, unit, none, rootWindow);
    panelWindow->SetLevel(DrawLevel::LevelPanel);
    controlWindow = guiManager->CreateWindow(1, origin, unit, none, panelWindow);
    statisticsWindow = guiManager->CreateWindow(1, origin, unit, none, gameData->gameObjectWindow);
    statisticsWindow->SetLevel(DrawLevel::LevelStatistics);
    backgroundWindow = guiManager->CreateWindow(1, origin, unit, gameData->panelBackground, rootWindow);
    backgroundWindow->SetLevel(DrawLevel::LevelPanelBackground);
    // The scene's frame is chosen, never played: frame 1 opens the window the
    // statistics lines show through, frame 0 keeps it closed.
    if (AnimationControl* scene = menus::Animation(backgroundWindow))
    {
        scene->speed = 0.0f;
        scene->repeat = false;
    }

    const auto make = [&](std::uint32_t kind, const Model* appear, const Model* widget, const Model* hitArea,
                          const Model* textArea, GUIWindow* parent) {
        return std::make_unique<GUIControl>(engine, gameData, kind, appear, widget, hitArea, textArea, parent);
    };
    const GameData& d = *gameData;
    mainPanelControl = make(GUIControl::Button, d.panelMain, d.panelMain, nullptr, nullptr, panelWindow);
    menuControl = make(GUIControl::Button, d.panelMenuButton, d.buttonSmall, d.buttonSmallSelectionArea,
                       d.buttonSmallTextArea, controlWindow);
    minimizeControl = make(GUIControl::Button, d.panelMinimizeButton, d.buttonGameLogicMinimize,
                           d.buttonGameLogicMinimizeSelectionArea, d.buttonGameLogicMinimizeTextArea, controlWindow);
    // The two mode controls share the maximize widget and areas and differ only in their appear
    // model. They stay out of controlList, and Update updates only the current one.
    windowModeControl = make(GUIControl::CheckBox, d.panelMaximizeWindowButton, d.buttonGameLogicMaximize,
                             d.buttonGameLogicMaximizeSelectionArea, d.buttonGameLogicMaximizeTextArea, controlWindow);
    fullscreenModeControl =
        make(GUIControl::CheckBox, d.panelMaximizeFullscreenButton, d.buttonGameLogicMaximize,
             d.buttonGameLogicMaximizeSelectionArea, d.buttonGameLogicMaximizeTextArea, controlWindow);
    closeControl = make(GUIControl::Button, d.panelCloseButton, d.buttonGameLogicClose,
                        d.buttonGameLogicCloseSelectionArea, d.buttonGameLogicCloseTextArea, controlWindow);
    // Each title window is a child of controlWindow, placed at the position and size of its title
    // text-area model.
    levelTitleWindow = TitleWindow(d.panelLevelNameTitleTextArea);
    levelControl =
        make(GUIControl::Picture, d.panelLevelName, d.panelLevelName, nullptr, d.panelLevelNameTextArea, controlWindow);
    scoreTitleWindow = TitleWindow(d.panelScoreTitleTextArea);
    scoreControl = make(GUIControl::Picture, d.panelScore, d.panelScore, nullptr, d.panelScoreTextArea, controlWindow);
    // controlList drives Appear, color, Update and Disappear for the fixed controls; the mode
    // controls are handled apart through currentModeControl.
    controlList = {mainPanelControl.get(), menuControl.get(),  minimizeControl.get(),
                   closeControl.get(),     levelControl.get(), scoreControl.get()};
}

GUIGameLogicWindow::~GUIGameLogicWindow()
{
    // Controls are destroyed before the windows they sit in, and windows are released children
    // first: the title windows, then the background, up to rootWindow.
    controlList.clear();
    scoreControl.reset();
    levelControl.reset();
    closeControl.reset();
    fullscreenModeControl.reset();
    windowModeControl.reset();
    minimizeControl.reset();
    menuControl.reset();
    mainPanelControl.reset();
    for (GUIWindow* window : {scoreTitleWindow, levelTitleWindow, backgroundWindow, statisticsWindow, controlWindow,
                              panelWindow, rootWindow})
        guiManager->ReleaseWindow(window);
}

GUIWindow* GUIGameLogicWindow::TitleWindow(const Model* area)
{
    return guiManager->CreateWindow(1, GUIControl::GetModelPosition(area), GUIControl::GetModelSize(area),
                                    static_cast<const Model*>(nullptr), controlWindow);
}

// Takes a const member function pointer, so one helper answers both whether any control is
// appearing and whether any is visible. It checks both mode controls, not just the current one.
bool GUIGameLogicWindow::AnyControl(bool (GUIControl::*test)() const) const
{
    return std::any_of(controlList.begin(), controlList.end(), [&](const GUIControl* c) { return (c->*test)(); }) ||
           (windowModeControl.get()->*test)() || (fullscreenModeControl.get()->*test)();
}

void GUIGameLogicWindow::Show(GameFramework::GameLogicBase* gameLogicIn)
{
    GUIGameLogicWindowBase::Show(gameLogicIn);
    rootWindow->SetFlags(GUIWindow::FlagShown);
    shownGameLogic = gameLogicIn;
    shown = true;
    for (GUIControl* control : controlList)
        control->Appear();
    currentModeControl = fullscreen ? fullscreenModeControl.get() : windowModeControl.get();
    currentModeControl->Appear();
    // The box holds the inverse of fullscreen, so checked means windowed. Update reads it back the
    // same way when it is clicked.
    currentModeControl->checkBox->checked = !fullscreen;
    // Alpha starts at 0 and rises only after every control has finished appearing.
    color.a = 0.0f;
    SetActive(true);
}

void GUIGameLogicWindow::Hide()
{
    GUIGameLogicWindowBase::Hide();
    // Hide only clears the flags. The fade-out and the disappearing run over the following
    // Updates.
    shown = false;
    shownGameLogic = nullptr;
}

void GUIGameLogicWindow::SetActive(bool on)
{
    GUIGameLogicWindowBase::SetActive(on);
    menuControl->button->SetEnabled(on);
    closeControl->button->SetEnabled(on);
}

void GUIGameLogicWindow::Update()
{
    GUIGameLogicWindowBase::Update();
    const float dt = timerManager->frameTime;
    // Unless a mode change is under way, the box is forced back to the stored mode every frame.
    if (!config->GetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode) && currentModeControl != nullptr)
        currentModeControl->checkBox->checked = !fullscreen;
    // The fade-in runs at 4 per second: from 0 it reaches 1 after 0.25 s of frame time, for
    // example 15 frames at 60 fps.
    if (shown && !AnyControl(&GUIControl::IsAppearing))
        color.a = std::min(color.a + 4.0f * dt, 1.0f);

    // Sampled before the controls update, so a control that stops being visible during this frame
    // still counts below.
    const bool visibleBefore = AnyControl(&GUIControl::IsVisible);
    for (GUIControl* control : controlList)
    {
        control->color = color;
        control->Update();
    }
    if (currentModeControl != nullptr)
    {
        currentModeControl->color = color;
        currentModeControl->Update();
    }
    if (!shown)
    {
        const float before = color.a;
        // The fade-out runs at 8 per second, twice the fade-in, so from 1 it reaches 0 in 0.125 s.
        color.a = std::max(color.a - 8.0f * dt, 0.0f);
        // Disappear fires only on the frame alpha crosses below MathTolerance; later frames
        // already start below it.
        if (before > MathTolerance && color.a < MathTolerance)
        {
            for (GUIControl* control : controlList)
                control->Disappear();
            if (currentModeControl != nullptr)
                currentModeControl->Disappear();
        }
        if (visibleBefore || AnyControl(&GUIControl::IsVisible))
            rootWindow->ClearFlags(GUIWindow::FlagShown);
    }
    if ((rootWindow->flags & GUIWindow::FlagShown) == 0)
        return;

    if (minimizeControl->button->clicked)
        MinimizeWindow();
    if (currentModeControl != nullptr && currentModeControl->checkBox->clicked)
    {
        // fullscreen follows the inverted box, goes into the config's fullscreen value and is
        // saved. Clearing CommandWindowChangeMode lets the per-frame box reset take hold again.
        fullscreen = !currentModeControl->checkBox->checked;
        *videoFullscreen = fullscreen;
        config->Save();
        config->SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, false);
    }
    Texts();
    Statistics();
    Results();
}

void GUIGameLogicWindow::Texts()
{
    // The three titles are drawn before the guard, so they show even while no level or profile is
    // known.
    menuControl->widget->AddTextByKey(3, 1, Vector2(0.0f, 0.0f), color, "GAME_LOGIC_MENU");
    levelTitleWindow->AddTextByKey(6, 1, Vector2(0.0f, 0.0f), color, "GAME_LOGIC_LEVEL");
    scoreTitleWindow->AddTextByKey(6, 1, Vector2(0.0f, 0.0f), color, "GAME_LOGIC_SCORE");
    // A Hide in the frame of the Show has forgotten the level and the player.
    if (gameLogic == nullptr || profile == nullptr || gameLogic->GetLevelRecord() == nullptr)
        return;
    const GameFramework::LevelRecord& record = *gameLogic->GetLevelRecord();
    // Stage and level indices are zero-based, so stage 0, level 4 prints as 1-5.
    levelControl->widget->AddWideText(
        10, 6, Vector2(0.0f, 0.0f), color,
        Wide(std::to_string(record.stageIndex + 1) + "-" + std::to_string(record.levelIndex + 1)));
    scoreControl->widget->AddWideText(10, 6, Vector2(0.0f, 0.0f), color, Wide(std::to_string(GetTotalScore())));
}

void GUIGameLogicWindow::Statistics()
{
    const std::string value = config->GetValueText(ShowStatistics);
    // Any non-empty value other than 0 turns the overlay on, so 2 or yes enable it as well.
    const bool shown = !value.empty() && value != "0";
    if (AnimationControl* scene = menus::Animation(backgroundWindow))
        scene->time = shown ? 1.0f : 0.0f;
    if (!shown)
        return;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const GUITextManager& texts = *guiManager->GetTextManager();
    const std::pair<const char*, std::uint32_t> lines[] = {{"FPS", timerManager->fps},
                                                           {"MODELS_COUNT", modelManager->visibleModels},
                                                           {"TRIANGLES_COUNT", modelManager->triangles}};
    // The lines start at y 512 and step down 15: FPS at 512, the model count at 497 and triangles
    // at 482.
    float y = 512.0f;
    for (const auto& [key, count] : lines)
    {
        // Each label is looked up by key and followed by a colon, a space and the count, so an fps
        // of 60 ends in ": 60".
        statisticsWindow->AddWideText(0, 0, Vector2(8.0f, y), white,
                                      texts.GetText(key) + u": " + Wide(std::to_string(count)));
        y -= 15.0f;
    }
}

void GUIGameLogicWindow::Results()
{
    // Nothing answers while the panel is inactive; Show calls SetActive(true).
    if (!active)
        return;
    // These are tested in order, so when several fire in one frame the last wins: ESCAPE or the
    // menu button over SPACE or P, and those over the close button.
    if (closeControl->button->clicked)
        result = ScreenResult::ExitQuestion;
    if (controls->IsKeyPressed("SPACE") || controls->IsKeyPressed("P"))
        result = ScreenResult::Pause;
    if (controls->IsKeyPressed("ESCAPE") || menuControl->button->clicked)
        result = ScreenResult::LevelMenu;
}

} // namespace Mirabel
