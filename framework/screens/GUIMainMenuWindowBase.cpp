/*
 * Framework side of the main menu: Update clears the result code each frame, and Show and Hide do
 * nothing.
 */
#include "framework/screens/GUIMainMenuWindowBase.h"

namespace GameFramework
{

GUIMainMenuWindowBase::~GUIMainMenuWindowBase() = default;

void GUIMainMenuWindowBase::Update()
{
    result = 0;
}

void GUIMainMenuWindowBase::Show()
{
}

void GUIMainMenuWindowBase::Hide()
{
}

} // namespace GameFramework
