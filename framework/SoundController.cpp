/*
 * Plays music tracks on numbered channels with fades, and sound effects from pools of instances
 * keyed by id. The two volumes are config variables bound directly to musicVolume and soundVolume,
 * so the console can change them without calling a setter. Update therefore compares them each
 * frame with the values last applied, and it advances every fade. A track's sound volume is
 * fadeLevel times masterLevel, and masterLevel follows the music volume. Every sound of the
 * manager that is not a track gets the sound volume. The channels map holds raw pointers into the
 * music entries, which the vectors own until destruction.
 */
#include "framework/SoundController.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

#include <cmath>

namespace GameFramework
{

namespace
{

// Used for registration, for the default getters and for unbinding in the destructor.
const char* const musicVolumeName = "g_music_volume";
const char* const soundVolumeName = "g_sound_volume";

// Two starts of one effect closer than this are one start.
constexpr float shortestRestart = 0.02f;
// How fast a track gives way to another on its channel.
constexpr float replacedTrackRate = 1.0f;

// Anything not a number counts as silence.
float ClampVolume(float volume)
{
    // Examples: 1.5 gives 1, -0.2 gives 0 and 0.4 stays 0.4; a NaN fails both comparisons and
    // gives 0.
    if (volume > 1.0f)
        return 1.0f;
    return volume >= 0.0f ? volume : 0.0f;
}

} // namespace

SoundController::SoundController(OrvaneEngine::Engine* engine, float defaultMusicVolume, float defaultSoundVolume)
    : config(engine->config.get()), soundManager(engine->soundManager.get()), timerManager(engine->timerManager.get())
{
    using OrvaneEngine::ConfigVariable;
    // The config writes straight into the field whose address it is given; the default is stored
    // as text with six digits.
    config->RegisterVariable(musicVolumeName, ConfigVariable::TypeFloat, false, true, &musicVolume,
                             OrvaneEngine::FloatToString(defaultMusicVolume, 6), false);
    config->RegisterVariable(soundVolumeName, ConfigVariable::TypeFloat, false, true, &soundVolume,
                             OrvaneEngine::FloatToString(defaultSoundVolume, 6), false);
    // Runs what the config put into the fields through the clamp and records them as applied, so
    // the first Update does not apply them again.
    SetMusicVolume(musicVolume);
    SetSoundVolume(soundVolume);
}

SoundController::~SoundController()
{
    // The sounds go back to the manager before the vectors free the entries that point to them.
    if (soundManager)
    {
        for (const std::unique_ptr<SoundEntry>& entry : sounds)
            soundManager->ReleaseSound(entry->sound);
        for (const std::unique_ptr<MusicEntry>& entry : music)
            soundManager->ReleaseSound(entry->sound);
    }
    // Channels go first because they point into the music entries.
    channels.clear();
    sounds.clear();
    music.clear();
    // Unbinding stops the config from writing into fields of the destroyed object.
    config->UnbindVariable(musicVolumeName);
    config->UnbindVariable(soundVolumeName);
}

void SoundController::AddMusic(std::uint32_t trackId, const std::string& fileName, bool loop)
{
    if (!soundManager)
        return;
    auto entry = std::make_unique<MusicEntry>();
    entry->sound = soundManager->CreateSound(fileName);
    entry->sound->SetLoop(loop);
    entry->trackId = trackId;
    // The fade level starts at the sound's own volume, so the track sounds at that volume times
    // the music volume.
    entry->fadeLevel = entry->sound->GetVolume();
    entry->masterLevel = musicVolume;
    ApplyLevel(*entry);
    music.push_back(std::move(entry));
}

void SoundController::AddSound(std::uint32_t id, const std::string& fileName, bool looping, std::uint32_t instances)
{
    if (!soundManager)
        return;
    // Each instance is a separate sound so the effect can overlap itself; zero instances adds
    // nothing, and PlaySound for that id then does nothing.
    for (std::uint32_t i = 0; i < instances; ++i)
    {
        auto entry = std::make_unique<SoundEntry>();
        entry->id = id;
        entry->fileName = fileName;
        entry->sound = soundManager->CreateSound(fileName);
        entry->sound->SetLoop(looping);
        // looping is kept beside the sound so PlaySound can tell not to restart a looping instance
        // that is still playing.
        entry->sound->SetVolume(soundVolume);
        entry->looping = looping;
        sounds.push_back(std::move(entry));
    }
}

void SoundController::ApplySoundVolume()
{
    SetSoundVolume(soundVolume);
}

void SoundController::SetMusicVolume(float volume)
{
    musicVolume = ClampVolume(volume);
    appliedMusicVolume = musicVolume;
    if (!soundManager)
        return;
    for (const std::unique_ptr<MusicEntry>& entry : music)
    {
        // Only the master level changes, so a fade in progress keeps its place: fadeLevel 0.5 with
        // volume 0.8 plays at 0.4.
        entry->masterLevel = musicVolume;
        ApplyLevel(*entry);
    }
}

void SoundController::SetSoundVolume(float volume)
{
    soundVolume = ClampVolume(volume);
    appliedSoundVolume = soundVolume;
    if (!soundManager)
        return;
    // Update compares this count with the manager's later count to catch sounds created after this
    // point.
    soundsMadeWhenApplied = soundManager->GetCreatedCount();
    const std::uint32_t count = soundManager->GetSoundCount();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        OrvaneEngine::Sound* sound = soundManager->GetSound(i);
        // Tracks are skipped because their volume comes from their fade and master levels.
        if (!IsMusicSound(sound))
            sound->SetVolume(soundVolume);
    }
}

