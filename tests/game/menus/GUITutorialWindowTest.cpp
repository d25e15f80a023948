// The tutorial: its loop, the drawn mouse, the closing element, the skip
// path and the profile flag written by CONTINUE.
#include "game/menus/GUITutorialWindow.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUITutorialWindow;

// SetUp writes each tutorial model from this folder with the count and boxes passed to Model.
const std::string Folder = "ui\\menus\\models\\tutorial\\";

class GUITutorialWindowTest : public MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        // The mouse control gets a count of 3, which matches the mouse frames 0 to 2 that
        // MouseFrame returns in the first test. Because && stops at the first false, ok stays
        // false once any write fails.
        bool ok = menu.data.Model(Folder + "background.mlf", 1, {150, 150, 650, 450}) &&
                  menu.data.Model(Folder + "closed_element.mlf", 1, {200, 200, 240, 240}) &&
                  menu.data.Model(Folder + "mouse.mlf", 100, {300, 200, 320, 230}, {500, 400, 520, 430}) &&
                  menu.data.Model(Folder + "mouse_control.mlf", 3, {0, 0, 20, 30});
        // The four elements, element_0 to element_3, all get the same count and the same two
        // boxes.
        for (int k = 0; k < 4; ++k)
            ok = ok && menu.data.Model(Folder + "element_" + std::to_string(k) + ".mlf", 100, {200, 200, 240, 240},
                                       {400, 300, 440, 340});
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(ok);
    }

    GUITutorialWindow& Make()
    {
        // Add keeps the screen in the fixture and runs its update in every harness frame. The last
        // argument leaves the screen without a parent window.
        return Add(std::make_unique<GUITutorialWindow>(menu.engine, menu.sounds.get(), menu.profiles.get(),
                                                       menu.gameData.get(), menu.manager.get(), nullptr));
    }

    Mirabel::Profile& Player()
    {
        // The profile is validated and saved so that a file exists for FlagOnDisk to load.
        Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
        profile.Validate();
        profile.Save();
        return profile;
    }

    std::uint8_t FlagOnDisk(const Mirabel::Profile& profile)
    {
        // A new Profile is loaded from the same file and folder, so the flag shows what was saved
        // rather than the object in memory.
        return Mirabel::Profile(menu.engine, profile.GetFileName(), profile.GetFolder()).tutorialFlag;
    }

    // One frame with the mouse path resting at frame f.
    void RestAt(GUITutorialWindow& screen, float f)
    {
        // The path is stopped before its time is set, so the frame's update leaves it at f. One
        // update and one render then show that frame.
        AnimationControl& path = *screen.Animation(GUITutorialWindow::MousePath);
        path.Stop();
        path.time = f;
        menu.Update(20);
        menu.Render();
    }
};

TEST_F(GUITutorialWindowTest, TheMouseShowsTheButtonPressedAtThePathFrame)
{
    // Each row pairs a path frame with the mouse frame expected there. 6.0 and 6.01 sit on either
    // side of a change, and 0.0 gives frame 0.
    const std::pair<float, std::uint32_t> rows[] = {{4.0f, 2},  {6.0f, 2},  {6.01f, 0}, {52.0f, 1},
                                                    {54.0f, 1}, {77.0f, 0}, {91.0f, 2}, {0.0f, 0}};
    for (const auto& [f, frame] : rows)
        EXPECT_EQ(GUITutorialWindow::MouseFrame(f), frame) << f;

    Start();
    Player();
    GUITutorialWindow& screen = Make();
    screen.Show();
    // The window must be fully faded in before the mouse is checked against the path.
    ASSERT_TRUE(OpenFully(screen));
    // The mouse follows the path's box as the last render left it.
    RestAt(screen, 5.0f);
    RestAt(screen, 5.0f);
    // Frame 5 lies between the rows for 4 and 6, so the mouse shows frame 2, at the path model's
    // corner.
    EXPECT_FLOAT_EQ(screen.Animation(GUITutorialWindow::Mouse)->time, 2.0f);
    const Vector2 corner = Mirabel::GUIControl::GetModelPosition(screen.pictures[GUITutorialWindow::MousePath]->model);
    EXPECT_FLOAT_EQ(screen.pictures[GUITutorialWindow::Mouse]->position.x, corner.x);
    EXPECT_FLOAT_EQ(screen.pictures[GUITutorialWindow::Mouse]->position.y, corner.y);
    // Frame 53 lies between the rows for 52 and 54, so the mouse shows frame 1.
    RestAt(screen, 53.0f);
    EXPECT_FLOAT_EQ(screen.Animation(GUITutorialWindow::Mouse)->time, 1.0f);
}

TEST_F(GUITutorialWindowTest, TheClosedElementFadesOverPathFramesSeventyFiveToEighty)
{
    Start();
    Player();
    GUITutorialWindow& screen = Make();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    // Vertex colours hold 8 bits.
    const float step = 1.0f / 255.0f;
    // The closed element's alpha falls linearly over frames 75 to 80 and is scaled by the window's
    // alpha. At 77.5 it is (80 - 77.5) / 5 = 0.5. The background keeps the window's alpha
    // throughout.
    const std::pair<float, float> rows[] = {{70.0f, 1.0f}, {77.5f, 0.5f}, {80.0f, 0.0f}, {90.0f, 0.0f}};
    for (const auto& [f, alpha] : rows)
    {
        RestAt(screen, f);
        EXPECT_NEAR(screen.pictures[GUITutorialWindow::ClosedElement]->GetColor().a, alpha * screen.color.a, step) << f;
        EXPECT_NEAR(screen.pictures[GUITutorialWindow::Background]->GetColor().a, screen.color.a, step);
    }
}

