#pragma once

#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/EngineFixture.h"
#include "tests/support/fuzz/FuzzWorkspace.h"

namespace corvellan::test
{

// A headless engine over the root of a fuzz workspace, for the targets whose
// readers live in classes made with an engine. Offscreen video and silent
// audio are set here, since a fuzz target has no shared test main. A target
// makes one for the whole process (a function-local static). The engine's log
// and ini lie beside the workspace, in memory where it does: the log is
// written line by line as the inputs run.
class FuzzEngine
{
public:
    FuzzEngine();
    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;

    OrvaneEngine::Engine* Get() const { return fixture.engine.get(); }

    FuzzWorkspace workspace;

private:
    ScopedEnvironment video{"SDL_VIDEODRIVER", "offscreen"};
    TempFolder engineFolder{"corvellan-fuzz-engine", FuzzWorkspace::RootBase()};
    EngineFixture fixture{EngineFixture::Options{true}};
};

} // namespace corvellan::test
