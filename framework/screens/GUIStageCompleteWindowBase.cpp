/*
 * Framework side of the stage-complete screen: Show copies which stage and level ended, and Update
 * clears the result code each frame.
 */
#include "framework/screens/GUIStageCompleteWindowBase.h"

#include "framework/LevelRecord.h"

namespace GameFramework
{

GUIStageCompleteWindowBase::GUIStageCompleteWindowBase(OrvaneEngine::Engine* engineIn, LevelManagerBase* levelManagerIn)
    : engine(engineIn), levelManager(levelManagerIn)
{
}

GUIStageCompleteWindowBase::~GUIStageCompleteWindowBase() = default;

void GUIStageCompleteWindowBase::Update()
{
    result = 0;
}

// levelRecord must be non-null; only its two indexes are copied, so the record need not outlive
// this call.
void GUIStageCompleteWindowBase::Show(LevelRecord* levelRecord)
{
    stageIndex = levelRecord->stageIndex;
    levelIndex = levelRecord->levelIndex;
}

void GUIStageCompleteWindowBase::Hide()
{
}

} // namespace GameFramework
