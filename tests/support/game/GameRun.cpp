/*
 * Drives the whole game inside the loader's own Run loop, with a hook on the message pump.
 * CreateGame keeps a raw pointer to the ExposedGame that the loader owns, and lets its
 * after-update callback read the frame's texts. Each time the pump goes idle, OnPumpIdle moves the
 * fake clock on when a frame was presented, releases the keys held since the last frame, checks
 * the wall-clock limit and tries the next step. Frame lets a step run frames itself. Stop records
 * the first failure and asks the loop to quit.
 */
#include "tests/support/game/GameRun.h"

#include "engine/Engine.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "platform/win32/Messages.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/MessageBoxHooks.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "platform/win32/testing/PumpHooks.h"
#include "platform/win32/testing/TickCountHooks.h"
#include "tests/support/level/LevelScripts.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace corvellan::test
{

namespace wt = win32::testing;

// The tick count is fixed before any game is made, so the game reads Seed when it seeds its random
// numbers.
GameRun::GameRun(std::chrono::seconds limit_) : limit(limit_)
{
    wt::SetFixedTickCount(Seed);
}

// Removes every hook this run installed, so the next test starts with the real pump, timer and
// tick count.
GameRun::~GameRun()
{
    wt::ResetPumpHook();
    wt::ResetMultimediaTimer();
    wt::ResetTickCount();
}

// The raw pointer is taken before ownership moves into the loader's `game`, and it stays valid
// because moving a unique_ptr does not move the object. The callback reads the texts first, so
// beforeDraw can already see this frame's shownTexts.
void GameRun::CreateGame()
{
    auto made = std::make_unique<ExposedGame>();
    exposed = made.get();
    exposed->afterWindowUpdates = [this] {
        ReadShownTexts();
        if (beforeDraw)
            beforeDraw();
    };
    mouse = std::make_unique<LevelMouse>(*exposed->GetEngine());
    game = std::move(made);
}

// The mouse, built on the game's engine, goes first; exposed is cleared so OnPumpIdle and HasGame
// stop using the game before the base class destroys it.
void GameRun::DestroyGame()
{
    mouse.reset();
    exposed = nullptr;
    GameLoaderBase::DestroyGame();
}

// Cleared on every call, so shownTexts holds only the last frame's texts; showedUnknown is never
// cleared and so covers the whole run.
void GameRun::ReadShownTexts()
{
    shownTexts.clear();
    const OrvaneEngine::GUIManager& gui = *Engine().guiManager;
    const OrvaneEngine::GUITextManager& texts = *gui.GetTextManager();
    const auto read = [&](const OrvaneEngine::GUIWindow* window) {
        if (window == nullptr || !window->visible)
            return;
        for (std::uint32_t i = 0; i < window->GetTextEntryCount(); ++i)
        {
            const OrvaneEngine::GUITextEntry& entry = window->GetTextEntry(i);
            // A keyed entry is looked up by its key and number, so the text compared is the one
            // the manager would print.
            const std::u16string& text = entry.fromKey ? texts.GetText(entry.key, entry.keyNumber) : entry.text;
            shownTexts.push_back({text, entry.fontId});
            showedUnknown = showedUnknown || shownTexts.back().text == u"UNKNOWN";
        }
    };
    for (const OrvaneEngine::GUIWindow* window : gui.GetWindows().GetObjects())
        read(window);
    // Buttons are read as windows too, with the same visibility check.
    for (const OrvaneEngine::GUIButton* button : gui.GetButtons().GetObjects())
        read(button);
}

// A negative fontId matches any font: Shows(u"1-1") matches in any font, while Shows(u"1-1", 3)
// matches only font 3.
bool GameRun::Shows(const std::u16string& text, std::int64_t fontId) const
{
    for (const ShownText& shown : shownTexts)
        if (shown.text == text && (fontId < 0 || shown.fontId == fontId))
            return true;
    return false;
}

// Steps run strictly in the order they were added; returning *this lets the calls be chained.
GameRun& GameRun::Then(std::string name, std::function<bool()> ready, std::function<void()> act)
{
    steps.push_back({std::move(name), std::move(ready), std::move(act)});
    return *this;
}

// The counter is shared so that copies of the check keep one count. It counts checks of done, not
// presents: with frames = 5, `again` runs on the 1st, 6th, 11th failing check, and so on. The step
// has no act.
GameRun& GameRun::Repeat(std::string name, std::function<bool()> done, std::function<void()> again,
                         std::uint32_t frames)
{
    auto count = std::make_shared<std::uint32_t>(0);
    return Then(std::move(name), [done = std::move(done), again = std::move(again), frames, count] {
        if (done())
            return true;
        if ((*count)++ % frames == 0)
            again();
        return false;
    });
}

// lastPresents is taken now, so only frames presented after Play started move the clock; Run
// blocks until the program's loop ends.
void GameRun::Play()
{
    start = std::chrono::steady_clock::now();
    wt::SetFakeMilliseconds(clock);
    lastPresents = d3d7::testing::GetPresentCount();
    wt::SetPumpHook([this] { OnPumpIdle(); });
    Run();
    wt::ResetPumpHook();
}

// Throws before the game exists and after it is destroyed, so a step that runs at the wrong moment
// fails by its message.
ExposedGame& GameRun::Game() const
{
    if (exposed == nullptr)
        throw std::logic_error("game run: no game");
    return *exposed;
}

OrvaneEngine::Engine& GameRun::Engine() const
{
    return *Game().GetEngine();
}

// Once the limit has passed, the result stays true even if it is checked again.
bool GameRun::TimeSpent()
{
    if (!timedOut && std::chrono::steady_clock::now() - start > limit)
        timedOut = true;
    return timedOut;
}

// Only the first reason is kept and traced. The quit is pushed once; if the push fails, a later
// Stop tries again.
void GameRun::Stop(const std::string& reason)
{
    if (failure.empty())
    {
        failure = reason;
        if (exposed != nullptr)
            trace += "stopped (" + reason + ") with open: " + exposed->OpenScreens() + "\n";
    }
    if (!quitPushed)
        quitPushed = wt::PushQuit();
}

// Called on every idle of the pump, which can happen many times per presented frame.
void GameRun::OnPumpIdle()
{
    // One frame was presented since the last call: the clock moves one step.
    // The loading screens' own polling presents nothing and moves nothing.
    const std::uint32_t presents = d3d7::testing::GetPresentCount();
    if (presents != lastPresents)
    {
        lastPresents = presents;
        // With no frameStep, each present adds FrameMilliseconds: 100000 becomes 100100, then
        // 100200, and so on.
        clock += frameStep ? frameStep() : FrameMilliseconds;
        wt::SetFakeMilliseconds(clock);
        ++frames;
        // Keys pressed by Key are released only after a frame has been presented, so that frame
        // sees them held down.
        if (exposed != nullptr)
            for (const std::string& key : std::exchange(keysDown, {}))
                wt::PushKey(Engine().window->handle, key, false);
    }
    if (TimeSpent())
    {
        Stop("time limit");
        return;
    }
    // After a failure no further step runs; at most one step fires on each idle.
    if (exposed == nullptr || !failure.empty() || next >= steps.size())
        return;
    try
    {
        if (!steps[next].ready())
            return;
        // next is advanced before act runs, so an act that throws is never run again; the
        // exception becomes the run's failure through Stop.
        const Step& step = steps[next++];
        trace += step.name + " @" + std::to_string(frames) + " frames, " + std::to_string(Seconds()) + " s\n";
        if (step.act)
            step.act();
    }
    catch (const std::exception& error)
    {
        Stop(error.what());
    }
}

// Runs a frame synchronously, outside the loader's loop. lastPresents is updated afterwards so
// OnPumpIdle does not count this present again and move the clock a second time.
void GameRun::Frame(std::uint32_t milliseconds)
{
    if (TimeSpent())
        throw std::runtime_error("time limit");
    clock += milliseconds;
    wt::SetFakeMilliseconds(clock);
    win32::MSG message{};
    while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE))
    {
        win32::TranslateMessage(&message);
        win32::DispatchMessageA(&message);
    }
    Game().FrameStep();
    lastPresents = d3d7::testing::GetPresentCount();
    ++frames;
}

