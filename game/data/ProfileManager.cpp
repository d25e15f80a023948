/*
 * Ties the framework's profile manager to the game's Profile: both factory overrides build a
 * Profile with the manager's engine and folder, from a file name to load or from a display name
 * for a new one.
 */
#include "game/data/ProfileManager.h"

#include "game/data/Profile.h"

namespace Mirabel
{

ProfileManager::ProfileManager(OrvaneEngine::Engine* engineIn, GameFramework::SoundController* soundControllerIn,
                               const std::string& folderIn)
    : ProfileManagerBase(engineIn, soundControllerIn, folderIn, Magic, Version)
{
    // Called here rather than from the base constructor, because virtual calls made during the
    // base's construction would not reach this class's overrides.
    LoadProfiles();
}

std::unique_ptr<GameFramework::ProfileBase> ProfileManager::LoadProfileFile(const std::string& fileName)
{
    return std::make_unique<Profile>(engine, fileName, folder);
}

std::unique_ptr<GameFramework::ProfileBase> ProfileManager::NewProfileObject(const std::u16string& name)
{
    return std::make_unique<Profile>(engine, name, folder);
}

} // namespace Mirabel
