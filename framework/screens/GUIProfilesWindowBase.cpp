/*
 * Framework side of the profiles screen: it keeps the profile manager, Update clears the result
 * code each frame, and Show and Hide do nothing.
 */
#include "framework/screens/GUIProfilesWindowBase.h"

namespace GameFramework
{

GUIProfilesWindowBase::GUIProfilesWindowBase(ProfileManagerBase* profileManagerIn) : profileManager(profileManagerIn)
{
}

GUIProfilesWindowBase::~GUIProfilesWindowBase() = default;

void GUIProfilesWindowBase::Update()
{
    // Cleared each frame, so a code set since is read for one frame only.
    result = 0;
}

void GUIProfilesWindowBase::Show()
{
}

void GUIProfilesWindowBase::Hide()
{
}

} // namespace GameFramework
