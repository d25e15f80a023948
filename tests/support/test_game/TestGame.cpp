/*
 * Builds a GameBase-derived game for tests in which every object the framework asks for is
 * recorded in a TestGameJournal. Each factory writes "factory <name>", runs the optional
 * `beforeMake` hook, and returns a Journaled or TestGameScreen object that records its own making
 * and deletion. Options add hooks into the cursor's update and the game data's load, and let the
 * loading screens load synchronously. Frame drains the thread's Win32 message queue before
 * FrameStep, so events a test pushes are handled in that frame. StartLevel builds the level data
 * and level logic directly, with no loading screen.
 */
#include "tests/support/test_game/TestGame.h"

#include "engine/Engine.h"
#include "framework/DataKeeper.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScreenCodes.h"
#include "framework/screens/GUIContinueGameLogicWindowBase.h"
#include "framework/screens/GUIDeleteProfileWindowBase.h"
#include "framework/screens/GUIExitWindowBase.h"
#include "framework/screens/GUIGameCompleteWindowBase.h"
#include "framework/screens/GUIGameLogicGameExitWindowBase.h"
#include "framework/screens/GUIGameLogicMenuExitWindowBase.h"
#include "framework/screens/GUIGameLogicMenuWindowBase.h"
#include "framework/screens/GUIGameLogicPauseWindowBase.h"
#include "framework/screens/GUIGameLogicRestartWindowBase.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "framework/screens/GUIGameOverWindowBase.h"
#include "framework/screens/GUIHelpWindowBase.h"
#include "framework/screens/GUIHighScoresWindowBase.h"
#include "framework/screens/GUILevelCompleteWindowBase.h"
#include "framework/screens/GUILoadingWindowBase.h"
#include "framework/screens/GUILogosWindowBase.h"
#include "framework/screens/GUIMainMenuWindowBase.h"
#include "framework/screens/GUINewProfileWindowBase.h"
#include "framework/screens/GUIOptionsWindowBase.h"
#include "framework/screens/GUIProfileNameConflictWindowBase.h"
#include "framework/screens/GUIProfilesWindowBase.h"
#include "framework/screens/GUIRenameProfileWindowBase.h"
#include "framework/screens/GUIStageCompleteWindowBase.h"
#include "framework/screens/GUIStartGameLogicWindowBase.h"
#include "framework/screens/GUIWelcomeWindowBase.h"
#include "platform/win32/Messages.h"
#include "tests/support/test_game/Journaled.h"
#include "tests/support/test_game/TestGameScreen.h"
#include "tests/support/test_game/TestLevelManager.h"
#include "tests/support/test_game/TestProfileManager.h"

namespace corvellan::test
{

using namespace GameFramework;

namespace
{

// The real cursor with a way for a test to break into its Update.
class TestGameCursor : public Journaled<GUIGameCursorBase>
{
public:
    // Always journaled under the fixed name "cursor".
    TestGameCursor(TestGameJournal& journalIn, OrvaneEngine::Engine* engine, std::function<void()> onUpdateIn)
        : Journaled<GUIGameCursorBase>(journalIn, "cursor", engine), onUpdate(std::move(onUpdateIn))
    {
    }

    // The hook runs before the real update, so anything it changes is seen by this frame's cursor
    // update.
    bool Update() override
    {
        if (onUpdate)
            onUpdate();
        return GUIGameCursorBase::Update();
    }

private:
    std::function<void()> onUpdate;
};

// A keeper of no lists that lets a test break into its load.
class TestGameKeeper : public Journaled<DataKeeper>
{
public:
    // Besides the make/delete entries, the keeper registers its own pointer under its name in the
    // journal.
    TestGameKeeper(TestGameJournal& journalIn, const std::string& nameIn, OrvaneEngine::Engine* engineIn,
                   std::function<void()> onLoadIn)
        : Journaled<DataKeeper>(journalIn, nameIn, engineIn, "en", false), onLoad(std::move(onLoadIn))
    {
        journal.Name(this, nameIn);
    }

    // The hook runs before any loading, so a test can act at the moment the load begins.
    void LoadAll() override
    {
        if (onLoad)
            onLoad();
        DataKeeper::LoadAll();
    }

private:
    std::function<void()> onLoad;
};

// A loading screen that, when asked to, loads what it shows as the game's do.
class TestGameLoadingScreen : public TestGameScreen<GUILoadingWindowBase, DataKeeper*>
{
public:
    TestGameLoadingScreen(TestGameJournal& journalIn, const std::string& nameIn, OrvaneEngine::Engine* engineIn,
                          bool loadsIn)
        : TestGameScreen<GUILoadingWindowBase, DataKeeper*>(journalIn, nameIn, engineIn), loads(loadsIn)
    {
    }

