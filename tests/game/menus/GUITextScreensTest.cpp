// The exit, help, introduction and relax screens: their results, their
// lines, the introduction's pages and the relax offer's profile write.
#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "game/data/GameMode.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIRelaxWindow.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

class GUITextScreensTest : public MenuScreenFixture
{
protected:
    // Builds a screen whose constructor takes engine, sounds, game data and window manager with a
    // null last argument, and registers it through Add.
    template <class Screen>
    Screen& Make()
    {
        return Add(
            std::make_unique<Screen>(menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), nullptr));
    }

    // The relax screen also takes the profile manager, placed before the window manager.
    Mirabel::GUIRelaxWindow& MakeRelax()
    {
        return Add(std::make_unique<Mirabel::GUIRelaxWindow>(menu.engine, menu.sounds.get(), menu.gameData.get(),
                                                             menu.profiles.get(), menu.manager.get(), nullptr));
    }
};

TEST_F(GUITextScreensTest, ExitNoAnswersByTheCaller)
{
    Start();
    auto& screen = Make<Mirabel::GUIExitWindow>();
    // The last caller is none the game has: no answer.
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {{ExitCaller::Welcome, ScreenResult::ToWelcome},
                                                            {ExitCaller::MainMenu, ScreenResult::Back},
                                                            {ExitCaller::NewProfile, ScreenResult::NewProfile},
                                                            {7, 0}};
    // Each caller gets the result that No gives it. Caller 7 is none of the game's callers and
    // gets 0.
    for (const auto& [caller, expected] : rows)
    {
        SCOPED_TRACE(caller);
        screen.Show(caller);
        ASSERT_TRUE(OpenFully(screen));
        EXPECT_EQ(ClickFrame({screen.noControl.get()}, [&] { return screen.result; }), expected);
        screen.Hide();
        ASSERT_TRUE(CloseFully(screen));
    }
}

TEST_F(GUITextScreensTest, ExitYesAnswersOnlyOnceTheFrameHasGoneAndKeepsAnswering)
{
    Start();
    auto& screen = Make<Mirabel::GUIExitWindow>();
    screen.Show(ExitCaller::MainMenu);
    ASSERT_TRUE(OpenFully(screen));
    const auto entries = FrameTexts(*screen.frameWindow);
    const auto lines = WithKey(entries, "EXIT_TEXT_");
    ASSERT_EQ(lines.size(), 2u);
    // The exit lines stand 23 apart, from y 120 down to 97, in font 2.
    EXPECT_EQ(lines[0].position.y, 120.0f);
    EXPECT_EQ(lines[1].position.y, 97.0f);
    EXPECT_EQ(lines[1].keyNumber, 1);
    EXPECT_EQ(lines[0].fontId, 2u);

    // A real click on Yes closes the screen at once but answers 0.
    EXPECT_EQ(RealClick(*screen.yesControl, [&] { return screen.result; }), 0u);
    EXPECT_FALSE(screen.IsOpen());
    int frames = 0;
    std::uint32_t answer = 0;
    for (; frames < 200; ++frames)
    {
        // A second click while the frame fades answers nothing either.
        answer = ClickFrame({screen.noControl.get()}, [&] { return screen.result; });
        // The wait ends when tokenFree turns nonzero. Every frame before that must answer 0, and
        // more than one frame must pass.
        if (menu.manager->tokenFree != 0)
            break;
        EXPECT_EQ(answer, 0u) << frames;
    }
    EXPECT_GT(frames, 1);
    // The frame that gave the token back answers.
    EXPECT_EQ(answer, ScreenResult::Quit);
    // Once Quit is given, every later frame answers Quit again.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), ScreenResult::Quit) << n;
}

TEST_F(GUITextScreensTest, HelpLinesStandAtTheirPlacesWithHeadingsInFontThree)
{
    Start();
    auto& screen = Make<Mirabel::GUIHelpWindow>();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    const auto lines = WithKey(FrameTexts(*screen.frameWindow), "HELP_TEXT_");
    // There are twelve lines, numbered 0 to 11 and all aligned 1. Headings use font 3 at y 283,
    // 204, 161, 118 and 75; the body lines use font 2.
    const std::pair<float, std::uint32_t> expected[] = {{283, 3}, {264, 2}, {246, 2}, {228, 2}, {204, 3}, {185, 2},
                                                        {161, 3}, {142, 2}, {118, 3}, {99, 2},  {75, 3},  {56, 2}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].keyNumber, static_cast<std::int32_t>(i));
        EXPECT_FLOAT_EQ(lines[i].position.y, expected[i].first);
        EXPECT_EQ(lines[i].fontId, expected[i].second);
        EXPECT_EQ(lines[i].alignment, 1u);
    }
    EXPECT_EQ(ClickFrame({screen.backControl.get()}, [&] { return screen.result; }), ScreenResult::Back);
}

