/*
 * Holds the fake multimedia timer at 1000 milliseconds while the object lives, then resets it.
 */
#include "tests/support/test_game/TestGameClock.h"

#include "platform/win32/testing/MultimediaTimerHooks.h"

namespace corvellan::test
{

TestGameClock::TestGameClock()
{
    win32::testing::SetFakeMilliseconds(1000);
}

TestGameClock::~TestGameClock()
{
    win32::testing::ResetMultimediaTimer();
}

} // namespace corvellan::test
