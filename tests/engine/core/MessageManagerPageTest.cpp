/*
 * Tests where MessageManager writes its HTML log page, and what it prints on standard error when
 * it cannot. The cases cover copies running at once, foreign files or links at the page's name,
 * unwritable or vanished folders and failed writes, most of them in both the kept and the reopened
 * mode. The fixture fixes the local time so that page heads match logpage::Head, and it resets the
 * file and time hooks after each test. Each case captures stderr around the constructor and the
 * entries and compares it whole, then reads the finished page through logpage::Body, which fails
 * the test unless the page is framed by its head and footer.
 */
#include "engine/core/MessageManager.h"
#include "platform/win32/testing/CFileHooks.h"
#include "platform/win32/testing/LocalTimeHooks.h"
#include "tests/engine/core/LogPageText.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::test::ReadFileText;
using corvellan::test::WriteFileBytes;
using logpage::Body;
using logpage::Head;

// What the page's owner and its failures are told with; each test case
// reads it whole, so a second line about the same trouble fails it.
class MessageManagerPageTest : public ::testing::Test
{
protected:
    // Fixed before any MessageManager is built, because the page head and footer carry this time.
    void SetUp() override { win32::testing::SetFixedLocalTime(1980, 1, 2, 2, 3, 55); }
    void TearDown() override
    {
        // Undoes the file hooks a test installed, so they cannot reach the next test.
        win32::testing::ResetFileHooks();
        win32::testing::ResetLocalTime();
    }

    // The fixture is built anew for each test, so each test gets a fresh folder and pages never
    // collide across tests.
    corvellan::test::TempFolder folder;
};

// Drops every capability for good, so that a folder's mode binds even a
// test run as root.
bool DropEffectiveCapabilities()
{
    // A version 3 header takes _LINUX_CAPABILITY_U32S_3 data words, and pid 0 means this process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (auto& set : data)
        set.effective = set.permitted = 0;
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST_F(MessageManagerPageTest, ASecondRunningCopyLeavesTheFirstPageWholeAndWritesOneBesideIt)
{
    // The third constructor argument switches between the kept and the reopened page, and each
    // pass checks one of them.
    for (const bool reopen : {false, true})
    {
        const std::string context = reopen ? "reopened" : "kept";
        const std::string page = folder.Join("T.html");
        const std::string second = folder.Join("T.2.html");
        {
            MessageManager first("T", true, reopen, folder.Path(), "");
            first.Message("one");
            {
                ::testing::internal::CaptureStderr();
                // T.html is held by first, so this copy moves to T.2.html and says so once on
                // stderr.
                MessageManager copy("T", true, reopen, folder.Path(), "");
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          "T: The log \"" + page + "\" is in use by another running copy; this copy writes \"" +
                              second + "\"\n")
                    << context;
                copy.Message("two");
                ::testing::internal::CaptureStderr();
                // With T.html and T.2.html both held, the third copy goes to T.3.html.
                MessageManager third("T", true, reopen, folder.Path(), "");
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          "T: The log \"" + page + "\" is in use by another running copy; this copy writes \"" +
                              folder.Join("T.3.html") + "\"\n")
                    << context;
                third.Message("three");
                // first keeps writing its own page while the copies run, and none of their entries
                // may appear in it.
                first.Message("four");
            }
            first.Message("five");
        }
        // Once all three are destroyed, each page is whole and holds only its own entries, in
        // order.
        EXPECT_EQ(Body(page, "T"), "one<BR>four<BR>five<BR>") << context;
        EXPECT_EQ(Body(second, "T"), "two<BR>") << context;
        EXPECT_EQ(Body(folder.Join("T.3.html"), "T"), "three<BR>") << context;

        // Once the first copy has ended, the next start takes its page back.
        ::testing::internal::CaptureStderr();
        {
            // T.html is free again, so this copy takes it without a notice, and its body replaces
            // the old entries instead of adding to them.
            MessageManager next("T", true, reopen, folder.Path(), "");
            next.Message("again");
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << context;
        EXPECT_EQ(Body(page, "T"), "again<BR>") << context;
    }
}

