#pragma once

#include <cstdint>

namespace GameFramework
{
class SoundController;
}

namespace Mirabel
{

class GUIControl;

// The sound and music sliders of the options and of the menu over a level:
// a thousand steps from silent to full, with the volumes following them live.
class GUIVolumeSliders
{
public:
    // The sliders stand on the given volumes.
    static void Place(GUIControl& sound, GUIControl& music, float soundVolume, float musicVolume);
    // The controller takes the sliders' volumes, so that the player hears the
    // change; the test sound plays while the sound slider is dragged.
    static void Follow(GameFramework::SoundController& sounds, const GUIControl& sound, const GUIControl& music,
                       std::uint32_t testSound);
};

} // namespace Mirabel
