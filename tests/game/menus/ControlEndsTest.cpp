// The controls of the built data set do what they show, through real mouse
// input at the places where they are drawn: a volume slider's thumb dragged
// to the drawn end of its groove, against the arrow there, gives silence on
// the left and full volume on the right, and each arrow steps towards its
// own end; the profile list's bar dragged to its top shows the first names,
// to its foot the last; a check box turns over where its picture is.
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIScroll.h"
#include "framework/SoundController.h"
#include "game/controls/GUIControl.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "tests/game/menus/ControlLines.h"
#include "tests/game/menus/DataSetScreenTest.h"

#include <cmath>
#include <optional>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Box = ControlLines::Box;
using ControlEndsTest = DataSetScreenTest;

// Milliseconds of menu time stepped after each pointer move and twice after each press or release.
constexpr std::uint32_t InputFrame = 20;

// Rounds a drawn float position to the nearest whole pixel; std::lround rounds halves away from
// zero, so 12.5 gives 13.
std::int32_t ScreenPixel(float unit)
{
    return static_cast<std::int32_t>(std::lround(unit));
}

// The player's pointer over the screens, a few frames a move.
class Pointer
{
public:
    // Keeps only a reference, so the screens must outlive the pointer.
    explicit Pointer(DataSetScreens& screensIn) : screens(screensIn) {}

    // One input frame after each move lets the menu see the pointer's new place before the next
    // press.
    void MoveTo(const Vector2& point)
    {
        screens.menu.MoveTo(ScreenPixel(point.x), ScreenPixel(point.y));
        screens.menu.Step(InputFrame);
    }

    // Each press or release is followed by 2 × InputFrame = 40 ms of menu time.
    void Press(bool down)
    {
        screens.menu.Press(down);
        screens.menu.Step(InputFrame);
        screens.menu.Step(InputFrame);
    }

    // The thumb pressed where it is drawn, dragged to `to` and let go there.
    void Drag(const GUIScroll& scroll, const Vector2& to)
    {
        // A fresh frame first, so Drawn reads the thumb where it is drawn now and not where it was
        // before the last change.
        screens.Frame();
        MoveTo(ControlLines::Drawn(*scroll.GetThumb()).Middle());
        Press(true);
        // The pointer arrives at the target twice, with a frame each time, before the button is
        // let go there.
        MoveTo(to);
        MoveTo(to);
        Press(false);
    }

    // A click in the middle of a widget's picture.
    void ClickOn(const GUIWindow& widget)
    {
        // Same order as Drag: a frame first, then a press and a release at the widget's middle
        // without moving between them.
        screens.Frame();
        MoveTo(ControlLines::Drawn(widget).Middle());
        Press(true);
        Press(false);
    }

private:
    DataSetScreens& screens;
};

// Where the thumb's middle stands when it touches the arrow at its lower or
// its upper end: the drawn ends of its groove.
Vector2 GrooveEnd(const GUIScroll& scroll, bool upper)
{
    const Box thumb = ControlLines::Drawn(*scroll.GetThumb());
    const bool lowIsDecrease = !scroll.reversed;
    // With reversed unset, the upper end holds the increase arrow and the lower end the decrease
    // arrow; reversed swaps them.
    const GUIButton& arrow = upper == lowIsDecrease ? *scroll.GetIncreaseButton() : *scroll.GetDecreaseButton();
    const Box end = ControlLines::Drawn(arrow);
    Vector2 point = thumb.Middle();
    // Orientation 0 moves along x only: the upper end puts the middle half a thumb width short of
    // the arrow's left edge, so an arrow at left 300 and a thumb 20 wide give x = 290. Otherwise y
    // is set from the arrow's bottom or top in the same way. The other axis keeps the thumb's own
    // middle.
    if (scroll.orientation == 0)
        point.x = upper ? end.left - thumb.Width() * 0.5f : end.right + thumb.Width() * 0.5f;
    else
        point.y = upper ? end.bottom - thumb.Height() * 0.5f : end.top + thumb.Height() * 0.5f;
    return point;
}