TEST_F(MessageManagerPageTest, WithEveryPageHeldALaterCopyWritesNoneAndSaysSo)
{
    std::vector<std::unique_ptr<MessageManager>> running;
    ::testing::internal::CaptureStderr();
    // Nine copies take T.html and then T.2.html through T.9.html; their notices are captured and
    // thrown away.
    for (int copy = 1; copy <= 9; ++copy)
    {
        running.push_back(std::make_unique<MessageManager>("T", true, false, folder.Path(), ""));
        running.back()->Message("copy " + std::to_string(copy));
    }
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    {
        // The tenth copy finds no free page and T.10.html is never made, yet the entry is still
        // counted.
        MessageManager late("T", true, false, folder.Path(), "");
        late.Message("late");
        EXPECT_EQ(late.GetMessageCount(), 1);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "T: Failed to create the log \"" + folder.Join("T.html") +
                  "\" (it and the pages beside it are in use by other running copies)\n");
    // Destroying the copies finishes their pages, so the first and the last can be read whole.
    running.clear();
    EXPECT_EQ(Body(folder.Join("T.html"), "T"), "copy 1<BR>");
    EXPECT_EQ(Body(folder.Join("T.9.html"), "T"), "copy 9<BR>");
    EXPECT_FALSE(std::filesystem::exists(folder.Join("T.10.html")));
}

// Others may put anything in the player's folder; the page is never written
// through it, and the open never waits on it. The run keeps its log on the
// next page and says which; only where no page can be made is it without.
TEST_F(MessageManagerPageTest, WhatStandsInThePagesPlaceIsLeftAloneAndPassedOver)
{
    const std::string page = folder.Join("user/T.html");
    const std::string next = folder.Join("user/T.2.html");
    const struct
    {
        const char* what;
        std::function<void()> plant;
        std::string reason;
        // Whether a page beside it is written instead.
        bool passedOver;
    } cases[] = {
        {"a link to a file",
         [&] {
             WriteFileBytes(folder.Join("target"), "keep");
             std::filesystem::create_symlink(folder.Join("target"), page);
         },
         "a link stands in its place", true},
        {"a link to nothing", [&] { std::filesystem::create_symlink(folder.Join("made"), page); },
         "a link stands in its place", true},
        {"a pipe", [&] { ::mkfifo(page.c_str(), 0600); }, "not a regular file", true},
        {"a folder", [&] { std::filesystem::create_directory(page); }, "Is a directory", true},
        {"a link at the next page too",
         [&] {
             std::filesystem::create_symlink(folder.Join("made"), page);
             ::mkfifo(next.c_str(), 0600);
         },
         "a link stands in its place", true},
        {"a file in the folder's place",
         [&] {
             // Puts a plain file where the folder was, so no page can be made inside it and there
             // is nowhere to pass over to.
             std::filesystem::remove(folder.Join("user"));
             WriteFileBytes(folder.Join("user"), "keep");
         },
         "Not a directory", false},
    };
    for (const auto& c : cases)
    {
        for (const bool reopen : {false, true})
        {
            const std::string context = std::string(c.what) + (reopen ? ", reopened" : ", kept");
            // Each pass starts from an empty user folder with no target or made left over from the
            // previous one.
            for (const char* leftover : {"user", "target", "made"})
                std::filesystem::remove_all(folder.Join(leftover));
            std::filesystem::create_directories(folder.Join("user"));
            c.plant();
            // symlink_status does not follow links, so anything planted at T.2.html, even a
            // dangling link, counts as taken, and the expected page becomes T.3.html.
            const bool nextTaken = std::filesystem::exists(std::filesystem::symlink_status(next));
            const std::string written = folder.Join(nextTaken ? "user/T.3.html" : "user/T.2.html");
            ::testing::internal::CaptureStderr();
            {
                MessageManager log("T", true, reopen, folder.Join("user"), "");
                log.Message("m");
                log.Message("n");
                EXPECT_EQ(log.GetMessageCount(), 2) << context;
            }
            // Every refusal names T.html and the reason; the cases that pass over it add the page
            // actually written.
            const std::string refused = "T: Failed to create the log \"" + page + "\" (" + c.reason + ")";
            if (c.passedOver)
            {
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          refused + "; this copy writes \"" + written + "\"\n")
                    << context;
                EXPECT_EQ(Body(written, "T"), "m<BR>n<BR>") << context;
            }
            else
            {
                EXPECT_EQ(::testing::internal::GetCapturedStderr(), refused + "\n") << context;
            }
            // A dangling link must not have been followed to create the file it points to.
            EXPECT_FALSE(std::filesystem::exists(folder.Join("made"))) << context;
            if (std::filesystem::exists(folder.Join("target")))
            {
                // Where the link led to a real file, that file keeps its bytes.
                EXPECT_EQ(ReadFileText(folder.Join("target")), "keep") << context;
            }
        }
    }
}

