// The options screen: sliders and live volumes, the test sound, the mode
// arrows, APPLY, DEFAULTS and CANCEL with what each writes, and the box
// that follows a pending window-style change.
#include "game/menus/GUIOptionsWindow.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIScroll.h"
#include "engine/sound/Sound.h"
#include "framework/ScreenSettings.h"
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "tests/game/menus/MenuScreenFixture.h"
#include "tests/support/common/FileBytes.h"

#include <algorithm>
#include <cstdio>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using GameFramework::ScreenSettings;
using Mirabel::GUIOptionsWindow;

// Model paths use backslashes, as the data set stores them.
const std::string OptionsFolder = "ui\\menus\\models\\options\\";

class GUIOptionsWindowTest : public MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        // Adds the options models with their screen rectangles; the sound slider's bar ends at y
        // 320 and the music slider's at 370, which the slider tests use.
        ASSERT_TRUE(menu.data.Model(OptionsFolder + "slider_sound.mlf", 1, {80, 300, 340, 320}) &&
                    menu.data.Model(OptionsFolder + "slider_music.mlf", 1, {80, 350, 340, 370}) &&
                    menu.data.Model(OptionsFolder + "fullscreen_check_box.mlf", 1, {150, 140, 170, 160}) &&
                    menu.data.Model(OptionsFolder + "resolution_text.mlf", 1, {300, 250, 500, 280}) &&
                    menu.data.Model(OptionsFolder + "resolution_text_area.mlf", 1, {300, 250, 500, 280}) &&
                    menu.data.Model(OptionsFolder + "resolution_button_left.mlf", 1, {270, 250, 290, 270}) &&
                    menu.data.Model(OptionsFolder + "resolution_button_right.mlf", 1, {510, 250, 530, 270}));
    }

    GUIOptionsWindow& Open(float sound = 0.7f, float music = 0.16f)
    {
        // The volumes are set before the window is made so its sliders start from them; 0.7 and
        // 0.16 are also the controller's defaults.
        menu.sounds->SetSoundVolume(sound);
        menu.sounds->SetMusicVolume(music);
        GUIOptionsWindow& screen = Add(std::make_unique<GUIOptionsWindow>(
            menu.engine, menu.sounds.get(), menu.profiles.get(), menu.gameData.get(), menu.manager.get(), nullptr));
        screen.Show();
        // EXPECT rather than ASSERT, since this helper returns a reference.
        EXPECT_TRUE(OpenFully(screen));
        return screen;
    }

    Config& Settings() { return *menu.engine->config; }

    // As the game registers it.
    void RegisterModeRequest()
    {
        // Registered as a command variable; the tests read its command flag to see whether APPLY
        // asked for a video mode change.
        Settings().RegisterVariable(ScreenSettings::CommandUpdateVideoMode, ConfigVariable::TypeCommand, false, false,
                                    nullptr, "", false);
    }

    std::string IniPath()
    {
        // Backslashes become forward slashes so std::remove and ReadFileText can use the path.
        std::string path = Settings().GetIniPath();
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    // Slider position is the volume times 1000.
    static std::uint32_t Position(const Mirabel::GUIControl& slider) { return slider.scroll->GetPosition(); }
};

TEST_F(GUIOptionsWindowTest, SlidersStandAtTheVolumesAndMoveThemOnlyPastATolerance)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    GUIOptionsWindow& screen = Open();
    // 1001 positions cover 0 to 1000, so 0.7 stands at 700 and 0.16 at 160; an arrow press moves
    // 30.
    EXPECT_EQ(Position(*screen.soundSlider), 700u);
    EXPECT_EQ(Position(*screen.musicSlider), 160u);
    EXPECT_EQ(screen.soundSlider->scroll->GetPositionCount(), 1001u);
    EXPECT_EQ(screen.soundSlider->scroll->step, 30u);
    menu.Step(20);
    EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.7f);
    EXPECT_FLOAT_EQ(menu.sounds->GetMusicVolume(), 0.16f);

    screen.Hide();
    ASSERT_TRUE(CloseFully(screen));
    // The console command sets the volume outside the slider.
    ASSERT_EQ(Settings().Execute("g_sound_volume 0.7004"), Config::ExecuteDone);
    ASSERT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.7004f);
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    // 0.7004 shows as slider 700, yet reopening does not pull the volume back to 0.7; only a real
    // slider change does, so 705 gives 0.705.
    EXPECT_EQ(Position(*screen.soundSlider), 700u);
    EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.7004f);
    screen.soundSlider->scroll->SetPosition(705);
    menu.Step(20);
    EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.705f);
    screen.musicSlider->scroll->SetPosition(200);
    menu.Step(20);
    EXPECT_FLOAT_EQ(menu.sounds->GetMusicVolume(), 0.2f);
}

