// What comes to a running game from outside, on the built data set from an
// empty per-user folder: a request to end (the terminal closed, SIGHUP, as
// SIGTERM) in the middle of a save and at the main menu ends the game through
// its own exit; an error stream whose reader has gone ends nothing. Each run
// is then checked for what an orderly end leaves: the save under way whole,
// the saves after it and the exit's, and the log's end line.
//
// The shipped program, run as a process of its own as a launcher or a shell
// runs it, for what only its entry does: a request to end while the
// fatal-error box shows, a storm of requests, and closed standard streams.
#include "game/menus/GUIWelcomeWindow.h"
#include "platform/win32/testing/CFileHooks.h"
#include "platform/win32/testing/DisplayWindows.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/common/FileArrival.h"
#include "tests/support/common/ProgramProcess.h"
#include "tests/support/common/XServer.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace corvellan::test
{
namespace
{

using win32::testing::FileCall;

struct EndSignal
{
    const char* name;
    int number;
};

constexpr EndSignal EndSignals[] = {{"SIGHUP", SIGHUP}, {"SIGTERM", SIGTERM}};

// Bounds that only catch a hang: a loaded machine may stretch a run many
// times over, and that must not fail it.
constexpr std::chrono::minutes ProgramStartBound{2};
constexpr std::chrono::minutes ProgramEndBound{5};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The first start up to the name confirmed, and nothing after it: from there
// the game must end by itself.
void NameTheFirstPlayer(GameRun& run, const std::string& name)
{
    run.Then(
           "welcome screen open", [&run] { return ExposedGame::IsSettled(run.Game().welcomeWindow); },
           [&run, name] { run.Type(name); })
        .Then(
            "name typed",
            [&run, name] {
                const auto& welcome = ExposedGame::As<Mirabel::GUIWelcomeWindow>(run.Game().welcomeWindow);
                return welcome.entry.Name() == std::u16string(name.begin(), name.end());
            },
            [&run] { run.Key("Return"); });
}

// What an orderly end left: the player's profile and the list naming it, the
// ini file the exit saves, the log's end line; the run ended on its own.
void ExpectAnOrderlyEnd(const GameRun& run, const TestGameFolders& folders, bool listSaved = true)
{
    EXPECT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(run.GetOutcome(), GameRun::Outcome::Ok);
    EXPECT_TRUE(Contains(RunPlaces::UserFile(folders, ".prf").value_or(""), RunPlaces::Utf16Bytes(u"Ann")));
    if (listSaved)
    {
        EXPECT_TRUE(Contains(RunPlaces::UserFile(folders, "profiles.pmf").value_or(""), RunPlaces::Utf16Bytes(u"Ann")));
    }
    EXPECT_TRUE(Contains(RunPlaces::UserFile(folders, ".ini").value_or(""), "g_sound_volume"));
    EXPECT_TRUE(Contains(folders.LogText(), "Corvellan Log end: "));
}

TEST(EndSignalsRunTest, ARequestToEndInTheMiddleOfASaveEndsTheGameInOrder)
{
    for (const EndSignal& end : EndSignals)
    {
        SCOPED_TRACE(end.name);
        TestGameFolders folders(false);
        ASSERT_TRUE(RunPlaces::UseBuildFolder(folders));

        // Between the new profile's bytes and their commit.
        bool raised = false;
        win32::testing::RunAtFileCall(
            FileCall::Sync, 1,
            [&] {
                raised = true;
                std::raise(end.number);
            },
            ".prf");
        GameRun run;
        NameTheFirstPlayer(run, "Ann");
        run.Play();
        win32::testing::ResetFileHooks();
        // The run ended with ENTER still down: the next one presses it afresh.
        win32::testing::ResetWindowHooks();

        EXPECT_TRUE(raised);
        ExpectAnOrderlyEnd(run, folders);
    }
}

TEST(EndSignalsRunTest, ARequestToEndAtTheMainMenuEndsTheGameInOrder)
{
    for (const EndSignal& end : EndSignals)
    {
        SCOPED_TRACE(end.name);
        TestGameFolders folders(false);
        ASSERT_TRUE(RunPlaces::UseBuildFolder(folders));

        GameRun run;
        PlayerSteps player(run);
        std::uint32_t raisedAt = 0;
        player.FirstStart("Ann", [&] {
            raisedAt = run.Frames();
            std::raise(end.number);
        });
        run.Play();
        win32::testing::ResetWindowHooks();

        ASSERT_GT(raisedAt, 0u);
        // It ends at the next look at the event queue, as a window closed.
        EXPECT_LE(run.Frames(), raisedAt + 2);
        ExpectAnOrderlyEnd(run, folders);
    }
}

// The error stream a pipe whose reader has gone (a launcher that exited, or
// `2>&1 | head`), and a save of the profile list refused where its temporary
// is made: the refusal is said on that stream, and the game plays on to the
// main menu and exits when asked.
TEST(EndSignalsRunTest, AGoneReaderOfTheErrorStreamEndsNothing)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseBuildFolder(folders));
    win32::testing::FailFileCall(FileCall::Create, 1, "profiles.pmf", EACCES);

    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int savedErrors = ::dup(STDERR_FILENO);
    ASSERT_GE(savedErrors, 0);
    ASSERT_GE(::dup2(ends[1], STDERR_FILENO), 0);
    ::close(ends[1]);

    GameRun run;
    PlayerSteps player(run);
    player.FirstStart("Ann", [] { win32::testing::PushQuit(); });
    run.Play();

    ::dup2(savedErrors, STDERR_FILENO);
    ::close(savedErrors);
    win32::testing::ResetFileHooks();

    ExpectAnOrderlyEnd(run, folders, false);
    // The refusal was said, so a line went to the gone reader.
    const std::string log = folders.LogText();
    EXPECT_TRUE(Contains(log, "profiles.pmf")) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}

