/*
 * Framework side of the level-complete screen: Show copies which stage and level ended and the
 * time taken, and Update clears the result code each frame.
 */
#include "framework/screens/GUILevelCompleteWindowBase.h"

#include "framework/LevelRecord.h"

namespace GameFramework
{

GUILevelCompleteWindowBase::GUILevelCompleteWindowBase(OrvaneEngine::Engine* engineIn, LevelManagerBase* levelManagerIn)
    : engine(engineIn), levelManager(levelManagerIn)
{
}

GUILevelCompleteWindowBase::~GUILevelCompleteWindowBase() = default;

void GUILevelCompleteWindowBase::Update()
{
    result = 0;
}

// levelRecord must be non-null; only its two indexes are copied, so the record need not outlive
// this call.
void GUILevelCompleteWindowBase::Show(LevelRecord* levelRecord, float levelTimeIn)
{
    stageIndex = levelRecord->stageIndex;
    levelIndex = levelRecord->levelIndex;
    levelTime = levelTimeIn;
}

void GUILevelCompleteWindowBase::Hide()
{
}

} // namespace GameFramework