float SoundController::GetDefaultMusicVolume() const
{
    // The registered default text is parsed back, so it carries the six-digit rounding made at
    // registration.
    return OrvaneEngine::StringToFloat(config->GetDefaultText(musicVolumeName));
}

float SoundController::GetDefaultSoundVolume() const
{
    return OrvaneEngine::StringToFloat(config->GetDefaultText(soundVolumeName));
}

void SoundController::PlaySound(std::uint32_t id)
{
    if (!soundManager)
        return;
    const float now = timerManager->GetFrameTimer()->GetTime();
    // The least recently started instance plays, so a new start never cuts
    // off the one that began last. The first instance is the starting point
    // rather than a fixed time, which any long session would pass.
    SoundEntry* chosen = nullptr;
    for (const std::unique_ptr<SoundEntry>& entry : sounds)
    {
        if (entry->id != id)
            continue;
        // Any instance of the id started within 0.02 s cancels the whole call: with a start at
        // 10.00 s, a call at 10.01 s plays nothing.
        if (std::fabs(now - entry->lastStart) < shortestRestart)
            return;
        // With starts at 5, 3 and 7 seconds the second instance is chosen; on a tie the earliest
        // in the vector wins.
        if (!chosen || entry->lastStart < chosen->lastStart)
            chosen = entry.get();
    }
    if (!chosen)
        return;
    // A looping instance still playing is not restarted, yet its start time moves on, which counts
    // for the 0.02 s rule and the choice of instance.
    if (!chosen->looping || chosen->sound->GetState() != Playing)
        soundManager->Play(chosen->sound, false);
    chosen->lastStart = now;
}

void SoundController::StopSound(std::uint32_t id)
{
    if (!soundManager)
        return;
    for (const std::unique_ptr<SoundEntry>& entry : sounds)
    {
        if (entry->id == id)
            soundManager->Stop(entry->sound, false);
    }
}

std::uint32_t SoundController::GetSoundState(std::uint32_t id) const
{
    if (!soundManager)
        return Stopped;
    for (const std::unique_ptr<SoundEntry>& entry : sounds)
    {
        if (entry->id == id)
            return entry->sound->GetState();
    }
    return Stopped;
}

