// What a new player sees at the start of the first level, read on the built
// data set: the tutorial's demo pieces fade in and out with its window, as
// the back buffer shows them frame by frame; and at the end of the won
// level, every "+" text the track's last charge raises stays on the screen
// and clear of the title plate the level-complete screen raises, for as
// long as it lives.
#include "engine/Engine.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "game/level/GUIGameLogicText.h"
#include "game/level/GUIGameLogicTextManager.h"
#include "game/level/GameLogic.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using Mirabel::GUITutorialWindow;
using OrvaneEngine::GUIWindow;

// A box of the 800 x 600 GUI screen, y up.
struct Area
{
    float x0, y0, x1, y1;

    bool Meets(const Area& other) const { return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1; }
};

Area BoxOf(const GUIWindow& window)
{
    const OrvaneEngine::BoundingVolume& volume = window.model->boundingVolume;
    return {volume.worldMin.x, volume.worldMin.y, volume.worldMax.x, volume.worldMax.y};
}

Rgb PixelAt(const BackBuffer& buffer, float x, float y)
{
    const auto column = static_cast<std::uint32_t>(
        std::clamp(x / 800.0f * static_cast<float>(buffer.Width()), 0.0f, static_cast<float>(buffer.Width() - 1)));
    const auto row = static_cast<std::uint32_t>(std::clamp((1.0f - y / 600.0f) * static_cast<float>(buffer.Height()),
                                                           0.0f, static_cast<float>(buffer.Height() - 1)));
    return buffer.Pixel(column, row);
}

