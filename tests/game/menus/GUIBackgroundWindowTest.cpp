// The menu background on a headless engine, driven frame by frame.
#include "game/menus/GUIBackgroundWindow.h"
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/GameData.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "tests/support/menus/MenuHarness.h"
#include "tools/GUITextPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using BackgroundState = Mirabel::GUIBackgroundWindow::State;
using content::BackgroundLayerEntry;

class GUIBackgroundWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(menu.data.WriteDefault()); }

    MenuHarness menu;
};

// The background stays in FrameIn while its active flag is clear. Once active, it walks FrameIn,
// TitlesIn, PrintingLoading and WaitingForGameData. After SetGameData, each 50 ms step moves one
// state further, through WaitingForMenu and WaitingForFadeIn to PanelHidden. The manager's token
// goes from 0 to 1 only in the step that enters WaitingForFadeIn.
TEST_F(GUIBackgroundWindowTest, StartUpWalksItsStatesOnlyOnceActive)
{
    menu.Start();
    Mirabel::GUIBackgroundWindow& background = *menu.background;
    // Ten inactive frames are half a second. The state must still be FrameIn and the first
    // foreground window, the frame, must still be hidden.
    for (int frame = 0; frame < 10; ++frame)
        menu.Step(50);
    EXPECT_EQ(background.GetState(), BackgroundState::FrameIn);
    EXPECT_FALSE(background.GetForegroundWindows().front()->visible);

    background.active = true;
    // Each distinct state is recorded once, in the order it is entered. A state equal to
    // states.back() is not pushed again, so one state lasting many frames leaves one entry.
    std::vector<std::uint32_t> states{background.GetState()};
    // "LOADING" is typed into the text area at 28 characters per second.
    float typing = 0.0f;
    // -1 means the full word has not been seen yet. The first frame whose single entry reads
    // "LOADING" stores the printing time counted so far.
    float typed = -1.0f;
    // 400 frames of 50 ms cap the loop at 20 s, so a state machine that never reaches
    // WaitingForGameData ends the loop and fails the sequence check below.
    for (int frame = 0; frame < 400 && !background.IsWaitingForGameData(); ++frame)
    {
        // The state is read before Update. The frame that prints the last letter can already leave
        // PrintingLoading, and that frame must still be counted as printing.
        const bool printing = background.GetState() == BackgroundState::PrintingLoading;
        menu.Update(50);
        const std::vector<GUITextEntry> entries = MenuHarness::TextEntries(*background.GetTextAreaWindow());
        // The key is handed over in the state step, after this frame's printing.
        if (printing && (typing > 0.0f || !entries.empty()))
        {
            // Time starts with the first frame that shows any text. After that, typing grows by
            // 0.05 for every printing frame, so it measures printing time rather than time spent
            // in the state.
            typing += 0.05f;
            // While printing, the text area holds exactly one entry, in font 1.
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].fontId, 1u);
            if (typed < 0.0f && entries[0].text == u"LOADING")
                typed = typing;
        }
        menu.Render();
        if (background.GetState() != states.back())
            states.push_back(background.GetState());
    }
    // "LOADING" has 7 letters, so at 28 per second it is complete after 7 / 28 = 0.25 s, which is
    // five frames. The 0.051 margin allows one 50 ms frame either way.
    EXPECT_NEAR(typed, 7.0f / 28.0f, 0.051f);
    EXPECT_EQ(states,
              (std::vector<std::uint32_t>{BackgroundState::FrameIn, BackgroundState::TitlesIn,
                                          BackgroundState::PrintingLoading, BackgroundState::WaitingForGameData}));
    EXPECT_TRUE(background.IsWaitingForGameData());
    EXPECT_TRUE(background.IsTextPrinted());
    EXPECT_EQ(background.GetPrinter().GetText(), u"LOADING");
    // No token is freed before game data has been handed over.
    EXPECT_EQ(menu.manager->tokenFree, 0);

    // Game data is what lets the background leave WaitingForGameData. From here each single step
    // is checked to advance exactly one state.
    background.SetGameData(&menu.LoadGameData());
    menu.Step(50);
    EXPECT_EQ(background.GetState(), BackgroundState::WaitingForMenu);
    menu.Step(50);
    EXPECT_EQ(menu.manager->tokenFree, 1);
    EXPECT_EQ(background.GetState(), BackgroundState::WaitingForFadeIn);
    menu.Step(50);
    EXPECT_EQ(background.GetState(), BackgroundState::PanelHidden);
}

} // namespace
} // namespace corvellan::test