TEST_F(GUITextScreensTest, IntroductionPagesFollowTheLineCount)
{
    struct Row
    {
        std::u16string size;
        std::vector<std::size_t> pageLines;
    };
    // INTRODUCTION_TEXT_SIZE sets the line count, at 12 lines to a page. "25" gives pages of 12,
    // 12 and 1. "0" and "abc" give one empty page. "12abc" reads as 12.
    const Row rows[] = {{u"25", {12, 12, 1}}, {u"12", {12}}, {u"0", {0}}, {u"abc", {0}}, {u"12abc", {12}}};
    Start();
    auto& screen = Make<Mirabel::GUIIntroductionWindow>();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.size.begin(), row.size.end()));
        menu.engine->guiManager->GetTextManager()->SetText("INTRODUCTION_TEXT_SIZE", row.size);
        screen.Show();
        ASSERT_TRUE(OpenFully(screen));
        for (std::size_t page = 0; page < row.pageLines.size(); ++page)
        {
            SCOPED_TRACE(page);
            // Each page is checked only once its text has faded fully in.
            ASSERT_TRUE(menu.StepUntil([&] { return screen.textAlpha > 0.9999f; }, 50, 40));
            const auto lines = WithKey(FrameTexts(*screen.frameWindow), "INTRODUCTION_TEXT_");
            ASSERT_EQ(lines.size(), row.pageLines[page]);
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                EXPECT_EQ(lines[i].keyNumber, static_cast<std::int32_t>(12 * page + i));
                EXPECT_FLOAT_EQ(lines[i].position.y, 276.0f - 20.0f * static_cast<float>(i));
            }
            const bool last = page + 1 == row.pageLines.size();
            // Continue answers 23 on the last page only; on earlier pages it turns the page.
            EXPECT_EQ(ClickFrame({screen.continueControl.get()}, [&] { return screen.result; }), last ? 23u : 0u);
        }
        screen.Hide();
        ASSERT_TRUE(CloseFully(screen));
    }
}

TEST_F(GUITextScreensTest, IntroductionPageChangeFadesOutFastAndInSlowly)
{
    Start();
    auto& screen = Make<Mirabel::GUIIntroductionWindow>();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    ClickFrame({screen.continueControl.get()}, [&] { return screen.result; });
    // The click's frame already took 0.2 off, and each 50 ms step of the fade-out takes 0.2 more.
    EXPECT_NEAR(screen.textAlpha, 0.8f, 1e-5f);
    std::vector<float> out;
    while (screen.shownPage == 0 && out.size() < 10)
    {
        menu.Step(50);
        out.push_back(screen.textAlpha);
    }
    // The page turns in the frame the alpha would drop below 0.
    const std::vector<float> expectedOut = {0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
    // The page turns within the fourth or fifth step, when alpha reaches 0.
    ASSERT_GE(out.size(), 4u);
    ASSERT_LE(out.size(), 5u);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], expectedOut[i], 1e-5f) << i;
    for (int n = 1; n <= 3; ++n)
    {
        const auto lines = WithKey(FrameTexts(*screen.frameWindow), "INTRODUCTION_TEXT_");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].keyNumber, 12);
        EXPECT_NEAR(screen.textAlpha, 0.1f * static_cast<float>(n), 1e-5f);
        EXPECT_NEAR(lines[0].color.a, screen.color.a * screen.textAlpha, 1e-5f);
    }
}

TEST_F(GUITextScreensTest, RelaxYesStoresRelaxModeInTheProfileFile)
{
    Start();
    Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
    auto& screen = MakeRelax();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    const auto lines = WithKey(FrameTexts(*screen.frameWindow), "RELAX_TEXT_");
    // There are three relax lines; the third stands at y 236.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[2].position.y, 236.0f);

    // No answers Back and leaves the file's mode at Arcade. Yes also answers Back but writes
    // Relax, as a fresh read of the file shows.
    EXPECT_EQ(ClickFrame({screen.noControl.get()}, [&] { return screen.result; }), ScreenResult::Back);
    EXPECT_EQ(Mirabel::Profile(menu.engine, profile.GetFileName(), profile.GetFolder()).mode,
              Mirabel::GameMode::Arcade);
    EXPECT_EQ(ClickFrame({screen.yesControl.get()}, [&] { return screen.result; }), ScreenResult::Back);
    EXPECT_EQ(Mirabel::Profile(menu.engine, profile.GetFileName(), profile.GetFolder()).mode, Mirabel::GameMode::Relax);
}

TEST_F(GUITextScreensTest, AHugeRelaxLineCountIsCappedAndLogged)
{
    // The count fits in a 32-bit unsigned value but is cut to 1000 lines, and the log names the
    // key.
    texts["RELAX_TEXT_SIZE"] = u"4000000000";
    Start();
    auto& screen = MakeRelax();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    EXPECT_EQ(WithKey(FrameTexts(*screen.frameWindow), "RELAX_TEXT_").size(), 1000u);
    StopAll();
    EXPECT_NE(menu.LogText().find("RELAX_TEXT_SIZE"), std::string::npos);
}

} // namespace
} // namespace corvellan::test
