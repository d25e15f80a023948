// A test program whose suites end every way a suite can, for the check that
// ctest reports each suite as it ended (cmake/CheckSuiteOutcomes.cmake). Its
// failing tests fail only when CORVELLAN_PROBE_FAILS is set, so running it by
// hand or in a test stage passes.
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

bool FailsWanted()
{
    return std::getenv("CORVELLAN_PROBE_FAILS") != nullptr;
}

TEST(ProbePasses, One)
{
    SUCCEED();
}

TEST(ProbeSkips, One)
{
    GTEST_SKIP() << "skipped on purpose";
}
TEST(ProbeSkips, Two)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(ProbeFails, One)
{
    EXPECT_FALSE(FailsWanted());
}
TEST(ProbeFails, Two)
{
    EXPECT_FALSE(FailsWanted());
}

TEST(ProbeSkipsAndFails, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}
TEST(ProbeSkipsAndFails, Fails)
{
    EXPECT_FALSE(FailsWanted());
}

} // namespace