    // The base update runs first, so the screen's own logic and journaling happen before any
    // loading here.
    void Update() override
    {
        TestGameScreen<GUILoadingWindowBase, DataKeeper*>::Update();
        // Loading is skipped when the option is off, when no keeper has been shown yet, or when
        // the screen is already done.
        if (!loads || GetDataKeeper() == nullptr || IsDone())
            return;
        // Loads synchronously inside this Update, then marks the screen Done, so the framework
        // sees the load finished within the same frame.
        RunLoading();
        result = GameFramework::ScreenResult::Done;
    }

private:
    bool loads;
};

// The level logic, journaling its Update in the order of the screens'.
class TestGameLevel : public Journaled<GameLogicBase>
{
public:
    using Journaled<GameLogicBase>::Journaled;

    // The base update runs first, and the entry is written only while `recordUpdates` is on, so
    // tests that ignore update order keep a short journal.
    void Update() override
    {
        GameLogicBase::Update();
        if (journal.recordUpdates)
            journal.Add("update " + name);
    }
};

} // namespace

// `journal` and `options` are initialized before Initialize runs. The factories that Initialize
// reaches read both, for the hooks and for `loadLevelLists`.
TestGame::TestGame(TestGameJournal& journalIn, Options optionsIn)
    : GameBase(Company, Title, Version), journal(journalIn), options(std::move(optionsIn))
{
    Initialize();
}

TestGame::~TestGame() = default;

// Every factory calls this before making its object, so the journal shows "factory X" before "make
// X". A `beforeMake` hook runs with the game at the moment just before X exists.
void TestGame::BeforeMake(const std::string& name)
{
    journal.Add("factory " + name);
    if (options.beforeMake)
        options.beforeMake(*this, name);
}

std::unique_ptr<LevelManagerBase> TestGame::CreateLevelManager()
{
    BeforeMake("level manager");
    // `loadLevelLists` from the options decides whether this manager loads level lists.
    return std::make_unique<Journaled<TestLevelManager>>(journal, "level manager", engine.get(),
                                                         options.loadLevelLists);
}

std::unique_ptr<ProfileManagerBase> TestGame::CreateProfileManager()
{
    BeforeMake("profile manager");
    // Uses the game's sound controller and user folder, so those must be set when the framework
    // asks for this manager.
    return std::make_unique<Journaled<TestProfileManager>>(journal, "profile manager", engine.get(),
                                                           soundController.get(), userFolder);
}

std::unique_ptr<DataKeeper> TestGame::CreateGameData()
{
    BeforeMake("game data");
    // Only the game data keeper gets the load hook; the per-level keepers below get none.
    return std::make_unique<TestGameKeeper>(journal, "game data", engine.get(), options.onGameDataLoad);
}

std::unique_ptr<GUIGameCursorBase> TestGame::CreateGameCursor()
{
    BeforeMake("cursor");
    return std::make_unique<TestGameCursor>(journal, engine.get(), options.onCursorUpdate);
}

std::unique_ptr<DataKeeper> TestGame::CreateGameLogicData(StageRecord* /*stageRecord*/, LevelRecord* /*levelRecord*/)
{
    // The pre-increment numbers keepers from 1, so the first level is "level data 1", the next
    // "level data 2", and so on, each distinct in the journal.
    const std::string name = "level data " + std::to_string(++levelDataMade);
    BeforeMake(name);
    return std::make_unique<TestGameKeeper>(journal, name, engine.get(), nullptr);
}

std::unique_ptr<GameLogicBase> TestGame::CreateGameLogic(StageRecord* stageRecord, LevelRecord* levelRecord,
                                                         std::uint32_t gameCounter)
{
    BeforeMake("level logic");
    auto logic = std::make_unique<TestGameLevel>(journal, "level logic", engine.get(), soundController.get(),
                                                 stageRecord, levelRecord, gameCounter);
    // The logic is registered by pointer under "level logic", the same name every level's logic
    // gets.
    journal.Name(logic.get(), "level logic");
    return logic;
}

void TestGame::Frame()
{
    win32::MSG message{};
    // PM_REMOVE with no window handle drains every message queued for this thread, such as keys or
    // text pushed by a test, before the frame runs.
    while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE))
    {
        win32::TranslateMessage(&message);
        win32::DispatchMessageA(&message);
    }
    FrameStep();
}

void TestGame::ResetDevice()
{
    // The entry is written before the base reset, so it precedes any entries the reset itself
    // causes.
    journal.Add("reset device");
    GameBase::ResetDevice();
}