void SoundController::SetSoundLooping(std::uint32_t id, bool looping)
{
    if (!soundManager)
        return;
    for (const std::unique_ptr<SoundEntry>& entry : sounds)
    {
        if (entry->id != id)
            continue;
        entry->looping = looping;
        entry->sound->SetLoop(looping);
    }
}

void SoundController::SetSoundTempo(std::uint32_t id, float tempo)
{
    if (!soundManager)
        return;
    for (const std::unique_ptr<SoundEntry>& entry : sounds)
    {
        if (entry->id == id)
            entry->sound->SetTempo(tempo);
    }
}

void SoundController::PlayMusic(std::uint32_t channel, std::uint32_t trackId, bool fade, float rate)
{
    if (!soundManager)
        return;
    MusicEntry* requested = FindTrack(trackId);
    // A track never added leaves the channel as it is.
    if (!requested)
        return;
    const auto current = channels.find(channel);
    // An empty channel just takes the track. A different track fades out to a stop at a rate of 1,
    // a full level in one second, while the channel moves to the new one. The same track is left
    // alone if it plays and is not fading out.
    if (current == channels.end())
    {
        channels.emplace(channel, requested);
    }
    else if (current->second->trackId != trackId)
    {
        // The replaced entry stays in the music vector, so Update keeps fading it after the
        // channel no longer names it.
        current->second->fadeState = FadeOutThenStop;
        current->second->fadeRate = replacedTrackRate;
        current->second = requested;
    }
    else
    {
        // A track on its way out still plays, yet asking for it again must
        // bring it back rather than let the fade end in silence.
        const bool leaving = requested->fadeState == FadeOutThenPause || requested->fadeState == FadeOutThenStop;
        if (requested->sound->GetState() == Playing && !leaving)
            return;
    }
    StartTrack(*requested, fade, rate);
}

void SoundController::StopMusic(std::uint32_t channel, bool fade, float rate)
{
    if (!soundManager)
        return;
    const auto it = channels.find(channel);
    if (it == channels.end())
        return;
    MusicEntry& entry = *it->second;
    const std::uint32_t state = entry.sound->GetState();
    // A paused track, or one playing when no fade is asked for, stops at once; a stopped track is
    // left as it is.
    if (state == Paused || (state == Playing && !fade))
    {
        soundManager->Stop(entry.sound, true);
        // A fade still running would end in a pause, and a later resume would
        // bring back the music this stop ended.
        entry.fadeState = NoFade;
    }
    else if (state == Playing)
    {
        // Update finishes the stop once the level falls below zero.
        entry.fadeState = FadeOutThenStop;
        entry.fadeRate = rate;
    }
}

void SoundController::PauseMusic(std::uint32_t channel, bool pause, bool fade, float rate)
{
    if (!soundManager)
        return;
    const auto it = channels.find(channel);
    if (it == channels.end())
        return;
    MusicEntry& entry = *it->second;
    const std::uint32_t state = entry.sound->GetState();
    if (!pause)
    {
        // Only a paused track resumes, through StartTrack, so its level restarts at 0 with a fade
        // or at 1 without.
        if (state == Paused)
            StartTrack(entry, fade, rate);
        return;
    }
    if (state != Playing)
        return;
    if (fade)
    {
        // A track already fading out to a stop keeps that ending, so a later resume cannot bring a
        // replaced track back.
        if (entry.fadeState != FadeOutThenStop)
        {
            entry.fadeState = FadeOutThenPause;
            entry.fadeRate = rate;
        }
    }
    else if (entry.fadeState == FadeOutThenStop)
    {
        // An immediate pause of a track that is leaving to a stop stops it instead.
        soundManager->Stop(entry.sound, true);
    }
    else
    {
        soundManager->Pause(entry.sound, true);
    }
}

std::uint32_t SoundController::GetMusicState(std::uint32_t channel) const
{
    if (!soundManager)
        return Stopped;
    const auto it = channels.find(channel);
    if (it == channels.end())
        return Stopped;
    const std::uint32_t state = it->second->sound->GetState();
    // Any other state the sound reports reads as Stopped.
    return state == Playing || state == Paused ? state : Stopped;
}

