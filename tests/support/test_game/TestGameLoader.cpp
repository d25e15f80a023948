/*
 * Makes the test game from the loader's journal and options.
 */
#include "tests/support/test_game/TestGameLoader.h"

namespace corvellan::test
{

void TestGameLoader::CreateGame()
{
    game = std::make_unique<TestGame>(journal, options);
}

} // namespace corvellan::test
