/*
 * Framework half of the exit dialog: Show keeps the code passed by whoever opened it, and Update
 * zeroes the result each frame.
 */
#include "framework/screens/GUIExitWindowBase.h"

namespace GameFramework
{

GUIExitWindowBase::GUIExitWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIExitWindowBase::~GUIExitWindowBase() = default;

void GUIExitWindowBase::Update()
{
    result = 0;
}

void GUIExitWindowBase::Show(std::uint32_t callerCodeIn)
{
    callerCode = callerCodeIn;
}

void GUIExitWindowBase::Hide()
{
}

} // namespace GameFramework
