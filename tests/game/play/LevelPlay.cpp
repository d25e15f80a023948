/*
 * Drives the level loaded once per suite frame by frame, with each row's clock kept here. Start
 * makes a fresh logic and a LevelScripts whose frame callback runs the harness frame, adds the
 * step to `now`, updates the sound counters, samples the watched piece and calls `afterFrame`.
 * Step takes the next entry of the cycled FrameSteps, and the waits (Until, Wait, Idle,
 * WaitAround) are loops of Step. The mouse helpers (Take, Aim, Click, Place, PlaceAll) are built
 * from presses and frames through the same scripts. Start must run before anything that steps,
 * since `scripts` and `steps` are null until then.
 */
#include "tests/game/play/LevelPlay.h"

#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/Bonus.h"
#include "game/level/BonusManager.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "tests/support/level/LevelSoundStarts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace corvellan::test
{

using OrvaneEngine::Vector2;

namespace
{

// The data set's first level with blocked pieces: 15 pieces, two blocked.
constexpr const char* PlayedPuzzle = "glass_garden";
// Start keeps one counter for each id from the first to the last, and SoundStarts finds it at the
// id less the first.
constexpr std::uint32_t FirstLevelSound = Mirabel::GameSound::LevelBegin;
constexpr std::uint32_t LastLevelSound = Mirabel::GameSound::ChargePathScore;

} // namespace

const FrameSteps& At60()
{
    // 50 ms over three frames, cycled: about 16.7 ms a frame.
    static const FrameSteps steps{"1/60 s", {17, 16, 17}};
    return steps;
}

const FrameSteps& At30()
{
    // 100 ms over three frames: about 33.3 ms a frame.
    static const FrameSteps steps{"1/30 s", {33, 34, 33}};
    return steps;
}

const FrameSteps& Irregular()
{
    // 254 ms over ten frames, from 3 ms to 61 ms.
    static const FrameSteps steps{"irregular", {17, 40, 9, 33, 16, 61, 25, 17, 3, 33}};
    return steps;
}

const FrameSteps& Slow()
{
    // 400 ms over five frames, 80 ms on average, none above 100 ms.
    static const FrameSteps steps{"slow, irregular", {100, 67, 83, 100, 50}};
    return steps;
}

// The first distance less the lowest: samples at 50, 48 and 55 give 2. No samples give 0.
float TrainWatch::Backward() const
{
    float lowest = samples.empty() ? 0.0f : samples.front().distance;
    for (const Sample& s : samples)
        lowest = std::min(lowest, s.distance);
    return samples.empty() ? 0.0f : samples.front().distance - lowest;
}

// A pair of equal neighbouring distances gives the later sample's seconds, so fewer than two
// samples give nothing.
std::optional<float> TrainWatch::LastStill() const
{
    std::optional<float> last;
    for (std::size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i].distance == samples[i - 1].distance)
            last = samples[i].seconds;
    }
    return last;
}

// `first` is the earliest sample at or after `from`, and `last` is the latest at or before `to`.
// Samples (0, 100), (0.5, 130) and (1, 160) give 60 over [0, 1]. The result is 0 when either is
// missing or they span no time.
float TrainWatch::Speed(float from, float to) const
{
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    for (const Sample& s : samples)
    {
        if (s.seconds >= from && first == nullptr)
            first = &s;
        if (s.seconds <= to)
            last = &s;
    }
    if (first == nullptr || last == nullptr || last->seconds <= first->seconds)
        return 0.0f;
    return (last->distance - first->distance) / (last->seconds - first->seconds);
}

// r = 0.9 gives 8 + 9 + 1 + 3.6 = 21.6. Any r at or below 0 gives 8, and any r at or above 1 gives
// 24.8.
float ArcadePace(float r)
{
    const auto unit = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    return 8.0f + 10.0f * unit(r) + 10.0f * unit(r - 0.8f) + 12.0f * unit(r - 0.6f);
}

struct LevelPlayTest::SoundCount
{
    LevelSoundStarts starts;
};

std::unique_ptr<LevelHarness> LevelPlayTest::level;

void LevelPlayTest::SetUpTestSuite()
{
    LevelHarness::Options options;
    // The data set is the directory two levels above the data pack.
    options.dataSet = std::filesystem::path(CORVELLAN_DATA_PACK).parent_path().parent_path().string();
    options.puzzle = PlayedPuzzle;
    // Every test and row of the suite plays this one harness, each from a fresh logic made by
    // Start.
    level = std::make_unique<LevelHarness>(options);
}

void LevelPlayTest::TearDownTestSuite()
{
    level.reset();
}

