// The stage map and its markers: the path up to the level reached, clamped
// positions saved in the profile, the openings by caller code, clicks and
// double clicks, the preview beyond the reached level, the totems, and the
// markers' states, locks and check-point look.
#include "content/formats/MapFileWriter.h"
#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "game/data/GameData.h"
#include "game/data/LevelManager.h"
#include "game/data/MapFile.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/level/MiniGame.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "tests/game/menus/MenuScreenFixture.h"
#include "tools/GUIDoubleClickDetecter.h"

#include <cmath>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using content::MapFileElement;
using content::MapFileWriter;
using Mirabel::GUIMapElement;

// Last argument of every MapFileWriter::At call in these tests.
constexpr float Marker = 20.0f;

// Six markers, 40 units apart: start, path, path | check point, path, finish.
std::vector<MapFileElement> TwoStages()
{
    std::vector<MapFileElement> elements;
    // The types run start, path, path, check point, path, finish. With Levels({3, 3}) marker k
    // stands for stage k / 3 and level k % 3, as the rows below bear out: position (1, 0) makes
    // marker 3 current and (1, 1) makes marker 4 current. The x values are 200, 260, 320, 380, 440
    // and 500, all at y 300.
    const std::uint32_t types[] = {0, 3, 3, 2, 3, 1};
    for (std::uint32_t i = 0; i < std::size(types); ++i)
        elements.push_back(MapFileWriter::At(types[i], 200.0f + 60.0f * static_cast<float>(i), 300.0f, Marker));
    return elements;
}

class GUIStageMapTest : public MenuScreenFixture
{
protected:
    void SetUp() override
    {
        // Every test here calls Start only after SetUp, so the levels, models and map below are
        // written before Start runs.
        MenuScreenFixture::SetUp();
        // Two stages of three levels each: six levels, one for each marker of TwoStages.
        ASSERT_TRUE(menu.data.Levels({3, 3}));
        // Each marker model gets 6 frames. The element tests read frames 1, 3, 4 and 5 from them.
        for (const char* name : {"start", "finish", "check_point", "path", "path_check_point"})
            ASSERT_TRUE(menu.data.Model(std::string("ui\\menus\\map\\models\\") + name + ".mlf", 6,
                                        {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}));
        // The totem model's 16 frames cover back frame 2s + 1 and front frame 2s for stages 0 to
        // 7.
        ASSERT_TRUE(menu.data.Model("ui\\menus\\models\\controls\\totem.mlf", 16, {0.0f, 0.0f, 40.0f, 100.0f},
                                    {0.0f, 0.0f, 40.0f, 100.0f}));
        // The map background model is 800 by 600.
        ASSERT_TRUE(menu.data.Model("ui\\menus\\models\\start_game\\map.mlf", 1, {0.0f, 0.0f, 800.0f, 600.0f}));
        // Tests that need another layout call WriteMap again before Start, which overwrites this
        // file.
        WriteMap(TwoStages());
        // The title text maps to its own key, so the mini-game test can compare GetTitle against
        // the key.
        texts["MINI_GAME_TITLE"] = u"MINI_GAME_TITLE";
    }

    void WriteMap(const std::vector<MapFileElement>& elements)
    {
        // ASSERT in a void helper ends only this helper, not the test that called it.
        ASSERT_TRUE(MapFileWriter::WriteTo(menu.data.DataPath("ui\\menus\\map\\map.gmf"), elements));
    }

    // A player who has reached (stage, level).
    Mirabel::Profile& Player(std::uint32_t stage, std::uint32_t level)
    {
        // The reached level and the saved position are set to the same pair, so the map opens on
        // the reached marker.
        Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
        profile.UpdateReachedLevel(stage, level, false);
        profile.nextStage = stage;
        profile.nextLevel = level;
        return profile;
    }

