/*
 * Framework side of the logos screen: it fetches the message and timer managers from the engine
 * once, and Update clears the result code each frame.
 */
#include "framework/screens/GUILogosWindowBase.h"

#include "engine/Engine.h"

namespace GameFramework
{

// engineIn must be non-null, as both managers are read from it here.
GUILogosWindowBase::GUILogosWindowBase(OrvaneEngine::Engine* engineIn)
    : engine(engineIn), messageManager(engineIn->messageManager.get()), timerManager(engineIn->timerManager.get())
{
}

GUILogosWindowBase::~GUILogosWindowBase() = default;

void GUILogosWindowBase::Update()
{
    result = 0;
}

void GUILogosWindowBase::Show()
{
}

void GUILogosWindowBase::Hide()
{
}

} // namespace GameFramework
