/*
 * Runs the menu screens on a live engine driven by the harness's fake clock. Start sets the clock,
 * brings up the fixture's engine, and builds the sound controller. It then loads fonts, texts and
 * sounds from MenuData, or calls `loadAssets` in their place, builds the level and profile
 * managers, and optionally the background and its window manager. Update moves `clock` forward and
 * feeds the fake timer before updating the engine, the background, the manager, the extra updates
 * and the sounds. Stop and CloseBackground tear down in reverse order, so each object goes before
 * the ones whose pointers it was given.
 */
#include "tests/support/menus/MenuHarness.h"

#include "engine/Engine.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "framework/SoundController.h"
#include "game/data/GameData.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"

namespace corvellan::test
{

using namespace OrvaneEngine;

// `fixture` is declared before `data` in the class, so the fixture's folder exists when `data`
// takes its path.
MenuHarness::MenuHarness() : fixture(EngineFixture::Options{true}), data(fixture.folder.Path())
{
}

MenuHarness::~MenuHarness()
{
    Stop();
}

void MenuHarness::Stop()
{
    // A button left down would swallow the next engine's first press.
    if (mouse && mouse->IsDown())
        mouse->Button(false);
    // Dependents go first: the background and manager hold raw pointers to the sound controller,
    // level manager and profile manager, and all of them hold the engine, which `fixture.Stop`
    // ends last.
    mouse.reset();
    updates.clear();
    CloseBackground();
    profiles.reset();
    levels.reset();
    sounds.reset();
    fixture.Stop();
    engine = nullptr;
    win32::testing::ResetMultimediaTimer();
}

void MenuHarness::Start(bool withBackground)
{
    // The fake clock is set before the engine starts, so start-up already reads `clock` (100000 on
    // a fresh harness).
    win32::testing::SetFakeMilliseconds(clock);
    engine = &fixture.Start();
    engine->guiManager->SetScreenSize(800.0f, 600.0f);
    mouse.emplace(engine->window->handle, 600);
    // The game's own default volumes, music 0.16 and sound 0.7: with two
    // equal defaults a screen that mixed them up could not show it.
    sounds = std::make_unique<GameFramework::SoundController>(engine, 0.16f, 0.7f);
    if (loadAssets)
        loadAssets(*engine);
    else
    {
        // Ids 0 through MostFontId inclusive, eleven fonts, all load the same file; an id whose
        // CreateFont returns null keeps no glyph height.
        for (std::uint32_t id = 0; id <= MenuData::MostFontId; ++id)
            if (GUIFont* font = engine->guiManager->GetFontManager()->CreateFont(id, nullptr, MenuData::FontFile))
                font->glyphHeight = MenuData::GlyphHeight;
        engine->guiManager->GetTextManager()->LoadTexts(MenuData::TextsFile);
        for (const auto& [number, file] : MenuData::Sounds())
            sounds->AddSound(number, file, false, 1);
    }
    // The sound controller is built first because the profile manager and the background are
    // handed its pointer.
    levels = std::make_unique<Mirabel::LevelManager>(engine);
    profiles = std::make_unique<Mirabel::ProfileManager>(engine, sounds.get(), fixture.folder.Join("profiles"));
    if (withBackground)
        OpenBackground();
}

void MenuHarness::OpenBackground()
{
    // The background keeps the sound, level and profile pointers, so CloseBackground must run
    // before those are reset, as Stop does.
    background = std::make_unique<Mirabel::GUIBackgroundWindow>(engine, sounds.get(), levels.get(), profiles.get(),
                                                                MenuData::Language);
    manager = std::make_unique<Mirabel::GUIMenuWindowManager>(background.get());
}

void MenuHarness::CloseBackground()
{
    // The manager was built on the background's pointer, so it is reset before the background.
    manager.reset();
    background.reset();
    // Dropping the game resources here makes the next LoadGameData load them again for a new
    // background.
    gameData.reset();
}

Mirabel::GameData& MenuHarness::LoadGameData()
{
    // Loaded at most once per background; later calls return the same object.
    if (!gameData)
    {
        gameData = std::make_unique<Mirabel::GameData>(engine, MenuData::Language);
        gameData->Load();
    }
    return *gameData;
}

bool MenuHarness::RunStartUp(std::uint32_t milliseconds)
{
    background->active = true;
    // First stage: at most 400 frames, which at the default 50 ms is 20 s of fake time.
    if (!StepUntil([this] { return background->IsWaitingForGameData(); }, milliseconds, 400))
        return false;
    background->SetGameData(&LoadGameData());
    // Second stage: at most 100 frames until the manager's `tokenFree` is non-zero.
    return StepUntil([this] { return manager->tokenFree != 0; }, milliseconds, 100);
}

bool MenuHarness::StartMenus(std::uint32_t milliseconds)
{
    Start();
    // If RunStartUp fails, the short-circuit skips waiting for the panel; otherwise up to 10 more
    // frames (500 ms at 50 ms each).
    return RunStartUp(milliseconds) &&
           StepUntil([this] { return background->GetState() == Mirabel::GUIBackgroundWindow::PanelHidden; },
                     milliseconds, 10);
}

Mirabel::Profile& MenuHarness::MakeCurrentProfile(const std::u16string& name)
{
    // The profile uses the same "profiles" folder as the profile manager; it goes straight into
    // the list, and `currentProfile` is set by pointer.
    auto profile = std::make_unique<Mirabel::Profile>(engine, name, fixture.folder.Join("profiles"));
    Mirabel::Profile& made = *profile;
    profiles->profiles.push_back(std::move(profile));
    profiles->currentProfile = &made;
    return made;
}

void MenuHarness::Update(std::uint32_t milliseconds)
{
    // The clock moves before Engine::Update, so this frame's engine, windows and sounds all see
    // the new time.
    clock += milliseconds;
    win32::testing::SetFakeMilliseconds(clock);
    engine->Update();
    if (background)
        background->Update();
    if (manager)
        manager->Update();
    for (const std::function<void()>& update : updates)
        update();
    sounds->Update();
}

void MenuHarness::Render()
{
    engine->Frame(0);
}

void MenuHarness::Step(std::uint32_t milliseconds)
{
    Update(milliseconds);
    Render();
}

bool MenuHarness::StepUntil(const std::function<bool()>& condition, std::uint32_t milliseconds, std::uint32_t frames)
{
    // The condition is tested before each step, so one that already holds costs no frame. With
    // frames = 3 there are at most 3 steps and 4 tests; with 0 there is only the final test.
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        if (condition())
            return true;
        Step(milliseconds);
    }
    return condition();
}

