/*
 * Engine owns every service of the program through unique pointers. The constructor creates them
 * in dependency order, each taking raw pointers to those made before it, and ReleaseServices
 * destroys them in reverse. Update advances config, timers, window, input, GUI and the console.
 * Frame renders, optionally sleeps, presents, and handles the screenshot and changed-flag
 * bookkeeping. Exit and screenshot requests are passed as config command flags that other services
 * read.
 */
#include "engine/Engine.h"

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Window.h"
#include "engine/core/dinput/Controls_DI7.h"
#include "engine/gui/Console.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroupManager.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/dsound/SoundSystem_DS7.h"
#include "platform/win32/Com.h"
#include "platform/win32/Sleep.h"
#include "platform/win32/TickCount.h"

namespace OrvaneEngine
{

Engine::Engine(const EngineSettings& givenSettings)
{
    // Settings are copied so the engine owns them. An empty title is replaced by the engine's own
    // name and version 67, which GetFullName splits into 0 and 67.
    settings = std::make_unique<EngineSettings>(givenSettings);
    if (settings->title.empty())
    {
        settings->title = "Orvane Engine";
        settings->version = 67;
    }

    // CoUninitialize is called, in the catch below and in the destructor, only when this call
    // returned zero.
    comInitialized = win32::CoInitialize(nullptr) == 0;

    try
    {
        // The order matters: each service gets .get() of those before it, and .get() on a pointer
        // not yet made is null, so moving a line above one it uses hands it a null pointer.
        messageManager = std::make_unique<MessageManager>(settings->title, settings->logEnabled, settings->logReopen,
                                                          settings->logFolder, settings->logName);
        fileManager = std::make_unique<FileManager>(messageManager.get(), settings->rootFolder, settings->packFolder);
        timerManager = std::make_unique<TimerManager>();
        config = std::make_unique<Config>(messageManager.get(), fileManager.get(), settings->configFolder,
                                          settings->configName, settings->forceVideoMode, settings->videoMode,
                                          settings->forceFullscreen, settings->fullscreen);
        // The configuration is loaded before the video mode is parsed, so the window takes the
        // loaded or forced mode.
        config->Load();
        ParseVideoMode(config->videoMode, &windowWidth, &windowHeight, nullptr);
        window = std::make_unique<Window>(messageManager.get(), config.get(), GetFullName(), settings->parentWindow,
                                          settings->iconResource, settings->minimizeWhenInactive, windowWidth,
                                          windowHeight, config->fullscreen, settings->centerWindow,
                                          settings->windowPosition.x, settings->windowPosition.y);
        renderSystem = std::make_unique<RenderSystem_D3D7>(messageManager.get(), config.get(), window.get(),
                                                           settings->stencilBuffer, settings->allowLargeWindow);
        cameraManager = std::make_unique<CameraManager>(messageManager.get(), window.get(), renderSystem.get());
        lightManager = std::make_unique<LightManager>(messageManager.get(), renderSystem.get());
        shaderManager = std::make_unique<ShaderManager>(messageManager.get(), fileManager.get(), timerManager.get(),
                                                        config.get(), renderSystem.get());
        modelManager = std::make_unique<ModelManager>(messageManager.get(), fileManager.get(), timerManager.get(),
                                                      renderSystem.get(), cameraManager.get(), lightManager.get(),
                                                      shaderManager.get());
        spriteGroupManager = std::make_unique<SpriteGroupManager>(messageManager.get(), cameraManager.get(),
                                                                  shaderManager.get(), modelManager.get());
        particleSystemManager = std::make_unique<ParticleSystemManager>(
            messageManager.get(), fileManager.get(), timerManager.get(), shaderManager.get(), spriteGroupManager.get());
        screenCapture =
            std::make_unique<ScreenCapture>(messageManager.get(), fileManager.get(), config.get(), window.get());
        controls =
            std::make_unique<Controls_DI7>(messageManager.get(), timerManager.get(), config.get(), window.get(), true);
        // Sound is optional: without a device the program runs silent. The sound
        // system has logged its own lines; the engine adds none.
        try
        {
            // If SoundSystem_DS7 throws Error, soundManager is never made and both stay null. If
            // SoundManager throws, soundSystem stays set. Other exception types reach the outer
            // catch.
            soundSystem = std::make_unique<SoundSystem_DS7>(messageManager.get(), fileManager.get(), timerManager.get(),
                                                            config.get(), window.get(), settings->sound3D);
            soundManager = std::make_unique<SoundManager>(messageManager.get(), fileManager.get(), soundSystem.get());
        }
        catch (const Error&)
        {
        }
        // soundManager may be null here when sound failed.
        guiManager = std::make_unique<GUIManager>(messageManager.get(), fileManager.get(), window.get(),
                                                  timerManager.get(), cameraManager.get(), shaderManager.get(),
                                                  modelManager.get(), controls.get(), soundManager.get());
        SeedRandom(win32::GetTickCount());
    }
    catch (...)
    {
        // A throwing constructor never runs the destructor, so whatever was made is released here
        // in reverse order and COM is undone before the original exception is rethrown.
        ReleaseServices();
        settings.reset();
        if (comInitialized)
            win32::CoUninitialize();
        comInitialized = false;
        throw;
    }
}

// The config is saved first, while config and fileManager still exist.
Engine::~Engine()
{
    // Save reports a failed write in the log and returns normally.
    if (settings->saveConfigOnExit)
        config->Save();
    ReleaseServices();
    settings.reset();
    if (comInitialized)
        win32::CoUninitialize();
}

// Console goes first, since it is made last and holds pointers to the other services. Resetting an
// empty pointer does nothing, so this also serves a partly built engine.
void Engine::ReleaseServices()
{
    console.reset();
    guiManager.reset();
    soundManager.reset();
    soundSystem.reset();
    controls.reset();
    screenCapture.reset();
    particleSystemManager.reset();
    spriteGroupManager.reset();
    modelManager.reset();
    shaderManager.reset();
    lightManager.reset();
    cameraManager.reset();
    renderSystem.reset();
    window.reset();
    config.reset();
    timerManager.reset();
    fileManager.reset();
    messageManager.reset();
}

// Messages are cleared last, after every service has updated in this call.
void Engine::Update()
{
    config->Update();
    timerManager->Update();
    window->Update();
    controls->Update();
    guiManager->Update();
    if (console)
        console->Update();
    messageManager->ClearMessages();
}

void Engine::CreateConsole(const std::string& caption, const ShaderDescriptor* windowShader, std::uint32_t fontId,
                           char16_t caretCharacter, char16_t promptCharacter, char16_t markerCharacter,
                           const std::string& toggleKey, float alpha, float size, float speed)
{
    // A console made again replaces the old one, which must let go of its
    // variables before the new one binds them.
    console.reset();
    console = std::make_unique<Console>(
        messageManager.get(), timerManager.get(), config.get(), controls.get(), shaderManager.get(), guiManager.get(),
        caption, windowShader, fontId, caretCharacter, promptCharacter, markerCharacter, toggleKey, alpha, size, speed);
}

// Sound is refreshed only when present, since its creation may have failed in the constructor.
void Engine::Render()
{
    renderSystem->Refresh();
    cameraManager->Update();
    particleSystemManager->Update();
    spriteGroupManager->Update();
    guiManager->Render();
    lightManager->Update();
    shaderManager->Update();
    modelManager->Render();
    if (soundSystem)
        soundSystem->Refresh();
    if (soundManager)
        soundManager->Update(true);
}

// Sleeping comes between rendering and Present.
void Engine::Frame(std::uint32_t sleepTime)
{
    Render();
    if (sleepTime > 0)
        win32::Sleep(sleepTime);
    modelManager->Present();
    // PRINTSCRN sets the screenshot command flag before screenCapture->Update runs in this same
    // frame.
    if (controls->IsKeyPressed("PRINTSCRN"))
        config->SetCommandFlag("sc_take_screenshot", false);
    controls->EndFrame();
    screenCapture->Update();
    // Changed flags are cleared only after every service in this frame has seen them.
    config->ClearChangedFlags();
    // The line is logged on every frame while IsExiting holds.
    if (IsExiting())
        messageManager->Message("\nExiting...\n");
}

bool Engine::IsExiting() const
{
    // True when GetCommandFlag("exit") returns false, the state RequestExit sets with
    // SetCommandFlag("exit", false).
    return !config->GetCommandFlag("exit");
}

// The number argument is ignored.
void Engine::RequestExit(std::uint32_t)
{
    config->SetCommandFlag("exit", false);
}

std::string Engine::GetFullName() const
{
    // The version is split at 100: for example, 67 gives 0 before the dot and 67 after it, with 2
    // passed as IntToString's second argument.
    return settings->title + " " + IntToString(settings->version / 100, 0) + "." +
           IntToString(settings->version % 100, 2);
}

} // namespace OrvaneEngine
