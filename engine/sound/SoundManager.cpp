/*
 * Keeps every sound in a slot vector that owns it through unique_ptr. usedIndices lists the live
 * slots in creation order, and freeIndices lists the emptied ones for reuse. Play, Pause and Stop
 * either act at once or append to commands. Update(true) swaps that queue into runningCommands and
 * runs it with now true, then updates each live sound and the buffer manager. ReleaseSound and
 * ReleaseAll drop queued requests for the sounds they delete, and ReleaseAll takes the buffer
 * manager back from the system before destroying it.
 */
#include "engine/sound/SoundManager.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundBufferManager.h"
#include "engine/sound/SoundSystem.h"

#include <algorithm>

namespace OrvaneEngine
{

SoundManager::SoundManager(MessageManager* messages, FileManager* files, SoundSystem* owner)
    : messageManager(messages), fileManager(files), system(owner),
      bufferManager(std::make_unique<SoundBufferManager>(messages, files, owner))
{
    // The system holds only a raw pointer; ReleaseAll clears it before the manager it names is
    // destroyed.
    system->SetSoundBufferManager(bufferManager.get());
    // Room for the commands of a busy frame before the first one comes.
    commands.reserve(QueuedCommandRoom);
    runningCommands.reserve(QueuedCommandRoom);
}

SoundManager::~SoundManager()
{
    ReleaseAll();
}

Sound* SoundManager::CreateSound(const std::string& name)
{
    // Made before an index is taken, so a throwing CreateSound leaves the slots as they were.
    std::unique_ptr<Sound> sound = system->CreateSound(name);
    std::uint32_t index = 0;
    if (!freeIndices.empty())
    {
        index = freeIndices.back();
        freeIndices.pop_back();
    }
    else
    {
        index = nextIndex++;
    }
    // Only a fresh index can lie past the end; a reused one already has its empty slot.
    if (index >= slots.size())
        slots.resize(index + 1);
    usedIndices.push_back(index);
    slots[index] = std::move(sound);
    // Never lowered, not even by ReleaseSound or ReleaseAll.
    ++createdCount;
    return slots[index].get();
}

void SoundManager::ReleaseSound(Sound* sound)
{
    if (!sound)
        return;
    const auto used = std::find_if(usedIndices.begin(), usedIndices.end(),
                                   [&](std::uint32_t index) { return slots[index].get() == sound; });
    if (used == usedIndices.end())
        return;
    // A queued request must not outlive its sound.
    std::erase_if(commands, [&](const SoundCommand& command) { return command.sound == sound; });
    const std::uint32_t index = *used;
    usedIndices.erase(used);
    // The slot is emptied, not erased, so the indices of the other sounds stay valid.
    slots[index].reset();
    freeIndices.push_back(index);
}

void SoundManager::Play(Sound* sound, bool now)
{
    if (!sound)
        return;
    if (!now)
    {
        commands.push_back({SoundCommand::Play, sound});
        return;
    }
    if (sound->Play())
        return;
    // A device that ran out of voices: make room by stopping the first other
    // one-shot sound that is still going.
    for (const std::uint32_t index : usedIndices)
    {
        // Never null: usedIndices names only filled slots.
        Sound* other = slots[index].get();
        if (other != sound && other->GetState() != Sound::Stopped && !other->GetLoop())
        {
            other->Stop();
            sound->Play();
            return;
        }
    }
}

void SoundManager::Pause(Sound* sound, bool now)
{
    if (!sound)
        return;
    if (now)
        sound->Pause();
    else
        commands.push_back({SoundCommand::Pause, sound});
}

void SoundManager::Stop(Sound* sound, bool now)
{
    if (!sound)
        return;
    if (now)
        sound->Stop();
    else
        commands.push_back({SoundCommand::Stop, sound});
}

void SoundManager::Update(bool runCommands)
{
    if (runCommands)
    {
        // Both lists keep their storage, so a frame with commands allocates nothing.
        std::vector<SoundCommand>& queued = runningCommands;
        // After the swap, commands holds the emptied storage of the last run, so anything queued
        // from here on waits for the next update.
        queued.swap(commands);
        for (const SoundCommand& command : queued)
        {
            switch (command.type)
            {
            case SoundCommand::Play:
                // now is true, so the request is not queued again.
                Play(command.sound, true);
                break;
            case SoundCommand::Pause:
                Pause(command.sound, true);
                break;
            case SoundCommand::Stop:
                Stop(command.sound, true);
                break;
            default:
                break;
            }
        }
        queued.clear();
    }
    for (const std::uint32_t index : usedIndices)
        slots[index]->Update();
    if (bufferManager)
        bufferManager->Update();
}

Sound* SoundManager::GetSound(std::uint32_t i) const
{
    // i counts live sounds, not slots: after creating slots 0, 1 and 2 and releasing 1,
    // GetSound(1) returns the sound in slot 2.
    if (i >= usedIndices.size())
        return nullptr;
    return slots[usedIndices[i]].get();
}

void SoundManager::ClearCommands()
{
    commands.clear();
}

void SoundManager::ReleaseAll()
{
    ClearCommands();
    freeIndices.clear();
    for (const std::uint32_t index : usedIndices)
        slots[index].reset();
    usedIndices.clear();
    slots.clear();
    // Fresh indices start at 0 again, since no slot is left.
    nextIndex = 0;
    // Left alone if the system was given another buffer manager since.
    if (system && system->GetSoundBufferManager() == bufferManager.get())
        system->SetSoundBufferManager(nullptr);
    bufferManager.reset();
}

} // namespace OrvaneEngine
