/*
 * Framework side of the options screen. The game's screen fills the mode list with BuildModeList
 * and writes modeIndex, fullscreenBox and colorDepth. Show loads those from the config's "v_mode"
 * and "v_fullscreen" and notes the volumes. Apply writes back what changed, flags a mode change,
 * saves the config and stores the volumes. Cancel puts back the noted volumes, while SetDefaults
 * sets the volumes live and leaves the config alone until Apply.
 */
#include "framework/screens/GUIOptionsWindowBase.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/StringFunctions.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScreenSettings.h"
#include "framework/SoundController.h"

#include <algorithm>

namespace GameFramework
{

using namespace OrvaneEngine;

GUIOptionsWindowBase::GUIOptionsWindowBase(Engine* engineIn, SoundController* soundControllerIn,
                                           ProfileManagerBase* profileManagerIn)
    : engine(engineIn), config(engineIn->config.get()), videoMode(&config->videoMode),
      videoFullscreen(&config->fullscreen), soundController(soundControllerIn), profileManager(profileManagerIn)
{
}

GUIOptionsWindowBase::~GUIOptionsWindowBase() = default;

void GUIOptionsWindowBase::Update()
{
    result = 0;
    ScreenSettings::FollowPendingFullscreen(*config, fullscreenBox);
}

void GUIOptionsWindowBase::Show()
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A "v_mode" size that is not in the list falls back to the default mode's index, and that one
    // falls back to 0.
    ParseVideoMode(*videoMode, &width, &height, &colorDepth);
    if (!FindModeIndex(width, height, &modeIndex))
        modeIndex = GetDefaultModeIndex();
    fullscreenBox = *videoFullscreen;
    // Cancel restores these, since the sliders change the volumes live.
    shownSoundVolume = soundController->GetSoundVolume();
    shownMusicVolume = soundController->GetMusicVolume();
}

void GUIOptionsWindowBase::Hide()
{
}

void GUIOptionsWindowBase::BuildModeList(std::uint32_t width, std::uint32_t height)
{
    // A size that is already listed is skipped, so feeding in every device mode gives no
    // duplicates.
    if (FindModeIndex(width, height, nullptr))
        return;
    auto entry = std::make_unique<VideoModeEntry>();
    // The text holds only the size, such as "1024x768"; Apply adds the depth.
    entry->text = UIntToString(width, 0) + "x" + UIntToString(height, 0);
    entry->width = width;
    entry->height = height;
    modes.push_back(std::move(entry));
    // Sorted by width, then height: 800x600, 1024x600, 1024x768. An insertion can shift the
    // entries after it, so an index taken earlier may name another size.
    std::stable_sort(modes.begin(), modes.end(), [](const auto& first, const auto& second) {
        return first->width != second->width ? first->width < second->width : first->height < second->height;
    });
}

bool GUIOptionsWindowBase::FindModeIndex(std::uint32_t width, std::uint32_t height, std::uint32_t* index) const
{
    for (std::uint32_t i = 0; i < modes.size(); ++i)
    {
        if (modes[i]->width == width && modes[i]->height == height)
        {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

std::uint32_t GUIOptionsWindowBase::GetDefaultModeIndex() const
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Only the default's size matters here; its depth is not read.
    ParseVideoMode(config->GetDefaultText("v_mode"), &width, &height, nullptr);
    std::uint32_t index = 0;
    return FindModeIndex(width, height, &index) ? index : 0;
}

void GUIOptionsWindowBase::SetDefaults()
{
    modeIndex = GetDefaultModeIndex();
    // Only the depth is taken from the default, since modeIndex already names its size.
    ParseVideoMode(config->GetDefaultText("v_mode"), nullptr, nullptr, &colorDepth);
    // The box is set to true directly and is not read from the default "v_fullscreen".
    fullscreenBox = true;
    soundController->SetSoundVolume(soundController->GetDefaultSoundVolume());
    soundController->SetMusicVolume(soundController->GetDefaultMusicVolume());
}

void GUIOptionsWindowBase::Cancel()
{
    soundController->SetSoundVolume(shownSoundVolume);
    soundController->SetMusicVolume(shownMusicVolume);
}

void GUIOptionsWindowBase::Apply()
{
    bool changed = false;
    // An index the game's screen left outside the list names no mode.
    if (modeIndex < modes.size())
    {
        // Entry "1024x768" with depth 32 gives "1024x768x32"; the stored text is lowered first, so
        // a difference in letter case alone is no change.
        const std::string text = modes[modeIndex]->text + "x" + UIntToString(colorDepth, 0);
        if (ToLower(*videoMode) != text)
        {
            *videoMode = text;
            changed = true;
        }
    }
    if (*videoFullscreen != fullscreenBox)
    {
        *videoFullscreen = fullscreenBox;
        changed = true;
    }
    // The mode change is requested only when the mode or the window style differs.
    if (changed)
        config->SetCommandFlag(ScreenSettings::CommandUpdateVideoMode, false);
    // The config is saved and the volumes stored even when nothing changed.
    config->Save();
    ScreenSettings::StoreVolumes(*profileManager, *soundController);
}

} // namespace GameFramework
