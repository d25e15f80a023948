/*
 * Test hooks around the real game. FlowGame overrides three Game handlers to record what the flow
 * tests read: upgrade results served, which own objects were missing and whether the welcome
 * window existed when the level-loading window was made, and a callback run inside each help
 * dispatch. FlowRun writes the data set into its program folder, starts the fake multimedia clock
 * at 100000 ms, and moves it 100 ms before each frame step. It also walks the menus by setting
 * window results and running dispatch passes.
 */
#include "tests/game/flow/FlowGame.h"

#include "framework/GameLogicBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/screens/GUIMainMenuWindowBase.h"
#include "framework/screens/GUIStartGameLogicWindowBase.h"
#include "framework/screens/GUIWelcomeWindowBase.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/game/GameDataSet.h"
#include "tests/support/level/LevelData.h"

#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>

namespace corvellan::test
{

namespace wt = win32::testing;

FlowGame::FlowGame() = default;

void FlowGame::OnUpgradeWindow()
{
    // The result is checked before Game's handler runs; only Back is counted.
    if (upgradeWindow->result == Mirabel::ScreenResult::Back)
        ++upgradeServed;
    Game::OnUpgradeWindow();
}

std::unique_ptr<GameFramework::GUILoadingWindowBase> FlowGame::CreateGameLogicLoadingWindow()
{
    // The list is cleared first, so it always reflects the latest call.
    ownObjectsMissingBeforeScreens.clear();
    for (const GameFramework::ScreenRow<Mirabel::Game>& row : OwnScreens().Rows())
    {
        // `made` reports whether the game already holds that row's object. Every row not yet made
        // is named for the test.
        if (!row.made(*this))
            ownObjectsMissingBeforeScreens.push_back(ScreenClassName(row));
    }
    // This is recorded before the base call creates the loading window.
    welcomeBeforeOwnObjects = welcomeWindow != nullptr;
    return Game::CreateGameLogicLoadingWindow();
}

void FlowGame::OnHelpWindow()
{
    Game::OnHelpWindow();
    // The callback runs after Game's handler and only when a test has set one.
    if (duringPass)
        duringPass();
}

std::string ScreenClassName(const GameFramework::ScreenRow<Mirabel::Game>& row)
{
    return ScreenClassName(row.screenClass());
}

std::string ScreenClassName(const std::type_info& screenClass)
{
    const char* mangled = screenClass.name();
    int status = 0;
    // Status 0 means success; on any failure the mangled name is returned instead. std::free of a
    // null result does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

FlowRun::FlowRun(bool levels)
{
    const std::string root = folders.program.Path();
    // The data set must be written before any game starts, or the run cannot go on.
    if (!GameDataSet::Write(root))
        throw std::runtime_error("the flow data set could not be written");
    if (levels)
    {
        // The level's data comes with an empty menu background list; the
        // menus keep the data set's.
        const std::string backgroundList = root + "/data/ui/menus/background/background.ini";
        // The background list is read before LevelData::Write replaces it with an empty one, then
        // written back.
        const std::string background = ReadFileText(backgroundList).value_or("");
        LevelData::Write(root, LevelDataOptions{});
        if (!WriteFileBytes(backgroundList, background))
            throw std::runtime_error("the flow background list could not be written");
        // Both stage lists hold one level, the LevelData puzzle, in the same text form.
        const std::string level = std::string("1\r\n") + LevelData::PuzzleName + " 60 90\r\n";
        if (!GameDataSet::WriteFile(root, "data/levels/stage0.ini", level) ||
            !GameDataSet::WriteFile(root, "data/levels/stage1.ini", level))
            throw std::runtime_error("the flow level lists could not be written");
    }
    // The fake clock is set before any game exists, so the game starts on a known time.
    wt::SetFakeMilliseconds(100000);
}

FlowRun::~FlowRun()
{
    // The game is destroyed before the timer is reset, so its shutdown still runs on the fake
    // clock.
    Stop();
    wt::ResetMultimediaTimer();
}

FlowGame& FlowRun::Start()
{
    game = std::make_unique<FlowGame>();
    return *game;
}

void FlowRun::Frame()
{
    // The clock moves first, so every step sees a full frame's 100 ms.
    wt::AdvanceFakeMilliseconds(FrameMilliseconds);
    game->FrameStep();
}

bool FlowRun::FramesUntil(const std::function<bool()>& condition, std::uint32_t frames)
{
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        // The condition is checked before each frame, so one that already holds costs no frame.
        // After `frames` frames it gets one last check.
        if (condition())
            return true;
        Frame();
    }
    return condition();
}

bool FlowRun::RunToMenus(bool profile)
{
    if (!game)
        Start();
    if (profile)
        game->profileManager->SetCurrentProfile(game->profileManager->CreateProfile(u"Ann"), true);
    const auto menuOpen = [this] {
        const auto* welcome = dynamic_cast<const Mirabel::GUIWelcomeWindow*>(game->welcomeWindow.get());
        const auto* main = dynamic_cast<const Mirabel::GUIMainMenuWindow*>(game->mainMenuWindow.get());
        return (welcome != nullptr && welcome->IsOpen()) || (main != nullptr && main->IsOpen());
    };
    // Whichever of the two menus is open ends the wait, within 2000 frames.
    return FramesUntil(menuOpen, 2000);
}

void FlowRun::Pass()
{
    game->DispatchWindowResults();
    game->ClearWindowResults();
}

bool FlowRun::OpenMap()
{
    // The reference cast throws if the main menu is not the game's class.
    const auto& main = dynamic_cast<const Mirabel::GUIMainMenuWindow&>(*game->mainMenuWindow);
    if (!FramesUntil([&main] { return main.IsOpen(); }, 300))
        return false;
    // Setting Play and running one pass has the game handle the menu's choice at once, without
    // waiting for a frame.
    game->mainMenuWindow->result = Mirabel::ScreenResult::Play;
    Pass();
    const auto& map = dynamic_cast<const Mirabel::GUIStartGameLogicWindow&>(*game->startGameLogicWindow);
    return FramesUntil([&map] { return map.IsOpen(); }, 300);
}

bool FlowRun::StartLevel()
{
    if (!OpenMap())
        return false;
    game->startGameLogicWindow->result = Mirabel::ScreenResult::Play;
    Pass();
    // The level counts as started once gameLogic exists, within 600 frames.
    return FramesUntil([this] { return game->gameLogic != nullptr; }, 600);
}

void FlowRun::Stop()
{
    game.reset();
}

} // namespace corvellan::test