TEST_F(ControlEndsTest, VolumeSlidersGiveSilenceAndFullVolumeAtTheirDrawnEnds)
{
    UseProfiles({u"Ann"}, u"Ann");
    Pointer pointer(S());
    GameFramework::SoundController& sounds = *M().sounds;
    // Saved here and set back at the end, because the drags below leave both volumes at full.
    const float soundBefore = sounds.GetSoundVolume();
    const float musicBefore = sounds.GetMusicVolume();
    auto& options = Add(std::make_unique<Mirabel::GUIOptionsWindow>(
        M().engine, M().sounds.get(), M().profiles.get(), M().gameData.get(), M().manager.get(), S().MenuParent()));
    auto& menu = Add(std::make_unique<Mirabel::GUIGameLogicMenuWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().manager.get(), M().profiles.get(), S().MenuParent()));
    struct Row
    {
        const char* what;
        Mirabel::GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> hide;
        bool inLevel;
        const Mirabel::GUIControl* slider;
        float (GameFramework::SoundController::*volume)() const;
    };
    // The in-game menu is hidden with lowerPanelAfterClose set to 1 first; the options window just
    // hides.
    const auto menuHide = [&] {
        menu.lowerPanelAfterClose = 1;
        menu.Hide();
    };
    const Row rows[] = {
        {"options, music", &options, [&] { options.Show(); }, [&] { options.Hide(); }, false, options.musicSlider.get(),
         &GameFramework::SoundController::GetMusicVolume},
        {"options, sound", &options, [&] { options.Show(); }, [&] { options.Hide(); }, false, options.soundSlider.get(),
         &GameFramework::SoundController::GetSoundVolume},
        {"in-game menu, music", &menu, [&] { menu.Show(); }, menuHide, true, menu.musicControl.get(),
         &GameFramework::SoundController::GetMusicVolume},
        {"in-game menu, sound", &menu, [&] { menu.Show(); }, menuHide, true, menu.soundControl.get(),
         &GameFramework::SoundController::GetSoundVolume},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // In-level rows hold a LevelRunning only for this pass of the loop, so the in-game menu
        // opens over a running level that must be ready first.
        std::optional<DataSetScreens::LevelRunning> level;
        if (row.inLevel)
        {
            level.emplace(M());
            ASSERT_TRUE(level->ready);
        }
        row.show();
        ASSERT_TRUE(S().Open(*row.window));
        const GUIScroll& scroll = *row.slider->scroll;
        // Calls the row's getter through the member pointer, so each row reads music or sound as
        // it names.
        const auto heard = [&] { return (sounds.*row.volume)(); };

        // Against the lower end the volume must be exactly 0, and against the upper end exactly 1,
        // not merely close.
        pointer.Drag(scroll, GrooveEnd(scroll, false));
        EXPECT_FLOAT_EQ(heard(), 0.0f) << "the thumb against the left arrow";
        pointer.Drag(scroll, GrooveEnd(scroll, true));
        EXPECT_FLOAT_EQ(heard(), 1.0f) << "the thumb against the right arrow";
        // Each arrow steps towards its own end.
        const std::uint32_t last = scroll.GetPositionCount() - 1;
        EXPECT_EQ(scroll.GetPosition(), last);
        pointer.ClickOn(*scroll.GetDecreaseButton());
        EXPECT_EQ(scroll.GetPosition(), last - scroll.step) << "the left arrow";
        pointer.ClickOn(*scroll.GetIncreaseButton());
        EXPECT_EQ(scroll.GetPosition(), last) << "the right arrow";
        Close(*row.window, row.hide);
    }
    sounds.SetSoundVolume(soundBefore);
    sounds.SetMusicVolume(musicBefore);
}

