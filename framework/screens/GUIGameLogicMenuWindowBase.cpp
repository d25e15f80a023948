/*
 * Keeps the in-game menu's fullscreen box and volumes over the engine's configuration and sound
 * controller: Show loads the box from the stored flag and rereads the volumes, ApplyFullscreen
 * writes a changed box back, and Hide saves the configuration and stores the volumes.
 */
#include "framework/screens/GUIGameLogicMenuWindowBase.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "framework/ScreenSettings.h"
#include "framework/SoundController.h"

namespace GameFramework
{

// engineIn, its config and soundControllerIn must be non-null; videoMode and videoFullscreen point
// into that configuration, so writes through them change it directly.
GUIGameLogicMenuWindowBase::GUIGameLogicMenuWindowBase(OrvaneEngine::Engine* engineIn,
                                                       SoundController* soundControllerIn,
                                                       ProfileManagerBase* profileManagerIn)
    : engine(engineIn), config(engineIn->config.get()), videoMode(&config->videoMode),
      videoFullscreen(&config->fullscreen), soundController(soundControllerIn), profileManager(profileManagerIn)
{
    soundVolume = soundController->GetSoundVolume();
    musicVolume = soundController->GetMusicVolume();
}

GUIGameLogicMenuWindowBase::~GUIGameLogicMenuWindowBase() = default;

void GUIGameLogicMenuWindowBase::Update()
{
    result = 0;
    ScreenSettings::FollowPendingFullscreen(*config, fullscreenBox);
}

void GUIGameLogicMenuWindowBase::Show()
{
    fullscreenBox = *videoFullscreen;
    soundVolume = soundController->GetSoundVolume();
    musicVolume = soundController->GetMusicVolume();
}

void GUIGameLogicMenuWindowBase::Hide()
{
    config->Save();
    ScreenSettings::StoreVolumes(*profileManager, *soundController);
}

void GUIGameLogicMenuWindowBase::ApplyFullscreen()
{
    // With no change nothing is saved and no window-mode command is set.
    if (*videoFullscreen == fullscreenBox)
        return;
    *videoFullscreen = fullscreenBox;
    config->Save();
    config->SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, false);
}

} // namespace GameFramework