void LevelPlayTest::TearDown()
{
    // The lambda captures the ended test's locals by reference, so it must not outlive the test.
    afterFrame = nullptr;
    if (level && scripts)
    {
        // A button left down would swallow the next row's first press.
        scripts->Mouse().Button(0, false);
        scripts->Mouse().Button(1, false);
        // The harness frame is called directly, so the releases are seen but the clock, the sound
        // counters and `afterFrame` stay as they were.
        level->Frame(17);
    }
    scripts.reset();
    sounds.clear();
}

void LevelPlayTest::Start(bool relax, const FrameSteps& frameSteps)
{
    ASSERT_TRUE(level) << "the data set's level did not load";
    // The same release applies between rows of one test, before the logic is replaced.
    if (scripts)
    {
        scripts->Mouse().Button(0, false);
        scripts->Mouse().Button(1, false);
        level->Frame(17);
    }
    level->SetRelax(relax);
    level->MakeLogic();
    steps = &frameSteps;
    nextStep = 0;
    now = 0.0f;
    watched = nullptr;
    watch = TrainWatch{};
    sounds.clear();
    // One counter for each level sound id, in id order.
    for (std::uint32_t id = FirstLevelSound; id <= LastLevelSound; ++id)
        sounds.push_back(std::make_unique<SoundCount>(SoundCount{LevelSoundStarts(level->Sounds(), id)}));
    scripts = std::make_unique<LevelScripts>(
        level->Logic(), level->Engine(),
        [this](std::uint32_t ms) {
            level->Frame(ms);
            now += static_cast<float>(ms) / 1000.0f;
            for (const auto& sound : sounds)
                sound->starts.Check();
            if (watched != nullptr)
            {
                // The watch ends for good once the piece no longer rides.
                if (const std::optional<float> d = Riding(*watched))
                    watch.samples.push_back({now - watchStart, *d});
                else
                    watched = nullptr;
            }
            if (afterFrame)
                afterFrame();
        },
        1e9f);
}

void LevelPlayTest::Step()
{
    const std::vector<std::uint32_t>& ms = steps->milliseconds;
    // The steps cycle: At30 gives 33, 34, 33, 33, 34 and so on. SetSteps restarts the cycle.
    scripts->Step(ms[nextStep++ % ms.size()]);
}

void LevelPlayTest::SetSteps(const FrameSteps& frameSteps)
{
    steps = &frameSteps;
    nextStep = 0;
}

bool LevelPlayTest::Until(const std::function<bool()>& done, float seconds)
{
    const float end = now + seconds;
    // `done` is checked before every frame, so a condition that already holds takes no frame. The
    // last frame may pass `end` by up to one step.
    while (!done())
    {
        if (now >= end)
            return false;
        Step();
    }
    return true;
}

void LevelPlayTest::Wait(float seconds)
{
    const float end = now + seconds;
    // The 0.5 ms allowance absorbs float rounding: Wait(0.1) at 33/34/33 steps takes exactly three
    // frames.
    while (now + 0.0005f < end)
        Step();
}

bool LevelPlayTest::IdleUntil(const std::function<bool()>& done, float seconds)
{
    // The played cycle is saved and resumed where it stood, so idling does not shift its order.
    const FrameSteps* played = steps;
    const std::size_t next = nextStep;
    SetSteps(Slow());
    const bool reached = Until(done, seconds);
    steps = played;
    nextStep = next;
    return reached;
}

void LevelPlayTest::Idle(float seconds)
{
    const float end = now + seconds;
    // The extra second leaves room for the last slow step.
    IdleUntil([&] { return now + 0.0005f >= end; }, seconds + 1.0f);
}

void LevelPlayTest::WaitAround(float seconds, float around)
{
    const float from = now;
    // seconds = 5 and around = 3 give 1 s at the played steps, then 1.6 s at Slow steps, then the
    // rest up to 5 s at the played steps again.
    Wait(std::min(1.0f, seconds));
    Idle(std::max(around - 0.4f - (now - from), 0.0f));
    Wait(std::max(seconds - (now - from), 0.0f));
}

void LevelPlayTest::SkipIntroduction()
{
    // The 10 s cap stops the loop when the introduction never ends.
    while (!Track().IsIntroductionDone() && now < 10.0f)
        scripts->Step(LevelScripts::WaitingFrame);
}

Mirabel::GameLogic& LevelPlayTest::Logic() const
{
    return level->Logic();
}

Mirabel::PuzzleDepository& LevelPlayTest::Track() const
{
    return *level->Logic().GetTrack();
}

Mirabel::Puzzle& LevelPlayTest::Board() const
{
    return *level->Logic().GetBoard();
}