void TestGame::StartLevel()
{
    // The screens are made on first use, so StartLevel works even when no menu has run.
    if (!gameLogicWindow)
        CreateWindows();
    // A level is played for the current profile, which keeps how it ends.
    if (profileManager->currentProfile == nullptr)
        profileManager->SetCurrentProfile(profileManager->CreateProfile(u"Player"), true);
    // The old keeper moves into `previousLevelData` and stays alive while the new data and logic
    // are made. Assigning `gameLogic` then deletes the old logic while its data still exists. The
    // journal therefore reads "level data N", then "level logic", then the old logic's deletion.
    previousLevelData = std::move(levelData);
    levelData = CreateGameLogicData(&stageRecord, &levelRecord);
    gameLogic = CreateGameLogic(&stageRecord, &levelRecord, 0);
    // The new logic's timer is unpaused before the window shows it.
    gameLogic->PauseTimer(false);
    // The level plays in the GameLogic screen, made by CreateGameLogicWindow.
    gameLogicWindow->Show(gameLogic.get());
}

std::unique_ptr<GUILogosWindowBase> TestGame::CreateLogosWindow()
{
    BeforeMake("Logos");
    return MakeScreen<TestGameScreen<GUILogosWindowBase>>("Logos", engine.get());
}

std::unique_ptr<GUILoadingWindowBase> TestGame::CreateLoadingWindow()
{
    BeforeMake("Loading");
    // Both loading screens share the `loadingScreensLoad` option, so a test turns synchronous
    // loading on or off for the menu load and the level load together.
    return MakeScreen<TestGameLoadingScreen>("Loading", engine.get(), options.loadingScreensLoad);
}

std::unique_ptr<GUILoadingWindowBase> TestGame::CreateGameLogicLoadingWindow()
{
    BeforeMake("GameLogicLoading");
    return MakeScreen<TestGameLoadingScreen>("GameLogicLoading", engine.get(), options.loadingScreensLoad);
}

std::unique_ptr<GUIWelcomeWindowBase> TestGame::CreateWelcomeWindow()
{
    BeforeMake("Welcome");
    // The Welcome screen is given the profile manager.
    return MakeScreen<TestGameScreen<GUIWelcomeWindowBase>>("Welcome", profileManager.get());
}

std::unique_ptr<GUIExitWindowBase> TestGame::CreateExitWindow()
{
    BeforeMake("Exit");
    return MakeScreen<TestGameScreen<GUIExitWindowBase, std::uint32_t>>("Exit", engine.get());
}

std::unique_ptr<GUIMainMenuWindowBase> TestGame::CreateMainMenuWindow()
{
    BeforeMake("MainMenu");
    return MakeScreen<TestGameScreen<GUIMainMenuWindowBase>>("MainMenu");
}

std::unique_ptr<GUIProfilesWindowBase> TestGame::CreateProfilesWindow()
{
    BeforeMake("Profiles");
    return MakeScreen<TestGameScreen<GUIProfilesWindowBase>>("Profiles", profileManager.get());
}

std::unique_ptr<GUINewProfileWindowBase> TestGame::CreateNewProfileWindow()
{
    BeforeMake("NewProfile");
    // NewProfile, like RenameProfile and DeleteProfile below, is built on the profile manager.
    return MakeScreen<TestGameScreen<GUINewProfileWindowBase, std::uint32_t>>("NewProfile", profileManager.get());
}

std::unique_ptr<GUIRenameProfileWindowBase> TestGame::CreateRenameProfileWindow()
{
    BeforeMake("RenameProfile");
    return MakeScreen<TestGameScreen<GUIRenameProfileWindowBase, bool, const std::u16string&>>("RenameProfile",
                                                                                               profileManager.get());
}

std::unique_ptr<GUIDeleteProfileWindowBase> TestGame::CreateDeleteProfileWindow()
{
    BeforeMake("DeleteProfile");
    return MakeScreen<TestGameScreen<GUIDeleteProfileWindowBase, const std::u16string&>>("DeleteProfile",
                                                                                         profileManager.get());
}

std::unique_ptr<GUIProfileNameConflictWindowBase> TestGame::CreateProfileNameConflictWindow()
{
    BeforeMake("ProfileNameConflict");
    return MakeScreen<TestGameScreen<GUIProfileNameConflictWindowBase, std::uint32_t>>("ProfileNameConflict");
}

std::unique_ptr<GUIStartGameLogicWindowBase> TestGame::CreateStartGameLogicWindow()
{
    BeforeMake("StartGameLogic");
    return MakeScreen<TestGameScreen<GUIStartGameLogicWindowBase, std::uint32_t>>("StartGameLogic");
}

