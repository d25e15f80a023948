/*
 * Framework side of the new-profile screen: Update clears the result code each frame, and
 * CreateProfile adds a profile through the manager and makes it the current one.
 */
#include "framework/screens/GUINewProfileWindowBase.h"

#include "framework/ProfileManagerBase.h"

namespace GameFramework
{

GUINewProfileWindowBase::GUINewProfileWindowBase(ProfileManagerBase* profileManagerIn)
    : profileManager(profileManagerIn)
{
}

GUINewProfileWindowBase::~GUINewProfileWindowBase() = default;

void GUINewProfileWindowBase::Update()
{
    result = 0;
}

void GUINewProfileWindowBase::Show(std::uint32_t /*unused*/)
{
}

void GUINewProfileWindowBase::Hide()
{
}

bool GUINewProfileWindowBase::CreateProfile(const std::u16string& name)
{
    // A name that FindProfile matches counts as taken, so the manager's own matching rule decides
    // duplicates.
    if (profileManager->FindProfile(name) != nullptr)
        return false;
    profileManager->CreateProfile(name);
    // The new profile is looked up again by name so that it can be made current.
    profileManager->SetCurrentProfile(profileManager->FindProfile(name), true);
    return true;
}

} // namespace GameFramework
