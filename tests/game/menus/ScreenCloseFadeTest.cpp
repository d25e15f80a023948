// Every menu screen answers its buttons only while its frame is open: a
// frame asked to close stays visible while it fades, and a second click
// then must not answer again.
#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "framework/HighScoresTable.h"
#include "game/data/GameMode.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIProfileNameConflictWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUIControl;
using Mirabel::GUIMenuWindow;

// Each row drives one screen: open it, click the first control, start closing, then click the
// second control halfway through the fade.
class ScreenCloseFadeTest : public MenuScreenFixture
{
protected:
    // first must answer firstResult while the frame is open. second is clicked during the fade and
    // must answer 0. result reads the screen's answer.
    struct Row
    {
        std::string name;
        GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> hide;
        const GUIControl* first;
        const GUIControl* second;
        std::function<std::uint32_t()> result;
        std::uint32_t firstResult;
    };

    // Builds a screen from the engine, sounds, game data and manager with no parent, and adds it
    // to the fixture.
    template <class Screen>
    Screen& Screen3()
    {
        return Add(
            std::make_unique<Screen>(menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), nullptr));
    }
    // Same as Screen3, with the profile manager passed after the game data.
    template <class Screen>
    Screen& Screen4()
    {
        return Add(std::make_unique<Screen>(menu.engine, menu.sounds.get(), menu.gameData.get(), menu.profiles.get(),
                                            menu.manager.get(), nullptr));
    }
};