std::string WaitStatusText(const std::optional<int>& status)
{
    if (!status)
        return "still running";
    if (WIFSIGNALED(*status))
        return std::string("ended by the signal ") + strsignal(WTERMSIG(*status));
    return "exit status " + std::to_string(WEXITSTATUS(*status));
}

// A run of the shipped program on the built data set beside it, in the
// per-user folders the given ones set, once its entry has run: its log page
// is there. The folder exists, so that its log's making can be watched.
struct ShippedRun
{
    explicit ShippedRun(const TestGameFolders& folders, const ProgramProcess::Options& options = {})
        : log(MakeFolder(folders.UserFolder()), "Corvellan.html"), process(CORVELLAN_PROGRAM, options)
    {
        EXPECT_EQ(process.Failure(), "");
        started = process.Failure().empty() && log.Wait(ProgramStartBound);
    }

    static std::string MakeFolder(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        return folder;
    }

    FileArrival log;
    ProgramProcess process;
    bool started = false;
};

// The game's data missing, the fatal-error box shows on a real display until
// a request to end comes: it closes the box, and the program ends with the
// box's exit status. No process of the box stays behind with its window.
TEST(EndSignalsRunTest, ARequestToEndWhileTheFatalBoxShowsClosesItWithTheBoxsExitStatus)
{
    XServer server;
    ASSERT_EQ(server.Failure(), "");
    for (const EndSignal& end : EndSignals)
    {
        SCOPED_TRACE(end.name);
        TestGameFolders folders(false);
        // The program alone in an empty folder: no data set beside it.
        const std::string program = ProgramProcess::CopyInto(CORVELLAN_PROGRAM, folders.program.Path());
        ProgramProcess::Options options;
        options.environment = {{"DISPLAY", server.Display()}, {"SDL_VIDEODRIVER", "x11"}};
        ProgramProcess run(program, options);
        ASSERT_EQ(run.Failure(), "");
        ASSERT_TRUE(win32::testing::WaitForTopWindow(server.Display(), "Fatal Error", true, ProgramStartBound));

        ASSERT_TRUE(run.Signal(end.number));
        const std::optional<int> status = run.WaitForEnd(ProgramEndBound);
        ASSERT_TRUE(status && WIFEXITED(*status)) << WaitStatusText(status);
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        EXPECT_TRUE(win32::testing::WaitForTopWindow(server.Display(), "Fatal Error", false, ProgramEndBound));
    }
}

// Requests to end sent as fast as they go from the game's start until it has
// gone: the first ends the game through its own exit, and none of the rest,
// however late, ends the program by the signal; the exit status is a normal
// end's.
TEST(EndSignalsRunTest, AStormOfRequestsToEndEndsTheProgramAsANormalEnd)
{
    for (const EndSignal& end : EndSignals)
    {
        SCOPED_TRACE(end.name);
        TestGameFolders folders(false);
        ShippedRun run(folders);
        ASSERT_TRUE(run.started);

        const auto [status, sent] = run.process.SignalUntilEnd(end.number, ProgramEndBound);
        ASSERT_TRUE(status && WIFEXITED(*status)) << WaitStatusText(status) << " after " << sent << " signals";
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_TRUE(Contains(RunPlaces::UserFile(folders, ".ini").value_or(""), "g_sound_volume"));
        EXPECT_TRUE(Contains(folders.LogText(), "Corvellan Log end: "));
    }
}

// Started with its standard input, output and error closed, and a save it
// refuses at its exit (a folder at the configuration file's name, which its
// temporary cannot be renamed over):
// the refusal, said on the error stream too, reaches the log as its entry,
// and the page holds nothing else than its markup and entries, whose lines
// break with <BR>.
TEST(EndSignalsRunTest, WithItsStandardStreamsClosedTheLogHoldsOnlyItsEntries)
{
    TestGameFolders folders(false);
    std::filesystem::create_directories(folders.UserFolder() + "/Corvellan.ini");
    ProgramProcess::Options options;
    options.streamsClosed = true;
    ShippedRun run(folders, options);
    ASSERT_TRUE(run.started);

    ASSERT_TRUE(run.process.Signal(SIGTERM));
    const std::optional<int> status = run.process.WaitForEnd(ProgramEndBound);
    ASSERT_TRUE(status && WIFEXITED(*status)) << WaitStatusText(status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    const std::string page = folders.LogText();
    EXPECT_EQ(page.rfind("<HTML>", 0), 0u) << page.substr(0, 300);
    EXPECT_TRUE(page.ends_with("</HTML>")) << page.substr(page.size() > 300 ? page.size() - 300 : 0);
    EXPECT_TRUE(Contains(page, "Error: Failed to write ")) << page;
    EXPECT_TRUE(Contains(page, "Corvellan\\Corvellan.ini\" file")) << page;
    // The error stream's form of the line, "<title>: <text>\n".
    EXPECT_FALSE(Contains(page, "Corvellan: ")) << page;
    EXPECT_FALSE(Contains(page, "\n")) << page;
}

} // namespace
} // namespace corvellan::test
