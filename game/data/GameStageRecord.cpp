/*
 * Defines the stage record's destructor out of line; it has nothing to free.
 */
#include "game/data/GameStageRecord.h"

namespace Mirabel
{

GameStageRecord::~GameStageRecord() = default;

} // namespace Mirabel
