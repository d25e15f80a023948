/*
 * Framework side of the pause panel: it keeps the engine pointer and clears its result code each
 * frame, while Show and Hide do nothing here.
 */
#include "framework/screens/GUIGameLogicPauseWindowBase.h"

namespace GameFramework
{

GUIGameLogicPauseWindowBase::GUIGameLogicPauseWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIGameLogicPauseWindowBase::~GUIGameLogicPauseWindowBase() = default;

void GUIGameLogicPauseWindowBase::Update()
{
    // Cleared each frame, so a code set since is read for one frame only.
    result = 0;
}

void GUIGameLogicPauseWindowBase::Show()
{
}

void GUIGameLogicPauseWindowBase::Hide()
{
}

} // namespace GameFramework
