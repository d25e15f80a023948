/*
 * Framework half of the delete-profile dialog: Show keeps the profile name, and DeleteProfile
 * later removes that profile through the profile manager.
 */
#include "framework/screens/GUIDeleteProfileWindowBase.h"

#include "framework/ProfileManagerBase.h"

namespace GameFramework
{

GUIDeleteProfileWindowBase::GUIDeleteProfileWindowBase(ProfileManagerBase* profileManagerIn)
    : profileManager(profileManagerIn)
{
}

GUIDeleteProfileWindowBase::~GUIDeleteProfileWindowBase() = default;

void GUIDeleteProfileWindowBase::Update()
{
    result = 0;
}

void GUIDeleteProfileWindowBase::Show(const std::u16string& profileName)
{
    // Kept until the next Show; DeleteProfile and GetName both use it.
    name = profileName;
}

void GUIDeleteProfileWindowBase::Hide()
{
}

void GUIDeleteProfileWindowBase::DeleteProfile()
{
    profileManager->DeleteProfile(name);
}

} // namespace GameFramework