    Mirabel::GUIStartGameLogicWindow& MakeMap()
    {
        auto& map = Add(std::make_unique<Mirabel::GUIStartGameLogicWindow>(
            menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), menu.levels.get(),
            menu.profiles.get(), nullptr, nullptr));
        // Marker clicks are raised between the GUI's update and the map's.
        menu.updates.insert(menu.updates.begin(), [this] {
            // The lambda clears clickMarker after raising the click, so a marker set by a test is
            // clicked in exactly one frame.
            if (clickMarker != nullptr)
                clickMarker->button->clicked = true;
            clickMarker = nullptr;
        });
        return map;
    }

    static std::vector<std::uint32_t> States(const Mirabel::GUIStartGameLogicWindow& map)
    {
        std::vector<std::uint32_t> states;
        // There is one entry per element, in map order. An element counts as shown if it is
        // visible or its model window has FlagShown; otherwise it gets 9.
        for (const auto& element : map.elements)
            states.push_back(
                element->IsVisible() || (element->modelWindow->flags & GUIWindow::FlagShown) != 0 ? element->state : 9);
        return states;
    }

    // Marker to be clicked in the next frame's update; null when no click is pending.
    GUIMapElement* clickMarker = nullptr;
};

TEST_F(GUIStageMapTest, PositionsClampToTheReachedLevelAndAreSaved)
{
    // Each row sets a position and expects the clamped position, in memory and in the reread
    // profile file. It also expects the marker states: 1 passed, 3 current, 0 ahead, 9 hidden.
    // Rows (2, 0) and (1, 2) lie beyond the reached (1, 1) and clamp back to it. Rows (1, 0) and
    // (0, 1) are kept, and the markers after them up to the reached one go back to 0. The finish
    // marker, index 5, stays hidden in every row.
    struct Row
    {
        std::uint32_t stage;
        std::uint32_t level;
        std::uint32_t expectedStage;
        std::uint32_t expectedLevel;
        std::vector<std::uint32_t> states; // 9: hidden
    };
    // Reached: stage 1, level 1 (the fifth marker).
    const Row rows[] = {
        {2, 0, 1, 1, {1, 1, 1, 1, 3, 9}},
        {1, 2, 1, 1, {1, 1, 1, 1, 3, 9}},
        {1, 0, 1, 0, {1, 1, 1, 3, 0, 9}},
        {0, 1, 0, 1, {1, 3, 0, 0, 0, 9}},
    };
    Start();
    Mirabel::Profile& profile = Player(1, 1);
    auto& map = MakeMap();
    // The rows run in order on one map that is shown once, so each SetMapPosition starts from
    // where the previous row left it.
    map.Show(0);
    for (const Row& row : rows)
    {
        // The trace value is stage * 10 + level, for example 20 for row (2, 0).
        SCOPED_TRACE(row.stage * 10 + row.level);
        map.SetMapPosition(row.stage, row.level);
        EXPECT_EQ(States(map), row.states);
        EXPECT_EQ(profile.nextStage, row.expectedStage);
        EXPECT_EQ(profile.nextLevel, row.expectedLevel);
        // Reading the profile's file again checks that the position was written, not only set in
        // memory.
        const Mirabel::Profile reread(menu.engine, profile.GetFileName(), profile.GetFolder());
        EXPECT_EQ(reread.nextStage, row.expectedStage);
        EXPECT_EQ(reread.nextLevel, row.expectedLevel);
        // The current path marker, and only it, looks like a check point.
        for (const auto& element : map.elements)
            EXPECT_EQ(element->checkPointLook, element->type == 3 && element->state == GUIMapElement::StateCurrent)
                << element->stage << "," << element->index;
    }
}

