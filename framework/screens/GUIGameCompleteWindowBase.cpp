/*
 * Framework half of the game-complete screen, which only reports a result code; its Show and Hide
 * hooks are empty here.
 */
#include "framework/screens/GUIGameCompleteWindowBase.h"

namespace GameFramework
{

GUIGameCompleteWindowBase::GUIGameCompleteWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIGameCompleteWindowBase::~GUIGameCompleteWindowBase() = default;

void GUIGameCompleteWindowBase::Update()
{
    result = 0;
}

void GUIGameCompleteWindowBase::Show()
{
}

void GUIGameCompleteWindowBase::Hide()
{
}

} // namespace GameFramework
