/*
 * Plays whole levels through LevelHarness and LevelScripts to check placing pieces on the board:
 * snaps and misses, blocked places, combo chains, blocked places opening, a bonus on the last
 * piece and the end of a level without a completion animation. Board wraps a level and its scripts
 * so that every scripted frame also checks a counter for each placement sound. The tests then read
 * the board, the carried piece, the score, the track and the texts shown.
 */
#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "framework/SoundController.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/BonusManager.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/level/LevelSoundStarts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;
using OrvaneEngine::Vector2;

// Passed to each LevelScripts as its limit.
constexpr float Limit = 60.0f;

// A level with scripts over it whose frames also count the sounds asked for.
class Board
{
public:
    explicit Board(const LevelHarness::Options& options = {})
        : level(options), scripts(
                              level.Logic(), level.Engine(), [this](std::uint32_t ms) { Frame(ms); }, Limit)
    {
        // Counters for the bad-placement sound and the five combo placement sounds, ElementPut + 1
        // to + 5; Starts looks them up in this same order.
        for (const std::uint32_t id : {sound::ElementPutBad, sound::ElementPut + 1, sound::ElementPut + 2,
                                       sound::ElementPut + 3, sound::ElementPut + 4, sound::ElementPut + 5})
            starts.emplace_back(level.Sounds(), id);
    }
    void Frame(std::uint32_t ms)
    {
        level.Frame(ms);
        for (LevelSoundStarts& counter : starts)
            counter.Check();
    }
    std::uint32_t Starts(std::uint32_t id) const
    {
        const std::uint32_t ids[] = {sound::ElementPutBad,  sound::ElementPut + 1, sound::ElementPut + 2,
                                     sound::ElementPut + 3, sound::ElementPut + 4, sound::ElementPut + 5};
        // The id's position in the list picks the counter kept for it.
        return starts[static_cast<std::size_t>(std::find(std::begin(ids), std::end(ids), id) - std::begin(ids))].starts;
    }
    Mirabel::Puzzle& Places() { return *level.Logic().GetBoard(); }
    Mirabel::PuzzleElement* Carried() { return level.Logic().GetLoosePieces()->GetCarriedPiece(); }
    std::uint32_t Blocked() const
    {
        // Index of the first place that starts blocked; it equals the place count if none does.
        const std::vector<std::uint32_t> states = level.InitialStates();
        return static_cast<std::uint32_t>(std::find(states.begin(), states.end(), Mirabel::PlaceState::Blocked) -
                                          states.begin());
    }
    // The cursor where the carried piece lands at its place plus the shift.
    void AimAtPlace(const Mirabel::PuzzleElement& piece, Vector2 shift)
    {
        const Vector2 place = Places().PlacePoint(piece.GetIndex());
        const Vector2& offset = level.Logic().GetTrack()->GetGrabOffset();
        // The grab offset is taken off so that the carried piece, not the cursor, lands on the
        // place.
        level.MoveTo(Vector2(place.x - offset.x + shift.x, place.y - offset.y + shift.y));
    }
    void Step() { scripts.Step(17); }
    // Press and release each get one 17 ms step, so the game sees them in separate frames.
    void Click()
    {
        level.Button(0, true);
        Step();
        level.Button(0, false);
        Step();
    }
    std::vector<std::u16string> Texts() const { return scripts.Run().texts; }

    LevelHarness level;
    LevelScripts scripts;
    std::vector<LevelSoundStarts> starts;
};

TEST(LevelBoardTest, APieceIsPlacedOnlyNearItsPlaceAndAMissSoundsBad)
{
    Board board;
    // Picks one of the first two places that does not start blocked.
    const std::uint32_t normal = board.Blocked() == 0 ? 1 : 0;
    ASSERT_TRUE(board.scripts.Take(normal));
    // The press that took the piece did not reach the board.
    EXPECT_EQ(board.Starts(sound::ElementPutBad), 0u);
    Mirabel::PuzzleElement* piece = board.Carried();
    ASSERT_NE(piece, nullptr);

    // A shift of 40 is beyond the snap distance of 26, so the click is a miss: the piece stays
    // carried and the bad sound plays once.
    board.AimAtPlace(*piece, Vector2(40, 0));
    board.Step();
    board.Click();
    EXPECT_EQ(board.Carried(), piece);
    EXPECT_EQ(board.Starts(sound::ElementPutBad), 1u);
    EXPECT_EQ(board.Places().GetPlacedCount(), 0u);

    // At the place itself the piece goes onto the board: hidden, taken, 100 points at combo 1 and
    // the first combo sound.
    board.AimAtPlace(*piece, Vector2(0, 0));
    board.Step();
    board.Click();
    EXPECT_EQ(board.Carried(), nullptr);
    EXPECT_FALSE(piece->IsVisible());
    EXPECT_TRUE(piece->IsTaken());
    EXPECT_TRUE(board.Places().GetPlaces()[normal]->IsFilled());
    EXPECT_EQ(board.Places().GetPlacedCount(), 1u);
    EXPECT_EQ(board.level.Logic().GetScore(), 100u);
    EXPECT_EQ(board.Starts(sound::ElementPutBad), 1u);
    EXPECT_EQ(board.Starts(sound::ElementPut + 1), 1u);
    EXPECT_EQ(board.Texts(), (std::vector<std::u16string>{u"+100"}));
}

