/*
 * Framework half of a dialog that only reports a result code, zeroed on every update; its Show and
 * Hide hooks are empty here.
 */
#include "framework/screens/GUIGameLogicGameExitWindowBase.h"

namespace GameFramework
{

GUIGameLogicGameExitWindowBase::GUIGameLogicGameExitWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIGameLogicGameExitWindowBase::~GUIGameLogicGameExitWindowBase() = default;

void GUIGameLogicGameExitWindowBase::Update()
{
    result = 0;
}

void GUIGameLogicGameExitWindowBase::Show()
{
}

void GUIGameLogicGameExitWindowBase::Hide()
{
}

} // namespace GameFramework
