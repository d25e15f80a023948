// What comes to a running game from outside, on the built data set from an
// empty per-user folder: a request to end (the terminal closed, SIGHUP, as
// SIGTERM) in the middle of a save and at the main menu ends the game through
// its own exit; an error stream whose reader has gone ends nothing. Each run
// is then checked for what an orderly end leaves: the save under way whole,
// the saves after it and the exit's, and the log's end line.
#include "game/menus/GUIWelcomeWindow.h"
#include "platform/win32/testing/CFileHooks.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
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

} // namespace
} // namespace corvellan::test
