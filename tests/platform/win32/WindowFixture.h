/*
 * SetUp resets the window hooks, empties the record and registers the class, whose procedure
 * passes each message on to the default procedure after recording it. Make creates windows and
 * keeps each one that succeeds, so TearDown can destroy them before it unregisters the class.
 * TearDown then resets the window, desktop and locale hooks. Pump drains the queue through the
 * recording procedure, and ReceivedOf filters the record by message.
 */
#pragma once

#include "platform/win32/Messages.h"
#include "platform/win32/WindowCalls.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/testing/DesktopHooks.h"
#include "platform/win32/testing/LocaleHooks.h"
#include "platform/win32/testing/WindowHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvellan::test
{

// A registered class whose procedure records every message it is handed,
// and helpers to make windows of it and to pump the queue.
class WindowFixture : public ::testing::Test
{
protected:
    static constexpr const char* Class = "Window fixture class";

    void SetUp() override
    {
        win32::testing::ResetWindowHooks();
        received.clear();
        win32::WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Record;
        windowClass.hInstance = win32::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = Class;
        ASSERT_NE(win32::RegisterClassA(&windowClass), 0);
    }

    void TearDown() override
    {
        // Windows go first, since a class with a living window cannot be unregistered.
        for (const win32::HWND window : windows)
            win32::DestroyWindow(window);
        windows.clear();
        win32::UnregisterClassA(Class, win32::GetModuleHandleA(nullptr));
        win32::testing::ResetWindowHooks();
        win32::testing::ResetDesktopMode();
        win32::testing::ResetLocale();
    }

    win32::HWND Make(std::uint32_t style = win32::WS_CAPTION, std::int32_t x = 10, std::int32_t y = 20,
                     std::int32_t width = 640, std::int32_t height = 480, win32::HWND parent = 0)
    {
        const win32::HWND window = win32::CreateWindowExA(0, Class, "Fixture", style, x, y, width, height, parent,
                                                          nullptr, win32::GetModuleHandleA(nullptr), nullptr);
        // A failed creation returns 0 and is not kept, so TearDown never destroys it.
        if (window != 0)
            windows.push_back(window);
        return window;
    }

    // Dispatches every queued message (the recorded procedure sees them).
    static void Pump()
    {
        win32::MSG message{};
        // PM_REMOVE takes each message off the queue, so the loop ends once the queue is empty.
        while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE) != 0)
        {
            win32::TranslateMessage(&message);
            win32::DispatchMessageA(&message);
        }
    }

    static win32::LRESULT Record(win32::HWND window, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam)
    {
        received.push_back(win32::MSG{window, message, wParam, lParam, 0, {0, 0}});
        // Passing the message on keeps its default handling alongside the record.
        return win32::DefWindowProcA(window, message, wParam, lParam);
    }

    // The messages received of one kind, in order.
    static std::vector<win32::MSG> ReceivedOf(win32::UINT message)
    {
        std::vector<win32::MSG> out;
        for (const win32::MSG& m : received)
            if (m.message == message)
                out.push_back(m);
        return out;
    }

    // Static because Record is a plain procedure with no fixture to reach; it is shared by every
    // test and emptied only in SetUp, so tests clear it themselves between steps.
    static inline std::vector<win32::MSG> received;
    std::vector<win32::HWND> windows;
};

} // namespace corvellan::test