std::vector<GUITextEntry> MenuHarness::TextEntries(const GUIWindow& window)
{
    std::vector<GUITextEntry> entries;
    for (std::uint32_t index = 0; index < window.GetTextEntryCount(); ++index)
        entries.push_back(window.GetTextEntry(index));
    return entries;
}

BackBuffer MenuHarness::Grab()
{
    // Camera, lights and shaders are brought up to date, then models are drawn, all without
    // Engine::Frame's present, so the back buffer still holds this render when it is read.
    engine->cameraManager->Update();
    engine->lightManager->Update();
    engine->shaderManager->Update();
    engine->modelManager->Render();
    BackBuffer buffer;
    buffer.Read(static_cast<RenderSystem_D3D7&>(*engine->renderSystem));
    return buffer;
}

void MenuHarness::MoveTo(std::int32_t x, std::int32_t y)
{
    mouse->MoveTo(x, y);
}

void MenuHarness::Press(bool down)
{
    mouse->Button(down);
}

void MenuHarness::Click(std::int32_t x, std::int32_t y)
{
    // Both button events are queued with no frame between them, so the next Update sees a full
    // click at (x, y).
    MoveTo(x, y);
    Press(true);
    Press(false);
}

void MenuHarness::Key(const std::string& scancodeName, bool down)
{
    win32::testing::PushKey(engine->window->handle, scancodeName, down);
}

void MenuHarness::Type(const std::string& utf8)
{
    win32::testing::PushText(engine->window->handle, utf8);
}

std::uint32_t MenuHarness::SoundState(std::uint32_t id) const
{
    return sounds->GetSoundState(id);
}

float MenuHarness::SoundLastStart(std::uint32_t id) const
{
    for (const auto& entry : sounds->GetSoundEntries())
        if (entry->id == id)
            return entry->lastStart;
    // -1 when no entry has this id; otherwise the first matching entry's start time.
    return -1.0f;
}

} // namespace corvellan::test
