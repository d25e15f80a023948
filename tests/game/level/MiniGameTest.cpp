// Plays of the totem mini game over the menu harness: the build, the
// scramble, winning, the completion sequence, the control totem, tearing
// down and refused stages.
#include "game/level/MiniGame.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "game/data/GameSounds.h"
#include "game/level/MiniGameCell.h"
#include "tests/game/level/MiniGameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::MiniGame;
using Mirabel::MiniGameCell;

// One fixture frame in seconds: 20 ms gives 0.02 s. The timing tolerances below are multiples of
// it.
constexpr float Dt = MiniGameFixture::FrameMs / 1000.0f;
// Alpha tolerance of one 1/255 colour step.
constexpr float MiniGameColourStep = 1.0f / 255.0f;

// The harness's fake clock counts milliseconds, and the fixture moves it on by 20 each frame.
float Seconds(const MenuHarness& menu)
{
    return static_cast<float>(menu.clock) / 1000.0f;
}

// Single-cell play: each frame records whether flipState changed (a turn starts), whether a moving
// cell came to rest (a turn ends), and whether the TotemFlip sound started again.
TEST(MiniGameTest, EachCellScramblesWithFiveTurnsBackToBackFromTwoSeconds)
{
    MiniGameFixture play({1});
    play.Start();
    // Seeded before Play so the build draws the same scramble on every run.
    SeedRandom(7);
    play.Play(0);
    MiniGameCell& cell = play.Cell(0, 0);
    const float built = Seconds(play.menu);

    std::vector<float> turnStarts;
    std::vector<float> soundStarts;
    std::vector<float> turnEnds;
    float lastSound = play.menu.SoundLastStart(Mirabel::GameSound::TotemFlip);
    for (std::uint32_t frame = 0; frame < 300; ++frame)
    {
        const std::uint32_t state = cell.flipState;
        // Both values are taken before the step, so a change seen after it belongs to this frame.
        const bool resting = cell.shownState == cell.flipState;
        play.Steps(1);
        if (cell.flipState != state)
            turnStarts.push_back(Seconds(play.menu));
        if (!resting && cell.shownState == cell.flipState)
            turnEnds.push_back(Seconds(play.menu));
        const float sound = play.menu.SoundLastStart(Mirabel::GameSound::TotemFlip);
        // A new start of the sound shows as a changed last start time.
        if (sound != lastSound)
            soundStarts.push_back(Seconds(play.menu));
        lastSound = sound;
    }
    ASSERT_EQ(turnStarts.size(), MiniGameCell::ScrambleFlips);
    EXPECT_EQ(soundStarts, turnStarts);
    EXPECT_EQ(cell.scrambleFlipsLeft, 0u);
    EXPECT_EQ(cell.clicks, 0u);
    // The first after 2.0 s of the cell's life; each next one the frame after a turn ends.
    EXPECT_GT(turnStarts[0] - built, 2.0f - Dt / 2);
    // The first turn comes between half a frame before and one and a half frames after 2.0 s from
    // the build.
    EXPECT_LT(turnStarts[0] - built, 2.0f + 1.5f * Dt);
    ASSERT_EQ(turnEnds.size(), MiniGameCell::ScrambleFlips);
    for (std::size_t i = 1; i < turnStarts.size(); ++i)
        EXPECT_NEAR(turnStarts[i] - turnEnds[i - 1], Dt, 1e-4f) << i;
    // Five turns leave one axis turned an odd number of times.
    EXPECT_NE(cell.flipState, 0u);
    EXPECT_FALSE(play.game->solved);
}

