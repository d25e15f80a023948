// Placements in quick succession, as the player sees them: the combo counted
// in the floating texts and the score, its sound, and the brake each quick
// placement puts on an arcade train that fills more than a fifth of its track.
#include "game/data/BonusKinds.h"
#include "game/data/GameSounds.h"
#include "game/level/GameLogic.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/game/play/LevelPlay.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;

struct ComboRow
{
    const char* name;
    bool relax;
    const FrameSteps& (*steps)();
    // A roll-back first takes the arcade track back to 60-80 % free.
    bool afterRollBack;
    // Seconds from each placement to the next (0: as quick as the hand is).
    std::vector<float> gaps;
    std::vector<std::u16string> texts;
    std::uint32_t points;
    // The starts of "element_put_0" to "element_put_4" since the level began.
    std::array<std::uint32_t, 5> sounds;
    // Arcade: the train stands from the second placement on until that many
    // seconds later. Relax, once its rush is over: the pieces taken from the
    // front, the train closes up at its pace of 40.
    std::optional<float> standsFor;
    bool closesUp;
};

const std::u16string Combo2 = u"+200\nCombo ×2";
const std::u16string Combo3 = u"+300\nCombo ×3";

const ComboRow ComboRows[] = {
    // Each quick placement brakes by 0.45 s times the combo before it: 0.45
    // x (1 + 2 + 3 + 4); after a five the count starts over, without brake.
    {"arcade chain of six",
     false,
     At60,
     false,
     {0, 0, 0, 0, 0, 0},
     {u"+100", Combo2, Combo3, u"+400\nCombo ×4", u"+500\nCombo ×5", u"+100"},
     1600,
     {2, 1, 1, 1, 1},
     4.5f,
     false},
    {"arcade pair on a track 60-80 % free",
     false,
     At30,
     true,
     {0, 0},
     {u"+100", Combo2},
     300,
     {2, 1, 0, 0, 0},
     0.45f,
     false},
    // Relax trains know no brake.
    {"relax chain",
     true,
     Irregular,
     false,
     {0, 0, 0},
     {u"+100", Combo2, Combo3},
     600,
     {1, 1, 1, 0, 0},
     std::nullopt,
     true},
    // The combo holds for 2.8 s after a placement.
    {"relax pair 2.6 s apart",
     true,
     At60,
     false,
     {0, 2.6f},
     {u"+100", Combo2},
     300,
     {1, 1, 0, 0, 0},
     std::nullopt,
     false},
    {"relax pair 3 s apart",
     true,
     At30,
     false,
     {0, 3.0f},
     {u"+100", u"+100"},
     200,
     {2, 0, 0, 0, 0},
     std::nullopt,
     false},
};

using ComboTest = LevelPlayTest;

TEST_F(ComboTest, QuickPlacementsCountACombo)
{
    const auto play = [&](const ComboRow& row) {
        Start(row.relax, row.steps());
        std::uint32_t before = 0;
        if (row.relax)
        {
            // The train fills the relax track to its end, and its rush of
            // 1350 has gone after 7 s.
            Idle(row.closesUp ? 7.5f : 2.0f);
        }
        else if (row.afterRollBack)
        {
            const std::uint32_t first = SupplyPiece(0);
            GiveBonus(first, Mirabel::BonusKind::RollBack);
            SkipIntroduction();
            ASSERT_TRUE(Take(first, 5.0f));
            Aim();
            Step();
            ASSERT_TRUE(IdleUntil([&] { return FreeShare() < 0.33f; }, 15.0f));
            Click();
            Idle(6.5f);
            before = Logic().GetScore();
            // Back at its pace, now with the 12 (r - 0.6) term.
            float share = 0.0f;
            const float pace = Pace(share);
            EXPECT_NEAR(pace, ArcadePace(share), 0.1f);
            ASSERT_GT(share, 0.62f);
            // Room for two pieces taken before the track is 80 % free.
            ASSERT_TRUE(IdleUntil([&] { return FreeShare() < 0.66f; }, 5.0f));
        }
        else
        {
            SkipIntroduction();
            ASSERT_TRUE(IdleUntil([&] { return Track().GetTrainPieces().size() > 2 && FreeShare() < 0.5f; }, 10.0f));
        }
        const std::size_t textsBefore = Texts().size();
        ASSERT_FALSE(Track().GetTrainPieces().empty());
        // Only the back of the train moves by itself: the gaps that taken
        // pieces leave hold the pieces before them.
        const Mirabel::PuzzleElement* back = nullptr;
        float last = Now();
        for (std::size_t i = 0; i < row.gaps.size(); ++i)
        {
            SCOPED_TRACE(i);
            std::int64_t index = -1;
            ASSERT_TRUE(Until([&] { return (index = row.relax ? ForemostFree() : HindmostFree(back)) >= 0; }, 5.0f));
            ASSERT_TRUE(Take(static_cast<std::uint32_t>(index), 1.0f));
            Aim();
            Step();
            ASSERT_TRUE(Until([&] { return Now() >= last + row.gaps[i] - 0.002f; }, 5.0f));
            Press(true);
            Step();
            Press(false);
            ASSERT_EQ(Carried(), nullptr) << "placed";
            last = Now();
            if (i == 1 && !row.relax)
                Watch(*(back = Track().GetTrainPieces().front()));
        }
        if (row.closesUp)
            Watch(*Track().GetTrainPieces().front());
        WaitAround(row.standsFor.value_or(1.0f) + 0.3f, row.standsFor.value_or(0.0f));

        // A blocked place the placements opened shows its own "+350", out of the count.
        std::vector<std::u16string> texts;
        std::uint32_t openings = 0;
        for (auto text = Texts().begin() + static_cast<std::ptrdiff_t>(textsBefore); text != Texts().end(); ++text)
        {
            if (*text == u"+350")
                ++openings;
            else
                texts.push_back(*text);
        }
        EXPECT_EQ(texts, row.texts);
        EXPECT_EQ(Logic().GetScore() - before, row.points + 350 * openings);
        for (std::uint32_t combo = 1; combo <= 5; ++combo)
            EXPECT_EQ(SoundStarts(sound::ElementPut + combo), row.sounds[combo - 1]) << "combo " << combo;
        const std::optional<float> still = Watched().LastStill();
        if (row.standsFor)
        {
            ASSERT_TRUE(still.has_value()) << "the train never stood";
            EXPECT_NEAR(*still, *row.standsFor, 0.1f);
        }
        else if (row.closesUp)
        {
            EXPECT_FALSE(still.has_value()) << "stood at " << still.value_or(0.0f);
            EXPECT_NEAR(Watched().Speed(0.0f, 1.0f), 40.0f, 0.1f);
        }
    };
    for (const ComboRow& row : ComboRows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
