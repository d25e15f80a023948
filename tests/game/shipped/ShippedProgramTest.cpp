// The shipped program itself, copied alone into an empty folder: with no data
// set beside it, it tells what is missing and exits with 1.
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ProgramProcess.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>

namespace
{

using corvellan::test::ProgramProcess;
using corvellan::test::TempFolder;

TEST(ShippedProgramTest, WithoutItsDataItNamesTheMissingFileAndExitsWithOne)
{
    TempFolder bin("corvellan-bin");
    TempFolder home("corvellan-home");
    TempFolder data("corvellan-data");
    TempFolder config("corvellan-config");
    const std::string program = ProgramProcess::CopyInto(CORVELLAN_PROGRAM, bin.Path());

    ProgramProcess::Options options;
    options.environment = {{"HOME", home.Path()}, {"XDG_DATA_HOME", data.Path()}, {"XDG_CONFIG_HOME", config.Path()}};
    options.errorFile = home.Join("stderr.txt");
    ProgramProcess run(program, options);
    ASSERT_EQ(run.Failure(), "");

    // A bound that only catches a hang.
    const std::optional<int> status = run.WaitForEnd(std::chrono::minutes(5));
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 1);

    const std::string text = corvellan::test::ReadFileText(options.errorFile).value_or("");
    EXPECT_NE(text.find("Fatal Error"), std::string::npos) << text;
    EXPECT_NE(text.find("data\\ui\\fonts\\en.ini"), std::string::npos) << text;
    EXPECT_EQ(text.find("Unhandled exception!"), std::string::npos) << text;
}

} // namespace
