/*
 * Builds the stage map window and runs it each frame, while the markers, totems, preview and mini
 * game have member functions of their own. Show reads the caller code: for Tutorial, NextLevel,
 * Restart, and Continue with a game in progress, it returns before opening anything, and the next
 * Update at once answers Play and clears the code. Otherwise Show resets the markers, totems and
 * intro, and may start the mini game. Update then runs the mini game, fades the map's own controls
 * in through ownColor, colours the totems, turns clicks into results and lastly updates the
 * markers.
 */
#include "game/menus/GUIStartGameLogicWindow.h"

#include "engine/Engine.h"
#include "engine/core/MathConstants.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/GameData.h"
#include "game/data/GameMode.h"
#include "game/level/MiniGame.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GameScreenCodes.h"
#include "tools/GUIDoubleClickDetecter.h"

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Multiplies component by component; for example, a window alpha of 0.5 times an ownColor alpha of
// 0.4 gives 0.2.
Color Times(const Color& a, const Color& b)
{
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

} // namespace

GUIStartGameLogicWindow::GUIStartGameLogicWindow(Engine* engine, GameFramework::SoundController* soundController,
                                                 GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                                 LevelManager* levelManagerIn,
                                                 GameFramework::ProfileManagerBase* profileManagerIn,
                                                 GUIGameCompleteEffect* effectIn, GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, LargeFrame, parent),
      messageManager(engine->messageManager.get()), fileManager(engine->fileManager.get()),
      levelManager(levelManagerIn), profileManager(profileManagerIn), effect(effectIn)
{
    miniGame = std::make_unique<MiniGame>(engine, soundController, levelManager, gameData, menuWindowManager,
                                          frameControl.get());
    mapControl = std::make_unique<GUIControl>(engine, gameData, GUIControl::Picture, gameData->stageMap,
                                              gameData->stageMap, nullptr, gameData->stageMap, frameWindow);
    const GUIMenuButtons::Models small = GUIMenuButtons::Small(*gameData);
    // The back button goes through the shared helper, which also checks its clicks and draws its
    // label; the start button is built directly from the same small models.
    backControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->largeWindowButtons[0], small);
    startControl = std::make_unique<GUIControl>(engine, gameData, GUIControl::Button, gameData->largeWindowButtons[1],
                                                small.widget, small.hitArea, small.textArea, frameWindow);
    relaxControl = std::make_unique<GUIControl>(engine, gameData, GUIControl::CheckBox, gameData->relaxCheckBox,
                                                gameData->checkBox, gameData->checkBox, nullptr, frameWindow);
    for (const Model* model : {gameData->stageMap, gameData->largeWindowButtons[1], gameData->relaxCheckBox})
    {
        // These controls fade with their colour alone and never play an appear animation.
        if (menus::FrameCount(model) > 1)
            messageManager->Warning("A stage map control model has an animation of " +
                                    std::to_string(menus::FrameCount(model)) + " frames, which is not played");
    }
    // This must come before LoadMap, which hands detecter.get() and mapControl's widget to every
    // marker it creates.
    detecter = std::make_unique<GameTools::GUIDoubleClickDetecter>(engine);
    LoadMap();
    CreateTotems();
    // CreateTotems needs frameWindow from the base, and Show may change the title later.
    SetTitle("START_GAME_TITLE");
}

GUIStartGameLogicWindow::~GUIStartGameLogicWindow()
{
    elements.clear();
    // The totem windows come from guiManager->CreateWindow rather than from owning pointers, so
    // they are handed back here one by one.
    for (std::uint32_t s = 0; s < Totems; ++s)
    {
        guiManager->ReleaseWindow(frontTotems[s]);
        guiManager->ReleaseWindow(backTotems[s]);
    }
}

// backControl is left out because GUIMenuButtons colours it and checks its clicks.
std::array<GUIControl*, 3> GUIStartGameLogicWindow::OwnControls() const
{
    return {mapControl.get(), startControl.get(), relaxControl.get()};
}

