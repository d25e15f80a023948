/*
 * Framework side of the game-over screen: it keeps the engine pointer and clears its result code
 * each frame, while Show and Hide do nothing here.
 */
#include "framework/screens/GUIGameOverWindowBase.h"

namespace GameFramework
{

GUIGameOverWindowBase::GUIGameOverWindowBase(OrvaneEngine::Engine* engineIn) : engine(engineIn)
{
}

GUIGameOverWindowBase::~GUIGameOverWindowBase() = default;

void GUIGameOverWindowBase::Update()
{
    // Cleared each frame, so a code set since is read for one frame only.
    result = 0;
}

void GUIGameOverWindowBase::Show()
{
}

void GUIGameOverWindowBase::Hide()
{
}

} // namespace GameFramework