TEST(LevelBoardTest, APieceDroppedOnItsBlockedPlaceGoesBackToTheTrack)
{
    Board board;
    const std::uint32_t blocked = board.Blocked();
    ASSERT_TRUE(board.scripts.Take(blocked));
    Mirabel::PuzzleElement* piece = board.Carried();
    board.AimAtPlace(*piece, Vector2(0, 0));
    board.Step();
    // The bad sound and the Blocked text come on the press; only the release sends the piece back
    // onto the train, not taken, with its place still blocked.
    board.level.Button(0, true);
    board.Step();
    EXPECT_EQ(board.Starts(sound::ElementPutBad), 1u);
    EXPECT_EQ(board.Texts(), (std::vector<std::u16string>{u"Blocked"}));
    board.level.Button(0, false);
    board.Step();
    EXPECT_EQ(board.Carried(), nullptr);
    EXPECT_FALSE(piece->IsTaken());
    const auto& train = board.level.Logic().GetTrack()->GetTrainPieces();
    EXPECT_NE(std::find(train.begin(), train.end(), piece), train.end());
    EXPECT_EQ(board.Places().GetPlacedCount(), 0u);
    EXPECT_EQ(board.Places().GetPlaces()[blocked]->GetState(), Mirabel::PlaceState::Blocked);
}

TEST(LevelBoardTest, QuickPlacementsChainCombosOneToFiveThenStartOver)
{
    LevelHarness::Options options;
    options.data.columns = 4;
    options.data.blocked = 0;
    Board board(options);
    const Mirabel::PuzzleDepository& track = *board.level.Logic().GetTrack();
    float brakeAfterSecond = 0.0f;
    // The whole supply on the track: less than a fifth of it free.
    while (!track.GetCarriage()->IsVisible())
        board.Step();
    // Each time, the last piece on the train is placed, in quick succession, so combos run from 1
    // to 5 and the sixth restarts at 1.
    for (int placed = 0; placed < 6; ++placed)
    {
        ASSERT_TRUE(board.scripts.Place(track.GetTrainPieces().back()->GetIndex())) << placed;
        if (placed == 1)
            brakeAfterSecond = track.GetBrakeTime();
    }
    EXPECT_EQ(board.Texts(), (std::vector<std::u16string>{u"+100", u"+200\nCombo x2", u"+300\nCombo x3",
                                                          u"+400\nCombo x4", u"+500\nCombo x5", u"+100"}));
    for (std::uint32_t combo = 1; combo <= 5; ++combo)
        EXPECT_EQ(board.Starts(sound::ElementPut + combo), combo == 1 ? 2u : 1u) << combo;
    EXPECT_GT(brakeAfterSecond, 0.3f);
    // 100 + 200 + 300 + 400 + 500 + 100 = 1600.
    EXPECT_EQ(board.level.Logic().GetScore(), 1600u);
}