TEST_F(GUIStageMapTest, CallerCodesDecideWhetherTheMapOpens)
{
    Start();
    Mirabel::Profile& profile = Player(0, 1);
    auto& map = MakeMap();
    // Tutorial, NextLevel, Restart, and Continue with a game in progress answer Play at once,
    // without opening the map. Continue without a game in progress, NewGame and code 0 open the
    // map. Only the Continue and NewGame openings enable the relax box, and Start then answers
    // Play, Tutorial and Play in that order.
    struct Row
    {
        std::uint32_t code;
        bool inProgress;
        std::uint32_t atOnce; // the next update's answer; 0: the map opens
        bool relax;
        std::uint32_t start;
    };
    const Row rows[] = {{GameMapCaller::Tutorial, false, ScreenResult::Play, false, 0},
                        {MapCaller::NextLevel, false, ScreenResult::Play, false, 0},
                        {MapCaller::Restart, false, ScreenResult::Play, false, 0},
                        {MapCaller::Continue, true, ScreenResult::Play, false, 0},
                        {MapCaller::Continue, false, 0, true, ScreenResult::Play},
                        {MapCaller::NewGame, false, 0, true, GameScreenResult::Tutorial},
                        {0, false, 0, false, ScreenResult::Play}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.code) + (row.inProgress ? " in progress" : ""));
        // One profile is shared by all rows; only its gameInProgress flag changes before each
        // Show.
        profile.gameInProgress = row.inProgress;
        map.Show(row.code);
        EXPECT_EQ(ClickFrame({}, [&] { return map.result; }), row.atOnce);
        // An immediate answer lasts one frame: the next frame returns 0 and the map never opened,
        // so the row ends with Hide without waiting for a close.
        if (row.atOnce != 0)
        {
            EXPECT_EQ(ClickFrame({}, [&] { return map.result; }), 0u);
            EXPECT_FALSE(map.IsOpen());
            map.Hide();
            continue;
        }
        ASSERT_TRUE(OpenFully(map));
        EXPECT_EQ(map.relaxControl->checkBox->IsEnabled(), row.relax);
        // The relax label is found by its key on the frame. When it is present, it stands at x 195
        // with scale 19.
        const auto labels = WithKey(FrameTexts(*map.frameWindow), "START_GAME_RELAX_MODE");
        EXPECT_EQ(labels.size(), row.relax ? 1u : 0u);
        if (!labels.empty())
        {
            EXPECT_FLOAT_EQ(labels[0].position.x, 195.0f);
            EXPECT_FLOAT_EQ(labels[0].scale, 19.0f);
        }
        EXPECT_EQ(ClickFrame({map.startControl.get()}, [&] { return map.result; }), row.start);
        map.Hide();
        ASSERT_TRUE(CloseFully(map));
    }
}

TEST_F(GUIStageMapTest, ClickingAnEarlierMarkerMovesThereAndADoubleClickStarts)
{
    Start();
    Mirabel::Profile& profile = Player(1, 1);
    auto& map = MakeMap();
    map.Show(0);
    ASSERT_TRUE(OpenFully(map));
    // With (1, 1) reached, markers 0 to 3 are passed and marker 4 is current. The slice leaves out
    // the finish marker.
    std::vector<std::uint32_t> states = States(map);
    EXPECT_EQ(std::vector<std::uint32_t>(states.begin(), states.begin() + 5),
              (std::vector<std::uint32_t>{1, 1, 1, 1, 3}));

    // MakeMap's update raises a click on marker 1 in the next frame. A single click moves the
    // position there and answers nothing.
    clickMarker = map.elements[1].get();
    EXPECT_EQ(ClickFrame({}, [&] { return map.result; }), 0u);
    states = States(map);
    EXPECT_EQ(std::vector<std::uint32_t>(states.begin(), states.begin() + 5),
              (std::vector<std::uint32_t>{1, 3, 0, 0, 0}));
    EXPECT_EQ(Mirabel::Profile(menu.engine, profile.GetFileName(), profile.GetFolder()).nextLevel, 1u);

    // A double click on a passed marker: the first click moves there, the second starts.
    std::uint32_t answer = RealClickAt(*map.elements[0]->button, [&] { return map.result; });
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(map.elements[0]->state, GUIMapElement::StateCurrent);
    const Vector2 middle = Middle(*map.elements[0]->button);
    // A second press and release, 20 ms later on the same marker, pairs with the real click into a
    // double click, and the frame after it answers Play.
    menu.MoveTo(static_cast<std::int32_t>(middle.x), static_cast<std::int32_t>(middle.y));
    menu.Press(true);
    menu.Step(20);
    menu.Press(false);
    answer = ClickFrame({}, [&] { return map.result; });
    EXPECT_EQ(answer, ScreenResult::Play);
}

