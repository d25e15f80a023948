#include "content/formats/HighScoresWriter.h"
#include "content/formats/ProfileListWriter.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "framework/HighScoresTable.h"
#include "framework/ProfileBase.h"
#include "platform/win32/CFile.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/framework/UserFolderTest.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/test_game/TestProfile.h"
#include "tests/support/test_game/TestProfileManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using win32::testing::FileCall;

// One of the four files the player's actions save, with a change that
// saves it and what memory and the file must show after that change.
struct Subject
{
    const char* what;
    // Makes the objects and their first good file; returns the file's path.
    std::function<std::string()> make;
    std::function<void()> change;
    std::function<bool()> changedInMemory;
    // The bytes the file must hold once the change is saved.
    std::function<std::string()> savedBytes;
    std::function<void()> saveAgain;
    std::function<void()> drop;
};

class AtomicSavesTest : public UserFolderTest
{
protected:
    std::vector<Subject> Subjects()
    {
        return {
            {"profile",
             [this] {
                 profile = std::make_unique<TestProfile>(engine.get(), u"Anna", User());
                 return ProfilesFolder() + "/" + profile->GetFileName();
             },
             [this] { profile->Rename(u"Anna Smith"); }, [this] { return profile->name == u"Anna Smith"; },
             [this] {
                 TestProfile loaded(engine.get(), profile->GetFileName(), User());
                 return loaded.name == u"Anna Smith"
                            ? ReadFileText(ProfilesFolder() + "/" + profile->GetFileName()).value_or("")
                            : std::string("<old name>");
             },
             [this] { profile->Save(); }, [this] { profile.reset(); }},
            {"profile list",
             [this] {
                 manager = std::make_unique<TestProfileManager>(engine.get(), nullptr, User());
                 manager->CreateProfile(u"Anna");
                 return User() + "/profiles.pmf";
             },
             [this] { manager->SetCurrentProfile(manager->profiles[0].get(), true); },
             [this] { return manager->currentProfile == manager->profiles[0].get(); },
             [] { return content::ProfileListWriter::Build(u"Anna", {}); }, [this] { manager->Save(); },
             [this] { manager.reset(); }},
            {"high scores",
             [this] {
                 table = std::make_unique<GameFramework::HighScoresTable>(engine.get(), 10, User());
                 table->AddScore(u"Anna", 0, 10);
                 return User() + "/high_scores.hsf";
             },
             [this] { table->AddScore(u"Bob", 0, 20); },
             [this] { return table->GetCount(0) == 2 && table->GetEntry(0, 0)->name == u"Bob"; },
             [] {
                 return content::HighScoresWriter::Build(2, {{u"Bob", 0, 20, 1}, {u"Anna", 0, 10, 0}});
             },
             [this] { table->Save(); }, [this] { table.reset(); }},
            {"configuration",
             [this] {
                 EXPECT_EQ(engine->config->Execute("v_gamma 2"), 0u);
                 engine->config->Save();
                 return IniPath();
             },
             [this] {
                 EXPECT_EQ(engine->config->Execute("v_gamma 3"), 0u);
                 engine->config->Save();
             },
             [this] { return engine->config->GetValueText("v_gamma") == "3.000000"; },
             [this] {
                 const std::string text = ReadFileText(IniPath()).value_or("");
                 return text.find("v_gamma 3.000000\r\n") != std::string::npos ? text : std::string("<old value>");
             },
             [this] { engine->config->Save(); }, [] {}},
        };
    }

    // The engine's log page.
    std::string PagePath() const { return folder.Join("Test.html"); }
    // The engine's settings file, in the folder above the per-user one.
    std::string IniPath() const { return win32::ToSystemPath(engine->config->GetIniPath()); }

    std::unique_ptr<TestProfile> profile;
    std::unique_ptr<TestProfileManager> manager;
    std::unique_ptr<GameFramework::HighScoresTable> table;
};