TEST_F(ControlEndsTest, TheProfileListShowsItsFirstAndLastNamesAtTheEndsOfItsBar)
{
    // Nine profiles with carl current. The expected rows show seven names at a time: carl first,
    // then the others in alphabetical order that ignores case.
    UseProfiles({u"Zed", u"amy", u"Bob", u"carl", u"dora", u"Eve", u"fay", u"Gus", u"hal"}, u"carl");
    auto& screen = Add(std::make_unique<Mirabel::GUIProfilesWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().profiles.get(), M().manager.get(), S().MenuParent()));
    screen.Show();
    ASSERT_TRUE(S().Open(screen));
    const GUIScroll& scroll = *screen.scrollControl->scroll;
    Pointer pointer(S());
    // The rows as shown, from the top down.
    const auto rows = [&] {
        const std::vector<Printed> printed = S().Frame();
        std::vector<Printed> names;
        for (const GUIButton* button : screen.nameButtons)
            for (const Printed& p : DataSetScreens::On(printed, button))
                names.push_back(p);
        return DataSetScreens::TopDown(names);
    };
    using Lines = std::vector<std::string>;
    // top is the start of the list, foot its last seven names, and middle is one row down from
    // top.
    const Lines top = {"carl", "amy", "Bob", "dora", "Eve", "fay", "Gus"};
    const Lines middle = {"amy", "Bob", "dora", "Eve", "fay", "Gus", "hal"};
    const Lines foot = {"Bob", "dora", "Eve", "fay", "Gus", "hal", "Zed"};

    // The lower groove end must show the foot of the list, and the upper end its top.
    pointer.Drag(scroll, GrooveEnd(scroll, false));
    EXPECT_EQ(rows(), foot) << "the thumb against the lower arrow";
    pointer.Drag(scroll, GrooveEnd(scroll, true));
    EXPECT_EQ(rows(), top) << "the thumb against the upper arrow";
    // The lower arrow scrolls down, the upper one up.
    const GUIButton& lowerArrow = scroll.reversed ? *scroll.GetIncreaseButton() : *scroll.GetDecreaseButton();
    const GUIButton& upperArrow = scroll.reversed ? *scroll.GetDecreaseButton() : *scroll.GetIncreaseButton();
    // One click on the lower arrow moves the view one row down, from top to middle, and the upper
    // arrow moves it back.
    pointer.ClickOn(lowerArrow);
    EXPECT_EQ(rows(), middle) << "the lower arrow";
    pointer.ClickOn(upperArrow);
    EXPECT_EQ(rows(), top) << "the upper arrow";
    Close(screen, [&] { screen.Hide(); });
}

TEST_F(ControlEndsTest, CheckBoxesTurnOverWhereTheirPictureIs)
{
    UseProfiles({u"Ann"}, u"Ann");
    Pointer pointer(S());
    Engine* e = M().engine;
    auto& tutorial = Add(std::make_unique<Mirabel::GUITutorialWindow>(
        e, M().sounds.get(), M().profiles.get(), M().gameData.get(), M().manager.get(), S().MenuParent()));
    // The unicorn and the effect are locals, built only because the stage map window's constructor
    // takes them.
    Mirabel::GUIUnicorn unicorn(e, M().sounds.get(), M().background.get());
    Mirabel::GUIGameCompleteEffect effect(e, M().gameData.get(), M().background.get(), &unicorn);
    auto& map = Add(std::make_unique<Mirabel::GUIStartGameLogicWindow>(e, M().sounds.get(), M().gameData.get(),
                                                                       M().manager.get(), M().levels.get(),
                                                                       M().profiles.get(), &effect, S().MenuParent()));
    struct Row
    {
        const char* what;
        Mirabel::GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> hide;
        const Mirabel::GUIControl* box;
    };
    // Map rows call Show(2), tutorial rows a plain Show.
    const Row rows[] = {
        {"tutorial", &tutorial, [&] { tutorial.Show(); }, [&] { tutorial.Hide(); }, tutorial.doNotShowControl.get()},
        {"stage map of a new game", &map, [&] { map.Show(2); }, [&] { map.Hide(); }, map.relaxControl.get()},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.show();
        // The window must be open before its box is clicked.
        ASSERT_TRUE(S().Open(*row.window));
        const GUICheckBox& box = *row.box->checkBox;
        const bool before = box.checked;
        // The first click must flip checked and the second must flip it back, so each row leaves
        // its box as it found it.
        pointer.ClickOn(box);
        EXPECT_NE(box.checked, before);
        pointer.ClickOn(box);
        EXPECT_EQ(box.checked, before);
        Close(*row.window, row.hide);
    }
}

} // namespace
} // namespace corvellan::test
