// Dropping a carried piece on the board, as the player sees it: placed and
// paid within 26 units of its place, a bad sound further off, a blocked
// place that sends the piece back to the track, and a blocked place that
// opens, flashing, once every normal neighbour is filled.
#include "engine/gui/GUIWindow.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/game/play/LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;
using OrvaneEngine::Vector2;

// Where a piece that was not placed went.
enum class Went
{
    Hand,
    Train,
    Supply,
};

struct DropRow
{
    const char* name;
    bool relax;
    const FrameSteps& (*steps)();
    bool blocked;
    // How far from its place the piece is dropped.
    float off;
    bool placed;
    std::vector<std::u16string> texts;
    std::uint32_t points;
    std::uint32_t badSounds;
    Went went;
};

const DropRow DropRows[] = {
    {"on its place", true, At60, false, 0.0f, true, {u"+100"}, 100, 0, Went::Hand},
    {"25 units off", false, Irregular, false, 25.0f, true, {u"+100"}, 100, 0, Went::Hand},
    {"27 units off", true, At30, false, 27.0f, false, {}, 0, 1, Went::Hand},
    {"60 units off", false, At60, false, 60.0f, false, {}, 0, 1, Went::Hand},
    // Back to the track; in relax mode, with no carriage yet, to the supply.
    {"on its blocked place", false, Irregular, true, 0.0f, false, {u"Blocked!"}, 0, 1, Went::Train},
    {"on its blocked place", true, At30, true, 0.0f, false, {u"Blocked!"}, 0, 1, Went::Supply},
};

using PlacementTest = LevelPlayTest;

TEST_F(PlacementTest, APieceDroppedNearItsPlaceIsPlacedAndPaid)
{
    const std::vector<std::uint32_t> states = Level().InitialStates();
    const auto play = [&](const DropRow& row) {
        Start(row.relax, row.steps());
        if (!row.relax)
            SkipIntroduction();
        // The first of that kind to come along the track.
        std::size_t order = 0;
        while (order + 1 < states.size() && (states[SupplyPiece(order)] == Mirabel::PlaceState::Blocked) != row.blocked)
            ++order;
        const std::uint32_t index = SupplyPiece(order);
        ASSERT_TRUE(Take(index));
        Mirabel::PuzzleElement& piece = *Carried();
        // Off to the side that keeps it on the screen.
        const Vector2 place = Board().PlacePoint(index);
        Aim(Vector2(place.x < 400.0f ? row.off : -row.off, 0.0f));
        Step();
        Click();
        Step();

        EXPECT_EQ(Texts(), row.texts);
        EXPECT_EQ(Logic().GetScore(), row.points);
        EXPECT_EQ(SoundStarts(sound::ElementPutBad), row.badSounds);
        EXPECT_EQ(SoundStarts(sound::ElementPut + 1), row.placed ? 1u : 0u);
        EXPECT_EQ(Board().GetPlaces()[index]->IsFilled(), row.placed);
        EXPECT_EQ(!piece.IsVisible(), row.placed || row.went == Went::Supply);
        EXPECT_EQ(piece.IsTaken(), row.placed || row.went == Went::Hand);
        EXPECT_EQ(Carried() == &piece, !row.placed && row.went == Went::Hand);
        EXPECT_EQ(Riding(piece).has_value(), row.went == Went::Train);
        if (row.placed)
        {
            EXPECT_EQ(Board().GetPlaces()[index]->GetWindow()->GetColor().a, 1.0f);
        }
    };
    for (const DropRow& row : DropRows)
    {
        SCOPED_TRACE(std::string(row.name) + (row.relax ? ", relax" : ", arcade") + " at " + row.steps().name);
        play(row);
    }
}