// Two copies started at the same moment: the other one claims the page
// between this one's open and its lock, and replaces the hard link found at
// its name. The file this one opened is then neither copy's page, and only
// its other name is left: emptied, it would empty that file.
TEST_F(MessageManagerPageTest, APageReplacedBetweenTheOpenAndTheLockIsLeftAlone)
{
    const std::string page = folder.Join("T.html");
    const std::string outside = folder.Join("elsewhere.txt");
    ASSERT_TRUE(WriteFileBytes(outside, "keep"));
    // T.html starts as a second name of elsewhere.txt, so the file that log opens is shared with
    // that name.
    std::filesystem::create_hard_link(outside, page);
    std::unique_ptr<MessageManager> other;
    // The hook builds other in the gap between log's open of T.html and its lock, so other deals
    // with the shared name first and ends up holding the new T.html.
    win32::testing::BetweenClaimOpenAndLock(
        [&] { other = std::make_unique<MessageManager>("T", true, false, folder.Path(), ""); });
    ::testing::internal::CaptureStderr();
    {
        MessageManager log("T", true, false, folder.Path(), "");
        log.Message("mine");
        // The callback must have run during log's construction.
        ASSERT_NE(other, nullptr);
        other->Message("other's");
        other.reset();
    }
    // Two notices in this order: other's notice about the shared file, printed while log was being
    // built, then log's notice that it moves to T.2.html.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "T: The log \"" + page +
                  "\" shared its file with another name; that file is left as it was, and this copy writes a new \"" +
                  page + "\"\nT: The log \"" + page + "\" is in use by another running copy; this copy writes \"" +
                  folder.Join("T.2.html") + "\"\n");
    EXPECT_EQ(ReadFileText(outside), "keep");
    EXPECT_EQ(Body(page, "T"), "other's<BR>");
    EXPECT_EQ(Body(folder.Join("T.2.html"), "T"), "mine<BR>");
}

