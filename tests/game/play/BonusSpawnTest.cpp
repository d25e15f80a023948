// Bonuses appearing on a level the player only watches: when a new symbol
// comes (13 s apart in relax; in arcade 11.5 s, 0.65 s sooner for every piece
// riding the track beyond ten, never sooner than 3.5 s), on which piece, how
// it fades in and how long it stays; and how each mode's idle level ends.
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/Bonus.h"
#include "game/level/BonusManager.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/game/play/LevelPlay.h"

#include <algorithm>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;

float ComingSymbolAlpha(const Mirabel::Bonus& bonus)
{
    const OrvaneEngine::Model* model = bonus.GetWindow()->model;
    return model == nullptr ? -1.0f : model->GetVertexBuffer()->GetColor(0).a;
}

struct SpawnRow
{
    const char* name;
    bool relax;
    const FrameSteps& (*steps)();
    // Seconds between symbols for n pieces riding the track.
    float (*interval)(std::size_t n);
    std::uint32_t spawns;
    // Watched until then: the first symbol gone, the level's end.
    float seconds;
    std::int32_t endState;
};

const SpawnRow SpawnRows[] = {
    {"arcade", false, Slow,
     [](std::size_t n) {
         return std::max(11.5f - 0.65f * static_cast<float>(std::max<std::size_t>(n, 10) - 10), 3.5f);
     },
     2, 60.0f, Mirabel::GameLogic::Lost},
    {"relax", true, Slow, [](std::size_t) { return 13.0f; }, 1, 14.0f, Mirabel::GameLogic::Running},
};

using BonusSpawnTest = LevelPlayTest;

TEST_F(BonusSpawnTest, BonusesComeAtTheirIntervalOnARidingPieceAndStayTwentyFourSeconds)
{
    const auto play = [&](const SpawnRow& row) {
        Start(row.relax, row.steps());
        const Mirabel::BonusManager& bonuses = *Logic().GetBonuses();
        // Each symbol from the start of the frame it came in.
        struct Seen
        {
            float at;
            std::size_t riding;
            std::uint32_t piece;
            bool onTrain;
            bool normalPlace;
        };
        std::vector<Seen> spawns;
        std::vector<float> warnings;
        std::vector<float> warningFree;
        const Mirabel::Bonus* first = nullptr;
        float firstGone = -1.0f;
        float alphaHalfway = -1.0f;
        float lastSpawn = 0.0f;
        float before = 0.0f;
        std::size_t ridingBefore = 0;
        std::uint32_t warned = 0;
        float lostAt = -1.0f;
        float emptiedAt = -1.0f;
        float frontWhenLost = 0.0f;
        // The symbols seen so far that are still there: a new one may take
        // the place in memory of one that has gone.
        std::vector<const Mirabel::Bonus*> known;
        afterFrame = [&] {
            const std::size_t riding = Track().GetTrainPieces().size();
            std::erase_if(known, [&](const Mirabel::Bonus* bonus) {
                return std::find(bonuses.GetBonuses().begin(), bonuses.GetBonuses().end(), bonus) ==
                       bonuses.GetBonuses().end();
            });
            for (const Mirabel::Bonus* bonus : bonuses.GetBonuses())
            {
                if (std::find(known.begin(), known.end(), bonus) != known.end())
                    continue;
                // It came in this frame, and the frame before was not yet its time.
                known.push_back(bonus);
                const std::uint32_t piece = bonus->GetPieceIndex();
                EXPECT_GT(Now() - lastSpawn, row.interval(riding) - 0.001f) << "early, " << riding << " riding";
                EXPECT_LE(before - lastSpawn, row.interval(ridingBefore) + 0.001f)
                    << "late, " << ridingBefore << " riding";
                spawns.push_back({before, riding, piece, Riding(Piece(piece)).has_value(),
                                  Board().GetPlaces()[piece]->GetState() == Mirabel::PlaceState::Normal});
                lastSpawn = Now();
                if (first == nullptr)
                    first = bonus;
            }
            if (first != nullptr && firstGone < 0.0f)
            {
                const bool alive = std::find(bonuses.GetBonuses().begin(), bonuses.GetBonuses().end(), first) !=
                                   bonuses.GetBonuses().end();
                if (!alive)
                    firstGone = Now() - spawns.front().at;
                else if (alphaHalfway < 0.0f && Now() - spawns.front().at >= 0.5f)
                    alphaHalfway = ComingSymbolAlpha(*first) - (Now() - spawns.front().at);
            }
            if (SoundStarts(sound::PathWarning) > warned)
            {
                warned = SoundStarts(sound::PathWarning);
                warnings.push_back(Now());
                warningFree.push_back(FreeShare() * Track().GetPathLength());
            }
            if (lostAt >= 0.0f && emptiedAt < 0.0f && Track().GetTrainPieces().empty())
                emptiedAt = Now();
            if (lostAt < 0.0f && Logic().GetState() == Mirabel::GameLogic::Lost)
            {
                lostAt = Now();
                frontWhenLost = Track().GetTrainDistances().empty() ? 0.0f : Track().GetTrainDistances().back();
            }
            before = Now();
            ridingBefore = riding;
        };
        Until(
            [&] {
                return spawns.size() >= row.spawns && alphaHalfway > -0.5f &&
                       (row.relax || (firstGone >= 0.0f && emptiedAt >= 0.0f));
            },
            row.seconds);
        afterFrame = nullptr;

        ASSERT_GE(spawns.size(), row.spawns);
        for (const Seen& s : spawns)
        {
            EXPECT_TRUE(s.onTrain) << s.piece;
            EXPECT_TRUE(s.normalPlace) << s.piece;
        }
        // Fading in over its first second, then staying to its 24th.
        EXPECT_NEAR(alphaHalfway, 0.0f, 0.004f);
        if (row.spawns > 1)
        {
            EXPECT_GT(firstGone, 24.0f);
            EXPECT_LE(firstGone, 24.12f);
        }
        EXPECT_EQ(Logic().GetState(), row.endState);
        // The train rolling in sounds once.
        EXPECT_EQ(SoundStarts(sound::PathBegin), 1u);
        if (row.relax)
        {
            EXPECT_EQ(SoundStarts(sound::PathWarning), 0u);
            EXPECT_EQ(SoundStarts(sound::LevelFailed), 0u);
            EXPECT_EQ(Track().GetTrainDistances().back(), Track().GetPathLength());
            return;
        }
        // Lost as the first piece passed 35 units short of the end.
        EXPECT_GT(frontWhenLost, Track().GetPathLength() - 35.0f);
        EXPECT_EQ(SoundStarts(sound::LevelFailed), 1u);
        // Then the rest of the train rushes into the hole, ever faster up to
        // 1300 units a second.
        EXPECT_GT(emptiedAt - lostAt, 1.5f);
        EXPECT_LT(emptiedAt - lostAt, 2.3f);
        // A warning as soon as less than 450 units are free ahead, then one
        // every free / 180 + 0.7 s.
        ASSERT_GE(warnings.size(), 3u);
        EXPECT_LT(warningFree.front(), 450.0f);
        EXPECT_GT(warningFree.front(), 445.0f) << "the first frame under 450";
        for (std::size_t i = 1; i < warnings.size(); ++i)
        {
            if (warnings[i] > lostAt && lostAt >= 0.0f)
                break;
            EXPECT_NEAR(warnings[i] - warnings[i - 1], warningFree[i - 1] / 180.0f + 0.7f, 0.1f) << i;
        }
    };
    for (const SpawnRow& row : SpawnRows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
