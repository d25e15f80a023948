/*
 * Tests that when the platform library refuses a video or audio driver, the reason it gives is
 * written to the log and, for a fatal error, carried by the error. The fixture points every engine
 * folder at a temporary folder, and RefuseDriver sets an SDL driver environment variable to an
 * unknown name. TearDown restores that variable afterwards. LogText strips the HTML log down to
 * plain lines, and NextLine finds the line that follows a given one. The tests use these two
 * helpers to check the order of the log lines.
 */
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "platform/win32/LastError.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace OrvaneEngine;

namespace
{

// Runs whose platform library refuses a driver: what the library said
// reaches the log as an error line of its own, just before the failure the
// engine reports, and a fatal error carries it to the fatal box.
class PlatformReasonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The returned text is discarded; this runs before each engine start.
        win32::TakeLastErrorText();
        settings.title = "Test";
        settings.version = 103;
        // LogText reads Test.html from this folder, so the title and the log folder have to stay
        // in step with it.
        settings.logFolder = folder.Path();
        settings.configFolder = folder.Path();
        settings.rootFolder = folder.Path();
        settings.videoMode = "640x480x32";
        settings.fullscreen = false;
    }
    void TearDown() override
    {
        // Puts back the value the variable had before the test, or removes it if it was unset.
        // When RefuseDriver was never called, the variable is null and the environment is left
        // alone.
        if (previous)
            setenv(variable, previous->c_str(), 1);
        else if (variable)
            unsetenv(variable);
    }

    void RefuseDriver(const char* name)
    {
        variable = name;
        if (const char* old = std::getenv(name))
            previous = old;
        // The unknown driver name "nosuch" is also what the tests look for in the reason the
        // library reports.
        setenv(name, "nosuch", 1);
    }

    // The log's text without its markup, one line per line break.
    std::string LogText() const
    {
        // A missing log reads as empty text, so the lookups then fail with their "(missing: …)"
        // marker.
        const std::string page = corvellan::test::ReadFileText(folder.Join("Test.html")).value_or("");
        std::string text;
        std::size_t at = 0;
        // Copies text outside tags and drops every tag, but turns an exact "<BR>" into a line
        // break. For example, "a<B>b<BR>c" becomes "ab\nc". An unclosed '<' ends the text.
        while (at < page.size())
        {
            if (page[at] != '<')
            {
                text += page[at++];
                continue;
            }
            const std::size_t close = page.find('>', at);
            if (close == std::string::npos)
                break;
            if (page.compare(at, close - at + 1, "<BR>") == 0)
                text += '\n';
            at = close + 1;
        }
        return text;
    }

    // The line of text that comes right after the one holding `line`.
    static std::string NextLine(const std::string& text, const std::string& line)
    {
        // A line that is not present yields a marker that cannot equal any expected line, so the
        // failure message shows what was missing.
        const std::size_t at = text.find(line);
        if (at == std::string::npos)
            return "(missing: " + line + ")";
        std::size_t start = text.find('\n', at);
        // Skips runs of line breaks so that blank lines are passed over. In "x\n\ny\n" the line
        // after "x" is "y".
        while (start != std::string::npos && start + 1 < text.size() && text[start + 1] == '\n')
            ++start;
        if (start == std::string::npos)
            return "";
        const std::size_t end = text.find('\n', start + 1);
        return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }

    // The environment variable RefuseDriver changed, and its earlier value if it had one; TearDown
    // reads both.
    const char* variable = nullptr;
    std::optional<std::string> previous;
    corvellan::test::TempFolder folder;
    EngineSettings settings;
};

TEST_F(PlatformReasonTest, NoVideoDeviceSaysWhyBeforeTheFatalText)
{
    RefuseDriver("SDL_VIDEODRIVER");
    std::string reason;
    try
    {
        Engine engine(settings);
        // Reached only if the constructor returned despite the refused video driver.
        ADD_FAILURE() << "the engine started without video";
    }
    catch (const FatalError& error)
    {
        EXPECT_EQ(error.GetText(), "Failed to register the window class");
        reason = error.GetReason();
    }
    EXPECT_NE(reason.find("nosuch"), std::string::npos) << reason;
    const std::string text = LogText();
    // The library's reason has to sit on its own error line between the step that failed and the
    // abort line.
    EXPECT_EQ(NextLine(text, "...Registering the window class..."), "Error: " + reason + "!");
    EXPECT_EQ(NextLine(text, "Error: " + reason + "!"), "PROGRAM ABORTING: Failed to register the window class");
}

TEST_F(PlatformReasonTest, NoAudioDeviceSaysWhyAndRunsSilent)
{
    RefuseDriver("SDL_AUDIODRIVER");
    {
        // The engine is built and destroyed in this inner scope, so the log is read only after it
        // is gone. A refused audio driver leaves soundSystem null but does not stop the engine.
        Engine engine(settings);
        EXPECT_EQ(engine.soundSystem, nullptr);
    }
    const std::string text = LogText();
    const std::string reasonLine = NextLine(text, "...Creating a device...");
    EXPECT_NE(reasonLine.find("nosuch"), std::string::npos) << reasonLine;
    // rfind with position 0 checks that the line starts with "Error: ".
    EXPECT_EQ(reasonLine.rfind("Error: ", 0), 0u) << reasonLine;
    EXPECT_EQ(NextLine(text, reasonLine), "Error: Failed to create a device!");
}

} // namespace