Mirabel::PuzzleElement* LevelPlayTest::Carried() const
{
    return level->Logic().GetLoosePieces()->GetCarriedPiece();
}

Mirabel::PuzzleElement& LevelPlayTest::Piece(std::uint32_t index) const
{
    for (Mirabel::PuzzleElement* piece : level->Logic().GetLoosePieces()->GetPieces())
    {
        if (piece->GetIndex() == index)
            return *piece;
    }
    // Only loose pieces are searched.
    throw std::out_of_range("no loose piece " + std::to_string(index));
}

std::uint32_t LevelPlayTest::SupplyPiece(std::size_t order) const
{
    // at() throws for an order past the supply.
    return level->Logic().GetLoosePieces()->GetPieces().at(order)->GetIndex();
}

std::optional<float> LevelPlayTest::Riding(const Mirabel::PuzzleElement& piece) const
{
    const auto& train = Track().GetTrainPieces();
    for (std::size_t i = 0; i < train.size(); ++i)
    {
        if (train[i] == &piece)
            return Track().GetTrainDistances()[i];
    }
    return std::nullopt;
}

float LevelPlayTest::FreeShare() const
{
    const Mirabel::PuzzleDepository& track = Track();
    const float L = track.GetPathLength();
    const auto& d = track.GetTrainDistances();
    // With L = 1000, five pieces and the pusher at 200: (1000 - 300 - 200) / 1000 = 0.5. A crowded
    // track gives 0, never less.
    const float pusher = track.GetCarriage()->IsVisible() ? track.GetCarriageDistance() : d.empty() ? 0.0f : d.front();
    return std::max(L - 60.0f * static_cast<float>(d.size()) - pusher, 0.0f) / L;
}

bool LevelPlayTest::OffObstacle(const Vector2& point) const
{
    const OrvaneEngine::Model* obstacle = level->Data().obstacle;
    // Without an obstacle, every point counts as off it.
    if (obstacle == nullptr)
        return true;
    // With a margin of half a piece on the track.
    const OrvaneEngine::Vector3& low = obstacle->boundingVolume.worldMin;
    const OrvaneEngine::Vector3& high = obstacle->boundingVolume.worldMax;
    // A margin of 22 on every side of the obstacle's world bounds.
    return point.x < low.x - 22.0f || point.x > high.x + 22.0f || point.y < low.y - 22.0f || point.y > high.y + 22.0f;
}

bool LevelPlayTest::Take(std::uint32_t index, float seconds)
{
    Mirabel::PuzzleElement& piece = Piece(index);
    const float end = now + seconds;
    Vector2 last = piece.GetPosition();
    // The loop runs on level time. Click and RightClick each step two frames, so a failed try also
    // moves time on.
    while (now < end)
    {
        // A press lands a frame later: on a piece that moves less than a
        // quarter of its size a frame.
        const Vector2 at = piece.GetPosition();
        const bool steady = std::hypot(at.x - last.x, at.y - last.y) < 10.0f;
        // `last` is updated on every pass, whether a frame was stepped or a try was made.
        last = at;
        if (Riding(piece) && steady && OffObstacle(at))
        {
            scripts->Mouse().MoveTo(at);
            Click();
            if (Carried() == &piece)
                return true;
            // A different piece in the hand gets a right click before the next try.
            if (Carried() != nullptr)
                RightClick();
        }
        else
        {
            Step();
        }
    }
    return false;
}

void LevelPlayTest::Aim(Vector2 shift)
{
    const Mirabel::PuzzleElement* piece = Carried();
    if (piece == nullptr)
        return;
    const Vector2 place = Board().PlacePoint(piece->GetIndex());
    const Vector2& offset = Track().GetGrabOffset();
    // The grab offset is taken off the cursor, so the carried piece lands on its place point.
    scripts->Mouse().MoveTo(Vector2(place.x - offset.x + shift.x, place.y - offset.y + shift.y));
}

void LevelPlayTest::Click()
{
    scripts->Mouse().Button(0, true);
    Step();
    scripts->Mouse().Button(0, false);
    Step();
}

void LevelPlayTest::Press(bool down)
{
    scripts->Mouse().Button(0, down);
}

void LevelPlayTest::MoveTo(const Vector2& point)
{
    scripts->Mouse().MoveTo(point);
}

void LevelPlayTest::RightClick()
{
    scripts->Mouse().Button(1, true);
    Step();
    scripts->Mouse().Button(1, false);
    Step();
}

