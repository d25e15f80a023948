/*
 * Framework side of the profile-name conflict screen: Show keeps the caller's code for the game's
 * screen, and Update clears the result code each frame.
 */
#include "framework/screens/GUIProfileNameConflictWindowBase.h"

namespace GameFramework
{

GUIProfileNameConflictWindowBase::~GUIProfileNameConflictWindowBase() = default;

void GUIProfileNameConflictWindowBase::Update()
{
    result = 0;
}

void GUIProfileNameConflictWindowBase::Show(std::uint32_t callerCodeIn)
{
    // Kept only for GetCallerCode; Hide leaves it as it is.
    callerCode = callerCodeIn;
}

void GUIProfileNameConflictWindowBase::Hide()
{
}

} // namespace GameFramework
