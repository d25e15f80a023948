// The shipped program on its real data set, started under an address-space
// limit too small for its start: the fatal box and the log name the lack of
// memory, rather than an exception nobody knows.
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ProgramProcess.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace
{

using corvellan::test::ProgramProcess;
using corvellan::test::TempFolder;

TEST(OutOfMemoryTest, AStartShortOfMemorySaysSoInTheBoxAndTheLog)
{
    TempFolder bin("corvellan-bin");
    TempFolder home("corvellan-home");
    TempFolder config("corvellan-config");
    const std::string program = ProgramProcess::CopyInto(CORVELLAN_PROGRAM, bin.Path());
    std::filesystem::create_directories(bin.Join("data"));
    std::filesystem::copy_file(CORVELLAN_DATA_PACK, bin.Join("data/pack0.pak"));

    // How much the start needs depends on the machine's libraries, so the
    // limit rises from one too small for the display until memory runs out
    // while the game is made; every start refused on the way names its cause.
    bool memoryRanOut = false;
    for (std::uint32_t limitMiB = 200; limitMiB <= 800 && !memoryRanOut; limitMiB += 20)
    {
        SCOPED_TRACE("limit " + std::to_string(limitMiB) + " MiB");
        TempFolder data("corvellan-data");
        ProgramProcess::Options options;
        // The shell sets the limit (in KiB) on itself, then becomes the program.
        options.arguments = {"-c", "ulimit -v " + std::to_string(limitMiB * 1024) + " && exec \"$0\"", program};
        // Headless, so the box is its line on the error stream and waits for no one.
        options.environment = {{"HOME", home.Path()},
                               {"XDG_DATA_HOME", data.Path()},
                               {"XDG_CONFIG_HOME", config.Path()},
                               {"SDL_VIDEODRIVER", "offscreen"},
                               {"SDL_AUDIODRIVER", "dummy"},
                               {"LP_NUM_THREADS", "2"}};
        options.errorFile = home.Join("stderr.txt");
        ProgramProcess run("/bin/sh", options);
        ASSERT_EQ(run.Failure(), "");
        // A bound that only catches a start that went through after all.
        const std::optional<int> status = run.WaitForEnd(std::chrono::minutes(5));
        ASSERT_TRUE(status.has_value()) << "the program started before its memory ran out";

        const std::string log =
            corvellan::test::ReadFileText(data.Join("Brackwell Games/Corvellan/Corvellan.html")).value_or("");
        const std::string errors = corvellan::test::ReadFileText(options.errorFile).value_or("");
        if (WIFSIGNALED(*status) && log.find("Initialization of DirectInput devices") == std::string::npos)
        {
            // The software GL driver itself crashes under some limits while
            // it makes its first context, before the program has a display.
            continue;
        }
        ASSERT_TRUE(WIFEXITED(*status)) << "crashed: " << *status << "\n" << errors;
        EXPECT_EQ(WEXITSTATUS(*status), 1);

        EXPECT_NE(errors.find("Fatal Error: "), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Unhandled exception!"), std::string::npos) << errors;
        memoryRanOut = errors.find("Fatal Error: Out of memory! Close other programs and start the game again.") !=
                       std::string::npos;
        if (!memoryRanOut)
            continue;
        const std::size_t line = log.find("Error: Out of memory!");
        const std::size_t end = log.find("Corvellan Log end: ");
        EXPECT_NE(line, std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        EXPECT_NE(end, std::string::npos);
        EXPECT_LT(line, end);
    }
    EXPECT_TRUE(memoryRanOut);
}

} // namespace
