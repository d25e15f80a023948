/*
 * Framework side of the help screen: Update clears the result code each frame, and Show and Hide
 * do nothing.
 */
#include "framework/screens/GUIHelpWindowBase.h"

namespace GameFramework
{

GUIHelpWindowBase::~GUIHelpWindowBase() = default;

void GUIHelpWindowBase::Update()
{
    result = 0;
}

void GUIHelpWindowBase::Show()
{
}

void GUIHelpWindowBase::Hide()
{
}

} // namespace GameFramework