// A 2 x 2 play is won once every cell is held upright; the win sounds once and every cell stops
// taking input.
TEST(MiniGameTest, UprightCellsWinOnceAndEndInput)
{
    MiniGameFixture play({2});
    play.Start();
    play.Play(0);
    // One frame after the build the scramble has not run out yet, so the play is not won.
    play.Steps(1);
    EXPECT_FALSE(play.game->solved) << "scramble turns are still to come";
    const float before = play.menu.SoundLastStart(Mirabel::GameSound::TotemComplete);
    play.Hold(0);
    play.Steps(1);
    ASSERT_TRUE(play.game->solved);
    const float won = play.menu.SoundLastStart(Mirabel::GameSound::TotemComplete);
    EXPECT_NE(won, before);
    for (const auto& cell : play.game->GetCells())
        EXPECT_FALSE(cell->active);

    // A wrong cell afterwards takes no click, and the win is not announced again.
    MiniGameCell& cell = play.Cell(0, 0);
    // Both states at 1 leave the cell at rest but turned, so a click that took effect would change
    // flipState.
    cell.flipState = 1;
    cell.shownState = 1;
    play.MoveOnto(cell, 0.0f, -30.0f);
    play.Click();
    play.Steps(2);
    EXPECT_EQ(cell.flipState, 1u);
    EXPECT_EQ(play.menu.SoundLastStart(Mirabel::GameSound::TotemComplete), won);
}

// In a 3 x 3 play every cell is held in state 1. Nine cells times six clicks is 54, so the 55th
// click wins even though no cell is upright.
TEST(MiniGameTest, MoreThanSixClicksPerCellWin)
{
    MiniGameFixture play({3});
    play.Start();
    play.Play(0);
    play.Hold(1);
    MiniGameCell& cell = play.Cell(1, 1);
    cell.clicks = 53;
    // The width of one cell: the 266 picture split into three.
    const float c = 266.0f / 3.0f;
    // Right's sector (left of the centre), then left's (right of it): the cell stays wrong.
    for (const float dx : {-c / 4.0f, c / 4.0f})
    {
        play.MoveOnto(cell, dx, 0.0f);
        play.Click();
        ASSERT_NE(cell.flipState, 0u);
        if (cell.clicks == 54)
        {
            EXPECT_FALSE(play.game->solved) << "54 clicks are 6 per cell, not more";
            // Lets the first click's turn finish before the cursor moves for the second click.
            ASSERT_TRUE(play.StepUntil([&cell] { return cell.shownState == cell.flipState; }, 40));
        }
    }
    EXPECT_EQ(cell.clicks, 55u);
    EXPECT_TRUE(play.game->solved);
}

// The completion sequence of a won play of stage `stage` of two.
struct Completion
{
    // The frame's alpha is set to 0.5 before the win, so later text alphas come out halved. One
    // step after Hold wins the play.
    explicit Completion(std::uint32_t stage)
    {
        play.Start();
        play.Play(stage);
        play.frameColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
        play.Hold(0);
        play.Steps(1);
        EXPECT_TRUE(play.game->solved);
        solvedAt = Seconds(play.menu);
    }

    // Two stages of 2 x 2, so both stage 0 and stage 1 can be played.
    MiniGameFixture play{{2, 2}};
    float solvedAt = 0.0f;
};