TEST_F(PlacementTest, ABlockedPlaceOpensFlashingOnceItsNeighboursAreFilled)
{
    const Mirabel::GameLogicData& data = Level().Puzzle();
    const auto play = [&](const FrameSteps& (*steps)()) {
        Start(true, steps());
        std::uint32_t blocked = 0;
        while (data.pieces[blocked].initialState != Mirabel::PlaceState::Blocked)
            ++blocked;
        std::vector<std::uint32_t> normal;
        for (const std::uint32_t n : data.pieces[blocked].neighbours)
        {
            if (data.pieces[n].initialState == Mirabel::PlaceState::Normal)
                normal.push_back(n);
        }
        ASSERT_FALSE(normal.empty());
        const Mirabel::PuzzleElement& place = *Board().GetPlaces()[blocked];
        // From the start of the frame it opened in: its flash, three times of
        // falling strength, 0.9, 0.6 and 0.3 |cos 2.5 t|, then gone after pi
        // seconds.
        float before = Now();
        float openedFrom = -1.0f;
        float goneAt = -1.0f;
        float worstFlash = 0.0f;
        afterFrame = [&] {
            if (openedFrom < 0.0f && place.GetState() == Mirabel::PlaceState::Normal)
                openedFrom = before;
            before = Now();
            if (openedFrom < 0.0f || goneAt >= 0.0f)
                return;
            if (!place.IsVisible())
            {
                goneAt = Now() - openedFrom;
                return;
            }
            const float pi = std::numbers::pi_v<float>;
            const float t = 2.5f * (Now() - openedFrom);
            const float strength = t < pi / 2.0f ? 0.9f : t < 3.0f * pi / 2.0f ? 0.6f : 0.3f;
            worstFlash =
                std::max(worstFlash, std::fabs(place.GetWindow()->GetColor().a - strength * std::fabs(std::cos(t))));
        };
        for (std::size_t i = 0; i < normal.size(); ++i)
        {
            EXPECT_EQ(place.GetState(), Mirabel::PlaceState::Blocked) << i;
            ASSERT_TRUE(Place(normal[i])) << normal[i];
        }
        // Opened in the frame of the last placement: "+350" after that
        // placement's own text.
        ASSERT_GE(Texts().size(), 2u);
        EXPECT_EQ(Texts().back(), u"+350");
        std::uint32_t paid = 0;
        for (const std::u16string& text : Texts())
            paid += static_cast<std::uint32_t>(std::stoul(std::string(
                text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(text.find(u'\n') == std::u16string::npos
                                                                                 ? text.size()
                                                                                 : text.find(u'\n')))));
        EXPECT_EQ(Logic().GetScore(), paid);
        EXPECT_EQ(place.GetState(), Mirabel::PlaceState::Normal);
        Until([&] { return goneAt >= 0.0f; }, 4.0f);
        afterFrame = nullptr;
        EXPECT_GT(goneAt, std::numbers::pi_v<float> - 0.001f);
        EXPECT_LT(goneAt, std::numbers::pi_v<float> + 0.062f);
        EXPECT_LT(worstFlash, 0.005f);
        // Its piece is placed like any other now.
        ASSERT_TRUE(Place(blocked));
        EXPECT_TRUE(place.IsFilled());
    };
    for (const FrameSteps& (*steps)() : {At60, Irregular})
    {
        SCOPED_TRACE(steps().name);
        play(steps);
    }
}

// A carried piece dropped beside the track, within 20 units of it, goes
// back into the train where a gap of more than 120 units takes it: at the
// point dropped, or 60 from the nearer end of the gap when closer than that.
struct BesideRow
{
    const char* name;
    const FrameSteps& (*steps)();
    // Where it is dropped: that far along the track from the train's front
    // (none: where it was taken from), and that far off the track.
    std::optional<float> ahead;
    float off;
    // Back in the train that far from the front, or kept in the hand.
    std::optional<float> rides;
};

const BesideRow BesideRows[] = {
    {"on the track well ahead of the train", At60, 200.0f, 0.0f, 200.0f},
    {"19 units beside the track", Irregular, 200.0f, 19.0f, 200.0f},
    {"21 units beside the track", At30, 200.0f, 21.0f, std::nullopt},
    {"just ahead of the front", At60, 30.0f, 0.0f, 60.0f},
    // The gap it left, closing behind it, is no more than 120 units.
    {"back where it was taken from", Irregular, std::nullopt, 0.0f, std::nullopt},
};

TEST_F(PlacementTest, APieceDroppedBesideTheTrackRejoinsTheTrainWhereThereIsRoom)
{
    const auto play = [&](const BesideRow& row) {
        Start(false, row.steps());
        SkipIntroduction();
        // Past the rush, with a piece from the middle of the train in hand.
        Idle(5.5f);
        const auto& train = Track().GetTrainPieces();
        ASSERT_GT(train.size(), 4u);
        Mirabel::PuzzleElement& piece = *train[train.size() / 2];
        const float takenAt = *Riding(piece);
        ASSERT_TRUE(Take(piece.GetIndex(), 1.0f));
        const float front = Track().GetTrainDistances().back();
        const float s = row.ahead ? front + *row.ahead : takenAt;
        const Vector2 on = Track().PointAtDistance(s);
        const Vector2 further = Track().PointAtDistance(s + 1.0f);
        const float length = std::hypot(further.x - on.x, further.y - on.y);
        const Vector2 side((on.y - further.y) / length, (further.x - on.x) / length);
        const Vector2& offset = Track().GetGrabOffset();
        MoveTo(Vector2(on.x + side.x * row.off - offset.x, on.y + side.y * row.off - offset.y));
        Step();
        Click();

        EXPECT_EQ(Carried() == &piece, !row.rides.has_value());
        EXPECT_EQ(SoundStarts(Mirabel::GameSound::ElementCancel), row.rides ? 1u : 0u);
        // Not on its place either: the board answers the click.
        EXPECT_EQ(SoundStarts(Mirabel::GameSound::ElementPutBad), row.rides ? 0u : 1u);
        if (row.rides)
        {
            ASSERT_TRUE(Riding(piece).has_value());
            // The train has run on a little since.
            EXPECT_NEAR(*Riding(piece), front + *row.rides, 1.5f);
        }
    };
    for (const BesideRow& row : BesideRows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
