/*
 * Exercises the Win32 window wrapper through the WindowTest fixture, whose hooks under
 * win32::testing push events, keys and desktop modes and refuse chosen platform calls. Each test
 * builds a window with MakeOnly, feeds it events or messages, runs Pump and sometimes
 * Window::Update, then reads the window's fields, the config values and command flags, the ini
 * file and the log. A test sets a command flag before the step, and the window asks for something
 * by clearing that flag. Loops that build several windows reset the pointer between cases, and
 * some also reset the hooks.
 */
#include "engine/core/Error.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/WindowCalls.h"
#include "platform/win32/WindowClass.h"
#include "tests/engine/core/InputFixture.h"
#include "tests/support/common/FileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace OrvaneEngine;
namespace wt = win32::testing;

namespace
{

// Both queries are true when the named command flag reads false, because the window asks for an
// exit or a mode change by clearing that flag.
class WindowTest : public corvellan::test::InputFixture
{
protected:
    // Replaces the fixture's window; the default options give the caption, icon and centring that
    // later tests check.
    void MakeOnly(const WindowOptions& options = WindowOptions{}) { window = MakeWindow(options); }
    bool ExitRequested() const { return !config.GetCommandFlag("exit"); }
    bool ModeChangeRequested() const { return !config.GetCommandFlag("v_window_change_mode"); }
};

// Three ways of closing are tried, each on a fresh window: after a Pump the exit must be requested
// while the platform window still exists, so the window asks to exit but does not destroy itself.
TEST_F(WindowTest, CloseRequestsExitAndKeepsTheWindow)
{
    const struct
    {
        const char* name;
        bool (*push)(win32::HWND);
    } cases[] = {
        {"close box", [](win32::HWND w) { return wt::PushWindowEvent(w, wt::WindowEvent::Close); }},
        {"quit", [](win32::HWND) { return wt::PushQuit(); }},
        {"Alt+F4", [](win32::HWND w) { return wt::PushKey(w, "Left Alt", true) && wt::PushKey(w, "F4", true); }},
    };
    for (const auto& c : cases)
    {
        // Set before the window is built, so a cleared flag afterwards can only come from this
        // case's push.
        config.SetCommandFlag("exit", true);
        MakeOnly();
        // ASSERT stops the test if the hook refused to queue the event, since a Pump would then
        // test nothing.
        ASSERT_TRUE(c.push(window->handle)) << c.name;
        Pump();
        EXPECT_TRUE(ExitRequested()) << c.name;
        EXPECT_TRUE(win32::IsWindow(window->handle)) << c.name;
        // Destroying the window and clearing the hooks keeps one case's events and state out of
        // the next.
        window.reset();
        wt::ResetWindowHooks();
    }
}

// Minimise and restore only flip the minimized field, except that a restore while fullscreen also
// clamps the gamma settings; maximise on a windowed window becomes a saved fullscreen request
// rather than a maximised window.
TEST_F(WindowTest, MinimiseRestoreAndMaximiseFollowTheSystemCommands)
{
    MakeOnly();
    wt::PushWindowEvent(window->handle, wt::WindowEvent::Minimized);
    Pump();
    EXPECT_TRUE(window->minimized);

    // Fullscreen with a brightness of 3 lets the restore show the clamp: 3 comes back as the upper
    // bound 2.
    config.fullscreen = true;
    config.brightness = 3.0f;
    wt::PushWindowEvent(window->handle, wt::WindowEvent::Restored);
    Pump();
    EXPECT_FALSE(window->minimized);
    EXPECT_FLOAT_EQ(config.brightness, 2.0f) << "a restore while fullscreen clamps the gamma settings";

    // The maximise box of a windowed window asks for fullscreen and saves it.
    config.fullscreen = false;
    wt::PushWindowEvent(window->handle, wt::WindowEvent::Maximized);
    Pump();
    EXPECT_TRUE(config.fullscreen);
    EXPECT_TRUE(ModeChangeRequested());
    // The request is saved at once; value_or turns a missing file into empty text, which then
    // fails the find.
    EXPECT_NE(corvellan::test::ReadFileText(IniPath()).value_or("").find("v_fullscreen 1"), std::string::npos);
    // The platform window must not be left maximised by the maximise event it turned into a
    // request.
    EXPECT_FALSE(wt::IsWindowMaximized(window->handle));

    // In fullscreen it does nothing.
    config.SetCommandFlag("v_window_change_mode", true);
    // Flag set back and ini removed, so a second request or save would show up as a cleared flag
    // or a new file.
    std::remove(IniPath().c_str());
    wt::PushWindowEvent(window->handle, wt::WindowEvent::Maximized);
    Pump();
    EXPECT_TRUE(config.fullscreen);
    EXPECT_FALSE(ModeChangeRequested());
    EXPECT_FALSE(corvellan::test::ReadFileText(IniPath()).has_value());
}

// Run once with minimizeWhenInactive on and once off: losing the focus makes the window inactive
// after Update either way, but it is minimised only when the option is set, checked in the
// window's field and in the platform state.
TEST_F(WindowTest, FocusDecidesActivityAndMinimising)
{
    for (const bool minimizeWhenInactive : {true, false})
    {
        WindowOptions options;
        options.minimizeWhenInactive = minimizeWhenInactive;
        MakeOnly(options);
        EXPECT_TRUE(window->IsActive()) << "focused until it first loses the focus";
        wt::PushWindowEvent(window->handle, wt::WindowEvent::FocusLost);
        Pump();
        window->Update();
        EXPECT_FALSE(window->IsActive());
        // The minimise is checked only after another Pump, so it is expected through the queue
        // after Update.
        Pump();
        EXPECT_EQ(window->minimized, minimizeWhenInactive);
        EXPECT_EQ(wt::IsWindowMinimized(window->handle), minimizeWhenInactive);

        // Gaining the focus makes the window active again without an Update.
        wt::PushWindowEvent(window->handle, wt::WindowEvent::FocusGained);
        Pump();
        EXPECT_TRUE(window->IsActive());
        window.reset();
        wt::ResetWindowHooks();
    }
}

// Calls the window procedure directly with messages that must be answered without side effects:
// the listed system commands and WM_SYSCHAR return 0, WM_SETCURSOR returns 1, no exit is requested
// and no key is queued.
TEST_F(WindowTest, MessagesTheSystemNeverSendsHere)
{
    MakeOnly();
    const struct
    {
        win32::UINT message;
        win32::WPARAM wParam;
        win32::LRESULT result;
    } cases[] = {
        {win32::WM_SYSCOMMAND, win32::SC_TASKLIST, 0},
        {win32::WM_SYSCOMMAND, win32::SC_SCREENSAVE, 0},
        {win32::WM_SYSCOMMAND, win32::SC_HOTKEY, 0},
        {win32::WM_SYSCOMMAND, win32::SC_MONITORPOWER + 2, 0},
        {win32::WM_SYSCHAR, 'x', 0},
        {win32::WM_SETCURSOR, 0, 1},
    };
    // The message and wParam are streamed so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(Window::HandleMessage(window.get(), window->handle, c.message, c.wParam, 0), c.result)
            << c.message << " " << c.wParam;
    EXPECT_FALSE(ExitRequested());
    EXPECT_EQ(window->GetQueuedKeyCount(), 0u) << "a system character is no typed key";
}

// Each expected origin is half the difference between desktop and window, truncated toward zero:
// (800 - 1024) / 2 = -112 and (600 - 768) / 2 = -84; (800 - 1025) / 2 = -112.5 gives -112; a
// window larger than the desktop gets a negative origin.
TEST_F(WindowTest, WindowedWindowIsCentredOnTheDesktop)
{
    const struct
    {
        std::uint32_t desktopWidth, desktopHeight, width, height;
        std::int32_t x, y;
    } cases[] = {
        {800, 600, 1024, 768, -112, -84},
        {1024, 768, 800, 600, 112, 84},
        {800, 600, 1025, 600, -112, 0},
    };
    for (const auto& c : cases)
    {
        // Set before each window, so centring uses that case's desktop size.
        wt::SetDesktopMode(win32::DesktopMode{c.desktopWidth, c.desktopHeight, 32, 60});
        WindowOptions options;
        options.width = c.width;
        options.height = c.height;
        MakeOnly(options);
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(wt::GetPlatformWindowRect(window->handle, x, y, w, h));
        EXPECT_EQ(x, c.x) << c.width << " on " << c.desktopWidth;
        EXPECT_EQ(y, c.y) << c.height << " on " << c.desktopHeight;
        // The platform rectangle keeps the requested size in each case, so only the origin moves.
        EXPECT_EQ(static_cast<std::uint32_t>(w), c.width);
        EXPECT_EQ(static_cast<std::uint32_t>(h), c.height);
        window.reset();
    }
    // With center off, x and y from the options are used as they stand.
    WindowOptions placed;
    placed.center = false;
    placed.x = 33;
    placed.y = 44;
    MakeOnly(placed);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    wt::GetPlatformWindowRect(window->handle, x, y, w, h);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 44);
}