void SoundController::StopAllMusic(bool fade, float rate)
{
    if (!soundManager)
        return;
    // StopMusic only changes entries, never the map, so iterating the channels while it runs is
    // sound.
    for (const auto& [channel, entry] : channels)
        StopMusic(channel, fade, rate);
}

void SoundController::PauseAllMusic(bool pause, bool fade, float rate)
{
    if (!soundManager)
        return;
    for (const auto& [channel, entry] : channels)
        PauseMusic(channel, pause, fade, rate);
}

void SoundController::UpdateFade(MusicEntry& entry)
{
    if (!soundManager)
        return;
    // Example: at a rate of 0.5 and 0.1 s per frame, the level moves 0.05 a frame, so a fade in
    // from 0 takes 2 s.
    const float dt = timerManager->frameTime;
    if (entry.fadeState == FadeIn)
    {
        entry.fadeLevel += entry.fadeRate * dt;
        if (entry.fadeLevel >= 1.0f)
        {
            entry.fadeLevel = 1.0f;
            entry.fadeState = NoFade;
        }
    }
    else if (entry.fadeState != NoFade)
    {
        // Plain FadeOut reaches zero without a stop or a pause, leaving the sound running in
        // silence.
        entry.fadeLevel -= entry.fadeRate * dt;
        if (entry.fadeLevel < 0.0f)
        {
            if (entry.fadeState == FadeOutThenStop)
                soundManager->Stop(entry.sound, true);
            else if (entry.fadeState == FadeOutThenPause)
                soundManager->Pause(entry.sound, true);
            entry.fadeLevel = 0.0f;
            entry.fadeState = NoFade;
        }
    }
    // Applied on every step so the sound follows the fade and the current master level.
    ApplyLevel(entry);
}

void SoundController::Update()
{
    if (!soundManager)
        return;
    // A track without a fade already plays at its level.
    for (const std::unique_ptr<MusicEntry>& entry : music)
    {
        // Only fading tracks are stepped.
        if (entry->fadeState != NoFade)
            UpdateFade(*entry);
    }
    // A value that is not a number differs from every value, so it is
    // clamped to silence here too.
    if (soundVolume != appliedSoundVolume || soundManager->GetCreatedCount() != soundsMadeWhenApplied)
        SetSoundVolume(soundVolume);
    // Only a change is reapplied; a new track already gets its level in AddMusic.
    if (musicVolume != appliedMusicVolume)
        SetMusicVolume(musicVolume);
}

const SoundController::MusicEntry* SoundController::GetChannelEntry(std::uint32_t channel) const
{
    const auto it = channels.find(channel);
    return it == channels.end() ? nullptr : it->second;
}

SoundController::MusicEntry* SoundController::FindTrack(std::uint32_t trackId) const
{
    for (const std::unique_ptr<MusicEntry>& entry : music)
    {
        // When two tracks share an id, the first added is the one found.
        if (entry->trackId == trackId)
            return entry.get();
    }
    return nullptr;
}

bool SoundController::IsMusicSound(const OrvaneEngine::Sound* sound) const
{
    for (const std::unique_ptr<MusicEntry>& entry : music)
    {
        if (entry->sound == sound)
            return true;
    }
    return false;
}

void SoundController::StartTrack(MusicEntry& entry, bool fade, float rate)
{
    // The level is set before Play so a fade-in starts from silence without a burst at full
    // volume.
    entry.fadeLevel = fade ? 0.0f : 1.0f;
    entry.fadeState = NoFade;
    ApplyLevel(entry);
    soundManager->Play(entry.sound, true);
    if (fade)
    {
        entry.fadeState = FadeIn;
        entry.fadeRate = rate;
    }
}

void SoundController::ApplyLevel(MusicEntry& entry)
{
    // Example: fadeLevel 0.5 and masterLevel 0.6 give the sound a volume of 0.3.
    entry.sound->SetVolume(entry.fadeLevel * entry.masterLevel);
}

} // namespace GameFramework
