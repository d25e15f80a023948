/*
 * Points the fixture's engine at the workspace root, then starts it.
 */
#include "tests/support/fuzz/FuzzEngine.h"

namespace corvellan::test
{

FuzzEngine::FuzzEngine()
{
    fixture.settings.rootFolder = workspace.Root();
    fixture.Start();
}

} // namespace corvellan::test