// SetMode restyles the same HWND: fullscreen is topmost with a client area of the requested width,
// and windowed again is centred on the 1024 x 768 desktop, (1024 - 640) / 2 = 192 and (768 - 480)
// / 2 = 144.
TEST_F(WindowTest, SetModeSwitchesStylesInPlace)
{
    wt::SetDesktopMode(win32::DesktopMode{1024, 768, 32, 60});
    MakeOnly();
    const win32::HWND handle = window->handle;
    EXPECT_FALSE(wt::IsWindowTopmost(handle));
    // A gamma below range shows that the switch to fullscreen applies the clamp, bringing it to 0.
    config.gamma = -1.0f;

    window->SetMode(800, 600, true, 1024, 768);
    EXPECT_TRUE(wt::IsWindowFullscreen(handle));
    EXPECT_TRUE(wt::IsWindowTopmost(handle));
    EXPECT_EQ(window->width, 800u);
    EXPECT_EQ(window->height, 600u);
    EXPECT_TRUE(window->fullscreen);
    EXPECT_FLOAT_EQ(config.gamma, 0.0f);
    win32::RECT client{};
    win32::GetClientRect(handle, &client);
    EXPECT_EQ(client.right, 800);

    window->SetMode(640, 480, false, 1024, 768);
    EXPECT_EQ(window->handle, handle) << "the same window throughout";
    EXPECT_FALSE(wt::IsWindowFullscreen(handle));
    EXPECT_FALSE(wt::IsWindowTopmost(handle));
    EXPECT_FALSE(window->fullscreen);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    wt::GetPlatformWindowRect(handle, x, y, w, h);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 144);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// ApplyGamma clamps brightness, contrast and gamma into 0..2 in the config itself; NaN ends at 0
