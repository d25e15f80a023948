/*
 * Adds common player flows to a GameRun as named steps: the first start, the main menu, the map,
 * levels, the totem game, the endings. Each method only queues steps, so methods must be called in
 * play order before Play, and the steps then run in that order. Level wins and losses run inside a
 * single act through LevelScripts, which drive frames with GameRun::Frame. aimedCell and
 * pressedCell carry the totem game's click state from one check of its step to the next, and
 * introductionSeen records whether the introduction appeared.
 */
#include "tests/support/game/PlayerSteps.h"

#include "framework/GameLogicBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/GameLogic.h"
#include "game/level/MiniGame.h"
#include "game/level/MiniGameCell.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIGameLogicWindow.h"
#include "game/menus/GUIGameOverWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUILevelCompleteWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIWelcomeWindow.h"

#include <stdexcept>
#include <utility>

namespace corvellan::test
{

PlayerSteps::PlayerSteps(GameRun& run_) : run(run_)
{
}

// Throws std::bad_cast if the start screen is of another class, and logic_error through Game()
// when there is no game.
Mirabel::GUIStartGameLogicWindow& PlayerSteps::Map() const
{
    return dynamic_cast<Mirabel::GUIStartGameLogicWindow&>(*Game().startGameLogicWindow);
}

// The map accepts START only when it is settled, its start control is visible, and its totem game
// is absent, not running, or completed.
bool PlayerSteps::MapWaits() const
{
    const Mirabel::MiniGame* totem = Map().miniGame.get();
    return ExposedGame::IsSettled(Game().startGameLogicWindow) && Map().startControl->IsVisible() &&
           (totem == nullptr || !totem->running || totem->completed);
}

Mirabel::GameLogic& PlayerSteps::Level() const
{
    auto* logic = dynamic_cast<Mirabel::GameLogic*>(Game().gameLogic.get());
    if (logic == nullptr)
        throw std::runtime_error("no level is running");
    return *logic;
}

void PlayerSteps::Click(const Mirabel::GUIControl& control) const
{
    run.Click(*control.widget);
}

// button is an index into the main menu's controls, such as GUIMainMenuWindow::Start.
void PlayerSteps::PressMainMenu(std::uint32_t button) const
{
    Click(ExposedGame::As<Mirabel::GUIMainMenuWindow>(Game().mainMenuWindow).GetControl(button));
}

// Three steps: type the name, press Return once the field matches, then run atMainMenu at the
// settled main menu.
void PlayerSteps::FirstStart(const std::string& name, std::function<void()> atMainMenu)
{
    // The typed characters reach the field one a frame; ENTER counts only
    // once the field holds a name.
    run.Then(
           "welcome screen open", [this] { return ExposedGame::IsSettled(Game().welcomeWindow); },
           [this, name] { run.Type(name); })
        .Then(
            "name typed",
            [this, name] {
                const auto& welcome = ExposedGame::As<Mirabel::GUIWelcomeWindow>(Game().welcomeWindow);
                // The name is widened a byte at a time, so the comparison matches names made of
                // ASCII characters.
                return welcome.entry.Name() == std::u16string(name.begin(), name.end());
            },
            [this] { run.Key("Return"); })
        .Then(
            "main menu open", [this] { return ExposedGame::IsSettled(Game().mainMenuWindow); }, std::move(atMainMenu));
}

// The Repeat ends when the map is settled; until then it clicks the introduction's continue only
// while the introduction is settled, which also records that it was seen.
void PlayerSteps::StartFromMainMenu(std::function<void()> atMap)
{
    run.Then(
           "main menu open for START", [this] { return ExposedGame::IsSettled(Game().mainMenuWindow); },
           [this] { PressMainMenu(Mirabel::GUIMainMenuWindow::Start); })
        // The introduction comes on the first start only, a page a press.
        .Repeat(
            "introduction passed or map open", [this] { return ExposedGame::IsSettled(Game().startGameLogicWindow); },
            [this] {
                if (!ExposedGame::IsSettled(Game().introductionWindow))
                    return;
                introductionSeen = true;
                Click(*Game().introductionWindow->continueControl);
            });
    StartOnMap("map open for its start", std::move(atMap));
}

// atMap runs before the start click, while the map is still waiting.
void PlayerSteps::StartOnMap(const std::string& name, std::function<void()> atMap)
{
    run.Then(
        name, [this] { return MapWaits(); },
        [this, atMap = std::move(atMap)] {
            if (atMap)
                atMap();
            Click(*Map().startControl);
        });
}

// Requiring levelsMade >= made keeps a level made earlier from counting even if its title is
// shown; for example, made = 2 waits for the second level ever made. Meanwhile the Repeat clicks
// through the tutorial, or presses START again if the map is waiting.
void PlayerSteps::PlayFromMap(const std::string& name, const std::u16string& title, std::uint32_t made,
                              std::function<void()> atLevel)
{
    run.Repeat(
        name, [this, title, made] { return Game().levelsMade >= made && LevelShown(title); },
        [this] {
            if (ExposedGame::IsSettled(Game().tutorialWindow))
                Click(*Game().tutorialWindow->continueControl);
            else if (MapWaits())
                Click(*Map().startControl);
        });
    // atLevel is a separate step that is always ready, so it runs on the next idle once the level
    // is shown.
    if (atLevel)
        run.Then(
            name + ", then acted on", [] { return true; }, std::move(atLevel));
}

void PlayerSteps::PassTutorial()
{
    run.Then(
        "tutorial open", [this] { return ExposedGame::IsSettled(Game().tutorialWindow); },
        [this] { Click(*Game().tutorialWindow->continueControl); });
}

// The level panel must be shown and fully faded in (alpha above 0.999), the logic must be Running,
// and a non-empty title must have been queued in the last frame.
bool PlayerSteps::LevelShown(const std::u16string& title) const
{
    const auto* panel = dynamic_cast<const Mirabel::GUIGameLogicWindow*>(Game().gameLogicWindow.get());
    return panel != nullptr && panel->shown && panel->color.a > 0.999f && Game().gameLogic &&
           Game().gameLogic->GetState() == GameFramework::GameLogicBase::Running && (title.empty() || run.Shows(title));
}

void PlayerSteps::WaitForLevel(const std::u16string& title, std::function<void()> act)
{
    run.Then(
        "level shown", [this, title] { return LevelShown(title); }, std::move(act));
}

// The step is always ready; the script runs the level's frames itself through run.Frame inside the
// act. seen is captured by reference and must outlive Play.
void PlayerSteps::WinLevel(LevelRun& seen)
{
    run.Then(
        "level won", [] { return true; },
        [this, &seen] {
            LevelScripts scripts(
                Level(), run.Engine(), [this](std::uint32_t ms) { run.Frame(ms); }, LevelTimeLimit);
            seen = scripts.Win();
            if (!seen.reached)
                throw std::runtime_error("the level script did not win the level");
        });
}

void PlayerSteps::ContinueAfterLevel(std::function<void()> atScreen)
{
    run.Then(
        "level complete open", [this] { return ExposedGame::IsSettled(Game().levelCompleteWindow); },
        [this, atScreen] {
            if (atScreen)
                atScreen();
            // The screen is cast to the game's own class to reach its continue control.
            const auto& screen = dynamic_cast<const Mirabel::GUILevelCompleteWindow&>(*Game().levelCompleteWindow);
            Click(*screen.continueControl);
        });
}

// Ready once the totem game is running and neither completed nor solved, so act sees the first
// turn still open.
void PlayerSteps::WaitForTotemTurn(std::function<void()> act)
{
    run.Then(
        "totem game waiting for its first turn",
        [this] {
            if (!ExposedGame::IsSettled(Game().startGameLogicWindow) || !Map().miniGame)
                return false;
            const Mirabel::MiniGame& game = *Map().miniGame;
            return game.running && !game.completed && !game.solved;
        },
        std::move(act));
}

// One step, checked on every idle, moves through three states: a pressed cell is released, an
// aimed cell that takes input is pressed, and otherwise the next cell that needs a turn is aimed
// at. The step ends once the puzzle is solved.
void PlayerSteps::SolveTotem()
{
    // A turn takes three frames: the pointer onto the cell (it takes input
    // only while hovered), the button down, the button up.
    run.Then("totem game solved",
             [this] {
                 if (!ExposedGame::IsSettled(Game().startGameLogicWindow) || !Map().miniGame)
                     return false;
                 Mirabel::MiniGame& totem = *Map().miniGame;
                 if (totem.solved)
                     return true;
                 const auto& cells = totem.GetCells();
                 if (pressedCell >= 0)
                 {
                     run.Mouse().Button(0, false);
                     pressedCell = -1;
                     return false;
                 }
                 // The index is checked against the current cell count before the cell is used.
                 if (aimedCell >= 0 && static_cast<std::size_t>(aimedCell) < cells.size() &&
                     cells[static_cast<std::size_t>(aimedCell)]->InputPossible())
                 {
                     run.Mouse().Button(0, true);
                     pressedCell = std::exchange(aimedCell, -1);
                     return false;
                 }
                 aimedCell = -1;
                 for (std::size_t i = 0; i < cells.size(); ++i)
                 {
                     const Mirabel::MiniGameCell& cell = *cells[i];
                     // A cell is aimed at only if it is flipped, its shown state matches its flip
                     // state, it has no scramble flips left, and it is active.
                     if (cell.flipState == 0 || cell.shownState != cell.flipState || cell.scrambleFlipsLeft != 0 ||
                         !cell.active)
                         continue;
                     // Off the centre across: a turn about x; along: about y.
                     const float quarter = cell.cellSize.x / 4.0f;
                     // With cellSize.x 80 and centre (200,100), an odd flipState aims at (200,120)
                     // and an even one at (220,100).
                     const bool aboutX = (cell.flipState & 1u) != 0;
                     run.Mouse().MoveTo(OrvaneEngine::Vector2(cell.centre.x + (aboutX ? 0.0f : quarter),
                                                              cell.centre.y + (aboutX ? quarter : 0.0f)));
                     aimedCell = static_cast<std::int32_t>(i);
                     break;
                 }
                 return false;
             })
        // The play stays built until the map closes; its closing sequence ends it.
        .Then("totem game over", [this] { return Map().miniGame->completed; });
}

// The Repeat presses continue on the game-complete screen whenever it is settled, until the high
// scores screen settles; the next step then presses OK there.
void PlayerSteps::PassEnding()
{
    run.Repeat(
           "game complete passed", [this] { return ExposedGame::IsSettled(Game().highScoresWindow); },
           [this] {
               if (ExposedGame::IsSettled(Game().gameCompleteWindow))
                   Press(Game().gameCompleteWindow, &Mirabel::GUIGameCompleteWindow::continueControl);
           })
        .Then(
            "high scores open after the game", [this] { return ExposedGame::IsSettled(Game().highScoresWindow); },
            [this] { Press(Game().highScoresWindow, &Mirabel::GUIHighScoresWindow::okControl); });
}

// Frames are stepped until some train piece's place is Normal. Within a frame the last such piece
// in track order is taken. placedOne is false when no open place was found or placing failed; the
// right button is released at the end.
void PlayerSteps::LoseAfterOnePiece(LevelRun& lost, bool& placedOne)
{
    run.Then(
        "level lost after one piece", [] { return true; },
        [this, &lost, &placedOne] {
            LevelScripts scripts(
                Level(), run.Engine(), [this](std::uint32_t ms) { run.Frame(ms); }, LevelTimeLimit);
            // A piece whose place is open: a blocked one cannot be placed yet.
            const Mirabel::GameLogic& level = Level();
            std::int64_t open = -1;
            while (open < 0 && scripts.Step(LevelScripts::WaitingFrame))
                for (const Mirabel::PuzzleElement* piece : level.GetTrack()->GetTrainPieces())
                    if (level.GetBoard()->GetPlaces()[piece->GetIndex()]->GetState() == Mirabel::PlaceState::Normal)
                        open = piece->GetIndex();
            placedOne = open >= 0 && scripts.Place(static_cast<std::uint32_t>(open));
            lost = scripts.Lose();
            scripts.Mouse().Button(1, false);
        });
}

// atHighScores runs before OK is pressed, while the high scores screen is settled.
void PlayerSteps::PassGameOver(std::function<void()> atHighScores)
{
    run.Then(
           "game over open", [this] { return ExposedGame::IsSettled(Game().gameOverWindow); },
           [this] { Press(Game().gameOverWindow, &Mirabel::GUIGameOverWindow::continueControl); })
        .Then(
            "high scores open after the lost game", [this] { return ExposedGame::IsSettled(Game().highScoresWindow); },
            [this, atHighScores = std::move(atHighScores)] {
                if (atHighScores)
                    atHighScores();
                Press(Game().highScoresWindow, &Mirabel::GUIHighScoresWindow::okControl);
            });
}

// The second level is waited for with made = 2, so the first level, which was also made from the
// map, cannot satisfy that wait.
void PlayerSteps::PlayTwoShortStages(const std::string& name, LevelRun& first, LevelRun& second)
{
    FirstStart(name);
    StartFromMainMenu();
    PassTutorial();
    WaitForLevel(u"1-1");
    WinLevel(first);
    ContinueAfterLevel();
    SolveTotem();
    PlayFromMap("second stage's level from the map", u"2-1", 2);
    WinLevel(second);
    ContinueAfterLevel();
    SolveTotem();
}

} // namespace corvellan::test
