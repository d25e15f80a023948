/*
 * Base welcome screen: Update clears the result code each frame, Show and Hide do nothing, and
 * CreateProfile adds a profile.
 */
#include "framework/screens/GUIWelcomeWindowBase.h"

#include "framework/ProfileManagerBase.h"

namespace GameFramework
{

GUIWelcomeWindowBase::GUIWelcomeWindowBase(ProfileManagerBase* profileManagerIn) : profileManager(profileManagerIn)
{
}

GUIWelcomeWindowBase::~GUIWelcomeWindowBase() = default;

void GUIWelcomeWindowBase::Update()
{
    result = 0;
}

void GUIWelcomeWindowBase::Show()
{
}

void GUIWelcomeWindowBase::Hide()
{
}

void GUIWelcomeWindowBase::CreateProfile(const std::u16string& name)
{
    profileManager->CreateProfile(name);
    // Looks the new profile up by its name so that it becomes the current one.
    profileManager->SetCurrentProfile(profileManager->FindProfile(name), true);
}

} // namespace GameFramework