// Follows the completion phases in turn: the picture fades in, the cells hide, the picture fades
// out, the cut-out grows, flies to the map totem while the control totem fades in, then the text
// runs and the play completes.
TEST(MiniGameTest, CompletionFadesInThePictureAndFliesItToTheMapTotem)
{
    Completion run(0);
    MiniGameFixture& play = run.play;
    MiniGame& game = *play.game;

    // The picture fades in at 2 per second over the cells.
    play.Steps(10);
    EXPECT_TRUE(game.pictureWindow->visible);
    // Ten frames of 0.02 s at 2 per second give an alpha of 0.4.
    EXPECT_NEAR(game.pictureWindow->GetColor().a, 10 * 2 * Dt, MiniGameColourStep);
    ASSERT_TRUE(play.StepUntil([&game] { return !game.cellContainer->visible; }, 40));
    // At 2 per second the picture is fully shown after 0.5 s, and that is when the cells are
    // hidden.
    EXPECT_NEAR(Seconds(play.menu) - run.solvedAt, 0.5f, 1.5f * Dt);
    EXPECT_TRUE(game.maskedWindow->visible);
    EXPECT_NEAR(game.maskedWindow->GetColor().a, 1.0f, MiniGameColourStep);

    // Then it fades out over the cut-out in another 0.5 s.
    ASSERT_TRUE(play.StepUntil([&game] { return !game.pictureWindow->visible; }, 40));
    const float grown = Seconds(play.menu);
    EXPECT_NEAR(grown - run.solvedAt, 1.0f, 2.5f * Dt);

    // The cut-out grows to 1.2 times the picture about its middle.
    ASSERT_TRUE(play.StepUntil([&game] { return game.phaseTimer >= 0.85f - Dt / 2; }, 60));
    // 1.2 x 266 = 319.2 wide. Growing about the middle moves each edge by 0.1 x 266 = 26.6 from
    // the picture's corner at (269, 126).
    EXPECT_NEAR(game.maskedWindow->size.x, 1.2f * 266.0f, 1.0f);
    EXPECT_NEAR(game.maskedWindow->position.x, 269.0f - 26.6f, 1.0f);
    EXPECT_NEAR(game.maskedWindow->position.y, 126.0f - 26.6f, 1.0f);
    EXPECT_FALSE(game.totemWindow->visible);

    // Then it flies to the map totem's box, fading out as the control totem fades in.
    play.Steps(55);
    // The fraction of the 2.2 s flight that has passed after the 0.85 s growth. The two alphas
    // cross-fade by this fraction.
    const float t = (game.phaseTimer - 0.85f) / 2.2f;
    EXPECT_TRUE(game.totemWindow->visible);
    EXPECT_NEAR(game.totemWindow->GetColor().a, t, MiniGameColourStep);
    EXPECT_NEAR(game.maskedWindow->GetColor().a, 1.0f - t, MiniGameColourStep);
    ASSERT_TRUE(play.StepUntil([&game] { return game.textTimer > 0.0f; }, 200));
    const float arrived = Seconds(play.menu);
    EXPECT_NEAR(arrived - grown, 0.85f + 2.2f, 1.5f * Dt);
    // Stage 0's map totem is 30 x 60 at (600, 400), and the cut-out must end exactly on that box.
    const MenuBox target = MiniGameFixture::MapTotem(0);
    EXPECT_NEAR(game.maskedWindow->position.x, target.x0, 0.01f);
    EXPECT_NEAR(game.maskedWindow->position.y, target.y0, 0.01f);
    EXPECT_NEAR(game.maskedWindow->size.x, target.x1 - target.x0, 0.01f);
    EXPECT_NEAR(game.maskedWindow->size.y, target.y1 - target.y0, 0.01f);

    // Completed 3.5 s after arrival, once; the cut-out and the totem go.
    std::uint32_t completions = 0;
    float completedAt = 0.0f;
    // 250 frames are 5 s, more than the 3.5 s expected, so a second completion would be caught.
    for (std::uint32_t frame = 0; frame < 250; ++frame)
    {
        const bool was = game.completed;
        play.Steps(1);
        if (game.completed && !was)
        {
            ++completions;
            completedAt = Seconds(play.menu);
        }
    }
    EXPECT_EQ(completions, 1u);
    EXPECT_NEAR(completedAt - arrived, 3.5f, 1.5f * Dt);
    EXPECT_FALSE(game.maskedWindow->visible);
    EXPECT_FALSE(game.totemWindow->visible);
    // Completing does not end the play by itself; running stays true.
    EXPECT_TRUE(game.running);
}

