#include "tests/support/fuzz/FuzzEngine.h"

namespace corvellan::test
{

FuzzEngine::FuzzEngine()
{
    fixture.settings.rootFolder = workspace.Root();
    fixture.settings.logFolder = engineFolder.Path();
    fixture.settings.configFolder = engineFolder.Path();
    fixture.Start();
}

} // namespace corvellan::test