// How opaque the tutorial's four pieces are drawn: the screen as it is (W),
// without the pieces (B) and with them forced opaque (F). Per pixel where
// the pieces differ much from what lies behind, (W - B) / (F - B); the
// median over the four pieces.
double PiecesOpacity(GameRun& run, GUITutorialWindow& tutorial)
{
    const GUITutorialWindow::Picture elements[] = {GUITutorialWindow::Element0, GUITutorialWindow::Element1,
                                                   GUITutorialWindow::Element2, GUITutorialWindow::Element3};
    std::vector<Area> areas;
    for (GUITutorialWindow::Picture element : elements)
        areas.push_back(BoxOf(*tutorial.pictures[element]));
    const BackBuffer as = run.Grab();
    for (GUITutorialWindow::Picture element : elements)
        tutorial.pictures[element]->SetColor(OrvaneEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    const BackBuffer opaque = run.Grab();
    for (GUITutorialWindow::Picture element : elements)
        tutorial.pictures[element]->ClearFlags(GUIWindow::FlagShown);
    const BackBuffer behind = run.Grab();
    // Back as the screen's update leaves them: in the window's colour.
    for (GUITutorialWindow::Picture element : elements)
    {
        tutorial.pictures[element]->SetFlags(GUIWindow::FlagShown);
        tutorial.pictures[element]->SetColor(tutorial.color);
    }
    std::vector<double> ratios;
    for (const Area& area : areas)
        for (float y = area.y0 + 3.0f; y < area.y1 - 3.0f; y += 2.0f)
            for (float x = area.x0 + 3.0f; x < area.x1 - 3.0f; x += 2.0f)
            {
                const Rgb w = PixelAt(as, x, y);
                const Rgb f = PixelAt(opaque, x, y);
                const Rgb b = PixelAt(behind, x, y);
                const int df[3] = {f.r - b.r, f.g - b.g, f.b - b.b};
                const int dw[3] = {w.r - b.r, w.g - b.g, w.b - b.b};
                const int spread = std::abs(df[0]) + std::abs(df[1]) + std::abs(df[2]);
                if (spread < 90)
                    continue;
                double along = 0.0;
                for (int c = 0; c < 3; ++c)
                    along += static_cast<double>(dw[c]) * df[c];
                ratios.push_back(along / (static_cast<double>(df[0]) * df[0] + df[1] * df[1] + df[2] * df[2]));
            }
    if (ratios.empty())
        return -1.0;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

// The title plate of the menu background and the foreground around it,
// while they show.
std::vector<Area> PlateAreas(const Mirabel::GUIBackgroundWindow& background)
{
    std::vector<const GUIWindow*> windows(background.GetForegroundWindows().begin(),
                                          background.GetForegroundWindows().end());
    windows.push_back(background.GetTextWindow());
    std::vector<Area> areas;
    for (const GUIWindow* window : windows)
    {
        if (window == nullptr || !window->visible || window->model == nullptr)
            continue;
        // The screen's frame runs round its edges, never over the middle.
        const Area box = BoxOf(*window);
        if (box.x1 - box.x0 < 780.0f)
            areas.push_back(box);
    }
    return areas;
}

TEST(FadesAndChargeRunTest, TutorialPiecesFadeWithItsWindowAndTheChargesTextsStayInSight)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    PlayerSteps player(run);
    std::ostringstream faults;
    std::size_t tutorialFrames = 0;
    double openOpacity = -1.0;
    std::size_t chargeTexts = 0;
    std::size_t textsUnderARisingPlate = 0;
    LevelRun won;

    const auto tutorialFrame = [&](const char* phase) {
        auto& tutorial = ExposedGame::As<GUITutorialWindow>(run.Game().tutorialWindow);
        if (tutorial.frameWindow == nullptr || !tutorial.frameWindow->visible || tutorial.color.a > 0.999f)
            return;
        const double opacity = PiecesOpacity(run, tutorial);
        ++tutorialFrames;
        if (opacity > tutorial.color.a + 0.08)
            faults << phase << ": pieces at " << opacity << " over a window at " << tutorial.color.a << "\n";
    };
    const auto chargeFrame = [&] {
        Mirabel::GameLogic* level = dynamic_cast<Mirabel::GameLogic*>(run.Game().gameLogic.get());
        if (level == nullptr)
            return;
        const OrvaneEngine::GUIFont* font =
            run.Engine().guiManager->GetFontManager()->GetFont(Mirabel::GUIGameLogicText::FontId);
        const std::vector<Area> plate = PlateAreas(*run.Game().menuBackground);
        for (const auto& text : level->GetTextManager()->GetTexts())
        {
            if (text->GetLines().size() != 1 || text->GetLines()[0].rfind(u"+", 0) != 0 || font == nullptr)
                continue;
            ++chargeTexts;
            // Where the text prints this frame: centred on its point, risen
            // since it grew to full size.
            const float t = text->GetTime();
            const float height = Mirabel::GUIGameLogicText::FullHeight *
                                 std::min(t, Mirabel::GUIGameLogicText::GrowTime) / Mirabel::GUIGameLogicText::GrowTime;
            const float rise =
                Mirabel::GUIGameLogicText::RiseSpeed * std::max(t - Mirabel::GUIGameLogicText::GrowTime, 0.0f);
            const float width = font->MeasureText(text->GetLines()[0], 0.0f, height).x;
            const OrvaneEngine::Vector2& at = text->GetPosition();
            const Area box{at.x - width / 2.0f, at.y + rise - height / 2.0f, at.x + width / 2.0f,
                           at.y + rise + height / 2.0f};
            if (box.x0 < 0.0f || box.y0 < 0.0f || box.x1 > 800.0f || box.y1 > 600.0f)
                faults << "text at (" << at.x << ", " << at.y << ") reaches (" << box.x1 << ", " << box.y1
                       << ") off the screen\n";
            if (!plate.empty())
                ++textsUnderARisingPlate;
            for (const Area& part : plate)
                if (box.Meets(part))
                    faults << "text at (" << at.x << ", " << at.y << "), " << t << " s old, under the plate ("
                           << part.x0 << ", " << part.y0 << ")-(" << part.x1 << ", " << part.y1 << ")\n";
        }
    };

    player.FirstStart("Ann");
    player.StartFromMainMenu();
    run.Then("tutorial opened", [&] {
        if (!run.Game().tutorialWindow)
            return false;
        tutorialFrame("opening");
        return ExposedGame::IsSettled(run.Game().tutorialWindow);
    });
    run.Then(
        "tutorial open", [] { return true; },
        [&] {
            auto& tutorial = ExposedGame::As<GUITutorialWindow>(run.Game().tutorialWindow);
            openOpacity = PiecesOpacity(run, tutorial);
            player.Click(*tutorial.continueControl);
        });
    run.Then("tutorial closed", [&] {
        auto& tutorial = ExposedGame::As<GUITutorialWindow>(run.Game().tutorialWindow);
        tutorialFrame("closing");
        return tutorial.frameWindow == nullptr || !tutorial.frameWindow->visible;
    });
    player.WaitForLevel(u"1-1", [&] {
        LevelScripts scripts(
            player.Level(), run.Engine(),
            [&](std::uint32_t ms) {
                run.Frame(ms);
                chargeFrame();
            },
            PlayerSteps::LevelTimeLimit);
        won = scripts.Win();
    });
    run.Then(
        "level complete settled",
        [&] {
            chargeFrame();
            return ExposedGame::IsSettled(run.Game().levelCompleteWindow) &&
                   (!run.Game().gameLogic ||
                    dynamic_cast<Mirabel::GameLogic&>(*run.Game().gameLogic).GetTextManager()->GetTexts().empty());
        },
        [] { win32::testing::PushQuit(); });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    ASSERT_TRUE(won.reached);
    // The opening and the closing were both seen, over several frames each.
    EXPECT_GE(tutorialFrames, 6u);
    // Fully open, the pieces stand at full strength.
    EXPECT_GT(openOpacity, 0.9);
    // The charge raised its texts, some of them while the plate showed.
    EXPECT_GT(chargeTexts, 0u);
    EXPECT_GT(textsUnderARisingPlate, 0u);
    EXPECT_EQ(faults.str(), "");
}

} // namespace
} // namespace corvellan::test