TEST_F(AtomicSavesTest, AFailedSaveLeavesTheOldFileAndMemoryAndTheNextSaveWorks)
{
    struct Failure
    {
        FileCall call;
        const char* name;
    };
    const std::vector<Failure> failures = {{FileCall::Write, "write"},
                                           {FileCall::Flush, "flush"},
                                           {FileCall::Sync, "sync"},
                                           {FileCall::Close, "close"},
                                           {FileCall::Rename, "rename"}};
    for (const Subject& subject : Subjects())
    {
        for (const Failure& failure : failures)
        {
            // Every write of the save fails in turn, up to the first save
            // that no longer reaches the failing write.
            for (std::uint32_t nth = 1;; ++nth)
            {
                SCOPED_TRACE(std::string(subject.what) + ", " + failure.name + " " + std::to_string(nth));
                ASSERT_LT(nth, 100u);
                win32::testing::ResetFileHooks();
                std::filesystem::remove_all(User());
                const std::string path = subject.make();
                const std::string oldBytes = ReadFileText(path).value_or("<missing>");
                const std::string name = std::filesystem::path(path).filename().string();
                const int errors = LoggedLines(2, "");

                win32::testing::FailFileCall(failure.call, nth, name);
                EXPECT_NO_THROW(subject.change());
                const std::string bytes = ReadFileText(path).value_or("<missing>");
                EXPECT_TRUE(subject.changedInMemory());
                EXPECT_EQ(TemporariesBeside(path), std::vector<std::string>{});
                if (failure.call == FileCall::Write && nth > 1 && bytes == subject.savedBytes())
                {
                    EXPECT_EQ(LoggedLines(2, ""), errors);
                    subject.drop();
                    break;
                }
                EXPECT_EQ(bytes, oldBytes);
                EXPECT_EQ(LoggedLines(2, ""), errors + 1);

                win32::testing::ResetFileHooks();
                EXPECT_NO_THROW(subject.saveAgain());
                EXPECT_EQ(ReadFileText(path).value_or("<missing>"), subject.savedBytes());
                subject.drop();
                if (failure.call != FileCall::Write)
                    break;
            }
        }
    }
}

// A full disk shows on the write a stream passes on at once, on the flush
// of a small file at its commit, or on the sync or the close where the file
// system defers its writes. The game goes on as before; the player or a
// maintainer sees the failure on standard error and in the log.
TEST_F(AtomicSavesTest, AFullDiskIsToldOnStandardErrorAndInTheLogAndTheNextSaveWorks)
{
    const std::string reason = "No space left on device";
    struct Step
    {
        FileCall call;
        const char* name;
    };
    const std::vector<Step> steps = {
        {FileCall::Write, "write"}, {FileCall::Flush, "flush"}, {FileCall::Sync, "sync"}, {FileCall::Close, "close"}};
    for (const Subject& subject : Subjects())
    {
        for (const Step& step : steps)
        {
            SCOPED_TRACE(std::string(subject.what) + ", " + step.name);
            win32::testing::ResetFileHooks();
            std::filesystem::remove_all(User());
            const std::string path = subject.make();
            const std::string oldBytes = ReadFileText(path).value_or("<missing>");
            const std::string name = std::filesystem::path(path).filename().string();
            const std::string told = name + "\" file (" + reason + ")";
            const int errors = LoggedLines(2, "");
            const int full = LoggedLines(2, told + "!");
            const std::string pageBefore = ReadFileText(PagePath()).value_or("");

            win32::testing::FailFileCall(step.call, 1, name, ENOSPC);
            ::testing::internal::CaptureStderr();
            EXPECT_NO_THROW(subject.change());
            const std::string standardError = ::testing::internal::GetCapturedStderr();

            EXPECT_TRUE(subject.changedInMemory());
            EXPECT_EQ(ReadFileText(path).value_or("<missing>"), oldBytes);
            EXPECT_EQ(TemporariesBeside(path), std::vector<std::string>{});
            // One line, naming the file and the reason.
            EXPECT_EQ(std::count(standardError.begin(), standardError.end(), '\n'), 1) << standardError;
            EXPECT_NE(standardError.find(told), std::string::npos) << standardError;
            EXPECT_EQ(LoggedLines(2, ""), errors + 1);
            EXPECT_EQ(LoggedLines(2, told + "!"), full + 1);
            // On the page already, not only in the list.
            const std::string page = ReadFileText(PagePath()).value_or("");
            ASSERT_GE(page.size(), pageBefore.size());
            EXPECT_NE(page.find(told + "!", pageBefore.size()), std::string::npos);

            win32::testing::ResetFileHooks();
            ::testing::internal::CaptureStderr();
            EXPECT_NO_THROW(subject.saveAgain());
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(ReadFileText(path).value_or("<missing>"), subject.savedBytes());
            subject.drop();
        }
    }
}

