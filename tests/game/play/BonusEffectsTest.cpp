// What a bonus does once its piece is placed, as the player sees it: the
// points and the bonus's name in the floating text, its sound, and what the
// train does next (roll back, stand braked for a time that depends on how
// empty the track was, or run on).
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"
#include "game/data/BonusKinds.h"
#include "game/data/GameSounds.h"
#include "game/level/Bonus.h"
#include "game/level/BonusManager.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/game/play/LevelPlay.h"

#include <algorithm>
#include <optional>
#include <string>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;

float SymbolAlpha(const Mirabel::Bonus& bonus)
{
    return bonus.GetWindow()->model->GetVertexBuffer()->GetColor(0).a;
}

float SymbolWidth(const Mirabel::Bonus& bonus)
{
    const OrvaneEngine::BoundingVolume& box = bonus.GetWindow()->model->boundingVolume;
    return box.worldMax.x - box.worldMin.x;
}

struct BonusEffectRow
{
    const char* name;
    Mirabel::BonusKind kind;
    const FrameSteps& (*steps)();
    // The piece is placed once the track's free share has come down into
    // (low, high], and no sooner than `settle` seconds after it was taken.
    float low;
    float high;
    float settle;
    const char16_t* text;
    std::uint32_t sound;
    // The train's front from the placement on: how far it goes back, and
    // until when it stands still (none: it never stands).
    float backAtLeast;
    float backAtMost;
    std::optional<float> standsUntil;
    float watchSeconds;
};

const BonusEffectRow BonusEffectRows[] = {
    // Roll-back: 3.1 s of a backward speed that ramps to 160, then its
    // decay; against a train of 8 + 10 x free share units a second.
    {"roll back", Mirabel::BonusKind::RollBack, At60, 0.0f, 0.6f, 5.5f, u"+350\nRoll back!", sound::BonusRollBackApply,
     390.0f, 470.0f, std::nullopt, 6.0f},
    // Pause: the brake ramps to the train's speed and holds it for a time
    // set by the free share at the placement.
    {"pause, track over 90 % free", Mirabel::BonusKind::Pause, At60, 0.9f, 1.0f, 0.0f, u"+350\nPause!",
     sound::BonusPauseApply, 0.0f, 0.0f, std::nullopt, 3.0f},
    {"pause, track 80-90 % free", Mirabel::BonusKind::Pause, At30, 0.8f, 0.9f, 0.0f, u"+350\nPause!",
     sound::BonusPauseApply, 0.0f, 0.0f, 3.5f, 4.5f},
    {"pause, track 60-80 % free", Mirabel::BonusKind::Pause, Irregular, 0.6f, 0.8f, 0.0f, u"+350\nPause!",
     sound::BonusPauseApply, 0.0f, 0.0f, 5.5f, 6.5f},
    {"pause, track under 60 % free", Mirabel::BonusKind::Pause, At30, 0.0f, 0.6f, 0.0f, u"+350\nPause!",
     sound::BonusPauseApply, 0.0f, 0.0f, 9.5f, 10.5f},
    // The hand's bonuses leave the train alone.
    {"magnet", Mirabel::BonusKind::Magnet, Irregular, 0.0f, 0.6f, 0.0f, u"+350\nMagnet!", sound::BonusMagnetApply, 0.0f,
     0.0f, std::nullopt, 2.0f},
    {"tip", Mirabel::BonusKind::Tip, At60, 0.0f, 0.6f, 0.0f, u"+350\nTip!", sound::BonusTipApply, 0.0f, 0.0f,
     std::nullopt, 2.0f},
};

using BonusEffectsTest = LevelPlayTest;

TEST_F(BonusEffectsTest, APlacedBonusShowsItsNamePaysAndActsOnTheTrain)
{
    const auto play = [&](const BonusEffectRow& row) {
        Start(false, row.steps());
        const std::uint32_t piece = SupplyPiece(0);
        GiveBonus(piece, row.kind);
        SkipIntroduction();
        ASSERT_TRUE(Take(piece, 5.0f));
        Aim();
        Step();
        // Held over its place until the track has filled that far.
        Idle(row.settle);
        const float margin = 0.01f;
        ASSERT_TRUE(Until(
            [&] {
                const float r = FreeShare();
                return r > row.low + margin && r <= row.high - margin;
            },
            15.0f));
        const std::vector<std::u16string> before = Texts();
        // Its symbol, collected, grows to 1.5 times its size as it fades out
        // in a second.
        const Mirabel::Bonus* symbol = Logic().GetBonuses()->FindBonus(piece);
        ASSERT_NE(symbol, nullptr);
        const float width = SymbolWidth(*symbol);
        const float pressFrom = Now();
        float vanishing = -1.0f;
        float gone = -1.0f;
        afterFrame = [&] {
            const auto& alive = Logic().GetBonuses()->GetBonuses();
            const float t = Now() - pressFrom;
            if (gone < 0.0f && std::find(alive.begin(), alive.end(), symbol) == alive.end())
                gone = t;
            else if (vanishing < 0.0f && gone < 0.0f && t >= 0.5f)
            {
                vanishing = t;
                EXPECT_NEAR(SymbolAlpha(*symbol), 1.0f - t, 0.004f);
                EXPECT_NEAR(SymbolWidth(*symbol) / width, 1.0f + 0.5f * t, 0.002f);
            }
        };
        Press(true);
        Step();
        ASSERT_FALSE(Track().GetTrainPieces().empty());
        Watch(*Track().GetTrainPieces().back());
        Press(false);
        ASSERT_EQ(Carried(), nullptr) << "placed";
        WaitAround(row.watchSeconds, row.standsUntil.value_or(0.0f));

        afterFrame = nullptr;
        EXPECT_GE(vanishing, 0.5f);
        EXPECT_GE(gone, 0.999f);
        EXPECT_LE(gone, 1.062f);
        ASSERT_EQ(Texts().size(), before.size() + 1);
        EXPECT_EQ(Texts().back(), row.text);
        EXPECT_EQ(Logic().GetScore(), 350u);
        for (const std::uint32_t id :
             {sound::BonusRollBackApply, sound::BonusPauseApply, sound::BonusMagnetApply, sound::BonusTipApply})
            EXPECT_EQ(SoundStarts(id), id == row.sound ? 1u : 0u) << "sound " << id;

        const TrainWatch& train = Watched();
        EXPECT_GE(train.Backward(), row.backAtLeast);
        EXPECT_LE(train.Backward(), row.backAtMost);
        const std::optional<float> still = train.LastStill();
        if (row.standsUntil)
        {
            ASSERT_TRUE(still.has_value()) << "the train never stood";
            EXPECT_NEAR(*still, *row.standsUntil, 0.1f);
        }
        else if (row.kind == Mirabel::BonusKind::Pause)
        {
            // A short brake on a rushing train slows it but ends before it
            // could hold it.
            EXPECT_LE(still.value_or(0.0f), 1.6f);
        }
        else
        {
            EXPECT_FALSE(still.has_value()) << "stood at " << still.value_or(0.0f);
        }
    };
    for (const BonusEffectRow& row : BonusEffectRows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
