/*
 * Holds a temporary folder, engine settings that point into it, and at most one engine made from
 * those settings. Start and the destructor both end a running engine before anything else happens.
 */
#include "tests/support/engine/EngineFixture.h"

#include "tests/support/common/FileBytes.h"

namespace corvellan::test
{

EngineFixture::EngineFixture() : EngineFixture(Options{})
{
}

EngineFixture::EngineFixture(Options options) : EngineFixture(options, "")
{
}

EngineFixture::EngineFixture(Options options, const std::string& folderBase) : folder("corvellan-test", folderBase)
{
    settings.title = "Test";
    settings.version = 103;
    settings.rootFolder = folder.Path();
    settings.logFolder = folder.Path();
    settings.configFolder = folder.Path();
    settings.videoMode = "800x600x32";
    settings.fullscreen = false;
    // The variable stays set while the fixture lives and is restored when it ends.
    if (options.silentAudio)
        audioDriver.emplace("SDL_AUDIODRIVER", "dummy");
}

EngineFixture::~EngineFixture()
{
    Stop();
}

OrvaneEngine::Engine& EngineFixture::Start()
{
    Stop();
    engine = std::make_unique<OrvaneEngine::Engine>(settings);
    return *engine;
}

void EngineFixture::Stop()
{
    engine.reset();
}

std::string EngineFixture::LogText() const
{
    const std::string name = settings.logName.empty() ? settings.title : settings.logName;
    // A missing or unreadable log file yields an empty string.
    return ReadFileText(folder.Join(name + ".html")).value_or("");
}

} // namespace corvellan::test
