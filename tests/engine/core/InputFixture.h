/*
 * Builds the services a window and input layer need (a log, file manager, config and timers over a
 * temporary folder) and, on request, a Window and a Controls_DI7 bound to them. SetUp and TearDown
 * reset the win32 and DirectInput test hooks, so hook state never carries from one test to the
 * next. A test calls MakeAll first, pushes keys with Key, runs Frame, inspects state, then calls
 * EndFrame. LogTexts reads back the texts the log has gathered.
 */
#pragma once

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Window.h"
#include "engine/core/dinput/Controls_DI7.h"
#include "platform/dinput/testing/DirectInputHooks.h"
#include "platform/win32/Messages.h"
#include "platform/win32/testing/DesktopHooks.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/LocaleHooks.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{

// How a test's window is made: the engine's arguments.
struct InputWindowOptions
{
    std::uint32_t width = 640;
    std::uint32_t height = 480;
    bool fullscreen = false;
    bool minimizeWhenInactive = true;
    bool center = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    win32::HWND parent = 0;
    std::uint32_t icon = 101;
};

// The services a window and the input layer are built on, over a fresh
// folder, with every platform hook reset around each test.
class InputFixture : public ::testing::Test
{
protected:
    using WindowOptions = InputWindowOptions;

    void SetUp() override
    {
        ResetHooks();
        log.ClearMessages();
        // Gives the timers a fixed 0.016 s frame time, so anything handed these timers sees the
        // same value on every run.
        timers.frameTime = 0.016f;
    }

    void TearDown() override
    {
        // Controls go first because MakeAll handed them the window's raw pointer, so the window
        // must outlive them.
        controls.reset();
        window.reset();
        // Resets the hooks again so anything a test set is not seen by the next test.
        ResetHooks();
    }

    static void ResetHooks()
    {
        win32::testing::ResetWindowHooks();
        win32::testing::ResetDesktopMode();
        win32::testing::ResetLocale();
        dinput::testing::ResetDirectInputHooks();
    }

    std::unique_ptr<OrvaneEngine::Window> MakeWindow(const WindowOptions& options)
    {
        // The title is fixed; every other constructor argument comes from the options.
        return std::make_unique<OrvaneEngine::Window>(&log, &config, "Test 1.03", options.parent, options.icon,
                                                      options.minimizeWhenInactive, options.width, options.height,
                                                      options.fullscreen, options.center, options.x, options.y);
    }

    // The window and buffered input, as the engine builds them.
    void MakeAll(const WindowOptions& options = WindowOptions{})
    {
        window = MakeWindow(options);
        // Requires window to be set already, because the controls are given its raw pointer.
        controls = std::make_unique<OrvaneEngine::Controls_DI7>(&log, &timers, &config, window.get(), true);
    }

    // Hands every queued message to its window procedure.
    static void Pump()
    {
        win32::MSG message{};
        // PM_REMOVE takes each message off the queue, so the loop ends once the queue is empty; a
        // null handle and zero filters accept messages for every window.
        while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE) != 0)
        {
            win32::TranslateMessage(&message);
            win32::DispatchMessageA(&message);
        }
    }

    // One frame as the engine runs it: messages, window, input; the caller
    // looks, then EndFrame.
    void Frame()
    {
        // Pumping first dispatches the messages queued by Key before the window and the controls
        // update.
        Pump();
        window->Update();
        controls->Update();
    }

    void EndFrame() { controls->EndFrame(); }

    void Key(const std::string& scancode, bool down, bool repeat = false)
    {
        // A fatal assertion in a void helper returns only from this helper, not from the test; the
        // scancode is printed on failure.
        ASSERT_TRUE(win32::testing::PushKey(window->handle, scancode, down, repeat)) << scancode;
    }

    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> texts;
        // GetMessageCount returns a signed count, hence the signed index and the cast back for
        // GetMessage.
        for (std::int32_t i = 0; i < log.GetMessageCount(); ++i)
            texts.push_back(log.GetMessage(static_cast<std::uint32_t>(i)).text);
        return texts;
    }

    std::string IniPath() const { return folder.Join("Test.ini"); }

    // The folder is the first member because files and config take its path in their initialisers,
    // and members are built in declaration order.
    TempFolder folder;
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), "Data"};
    OrvaneEngine::Config config{&log, &files, folder.Path(), "Test", false, "1024x768x32", false, false};
    OrvaneEngine::TimerManager timers;
    // Declared last, so even without TearDown the controls and then the window would be destroyed
    // before the services they point to.
    std::unique_ptr<OrvaneEngine::Window> window;
    std::unique_ptr<OrvaneEngine::Controls_DI7> controls;
};

} // namespace corvellan::test
