/*
 * Framework half of a screen that only reports a result code; showing and hiding it do nothing
 * here.
 */
#include "framework/screens/GUIContinueGameLogicWindowBase.h"

namespace GameFramework
{

GUIContinueGameLogicWindowBase::GUIContinueGameLogicWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIContinueGameLogicWindowBase::~GUIContinueGameLogicWindowBase() = default;

void GUIContinueGameLogicWindowBase::Update()
{
    // Zeroed on every update, so a code set earlier does not linger.
    result = 0;
}

void GUIContinueGameLogicWindowBase::Show()
{
}

void GUIContinueGameLogicWindowBase::Hide()
{
}

} // namespace GameFramework