TEST_F(GUIOptionsWindowTest, OnlyTheSoundSliderPlaysItsTestSoundWhileHeld)
{
    Start();
    // The looping test sound, on one of the fixture's silent files.
    menu.sounds->AddSound(Mirabel::GameSound::VolumeSlider, MenuData::Sounds().at(Mirabel::GameSound::Upgrade), true,
                          1);
    menu.MakeCurrentProfile(u"Ann");
    GUIOptionsWindow& screen = Open();
    for (const bool sound : {false, true})
    {
        SCOPED_TRACE(sound ? "sound" : "music");
        const Mirabel::GUIControl& slider = sound ? *screen.soundSlider : *screen.musicSlider;
        const Mirabel::GUIControl& other = sound ? *screen.musicSlider : *screen.soundSlider;
        const std::uint32_t before = Position(slider);
        const std::uint32_t otherBefore = Position(other);
        // The arrow is pressed where the slider's appear model put it.
        const Vector2 arrow = Middle(*slider.scroll->GetIncreaseButton());
        // Bar bottoms from the models added in SetUp; the increase arrow must lie within 20 pixels
        // above.
        const float barTop = sound ? 320.0f : 370.0f;
        EXPECT_LT(arrow.y, barTop);
        EXPECT_GT(arrow.y, barTop - 20.0f);
        menu.MoveTo(static_cast<std::int32_t>(arrow.x), static_cast<std::int32_t>(arrow.y));
        menu.Step(20);
        menu.Press(true);
        menu.Step(20);
        menu.Step(20);
        EXPECT_TRUE(slider.scroll->IsDragging());
        EXPECT_FALSE(other.scroll->IsDragging());
        // One press moves the held slider by exactly one step of 30 and leaves the other slider
        // alone.
        EXPECT_EQ(Position(slider), before + 30);
        EXPECT_EQ(Position(other), otherBefore);
        // The VolumeSlider sound's state reads 0 while the sound slider is held, and for the music
        // slider it does not.
        EXPECT_EQ(menu.SoundState(Mirabel::GameSound::VolumeSlider) == 0, sound);
        menu.Press(false);
        menu.Step(20);
        menu.Step(20);
        EXPECT_NE(menu.SoundState(Mirabel::GameSound::VolumeSlider), 0u);
    }
    // Each slider gained one step: 0.7 + 0.03 = 0.73 and 0.16 + 0.03 = 0.19.
    EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.73f);
    EXPECT_FLOAT_EQ(menu.sounds->GetMusicVolume(), 0.19f);
}

// The thumb's track, as the fixture's models (centred thumb, as the data set
// draws it) and the sound slider's place give it: from x 110 to 290 at y 310.
TEST_F(GUIOptionsWindowTest, TheSoundThumbJumpsToAPressAndFollowsADrag)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    GUIOptionsWindow& screen = Open();
    ASSERT_EQ(Position(*screen.soundSlider), 700u);
    struct Move
    {
        std::int32_t x;
        std::uint32_t position;
    };
    // A press at the track's left end, then motion with the button held,
    // back and forth; the release keeps the last place.
    const Move moves[] = {{110, 0}, {200, 497}, {290, 997}, {155, 247}, {60, 0}, {400, 1000}, {245, 747}};
    menu.MoveTo(moves[0].x, 310);
    menu.Step(20);
    menu.Press(true);
    for (const Move& move : moves)
    {
        menu.MoveTo(move.x, 310);
        menu.Step(20);
        menu.Step(20);
        EXPECT_TRUE(screen.soundSlider->scroll->IsDragging()) << move.x;
        EXPECT_NEAR(static_cast<float>(Position(*screen.soundSlider)), static_cast<float>(move.position), 3.0f)
            << move.x;
    }
    menu.Press(false);
    menu.Step(20);
    menu.Step(20);
    EXPECT_FALSE(screen.soundSlider->scroll->IsDragging());
    // The release keeps the last drag position, 747, as a volume of about 0.747.
    EXPECT_NEAR(menu.sounds->GetSoundVolume(), 0.747f, 0.004f);
}