namespace corvellan::test
{
namespace
{

// This is the alpha of the window's current colour, the value the fade checks compare against
// their expected ramps.
float AlphaOf(const GUIWindow* window)
{
    return window->GetColor().a;
}

// Window colours are stored in 8 bits; a fade that reads its colour back
// gathers a step or two.
constexpr float Step8 = 0.006f;

// This fixture is for tests that need the background through its whole start-up. Tests that first
// write their own layer list call menu.Start and RunStartUp in their own order.
class BackgroundAfterStartUp : public GUIBackgroundWindowTest
{
protected:
    // The harness is started, then the start-up is run to its end. The assertion stops the test if
    // RunStartUp reports that it did not finish.
    void StartUp()
    {
        menu.Start();
        ASSERT_TRUE(menu.RunStartUp());
    }
    // Frames of 50 ms until the game resources' fade-in is over.
    void Settle(int frames = 12)
    {
        // The default of 12 frames is 0.6 s, just longer than the half-second fades measured in
        // the later tests.
        for (int frame = 0; frame < frames; ++frame)
            menu.Step(50);
    }
    Mirabel::GUIBackgroundWindow& Background() { return *menu.background; }
};

// One expected layer. what labels the trace. file is the layer's index in the list, and its window
// level is file + 1. place names the list it must sit in, or marks the unicorn layer. threshold is
// the stage it needs, and particles says whether it carries a particle system.
struct LayerRow
{
    const char* what;
    std::size_t file;
    enum
    {
        Permanent,
        Staged,
        Unicorn
    } place;
    std::uint32_t threshold;
    bool particles;
};

// Each line of the list is a name, a particle system ("_none_" in either case means none), a
// build-here flag and a stage. Lines with the flag set (backdrop and mist) are built by the
// background itself. The mist's stage 3 still ends up with threshold 0 because the flag makes it
// permanent. Only the tower, with stage 2 and no flag, is staged. Unicorn_Hill goes to neither
// list.
TEST_F(BackgroundAfterStartUp, EachLayerOfTheListGoesWhereItsLineSays)
{
    const std::vector<BackgroundLayerEntry> layers = {
        {"backdrop", "_NONE_", true, 0},      {"mist", "fog", true, 3},
        {"hill", "_none_", false, 0},         {"tower", "_none_", false, 2},
        {"Unicorn_Hill", "_none_", false, 0}, {"rain", "rain", false, 0}};
    // Only the layers with particles or a stage need their own model file. The backdrop and the
    // hill use whatever the default data provides.
    ASSERT_TRUE(menu.data.Background(layers));
    for (const char* name : {"mist", "tower", "Unicorn_Hill", "rain"})
        ASSERT_TRUE(menu.data.Model(std::string("ui\\menus\\background\\models\\") + name + ".mlf", 1, {0, 0, 10, 10}));
    ASSERT_TRUE(menu.data.ParticleSystem("ui\\menus\\background\\particles\\fog.psf", 0));
    ASSERT_TRUE(menu.data.ParticleSystem("ui\\menus\\background\\particles\\rain.psf", 1));
    menu.Start();
    // Only the layers the background builds itself exist before the game resources.
    EXPECT_EQ(Background().GetPermanentLayers().size(), 2u);
    EXPECT_EQ(Background().GetForegroundContainer()->level, 3);
    ASSERT_TRUE(menu.RunStartUp());

    // The rows follow the list order, so row k describes list entry k and is found by window level
    // k + 1.
    const LayerRow rows[] = {{"_NONE_ built here", 0, LayerRow::Permanent, 0, false},
                             {"load flag with stage 3", 1, LayerRow::Permanent, 0, true},
                             {"_none_ from the resources", 2, LayerRow::Permanent, 0, false},
                             {"stage 2", 3, LayerRow::Staged, 2, false},
                             {"Unicorn_Hill", 4, LayerRow::Unicorn, 0, false},
                             {"from the resources with particles", 5, LayerRow::Permanent, 0, true}};
    // For example, file 0 gives level 1 and file 5 gives level 6. Rows are matched to windows only
    // by this level.
    const auto level = [](std::size_t file) { return static_cast<std::int32_t>(file) + 1; };
    for (const LayerRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        const GUIWindow* window = nullptr;
        const Mirabel::GUIBackgroundWindow::Layer* found = nullptr;
        // Both lists are searched. The list holding the match must be the staged one exactly when
        // the row says Staged, and a match in the wrong list still sets found.
        for (const auto* list : {&Background().GetPermanentLayers(), &Background().GetStagedLayers()})
            for (const auto& layer : *list)
                if (layer.window->level == level(row.file))
                {
                    found = &layer;
                    window = layer.window;
                    EXPECT_EQ(list == &Background().GetStagedLayers(), row.place == LayerRow::Staged);
                }
        // The unicorn layer must be in neither list and is reached only through
        // GetUnicornLayerWindow, whose level must still be file + 1.
        if (row.place == LayerRow::Unicorn)
        {
            EXPECT_EQ(found, nullptr);
            ASSERT_NE(Background().GetUnicornLayerWindow(), nullptr);
            EXPECT_EQ(Background().GetUnicornLayerWindow()->level, level(row.file));
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(window->parent, Background().GetLayerContainer());
        EXPECT_EQ(found->threshold, row.threshold);
        // A layer with a particle system has no model on its window, and a layer without one has a
        // model. Both checks follow the same row flag.
        EXPECT_EQ(found->particleSystem != nullptr, row.particles);
        EXPECT_EQ(window->model == nullptr, row.particles);
    }
    // The permanent list grows from 2 to 4: backdrop, mist, hill and rain. The tower is staged and
    // the unicorn is kept apart. The foreground container moves from level 3 to 6.
    EXPECT_EQ(Background().GetPermanentLayers().size(), 4u);
    EXPECT_EQ(Background().GetForegroundContainer()->level, 6);
    EXPECT_EQ(Background().GetLayerContainer()->level, 550);
    EXPECT_EQ(Background().GetTopWindow()->level, 4);
}

// One corrupted data file and the fatal message it must cause.
struct BrokenFile
{
    const char* what;
    std::string path;
    std::string bytes; // empty with remove: the file is missing
    bool remove;
    std::string text; // a part of the fatal text
};

// For each case the defaults are written and one file is corrupted. Start must then throw
// FatalError whose text contains the case's fragment. After Stop, the log must hold "PROGRAM
// ABORTING: " followed by that exact text.
TEST_F(GUIBackgroundWindowTest, ABrokenBackgroundOrTitleListEndsTheProgramWithItsReason)
{
    const std::string list = "ui\\menus\\background\\background.ini";
    const std::string titles = "ui\\menus\\models\\background\\title_en.ini";
    // The layer-list cases are a missing file, a list whose only layer has the build-here flag
    // clear, counts of -1, 65 and a billion, and a count of 5 followed by only two lines. The
    // title cases are a missing list and counts of -1 and a million. Only the no-built-layer and
    // title-count cases have their own wording.
    const BrokenFile cases[] = {
        {"no list", list, "", true, "background.ini"},
        {"no layer built here", list, "1 hill _none_ 0 0", false, "Background have no thematic layers"},
        {"negative layer count", list, "-1", false, "background.ini"},
        {"too many layers", list, "65 backdrop _none_ 1 0", false, "background.ini"},
        {"fewer layers than counted", list, "5 backdrop _none_ 1 0 hill _none_ 0 0", false, "background.ini"},
        {"a billion layers", list, "1000000000 backdrop _none_ 1 0", false, "background.ini"},
        {"no title list", titles, "", true, "title_en.ini"},
        {"negative title count", titles, "-1", false, "Title list is broken"},
        {"a million titles", titles, "1000000", false, "Title list is broken"},
    };
    for (const BrokenFile& broken : cases)
    {
        SCOPED_TRACE(broken.what);
        // A fresh harness per case keeps one case's broken file away from the next.
        MenuHarness harness;
        ASSERT_TRUE(harness.data.WriteDefault());
        if (broken.remove)
            std::remove(harness.data.DataPath(broken.path).c_str());
        else
            ASSERT_TRUE(harness.data.Bytes(broken.path, broken.bytes));
        try
        {
            harness.Start();
            // Getting here means Start returned normally. The case fails, and continue skips the
            // log check that only makes sense after a throw.
            ADD_FAILURE() << "no fatal error";
            continue;
        }
        catch (const FatalError& error)
        {
            EXPECT_NE(error.GetText().find(broken.text), std::string::npos) << error.GetText();
            // The log is read only after Stop, and it must contain the abort line built from the
            // same text the exception carried.
            harness.Stop();
            EXPECT_NE(harness.LogText().find("PROGRAM ABORTING: " + error.GetText()), std::string::npos);
        }
    }
}

// The layers are built before the titles are read: a broken title list must
// not leave the models of the layers that carry a particle system behind
// unowned (the leak check of the sanitizer build reports them).
TEST_F(GUIBackgroundWindowTest, AStartUpThatFailsAfterItsLayersLetsGoOfThem)
{
    // The list holds one plain built layer and two built layers that share the sparkles system.
    // The title count of -1 then makes Start throw after those layers exist, and Stop tears the
    // harness down for the leak check.
    MenuHarness harness;
    ASSERT_TRUE(harness.data.WriteDefault());
    ASSERT_TRUE(harness.data.Background(
        {{"backdrop", "_none_", true, 0}, {"glow", "sparkles", true, 0}, {"wisps", "sparkles", true, 1}}));
    ASSERT_TRUE(harness.data.ParticleSystem("ui\\menus\\background\\particles\\sparkles.psf", 0));
    ASSERT_TRUE(harness.data.Bytes("ui\\menus\\models\\background\\title_en.ini", "-1"));
    EXPECT_THROW(harness.Start(), FatalError);
    harness.Stop();
}

// An empty file and a count of 0 must both give an empty title list, and the start-up must still
// reach its end.
TEST_F(GUIBackgroundWindowTest, AnEmptyOrZeroTitleListGivesNoTitleAndDoesNotHoldTheStartUp)
{
    for (const std::string& bytes : {std::string(""), std::string("0")})
    {
        SCOPED_TRACE("title list \"" + bytes + "\"");
        MenuHarness harness;
        ASSERT_TRUE(harness.data.WriteDefault());
        ASSERT_TRUE(harness.data.Bytes("ui\\menus\\models\\background\\title_en.ini", bytes));
        harness.Start();
        EXPECT_TRUE(harness.background->GetTitleWindows().empty());
        EXPECT_TRUE(harness.RunStartUp());
    }
}

// Three titles fade in staggered: title k has alpha clamp(1.2 t - 0.5 k, 0, 1). At t = 0.5 s that
// gives 0.6, 0.1 and 0. The last title reaches 1 at t = 2 / 1.2 ≈ 1.67 s, well inside the 3 s the
// loop covers. AreTitlesShown must be true exactly when all three expected alphas are 1.
TEST_F(GUIBackgroundWindowTest, TitlesRiseOneAfterAnother)
{
    ASSERT_TRUE(menu.data.Titles(3));
    menu.Start();
    Mirabel::GUIBackgroundWindow& background = *menu.background;
    background.active = true;
    // Stepping continues until the titles stage is over. The assertion fails if PrintingLoading is
    // not reached within the frame limit.
    ASSERT_TRUE(menu.StepUntil([&] { return background.GetState() >= BackgroundState::PrintingLoading; }, 50, 200));
    // The reveal began in the frame that left state 1.
    float t = 0.05f;
    bool sawAllShown = false;
    for (int frame = 0; frame < 60; ++frame, t += 0.05f)
    {
        const auto& titles = background.GetTitleWindows();
        bool all = true;
        for (std::size_t k = 0; k < titles.size(); ++k)
        {
            // 1.2 per second, each 1.5 / 3 / 1.2 s after the one before.
            const float expected = std::clamp(1.2f * t - 0.5f * static_cast<float>(k), 0.0f, 1.0f);
            EXPECT_NEAR(AlphaOf(titles[k]), expected, 0.002f) << "title " << k << " at " << t;
            // Full is taken as above 0.9999 so float rounding at the clamp cannot make the frame
            // look unfinished.
            all = all && expected > 0.9999f;
        }
        EXPECT_EQ(background.AreTitlesShown(), all) << t;
        sawAllShown = sawAllShown || all;
        menu.Step(50);
    }
    EXPECT_TRUE(sawAllShown);
}

// The "after" helper calls start, then samples IsFadeFinished before each of the given frames and
// once after the last, which gives frames + 1 values. halfSecond is false for the ten samples from
// 0 to 450 ms and true after the tenth step, at 500 ms.
TEST_F(BackgroundAfterStartUp, FadesReportTheirEndAndAResetHidesEverythingUnlessAFadeInTakesOver)
{
    StartUp();
    Settle();
    Mirabel::GUIBackgroundWindow& background = Background();
    const GUIWindow* backdrop = background.GetPermanentLayers().front().window;
    const GUIWindow* frame = background.GetForegroundWindows().front();
    const auto after = [&](auto start, int frames) {
        start();
        std::vector<bool> finished;
        for (int n = 0; n < frames; ++n)
        {
            finished.push_back(background.IsFadeFinished());
            menu.Step(50);
        }
        finished.push_back(background.IsFadeFinished());
        return finished;
    };
    const std::vector<bool> halfSecond = {false, false, false, false, false, false, false, false, false, false, true};
    EXPECT_EQ(after([&] { background.StartFadeOut(); }, 10), halfSecond);
    // A fade-out leaves the backdrop visible and takes only the foreground, such as the frame, to
    // zero alpha.
    EXPECT_TRUE(backdrop->visible);
    EXPECT_NEAR(AlphaOf(frame), 0.0f, Step8);
    EXPECT_EQ(after([&] { background.StartFadeIn(); }, 10), halfSecond);
    EXPECT_NEAR(AlphaOf(frame), 1.0f, Step8);

    // A reset: nothing is finished until everything is hidden.
    EXPECT_EQ(after([&] { background.Reset(); }, 10), halfSecond);
    EXPECT_FALSE(backdrop->visible);
    EXPECT_FALSE(frame->visible);

    // A fade-in started two frames after a reset must take over. Backdrop and frame stay visible
    // in every one of the next 12 frames instead of being hidden when the reset's half second runs
    // out.
    background.StartFadeIn();
    Settle();
    EXPECT_TRUE(backdrop->visible);
    background.Reset();
    menu.Step(50);
    menu.Step(50);
    background.StartFadeIn();
    for (int n = 0; n < 12; ++n)
    {
        menu.Step(50);
        EXPECT_TRUE(backdrop->visible) << n;
        EXPECT_TRUE(frame->visible) << n;
    }
    EXPECT_TRUE(background.IsFadeFinished());
}

// The tower is staged at 2. The profile Far, with next stage 2, reaches 2 stages and shows it.
// Near, with next stage 1, reaches 1 and hides it. UpdateReachedStages has to be called after each
// profile change for the count to follow.
TEST_F(BackgroundAfterStartUp, AStagedLayerFollowsTheCurrentProfilesReachedStages)
{
    ASSERT_TRUE(menu.data.Background({{"backdrop", "_none_", true, 0}, {"tower", "_none_", false, 2}}));
    menu.Start();
    Mirabel::Profile& far = menu.MakeCurrentProfile(u"Far");
    far.nextStage = 2;
    Mirabel::Profile& near = menu.MakeCurrentProfile(u"Near");
    near.nextStage = 1;
    // Far is set current again because MakeCurrentProfile left Near as the current profile.
    menu.profiles->currentProfile = &far;
    Background().UpdateReachedStages();
    EXPECT_EQ(Background().GetReachedStages(), 2u);
    ASSERT_TRUE(menu.RunStartUp());
    ASSERT_EQ(Background().GetStagedLayers().size(), 1u);
    const GUIWindow* tower = Background().GetStagedLayers().front().window;
    Settle();
    EXPECT_TRUE(tower->visible);
    EXPECT_NEAR(AlphaOf(tower), 1.0f, Step8);

    menu.profiles->currentProfile = &near;
    Background().UpdateReachedStages();
    EXPECT_EQ(Background().GetReachedStages(), 1u);
    // The tower fades out at 0.1 per 50 ms frame, which is 2 per second. It stays visible while
    // fading and is hidden in the 11th frame.
    for (int n = 1; n <= 10; ++n)
    {
        menu.Step(50);
        EXPECT_NEAR(AlphaOf(tower), std::max(1.0f - 0.1f * static_cast<float>(n), 0.0f), Step8) << n;
        EXPECT_TRUE(tower->visible);
    }
    menu.Step(50);
    EXPECT_FALSE(tower->visible);

    menu.profiles->currentProfile = &far;
    Background().UpdateReachedStages();
    // When the stage is reached again, the tower is made visible at alpha 0 in the first frame,
    // then rises by 0.1 per frame back to 1.
    menu.Step(50);
    EXPECT_TRUE(tower->visible);
    EXPECT_NEAR(AlphaOf(tower), 0.0f, Step8);
    for (int n = 1; n <= 10; ++n)
    {
        menu.Step(50);
        EXPECT_NEAR(AlphaOf(tower), std::min(0.1f * static_cast<float>(n), 1.0f), Step8) << n;
    }

    // With no current profile, no stages are reached.
    menu.profiles->currentProfile = nullptr;
    Background().UpdateReachedStages();
    EXPECT_EQ(Background().GetReachedStages(), 0u);
}

// The unicorn layer shows only while the current profile's gameCompleteHintFlag is 0 and
// SetUnicornEnabled has not turned it off. A non-zero flag, disabling, or no current profile all
// hide it. Each profile change takes effect through UpdateUnicornFromProfile.
TEST_F(BackgroundAfterStartUp, TheUnicornLayerShowsOnlyWhenTheProfileAllowsItAndItIsEnabled)
{
    ASSERT_TRUE(menu.data.Background({{"backdrop", "_none_", true, 0}, {"unicorn", "_none_", false, 0}}));
    menu.Start();
    Mirabel::Profile& player = menu.MakeCurrentProfile(u"Player");
    player.gameCompleteHintFlag = 1;
    Background().UpdateUnicornFromProfile();
    EXPECT_FALSE(Background().IsUnicornAllowed());
    ASSERT_TRUE(menu.RunStartUp());
    const GUIWindow* unicorn = Background().GetUnicornLayerWindow();
    ASSERT_NE(unicorn, nullptr);
    Settle();
    EXPECT_FALSE(unicorn->visible);

    player.gameCompleteHintFlag = 0;
    Background().UpdateUnicornFromProfile();
    // After the flag is cleared, two frames are enough for the layer to become visible. Full alpha
    // takes the following 12.
    Settle(2);
    EXPECT_TRUE(unicorn->visible);
    Settle();
    EXPECT_NEAR(AlphaOf(unicorn), 1.0f, Step8);

    Background().SetUnicornEnabled(false);
    Settle();
    EXPECT_FALSE(unicorn->visible);
    Background().SetUnicornEnabled(true);
    Settle();
    EXPECT_TRUE(unicorn->visible);
    menu.profiles->currentProfile = nullptr;
    Background().UpdateUnicornFromProfile();
    Settle();
    EXPECT_FALSE(unicorn->visible);
}

// One request starts the panel rising in the next frame: the text window is placed under the level
// root at level 495. Once PanelShown, it moves into the foreground container at level 16 and the
// text area reports busy. A second show request while up is ignored, so IsTextAreaShown stays
// false. A hide request clears busy after one frame, and once PanelHidden a new request is
// accepted again.
TEST_F(BackgroundAfterStartUp, ThePanelRisesUnderTheLevelRootAndIgnoresRequestsWhileUp)
{
    StartUp();
    Settle();
    Mirabel::GUIBackgroundWindow& background = Background();
    const GUIWindow* text = background.GetTextWindow();
    // After start-up, the text area is either reported hidden or its window is visible.
    EXPECT_TRUE(background.IsTextAreaHidden() || text->visible);
    background.SetTextAreaVisible(true);
    menu.Step(50);
    EXPECT_EQ(background.GetState(), BackgroundState::PanelShowing);
    EXPECT_EQ(text->parent, menu.gameData->levelRootWindow);
    EXPECT_EQ(text->level, 495);
    EXPECT_FALSE(background.IsTextAreaBusy());
    ASSERT_TRUE(menu.StepUntil([&] { return background.GetState() == BackgroundState::PanelShown; }, 50, 40));
    EXPECT_TRUE(background.IsTextAreaBusy());
    EXPECT_TRUE(background.IsTextAreaShown());
    EXPECT_EQ(text->parent, background.GetForegroundContainer());
    EXPECT_EQ(text->level, 16);

    // The shown flag is cleared first, so it can only come back if the repeated request were acted
    // on.
    background.ClearTextAreaShown();
    background.SetTextAreaVisible(true);
    Settle(3);
    EXPECT_EQ(background.GetState(), BackgroundState::PanelShown);
    EXPECT_FALSE(background.IsTextAreaShown());

    background.SetTextAreaVisible(false);
    menu.Step(50);
    EXPECT_FALSE(background.IsTextAreaBusy());
    Settle();
    EXPECT_EQ(background.GetState(), BackgroundState::PanelHidden);
    EXPECT_TRUE(background.IsTextAreaHidden());
    background.SetTextAreaVisible(true);
    menu.Step(50);
    EXPECT_EQ(background.GetState(), BackgroundState::PanelShowing);
}

// Drift uses the dust system and sway uses the spark system. The last argument of ParticleSystem
// sets emitterKind. Kind 1 is checked as a 20-wide box centred on the model's bounding centre, and
// any other kind as a point at that centre. Each emitter's model must be drawn at fixed depth
// equal to its layer window's depth.
TEST_F(BackgroundAfterStartUp, EmittersFollowTheCentreOfTheirAnimatedModels)
{
    ASSERT_TRUE(menu.data.Background(
        {{"backdrop", "_none_", true, 0}, {"drift", "dust", true, 0}, {"sway", "spark", false, 0}}));
    ASSERT_TRUE(
        menu.data.Model("ui\\menus\\background\\models\\drift.mlf", 20, {0, 0, 100, 100}, {400, 200, 500, 300}));
    ASSERT_TRUE(
        menu.data.Model("ui\\menus\\background\\models\\sway.mlf", 20, {600, 0, 700, 40}, {600, 400, 700, 440}));
    ASSERT_TRUE(menu.data.ParticleSystem("ui\\menus\\background\\particles\\dust.psf", 1));
    ASSERT_TRUE(menu.data.ParticleSystem("ui\\menus\\background\\particles\\spark.psf", 0));
    StartUp();
    // Three frames let both animated models move away from their first frames, so an emitter left
    // at its starting place would fail.
    Settle(3);
    for (const auto& layer : Background().GetPermanentLayers())
    {
        if (layer.particleSystem == nullptr)
            continue;
        ASSERT_NE(layer.model, nullptr);
        const Vector3 centre = layer.model->boundingVolume.center;
        const ParticleSystem& system = *layer.particleSystem;
        if (system.emitterKind == 1)
        {
            const Vector3 middle = (system.emitterBox.localMin + system.emitterBox.localMax) * 0.5f;
            EXPECT_NEAR(middle.x, centre.x, 1e-3f);
            EXPECT_NEAR(middle.y, centre.y, 1e-3f);
            EXPECT_NEAR(system.emitterBox.localMax.x - system.emitterBox.localMin.x, 20.0f, 1e-3f);
        }
        else
        {
            EXPECT_NEAR(system.emitterPosition.x, centre.x, 1e-3f);
            EXPECT_NEAR(system.emitterPosition.y, centre.y, 1e-3f);
        }
        EXPECT_TRUE(system.IsVisible());
        ASSERT_NE(system.GetModel(), nullptr);
        EXPECT_NE(system.GetModel()->GetFlags() & Model::FlagFixedDepth, 0u);
        EXPECT_FLOAT_EQ(system.GetModel()->depth, layer.window->depth);
    }
}

// Logos fade by 0.075 per 50 ms frame, which is 1.5 per second. After HideLogos the frame and the
// maker logo read 1 - 0.075 n, with 0.025 at n = 13 and 0 at n = 14. ShowLogos brings the frame
// back by the same steps.
TEST_F(BackgroundAfterStartUp, LogosFadeInAndOutAtOneAndAHalfPerSecond)
{
    StartUp();
    Settle();
    const GUIWindow* frame = Background().GetForegroundWindows()[0];
    const GUIWindow* maker = Background().GetForegroundWindows()[1];
    Background().HideLogos();
    for (int n = 1; n <= 14; ++n)
    {
        menu.Step(50);
        const float expected = std::max(1.0f - 0.075f * static_cast<float>(n), 0.0f);
        EXPECT_NEAR(AlphaOf(frame), expected, Step8) << n;
        EXPECT_NEAR(AlphaOf(maker), expected, Step8) << n;
    }
    Background().ShowLogos();
    for (int n = 1; n <= 14; ++n)
    {
        menu.Step(50);
        EXPECT_NEAR(AlphaOf(frame), std::min(0.075f * static_cast<float>(n), 1.0f), Step8) << n;
    }
}

// A publisher logo is made only when both its picture and its alpha picture exist. One picture
// alone adds nothing. Without any logo there are six foreground windows, and the last of them is
// always the last title.
TEST_F(GUIBackgroundWindowTest, PublisherLogosExistOnlyWithBothTheirPictures)
{
    struct Row
    {
        std::vector<std::string> pictures;
        std::size_t logos;
    };
    const Row rows[] = {{{}, 0},
                        {{"publisher_0_logo_small.jpg"}, 0},
                        {{"publisher_0_logo_small.jpg", "publisher_0_logo_small_alpha.jpg"}, 1},
                        {{"publisher_0_logo_small.jpg", "publisher_0_logo_small_alpha.jpg",
                          "publisher_1_logo_small.jpg", "publisher_1_logo_small_alpha.jpg"},
                         2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pictures.size());
        MenuHarness harness;
        ASSERT_TRUE(harness.data.WriteDefault());
        for (const std::string& picture : row.pictures)
            ASSERT_TRUE(harness.data.Bytes("ui\\menus\\textures\\" + picture, "x"));
        harness.Start();
        // Frame, maker logo, the publisher logos, the two mounts and the two titles.
        const auto& foreground = harness.background->GetForegroundWindows();
        // Each complete picture pair adds one window to the six that are always there.
        EXPECT_EQ(foreground.size(), 6 + row.logos);
        EXPECT_EQ(foreground.back(), harness.background->GetTitleWindows().back());
    }
}

// A real frame is grabbed after start-up and again 550 ms after a reset. Both sampled points must
// then match the clear colour read at (2, 2). The clear colour must differ from the hill's green
// by more than 30, so a hill still on screen cannot pass as cleared.
TEST_F(BackgroundAfterStartUp, TheResourceLayerIsDrawnAfterItsFadeInAndGoneHalfASecondAfterAReset)
{
    // The seam is held for the whole test so every grab sees full drawing.
    const d3d7::testing::DrawingSeam inFull{d3d7::testing::Drawing::InFull};
    StartUp();
    Settle();
    const BackBuffer shown = menu.Grab();
    // The hill (green) covers the lower half, the backdrop (red) the upper.
    EXPECT_TRUE(Near(shown.Pixel(400, 500), {0, 255, 0}, 2)) << Describe(shown.Pixel(400, 500));
    EXPECT_TRUE(Near(shown.Pixel(400, 100), {255, 0, 0}, 2)) << Describe(shown.Pixel(400, 100));
    Background().Reset();
    Settle(11);
    const BackBuffer gone = menu.Grab();
    const Rgb clear = gone.Pixel(2, 2);
    EXPECT_TRUE(Near(gone.Pixel(400, 500), clear, 2)) << Describe(gone.Pixel(400, 500));
    EXPECT_TRUE(Near(gone.Pixel(400, 100), clear, 2)) << Describe(gone.Pixel(400, 100));
    EXPECT_FALSE(Near(clear, {0, 255, 0}, 30));
}

// The token is cleared by the test after every frame. The manager still sets it only once, in the
// first of four frames, and the background ends in PanelHidden.
TEST_F(BackgroundAfterStartUp, TheManagerFreesTheTokenOnceAndOtherwiseLeavesIt)
{
    menu.Start();
    menu.background->active = true;
    std::vector<std::uint8_t> tokens;
    ASSERT_TRUE(menu.StepUntil([&] { return Background().IsWaitingForGameData(); }, 50, 400));
    Background().SetGameData(&menu.LoadGameData());
    for (int n = 0; n < 4; ++n)
    {
        menu.Step(50);
        tokens.push_back(menu.manager->tokenFree);
        menu.manager->tokenFree = 0;
    }
    EXPECT_EQ(tokens, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(Background().GetState(), BackgroundState::PanelHidden);
}

} // namespace
} // namespace corvellan::test

namespace corvellan::test
{
namespace
{

// The expected count equals nextStage, except in the row where next and reached are both (1, 1)
// with reachedEnd set, which gives 2. The end flag with reached (1, 0), or with next stage 0, adds
// nothing.
TEST_F(GUIBackgroundWindowTest, ReachedStagesCountTheNextStageAndOneMoreAtTheGamesEnd)
{
    // Two stages of two levels: (1, 1) is the last level.
    menu.Start();
    struct Row
    {
        std::uint32_t nextStage;
        std::uint32_t nextLevel;
        std::uint32_t reachedStage;
        std::uint32_t reachedLevel;
        bool reachedEnd;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {0, 0, 0, 0, false, 0}, {1, 0, 1, 0, false, 1}, {1, 0, 1, 0, true, 1}, {1, 1, 1, 1, false, 1},
        {1, 1, 1, 1, true, 2},  {1, 1, 1, 0, true, 1},  {0, 1, 1, 1, true, 0},
    };
    int made = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message()
                     << "next (" << row.nextStage << ", " << row.nextLevel << "), reached (" << row.reachedStage << ", "
                     << row.reachedLevel << ")" << (row.reachedEnd ? " at the end" : ""));
        // Names PlayerA, PlayerB and so on give each row a new profile, so no reached level
        // carries over from an earlier row.
        Mirabel::Profile& player = menu.MakeCurrentProfile(u"Player" + std::u16string(1, u'A' + made++));
        player.UpdateReachedLevel(row.reachedStage, row.reachedLevel, row.reachedEnd);
        player.nextStage = row.nextStage;
        player.nextLevel = row.nextLevel;
        menu.background->UpdateReachedStages();
        EXPECT_EQ(menu.background->GetReachedStages(), row.expected);
    }
}

} // namespace
} // namespace corvellan::test
