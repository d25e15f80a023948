/*
 * Framework side of the restart panel: it keeps the engine pointer and clears its result code each
 * frame, while Show and Hide do nothing here.
 */
#include "framework/screens/GUIGameLogicRestartWindowBase.h"

namespace GameFramework
{

GUIGameLogicRestartWindowBase::GUIGameLogicRestartWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIGameLogicRestartWindowBase::~GUIGameLogicRestartWindowBase() = default;

void GUIGameLogicRestartWindowBase::Update()
{
    // Cleared each frame, so a code set since is read for one frame only.
    result = 0;
}

void GUIGameLogicRestartWindowBase::Show()
{
}

void GUIGameLogicRestartWindowBase::Hide()
{
}

} // namespace GameFramework
