/*
 * Tests the board's places and the making of pieces. A tip highlight pulses with a particle effect
 * and a sound until its place is filled. A blocked place runs only the effect, for about 2.5 s. A
 * blocked place opened to Normal flashes for about pi seconds and then hides. A piece whose
 * texture is missing makes the constructors of PuzzleElementManager and Puzzle throw without
 * leaving GUI windows behind. HoldingLevel supplies a level in which the player already holds the
 * front piece.
 */
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "game/menus/GUIGameCursor.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/level/LevelSoundStarts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <string>

namespace corvellan::test
{
namespace
{

// A level whose player holds a piece, so that the board lets highlights run.
class HoldingLevel
{
public:
    // scripts is made from level, so the member order below matters. taken records whether a piece
    // was picked up, and held stores its index, or 0 when none was.
    HoldingLevel() : scripts(level.Scripts(60.0f))
    {
        const Mirabel::PuzzleElement* piece = scripts.TakeFrontPiece();
        taken = piece != nullptr;
        held = taken ? piece->GetIndex() : 0;
    }
    Mirabel::PuzzleElement& Place(std::uint32_t index) { return *level.Logic().GetBoard()->GetPlaces()[index]; }
    // Returns the first index whose initial state matches. When looking for Normal it skips held,
    // so the place of the piece in hand is never chosen. With states {Normal, Blocked, Normal} and
    // held 0, Normal gives 2. It returns 0 when nothing matches, so callers check the state they
    // got.
    std::uint32_t FirstWithState(std::uint32_t state) const
    {
        const std::vector<std::uint32_t> states = level.InitialStates();
        for (std::uint32_t i = 0; i < states.size(); ++i)
        {
            if (states[i] == state && (state != Mirabel::PlaceState::Normal || i != held))
                return i;
        }
        return 0;
    }

