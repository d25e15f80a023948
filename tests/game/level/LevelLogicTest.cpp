/*
 * Tests GameLogic's level life cycle through the harness. It covers the arcade introduction's
 * sounds and paused timer, and the start state of a relax level. It covers the pause fade with its
 * cover window, and the stopping of looping sounds when the logic is deleted. A last test checks
 * that a track without length ends in a FatalError naming the path model file.
 */
#include "engine/core/Error.h"
#include "engine/gui/GUIWindow.h"
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelSoundStarts.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;

TEST(LevelLogicTest, ArcadeIntroductionRunsItsSoundsThenStartsTheTimer)
{
    LevelHarness level;
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    LevelSoundStarts introduction(level.Sounds(), sound::PathIntroduction);
    LevelSoundStarts end(level.Sounds(), sound::PathIntroductionEnd);
    // elapsed starts one frame ahead of the frames actually run, so the 0.45 check stops a frame
    // early. After 25 frames it reads 0.442 while 0.425 s has run. The 10 s cap bounds the loop if
    // the introduction never ends.
    float elapsed = 0.017f;
    while (!track.IsIntroductionDone() && elapsed < 10.0f)
    {
        // The level timer stays paused for the whole introduction.
        EXPECT_TRUE(level.Logic().IsTimerPaused());
        level.Frame(17);
        elapsed += 0.017f;
        introduction.Check();
        end.Check();
        // The sound waits until 0.15 s after the 0.3 s start delay.
        if (elapsed <= 0.45f)
        {
            EXPECT_EQ(introduction.starts, 0u) << elapsed;
        }
    }
    ASSERT_TRUE(track.IsIntroductionDone());
    EXPECT_GE(introduction.starts, 1u);
    EXPECT_EQ(end.starts, 1u);
    EXPECT_FALSE(level.Logic().IsTimerPaused());
    // Once the introduction is done its sound is stopped, and the end sound has started exactly
    // once. The 30 frames that follow must not start it again.
    EXPECT_EQ(level.Sounds().GetSoundState(sound::PathIntroduction), GameFramework::SoundController::Stopped);
    for (int i = 0; i < 30; ++i)
    {
        level.Frame(17);
        end.Check();
    }
    EXPECT_EQ(end.starts, 1u);
}

TEST(LevelLogicTest, RelaxLevelHasNoIntroductionAndItsTimerRunsFromTheStart)
{
    LevelHarness::Options options;
    options.relax = true;
    LevelHarness level(options);
    EXPECT_TRUE(level.Logic().IsRelax());
    EXPECT_TRUE(level.Logic().GetTrack()->IsIntroductionDone());
    EXPECT_FALSE(level.Logic().IsTimerPaused());
    EXPECT_FLOAT_EQ(level.Logic().GetTrack()->GetPathLength(), 880.0f);
}

TEST(LevelLogicTest, PauseBringsTheLevelToAStandstillUnderTheCoverAndBack)
{
    LevelHarness level;
    Mirabel::GameLogic& logic = level.Logic();
    const Mirabel::PuzzleDepository& track = *logic.GetTrack();
    // Large 100 ms frames get through the introduction quickly. The 30 frames of 17 ms after it
    // let the train move before pausing.
    while (!track.IsIntroductionDone())
        level.Frame(100);
    for (int i = 0; i < 30; ++i)
        level.Frame(17);
    // The flag is cleared first, so the check below sees only the change made by SetPaused.
    logic.ClearStateChanged();
    logic.SetPaused(true);
    EXPECT_TRUE(logic.HasStateChanged());
    logic.ClearStateChanged();
    // After 29 frames, 0.493 s, the fade is still above zero, and after the 30th, 0.51 s, it is
    // zero. The fade out therefore lasts between those two times.
    for (int i = 0; i < 29; ++i)
        level.Frame(17);
    EXPECT_GT(logic.GetPauseFade(), 0.0f);
    level.Frame(17);
    EXPECT_EQ(logic.GetPauseFade(), 0.0f);
    const OrvaneEngine::GUIWindow* cover = logic.GetBoard()->GetCoverWindow();
    EXPECT_NE(cover->flags & OrvaneEngine::GUIWindow::FlagShown, 0u);
    EXPECT_FLOAT_EQ(cover->GetColor().a, 1.0f);

    // At a standstill nothing moves and a click takes nothing.
    const std::vector<float> distances = track.GetTrainDistances();
    ASSERT_FALSE(distances.empty());
    level.MoveTo(track.GetTrainPieces().back()->GetPosition());
    level.Button(0, true);
    level.Frame(17);
    level.Button(0, false);
    level.Frame(17);
    EXPECT_EQ(track.GetTrainDistances(), distances);
    EXPECT_EQ(logic.GetLoosePieces()->GetCarriedPiece(), nullptr);
    EXPECT_FALSE(logic.HasStateChanged());

    logic.SetPaused(false);
    // 45 frames, 0.765 s, leave the fade below 1, and the 46th, 0.782 s, completes it. The cover
    // stays shown until the frame after the fade reaches 1, and then the train moves again.
    for (int i = 0; i < 45; ++i)
        level.Frame(17);
    EXPECT_LT(logic.GetPauseFade(), 1.0f);
    EXPECT_NE(cover->flags & OrvaneEngine::GUIWindow::FlagShown, 0u);
    level.Frame(17);
    EXPECT_EQ(logic.GetPauseFade(), 1.0f);
    level.Frame(17);
    EXPECT_EQ(cover->flags & OrvaneEngine::GUIWindow::FlagShown, 0u);
    EXPECT_NE(track.GetTrainDistances(), distances);
}

TEST(LevelLogicTest, DeletingALevelStopsEveryEffectItMayLeaveSounding)
{
    LevelHarness level;
    // The controller starts no sound twice within its shortest restart.
    for (int i = 0; i < 3; ++i)
        level.Frame(17);
    // Each of the six ids is set looping and played. One frame later all must report Playing, so
    // the test below shows that DeleteLogic, not the sounds' own end, stops them.
    const std::uint32_t looping[] = {sound::BonusTip,  sound::BonusMagnet, sound::PathIntroduction,
                                     sound::PathBegin, sound::PathEnd,     sound::ChargePathScore};
    for (const std::uint32_t id : looping)
    {
        level.Sounds().SetSoundLooping(id, true);
        level.Sounds().PlaySound(id);
    }
    level.Frame(17);
    for (const std::uint32_t id : looping)
        ASSERT_EQ(level.Sounds().GetSoundState(id), GameFramework::SoundController::Playing) << id;
    level.DeleteLogic();
    level.Frame(17);
    for (const std::uint32_t id : looping)
        EXPECT_EQ(level.Sounds().GetSoundState(id), GameFramework::SoundController::Stopped) << id;
}

TEST(LevelLogicTest, ATrackWithoutLengthEndsTheProgramNamingThePathModels)
{
    LevelHarness::Options options;
    // A track made of a single point must make the harness's constructor throw FatalError. If it
    // returns normally, FAIL reports it. The error text must name the path model file.
    options.data.pointTrack = true;
    try
    {
        LevelHarness level(options);
        FAIL() << "the level was built";
    }
    catch (const OrvaneEngine::FatalError& error)
    {
        EXPECT_NE(error.GetText().find("path_000.mlf"), std::string::npos) << error.GetText();
    }
}

} // namespace
} // namespace corvellan::test