// and infinity at 2, so non-finite input still leaves the settings in range.
TEST_F(WindowTest, GammaSettingsAreClampedInPlace)
{
    MakeOnly();
    const struct
    {
        float value;
        float clamped;
    } cases[] = {{-1.0f, 0.0f}, {3.0f, 2.0f}, {1.5f, 1.5f}, {NAN, 0.0f}, {INFINITY, 2.0f}};
    for (const auto& c : cases)
    {
        config.brightness = c.value;
        config.contrast = c.value;
        config.gamma = c.value;
        window->ApplyGamma();
        EXPECT_FLOAT_EQ(config.brightness, c.clamped) << c.value;
        EXPECT_FLOAT_EQ(config.contrast, c.clamped) << c.value;
        EXPECT_FLOAT_EQ(config.gamma, c.clamped) << c.value;
        // Contrast and gamma get the same input in each case, so their stored texts must match
        // after the clamp.
        EXPECT_EQ(config.GetValueText("v_gamma"), config.GetValueText("v_contrast"));
    }
}

// The code page is selected first because the caption is converted from it; the one byte given to
// SetCaption comes back as two bytes in the title.
TEST_F(WindowTest, CaptionIconAndCursor)
{
    ASSERT_TRUE(wt::SelectCodePage(1252));
    MakeOnly();
    EXPECT_EQ(wt::GetWindowTitle(window->handle), "Test 1.03");
    window->SetCaption("Corvellan \xE9");
    EXPECT_EQ(wt::GetWindowTitle(window->handle), "Corvellan \xC3\xA9");
    EXPECT_EQ(wt::GetWindowIconId(window->handle), 101u);

    // LoadCursor gives a handle that SetCursor makes current, read back by its resource id.
    window->SetCursor(window->LoadCursor(107));
    EXPECT_EQ(wt::GetCurrentCursorId(), 107u);
    // Another cursor shows up; the window's own comes back when the mouse enters.
    win32::SetCursor(window->LoadCursor(106));
    wt::PushWindowEvent(window->handle, wt::WindowEvent::Enter);
    // Changed after the Enter event is queued but before Pump, so the cursor shown is the one the
    // window holds when the event is handled, not when it was pushed.
    window->cursor = window->LoadCursor(1000);
    Pump();
    EXPECT_EQ(wt::GetCurrentCursorId(), 1000u) << "entering the window shows the window's cursor";
    window.reset();

    // An icon id of 0 leaves the window with no icon.
    WindowOptions noIcon;
    noIcon.icon = 0;
    MakeOnly(noIcon);
    EXPECT_EQ(wt::GetWindowIconId(window->handle), 0u);
}

