/*
 * Tests MessageManager, which keeps each entry in an in-memory list as a level and plain text and
 * also writes it to an HTML page. The page file is either held open or reopened for every entry.
 * The fixture pins the local time through the win32 hooks so clock-dependent page text repeats,
 * and gives every test its own temporary folder. Each test builds a log, drives it and then
 * compares the list and the page bytes. Page bytes are checked through Head, Body and Footer,
 * which split a page around its entries.
 */
#include "engine/core/MessageManager.h"
#include "engine/core/Error.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/testing/LocalTimeHooks.h"
#include "tests/engine/core/LogPageText.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace OrvaneEngine
{

// Reads what the manager keeps to itself.
class MessageManagerProbe
{
public:
    // Plain forwarders: the tests reach the manager's own color conversion and stored path through
    // this class without adding logic.
    static std::string ColorToHtml(const Color& color) { return MessageManager::ColorToHtml(color); }
    static const std::string& Path(const MessageManager& log) { return log.path; }
};

namespace
{

// Error is not a std::exception, so a handler for std::exception would not catch it; only handlers
// for Error or its subclasses do.
static_assert(!std::is_base_of_v<std::exception, Error>);
// Both subclasses derive from Error, so one handler for Error covers file failures and Fatal's
// throw, as the Fatal test relies on.
static_assert(std::is_base_of_v<Error, FileError> && std::is_base_of_v<Error, FatalError>);
// Copyable errors can be kept by value in case tables, as the SaveFailed cases keep FileError.
static_assert(std::is_copy_constructible_v<Error> && std::is_copy_assignable_v<Error>);

using corvellan::test::ReadFileText;

using logpage::Body;
using logpage::Footer;
using logpage::Head;

// A name no other test process uses, for logs that land in the program's folder.
std::string UniqueName(const std::string& stem)
{
    // The pid suffix keeps test processes running side by side from sharing a file in the common
    // program folder; stem "logs" in process 1234 gives "logs-1234".
    return stem + "-" + std::to_string(::getpid());
}

class MessageManagerTest : public ::testing::Test
{
protected:
    // Runs before each test builds its log, so every page is made under the same clock; TearDown
    // restores the real clock for whatever runs next.
    void SetUp() override { win32::testing::SetFixedLocalTime(1980, 1, 2, 2, 3, 55); }
    void TearDown() override { win32::testing::ResetLocalTime(); }

    // Path() is the folder as the program would spell it and is joined with backslashes, while
    // Join gives the path used to reach the file on disk.
    corvellan::test::TempFolder folder;
};

// The third constructor argument chooses between a page file held open and one reopened for each
// entry; both must produce identical bytes.
TEST_F(MessageManagerTest, PageIsByteExactWithEitherWayOfWriting)
{
    for (const bool reopen : {false, true})
    {
        const std::string name = reopen ? "reopened" : "kept";
        {
            MessageManager log("T", true, reopen, folder.Path(), name);
            log.Message("a\nb");
            log.Warning("x");
            log.Error("e");
            // SetBlankLines returns the log, so a call can be chained; the setting stays off
            // afterwards, which is why the later "f" error also lacks its blank BRs.
            log.SetBlankLines(false).Warning("w");
            log.Error("f");
            log.Message("m");
            // Fatal records its line and then throws; the log keeps working, so "z" still lands
            // after it.
            EXPECT_THROW(log.Fatal("y"), FatalError);
            // Level 9 is none of the four known levels, so the text goes out bare, without color
            // or framing; with no newline in "z", no BR follows it.
            log.Write(9, "z");
        }
        // Read only after the log's scope has closed, so the footer that the destroyed log wrote
        // is part of what is compared.
        const auto page = ReadFileText(folder.Join(name + ".html"));
        ASSERT_TRUE(page.has_value()) << name;
        EXPECT_EQ(*page, Head("T") +
                             "a<BR>b<BR>"
                             "<FONT color=\"#7F7F7F\"><BR>Warning: x!<BR><BR></FONT>"
                             "<FONT color=\"#FF0000\"><BR>Error: e!<BR><BR></FONT>"
                             "<FONT color=\"#7F7F7F\">Warning: w!<BR></FONT>"
                             "<FONT color=\"#FF0000\">Error: f!<BR></FONT>"
                             "m"
                             "<FONT color=\"#FF0000\">PROGRAM ABORTING: y<BR></FONT>"
                             "z" +
                             Footer("T"))
            << name;
        // Every newline in a text becomes a BR on the page, so the whole page is one line.
        EXPECT_EQ(page->find('\n'), std::string::npos) << name;
    }
}

// Levels are 0 message, 1 warning, 2 error, 3 fatal. Blank lines add one newline before and one
// extra after a warning or error. A message gets its trailing newline only while blank lines are
// on ("t\n" against "t"). Fatal reads the same either way.
TEST_F(MessageManagerTest, EachEntryIsWrittenAndListedByLevelAndFraming)
{
    using Call = std::function<void(MessageManager&)>;
    const struct
    {
        const char* what;
        bool blankLines;
        Call call;
        std::uint32_t level;
        std::string listed;
        std::string written;
    } cases[] = {
        {"message", true, [](MessageManager& log) { log.Message("t"); }, 0, "t\n", "t<BR>"},
        {"message", false, [](MessageManager& log) { log.Message("t"); }, 0, "t", "t"},
        {"two-line message", true, [](MessageManager& log) { log.Message("a\nb"); }, 0, "a\nb\n", "a<BR>b<BR>"},
        {"warning", true, [](MessageManager& log) { log.Warning("t"); }, 1, "\nWarning: t!\n\n",
         "<FONT color=\"#7F7F7F\"><BR>Warning: t!<BR><BR></FONT>"},
        {"warning", false, [](MessageManager& log) { log.Warning("t"); }, 1, "Warning: t!\n",
         "<FONT color=\"#7F7F7F\">Warning: t!<BR></FONT>"},
        {"error", true, [](MessageManager& log) { log.Error("t"); }, 2, "\nError: t!\n\n",
         "<FONT color=\"#FF0000\"><BR>Error: t!<BR><BR></FONT>"},
        {"error", false, [](MessageManager& log) { log.Error("t"); }, 2, "Error: t!\n",
         "<FONT color=\"#FF0000\">Error: t!<BR></FONT>"},
        {"fatal", true, [](MessageManager& log) { EXPECT_THROW(log.Fatal("t"), FatalError); }, 3,
         "PROGRAM ABORTING: t\n", "<FONT color=\"#FF0000\">PROGRAM ABORTING: t<BR></FONT>"},
        {"fatal", false, [](MessageManager& log) { EXPECT_THROW(log.Fatal("t"), FatalError); }, 3,
         "PROGRAM ABORTING: t\n", "<FONT color=\"#FF0000\">PROGRAM ABORTING: t<BR></FONT>"},
        {"unknown level", true, [](MessageManager& log) { log.Write(4, "t\n"); }, 4, "t\n", "t<BR>"},
        {"empty message", true, [](MessageManager& log) { log.Message(""); }, 0, "\n", "<BR>"},
    };
    // A fresh file name for each case keeps one case's page from holding another's entries.
    int index = 0;
    for (const auto& c : cases)
    {
        const std::string name = "entry" + std::to_string(index++);
        const std::string context = std::string(c.what) + (c.blankLines ? " with" : " without") + " blank lines";
        {
            MessageManager log("T", true, false, folder.Path(), name);
            log.SetBlankLines(c.blankLines);
            c.call(log);
            // Exactly one list entry per call, whatever the framing.
            ASSERT_EQ(log.GetMessageCount(), 1) << context;
            const LogMessage entry = log.GetMessage(0);
            EXPECT_EQ(entry.level, c.level) << context;
            EXPECT_EQ(entry.text, c.listed) << context;
        }
        // Body leaves only what lies between the head and the footer, so this is the entry's own
        // markup.
        EXPECT_EQ(Body(folder.Join(name + ".html"), "T"), c.written) << context;
    }
}

TEST_F(MessageManagerTest, ColorsAreChannelsTimes255TruncatedInUpperCaseHex)
{
    const struct
    {
        Color color;
        const char* html;
    } cases[] = {
        {Color(1.0f, 1.0f, 1.0f, 1.0f), "#FFFFFF"},
        {Color(0.5f, 0.5f, 0.5f, 1.0f), "#7F7F7F"},
        {Color(1.0f, 0.0f, 0.0f, 1.0f), "#FF0000"},
        {Color(0.0f, 1.0f, 0.0f, 0.0f), "#00FF00"},
        {Color(0.0f, 0.0f, 0.0f, 1.0f), "#000000"},
        {Color(0.2f, 0.4f, 0.6f, 0.5f), "#336699"},
        // Out of range: clamped, still two digits a channel.
        {Color(1.5f, -0.5f, 0.5f, 1.0f), "#FF007F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageManagerProbe::ColorToHtml(c.color), c.html) << c.html;
}

// An empty folder means the program folder, an empty name means the title, an absolute folder is
// used as given, and a relative folder is placed under the program folder. The stored path is
// always joined with backslashes.
TEST_F(MessageManagerTest, PathFollowsTheFolderRules)
{
    // Logs placed in the program folder are shared with anything else run from there, hence the
    // pid-made names below.
    const std::string program = GetExecutableFolder();
    const std::string relative = UniqueName("logs");
    const std::string name = UniqueName("pathrule");
    const struct
    {
        std::string folder;
        std::string name;
        std::string path;
        std::string file;
    } cases[] = {
        {"", name, program + "\\" + name + ".html", program + "/" + name + ".html"},
        {"", "", program + "\\" + name + "-title.html", program + "/" + name + "-title.html"},
        {folder.Path(), name, folder.Path() + "\\" + name + ".html", folder.Join(name + ".html")},
        {relative, name, program + "\\" + relative + "\\" + name + ".html",
         program + "/" + relative + "/" + name + ".html"},
    };
    for (const auto& c : cases)
    {
        {
            MessageManager log(name + "-title", true, false, c.folder, c.name);
            EXPECT_EQ(MessageManagerProbe::Path(log), c.path);
        }
        // An empty body still proves that the page was created at exactly this place, with a head
        // and a footer.
        EXPECT_EQ(Body(c.file, name + "-title"), "") << c.file;
        // Files written into the program folder are deleted here, since the temporary folder does
        // not hold them.
        std::filesystem::remove(c.file);
    }
    // The relative-folder case created a folder under the program folder, which is removed with
    // its contents.
    std::filesystem::remove_all(program + "/" + relative);
}

TEST_F(MessageManagerTest, MissingFoldersOfTheLogPathAreMade)
{
    const std::string logFolder = folder.Join("user/Game");
    // Neither level of the nested folder exists beforehand, so the manager has to create both.
    ASSERT_FALSE(std::filesystem::exists(folder.Join("user")));
    {
        MessageManager log("T", true, false, logFolder, "");
        log.Message("kept");
    }
    // With an empty name the file takes the title, so the page is T.html inside the new folder.
    EXPECT_EQ(Body(logFolder + "/T.html", "T"), "kept<BR>");
}

TEST_F(MessageManagerTest, AnUnwritablePathOrADisabledLogStillFillsTheList)
{
    // A plain file where a folder should be: not writable even for root.
    ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join("blocker"), "x"));
    // A unique name allows the checks below to look in the program folder too, where the disabled
    // case with no folder would write.
    const std::string name = UniqueName("disabled");
    const struct
    {
        const char* what;
        bool enabled;
        bool reopen;
        std::string folder;
    } cases[] = {
        {"unwritable", true, false, folder.Join("blocker/logs")},
        {"unwritable, reopened", true, true, folder.Join("blocker/logs")},
        {"disabled", false, false, folder.Path()},
        {"disabled, reopened", false, true, ""},
    };
    // In every case the list still receives all four entries and only Fatal throws; a failure to
    // write the file is not reported to the caller.
    for (const auto& c : cases)
    {
        {
            MessageManager log("T", c.enabled, c.reopen, c.folder, name);
            EXPECT_NO_THROW(log.Message("m"));
            EXPECT_NO_THROW(log.Warning("w"));
            EXPECT_NO_THROW(log.Error("e"));
            EXPECT_THROW(log.Fatal("f"), FatalError);
            ASSERT_EQ(log.GetMessageCount(), 4) << c.what;
            EXPECT_EQ(log.GetMessage(0).text, "m\n") << c.what;
            EXPECT_EQ(log.GetMessage(3).level, 3u) << c.what;
            log.ClearMessages();
            EXPECT_EQ(log.GetMessageCount(), 0) << c.what;
        }
        // Neither in the temporary folder nor in the program folder does a page appear for any of
        // the four cases.
        EXPECT_FALSE(std::filesystem::exists(folder.Join(name + ".html"))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(GetExecutableFolder() + "/" + name + ".html")) << c.what;
    }
    // Trying to create a folder below the blocking file left that file's content unchanged.
    EXPECT_EQ(ReadFileText(folder.Join("blocker")), "x");
}

// A reopened log writes the head as soon as it is built and appends each entry before the call
// returns; the footer is still missing while the log lives.
TEST_F(MessageManagerTest, ReopenedLogIsOnDiskAfterEveryEntry)
{
    const std::string pagePath = folder.Join("T.html");
    MessageManager log("T", true, true, folder.Path(), "");
    EXPECT_EQ(ReadFileText(pagePath), Head("T"));
    log.Message("one");
    EXPECT_EQ(ReadFileText(pagePath), Head("T") + "one<BR>");
    log.Warning("two");
    EXPECT_EQ(ReadFileText(pagePath), Head("T") + "one<BR><FONT color=\"#7F7F7F\"><BR>Warning: two!<BR><BR></FONT>");
}

// The entries a maintainer needs most are the last before a crash: each must
// be in the file once its call returned, whatever ends the process then.
TEST_F(MessageManagerTest, EveryEntryIsInTheFileWhenTheProcessDiesRightAfterIt)
{
    // SIGKILL cannot be caught; std::abort raises SIGABRT, and std::terminate with its default
    // handler calls abort, so it ends with SIGABRT too.
    const struct
    {
        const char* what;
        int signal;
        void (*end)();
    } ends[] = {
        {"killed", SIGKILL, [] { ::kill(::getpid(), SIGKILL); }},
        {"aborted", SIGABRT, [] { std::abort(); }},
        {"terminated", SIGABRT, [] { std::terminate(); }},
    };
    for (const auto& end : ends)
    {
        for (const bool reopen : {false, true})
        {
            const std::string name = std::string(end.what) + (reopen ? "-reopened" : "-kept");
            // Forking confines the death to the child; the parent alone runs the assertions and
            // reads the file.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                // An abort must not leave a core file behind in the build tree.
                const rlimit noCore{0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                // Never destroyed: the footer must not be what saves the entries.
                auto* log = new MessageManager("T", true, reopen, folder.Path(), name);
                log->Message("first");
                log->Error("the last words");
                // None of the three endings returns; _exit(0) would be reached only if one did,
                // and the parent's WIFSIGNALED check would then fail.
                end.end();
                ::_exit(0);
            }
            int status = 0;
            // The expected page has both entries but no footer in both modes, so a log held open
            // must also put each entry on disk at once.
            ASSERT_EQ(::waitpid(child, &status, 0), child) << name;
            ASSERT_TRUE(WIFSIGNALED(status)) << name << ": " << status;
            EXPECT_EQ(WTERMSIG(status), end.signal) << name;
            EXPECT_EQ(ReadFileText(folder.Join(name + ".html")),
                      Head("T") + "first<BR><FONT color=\"#FF0000\"><BR>Error: the last words!<BR><BR></FONT>")
                << name;
        }
    }
}

// SaveFailed prints "title: text" to standard error, adding " (reason)" only when the FileError
// has a reason. It logs the same text as an error, level 2, with the usual blank-line framing.
TEST_F(MessageManagerTest, AFailedSaveGoesToStandardErrorAndTheLogWithItsReason)
{
    const struct
    {
        FileError error;
        std::string told;
    } cases[] = {
        {FileError("Failed to write 8 bytes from \"a.prf\" file", "No space left on device"),
         "Failed to write 8 bytes from \"a.prf\" file (No space left on device)"},
        {FileError("Failed to open \"b.ini\" file"), "Failed to open \"b.ini\" file"},
    };
    for (const auto& c : cases)
    {
        MessageManager log("T", true, false, folder.Path(), "");
        ::testing::internal::CaptureStderr();
        // Every SaveFailed call adds one entry, level 2, which is what the count and level checks
        // below expect.
        log.SaveFailed(c.error);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "T: " + c.told + "\n");
        ASSERT_EQ(log.GetMessageCount(), 1);
        EXPECT_EQ(log.GetMessage(0).level, 2u);
        EXPECT_EQ(log.GetMessage(0).text, "\nError: " + c.told + "!\n\n");
        EXPECT_EQ(ReadFileText(folder.Join("T.html")),
                  Head("T") + "<FONT color=\"#FF0000\"><BR>Error: " + c.told + "!<BR><BR></FONT>");
    }
}

// The thrown FatalError carries the bare text; the "PROGRAM ABORTING: " prefix appears only in the
// list and on the page.
TEST_F(MessageManagerTest, FatalThrowsItsOwnTextAndIsCaughtAsError)
{
    MessageManager log("T", true, false, folder.Path(), "");
    try
    {
        log.Fatal("Failed to start");
        // Reached only if Fatal came back instead of throwing.
        FAIL() << "Fatal returned";
    }
    catch (const Error& error)
    {
        // Caught by a reference to the base class, yet the object is still a FatalError.
        EXPECT_NE(dynamic_cast<const FatalError*>(&error), nullptr);
        EXPECT_EQ(error.GetText(), "Failed to start");
    }
    ASSERT_EQ(log.GetMessageCount(), 1);
    EXPECT_EQ(log.GetMessage(0).text, "PROGRAM ABORTING: Failed to start\n");
}

// The loader thread and the main thread log at the same time while the
// console reads the list.
TEST_F(MessageManagerTest, TwoThreadsLogWithoutLosingOrMixingEntries)
{
    // Ten thousand entries per thread make an interleaving of the two writers all but certain.
    constexpr int perThread = 10000;
    const std::string pagePath = folder.Join("T.html");
    {
        MessageManager log("T", true, false, folder.Path(), "");
        auto writer = [&log](char thread) {
            for (int i = 0; i < perThread; ++i)
                log.Message(std::string(1, thread) + std::to_string(i));
        };
        std::atomic<bool> done{false};
        std::thread reader([&] {
            while (!done)
            {
                // The reader polls while the writers run; any entry it sees must already be whole,
                // ending in its newline.
                const std::int32_t count = log.GetMessageCount();
                if (count > 0)
                {
                    EXPECT_EQ(log.GetMessage(static_cast<std::uint32_t>(count - 1)).text.back(), '\n');
                }
            }
        });
        std::thread first(writer, 'A');
        std::thread second(writer, 'B');
        first.join();
        second.join();
        done = true;
        reader.join();

        // Each thread's entries must keep that thread's own order, while the two threads may
        // interleave. next[0] and next[1] hold the number each thread should show next; "B7\n" is
        // accepted only while next[1] is 7.
        ASSERT_EQ(log.GetMessageCount(), 2 * perThread);
        int next[2] = {0, 0};
        for (std::uint32_t index = 0; index < 2 * perThread; ++index)
        {
            const LogMessage entry = log.GetMessage(index);
            ASSERT_GE(entry.text.size(), 2u);
            const int thread = entry.text[0] - 'A';
            ASSERT_TRUE(thread == 0 || thread == 1) << entry.text;
            EXPECT_EQ(entry.text, std::string(1, entry.text[0]) + std::to_string(next[thread]++) + "\n");
        }
    }

    // The page is split at each BR, which is four characters long, hence end + 4. Every piece must
    // be one whole entry, so no entry was torn apart by the other thread's writes.
    const std::string body = Body(pagePath, "T");
    int next[2] = {0, 0};
    std::size_t start = 0;
    while (start < body.size())
    {
        const std::size_t end = body.find("<BR>", start);
        ASSERT_NE(end, std::string::npos) << body.substr(start, 40);
        const std::string entry = body.substr(start, end - start);
        ASSERT_FALSE(entry.empty());
        const int thread = entry[0] - 'A';
        ASSERT_TRUE(thread == 0 || thread == 1) << entry;
        ASSERT_EQ(entry.substr(1), std::to_string(next[thread]++));
        start = end + 4;
    }
    // Both counters reaching 10000 shows that no entry went missing from the page.
    EXPECT_EQ(next[0], perThread);
    EXPECT_EQ(next[1], perThread);
}

} // namespace
} // namespace OrvaneEngine
