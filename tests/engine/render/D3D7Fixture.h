/*
 * Provides the Direct3D 7 render system built the way the engine builds it. D3D7 and desktop test
 * state are reset around each test, and log helpers search what creation wrote. Create sets the
 * video mode and fullscreen flag in config, opens the window on first use and constructs
 * RenderSystem_D3D7. MachineOnDesktop returns an adjusted copy of the default machine description.
 */
#pragma once

// The Direct3D 7 render system on a real window and a real GL context
// (llvmpipe when headless), with the drawing stand-in's test hooks.

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Window.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/win32/testing/DesktopHooks.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/LogEntries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{

class D3D7Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3d7::testing::ResetAll();
        win32::testing::ResetDesktopMode();
        log.ClearMessages();
    }

    void TearDown() override
    {
        // Any exception from destroying the render system is swallowed, so the window and the test
        // hooks are still reset.
        try
        {
            renderSystem.reset();
        }
        catch (...)
        {
        }
        window.reset();
        d3d7::testing::ResetAll();
        win32::testing::ResetDesktopMode();
    }

    // The stand-in's own machine on a desktop of this size.
    static d3d7::MachineDescription MachineOnDesktop(std::uint32_t width, std::uint32_t height, std::uint32_t bits = 32)
    {
        // Copies the default machine. at(0) throws if it has no adapter.
        d3d7::MachineDescription machine = d3d7::testing::GetDefaultMachine();
        machine.adapters.at(0).desktop = win32::DesktopMode{width, height, bits, 60};
        for (d3d7::DisplayModeDescription& mode : machine.adapters.at(0).modes)
            mode.refreshRate = 60;
        return machine;
    }

    void OpenWindow(bool fullscreen)
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Only width and height are read from the mode; the bits are not.
        OrvaneEngine::ParseVideoMode(config.videoMode, &width, &height, nullptr);
        window = std::make_unique<OrvaneEngine::Window>(&log, &config, "Render test", 0, 0, false, width, height,
                                                        fullscreen, true, 0, 0);
    }

    // The window and the render system as the engine builds them.
    void Create(const std::string& mode, bool fullscreen, bool stencilBuffer = false, bool allowLargeWindow = false)
    {
        config.videoMode = mode;
        config.fullscreen = fullscreen;
        // The window is made only once, so later Create calls reuse it with the fullscreen state
        // it was opened with.
        if (!window)
            OpenWindow(fullscreen);
        // Clearing the log here leaves only the render system's creation messages to check.
        log.ClearMessages();
        renderSystem = std::make_unique<OrvaneEngine::RenderSystem_D3D7>(&log, &config, window.get(), stencilBuffer,
                                                                         allowLargeWindow);
    }

    // The text of every log entry of the frame list, in order, each without
    // its trailing newline.
    std::vector<std::string> Entries(std::uint32_t level) const { return LogLines(log, level); }

    bool HasEntry(std::uint32_t level, const std::string& part) const
    {
        for (const std::string& text : Entries(level))
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::size_t CountEntries(std::uint32_t level, const std::string& part) const
    {
        std::size_t count = 0;
        for (const std::string& text : Entries(level))
            count += text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    // folder and log come before files and config, which are built from them.
    TempFolder folder;
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), "Data"};
    OrvaneEngine::Config config{&log, &files, folder.Path(), "Test", false, "1024x768x32", false, false};
    std::unique_ptr<OrvaneEngine::Window> window;
    std::unique_ptr<OrvaneEngine::RenderSystem_D3D7> renderSystem;
};

} // namespace corvellan::test