// Creation and destruction log their steps in a fixed order, teardown releasing the device
// context, then the window, then the class; afterwards no window exists and video is not started.
TEST_F(WindowTest, LogsItsLifeAndLeavesNothingBehind)
{
    MakeOnly();
    window.reset();
    const std::vector<std::string> expected = {
        " \n",
        "Window creation:\n",
        "...Registering the window class...\n",
        "...Creating a device context...\n",
        "\nWindow destroying:\n",
        "...Releasing device context...\n",
        "...Releasing window...\n",
        "...Unregistering class...\n",
    };
    EXPECT_EQ(LogTexts(), expected);
    EXPECT_EQ(wt::GetWindowCount(), 0u);
    EXPECT_FALSE(wt::IsVideoStarted());
}

// Each creation step is refused in turn: MakeOnly must throw a FatalError with the step's text,
// log that text after the abort prefix as the last line, and undo the steps already done.
TEST_F(WindowTest, RefusedStepsAreFatalAndLeaveNothingBehind)
{
    const struct
    {
        wt::WindowCall call;
        const char* text;
    } cases[] = {
        {wt::WindowCall::RegisterClass, "Failed to register the window class"},
        {wt::WindowCall::CreateWindow, "Failed to create window"},
        {wt::WindowCall::GetDC, "Failed to create a device context"},
    };
    for (const auto& c : cases)
    {
        wt::SetRefused(c.call, true);
        // Cleared so LogTexts().back() can only come from this attempt.
        log.ClearMessages();
        try
        {
            MakeOnly();
            // Reached only if no FatalError was thrown.
            ADD_FAILURE() << c.text;
        }
        catch (const FatalError& error)
        {
            EXPECT_EQ(error.GetText(), c.text);
        }
        EXPECT_EQ(LogTexts().back(), std::string("PROGRAM ABORTING: ") + c.text + "\n");
        EXPECT_EQ(wt::GetWindowCount(), 0u) << c.text;
        EXPECT_FALSE(wt::IsVideoStarted()) << c.text;
        // Lifted again so the next case and the closing loop can create windows.
        wt::SetRefused(c.call, false);
    }
    // Two windows one after the other both work.
    for (int i = 0; i < 2; ++i)
    {
        // After the refused attempts, two windows in a row still build with a handle and a device
        // context.
        MakeOnly();
        EXPECT_NE(window->handle, 0u);
        EXPECT_NE(window->deviceContext, nullptr);
        window.reset();
    }
}

