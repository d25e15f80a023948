/*
 * Reports only a result code, which each update resets to 0; this half does nothing on Show or
 * Hide, leaving them to overriding screens.
 */
#include "framework/screens/GUIGameLogicMenuExitWindowBase.h"

namespace GameFramework
{

GUIGameLogicMenuExitWindowBase::GUIGameLogicMenuExitWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIGameLogicMenuExitWindowBase::~GUIGameLogicMenuExitWindowBase() = default;

void GUIGameLogicMenuExitWindowBase::Update()
{
    result = 0;
}

void GUIGameLogicMenuExitWindowBase::Show()
{
}

void GUIGameLogicMenuExitWindowBase::Hide()
{
}

} // namespace GameFramework
