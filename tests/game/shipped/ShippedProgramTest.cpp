// The shipped program itself, copied alone into an empty folder: with no data
// set beside it, it tells what is missing and exits with 1.
#include "tests/support/common/ChildProgram.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

namespace
{

using corvellan::test::TempFolder;

TEST(ShippedProgramTest, WithoutItsDataItNamesTheMissingFileAndExitsWithOne)
{
    TempFolder bin("corvellan-bin");
    TempFolder home("corvellan-home");
    TempFolder data("corvellan-data");
    TempFolder config("corvellan-config");
    const std::string program = corvellan::test::CopyProgramInto(CORVELLAN_PROGRAM, bin.Path());

    const std::string errors = home.Join("stderr.txt");
    corvellan::test::ChildProgram run;
    run.program = program;
    run.environment = {{"HOME", home.Path()}, {"XDG_DATA_HOME", data.Path()}, {"XDG_CONFIG_HOME", config.Path()}};
    run.errorFile = errors;
    const int status = run.Run();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);

    const std::string text = corvellan::test::ReadFileText(errors).value_or("");
    EXPECT_NE(text.find("Fatal Error"), std::string::npos) << text;
    EXPECT_NE(text.find("data\\ui\\fonts\\en.ini"), std::string::npos) << text;
    EXPECT_EQ(text.find("Unhandled exception!"), std::string::npos) << text;
}

} // namespace
