#pragma once
// The rules of a level as the player meets them: the real level of the built
// data set, loaded once for each suite, played afresh for each row of a
// table through real mouse events at real frame steps. Each file's suite is
// this fixture under the file's name (`using ComboTest = LevelPlayTest;`), so
// that a failing test's name says where it lives. What a row checks is
// what the player sees: the train on the track, the score, the floating
// texts, the piece in the hand and its place on the board, the cursor and the
// sounds.

#include "engine/core/Vector2.h"
#include "game/data/BonusKinds.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Mirabel
{
class Puzzle;
class PuzzleDepository;
class PuzzleElement;
} // namespace Mirabel

namespace corvellan::test
{

// The frame steps a player's machine may run at, taken in turn.
struct FrameSteps
{
    const char* name;
    std::vector<std::uint32_t> milliseconds;
};
const FrameSteps& At60();
const FrameSteps& At30();
const FrameSteps& Irregular();
// A slow machine's irregular steps, up to the 0.1 s the engine allows.
const FrameSteps& Slow();

// How one piece rode the track from a moment on: its distance each frame.
struct TrainWatch
{
    // Seconds after the moment, and the distance then (while it rides).
    struct Sample
    {
        float seconds;
        float distance;
    };
    std::vector<Sample> samples;

    // The furthest it went back behind where it was at the moment.
    float Backward() const;
    // The last moment it stood still between two frames, or nothing.
    std::optional<float> LastStill() const;
    // Its speed over the seconds [from, to], units a second.
    float Speed(float from, float to) const;
};

// The arcade train's pace, rush and fast-forward aside, at a free share r of
// the track: 8, then 10 r, 10 (r - 0.8) and 12 (r - 0.6), each share
// counted from 0 to 1.
float ArcadePace(float r);

class LevelPlayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // A fresh level in that mode (dealt as every row's is), played at those
    // steps. Every text shown from now on is kept.
    void Start(bool relax, const FrameSteps& steps);
    // One frame at the next step.
    void Step();
    // The steps from now on.
    void SetSteps(const FrameSteps& steps);
    // Frames until `done` holds; false when `seconds` of level time passed first.
    bool Until(const std::function<bool()>& done, float seconds);
    void Wait(float seconds);
    // The same at Slow steps, for waits where nothing is watched.
    bool IdleUntil(const std::function<bool()>& done, float seconds);
    void Idle(float seconds);
    // `seconds` in all, at Slow steps from 1 s on until 0.4 s before
    // `around`: a train standing still until then has nothing to show.
    void WaitAround(float seconds, float around);
    // Frames of 0.1 s until the arcade introduction is over (a slow machine's step).
    void SkipIntroduction();
    // Level seconds since Start.
    float Now() const { return now; }

    Mirabel::GameLogic& Logic() const;
    Mirabel::PuzzleDepository& Track() const;
    Mirabel::Puzzle& Board() const;
    LevelHarness& Level() const { return *level; }
    Mirabel::PuzzleElement* Carried() const;
    // The loose piece of that index.
    Mirabel::PuzzleElement& Piece(std::uint32_t index) const;
    // The piece that will ride the track in that place of the supply.
    std::uint32_t SupplyPiece(std::size_t order) const;
    // Whether the piece rides the train, and its distance.
    std::optional<float> Riding(const Mirabel::PuzzleElement& piece) const;
    // The share of the arcade track left empty ahead of the train, as the
    // player sees it: the length less 60 for every piece riding and the
    // stretch behind the train's pusher (the carriage, else its back piece).
    float FreeShare() const;
    // Whether a press at the point reaches a piece rather than the obstacle.
    bool OffObstacle(const OrvaneEngine::Vector2& point) const;

    // The piece, once it rides the train where a press reaches it, taken
    // (pressed and released); false when that did not happen in time.
    bool Take(std::uint32_t index, float seconds = 30.0f);
    // The cursor where the carried piece lies `shift` off its place.
    void Aim(OrvaneEngine::Vector2 shift = OrvaneEngine::Vector2(0, 0));
    // The left button pressed for one frame and released for the next.
    void Click();
    // The left button pressed or released, seen by the next frame.
    void Press(bool down);
    // The cursor to a point of the screen.
    void MoveTo(const OrvaneEngine::Vector2& point);
    // The right button.
    void RightClick();
    // Takes the piece and drops it on its place.
    bool Place(std::uint32_t index, float seconds = 30.0f);
    // Every piece as it comes, the one nearest the hole first, a blocked one
    // once it has opened; false when not all were placed in time.
    bool PlaceAll(float seconds);
    // The foremost piece a press reaches placed, or a frame when none rides.
    void PlaceForemost();
    // The hindmost riding piece a press reaches, of a normal place, without
    // a bonus, and neither the spare piece nor `besides`; -1 when none.
    std::int64_t HindmostFree(const Mirabel::PuzzleElement* besides = nullptr) const;
    // The same, foremost; with `any`, the spare piece and those with a bonus too.
    std::int64_t ForemostFree(bool any = false) const;
    // The train's front piece over the next second: its pace, and the free
    // share of the track halfway through.
    float Pace(float& share);

    // A bonus of that type on the piece, drawn by the level's own bonus
    // manager: draws go to the spare piece (the last of the supply) until one
    // comes out of that type, and the same draw is then made for the piece.
    void GiveBonus(std::uint32_t index, Mirabel::BonusKind kind);

    // Watches the piece from now on (until it leaves the track).
    void Watch(const Mirabel::PuzzleElement& piece);
    const TrainWatch& Watched() const { return watch; }

    // Texts shown since Start, their lines joined by "\n".
    const std::vector<std::u16string>& Texts() const;
    // The starts of a level sound since Start.
    std::uint32_t SoundStarts(std::uint32_t id) const;

    // Called after every frame, while set.
    std::function<void()> afterFrame;

private:
    bool Free(const Mirabel::PuzzleElement& piece, bool any = false) const;

    static std::unique_ptr<LevelHarness> level;
    std::unique_ptr<LevelScripts> scripts;
    const FrameSteps* steps = nullptr;
    std::size_t nextStep = 0;
    float now = 0.0f;
    TrainWatch watch;
    const Mirabel::PuzzleElement* watched = nullptr;
    float watchStart = 0.0f;
    struct SoundCount;
    std::vector<std::unique_ptr<SoundCount>> sounds;
};

} // namespace corvellan::test