TEST_F(GUIOptionsWindowTest, ActionsWriteWhatTheyShould)
{
    Start();
    RegisterModeRequest();
    Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
    // Path of the current profile's file, deleted before each row so any save is the row's own.
    const std::string profilePath = profile.GetFolder() + "/profiles/" + profile.GetFileName();
    struct Row
    {
        std::string name;
        std::function<std::vector<const Mirabel::GUIControl*>(GUIOptionsWindow&)> act;
        std::string mode;
        bool fullscreen;
        bool modeRequest;
        bool iniSaved;
        std::uint32_t result;
    };
    // Columns: the video mode and fullscreen setting expected afterwards, whether a mode change
    // was requested, whether the ini was written, and the screen result; DEFAULTS returns 0
    // because the screen stays open.
    const Row rows[] = {
        {"apply unchanged",
         [](GUIOptionsWindow& s) { return std::vector<const Mirabel::GUIControl*>{s.applyControl.get()}; },
         "800x600x32", false, false, true, ScreenResult::Back},
        {"right, box, apply",
         [this](GUIOptionsWindow& s) {
             // The right arrow steps from 800x600x32 to 1024x768x32, and APPLY writes that mode
             // and the checked box.
             ClickFrame({s.rightArrow.get()}, [] { return 0u; });
             s.fullscreenBoxControl->checkBox->checked = true;
             return std::vector<const Mirabel::GUIControl*>{s.applyControl.get()};
         },
         "1024x768x32", true, true, true, ScreenResult::Back},
        {"sliders, cancel",
         [this](GUIOptionsWindow& s) {
             // CANCEL has to undo live slider changes: the sound is at 0.3 just before, and back
             // at 0.5 and 0.25 afterwards.
             s.soundSlider->scroll->SetPosition(300);
             s.musicSlider->scroll->SetPosition(900);
             ClickFrame({s.leftArrow.get()}, [] { return 0u; });
             EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.3f);
             return std::vector<const Mirabel::GUIControl*>{s.cancelControl.get()};
         },
         "800x600x32", false, false, false, ScreenResult::Back},
        {"defaults",
         [](GUIOptionsWindow& s) { return std::vector<const Mirabel::GUIControl*>{s.defaultsControl.get()}; },
         "800x600x32", false, false, false, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row starts from the same mode, windowed, the mode flag set, and no ini or profile
        // file on disk.
        Settings().videoMode = "800x600x32";
        Settings().fullscreen = false;
        Settings().SetCommandFlag(ScreenSettings::CommandUpdateVideoMode, true);
        std::remove(IniPath().c_str());
        std::remove(profilePath.c_str());
        GUIOptionsWindow& screen = Open(0.5f, 0.25f);
        EXPECT_EQ(ClickFrame(row.act(screen), [&] { return screen.result; }), row.result);
        EXPECT_EQ(Settings().videoMode, row.mode);
        EXPECT_EQ(Settings().fullscreen, row.fullscreen);
        // A cleared command flag means APPLY asked for a mode change.
        EXPECT_EQ(!Settings().GetCommandFlag(ScreenSettings::CommandUpdateVideoMode), row.modeRequest);
        const auto ini = ReadFileText(IniPath());
        EXPECT_EQ(ini.has_value(), row.iniSaved);
        if (ini)
        {
            // The saved ini holds the row's mode.
            EXPECT_NE(ini->find("v_mode " + row.mode), std::string::npos) << *ini;
        }
        if (row.name == "defaults")
        {
            // DEFAULTS puts the slider at its default volume times 1000, checks the fullscreen box
            // and writes no profile.
            EXPECT_EQ(Position(*screen.soundSlider),
                      static_cast<std::uint32_t>(menu.sounds->GetDefaultSoundVolume() * 1000.0f));
            EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), menu.sounds->GetDefaultSoundVolume());
            EXPECT_TRUE(screen.fullscreenBoxControl->checkBox->checked);
            EXPECT_FALSE(ReadFileText(profilePath).has_value());
        }
        else if (row.iniSaved)
        {
            ASSERT_TRUE(ReadFileText(profilePath).has_value());
            // The profile is loaded again from disk to read back the volumes APPLY saved.
            const Mirabel::Profile stored(menu.engine, profile.GetFileName(), profile.GetFolder());
            EXPECT_FLOAT_EQ(stored.settings->soundVolume, 0.5f);
            EXPECT_FLOAT_EQ(stored.settings->musicVolume, 0.25f);
        }
        else
        {
            EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.5f);
            EXPECT_FLOAT_EQ(menu.sounds->GetMusicVolume(), 0.25f);
            EXPECT_FALSE(ReadFileText(profilePath).has_value());
        }
        screen.Hide();
        ASSERT_TRUE(CloseFully(screen));
    }
}