// Others may put anything in the per-user folder, also at the name a save
// is about to write first. Nothing there is followed, filled or waited on:
// the save passes it over for another name and goes through, saying
// nothing, what was put there stays as it was, and nothing outside the
// per-user folder changes.
TEST_F(AtomicSavesTest, WhatStandsAtTheTemporaryNameIsPassedOverAndLeftAlone)
{
    namespace fs = std::filesystem;
    TempFolder outside("corvellan-outside");
    const std::string victim = outside.Join("victim.txt");
    struct Planted
    {
        const char* kind;
        std::function<void(const std::string&)> plant;
        std::function<bool(const std::string&)> isAsPlanted;
    };
    const std::vector<Planted> planted = {
        {"a symbolic link", [&](const std::string& at) { fs::create_symlink(victim, at); },
         [&](const std::string& at) { return fs::is_symlink(at) && fs::read_symlink(at) == victim; }},
        {"a folder",
         [](const std::string& at) {
             fs::create_directory(at);
             ASSERT_TRUE(WriteFileBytes(at + "/inner", "inside"));
         },
         [](const std::string& at) {
             return fs::is_directory(fs::symlink_status(at)) && ReadFileText(at + "/inner") == "inside";
         }},
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         [](const std::string& at) { return fs::is_fifo(fs::symlink_status(at)); }},
    };
    for (const Subject& subject : Subjects())
    {
        for (const Planted& entry : planted)
        {
            SCOPED_TRACE(std::string(subject.what) + ", " + entry.kind);
            ASSERT_TRUE(WriteFileBytes(victim, "not the game's"));
            std::filesystem::remove_all(User());
            const std::string path = subject.make();
            const std::string name = fs::path(path).filename().string();
            // At the name of the save's first try, just before it is made.
            std::string temporary;
            int reader = -1;
            win32::testing::WatchFileCalls([&](FileCall call, const std::string& at) {
                if (call != FileCall::Create || !temporary.empty() || at.find(name) == std::string::npos)
                    return;
                temporary = at;
                entry.plant(at);
                // A reader, so that a save that opens the pipe fails this
                // test instead of hanging it.
                if (fs::is_fifo(at))
                    reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
            });
            const int errors = LoggedLines(2, "");

            ::testing::internal::CaptureStderr();
            EXPECT_NO_THROW(subject.change());
            const std::string standardError = ::testing::internal::GetCapturedStderr();
            win32::testing::ResetFileHooks();
            if (reader >= 0)
                ::close(reader);

            ASSERT_FALSE(temporary.empty());
            EXPECT_TRUE(subject.changedInMemory());
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(ReadFileText(path).value_or("<missing>"), subject.savedBytes());
            EXPECT_EQ(ReadFileText(victim), "not the game's");
            EXPECT_EQ(std::distance(fs::directory_iterator(outside.Path()), fs::directory_iterator()), 1);
            EXPECT_TRUE(entry.isAsPlanted(temporary));
            EXPECT_EQ(TemporariesBeside(path), std::vector<std::string>{fs::path(temporary).filename().string()});
            EXPECT_EQ(standardError, "");
            EXPECT_EQ(LoggedLines(2, ""), errors);
            fs::remove_all(temporary);
            subject.drop();
        }
    }
}

} // namespace
} // namespace corvellan::test