// Alt and Return held over five frames toggle fullscreen once: the first frame clears the
// mode-change flag, the test sets it back, and no later frame clears it again.
TEST_F(WindowTest, AltEnterTogglesOncePerPress)
{
    MakeOnly();
    config.fullscreen = false;
    Key("Left Alt", true);
    Key("Return", true);
    for (int frame = 0; frame < 5; ++frame)
    {
        Pump();
        window->Update();
        if (frame == 0)
        {
            EXPECT_TRUE(ModeChangeRequested());
            // Set back so the check after the loop shows whether a held key asked a second time.
            config.SetCommandFlag("v_window_change_mode", true);
        }
    }
    EXPECT_TRUE(config.fullscreen) << "five frames held toggle once";
    EXPECT_FALSE(ModeChangeRequested());
    EXPECT_NE(corvellan::test::ReadFileText(IniPath()).value_or("").find("v_fullscreen 1"), std::string::npos);

    // Releasing Return and pressing it again counts as a new press and toggles back to windowed.
    Key("Return", false);
    Pump();
    window->Update();
    Key("Return", true);
    Pump();
    window->Update();
    window->Update();
    EXPECT_FALSE(config.fullscreen) << "a new press toggles back";
}

// A window under a host ignores its fullscreen option, the minimise and maximise system commands
// and SetMode, takes the host's size, counts as active only through the host, and asks to exit
// once the host is gone.
TEST_F(WindowTest, ChildFollowsItsHost)
{
    // The host is a plain window with the default procedure, at 50, 60 and 320 x 200, whose size
    // the child takes.
    win32::WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = &win32::DefWindowProcA;
    hostClass.lpszClassName = "Host class";
    ASSERT_NE(win32::RegisterClassA(&hostClass), 0);
    const win32::HWND host = win32::CreateWindowExA(0, "Host class", "Host", win32::WS_CAPTION, 50, 60, 320, 200, 0,
                                                    nullptr, win32::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, 0u);

    WindowOptions options;
    options.parent = host;
    options.fullscreen = true;
    MakeOnly(options);
    EXPECT_FALSE(window->fullscreen);
    EXPECT_EQ(window->width, 320u);
    EXPECT_EQ(window->height, 200u);
    // ancestors holds the host as its only entry; IsActive checks the focus against this chain.
    ASSERT_EQ(window->ancestors.size(), 1u);
    EXPECT_EQ(window->ancestors[0], host);
    EXPECT_TRUE(window->IsActive()) << "the focus is on the host";
    win32::SetFocus(window->handle);
    // Focus on the child itself does not count as active.
    EXPECT_FALSE(window->IsActive()) << "only the host and its ancestors count";
    win32::SetFocus(host);

    // Posted rather than sent, so they are handled during Pump; neither minimises the child nor
    // asks for fullscreen.
    win32::PostMessageA(window->handle, win32::WM_SYSCOMMAND, win32::SC_MINIMIZE, 0);
    win32::PostMessageA(window->handle, win32::WM_SYSCOMMAND, win32::SC_MAXIMIZE, 0);
    Pump();
    EXPECT_FALSE(window->minimized);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_FALSE(ModeChangeRequested());
    window->SetMode(800, 600, true, 1024, 768);
    EXPECT_EQ(window->width, 320u) << "the host decides the size";

    window->Update();
    EXPECT_FALSE(ExitRequested());
    // With the host destroyed, the next Update notices and clears the exit flag.
    win32::DestroyWindow(host);
    window->Update();
    EXPECT_TRUE(ExitRequested()) << "the host is gone";
    window.reset();
    // Unregistering succeeds only once no window of the class is left.
    EXPECT_TRUE(win32::UnregisterClassA("Host class", win32::GetModuleHandleA(nullptr)));
}

} // namespace