void GUIStartGameLogicWindow::Show(std::uint32_t callerCodeIn)
{
    GUIStartGameLogicWindowBase::Show(callerCodeIn);
    profile = profileManager->currentProfile;
    if (callerCode == GameMapCaller::Tutorial || callerCode == MapCaller::NextLevel || callerCode == MapCaller::Restart)
        return;
    // The relax box is enabled only for a new game, or for Continue without a game in progress,
    // which then opens the map as a plain call with code 0.
    bool relax = callerCode == MapCaller::NewGame;
    if (callerCode == MapCaller::Continue)
    {
        if (profile != nullptr && profile->gameInProgress)
            return;
        callerCode = 0;
        relax = true;
    }
    relaxControl->enabled = relax ? 1 : 0;
    relaxControl->checkBox->SetEnabled(relax);
    // After a stage's last level, the mini game starts for the stage just finished.
    if (callerCode == MapCaller::NextStage)
    {
        SetTitle("MINI_GAME_TITLE");
        miniGame->Start(MiniGameStage());
    }
    else
        SetTitle("START_GAME_TITLE");
    SetOpen(true);
    // A zero alpha hides the map's own controls until Update raises it, either at once or through
    // FadeInAfterMiniGame.
    ownColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    // With no profile the markers keep their old states.
    if (profile != nullptr)
        SetMapPosition(profile->nextStage, profile->nextLevel);
    ResetTotems();
    for (const auto& element : elements)
    {
        element->SetAlpha(0.0f);
        if (callerCode == MapCaller::NextStage)
            element->Lock();
    }
    // The box shows checked for any mode other than Arcade, and unchecked when there is no
    // profile.
    relaxControl->checkBox->checked = profile != nullptr && profile->mode != GameMode::Arcade;
    // Restarts the preview of the way ahead from time zero.
    introRunning = true;
    introClock = 0.0f;
    effectShown = false;
}

void GUIStartGameLogicWindow::Hide()
{
    GUIStartGameLogicWindowBase::Hide();
    SetOpen(false);
}

void GUIStartGameLogicWindow::Update()
{
    GUIStartGameLogicWindowBase::Update();
    // These are the callers that Show let through without opening the map.
    if (callerCode == MapCaller::Continue || callerCode == GameMapCaller::Tutorial ||
        callerCode == MapCaller::NextLevel || callerCode == MapCaller::Restart)
    {
        result = ScreenResult::Play;
        callerCode = 0;
        return;
    }
    const float alphaBefore = color.a;
    // fullyOpen holds only if the alpha is near 1 both before and after the window update, so the
    // frame in which a fade starts does not count.
    bool fullyOpen = color.a + MathTolerance > 1.0f;
    GUIMenuWindow::Update();
    fullyOpen = fullyOpen && color.a + MathTolerance > 1.0f;
    const float dt = timerManager->frameTime;

    // The mini game updates even when the frame is hidden, before the visibility check.
    UpdateMiniGame();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;

    bool gameComplete = false;
    if (!miniGame->running)
    {
        // With no mini game running, the controls show at once and the totems drift towards the
        // completed count.
        ownColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        FollowCompletedStages(dt);
    }
    else
        gameComplete = FadeInAfterMiniGame(dt, fullyOpen);

    for (GUIControl* control : OwnControls())
    {
        control->color = Times(color, ownColor);
        if (control == startControl.get() && gameComplete)
            control->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        control->Update();
    }

    if (gameComplete)
        UpdateEnding();
    ColourTotems();

    // The controls Disappear only on the frame where a closing window's alpha drops below
    // tolerance, so this happens once per close.
    if (!IsOpen() && alphaBefore > MathTolerance && color.a < MathTolerance)
        for (GUIControl* control : OwnControls())
            control->Disappear();

    if (GUIMenuButtons::Clicked(*this, *backControl))
        result = ScreenResult::Back;
    if (GUIMenuButtons::Clicked(*this, *startControl))
        result = callerCode == MapCaller::NewGame ? GameScreenResult::Tutorial : ScreenResult::Play;
    // A click on the relax box saves the new mode at once, but only while the map is open and has
    // a profile.
    if (IsOpen() && relaxControl->checkBox->clicked && profile != nullptr)
    {
        profile->mode = relaxControl->checkBox->checked ? GameMode::Relax : GameMode::Arcade;
        profile->Save();
    }
    Labels();
    detecter->Update();
    // This runs last, so a marker double-click overrides a result set above.
    UpdateElements(fullyOpen, gameComplete);
}

void GUIStartGameLogicWindow::Labels()
{
    GUIMenuButtons::Label(*this, *backControl, "BACK");
    // The start text uses the combined colour so it fades with its button; its wording depends on
    // whether the mini game was shown.
    if (startControl->widget != nullptr)
        startControl->widget->AddTextByKey(3, GUIMenuButtons::LabelFont, Vector2(0.0f, 0.0f), Times(color, ownColor),
                                           callerCode == MapCaller::NextStage ? "START_GAME_CONTINUE"
                                                                              : "START_GAME_START");
    // The relax label is drawn only while the box is enabled, and only with the frame colour.
    if (relaxControl->enabled != 0)
        frameWindow->AddTextByKey(0, GUIMenuButtons::LabelFont, Vector2(195.0f, 23.0f), color, "START_GAME_RELAX_MODE",
                                  -1, 0.0f, 19.0f);
}

} // namespace Mirabel