TEST_F(GUIStageMapTest, PreviewShowsTheStepsBeyondTheReachedLevelOverAndOver)
{
    Start();
    // With (0, 0) reached, the markers after it are previewed, not the reached one.
    Player(0, 0);
    auto& map = MakeMap();
    map.Show(0);
    ASSERT_TRUE(OpenFully(map));
    std::vector<float> seen;
    bool restarted = false;
    float lastClock = 0.0f;
    // 120 steps of 25 ms cover 3 s. The checks stop once introClock falls back, that is, once the
    // walk has restarted.
    for (int n = 0; n < 120; ++n)
    {
        menu.Step(25);
        const float clock = map.introClock;
        if (clock < lastClock)
            restarted = true;
        lastClock = clock;
        if (restarted)
            continue;
        // Markers 1, 2 (path) and 3 (the check point that ends the walk).
        for (std::size_t k = 0; k < 3; ++k)
        {
            // Marker k + 1 starts 0.15 s after marker k and is not checked before its start.
            const float t = clock - 0.15f * static_cast<float>(k);
            if (t < 0.0001f)
                continue;
            const GUIMapElement& element = *map.elements[k + 1];
            ASSERT_TRUE(element.IsVisible()) << clock << " " << k;
            EXPECT_EQ(element.state, GUIMapElement::StateUnavailable);
            // Alpha rises over 0.3 s. From 0.6 s after its start it falls over 0.3 s. For k = 0,
            // clock 0.15 gives 0.5 on the way in. Clock 0.75 gives back = 0.15, so 0.5 on the way
            // out.
            float alpha = std::min(t / 0.3f, 1.0f);
            if (const float back = t - 0.6f; back >= 0.0f && clock >= 0.6f)
                alpha = back <= 0.3f ? 1.0f - back / 0.3f : 0.0f;
            EXPECT_NEAR(element.modelWindow->GetColor().a, alpha, 1.5f / 255.0f) << clock << " " << k;
        }
        // Marker 4, the first past the check point, never shows in the preview.
        EXPECT_FALSE(map.elements[4]->IsVisible());
    }
    // The walk must restart at least once within the 3 s.
    EXPECT_TRUE(restarted);
}