TEST_F(GUITutorialWindowTest, TheLoopWaitsForTheFullFrameAndPausesBeforeItRestarts)
{
    Start();
    Player();
    GUITutorialWindow& screen = Make();
    screen.Show();
    const AnimationControl& path = *screen.Animation(GUITutorialWindow::MousePath);
    int frames = 0;
    // While the window fades in, for at most 200 frames, the path must not play and Element0 must
    // follow the window's alpha. The small margin ends the loop only once alpha reaches 1.
    for (; frames < 200 && screen.color.a + 0.0001f <= 1.0f; ++frames)
    {
        EXPECT_FALSE(path.IsPlaying()) << frames;
        EXPECT_NEAR(screen.pictures[GUITutorialWindow::Element0]->GetColor().a, screen.color.a, 1e-5f);
        menu.Step(50);
    }
    // The fade-in takes more than two 50 ms frames, so the checks above did run.
    EXPECT_GT(frames, 2);
    // One frame after the full fade-in, the path and the elements all start playing.
    menu.Step(50);
    EXPECT_TRUE(path.IsPlaying());
    for (GUITutorialWindow::Picture p : {GUITutorialWindow::Element0, GUITutorialWindow::Element3})
        EXPECT_TRUE(screen.Animation(p)->IsPlaying());

    // Played to its end: a pause of 1.5 s, then frame 0, then the next start.
    ASSERT_TRUE(menu.StepUntil([&] { return !path.IsPlaying(); }, 100, 200));
    // A path that stopped past frame 90 played to its end rather than stopping early.
    ASSERT_GT(path.time, 90.0f);
    int paused = 0;
    while (path.time > 0.0f && paused < 100)
    {
        EXPECT_FALSE(path.IsPlaying());
        menu.Step(80);
        ++paused;
    }
    // 18 steps of 80 ms make 1440 ms, which is short of the 1.5 s pause. The 19th step, at 1520
    // ms, brings frame 0.
    EXPECT_EQ(paused, 19);
    EXPECT_FALSE(path.IsPlaying());
    // The path starts again on the frame after it returned to 0.
    menu.Step(80);
    EXPECT_TRUE(path.IsPlaying());
}

TEST_F(GUITutorialWindowTest, ASwitchedOffTutorialAnswersContinueAtOnceAndNeverOpens)
{
    Start();
    Player();
    GUITutorialWindow& screen = Make();
    // A zero showFlag set before Show is the switched-off case.
    screen.showFlag = 0;
    screen.Show();
    // The first frame answers PlayLevel with nothing clicked. The next frame answers 0, so the
    // answer is given only once.
    EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), ScreenResult::PlayLevel);
    EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), 0u);
    // Ten frames after Hide, nothing has opened: no open request remains and the frame's widget
    // window never became visible.
    screen.Hide();
    for (int n = 0; n < 10; ++n)
        menu.Step(50);
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(screen.openRequest, 0);
    EXPECT_FALSE(screen.frameWindow->visible);
}

TEST_F(GUITutorialWindowTest, ContinueWithTheBoxCheckedSwitchesTheTutorialOffOnDisk)
{
    Start();
    Mirabel::Profile& profile = Player();
    GUITutorialWindow& screen = Make();
    const auto* back = screen.backControl.get();
    const auto* go = screen.continueControl.get();
    struct Row
    {
        std::vector<const Mirabel::GUIControl*> clicked;
        bool checked;
        std::uint32_t result;
        std::uint8_t flag;
    };
    // Both clicked: CONTINUE still takes the box into account, BACK's answer wins.
    const Row rows[] = {{{back}, true, ScreenResult::Back, 1},
                        {{go}, false, ScreenResult::PlayLevel, 1},
                        {{go}, true, ScreenResult::PlayLevel, 0},
                        {{go, back}, true, ScreenResult::Back, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.result) + (row.checked ? " checked" : ""));
        // Each row starts from a profile saved with the tutorial on. So a 0 on disk can only come
        // from that row's own CONTINUE.
        profile.tutorialFlag = 1;
        profile.Save();
        screen.Show();
        ASSERT_TRUE(OpenFully(screen));
        // The box is set directly rather than clicked, so only the listed buttons count as clicks
        // in the frame.
        screen.doNotShowControl->checkBox->checked = row.checked;
        EXPECT_EQ(ClickFrame(row.clicked, [&] { return screen.result; }), row.result);
        // BACK alone leaves the flag at 1. CONTINUE writes 0 only when the box is checked.
        EXPECT_EQ(FlagOnDisk(profile), row.flag);
        screen.Hide();
        // Each row waits for a full close, so the next row's Show starts from a closed window.
        ASSERT_TRUE(CloseFully(screen));
    }
}

TEST_F(GUITutorialWindowTest, TheDoNotShowLineHasItsOwnHeight)
{
    Start();
    Player();
    GUITutorialWindow& screen = Make();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    // Exactly one queued text must carry the do-not-show key. Its position, scale and alignment
    // are compared with fixed values.
    const auto line = WithKey(FrameTexts(*screen.frameWindow), "TUTORIAL_DO_NOT_SHOW");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_FLOAT_EQ(line[0].position.x, 195.0f);
    EXPECT_FLOAT_EQ(line[0].position.y, 23.0f);
    EXPECT_FLOAT_EQ(line[0].scale, 19.0f);
    EXPECT_EQ(line[0].alignment, 0u);
}

} // namespace
} // namespace corvellan::test
