/*
 * Framework side of the in-level panel. Show takes the level and the current profile and copies
 * the window style. Update clears the result code and lets that copy follow a pending style
 * change. Hide forgets both pointers. The engine's config, its mode and fullscreen storage and the
 * window are looked up once, at construction.
 */
#include "framework/screens/GUIGameLogicWindowBase.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Window.h"
#include "framework/GameLogicBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScreenSettings.h"

namespace GameFramework
{

// engineIn and its config must be non-null here, since both are dereferenced at once to take the
// addresses of the config's fields.
GUIGameLogicWindowBase::GUIGameLogicWindowBase(OrvaneEngine::Engine* engineIn, ProfileManagerBase* profileManagerIn)
    : engine(engineIn), config(engineIn->config.get()), videoMode(&config->videoMode),
      videoFullscreen(&config->fullscreen), window(engineIn->window.get()), profileManager(profileManagerIn)
{
}

GUIGameLogicWindowBase::~GUIGameLogicWindowBase() = default;

void GUIGameLogicWindowBase::Update()
{
    result = 0;
    ScreenSettings::FollowPendingFullscreen(*config, fullscreen);
}

void GUIGameLogicWindowBase::Show(GameLogicBase* gameLogicIn)
{
    gameLogic = gameLogicIn;
    // Without a profile manager, or without a current profile, the panel holds no profile.
    profile = profileManager != nullptr ? profileManager->currentProfile : nullptr;
    fullscreen = *videoFullscreen;
}

void GUIGameLogicWindowBase::Hide()
{
    profile = nullptr;
    gameLogic = nullptr;
}

void GUIGameLogicWindowBase::SetActive(bool on)
{
    active = on;
}

std::uint32_t GUIGameLogicWindowBase::GetTotalScore() const
{
    // A missing level or profile counts as 0: level 150 with a game score of 1200 gives 1350, and
    // with no profile just 150.
    const std::uint32_t levelScore = gameLogic != nullptr ? gameLogic->GetScore() : 0;
    const std::uint32_t gameScore = profile != nullptr ? profile->score : 0;
    return levelScore + gameScore;
}

void GUIGameLogicWindowBase::MinimizeWindow()
{
    window->Minimize();
}

} // namespace GameFramework