// Stage 0 of two uses the stage key and stage 1 the game key. Three lines sit at y 250, 222 and
// 194, with alpha ramping up over 0.5 s, holding, then ramping down from 3.0 to 3.5 s.
TEST(MiniGameTest, ClosingLinesNameTheStageOrTheGameAndFadeInAndOut)
{
    struct Row
    {
        std::uint32_t stage;
        const char* key;
    };
    for (const Row& row : {Row{0, "MINI_GAME_STAGE_COMPLETE_TEXT_"}, Row{1, "MINI_GAME_GAME_COMPLETE_TEXT_"}})
    {
        SCOPED_TRACE(row.key);
        Completion run(row.stage);
        MiniGameFixture& play = run.play;
        MiniGame& game = *play.game;
        // Starts recording one frame before the 0.85 + 2.2 s flight ends, so the first frame with
        // text is caught.
        ASSERT_TRUE(play.StepUntil([&game] { return game.phaseTimer > 0.85f + 2.2f - Dt; }, 400));
        std::vector<std::pair<float, float>> alphas; // text timer, alpha of line 0
        while (!game.completed && alphas.size() < 400)
        {
            play.menu.Update(MiniGameFixture::FrameMs);
            const auto entries = MenuHarness::TextEntries(*play.frame->widget);
            play.menu.Render();
            // Frames before the text timer starts have no entries and are left out.
            if (entries.empty())
                continue;
            ASSERT_EQ(entries.size(), 3u);
            for (std::int32_t k = 0; k < 3; ++k)
            {
                const GUITextEntry& entry = entries[static_cast<std::size_t>(k)];
                EXPECT_EQ(entry.key, row.key);
                EXPECT_EQ(entry.keyNumber, k);
                EXPECT_EQ(entry.alignment, 1u);
                EXPECT_EQ(entry.fontId, 1u);
                EXPECT_FLOAT_EQ(entry.position.x, 0.0f);
                EXPECT_FLOAT_EQ(entry.position.y, 250.0f - 28.0f * static_cast<float>(k));
                EXPECT_FLOAT_EQ(entry.scale, -1.0f);
                // All three lines share one alpha at every frame.
                EXPECT_FLOAT_EQ(entry.color.a, entries[0].color.a);
            }
            alphas.emplace_back(game.textTimer, entries[0].color.a);
        }
        ASSERT_TRUE(game.completed);
        ASSERT_FALSE(alphas.empty());
        for (const auto& [timer, alpha] : alphas)
        {
            float expected = 1.0f;
            if (timer < 0.5f)
                expected = 2.0f * timer;
            else if (timer > 3.0f)
                expected = std::max(0.0f, 2.0f * (3.5f - timer));
            // Times the frame colour's alpha of 0.5.
            EXPECT_NEAR(alpha, 0.5f * expected, 1e-4f) << "at " << timer;
        }
        // The first recorded frame has a timer of one frame: 0.5 x 2 x 0.02 = 0.02.
        EXPECT_NEAR(alphas.front().second, 0.5f * 2.0f * Dt, 1e-4f);
    }
}

// One fixture starts three stages out of order, with no frame shown. Each Start places the hidden,
// stopped control totem over that stage's map totem.
TEST(MiniGameTest, StartLaysTheControlTotemOverTheStagesMapTotem)
{
    MiniGameFixture play({2, 2, 2});
    play.Start();
    for (std::uint32_t stage : {2u, 0u, 1u})
    {
        SCOPED_TRACE("stage " + std::to_string(stage));
        play.game->Start(stage);
        const Model& totem = *play.game->totemWindow->model;
        const MenuBox map = MiniGameFixture::MapTotem(stage);
        EXPECT_NEAR(totem.boundingVolume.worldMin.x, map.x0, 1e-3f);
        EXPECT_NEAR(totem.boundingVolume.worldMin.y, map.y0, 1e-3f);
        EXPECT_NEAR(totem.boundingVolume.worldMax.x - totem.boundingVolume.worldMin.x, map.x1 - map.x0, 1e-3f);
        // Scaled by the width ratio (a half) in y too.
        EXPECT_NEAR(totem.boundingVolume.worldMax.y - totem.boundingVolume.worldMin.y, 60.0f, 1e-3f);
        EXPECT_FALSE(play.game->totemWindow->visible);
        EXPECT_NEAR(play.game->totemWindow->GetColor().a, 0.0f, MiniGameColourStep);
        const AnimationControl& animation = *totem.GetAnimationControl();
        EXPECT_FALSE(animation.IsPlaying());
        EXPECT_EQ(animation.speed, 0.0f);
        play.Steps(3);
        // The first animation frame is twice the stage number, so stage 2 gives frame 4.
        EXPECT_EQ(animation.GetFirstFrame(), 2 * stage);
        EXPECT_EQ(play.game->maskedWindow->position.x, play.game->pictureWindow->position.x);
    }
}