// The same with a pipe that a reader holds open: the open itself succeeds.
TEST_F(MessageManagerPageTest, APipeWithAReaderIsPassedOver)
{
    const std::string page = folder.Join("T.html");
    ASSERT_EQ(::mkfifo(page.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open with no writer present; while this reader exists, opening
    // the pipe for writing does not fail, so the page is turned away only because it is not a
    // regular file.
    const int reader = ::open(page.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::testing::internal::CaptureStderr();
    {
        MessageManager log("T", true, false, folder.Path(), "");
        log.Message("m");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "T: Failed to create the log \"" + page +
                                                            "\" (not a regular file); this copy writes \"" +
                                                            folder.Join("T.2.html") + "\"\n");
    EXPECT_EQ(Body(folder.Join("T.2.html"), "T"), "m<BR>");
    char byte = 0;
    // A read result of at most 0 shows that no bytes reached the pipe.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
}

// A hard link planted at a page's name leads to a file of the player's
// elsewhere: emptying or filling the page would do it to that file.
TEST_F(MessageManagerPageTest, AHardLinkAtAPageLeavesTheOtherFileWhole)
{
    const std::string user = folder.Join("user");
    const std::string page = user + "/T.html";
    const std::string second = user + "/T.2.html";
    const std::string firstOutside = folder.Join("elsewhere/notes.txt");
    const std::string secondOutside = folder.Join("elsewhere/letter.txt");
    // 480 bytes, so a page that emptied or overwrote notes.txt would change both its size and its
    // content.
    const std::string notes(480, 'n');
    const std::string letter = "a letter";
    const auto replaced = [](const std::string& path) {
        return "T: The log \"" + path +
               "\" shared its file with another name; that file is left as it was, and this copy writes a new \"" +
               path + "\"\n";
    };
    for (const bool reopen : {false, true})
    {
        const std::string context = reopen ? "reopened" : "kept";
        std::filesystem::remove_all(user);
        std::filesystem::remove_all(folder.Join("elsewhere"));
        std::filesystem::create_directories(user);
        ASSERT_TRUE(WriteFileBytes(firstOutside, notes));
        ASSERT_TRUE(WriteFileBytes(secondOutside, letter));
        // Both page names start as hard links to files outside the user folder.
        std::filesystem::create_hard_link(firstOutside, page);
        std::filesystem::create_hard_link(secondOutside, second);
        {
            ::testing::internal::CaptureStderr();
            MessageManager first("T", true, reopen, user, "");
            // The first copy reports only the shared file, with no refusal, and writes a new
            // T.html in its place.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), replaced(page)) << context;
            first.Message("one");
            {
                // A second copy started beside the first: the first page is
                // held, the one beside it is a link too.
                ::testing::internal::CaptureStderr();
                MessageManager copy("T", true, reopen, user, "");
                // The copy gets two notices: T.html is held, and then T.2.html is itself a shared
                // name.
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          "T: The log \"" + page + "\" is in use by another running copy; this copy writes \"" +
                              second + "\"\n" + replaced(second))
                    << context;
                copy.Message("two");
                first.Message("three");
            }
            first.Message("four");
        }
        EXPECT_EQ(ReadFileText(firstOutside), notes) << context;
        EXPECT_EQ(ReadFileText(secondOutside), letter) << context;
        // Link counts of 1 show that the page names were detached from the outside files rather
        // than written through them.
        EXPECT_EQ(std::filesystem::hard_link_count(firstOutside), 1u) << context;
        EXPECT_EQ(std::filesystem::hard_link_count(page), 1u) << context;
        EXPECT_EQ(Body(page, "T"), "one<BR>three<BR>four<BR>") << context;
        EXPECT_EQ(Body(second, "T"), "two<BR>") << context;

        // A page reopened for each entry finds at its name what stands there
        // then, and writes it only when it is the page claimed or no other
        // name shares it.
        if (reopen)
        {
            std::filesystem::remove(second);
            ::testing::internal::CaptureStderr();
            {
                MessageManager log("T", true, true, user, "");
                log.Message("before");
                // While log runs, T.html is replaced by a hard link to notes.txt; the entry that
                // follows must refuse it and leave notes.txt as it was.
                std::filesystem::remove(page);
                std::filesystem::create_hard_link(firstOutside, page);
                log.Message("after");
            }
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "T: Failed to open the log \"" + page + "\" (another file's name stands in its place)\n");
            EXPECT_EQ(ReadFileText(firstOutside), notes);
        }
    }
}

TEST_F(MessageManagerPageTest, AReadOnlyFolderIsSaidOnceOnStandardError)
{
    const std::string user = folder.Join("user");
    std::filesystem::create_directories(user);
    // Mode 0555 leaves the folder readable and searchable but not writable.
    ASSERT_EQ(::chmod(user.c_str(), 0555), 0);
    for (const bool reopen : {false, true})
    {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // The capability drop is permanent, so it happens in a child process; the parent keeps its
        // rights and reads the child's stderr through the pipe.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
            // Exit code 2 marks a child that could still write to the folder, so the test fails
            // instead of passing by accident.
            if (!DropEffectiveCapabilities() || ::access(user.c_str(), W_OK) == 0)
                ::_exit(2);
            {
                MessageManager log("T", true, reopen, user, "");
                log.Message("m");
                // An error follows the message, and still only one notice may appear.
                log.Error("e");
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        std::string told;
        char buffer[256];
        // Reads until end of file, which comes when the child exits; this works only because the
        // parent closed its own write end first.
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof(buffer))) > 0;)
            told.append(buffer, static_cast<std::size_t>(got));
        ::close(ends[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(told, "T: Failed to create the log \"" + user + "/T.html\" (Permission denied)\n") << reopen;
    }
    // Neither mode created the page; the mode is then put back so the temporary folder can be
    // removed.
    EXPECT_FALSE(std::filesystem::exists(user + "/T.html"));
    ::chmod(user.c_str(), 0755);
}

// A full disk: the first write cut short is told, later ones are not, and
// the entries after it are still tried.
TEST_F(MessageManagerPageTest, AFailedWriteIsSaidOnceAndLaterEntriesAreStillWritten)
{
    using win32::testing::FileCall;
    const std::string page = folder.Join("T.html");
    const struct
    {
        const char* what;
        bool head;
        bool reopen;
    } cases[] = {
        {"the head, kept", true, false},
        {"the head, reopened", true, true},
        {"an entry, kept", false, false},
        {"an entry, reopened", false, true},
    };
    for (const auto& c : cases)
    {
        ::testing::internal::CaptureStderr();
        std::optional<std::string> written;
        {
            // Head cases set up the short write before construction, so it hits the head; entry
            // cases set it up afterwards, so it hits the entry "one".
            if (c.head)
                win32::testing::ShortenFileCall(FileCall::Write, 1, 5, "T.html");
            MessageManager log("T", true, c.reopen, folder.Path(), "");
            if (!c.head)
                win32::testing::ShortenFileCall(FileCall::Write, 1, 3, "T.html");
            log.Message("one");
            // The next write to T.html then fails outright with ENOSPC, during entry "two".
            win32::testing::FailFileCall(FileCall::Write, 1, "T.html", ENOSPC);
            log.Message("two");
            log.Message("three");
            EXPECT_EQ(log.GetMessageCount(), 3) << c.what;
            // Read while the log is still alive, before any footer is written.
            written = ReadFileText(page);
        }
        // A single notice for the whole case, naming the ENOSPC failure.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "T: Failed to write to the log \"" + page + "\" (No space left on device)\n")
            << c.what;
        ASSERT_TRUE(written.has_value()) << c.what;
        // The last 9 bytes are "three<BR>", so the entry after the failed one still reached the
        // page, while "two" did not.
        EXPECT_EQ(written->substr(written->size() - 9), "three<BR>") << c.what;
        EXPECT_EQ(written->find("two"), std::string::npos) << c.what;
    }
}

// A long run hears of it while it runs, a short one at the latest when it ends.
TEST_F(MessageManagerPageTest, AFolderDeletedMidRunIsSaidOnce)
{
    const std::string user = folder.Join("user");
    const std::string page = user + "/T.html";
    const std::string deleted = "T: The log \"" + page + "\" was deleted while the program ran; its entries are lost\n";
    const std::string missing = "T: Failed to open the log \"" + page + "\" (No such file or directory)\n";
    // A kept page with 200 entries notices the deletion while it runs and one with 2 entries only
    // when it ends; a reopened page fails its next open at once.
    const struct
    {
        bool reopen;
        int entries;
        std::string toldWhileRunning;
        std::string toldAtEnd;
    } cases[] = {
        {false, 200, deleted, ""},
        {false, 2, "", deleted},
        {true, 1, missing, ""},
    };
    for (const auto& c : cases)
    {
        const std::string context = (c.reopen ? "reopened, " : "kept, ") + std::to_string(c.entries);
        std::filesystem::create_directories(user);
        std::string toldWhileRunning;
        {
            MessageManager log("T", true, c.reopen, user, "");
            log.Message("one");
            // Each entry is on disk right after it is logged: the head plus "one", with no footer
            // yet.
            ASSERT_EQ(ReadFileText(page), Head("T") + "one<BR>");
            // Deletes the folder while the page is still in use.
            std::filesystem::remove_all(user);
            ::testing::internal::CaptureStderr();
            for (int entry = 0; entry < c.entries; ++entry)
                log.Message("more");
            toldWhileRunning = ::testing::internal::GetCapturedStderr();
            ::testing::internal::CaptureStderr();
        }
        EXPECT_EQ(toldWhileRunning, c.toldWhileRunning) << context;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.toldAtEnd) << context;
    }
}

TEST_F(MessageManagerPageTest, EscapedTextCannotAddMarkup)
{
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"plain name.prf.tmp", "plain name.prf.tmp"},
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"a&b\"c'", "a&amp;b&quot;c'"},
        {"line\nbreak\r\t\x1b\x7f", "line&#10;break&#13;&#9;&#27;&#127;"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"", ""},
    };
    // Per the table, EscapeHtml turns <, > and & and double quotes into named entities and control
    // bytes into numeric references, while single quotes and bytes above 0x7F pass unchanged, and
    // an empty string stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(MessageManager::EscapeHtml(c.text), c.escaped) << c.text;
}

} // namespace
} // namespace OrvaneEngine
