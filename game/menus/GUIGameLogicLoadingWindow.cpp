/*
 * Loads the level data in two phases spread over several Updates. Show arms the window and clears
 * printed. While the window is active and tokenFree is nonzero, each Update asks the menu window
 * manager for the LOADING text and raises printed once it is reported printed. The Update after
 * that runs the load. It loads the unicorn model when the record names the final level, then
 * answers Done. Hide disarms the window, so later Updates do nothing.
 */
#include "game/menus/GUIGameLogicLoadingWindow.h"

#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/data/LevelManager.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

GUIGameLogicLoadingWindow::GUIGameLogicLoadingWindow(OrvaneEngine::Engine* engine, LevelManager* levelManager,
                                                     GUIMenuWindowManager* menuWindowManager, GUIUnicorn* unicorn)
    : GUILoadingWindowBase(engine), menuWindowManager(menuWindowManager), levelManager(levelManager), unicorn(unicorn)
{
}

GUIGameLogicLoadingWindow::~GUIGameLogicLoadingWindow() = default;

void GUIGameLogicLoadingWindow::Show(GameFramework::DataKeeper* keeper)
{
    GUILoadingWindowBase::Show(keeper);
    active = true;
    printed = false;
}

void GUIGameLogicLoadingWindow::Hide()
{
    GUILoadingWindowBase::Hide();
    active = false;
}

void GUIGameLogicLoadingWindow::Update()
{
    GUILoadingWindowBase::Update();
    if (!active)
        return;
    // printed is tested before the text step, so the load runs on the Update after IsTextPrinted
    // first reports true, not in the same one.
    if (printed)
    {
        RunLoading();
        const auto* data = static_cast<const GameLogicData*>(GetDataKeeper());
        // A null keeper or a missing record skips the unicorn check but still answers Done.
        if (const GameLevelRecord* record = data != nullptr ? data->GetLevelRecord() : nullptr)
        {
            // Example: with 4 stages, a record at stageIndex 3 whose stage holds 6 levels loads
            // the unicorn only for levelIndex 5. The levels size test keeps the index in range.
            const std::size_t stage = record->stageIndex;
            // The ending needs the unicorn once the last level of the last stage is loaded.
            if (levelManager->stages.size() == stage + 1 && levelManager->levels.size() > stage &&
                levelManager->levels[stage].size() == record->levelIndex + 1)
                unicorn->LoadModel();
        }
        result = ScreenResult::Done;
    }
    if (menuWindowManager->tokenFree != 0)
    {
        menuWindowManager->SetTextKey("LOADING");
        if (menuWindowManager->IsTextPrinted())
            printed = true;
    }
}

} // namespace Mirabel
