/*
 * Sets up the framework's application for this game. The constructor passes company, title and
 * version to GameBase, turns default mip mapping off, then initializes. The start-up overrides
 * call the base first where they extend it. They then add a fixed video mode and icon, two camera
 * variables bound to the configuration, a check for the language's font list, the per-screen
 * texts, and the interface sounds, music and game sounds. The destructor frees the game's own
 * objects in a set order.
 */
#include "game/Game.h"

#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "framework/LanguageManager.h"
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GUIUpgradeWindow.h"

namespace Mirabel
{

using namespace OrvaneEngine;
using namespace GameFramework;

namespace
{

constexpr std::uint32_t IconResource = 101;

} // namespace

Game::Game(const std::string& company, const std::string& title, std::uint32_t version)
    : GameBase(company, title, version)
{
    // Descriptors made from now on default to no mip maps.
    SetDefaultMipMapping(false);
    // Called only after the mip-map default is set, so everything Initialize builds gets that
    // default.
    Initialize();
}

Game::~Game()
{
    tutorialWindow.reset();
    relaxWindow.reset();
    introductionWindow.reset();
    upgradeWindow.reset();
    unicorn.reset();
    gameCompleteEffect.reset();
    menuWindowManager.reset();
    // The menu background goes last: every other object released here was built with it or with
    // its top window.
    menuBackground.reset();
}

void Game::FillEngineSettings(EngineSettings& settings)
{
    GameBase::FillEngineSettings(settings);
    settings.videoMode = "1024x768x32";
    settings.iconResource = IconResource;
}

void Game::RegisterConsoleVariables()
{
    GameBase::RegisterConsoleVariables();
    config->RegisterVariable("g_camera_type", ConfigVariable::TypeUInt, false, true, &cameraType, "1", false);
    config->RegisterVariable("g_camera_value", ConfigVariable::TypeFloat, false, true, &cameraValue, "1", false);
}

void Game::LoadFonts()
{
    const std::string listName = "data\\ui\\fonts\\" + languageManager->GetLanguage()->code + ".ini";
    if (!fileManager->Exists(listName))
        messageManager->Fatal("The game's data was not found: " + listName + " is missing. Reinstall the game.");
    GameBase::LoadFonts();
}

void Game::LoadTexts()
{
    GameBase::LoadTexts();
    for (const char* name : ScreenTexts)
        LoadTextFile(name);
}

void Game::LoadSounds()
{
    for (const GuiSoundFile& sound : GuiSoundFiles)
        guiSoundManager->AddSound(sound.event, FindSoundFile("menu", sound.name));
    soundController->ApplySoundVolume();
    // Each track's id is its index in GameMusic::Tracks, which is the id PlayMusic later takes.
    for (std::uint32_t track = 0; track < std::size(GameMusic::Tracks); ++track)
        soundController->AddMusic(track, FindSoundFile("music", GameMusic::Tracks[track]), true);
    for (const GameSoundFile& sound : GameSoundFiles)
        soundController->AddSound(sound.id, FindSoundFile(sound.group, sound.name), sound.looping, 1);
}

float Game::GetDefaultMusicVolume()
{
    return 0.16f;
}

float Game::GetDefaultSoundVolume()
{
    return 0.7f;
}

} // namespace Mirabel
