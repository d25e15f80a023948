/*
 * Wraps the sound controller's play, stop and looping calls behind a check of the sound's state,
 * so a sound already playing is not restarted, and an idle one is neither stopped nor has its
 * looping ended.
 */
#include "game/level/LevelSoundSwitch.h"

#include "framework/SoundController.h"

namespace Mirabel
{

bool IsSoundPlaying(const GameFramework::SoundController& sounds, std::uint32_t id)
{
    return sounds.GetSoundState(id) == GameFramework::SoundController::Playing;
}

void StartSoundIfIdle(GameFramework::SoundController& sounds, std::uint32_t id)
{
    if (!IsSoundPlaying(sounds, id))
        sounds.PlaySound(id);
}

void StopSoundIfPlaying(GameFramework::SoundController& sounds, std::uint32_t id)
{
    if (IsSoundPlaying(sounds, id))
        sounds.StopSound(id);
}

void LoopSoundIfIdle(GameFramework::SoundController& sounds, std::uint32_t id)
{
    if (IsSoundPlaying(sounds, id))
        return;
    // Looping is set before the start, so the sound loops from its first pass.
    sounds.SetSoundLooping(id, true);
    sounds.PlaySound(id);
}

void EndSoundLoop(GameFramework::SoundController& sounds, std::uint32_t id)
{
    if (IsSoundPlaying(sounds, id))
        sounds.SetSoundLooping(id, false);
}

} // namespace Mirabel
