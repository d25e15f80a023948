/*
 * Builds a playable level on the shared engine fixture and steps it frame by frame. The
 * constructor either writes the level's data with LevelData or points the fixture at a built data
 * set. It installs the fake clock before the engine starts, then creates the sound controller,
 * profile manager, cursor, game data and level data, and MakeLogic hands all of them to a new
 * GameLogic. Frame advances the shared clock and runs the engine, the sounds, the logic and the
 * engine frame in that order. The destructor drops the logic first, because it holds pointers to
 * every other member, and stops the fixture last.
 */
#include "tests/support/level/LevelHarness.h"

#include "engine/Engine.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "framework/ProfileBase.h"
#include "framework/SoundController.h"
#include "game/data/GameData.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameMode.h"
#include "game/data/ProfileManager.h"
#include "game/level/GameLogic.h"
#include "game/menus/GUIGameCursor.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"

namespace corvellan::test
{
namespace
{

// The level's language texts, each with something to find in a test.
const struct
{
    // Language key given to the GUI text manager's SetText when no built data set is used.
    const char* key;
    const char16_t* text;
} LevelTexts[] = {
    {"GAME_LOGIC_COMBO", u"Combo x%COMBO%"},      {"GAME_LOGIC_BLOCKED_ELEMENT", u"Blocked"},
    {"GAME_LOGIC_BONUS_MAGNET", u"Magnet"},       {"GAME_LOGIC_BONUS_PAUSE", u"Pause"},
    {"GAME_LOGIC_BONUS_ROLL_BACK", u"Roll back"}, {"GAME_LOGIC_BONUS_TIP", u"Tip"},
};

} // namespace

// Default options: arcade mode, seed 1 and the data LevelData writes.
LevelHarness::LevelHarness() : LevelHarness(Options{})
{
}

LevelHarness::LevelHarness(const Options& options_) : fixture(EngineFixture::Options{true}), options(options_)
{
    // An empty dataSet selects the written data; otherwise texts, sounds and the puzzle name all
    // come from the built set and options.puzzle.
    const bool builtSet = !options.dataSet.empty();
    if (builtSet)
    {
        // Set before fixture.Start, so the engine starts on the built set's root with Data as its
        // pack folder.
        fixture.settings.rootFolder = options.dataSet;
        fixture.settings.packFolder = "Data";
    }
    else
        LevelData::Write(fixture.folder.Path(), options.data);
    // The hook is set before Start, so the engine's first reading of the clock is already the fake
    // value, 100000 ms at first.
    win32::testing::SetFakeMilliseconds(clock);
    fixture.Start();
    OrvaneEngine::Engine& engine = *fixture.engine;
    // Fixes the GUI screen at 800 x 600, the size LevelMouse scales GUI points from.
    engine.guiManager->SetScreenSize(800.0f, 600.0f);
    mouse = std::make_unique<LevelMouse>(engine);
    // The written data has no text file, so in that case the texts are set one by one from
    // LevelTexts instead.
    if (builtSet)
        engine.guiManager->GetTextManager()->LoadTexts("ui\\texts\\en\\game_logic.ini");
    else
    {
        for (const auto& text : LevelTexts)
            engine.guiManager->GetTextManager()->SetText(text.key, text.text);
    }

    // The built set keeps a sound as a WAV or, where it has none, an Ogg.
    const auto soundFile = [&](const std::string& wav) {
        // Example: in a built set without "data\\sounds\\a.wav", "sounds\\a.wav" loses its last
        // three characters and becomes "sounds\\a.ogg"; written data keeps every name unchanged.
        if (!builtSet || engine.fileManager->Exists("data\\" + wav))
            return wav;
        return wav.substr(0, wav.size() - 3) + "ogg";
    };
    // Created before the profile manager and the logic, which both take its pointer.
    soundController = std::make_unique<GameFramework::SoundController>(&engine, 0.5f, 0.5f);
    soundController->AddMusic(1, soundFile(LevelData::MusicFile()), true);
    for (const LevelData::Sound& sound : LevelData::Sounds())
        soundController->AddSound(sound.id, soundFile(sound.file), sound.looping, 1);

    profileManager =
        std::make_unique<Mirabel::ProfileManager>(&engine, soundController.get(), fixture.folder.Join("profiles"));
    // The new profile is given its mode and made current, because GameLogic reads its mode from
    // the current profile when it is built.
    GameFramework::ProfileBase* profile = profileManager->CreateProfile(u"Player");
    profile->mode = options.relax ? Mirabel::GameMode::Relax : Mirabel::GameMode::Arcade;
    profileManager->currentProfile = profile;

    cursor = std::make_unique<Mirabel::GUIGameCursor>(&engine);
    gameData = std::make_unique<Mirabel::GameData>(&engine, "en");
    gameData->Load();

    // The puzzle folder must be in levelRecord before GameLogicData::Load, which reads that
    // record.
    levelRecord.puzzleFolder = builtSet ? options.puzzle : LevelData::PuzzleName;
    levelData = std::make_unique<Mirabel::GameLogicData>(&engine, "en", &stageRecord, &levelRecord);
    levelData->Load();
    MakeLogic();
    // One frame runs after the level is built, so a test starts on a level that has been updated
    // once.
    Frame();
}

LevelHarness::~LevelHarness()
{
    // The logic goes first, since it was built with pointers to the mouse's engine and every
    // member reset below.
    logic.reset();
    mouse.reset();
    levelData.reset();
    gameData.reset();
    cursor.reset();
    profileManager.reset();
    soundController.reset();
    fixture.Stop();
    // Reset after the fixture stops, so the next harness starts from a clean timer.
    win32::testing::ResetMultimediaTimer();
}

void LevelHarness::MakeLogic()
{
    // The old level is destroyed before reseeding, so two levels never exist at once and the new
    // one draws the same random sequence from options.seed each time.
    logic.reset();
    OrvaneEngine::SeedRandom(options.seed);
    logic = std::make_unique<Mirabel::GameLogic>(fixture.engine.get(), cursor.get(), profileManager.get(),
                                                 soundController.get(), gameData.get(), levelData.get(), &stageRecord,
                                                 &levelRecord, 0);
}

void LevelHarness::SetRelax(bool relax)
{
    // Only the profile changes; a running level keeps its mode until the next MakeLogic.
    profileManager->currentProfile->mode = relax ? Mirabel::GameMode::Relax : Mirabel::GameMode::Arcade;
}

LevelScripts LevelHarness::Scripts(float limitSeconds)
{
    // Dereferences logic, so a level must have been made and not deleted.
    return LevelScripts(
        *logic, *fixture.engine, [this](std::uint32_t ms) { Frame(ms); }, limitSeconds);
}

void LevelHarness::DeleteLogic()
{
    logic.reset();
}

void LevelHarness::Frame(std::uint32_t milliseconds)
{
    // Example: with the default 17 ms, the clock goes from 100000 to 100017 and is pushed to the
    // hook before Engine::Update, so every part of this frame reads the same new time.
    clock += milliseconds;
    win32::testing::SetFakeMilliseconds(clock);
    OrvaneEngine::Engine& engine = *fixture.engine;
    engine.Update();
    soundController->Update();
    // Skipped after DeleteLogic, so the engine and sounds keep running without a level.
    if (logic)
        logic->Update();
    engine.Frame(0);
}

void LevelHarness::MoveTo(const OrvaneEngine::Vector2& point)
{
    mouse->MoveTo(point);
}

void LevelHarness::Button(std::uint32_t button, bool down)
{
    mouse->Button(button, down);
}

win32::HWND LevelHarness::Handle() const
{
    return fixture.engine->window->handle;
}

std::vector<std::uint32_t> LevelHarness::InitialStates() const
{
    std::vector<std::uint32_t> states;
    // Index order of levelData->pieces; the values stay as loaded even after pieces are placed.
    for (const Mirabel::GameLogicData::Piece& piece : levelData->pieces)
        states.push_back(piece.initialState);
    return states;
}

} // namespace corvellan::test
