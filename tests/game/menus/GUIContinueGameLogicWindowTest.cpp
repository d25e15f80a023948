// The continue-game question: its results and the rows it shows.
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "engine/gui/GUIWindow.h"
#include "game/data/GameMode.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUIContinueGameLogicWindow;

// The screen is built from the harness's engine, sounds, game data, profiles and manager, with
// nullptr as the last argument. Add takes the unique_ptr and returns the reference the tests use.
class GUIContinueGameLogicWindowTest : public MenuScreenFixture
{
protected:
    GUIContinueGameLogicWindow& Make()
    {
        return Add(std::make_unique<GUIContinueGameLogicWindow>(menu.engine, menu.sounds.get(), menu.gameData.get(),
                                                                menu.profiles.get(), menu.manager.get(), nullptr));
    }
};

// Each row lists the controls clicked within one frame and the result read afterwards. Single
// clicks map continue to ContinueGame, new game to PlayLevel and cancel to Back. With two clicks,
// (continue, new game) gives PlayLevel and (cancel, continue) gives Back. A frame without clicks
// leaves 0. RealClick then checks that a click through the input path also gives ContinueGame.
TEST_F(GUIContinueGameLogicWindowTest, ClicksAnswerInOrderAndTheLaterOneWins)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    GUIContinueGameLogicWindow& screen = Make();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    const Mirabel::GUIControl* go = screen.continueControl.get();
    const Mirabel::GUIControl* fresh = screen.newGameControl.get();
    const Mirabel::GUIControl* cancel = screen.cancelControl.get();
    const std::pair<std::vector<const Mirabel::GUIControl*>, std::uint32_t> rows[] = {
        {{go}, ScreenResult::ContinueGame},     {{fresh}, ScreenResult::PlayLevel}, {{cancel}, ScreenResult::Back},
        {{go, fresh}, ScreenResult::PlayLevel}, {{cancel, go}, ScreenResult::Back}, {{}, 0}};
    for (const auto& [controls, expected] : rows)
        EXPECT_EQ(ClickFrame(controls, [&] { return screen.result; }), expected) << expected;
    EXPECT_EQ(RealClick(*go, [&] { return screen.result; }), ScreenResult::ContinueGame);
}

// The score is taken when Show runs: it is 1234 at Show and changed to 99 afterwards, yet 1234 is
// displayed. The mode is reread every frame. The position shows next stage and level plus one, so
// (1, 4) reads "2-5". Rows sit 21 apart, from 275 down to 233, and the question lines sit 22
// apart, from 267 down to 223.
TEST_F(GUIContinueGameLogicWindowTest, RowsShowTheModeThePositionAndTheScoreTakenAtShow)
{
    Start();
    Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
    profile.nextStage = 1;
    profile.nextLevel = 4;
    profile.score = 1234;
    GUIContinueGameLogicWindow& screen = Make();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    profile.score = 99;
    for (const std::uint32_t mode : {Mirabel::GameMode::Arcade, Mirabel::GameMode::Relax})
    {
        SCOPED_TRACE(mode);
        profile.mode = mode;
        // The entries are collected between Update and Render, while this frame's text is still
        // queued.
        menu.Update(50);
        const auto labels = MenuHarness::TextEntries(*screen.labelColumn);
        const auto values = MenuHarness::TextEntries(*screen.valueColumn);
        const auto questions = WithKey(MenuHarness::TextEntries(*screen.frameWindow), "CONTINUE_GAME_LOGIC_TEXT_");
        menu.Render();
        ASSERT_EQ(labels.size(), 3u);
        ASSERT_EQ(values.size(), 3u);
        ASSERT_EQ(questions.size(), 3u);
        const float rows[] = {275.0f, 254.0f, 233.0f};
        const std::u16string names[] = {u"Mode:", u"Level:", u"Score:"};
        const std::u16string shown[] = {mode == Mirabel::GameMode::Arcade ? u"Arcade" : u"Relax", u"2-5", u"1234"};
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(labels[i].text, names[i]);
            EXPECT_EQ(labels[i].alignment, 4u);
            EXPECT_EQ(labels[i].fontId, 2u);
            EXPECT_FLOAT_EQ(labels[i].position.y, rows[i]);
            EXPECT_EQ(values[i].text, shown[i]);
            EXPECT_EQ(values[i].alignment, 8u);
            EXPECT_EQ(values[i].fontId, 4u);
            EXPECT_FLOAT_EQ(values[i].position.y, rows[i]);
            EXPECT_FLOAT_EQ(questions[i].position.y, 267.0f - 22.0f * static_cast<float>(i));
        }
    }
    EXPECT_FLOAT_EQ(screen.labelColumn->position.x, 289.0f);
    EXPECT_FLOAT_EQ(screen.valueColumn->position.x, 510.0f);
}

} // namespace
} // namespace corvellan::test