// The release is queued in OnPumpIdle after the next presented frame.
void GameRun::Key(const std::string& scancodeName)
{
    if (!wt::PushKey(Engine().window->handle, scancodeName, true))
        throw std::runtime_error("game run: key " + scancodeName + " not queued");
    keysDown.push_back(scancodeName);
}

void GameRun::Type(const std::string& utf8)
{
    if (!wt::PushText(Engine().window->handle, utf8))
        throw std::runtime_error("game run: text not queued");
}

// Example: a widget at (100,50) of size (40,20) gives (120,60). With a custom hit rect of origin
// (5,5) and size (10,10), the corner becomes (105,55) and the centre (110,60).
OrvaneEngine::Vector2 GameRun::HitCentre(const OrvaneEngine::GUIWindow& widget)
{
    OrvaneEngine::Vector2 corner = widget.GetAbsolutePosition();
    OrvaneEngine::Vector2 extent = widget.size;
    if (widget.customHitRect)
    {
        corner += widget.hitRectOrigin;
        extent = widget.hitRectSize;
    }
    return OrvaneEngine::Vector2(corner.x + extent.x * 0.5f, corner.y + extent.y * 0.5f);
}

void GameRun::Click(const OrvaneEngine::GUIWindow& widget)
{
    Click(HitCentre(widget));
}

// Move, press and release are all given at once through the level mouse.
void GameRun::Click(const OrvaneEngine::Vector2& point)
{
    Mouse().MoveTo(point);
    Mouse().Button(0, true);
    Mouse().Button(0, false);
}

LevelMouse& GameRun::Mouse()
{
    if (!mouse)
        throw std::logic_error("game run: no game");
    return *mouse;
}

BackBuffer GameRun::Grab() const
{
    // The picture read is this render's own, from its clear of the whole
    // picture on, so it is drawn in full whatever the drawing seam: the
    // frames presented before it need fill nothing, and a run under the seam
    // reads real pixels.
    const d3d7::testing::DrawingSeam inFull{d3d7::testing::Drawing::InFull};
    // The camera, light and shader managers are updated before the models render, so the picture
    // uses this moment's view and lighting.
    OrvaneEngine::Engine& engine = Engine();
    engine.cameraManager->Update();
    engine.lightManager->Update();
    engine.shaderManager->Update();
    engine.modelManager->Render();
    BackBuffer buffer;
    buffer.Read(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*engine.renderSystem));
    return buffer;
}

// The parts are joined with ": ", so step "level shown" with failure "time limit" gives "level
// shown: time limit".
std::string GameRun::Pending() const
{
    std::string text = next < steps.size() ? steps[next].name : "";
    if (!failure.empty())
        text += (text.empty() ? "" : ": ") + failure;
    // A fatal error ends the game through the loader, which tells the player.
    for (const wt::MessageBoxCall& box : wt::GetMessageBoxCalls())
        text += (text.empty() ? "" : ": ") + box.caption + ": " + box.text;
    return text;
}

// Measured from the start of Play, on the steady clock.
double GameRun::Seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace corvellan::test
