// Every test process runs in a home of its own, so nothing a test writes
// reaches the developer's real folders and nothing left from another run leaks in;
// its files are temporary, so none of its saves waits on the disk.
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/AddressSanitizer.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#ifdef CORVELLAN_ADDRESS_SANITIZER
// The sanitizer runtime of clang 14 can take a dynamic TLS block for a
// header of a glibc older than 2.25 when the block happens to lie at one
// offset in its page; the leak check's tracer then reads garbage and dies at
// exit with no leak found. Not intercepting __tls_get_addr avoids the guess.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

namespace
{

// A death test run in the threadsafe style starts the program again for its
// one statement; that run dies, so a home of its own would outlive it.
bool IsDeathTestChild(int argc, char** argv)
{
    static constexpr char Flag[] = "--gtest_internal_run_death_test";
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], Flag, sizeof Flag - 1) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const bool deathTestChild = IsDeathTestChild(argc, argv);
    // Headless by default: a real but invisible GL context and a silent audio
    // device. A caller that sets these itself (a test of another driver) wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    testing::InitGoogleTest(&argc, argv);
    // The tests' files are temporary: a wait on the disk for each save and
    // each file of a written data set is not the program's (CFileHooks.h).
    win32::testing::SyncToDisk(false);
    // The death test's run keeps the home of the run that started it.
    std::optional<corvellan::test::TempFolder> home;
    if (!deathTestChild)
    {
        home.emplace();
        setenv("HOME", home->Path().c_str(), 1);
        setenv("XDG_DATA_HOME", (home->Path() + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home->Path() + "/config").c_str(), 1);
    }
    const int result = RUN_ALL_TESTS();
    // ctest runs each suite as one test, and a run whose tests all skipped
    // says so by an exit code of its own when asked: a pattern in the output
    // ("0 tests passed") would also be met by a run whose tests all failed,
    // and ctest lets a skip pattern override a failure.
    const char* skippedCode = std::getenv("CORVELLAN_SKIPPED_RUN_EXIT_CODE");
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && skippedCode != nullptr && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return std::atoi(skippedCode);
    return result;
}