TEST_F(ScreenCloseFadeTest, ASecondClickWhileTheFrameFadesOutAnswersNothing)
{
    Start();
    // Ann is made current and saved, and the list is saved too, so a late relax YES would show up
    // in Ann's file.
    Mirabel::Profile& ann = menu.MakeCurrentProfile(u"Ann");
    ann.Save();
    menu.profiles->Save();
    // Bob exists so the delete question has a profile to name.
    menu.profiles->CreateProfile(u"Bob");

    auto& main = Screen4<Mirabel::GUIMainMenuWindow>();
    auto& exit = Screen3<Mirabel::GUIExitWindow>();
    auto& help = Screen3<Mirabel::GUIHelpWindow>();
    auto& intro = Screen3<Mirabel::GUIIntroductionWindow>();
    auto& relax = Add(std::make_unique<Mirabel::GUIRelaxWindow>(menu.engine, menu.sounds.get(), menu.gameData.get(),
                                                                menu.profiles.get(), menu.manager.get(), nullptr));
    auto& next = Screen4<Mirabel::GUIContinueGameLogicWindow>();
    auto& welcome = Screen4<Mirabel::GUIWelcomeWindow>();
    auto& fresh = Screen4<Mirabel::GUINewProfileWindow>();
    // A name is entered, so a late OK on the new profile screen would create Cy.
    fresh.entry.SetText(u"Cy");
    auto& rename = Screen4<Mirabel::GUIRenameProfileWindow>();
    auto& remove = Screen4<Mirabel::GUIDeleteProfileWindow>();
    auto& conflict = Screen3<Mirabel::GUIProfileNameConflictWindow>();
    auto& list = Screen4<Mirabel::GUIProfilesWindow>();
    GameFramework::HighScoresTable table(menu.engine, 10, menu.fixture.folder.Path());
    auto& scores = Add(std::make_unique<Mirabel::GUIHighScoresWindow>(
        menu.engine, menu.profiles.get(), menu.sounds.get(), &table, menu.gameData.get(), menu.manager.get(), nullptr));
    auto& tutorial = Add(std::make_unique<Mirabel::GUITutorialWindow>(
        menu.engine, menu.sounds.get(), menu.profiles.get(), menu.gameData.get(), menu.manager.get(), nullptr));

    // Where first and second are the same control, that button is clicked twice. Otherwise second
    // is a button whose action would leave a trace, such as the delete screen's YES.
    const Row rows[] = {
        {"main menu", &main, [&] { main.Show(); }, [&] { main.Hide(); },
         &main.GetControl(Mirabel::GUIMainMenuWindow::Options), &main.GetControl(Mirabel::GUIMainMenuWindow::Start),
         [&] { return main.result; }, ScreenResult::Options},
        {"exit", &exit, [&] { exit.Show(ExitCaller::MainMenu); }, [&] { exit.Hide(); }, exit.noControl.get(),
         exit.noControl.get(), [&] { return exit.result; }, ScreenResult::Back},
        {"help", &help, [&] { help.Show(); }, [&] { help.Hide(); }, help.backControl.get(), help.backControl.get(),
         [&] { return help.result; }, ScreenResult::Back},
        {"relax", &relax, [&] { relax.Show(); }, [&] { relax.Hide(); }, relax.noControl.get(), relax.yesControl.get(),
         [&] { return relax.result; }, ScreenResult::Back},
        {"continue game", &next, [&] { next.Show(); }, [&] { next.Hide(); }, next.cancelControl.get(),
         next.continueControl.get(), [&] { return next.result; }, ScreenResult::Back},
        {"welcome", &welcome, [&] { welcome.Show(); }, [&] { welcome.Hide(); }, welcome.entry.negativeControl.get(),
         welcome.entry.negativeControl.get(), [&] { return welcome.result; }, ScreenResult::ExitQuestion},
        {"new profile", &fresh, [&] { fresh.Show(NewProfileCaller::Question); }, [&] { fresh.Hide(); },
         fresh.entry.negativeControl.get(), fresh.entry.okControl.get(), [&] { return fresh.result; },
         ScreenResult::ToProfiles},
        {"rename", &rename, [&] { rename.Show(true, u"Ann"); }, [&] { rename.Hide(); },
         rename.entry.negativeControl.get(), rename.entry.okControl.get(), [&] { return rename.result; },
         ScreenResult::ToProfiles},
        {"delete", &remove, [&] { remove.Show(u"Bob"); }, [&] { remove.Hide(); }, remove.noControl.get(),
         remove.yesControl.get(), [&] { return remove.result; }, ScreenResult::ToProfiles},
        {"conflict", &conflict, [&] { conflict.Show(NameConflictCaller::NewProfile); }, [&] { conflict.Hide(); },
         conflict.okControl.get(), conflict.okControl.get(), [&] { return conflict.result; }, ScreenResult::NewProfile},
        {"profile list", &list, [&] { list.Show(); }, [&] { list.Hide(); }, list.doneControl.get(),
         list.newControl.get(), [&] { return list.result; }, ScreenResult::Back},
        {"high scores", &scores, [&] { scores.Show(HighScoresCaller::MainMenu, nullptr); }, [&] { scores.Hide(); },
         scores.okControl.get(), scores.okControl.get(), [&] { return scores.result; }, ScreenResult::Back},
        {"tutorial", &tutorial, [&] { tutorial.Show(); }, [&] { tutorial.Hide(); }, tutorial.backControl.get(),
         tutorial.continueControl.get(), [&] { return tutorial.result; }, ScreenResult::Back},
        {"introduction", &intro, [&] { intro.Show(); }, [&] { intro.Hide(); }, intro.continueControl.get(),
         intro.continueControl.get(), [&] { return intro.result; }, ScreenResult::Play},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.window == &intro)
            menu.engine->guiManager->GetTextManager()->SetText("INTRODUCTION_TEXT_SIZE", u"12");
        row.show();
        // Each row starts from a fully open frame.
        ASSERT_TRUE(OpenFully(*row.window));
        EXPECT_EQ(ClickFrame({row.first}, row.result), row.firstResult);
        row.hide();
        // Frames of 20 ms run until the alpha is at or below half, midway through closing.
        ASSERT_TRUE(menu.StepUntil([&] { return row.window->color.a <= 0.5f; }, 20, 20));
        // The button is still on screen, so a click on it is possible.
        EXPECT_TRUE(row.second->widget->visible);
        EXPECT_EQ(ClickFrame({row.second}, row.result), 0u);
        // Each row closes fully, returning the manager's token, before the next row opens.
        ASSERT_TRUE(CloseFully(*row.window));
    }
    // Neither the relax offer nor the delete question acted on their late YES.
    EXPECT_EQ(Mirabel::Profile(menu.engine, ann.GetFileName(), ann.GetFolder()).mode, Mirabel::GameMode::Arcade);
    // Bob still being listed shows the late delete YES did nothing. No Cy shows the late
    // new-profile OK did nothing.
    EXPECT_NE(menu.profiles->FindProfile(u"Bob"), nullptr);
    EXPECT_EQ(menu.profiles->FindProfile(u"Cy"), nullptr);
}

TEST_F(ScreenCloseFadeTest, ASecondRealOkOnTheNewProfileScreenCreatesNothingMore)
{
    Start();
    auto& fresh = Screen4<Mirabel::GUINewProfileWindow>();
    // Opened from the profile list, the name is typed through real key messages and confirmed with
    // a real click.
    fresh.Show(NewProfileCaller::ProfileList);
    ASSERT_TRUE(OpenFully(fresh));
    TypeName("Ann");
    // The first OK creates Ann and answers ToProfiles.
    EXPECT_EQ(RealClick(*fresh.entry.okControl, [&] { return fresh.result; }), ScreenResult::ToProfiles);
    fresh.Hide();
    // One frame into the fade, the OK button is still visible.
    menu.Step(20);
    ASSERT_TRUE(fresh.entry.okControl->button->visible);
    // Clicked again while fading, the same name would now be taken: 9.
    EXPECT_EQ(RealClick(*fresh.entry.okControl, [&] { return fresh.result; }), 0u);
    // ENTER during the fade answers nothing either, and the list still holds one profile.
    EXPECT_EQ(PressEnter([&] { return fresh.result; }), 0u);
    EXPECT_EQ(menu.profiles->profiles.size(), 1u);
}

} // namespace
} // namespace corvellan::test