// DEFAULTS puts each slider at its own default volume, music 0.16 and sound
// 0.7 as the game starts its controller, and the next frame, in which the
// sliders set the volumes, keeps what an effect and a music track play at.
TEST_F(GUIOptionsWindowTest, DefaultsPutEachSliderAndWhatIsHeardAtItsOwnDefault)
{
    Start();
    ASSERT_FLOAT_EQ(menu.sounds->GetDefaultMusicVolume(), 0.16f);
    ASSERT_FLOAT_EQ(menu.sounds->GetDefaultSoundVolume(), 0.7f);
    // Adds a looping music track so that the volumes of an effect and a track can both be checked.
    menu.sounds->AddMusic(0, MenuData::Sounds().at(Mirabel::GameSound::Upgrade), true);
    const auto& effects = menu.sounds->GetSoundEntries();
    const auto& tracks = menu.sounds->GetMusicEntries();
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(tracks.empty());
    menu.MakeCurrentProfile(u"Ann");
    GUIOptionsWindow& screen = Open(0.4f, 0.9f);
    // Opening at 0.4 and 0.9 shows up in the sounds already playing.
    ASSERT_FLOAT_EQ(effects.front()->sound->GetVolume(), 0.4f);
    ASSERT_FLOAT_EQ(tracks.front()->sound->GetVolume(), 0.9f);

    // DEFAULTS keeps the screen open and changes the volumes in its own click frame; the loop
    // checks that frame and the one after.
    EXPECT_EQ(RealClick(*screen.defaultsControl, [&] { return screen.result; }), 0u);
    for (const char* frame : {"the DEFAULTS frame", "the next frame"})
    {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Position(*screen.soundSlider), 700u);
        EXPECT_EQ(Position(*screen.musicSlider), 160u);
        EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.7f);
        EXPECT_FLOAT_EQ(menu.sounds->GetMusicVolume(), 0.16f);
        EXPECT_FLOAT_EQ(effects.front()->sound->GetVolume(), 0.7f);
        EXPECT_FLOAT_EQ(tracks.front()->sound->GetVolume(), 0.16f);
        menu.Step(20);
    }
}

TEST_F(GUIOptionsWindowTest, TheArrowsStopAtBothEndsOfTheModeList)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    // 640x480x32 sits at index 0 of the three listed modes.
    Settings().videoMode = "640x480x32";
    GUIOptionsWindow& screen = Open();
    ASSERT_EQ(screen.GetModes().size(), 3u);
    EXPECT_EQ(screen.modeIndex, 0u);
    // The left arrow at index 0 stays at 0, and the right arrow stops at the last index, 2.
    ClickFrame({screen.leftArrow.get()}, [] { return 0u; });
    EXPECT_EQ(screen.modeIndex, 0u);
    for (std::uint32_t expected : {1u, 2u, 2u})
    {
        ClickFrame({screen.rightArrow.get()}, [] { return 0u; });
        EXPECT_EQ(screen.modeIndex, expected);
    }
    menu.Update(20);
    const auto shown = MenuHarness::TextEntries(*screen.resolutionText->widget);
    menu.Render();
    ASSERT_EQ(shown.size(), 1u);
    // The label shows the mode without its colour depth, in font 6.
    EXPECT_EQ(shown[0].text, u"1024x768");
    EXPECT_EQ(shown[0].fontId, 6u);
}

// The box copies the fullscreen setting only while the window-change command flag is cleared, and
// it keeps doing so after the screen has closed.
TEST_F(GUIOptionsWindowTest, TheBoxFollowsAPendingWindowStyleChangeEvenWhileHidden)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    Settings().fullscreen = false;
    GUIOptionsWindow& screen = Open();
    EXPECT_FALSE(screen.fullscreenBoxControl->checkBox->checked);
    Settings().fullscreen = true;
    menu.Step(20);
    // With the flag still set, a changed fullscreen value leaves the box as it was.
    EXPECT_FALSE(screen.fullscreenBoxControl->checkBox->checked) << "no change pending";
    Settings().SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, false);
    menu.Step(20);
    EXPECT_TRUE(screen.fullscreenBoxControl->checkBox->checked);
    screen.Hide();
    ASSERT_TRUE(CloseFully(screen));
    Settings().fullscreen = false;
    menu.Step(20);
    EXPECT_FALSE(screen.fullscreenBoxControl->checkBox->checked);
}

TEST_F(GUIOptionsWindowTest, AltEnterWhileOpenShowsInTheBox)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    Settings().fullscreen = false;
    Settings().SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, true);
    GUIOptionsWindow& screen = Open();
    ASSERT_FALSE(screen.fullscreenBoxControl->checkBox->checked);
    menu.Key("Left Alt", true);
    menu.Key("Return", true);
    // The Alt+Enter key events are pumped before the step, then the keys are released and pumped
    // again.
    PumpMessages();
    menu.Step(20);
    menu.Key("Return", false);
    menu.Key("Left Alt", false);
    PumpMessages();
    // The key combination cleared the flag and switched to fullscreen, so on the next step the box
    // and fullscreenBox turn on.
    ASSERT_FALSE(Settings().GetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode));
    ASSERT_TRUE(Settings().fullscreen);
    menu.Step(20);
    EXPECT_TRUE(screen.fullscreenBoxControl->checkBox->checked);
    EXPECT_TRUE(screen.fullscreenBox);
    // The switch done, the box keeps what it showed.
    Settings().SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, true);
    menu.Step(20);
    EXPECT_TRUE(screen.fullscreenBoxControl->checkBox->checked);
}

} // namespace
} // namespace corvellan::test
