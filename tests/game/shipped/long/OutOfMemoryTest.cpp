// The shipped program on its real data set, started under an address-space
// limit too small for its start: the fatal box and the log name the lack of
// memory, rather than an exception nobody knows.
#include "tests/support/common/ChildProgram.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;
using corvellan::test::TempFolder;

constexpr std::uint64_t MiB = 1024 * 1024;

TEST(OutOfMemoryTest, AStartShortOfMemorySaysSoInTheBoxAndTheLog)
{
    TempFolder bin("corvellan-bin");
    TempFolder home("corvellan-home");
    TempFolder config("corvellan-config");
    const std::string program = corvellan::test::CopyProgramInto(CORVELLAN_PROGRAM, bin.Path());
    fs::create_directories(bin.Join("data"));
    fs::copy_file(CORVELLAN_DATA_PACK, bin.Join("data/pack0.pak"));

    corvellan::test::ChildProgram run;
    run.program = program;
    run.errorFile = home.Join("stderr.txt");
    // Headless, so the box is its line on the error stream and waits for no one.
    run.environment = {{"HOME", home.Path()},
                       {"XDG_CONFIG_HOME", config.Path()},
                       {"SDL_VIDEODRIVER", "offscreen"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"LP_NUM_THREADS", "2"}};
    // A run that starts after all plays on until its processor time is up.
    run.processorSeconds = 120;

    // How much the start needs depends on the machine's libraries, so the
    // limit rises from one too small for the display until memory runs out
    // while the game is made; every start refused on the way names its cause.
    bool memoryRanOut = false;
    for (std::uint64_t limit = 200 * MiB; limit <= 800 * MiB && !memoryRanOut; limit += 20 * MiB)
    {
        SCOPED_TRACE("limit " + std::to_string(limit / MiB) + " MiB");
        TempFolder data("corvellan-data");
        run.environment.emplace_back("XDG_DATA_HOME", data.Path());
        run.addressSpace = limit;
        const int status = run.Run();
        run.environment.pop_back();
        const std::string log =
            corvellan::test::ReadFileText(data.Join("Brackwell Games/Corvellan/Corvellan.html")).value_or("");
        const std::string errors = corvellan::test::ReadFileText(run.errorFile).value_or("");
        if (WIFSIGNALED(status) && log.find("Initialization of DirectInput devices") == std::string::npos)
        {
            // The software GL driver itself crashes under some limits while
            // it makes its first context, before the program has a display.
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "the program started, or crashed, before its memory ran out: " << status
                                       << "\n"
                                       << errors;
        EXPECT_EQ(WEXITSTATUS(status), 1);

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
