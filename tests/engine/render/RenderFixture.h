#pragma once

// A log, a configuration and a device-less render system, as the engine
// would hand them to the renderer's users.

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/LogEntries.h"
#include "tests/support/engine/RecordingRenderSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace corvellan::test
{

class RecordingRenderFixture : public ::testing::Test
{
protected:
    // Every error line of the log's frame list.
    int CountErrors() const { return static_cast<int>(LogEntries(log, 2).size()); }

    TempFolder folder;
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), "Data"};
    OrvaneEngine::Config config{&log, &files, folder.Path(), "Test", false, "800x600x32", false, false};
    RecordingRenderSystem renderSystem{&log, &config};
};

} // namespace corvellan::test