TEST(LevelBoardTest, AHighlightedPlaceDoesNotCountAsFilledForItsBlockedNeighbour)
{
    Board board;
    const std::uint32_t blocked = board.Blocked();
    const Mirabel::GameLogicData& data = board.level.Puzzle();
    const std::vector<std::uint32_t>& neighbours = data.pieces[blocked].neighbours;
    ASSERT_GE(neighbours.size(), 2u);
    // Two neighbours of the blocked place are left for last; every other place except the blocked
    // one is filled first.
    const std::uint32_t highlighted = neighbours[0];
    const std::uint32_t last = neighbours[1];
    for (std::uint32_t i = 0; i < data.pieces.size(); ++i)
    {
        if (i != blocked && i != highlighted && i != last)
        {
            ASSERT_TRUE(board.scripts.Place(i)) << i;
        }
    }
    // The highlight on an unfilled neighbour must not count as a fill, so placing the other
    // neighbour leaves the blocked place shut.
    board.Places().GetPlaces()[highlighted]->StartMagnetHighlight();
    board.Step();
    ASSERT_TRUE(board.scripts.Place(last));
    EXPECT_EQ(board.Places().GetPlaces()[blocked]->GetState(), Mirabel::PlaceState::Blocked);

    // Filling the highlighted place opens the blocked one, which flashes, and a single +350 text
    // is shown.
    ASSERT_TRUE(board.scripts.Place(highlighted));
    EXPECT_EQ(board.Places().GetPlaces()[blocked]->GetState(), Mirabel::PlaceState::Normal);
    EXPECT_TRUE(board.Places().GetPlaces()[blocked]->IsFlashRunning());
    const std::vector<std::u16string> texts = board.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), u"+350"), 1);
}

TEST(LevelBoardTest, ABonusOnTheLastPiecePaysAndNamesItselfButActsNoMore)
{
    Board board;
    const Mirabel::GameLogicData& data = board.level.Puzzle();
    const std::uint32_t blocked = board.Blocked();
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < data.pieces.size(); ++i)
    {
        if (i == blocked)
            continue;
        ASSERT_TRUE(board.scripts.Place(i)) << i;
        last = i;
    }
    // The last piece is the blocked one, open now.
    ASSERT_EQ(board.Places().GetPlaces()[blocked]->GetState(), Mirabel::PlaceState::Normal);
    (void)last;
    // A fixed seed makes the kind of the bonus created next the same on every run.
    OrvaneEngine::SeedRandom(7);
    // With every other place filled, the blocked one is open and the bonus sits on the last piece.
    board.level.Logic().GetBonuses()->CreateBonus(blocked, Vector2(100, 100));
    std::vector<LevelSoundStarts> applied;
    for (const std::uint32_t id :
         {sound::BonusTipApply, sound::BonusMagnetApply, sound::BonusPauseApply, sound::BonusRollBackApply})
        applied.emplace_back(board.level.Sounds(), id);
    const std::uint32_t before = board.level.Logic().GetScore();
    ASSERT_TRUE(board.scripts.Place(blocked));
    // No kind's apply sound starts: the bonus takes no effect on the last piece.
    for (LevelSoundStarts& counter : applied)
    {
        counter.Check();
        EXPECT_EQ(counter.starts, 0u);
    }
    const std::u16string text = board.Texts().back();
    // The text opens with the placement's points, and more lines follow the line feed.
    EXPECT_EQ(text.substr(0, 5), u"+350\n") << std::string(text.begin(), text.end());
    // The score gains 350 for the placement and 1000 more.
    EXPECT_EQ(board.level.Logic().GetScore(), before + 350u + 1000u);
    // Nothing is left pending, and the track neither brakes nor rolls back.
    EXPECT_FALSE(board.Places().IsTipPending());
    EXPECT_FALSE(board.Places().IsMagnetPending());
    EXPECT_EQ(board.level.Logic().GetTrack()->GetBrakeTime(), 0.0f);
    EXPECT_EQ(board.level.Logic().GetTrack()->GetRollBackTime(), 0.0f);
}

TEST(LevelBoardTest, ACompletionModelWithoutAnimationEndsTheLevelOnceTheOutlineIsGone)
{
    LevelHarness::Options options;
    options.relax = true;
    options.data.stillCompletion = true;
    LevelHarness level(options);
    const Mirabel::Puzzle& puzzle = *level.Logic().GetBoard();
    int outlineGoneAt = -1;
    int completeAt = -1;
    int frames = 0;
    // The frame callback records the first frame with every piece placed and the outline hidden,
    // and the first frame in which the puzzle reports complete.
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            level.Frame(ms);
            ++frames;
            const bool outline = (puzzle.GetOutlineWindow()->flags & OrvaneEngine::GUIWindow::FlagShown) != 0;
            if (puzzle.AreAllPlaced() && !outline && outlineGoneAt < 0)
                outlineGoneAt = frames;
            if (puzzle.IsComplete() && completeAt < 0)
                completeAt = frames;
        },
        Limit);
    const LevelRun run = scripts.Win();
    EXPECT_TRUE(run.reached);
    EXPECT_GT(outlineGoneAt, 0);
    // Completion must come in the very frame the outline disappears, neither before nor later.
    EXPECT_EQ(completeAt, outlineGoneAt);
}

} // namespace
} // namespace corvellan::test