    LevelHarness level;
    LevelScripts scripts;
    std::uint32_t held = 0;
    bool taken = false;
};

TEST(LevelPiecesTest, ATipHighlightPulsesWithItsEffectAndSoundUntilThePlaceIsFilled)
{
    HoldingLevel holding;
    ASSERT_TRUE(holding.taken);
    const std::uint32_t index = holding.FirstWithState(Mirabel::PlaceState::Normal);
    Mirabel::PuzzleElement& place = holding.Place(index);
    // A normal place starts hidden and becomes visible only through the highlight.
    ASSERT_FALSE(place.IsVisible());
    LevelSoundStarts tipSound(holding.level.Sounds(), Mirabel::GameSound::BonusTip);
    place.StartTipHighlight();
    EXPECT_TRUE(place.IsVisible());
    EXPECT_FALSE(place.IsFilled());
    const OrvaneEngine::ParticleSystem* effect = place.GetTipEffect();
    ASSERT_NE(effect, nullptr);
    // The effect's emitter points are the piece's sample points shifted by 63 on each axis.
    EXPECT_EQ(effect->emitterKind, 2u);
    const auto& samples = holding.level.Puzzle().pieces[index].samplePoints;
    ASSERT_EQ(effect->emitterPoints.size(), samples.size());
    EXPECT_FLOAT_EQ(effect->emitterPoints[0].x, samples[0].x + 63.0f);
    EXPECT_FLOAT_EQ(effect->emitterPoints[0].y, samples[0].y + 63.0f);

    float highest = 0.0f;
    // Over one second, the window's alpha pulses up to at most 0.4 and peaks above 0.35. Meanwhile
    // the highlight, its effect and its sound keep running.
    for (int i = 0; i < 60; ++i)
    {
        holding.level.Frame(17);
        tipSound.Check();
        highest = std::max(highest, place.GetWindow()->GetColor().a);
        EXPECT_LE(place.GetWindow()->GetColor().a, 0.4f + 1e-4f);
    }
    EXPECT_GT(highest, 0.35f);
    EXPECT_TRUE(place.IsTipHighlightRunning());
    EXPECT_TRUE(effect->emitting);
    EXPECT_GE(tipSound.starts, 1u);

    // Filling the place ends the highlight and the effect, and leaves the window opaque white.
    place.SetVisible(true);
    EXPECT_FALSE(place.IsTipHighlightRunning());
    EXPECT_FALSE(effect->emitting);
    const OrvaneEngine::Color white = place.GetWindow()->GetColor();
    EXPECT_FLOAT_EQ(white.r, 1.0f);
    EXPECT_FLOAT_EQ(white.b, 1.0f);
    EXPECT_FLOAT_EQ(white.a, 1.0f);
}

TEST(LevelPiecesTest, ABlockedPlaceShowsOnlyTheTipEffectAndForTwoAndAHalfSeconds)
{
    HoldingLevel holding;
    ASSERT_TRUE(holding.taken);
    Mirabel::PuzzleElement& blocked = holding.Place(holding.FirstWithState(Mirabel::PlaceState::Blocked));
    ASSERT_EQ(blocked.GetState(), Mirabel::PlaceState::Blocked);
    const OrvaneEngine::Color dark = blocked.GetWindow()->GetColor();
    blocked.StartTipHighlight();
    const OrvaneEngine::ParticleSystem* effect = blocked.GetTipEffect();
    ASSERT_NE(effect, nullptr);
    // 24 frames of 100 ms, 2.4 s, leave the effect emitting, and two more, 2.6 s, stop it. The
    // window keeps its dark colour throughout.
    for (int i = 0; i < 24; ++i)
        holding.level.Frame(100);
    EXPECT_TRUE(effect->emitting);
    for (int i = 0; i < 2; ++i)
        holding.level.Frame(100);
    EXPECT_FALSE(effect->emitting);
    EXPECT_FLOAT_EQ(blocked.GetWindow()->GetColor().a, dark.a);
    EXPECT_FLOAT_EQ(blocked.GetWindow()->GetColor().r, dark.r);
}

TEST(LevelPiecesTest, AnOpenedPlaceFlashesForPiSecondsThenHides)
{
    LevelHarness level;
    const std::vector<std::uint32_t> states = level.InitialStates();
    // Index of the first place that starts blocked. Such a place starts visible.
    const auto blocked = static_cast<std::uint32_t>(
        std::find(states.begin(), states.end(), Mirabel::PlaceState::Blocked) - states.begin());
    Mirabel::PuzzleElement& place = *level.Logic().GetBoard()->GetPlaces()[blocked];
    ASSERT_TRUE(place.IsVisible());
    place.SetState(Mirabel::PlaceState::Normal);
    EXPECT_TRUE(place.IsFlashRunning());
    float elapsed = 0.0f;
    float highest = 0.0f;
    // Frames of 10 ms until the flash stops, capped at 10 s. The flash must end within 0.021 s of
    // pi, with its alpha peaking near 0.9, leaving the place hidden and unfilled.
    while (place.IsFlashRunning() && elapsed < 10.0f)
    {
        level.Frame(10);
        elapsed += 0.01f;
        highest = std::max(highest, place.GetWindow()->GetColor().a);
    }
    EXPECT_NEAR(elapsed, std::numbers::pi_v<float>, 0.021f);
    EXPECT_NEAR(highest, 0.9f, 0.01f);
    EXPECT_FALSE(place.IsVisible());
    EXPECT_FALSE(place.IsFilled());
}

// A piece whose image the level's texture pack lacks ends the program; the
// pieces made before it, their windows and their owner's windows must not
// outlive the failed making (the leak check sees the pieces, the count their
// windows).
TEST(LevelPiecesTest, AnOwnerWhosePieceCannotBeMadeLeavesNothingBehind)
{
    LevelHarness level;
    Mirabel::GameLogic& logic = level.Logic();
    OrvaneEngine::Engine* engine = &level.Engine();
    struct Row
    {
        const char* owner;
        std::function<void()> make;
    };
    const Row rows[] = {
        {"loose pieces",
         [&] {
             // Each owner is built on the stack from the live logic's collaborators. The
             // constructor is expected to throw before the lambda ends.
             Mirabel::PuzzleElementManager made(engine, &level.Sounds(), &level.Data(), &level.Puzzle(),
                                                logic.GetContainer());
         }},
        {"board",
         [&] {
             Mirabel::Puzzle made(engine, &level.Cursor(), &level.Sounds(), &level.Data(), &level.Puzzle(),
                                  logic.GetTextManager(), logic.GetLoosePieces(), logic.GetTrack(), logic.GetBonuses(),
                                  logic.GetScoreKeeper(), false, logic.GetContainer());
         }},
    };
    ASSERT_GE(level.Puzzle().pieces.size(), 3u);
    // Only the last piece's texture is broken, so every earlier piece is made before the throw.
    // The name is restored after the loop.
    std::string& lastName = level.Puzzle().pieces.back().textureName;
    const std::string kept = lastName;
    lastName = "no_such_piece";
    const OrvaneEngine::ObjectManager<OrvaneEngine::GUIWindow>& windows = engine->guiManager->GetWindows();
    for (const Row& row : rows)
    {
        // The window count before and after each failed construction must match.
        const std::uint32_t before = windows.GetCount();
        EXPECT_THROW(row.make(), OrvaneEngine::FatalError) << row.owner;
        EXPECT_EQ(windows.GetCount(), before) << row.owner;
    }
    lastName = kept;
}

} // namespace
} // namespace corvellan::test
