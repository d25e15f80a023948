/*
 * Ties the base profile manager to TestProfile: the base gets Magic and Version, the profiles load
 * at construction, and both factories build TestProfile objects on the same engine and folder.
 */
#include "tests/support/test_game/TestProfileManager.h"

#include "tests/support/test_game/TestProfile.h"

namespace corvellan::test
{

TestProfileManager::TestProfileManager(OrvaneEngine::Engine* engineIn,
                                       GameFramework::SoundController* soundControllerIn, const std::string& folderIn)
    : ProfileManagerBase(engineIn, soundControllerIn, folderIn, Magic, Version)
{
    // Called in this body rather than from a base constructor, so any virtual call it makes
    // reaches this class's overrides.
    LoadProfiles();
}

std::unique_ptr<GameFramework::ProfileBase> TestProfileManager::LoadProfileFile(const std::string& fileName)
{
    return std::make_unique<TestProfile>(engine, fileName, folder);
}

std::unique_ptr<GameFramework::ProfileBase> TestProfileManager::NewProfileObject(const std::u16string& name)
{
    return std::make_unique<TestProfile>(engine, name, folder);
}

} // namespace corvellan::test
