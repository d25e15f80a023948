/*
 * Checks the Windows-style file search against a real temporary folder. _findfirst, _findnext and
 * _findclose list the entries whose names match a mask regardless of case, sorted, with their
 * attributes. MatchesMask and _access are also checked on their own. The List helper runs one
 * search to its end and closes the handle twice, so every listing also checks that a handle closes
 * only once.
 */
#include "platform/win32/FileSearch.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

// One entry of a listing, compared as a whole so a listing can be checked against an expected
// vector, order included.
struct Listed
{
    std::string name;
    std::uint32_t attrib;
    bool operator==(const Listed&) const = default;
};

// Empty when _findfirst answers -1, as it does for no match or a missing folder. Otherwise the
// first entry is already in data, so the do-while takes it before asking _findnext, and any
// nonzero answer ends the walk.
std::vector<Listed> List(const std::string& filespec)
{
    std::vector<Listed> listed;
    win32::_finddata_t data;
    const std::intptr_t handle = win32::_findfirst(filespec, &data);
    if (handle == -1)
        return listed;
    do
        listed.push_back({data.name, data.attrib});
    while (win32::_findnext(handle, &data) == 0);
    EXPECT_EQ(win32::_findclose(handle), 0);
    // The handle is already closed, so closing it again must fail.
    EXPECT_EQ(win32::_findclose(handle), -1);
    return listed;
}

TEST(FileSearchTest, MasksMatchWithoutCaseAndTheListingIsSorted)
{
    TempFolder folder;
    // Writing into Sub.pak and plain leaves both as folders, one of them named like a pak.
    // c.pak.tmp has ".pak" in its name but not at its end.
    for (const char* name : {"b.pak", "A.PAK", "a.pak", "c.pak.tmp", "x.prf", "Sub.pak/inner.pak", "plain/y.pak"})
        ASSERT_TRUE(WriteFileBytes(folder.Join(name), "x"));
    // A link back to the folder itself is listed with the reparse-point bit as well as the folder
    // bit, and it adds nothing under its own name.
    std::filesystem::create_directory_symlink(folder.Path(), folder.Join("loop.pak"));

    // Sorted without regard to case, so loop.pak comes before Sub.pak, and A.PAK comes just before
    // a.pak, which differs from it only in case.
    const std::vector<Listed> expected = {
        {"A.PAK", win32::_A_NORMAL},   {"a.pak", win32::_A_NORMAL},
        {"b.pak", win32::_A_NORMAL},   {"loop.pak", win32::_A_SUBDIR | win32::FILE_ATTRIBUTE_REPARSE_POINT},
        {"Sub.pak", win32::_A_SUBDIR},
    };
    EXPECT_EQ(List(folder.Path() + "\\*.PaK"), expected);
    EXPECT_EQ(List(folder.Path() + "\\?.prf"), (std::vector<Listed>{{"x.prf", win32::_A_NORMAL}}));
    EXPECT_EQ(List(folder.Path() + "\\*.txt"), std::vector<Listed>{});
    EXPECT_EQ(List(folder.Path() + "\\missing\\*"), std::vector<Listed>{});

    // "." and ".." are never listed; every other entry is.
    EXPECT_EQ(List(folder.Path() + "\\PLAIN\\*").size(), 1u);
    // Eight entries: A.PAK, a.pak, b.pak, c.pak.tmp, x.prf, Sub.pak, plain and loop.pak.
    EXPECT_EQ(List(folder.Path() + "\\*").size(), 8u);
}

TEST(FileSearchTest, MaskMatching)
{
    const struct
    {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"a.pak", "*.pak", true},
        {"A.PAK", "*.pak", true},
        {"a.pak.tmp", "*.pak", false},
        {"a.prf.old", "*.prf", false},
        {".pak", "*.pak", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"abcabd", "*abd", true},
        {"anything", "*", true},
        {"", "*", true},
        {"x", "", false},
        {"a.b.c", "*.*.*", true},
    };
    // "*" may match nothing, as for ".pak" and "". "?" takes exactly one character. With "*abd",
    // the match for "abcabd" must move past the first "ab" that fails.
    for (const auto& c : cases)
        EXPECT_EQ(win32::MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

// With mode 0, _access answers 0 for a file or a folder found regardless of case, and -1 for a
// missing name or an empty path.
TEST(FileSearchTest, AccessTellsFilesAndFoldersFromNothing)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder.Join("data/x.ini"), "x"));
    EXPECT_EQ(win32::_access(folder.Path() + "\\DATA\\X.INI", 0), 0);
    EXPECT_EQ(win32::_access(folder.Path() + "\\Data", 0), 0);
    EXPECT_EQ(win32::_access(folder.Path() + "\\data\\y.ini", 0), -1);
    EXPECT_EQ(win32::_access("", 0), -1);
}

} // namespace
