/*
 * Defines the level record's destructor out of line, as defaulted.
 */
#include "game/data/GameLevelRecord.h"

namespace Mirabel
{

GameLevelRecord::~GameLevelRecord() = default;

} // namespace Mirabel