// The counts are taken after Start and before any play. In each of two rounds, clearing the
// widget's shown flag tears the play down within one frame and returns both counts.
TEST(MiniGameTest, HidingTheMapTearsThePlayDownAndReleasesItsTextures)
{
    MiniGameFixture play({2});
    play.Start();
    ShaderManager& shaders = *play.menu.engine->shaderManager;
    const std::uint32_t users = shaders.GetShaderUserCount();
    const std::uint32_t textures = shaders.GetTextureManager()->GetTextureCount();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        play.Play(0);
        EXPECT_GT(shaders.GetTextureManager()->GetTextureCount(), textures);
        EXPECT_EQ(play.game->GetCells().size(), 4u);
        play.Steps(5);
        play.frame->widget->ClearFlags(GUIWindow::FlagShown);
        play.Steps(1);
        EXPECT_FALSE(play.game->running);
        EXPECT_FALSE(play.game->IsBuilt());
        EXPECT_TRUE(play.game->GetCells().empty());
        EXPECT_EQ(shaders.GetShaderUserCount(), users);
        EXPECT_EQ(shaders.GetTextureManager()->GetTextureCount(), textures);
        // The frame disappears over 30 frames before the next round, so that round's Play shows it
        // again.
        play.frame->Disappear();
        play.Steps(30);
        EXPECT_FALSE(play.game->IsBuilt());
    }
}

// For both kinds of frame, a play started before the frame appears stays running but unbuilt, and
// is built on the first frame after Appear. Only the animated frame is still appearing then.
TEST(MiniGameTest, BuildsWhileTheFrameAppearsOrOnceAOneFrameFrameIsShown)
{
    for (const bool animated : {true, false})
    {
        SCOPED_TRACE(animated ? "animated frame" : "one-frame frame");
        MiniGameFixture play({2});
        play.Start(animated);
        play.game->Start(0);
        play.Steps(10);
        EXPECT_FALSE(play.game->IsBuilt()) << "built before the frame came";
        EXPECT_TRUE(play.game->running);
        play.Appear();
        play.Steps(1);
        EXPECT_EQ(play.frame->IsAppearing(), animated);
        EXPECT_TRUE(play.game->IsBuilt());
        EXPECT_EQ(play.game->GetCells().size(), 4u);
        EXPECT_TRUE(play.game->cellContainer->visible);
        EXPECT_FALSE(play.game->pictureWindow->visible);
        EXPECT_FALSE(play.game->maskedWindow->visible);
    }
}

TEST(MiniGameTest, StageWithoutTotemOrRecordIsRefused)
{
    struct Row
    {
        std::uint32_t stage;
        const char* reason;
    };
    MiniGameFixture play({2, 2});
    play.Start();
    // The data has two stages, so 8 and 100 have no totem, and 2 has a totem but no stage record.
    const Row rows[] = {{8, "no totem"}, {2, "no stage record"}, {100, "no totem"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        play.game->Start(row.stage);
        // A refused Start leaves the play not running, and nothing is built even after the frame
        // appears.
        EXPECT_FALSE(play.game->running);
        play.Appear();
        play.Steps(3);
        EXPECT_FALSE(play.game->IsBuilt());
        play.frame->Disappear();
        play.Steps(30);
    }
    // A stage that exists still plays.
    play.Play(1);
    EXPECT_TRUE(play.game->running);
    // Stop comes before reading the log, because only then is the log complete.
    play.Stop();
    const std::string log = play.menu.LogText();
    for (const Row& row : rows)
        EXPECT_NE(log.find("MiniGame::Start: stage " + std::to_string(row.stage) + " has " + row.reason),
                  std::string::npos)
            << row.stage;
}

} // namespace
} // namespace corvellan::test
