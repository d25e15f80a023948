/*
 * Waits, one Update at a time, until the background asks for game data. In that Update it runs the
 * load, gives the loaded GameData first to the cursor effects and then to the background, and
 * answers Done.
 */
#include "game/menus/GUIGameLoadingWindow.h"

#include "game/data/GameData.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameCursor.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

GUIGameLoadingWindow::GUIGameLoadingWindow(OrvaneEngine::Engine* engine, GUIGameCursor* cursor,
                                           GUIBackgroundWindow* background)
    : GUILoadingWindowBase(engine), cursor(cursor), background(background)
{
}

GUIGameLoadingWindow::~GUIGameLoadingWindow() = default;

void GUIGameLoadingWindow::Update()
{
    GUILoadingWindowBase::Update();
    if (!background->IsWaitingForGameData())
        return;
    RunLoading();
    auto* gameData = static_cast<GameData*>(GetDataKeeper());
    cursor->CreateEffects(*gameData);
    background->SetGameData(gameData);
    result = ScreenResult::Done;
}

} // namespace Mirabel
