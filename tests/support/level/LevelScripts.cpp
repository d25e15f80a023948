/*
 * Plays a running level through queued mouse events. LevelMouse converts GUI points to window
 * pixels and pushes motion and button events through the win32 testing hooks, remembering the last
 * pixel for button events. LevelScripts runs frames only through Step, which calls the harness's
 * frame callback, records new floating texts and state changes into a LevelRun, and counts level
 * time against limitSeconds. Take, Place, Win and Lose are built from Step, Click, TakeFromTrain
 * and DropOnPlace; each queues input, runs a Step so the input is seen, and then checks the logic.
 * Each of them stops once Step reports the time is spent.
 */
#include "tests/support/level/LevelScripts.h"

#include "engine/Engine.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/BonusManager.h"
#include "game/level/Carriage.h"
#include "game/level/GUIGameLogicText.h"
#include "game/level/GUIGameLogicTextManager.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "platform/win32/testing/EventPush.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvellan::test
{

using OrvaneEngine::Vector2;

// The window handle is read once here and used for every event pushed.
LevelMouse::LevelMouse(OrvaneEngine::Engine& engine_) : engine(engine_), window(engine_.window->handle)
{
}

// Example: on a 1024 x 768 window, GUI point (400, 300) gives x = lround(400 * 1024 / 800) = 512
// and row = 767 - lround(300 * 768 / 600) = 383; rows count downwards while GUI y goes up.
void LevelMouse::MoveTo(const Vector2& point)
{
    const float width = static_cast<float>(engine.window->width);
    const float height = static_cast<float>(engine.window->height);
    auto x = static_cast<std::int32_t>(std::lround(point.x * width / engine.guiManager->GetScreenWidth()));
    auto row = static_cast<std::int32_t>(height) - 1 -
               static_cast<std::int32_t>(std::lround(point.y * height / engine.guiManager->GetScreenHeight()));
    // A fullscreen mode smaller than the desktop is shown scaled onto it.
    if (!win32::testing::ClientToEventPoint(window, x, row))
        throw std::runtime_error("level script: the window shows no picture");
    // The relative motion is measured from the last pushed point, which is (0, 0) before the first
    // move.
    if (!win32::testing::PushMouseMotion(window, x, row, x - lastX, row - lastRow))
        throw std::runtime_error("level script: the mouse motion was not queued");
    lastX = x;
    lastRow = row;
}

void LevelMouse::Button(std::uint32_t button, bool down)
{
    // Pressed at the last moved-to pixel; MoveTo must come first for the press to land where
    // intended.
    if (!win32::testing::PushMouseButton(window, button, down, lastX, lastRow))
        throw std::runtime_error("level script: the mouse button was not queued");
}

LevelScripts::LevelScripts(Mirabel::GameLogic& logic_, OrvaneEngine::Engine& engine_, LevelFrame frame_,
                           float limitSeconds_)
    : logic(logic_), frame(std::move(frame_)), limitSeconds(limitSeconds_), mouse(engine_)
{
    // The states list always begins with the state at script creation.
    run.states.push_back(logic.GetState());
}

bool LevelScripts::TimeLeft() const
{
    // Counts only the time stepped through this script, not the harness clock.
    return run.seconds < limitSeconds;
}

bool LevelScripts::Step(std::uint32_t milliseconds)
{
    frame(milliseconds);
    ++run.frames;
    // Example: one acting frame adds 0.017 s, so 60 of them add about 1.02 s.
    run.seconds += static_cast<float>(milliseconds) / 1000.0f;
    // Texts are told apart by object address: one still alive from the last frame is not recorded
    // again.
    std::vector<const void*> now;
    for (const auto& text : logic.GetTextManager()->GetTexts())
    {
        now.push_back(text.get());
        if (std::find(liveTexts.begin(), liveTexts.end(), text.get()) == liveTexts.end())
        {
            std::u16string whole;
            for (const std::u16string& line : text->GetLines())
                whole += (whole.empty() ? u"" : u"\n") + line;
            run.texts.push_back(whole);
        }
    }
    liveTexts = std::move(now);
    // Only changes are appended, so a state held for many frames appears once.
    if (run.states.back() != logic.GetState())
        run.states.push_back(logic.GetState());
    // The frame has already run when this returns false.
    return TimeLeft();
}

bool LevelScripts::WaitFrames(std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (!Step(ActingFrame))
            return false;
    }
    return true;
}

void LevelScripts::WaitForIntroduction()
{
    // The loop body is empty; Step in the condition runs the 0.1 s frames.
    while (!logic.GetTrack()->IsIntroductionDone() && Step(WaitingFrame))
    {
    }
}

void LevelScripts::IdleUntilTrainStands()
{
    std::vector<float> before;
    while (Step(WaitingFrame))
    {
        const std::vector<float>& now = logic.GetTrack()->GetTrainDistances();
        // Standing means identical, non-empty distances over two waiting frames 0.1 s apart, with
        // the carriage visible.
        if (!now.empty() && now == before && logic.GetTrack()->GetCarriage()->IsVisible())
            return;
        before = now;
    }
}