TEST_F(GUIStageMapTest, AMapWithoutTheReachedMarkerShowsNoPreviewAndSaysSoOnce)
{
    // Stage 0 holds only the start marker on this map, but the player has reached its third level.
    WriteMap({MapFileWriter::At(0, 200, 300, Marker), MapFileWriter::At(2, 260, 300, Marker),
              MapFileWriter::At(3, 320, 300, Marker), MapFileWriter::At(1, 380, 300, Marker)});
    Start();
    Player(0, 2);
    auto& map = MakeMap();
    map.Show(0);
    ASSERT_TRUE(OpenFully(map));
    for (int n = 0; n < 40; ++n)
        menu.Step(25);
    // After 1 s of updates, no marker from index 1 onward has taken the unavailable state that
    // preview markers show.
    for (std::size_t i = 1; i < map.elements.size(); ++i)
        EXPECT_NE(map.elements[i]->state, GUIMapElement::StateUnavailable) << i;
    StopAll();
    const std::string log = menu.LogText();
    // The log must name the mismatch between the map and the level lists.
    EXPECT_NE(log.find("do not match the level lists"), std::string::npos);
    const std::string line = "no marker for the level reached";
    const auto first = log.find(line);
    EXPECT_NE(first, std::string::npos);
    // Searching again from just past the first hit proves the missing-marker line was logged once
    // over the 40 frames.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST_F(GUIStageMapTest, CompletedStagesTotemsFadeInAtTwoPerSecond)
{
    Start();
    // With (1, 0) reached, only stage 0 is complete.
    Player(1, 0);
    auto& map = MakeMap();
    map.Show(0);
    // The stage done shows at once; after a change of stage the totem fades in.
    EXPECT_FLOAT_EQ(map.totemAlphas[0], 1.0f);
    EXPECT_FLOAT_EQ(map.totemAlphas[1], 0.0f);
    ASSERT_TRUE(OpenFully(map));
    // Zeroing stage 0's alpha after opening restarts its fade, so the rate can be measured.
    map.totemAlphas[0] = 0.0f;
    menu.Step(100);
    // At two per second, each 100 ms step adds 0.2, giving 0.2 and then 0.4.
    EXPECT_NEAR(map.totemAlphas[0], 0.2f, 1e-4f);
    menu.Step(100);
    EXPECT_NEAR(map.totemAlphas[0], 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(map.totemAlphas[1], 0.0f);
    // Back totem frames 2s + 1, front 2s.
    EXPECT_EQ(map.backTotems[3]->model->GetAnimationControl()->time, 7.0f);
    EXPECT_EQ(map.frontTotems[3]->model->GetAnimationControl()->time, 6.0f);
}

TEST_F(GUIStageMapTest, TotemsLieAtTheDepthsOfTheirLevels)
{
    Start();
    Player(1, 0);
    auto& map = MakeMap();
    // The map is checked straight after construction, without Show. Back totems sit 0.01 and front
    // totems 0.11 below the frame's depth, and each front model sits at its window's depth.
    for (std::size_t s = 0; s < map.backTotems.size(); ++s)
    {
        EXPECT_NEAR(map.backTotems[s]->depth, map.frameWindow->depth - 0.01f, 1e-4f) << s;
        EXPECT_NEAR(map.frontTotems[s]->depth, map.frameWindow->depth - 0.11f, 1e-4f) << s;
        EXPECT_NEAR(map.frontTotems[s]->model->depth, map.frontTotems[s]->depth, 1e-4f) << s;
    }
}

TEST_F(GUIStageMapTest, AMapOfMoreStagesThanTotemsWarnsOnce)
{
    // One start marker and nine check-point markers, 30 units apart, give nine stages: one more
    // than the totem count the warning names.
    std::vector<MapFileElement> elements{MapFileWriter::At(0, 10, 10, Marker)};
    for (int i = 0; i < 9; ++i)
        elements.push_back(MapFileWriter::At(2, 10.0f + 30.0f * static_cast<float>(i + 1), 10, Marker));
    WriteMap(elements);
    Start();
    auto& map = MakeMap();
    EXPECT_EQ(map.stageCount, 9u);
    StopAll();
    const std::string log = menu.LogText();
    const auto first = log.find("only 8 have a totem");
    EXPECT_NE(first, std::string::npos);
    // Searching again past the first hit proves the warning was logged only once.
    EXPECT_EQ(log.find("only 8 have a totem", first + 1), std::string::npos);
}

TEST_F(GUIStageMapTest, AfterAStageTheMiniGameOfThatStagePlaysOverLockedMarkers)
{
    Start();
    Mirabel::Profile& profile = Player(1, 0);
    auto& map = MakeMap();
    struct Row
    {
        std::uint32_t stage;
        std::uint32_t level;
        std::uint32_t miniGameStage;
    };
    // The position has moved on to the next stage; at the game's last level
    // it stays; at the very first level there is no stage before to go back to.
    for (const Row& row : {Row{1, 0, 0}, Row{1, 2, 1}, Row{0, 0, 0}})
    {
        SCOPED_TRACE(row.stage * 10 + row.level);
        profile.UpdateReachedLevel(row.stage, row.level, false);
        profile.nextStage = row.stage;
        profile.nextLevel = row.level;
        map.Show(MapCaller::NextStage);
        EXPECT_EQ(map.GetTitle(), u"MINI_GAME_TITLE");
        EXPECT_TRUE(map.miniGame->running);
        EXPECT_EQ(map.miniGame->GetStage(), row.miniGameStage);
        // The mini-game's stage totem starts fully transparent.
        EXPECT_FLOAT_EQ(map.totemAlphas[row.miniGameStage], 0.0f);
        EXPECT_FALSE(map.relaxControl->checkBox->IsEnabled());
        // 30 steps of 50 ms give the map 1.5 s to settle.
        for (int n = 0; n < 30; ++n)
            menu.Step(50);
        for (const auto& element : map.elements)
        {
            EXPECT_TRUE(element->locked);
            EXPECT_FALSE(element->button->IsEnabled());
            if (element->IsVisible())
            {
                EXPECT_EQ(element->modelWindow->GetColor().a, 0.0f);
            }
        }
        map.Hide();
        // Each row closes fully, so the next row shows the same map and profile afresh.
        ASSERT_TRUE(CloseFully(map));
    }
}

TEST_F(GUIStageMapTest, AStageBeforeALastStageOfOneLevelPlaysItsOwnMiniGame)
{
    // Two stages of one level: the position after the first stage is the
    // game's last level, whether or not that level has been won.
    ASSERT_TRUE(menu.data.Levels({1, 1}));
    WriteMap({MapFileWriter::At(0, 200.0f, 300.0f, Marker), MapFileWriter::At(2, 260.0f, 300.0f, Marker)});
    Start();
    // Position (1, 0) is the only level of the second and last stage.
    Mirabel::Profile& profile = Player(1, 0);
    auto& map = MakeMap();
    struct Row
    {
        bool inProgress;
        std::uint32_t miniGameStage;
    };
    // With the game in progress, stage 0's mini-game plays; without it, stage 1's plays.
    for (const Row& row : {Row{true, 0}, Row{false, 1}})
    {
        SCOPED_TRACE(row.inProgress ? "first stage won" : "last level won");
        profile.gameInProgress = row.inProgress;
        map.Show(MapCaller::NextStage);
        EXPECT_TRUE(map.miniGame->running);
        EXPECT_EQ(map.miniGame->GetStage(), row.miniGameStage);
        map.Hide();
        ASSERT_TRUE(CloseFully(map));
    }
}

class GUIMapElementTest : public GUIStageMapTest
{
protected:
    // Builds a single GUIMapElement under a bare parent window, without a whole map.
    std::unique_ptr<GUIMapElement> Make(std::uint32_t type)
    {
        Matrix4 matrix;
        const MapFileElement at = MapFileWriter::At(type, 300, 300, Marker);
        // The matrix comes from MapFileWriter::At at (300, 300), so the element gets the same
        // placement a marker written to a map file would.
        std::copy(at.matrix.begin(), at.matrix.end(), matrix.m);
        auto element = std::make_unique<GUIMapElement>(menu.engine, menu.gameData.get(), detecter.get(), type, matrix,
                                                       0, 1, parent);
        // Each Make adds the detecter's update to every frame; TearDown clears these lambdas.
        menu.updates.push_back([this] { detecter->Update(); });
        return element;
    }

    // Must run before Make, which uses the detecter and parent created here.
    void StartElements()
    {
        Start();
        detecter = std::make_unique<GameTools::GUIDoubleClickDetecter>(menu.engine);
        // The parent window has no model and is 1 by 1 at the origin. The depth tests measure
        // against it.
        parent = menu.engine->guiManager->CreateWindow(1, Vector2(0, 0), Vector2(1, 1),
                                                       static_cast<const Model*>(nullptr), nullptr);
    }

    void TearDown() override
    {
        // The updates are cleared first because the queued lambdas call detecter, which is reset
        // next.
        menu.updates.clear();
        detecter.reset();
        if (parent != nullptr)
            menu.engine->guiManager->ReleaseWindow(parent);
        StopAll();
    }

    // The animation time of the window's model, read as its frame number.
    static float Frame(const GUIWindow* window) { return window->model->GetAnimationControl()->time; }

    std::unique_ptr<GameTools::GUIDoubleClickDetecter> detecter;
    GUIWindow* parent = nullptr;
};

TEST_F(GUIMapElementTest, StatesLocksAndVisibility)
{
    StartElements();
    auto element = Make(3);
    element->SetVisible(true);
    // The shadow shows frame 5.
    EXPECT_EQ(Frame(element->shadowWindow), 5.0f);
    struct Row
    {
        const char* what;
        std::function<void()> act;
        bool enabled;
        float alpha;
        float frame;
    };
    // The rows act on one element in turn. The current state forces alpha 1 over the 0.5 that was
    // set. The unavailable state keeps 0.5 and disables the button. A lock disables the button
    // even in the passed state. Showing the element again re-enables a locked element. The frame
    // follows the state: 3, 4, then 1.
    const Row rows[] = {
        {"current",
         [&] {
             element->SetAlpha(0.5f);
             element->SetState(3);
         },
         true, 1.0f, 3.0f},
        {"unavailable",
         [&] {
             element->SetAlpha(0.5f);
             element->SetState(4);
         },
         false, 0.5f, 4.0f},
        {"locked, passed",
         [&] {
             element->Lock();
             element->SetState(1);
         },
         false, 1.0f, 1.0f},
        {"shown after a lock",
         [&] {
             element->Lock();
             element->SetVisible(true);
         },
         true, 1.0f, 1.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(element->button->IsEnabled(), row.enabled);
        EXPECT_NEAR(element->modelWindow->GetColor().a, row.alpha, 1.0f / 255.0f);
        EXPECT_EQ(Frame(element->modelWindow), row.frame);
    }
}

TEST_F(GUIMapElementTest, DoubleClicksCountUnlessLockedOutsideTheCurrentStateOrUnavailable)
{
    StartElements();
    auto element = Make(0);
    element->SetVisible(true);
    struct Row
    {
        bool lock;
        std::uint32_t state;
        bool answers;
    };
    // A locked element answers a double click only in the current state, 3. An unlocked element
    // answers unless it is unavailable, state 4.
    for (const Row& row : {Row{true, 3, true}, Row{true, 1, false}, Row{false, 4, false}, Row{false, 1, true}})
    {
        SCOPED_TRACE(std::to_string(row.state) + (row.lock ? " locked" : ""));
        element->SetVisible(true);
        element->SetState(row.state);
        if (row.lock)
            element->Lock();
        // A locked or unavailable button takes no click; the detecter still sees the presses.
        menu.Step(700);
        const Vector2 middle = Middle(*element->button);
        menu.MoveTo(static_cast<std::int32_t>(middle.x), static_cast<std::int32_t>(middle.y));
        // Two press-and-release pairs are made 20 ms apart. The answer is read after each Update
        // and before Render, and either pair counts.
        bool answered = false;
        for (int n = 0; n < 2; ++n)
        {
            menu.Step(20);
            menu.Press(true);
            menu.Step(20);
            menu.Press(false);
            menu.Update(20);
            answered = answered || element->IsDoubleClicked();
            menu.Render();
        }
        EXPECT_EQ(answered, row.answers);
    }
}

TEST_F(GUIMapElementTest, CheckPointSwapRebuildsOnceAndKeepsTheButtonUnderTheMap)
{
    StartElements();
    auto element = Make(3);
    element->SetVisible(true);
    element->SetState(3);
    element->SetAlpha(0.6f);
    menu.Step(20);
    element->SetCheckPointModel(true);
    const GUIWindow* rebuilt = element->modelWindow;
    // A second call with the same look must keep the window built by the first call.
    element->SetCheckPointModel(true);
    EXPECT_EQ(element->modelWindow, rebuilt);
    // The rebuilt window keeps the shown flag, alpha 0.6, frame 3 and the marker's button as its
    // child, and its model has a shader user.
    EXPECT_EQ(element->modelWindow->model->GetShaderUser() != nullptr, true);
    EXPECT_NE(element->modelWindow->flags & GUIWindow::FlagShown, 0u);
    EXPECT_NEAR(element->modelWindow->GetColor().a, 0.6f, 1.0f / 255.0f);
    EXPECT_EQ(Frame(element->modelWindow), 3.0f);
    EXPECT_EQ(element->button->parent, element->modelWindow);

    // Hiding the map hides the marker's button with it: a click where it stood does nothing.
    parent->ClearFlags(GUIWindow::FlagShown);
    menu.Step(20);
    // After one frame the button is no longer visible, and a press at its middle raises no click.
    EXPECT_FALSE(element->button->visible);
    const Vector2 middle = Middle(*element->button);
    menu.MoveTo(static_cast<std::int32_t>(middle.x), static_cast<std::int32_t>(middle.y));
    menu.Step(20);
    menu.Press(true);
    menu.Step(20);
    menu.Press(false);
    menu.Update(20);
    EXPECT_FALSE(element->IsClicked());
    menu.Render();
}

// The marker draws over its shadow, both over the map, however often the
// current marker's look rebuilds them.
TEST_F(GUIMapElementTest, TheMarkerLiesInFrontOfItsShadowThroughEveryRebuild)
{
    StartElements();
    auto element = Make(3);
    element->SetVisible(true);
    // Rebuild 0 checks the first build. Odd rebuilds turn the check-point look on and even ones
    // turn it off. Each time, the shadow must lie 0.01 and the marker 0.02 below the parent's
    // depth, with each model at its window's depth.
    for (int rebuilds = 0; rebuilds <= 4; ++rebuilds)
    {
        SCOPED_TRACE(rebuilds);
        if (rebuilds > 0)
            element->SetCheckPointModel(rebuilds % 2 == 1);
        menu.Step(20);
        EXPECT_NEAR(element->shadowWindow->depth, parent->depth - 0.01f, 0.0001f);
        EXPECT_NEAR(element->modelWindow->depth, parent->depth - 0.02f, 0.0001f);
        EXPECT_NEAR(element->modelWindow->model->depth, element->modelWindow->depth, 0.0001f);
        EXPECT_NEAR(element->shadowWindow->model->depth, element->shadowWindow->depth, 0.0001f);
    }
}

} // namespace
} // namespace corvellan::test
