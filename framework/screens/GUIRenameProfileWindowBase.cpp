/*
 * Framework side of the rename-profile screen: Show sets which profile is renamed, and
 * RenameProfile checks the new name before asking the manager to rename it.
 */
#include "framework/screens/GUIRenameProfileWindowBase.h"

#include "engine/core/StringFunctions.h"
#include "framework/ProfileManagerBase.h"

namespace GameFramework
{

GUIRenameProfileWindowBase::GUIRenameProfileWindowBase(ProfileManagerBase* profileManagerIn)
    : profileManager(profileManagerIn)
{
}

GUIRenameProfileWindowBase::~GUIRenameProfileWindowBase() = default;

void GUIRenameProfileWindowBase::Update()
{
    result = 0;
}

void GUIRenameProfileWindowBase::Show(bool keepName, const std::u16string& name)
{
    // With keepName false, the name from an earlier Show stays, which is an empty string if none
    // set it.
    if (keepName)
        oldName = name;
}

void GUIRenameProfileWindowBase::Hide()
{
}

bool GUIRenameProfileWindowBase::RenameProfile(const std::u16string& newName)
{
    // Compared ignoring case: renaming "Ann" to "ANN" returns true without calling the manager, so
    // the stored case stays as it was.
    if (OrvaneEngine::ToLowerW(newName) == OrvaneEngine::ToLowerW(oldName))
        return true;
    // Any other profile that FindProfile matches blocks the rename.
    if (profileManager->FindProfile(newName) != nullptr)
        return false;
    profileManager->RenameProfile(oldName, newName);
    return true;
}

} // namespace GameFramework