// Returns an index into the train, not a piece index, or -1 when no piece's place is Normal.
// Example: with train indices 2, 1, 0 checked from the back, where 2's place is not Normal, 1 has
// no bonus and 0 has one, it returns 0; without that bonus it returns 1.
std::int32_t LevelScripts::ChoosePiece() const
{
    const auto& train = logic.GetTrack()->GetTrainPieces();
    const auto& places = logic.GetBoard()->GetPlaces();
    std::int32_t front = -1;
    for (std::size_t i = train.size(); i-- > 0;)
    {
        const std::uint32_t index = train[i]->GetIndex();
        if (places[index]->GetState() != Mirabel::PlaceState::Normal)
            continue;
        if (logic.GetBonuses()->FindBonus(index) != nullptr)
            return static_cast<std::int32_t>(i);
        if (front < 0)
            front = static_cast<std::int32_t>(i);
    }
    return front;
}

// If the time runs out after the press, it returns false with the button still down.
bool LevelScripts::Click(std::uint32_t button)
{
    mouse.Button(button, true);
    if (!Step(ActingFrame))
        return false;
    mouse.Button(button, false);
    return Step(ActingFrame);
}

bool LevelScripts::TakeFromTrain(Mirabel::PuzzleElement& piece)
{
    mouse.MoveTo(piece.GetPosition());
    // Success means the clicked piece is now the one carried, not just that the click ran.
    return Click(0) && logic.GetLoosePieces()->GetCarriedPiece() == &piece;
}

bool LevelScripts::DropOnPlace(Mirabel::PuzzleElement& piece)
{
    const Vector2 place = logic.GetBoard()->PlacePoint(piece.GetIndex());
    const Vector2& offset = logic.GetTrack()->GetGrabOffset();
    mouse.MoveTo(Vector2(place.x - offset.x, place.y - offset.y));
    // The move frame runs before checking visibility; if the piece is no longer visible after it,
    // no click is made.
    if (!Step(ActingFrame))
        return false;
    if (piece.IsVisible() && !Click(0))
        return false;
    if (logic.GetLoosePieces()->GetCarriedPiece() != &piece)
        return true;
    // Not placed after all: back to the track with the right button.
    Click(1);
    return false;
}

bool LevelScripts::PlaceOnePiece()
{
    const std::int32_t chosen = ChoosePiece();
    // With no eligible piece it only waits one acting frame.
    if (chosen < 0)
        return Step(ActingFrame);
    Mirabel::PuzzleElement* piece = logic.GetTrack()->GetTrainPieces()[static_cast<std::size_t>(chosen)];
    return TakeFromTrain(*piece) && DropOnPlace(*piece);
}

bool LevelScripts::Take(std::uint32_t pieceIndex)
{
    while (TimeLeft())
    {
        Mirabel::PuzzleElement* found = nullptr;
        for (Mirabel::PuzzleElement* piece : logic.GetTrack()->GetTrainPieces())
        {
            if (piece->GetIndex() == pieceIndex)
                found = piece;
        }
        // While the piece is missing, an acting frame runs and the loop polls again; a failed take
        // is retried as long as time is left. If the train holds that index twice, the last match
        // is taken.
        if (found != nullptr ? TakeFromTrain(*found) : !Step(ActingFrame))
            return found != nullptr;
    }
    return false;
}

Mirabel::PuzzleElement* LevelScripts::TakeFrontPiece()
{
    // A reference to the logic's own vector, so it reflects changes made during the Steps below.
    const auto& train = logic.GetTrack()->GetTrainPieces();
    while (train.empty())
    {
        if (!Step(WaitingFrame))
            return nullptr;
    }
    // train.back() is taken as the front piece.
    return Take(train.back()->GetIndex()) ? logic.GetLoosePieces()->GetCarriedPiece() : nullptr;
}

bool LevelScripts::Place(std::uint32_t pieceIndex)
{
    while (TimeLeft())
    {
        // Each failed drop is right-clicked back to the track, so the piece must be taken again.
        if (!Take(pieceIndex))
            return false;
        Mirabel::PuzzleElement* piece = logic.GetLoosePieces()->GetCarriedPiece();
        if (DropOnPlace(*piece))
            return true;
    }
    return false;
}

LevelRun LevelScripts::Win()
{
    if (logic.IsRelax())
        IdleUntilTrainStands();
    else
        WaitForIntroduction();
    // Placement starts only once the bonus list is non-empty.
    while (logic.GetBonuses()->GetBonuses().empty() && Step(WaitingFrame))
    {
    }
    while (TimeLeft() && logic.GetState() != Mirabel::GameLogic::Won)
    {
        // Once every piece is placed, it just runs frames until the state turns Won.
        if (logic.GetBoard()->AreAllPlaced())
            Step(ActingFrame);
        else
            PlaceOnePiece();
    }
    run.reached = logic.GetState() == Mirabel::GameLogic::Won;
    return run;
}

LevelRun LevelScripts::Lose()
{
    WaitForIntroduction();
    // The right button is held and never released.
    mouse.Button(1, true);
    while (logic.GetState() != Mirabel::GameLogic::Lost && Step(ActingFrame))
    {
    }
    run.reached = logic.GetState() == Mirabel::GameLogic::Lost;
    return run;
}

} // namespace corvellan::test