std::unique_ptr<GUIContinueGameLogicWindowBase> TestGame::CreateContinueGameLogicWindow()
{
    BeforeMake("ContinueGameLogic");
    return MakeScreen<TestGameScreen<GUIContinueGameLogicWindowBase>>("ContinueGameLogic", engine.get());
}

std::unique_ptr<GUIHighScoresWindowBase> TestGame::CreateHighScoresWindow()
{
    BeforeMake("HighScores");
    // The HighScores screen is given the game's high-score table.
    return MakeScreen<TestGameScreen<GUIHighScoresWindowBase, std::uint32_t, const HighScoresTable::Row*>>(
        "HighScores", highScoresTable.get());
}

std::unique_ptr<GUIOptionsWindowBase> TestGame::CreateOptionsWindow()
{
    BeforeMake("Options");
    return MakeScreen<TestGameScreen<GUIOptionsWindowBase>>("Options", engine.get(), soundController.get(),
                                                            profileManager.get());
}

std::unique_ptr<GUIHelpWindowBase> TestGame::CreateHelpWindow()
{
    BeforeMake("Help");
    return MakeScreen<TestGameScreen<GUIHelpWindowBase>>("Help");
}

std::unique_ptr<GUIGameLogicWindowBase> TestGame::CreateGameLogicWindow()
{
    BeforeMake("GameLogic");
    // This screen gets both the engine and the profile manager.
    return MakeScreen<TestGameScreen<GUIGameLogicWindowBase, GameLogicBase*>>("GameLogic", engine.get(),
                                                                              profileManager.get());
}

std::unique_ptr<GUIGameLogicPauseWindowBase> TestGame::CreateGameLogicPauseWindow()
{
    BeforeMake("GameLogicPause");
    return MakeScreen<TestGameScreen<GUIGameLogicPauseWindowBase>>("GameLogicPause", engine.get());
}

std::unique_ptr<GUIGameLogicMenuWindowBase> TestGame::CreateGameLogicMenuWindow()
{
    BeforeMake("GameLogicMenu");
    return MakeScreen<TestGameScreen<GUIGameLogicMenuWindowBase>>("GameLogicMenu", engine.get(), soundController.get(),
                                                                  profileManager.get());
}

std::unique_ptr<GUIGameLogicMenuExitWindowBase> TestGame::CreateGameLogicMenuExitWindow()
{
    BeforeMake("GameLogicMenuExit");
    return MakeScreen<TestGameScreen<GUIGameLogicMenuExitWindowBase>>("GameLogicMenuExit", engine.get());
}

std::unique_ptr<GUIGameLogicRestartWindowBase> TestGame::CreateGameLogicRestartWindow()
{
    BeforeMake("GameLogicRestart");
    return MakeScreen<TestGameScreen<GUIGameLogicRestartWindowBase>>("GameLogicRestart", engine.get());
}

std::unique_ptr<GUIGameLogicGameExitWindowBase> TestGame::CreateGameLogicGameExitWindow()
{
    BeforeMake("GameLogicGameExit");
    return MakeScreen<TestGameScreen<GUIGameLogicGameExitWindowBase>>("GameLogicGameExit", engine.get());
}

std::unique_ptr<GUILevelCompleteWindowBase> TestGame::CreateLevelCompleteWindow()
{
    BeforeMake("LevelComplete");
    // LevelComplete and StageComplete are both given the level manager.
    return MakeScreen<TestGameScreen<GUILevelCompleteWindowBase, LevelRecord*, float>>("LevelComplete", engine.get(),
                                                                                       levelManager.get());
}

std::unique_ptr<GUIStageCompleteWindowBase> TestGame::CreateStageCompleteWindow()
{
    BeforeMake("StageComplete");
    return MakeScreen<TestGameScreen<GUIStageCompleteWindowBase, LevelRecord*>>("StageComplete", engine.get(),
                                                                                levelManager.get());
}

std::unique_ptr<GUIGameCompleteWindowBase> TestGame::CreateGameCompleteWindow()
{
    BeforeMake("GameComplete");
    return MakeScreen<TestGameScreen<GUIGameCompleteWindowBase>>("GameComplete", engine.get());
}

std::unique_ptr<GUIGameOverWindowBase> TestGame::CreateGameOverWindow()
{
    BeforeMake("GameOver");
    // GameOver, like the last few screens, takes only the engine and has no hook of its own beyond
    // `beforeMake`.
    return MakeScreen<TestGameScreen<GUIGameOverWindowBase>>("GameOver", engine.get());
}

} // namespace corvellan::test