bool LevelPlayTest::Place(std::uint32_t index, float seconds)
{
    if (!Take(index, seconds))
        return false;
    Aim();
    // This frame lets the cursor move be seen before the press.
    Step();
    Click();
    // Success needs an empty hand and the loose piece no longer shown.
    return Carried() == nullptr && !Piece(index).IsVisible();
}

bool LevelPlayTest::Free(const Mirabel::PuzzleElement& piece, bool any) const
{
    const std::uint32_t index = piece.GetIndex();
    // The spare piece is the last of the supply.
    const std::uint32_t spare = SupplyPiece(level->Logic().GetLoosePieces()->GetPieces().size() - 1);
    return (any || (index != spare && level->Logic().GetBonuses()->FindBonus(index) == nullptr)) &&
           Board().GetPlaces()[index]->GetState() == Mirabel::PlaceState::Normal && OffObstacle(piece.GetPosition());
}

bool LevelPlayTest::PlaceAll(float seconds)
{
    const float end = now + seconds;
    // Each PlaceForemost steps at least one frame, so this loop always reaches `end`.
    while (!Board().AreAllPlaced() && now < end)
        PlaceForemost();
    return Board().AreAllPlaced();
}

void LevelPlayTest::PlaceForemost()
{
    const std::int64_t index = ForemostFree(true);
    if (index < 0)
    {
        Step();
        return;
    }
    if (!Place(static_cast<std::uint32_t>(index), 2.0f) && Carried() != nullptr)
    {
        // A magnet glides it in by itself.
        Aim();
        Until([&] { return Carried() == nullptr; }, 1.5f);
    }
}

std::int64_t LevelPlayTest::HindmostFree(const Mirabel::PuzzleElement* besides) const
{
    // The train runs from back to front, so the first match is the hindmost. ForemostFree walks
    // the same list backwards.
    for (const Mirabel::PuzzleElement* piece : Track().GetTrainPieces())
    {
        if (piece != besides && Free(*piece))
            return piece->GetIndex();
    }
    return -1;
}

std::int64_t LevelPlayTest::ForemostFree(bool any) const
{
    const auto& train = Track().GetTrainPieces();
    for (std::size_t i = train.size(); i-- > 0;)
    {
        if (Free(*train[i], any))
            return train[i]->GetIndex();
    }
    return -1;
}

float LevelPlayTest::Pace(float& share)
{
    // The last train entry is the front piece.
    const Mirabel::PuzzleElement& front = *Track().GetTrainPieces().back();
    Watch(front);
    Wait(0.5f);
    share = FreeShare();
    Wait(0.5f);
    // Speed is taken over both half-second waits, from 0 to 1 s of the watch.
    return watch.Speed(0.0f, 1.0f);
}

void LevelPlayTest::GiveBonus(std::uint32_t index, Mirabel::BonusKind kind)
{
    Mirabel::BonusManager& bonuses = *level->Logic().GetBonuses();
    const std::uint32_t spare = SupplyPiece(level->Logic().GetLoosePieces()->GetPieces().size() - 1);
    ASSERT_NE(spare, index) << "the spare piece takes the trial draws";
    // Each seed is tried on the spare piece, and that trial bonus is set vanishing. A matching
    // seed is set again, so the real draw repeats it, and the assert below checks that it did.
    for (std::uint32_t seed = 1; seed < 1000; ++seed)
    {
        OrvaneEngine::SeedRandom(seed);
        bonuses.CreateBonus(spare, Vector2(0, 0));
        Mirabel::Bonus& trial = *bonuses.GetBonuses().back();
        trial.StartVanish();
        if (trial.GetKind() != kind)
            continue;
        OrvaneEngine::SeedRandom(seed);
        bonuses.CreateBonus(index, Board().PlacePoint(index));
        ASSERT_EQ(bonuses.GetBonuses().back()->GetKind(), kind);
        return;
    }
    FAIL() << "no draw gave a bonus of kind " << Mirabel::BonusKindOf(kind).model;
}

void LevelPlayTest::Watch(const Mirabel::PuzzleElement& piece)
{
    watched = &piece;
    watchStart = now;
    watch = TrainWatch{};
    // The first sample is at 0 s, and later ones come from the frame callback.
    if (const std::optional<float> d = Riding(piece))
        watch.samples.push_back({0.0f, *d});
}

const std::vector<std::u16string>& LevelPlayTest::Texts() const
{
    return scripts->Run().texts;
}

std::uint32_t LevelPlayTest::SoundStarts(std::uint32_t id) const
{
    // Ids outside the counted span read as 0.
    if (id < FirstLevelSound || id > LastLevelSound)
        return 0;
    return sounds[id - FirstLevelSound]->starts.starts;
}

} // namespace corvellan::test
