/*
 * Framework side of the start-level screen: Show keeps the caller's code and marks the screen
 * shown until Hide, and Update clears the result code each frame.
 */
#include "framework/screens/GUIStartGameLogicWindowBase.h"

namespace GameFramework
{

GUIStartGameLogicWindowBase::~GUIStartGameLogicWindowBase() = default;

void GUIStartGameLogicWindowBase::Update()
{
    result = 0;
}

void GUIStartGameLogicWindowBase::Show(std::uint32_t callerCodeIn)
{
    callerCode = callerCodeIn;
    // IsShown reads this flag; Hide clears it again.
    shown = true;
}

void GUIStartGameLogicWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
