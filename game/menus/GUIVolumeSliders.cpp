/*
 * Maps the sound and music sliders to the controller's volumes: a volume from 0 to 1 becomes a
 * scroll position of volume × 1000, truncated. Place moves the sliders. Follow, called each frame,
 * writes back only changes beyond VolumeTolerance and keeps the test sound playing exactly while
 * the sound slider is dragged.
 */
#include "game/menus/GUIVolumeSliders.h"

#include "engine/gui/GUIScroll.h"
#include "framework/SoundController.h"
#include "game/controls/GUIControl.h"

#include <cmath>

namespace Mirabel
{

namespace
{

// A change of a thousandth or less is the slider resting on the volume it was given.
constexpr float VolumeTolerance = 0.001f;
constexpr float PositionsPerVolume = 1000.0f;

// Truncates: 0.4567 gives position 456.
std::uint32_t ToPosition(float volume)
{
    return static_cast<std::uint32_t>(volume * PositionsPerVolume);
}

float ToVolume(const GUIControl& slider)
{
    return static_cast<float>(slider.scroll->GetPosition()) / PositionsPerVolume;
}

} // namespace

void GUIVolumeSliders::Place(GUIControl& sound, GUIControl& music, float soundVolume, float musicVolume)
{
    sound.scroll->SetPosition(ToPosition(soundVolume));
    music.scroll->SetPosition(ToPosition(musicVolume));
}

void GUIVolumeSliders::Follow(GameFramework::SoundController& sounds, const GUIControl& sound, const GUIControl& music,
                              std::uint32_t testSound)
{
    const float soundVolume = ToVolume(sound);
    const float musicVolume = ToVolume(music);
    // A slider resting at 456 reads back 0.456; against a stored 0.4567 the gap is 0.0007, under
    // the tolerance, so the stored volume is kept.
    if (std::fabs(soundVolume - sounds.GetSoundVolume()) > VolumeTolerance)
        sounds.SetSoundVolume(soundVolume);
    if (std::fabs(musicVolume - sounds.GetMusicVolume()) > VolumeTolerance)
        sounds.SetMusicVolume(musicVolume);
    // Only the sound slider's drag decides the test sound; dragging the music slider neither
    // starts nor stops it.
    const bool dragging = sound.scroll->IsDragging();
    const bool testing = sounds.GetSoundState(testSound) == GameFramework::SoundController::Playing;
    if (dragging && !testing)
        sounds.PlaySound(testSound);
    else if (!dragging && testing)
        sounds.StopSound(testSound);
}

} // namespace Mirabel
