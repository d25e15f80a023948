// The bonuses that act on the player's hand, as the player sees them: the
// cursor that announces them, the next piece taken pulled towards its place
// and gliding into it (magnet) or its place pulsing (tip), and the bonus used
// up with that piece.
#include "engine/gui/GUIWindow.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/BonusKinds.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/menus/GUIGameCursor.h"
#include "tests/game/play/LevelPlay.h"

#include <cmath>
#include <string>

namespace corvellan::test
{
namespace
{

using Cursor = Mirabel::GUIGameCursor;
using OrvaneEngine::Vector2;

struct HandBonusRow
{
    const char* name;
    Mirabel::BonusKind kind;
    const FrameSteps& (*steps)();
    // The next piece taken belongs to a blocked place.
    bool blockedNext;
    std::uint32_t emptyHandCursor;
    std::uint32_t carryingCursor;
    // The carried piece is pulled towards its place and glides into it.
    bool pulls;
    // Its place pulses in the tip colour, at 0.4 |sin 1.5 t| from the moment
    // the piece was taken, to the tip's sound.
    bool tipPulse;
    // Its blocked place sends out the tip's particles for 2.5 s; its tip
    // highlight stays on until the place is filled, so every piece carried
    // later shows the tip cursor.
    bool tipParticles;
};

const HandBonusRow HandBonusRows[] = {
    {"magnet", Mirabel::BonusKind::Magnet, At60, false, Cursor::KindMagnet, Cursor::KindMagnet, true, false, false},
    // A blocked place cannot take the magnet: it shows the tip's particles
    // instead and the magnet is gone.
    {"magnet, blocked piece", Mirabel::BonusKind::Magnet, At30, true, Cursor::KindMagnet, Cursor::KindTip, false, false,
     true},
    {"tip", Mirabel::BonusKind::Tip, Irregular, false, Cursor::KindTip, Cursor::KindTip, false, true, false},
    {"tip, blocked piece", Mirabel::BonusKind::Tip, At60, true, Cursor::KindTip, Cursor::KindTip, false, false, true},
};

// The magnet's pull at a distance from the place: none from 450 units on,
// growing to 100 at 200.
const struct
{
    float distance;
    float pull;
} MagnetPulls[] = {{480.0f, 0.0f}, {430.0f, 8.0f}, {300.0f, 60.0f}, {220.0f, 92.0f}};

float Apart(const Vector2& a, const Vector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Towards the screen's corner furthest from the point: room for 480 units.
Vector2 AwayOnScreen(const Vector2& from)
{
    const Vector2 corner(from.x < 400.0f ? 790.0f : 10.0f, from.y < 300.0f ? 590.0f : 10.0f);
    const float length = Apart(corner, from);
    return Vector2((corner.x - from.x) / length, (corner.y - from.y) / length);
}

using BonusHandTest = LevelPlayTest;

TEST_F(BonusHandTest, TheHandBonusesShowTheirCursorAndActOnTheNextPieceOnly)
{
    // A piece for the next step, of a normal or a blocked place, not yet
    // taken, earliest in the supply; never the spare one.
    const auto nextPiece = [&](bool blocked) {
        const std::vector<std::uint32_t> states = Level().InitialStates();
        for (std::size_t order = 1; order + 1 < states.size(); ++order)
        {
            const std::uint32_t index = SupplyPiece(order);
            if ((states[index] == Mirabel::PlaceState::Blocked) == blocked && !Piece(index).IsTaken())
                return index;
        }
        return SupplyPiece(states.size() - 1);
    };
    const auto held = [&] { return Apart(Carried()->GetPosition(), Board().PlacePoint(Carried()->GetIndex())); };
    const auto aimAt = [&](float distance) {
        const Vector2 away = AwayOnScreen(Board().PlacePoint(Carried()->GetIndex()));
        Aim(Vector2(away.x * distance, away.y * distance));
        Step();
        Step();
    };

    const auto play = [&](const HandBonusRow& row) {
        Start(false, row.steps());
        const std::uint32_t first = SupplyPiece(0);
        GiveBonus(first, row.kind);
        SkipIntroduction();
        ASSERT_TRUE(Place(first, 5.0f));
        Step();
        EXPECT_EQ(Level().Cursor().GetCursorKind(), row.emptyHandCursor);

        const std::uint32_t next = nextPiece(row.blockedNext);
        const Mirabel::PuzzleElement& place = *Board().GetPlaces()[next];
        // The moment the piece is taken, and the pulse of its place since.
        float before = Now();
        float takenAt = -1.0f;
        float worstPulse = 0.0f;
        afterFrame = [&] {
            if (takenAt < 0.0f && Carried() == &Piece(next))
                takenAt = before;
            before = Now();
            if (takenAt >= 0.0f && Carried() != nullptr && row.tipPulse)
            {
                const float expected = 0.4f * std::fabs(std::sin(1.5f * (Now() - takenAt)));
                worstPulse = std::max(worstPulse, std::fabs(place.GetWindow()->GetColor().a - expected));
            }
        };
        ASSERT_TRUE(Take(next));
        EXPECT_EQ(Level().Cursor().GetCursorKind(), row.carryingCursor);
        for (const auto& pull : MagnetPulls)
        {
            aimAt(pull.distance);
            // The cursor lies on the window's pixels: within a unit of the aim.
            EXPECT_NEAR(held(), pull.distance - (row.pulls ? pull.pull : 0.0f), 1.5f) << pull.distance;
        }

        // Within 200 units of its place the magnet glides the piece in,
        // closing dt / 0.35 of the gap each frame, the place pulsing, until
        // it lies within the 26 units where the board takes it.
        aimAt(150.0f);
        const float glideFrom = held();
        const float glideStart = Now();
        bool magnetPulse = false;
        const bool placed = Until(
            [&] {
                magnetPulse =
                    magnetPulse || (place.IsMagnetHighlightRunning() && place.GetWindow()->GetColor().a > 0.0f);
                return Carried() == nullptr;
            },
            1.5f);
        EXPECT_EQ(placed, row.pulls);
        EXPECT_EQ(magnetPulse, row.pulls);
        if (row.pulls)
        {
            EXPECT_NEAR(Now() - glideStart, 0.35f * std::log(glideFrom / 26.0f), 0.08f);
            EXPECT_TRUE(place.IsFilled());
            EXPECT_GE(SoundStarts(Mirabel::GameSound::BonusMagnet), 1u);
        }
        else
        {
            EXPECT_NEAR(held(), 150.0f, 1.0f);
            EXPECT_EQ(SoundStarts(Mirabel::GameSound::BonusMagnet), 0u);
        }
        EXPECT_EQ(SoundStarts(Mirabel::GameSound::BonusTip) > 0, row.tipPulse);
        EXPECT_LT(worstPulse, 0.01f);
        if (row.tipParticles)
        {
            ASSERT_NE(place.GetTipEffect(), nullptr);
            EXPECT_EQ(place.GetTipEffect()->emitting, Now() - takenAt < 2.5f ? 1 : 0);
            Wait(takenAt + 2.6f - Now());
            EXPECT_EQ(place.GetTipEffect()->emitting, 0);
        }
        afterFrame = nullptr;
        if (!placed)
            RightClick();
        ASSERT_EQ(Carried(), nullptr);
        Wait(0.5f);

        // Used up: a plain cursor, the place's pulse gone, and the next
        // piece neither pulled nor shown its place.
        EXPECT_EQ(Level().Cursor().GetCursorKind(), Cursor::KindNormal);
        if (!row.blockedNext)
        {
            EXPECT_EQ(place.GetWindow()->GetColor().a, place.IsFilled() ? 1.0f : 0.0f);
        }
        ASSERT_TRUE(Take(nextPiece(false)));
        aimAt(150.0f);
        Wait(0.3f);
        ASSERT_NE(Carried(), nullptr);
        EXPECT_NEAR(held(), 150.0f, 1.0f);
        EXPECT_FALSE(Board().GetPlaces()[Carried()->GetIndex()]->IsTipHighlightRunning());
        EXPECT_EQ(Level().Cursor().GetCursorKind(), row.tipParticles ? Cursor::KindTip : Cursor::KindNormal);
    };
    for (const HandBonusRow& row : HandBonusRows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
