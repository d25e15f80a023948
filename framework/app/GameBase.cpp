// The application object's start-up and shutdown: where the program's data
// and the player's files live, the engine and the framework's services built
// in a fixed order, and everything torn down in a fixed order. The frame
// step, the screens' results and the handlers lie in GameBaseFrame.cpp,
// GameBaseResults.cpp and GameBaseHandlers.cpp; the fonts list in
// GameBaseFonts.cpp.
#include "framework/app/GameBase.h"

#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/Random.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/ShaderManager.h"
#include "framework/DataKeeper.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GameLogicBase.h"
#include "framework/HighScoresTable.h"
#include "framework/LanguageManager.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/Registry.h"
#include "framework/SoundController.h"
#include "framework/StaleTemporaries.h"
#include "framework/app/EndingFailure.h"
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
#include "platform/win32/TickCount.h"

namespace GameFramework
{

using namespace OrvaneEngine;

namespace
{

// Every file of the player's that a save replaces: the profiles, their list,
// the high scores (all kept in the per-user folder) and the configuration.
void RemoveStaleSaveTemporaries(MessageManager& log, const std::string& userFolder, const Config& settings)
{
    // The profile list and the high-score table lie straight in userFolder and the profiles in its
    // "profiles" subfolder; each call clears only the temporaries of files its mask matches, so
    // the three folders and masks are kept apart.
    StaleTemporaries::Remove(log, userFolder, ProfileManagerBase::ListFileName);
    StaleTemporaries::Remove(log, userFolder + "\\profiles", ProfileManagerBase::ProfileFileMask);
    StaleTemporaries::Remove(log, userFolder, HighScoresTable::FileName);
    // The configuration lives wherever Config says, so its folder and name come from the path
    // split at the last backslash: "a\b\Game.ini" gives folder "a\b" and mask "Game.ini". A path
    // with no backslash is skipped.
    const std::string& iniPath = settings.GetIniPath();
    const std::size_t separator = iniPath.find_last_of('\\');
    if (separator != std::string::npos)
        StaleTemporaries::Remove(log, iniPath.substr(0, separator), iniPath.substr(separator + 1));
}

} // namespace

// registryKey is built in the initializer list as "SOFTWARE\<company>\<title>", so the body can
// already read the registry with it.
GameBase::GameBase(const std::string& company, const std::string& titleIn, std::uint32_t versionIn)
    : companyName(company), title(titleIn), version(versionIn), registryKey("SOFTWARE\\" + company + "\\" + titleIn)
{
    std::string text;
    // Without a Version value the argument is formatted and parsed back, so it stays as given; a
    // registry value replaces it, parsed in base 10.
    if (!RegistryReadMachineOrUserString(registryKey, "Version", text))
        text = UIntToString(version, 0);
    version = StringToUInt(text, 10);

    // A pack beside the executable wins. Only when it is absent does the registry's InstallPath
    // count, and when that is missing too the executable's folder is used anyway.
    const std::string programFolder = GetExecutableFolder();
    if (FileManager::ExistsOnDisk(programFolder + "\\data\\pack0.pak"))
        rootFolder = programFolder;
    else if (!RegistryReadMachineOrUserString(registryKey, "InstallPath", rootFolder))
        rootFolder = programFolder;

    // The per-user folder that the log, the configuration, the profiles and the high scores share
    // (see FillEngineSettings and CreateServices).
    userFolder = GetAppDataFolder() + "\\" + company + "\\" + title;
}

// Everything here is reset in an explicit order rather than the members' declaration order: the
// level first, then the screens, the cursor, the tables, the managers and data, the language
// manager and sound controller, and the engine last. The raw service pointers cached in
// CreateServices point into the engine, and SoundController and HighScoresTable were given
// engine.get(), so the engine must outlive them all.
GameBase::~GameBase()
{
    gameLogic.reset();
    levelCompleteWindow.reset();
    stageCompleteWindow.reset();
    gameCompleteWindow.reset();
    gameOverWindow.reset();
    gameLogicGameExitWindow.reset();
    gameLogicRestartWindow.reset();
    gameLogicMenuExitWindow.reset();
    gameLogicMenuWindow.reset();
    gameLogicPauseWindow.reset();
    gameLogicWindow.reset();
    helpWindow.reset();
    optionsWindow.reset();
    highScoresWindow.reset();
    continueGameLogicWindow.reset();
    startGameLogicWindow.reset();
    profileNameConflictWindow.reset();
    profilesWindow.reset();
    newProfileWindow.reset();
    renameProfileWindow.reset();
    deleteProfileWindow.reset();
    mainMenuWindow.reset();
    exitWindow.reset();
    welcomeWindow.reset();
    gameLogicLoadingWindow.reset();
    loadingWindow.reset();
    logosWindow.reset();
    gameCursor.reset();
    highScoresTable.reset();
    profileManager.reset();
    levelManager.reset();
    gameData.reset();
    levelData.reset();
    previousLevelData.reset();
    languageManager.reset();
    soundController.reset();
    engine.reset();
}

// Defaults a game may override before the engine is built. The log and the configuration both go
// to userFolder, named after the title. The fixed 800x600 video mode matches the GUI screen size
// that CreateServices sets.
void GameBase::FillEngineSettings(EngineSettings& settings)
{
    settings.title = title;
    settings.version = static_cast<std::int32_t>(version);
    settings.rootFolder = rootFolder;
    settings.packFolder = "Data";
    settings.logEnabled = true;
    settings.logReopen = false;
    settings.logFolder = userFolder;
    settings.logName = title;
    settings.configFolder = userFolder;
    settings.configName = title;
    settings.saveConfigOnExit = true;
    settings.videoMode = "800x600x32";
    settings.fullscreen = true;
    settings.forceVideoMode = false;
    settings.forceFullscreen = false;
    settings.parentWindow = 0;
    settings.iconResource = 0;
    settings.minimizeWhenInactive = true;
    settings.centerWindow = true;
    settings.windowPosition = {0, 0};
    settings.sound3D = false;
    settings.allowLargeWindow = false;
    settings.stencilBuffer = false;
}

// Any exception is logged once and then rethrown unchanged. messageManager is still null until the
// engine exists, so a failure inside the Engine constructor is not logged here.
void GameBase::Initialize()
{
    try
    {
        CreateServices();
    }
    catch (...)
    {
        LogEndingFailure(std::current_exception());
        throw;
    }
}

void GameBase::LogEndingFailure(const std::exception_ptr& failure) noexcept
{
    // The flag is set before the attempt, so a later caller such as the loader never logs the same
    // ending twice, even when this attempt itself failed.
    if (endingFailureLogged || messageManager == nullptr)
        return;
    endingFailureLogged = true;
    // EndingFailureLogText and building the line can throw when memory is short; letting that
    // escape a noexcept function would end the program at once.
    try
    {
        const std::string text = EndingFailureLogText(failure);
        if (!text.empty())
            messageManager->Error(text);
    }
    catch (...)
    {
        // Memory too short even for the line: the box still tells the player.
    }
}

// The order matters. The engine comes first, and its services are cached as raw pointers. Leftover
// temporaries are cleared before anything here can save. The language manager must exist before
// fonts and texts, because both depend on its language. The texts must be loaded before the
// caption, whose words they hold.
void GameBase::CreateServices()
{
    EngineSettings settings;
    FillEngineSettings(settings);

    engine = std::make_unique<Engine>(settings);
    messageManager = engine->messageManager.get();
    fileManager = engine->fileManager.get();
    timerManager = engine->timerManager.get();
    config = engine->config.get();
    window = engine->window.get();
    renderSystem = engine->renderSystem.get();
    lightManager = engine->lightManager.get();
    shaderManager = engine->shaderManager.get();
    textureManager = shaderManager->GetTextureManager();
    modelManager = engine->modelManager.get();
    spriteGroupManager = engine->spriteGroupManager.get();
    particleSystemManager = engine->particleSystemManager.get();
    controls = engine->controls.get();
    soundManager = engine->soundManager.get();
    guiManager = engine->guiManager.get();
    guiFontManager = guiManager->GetFontManager();
    guiTextManager = guiManager->GetTextManager();
    guiSoundManager = guiManager->GetSoundManager();
    screenCapture = engine->screenCapture.get();
    // This copy has saved nothing yet: a temporary of a save that no other
    // running copy holds is a leftover.
    RemoveStaleSaveTemporaries(*messageManager, userFolder, *config);

    // Seeding from the tick count gives each run a different random sequence.
    SeedRandom(win32::GetTickCount());
    languageManager = std::make_unique<LanguageManager>(fileManager, registryKey);
    RegisterConsoleVariables();
    LoadFonts();
    LoadTexts();
    // "GAME_TITLE" comes from the game_title file that LoadTexts has just read.
    window->SetCaption(WideToNarrow(guiTextManager->GetText("GAME_TITLE")));
    // The GUI lays out in 800x600 units, whatever the video mode.
    guiManager->SetScreenSize(800.0f, 600.0f);
    soundController = std::make_unique<SoundController>(engine.get(), GetDefaultMusicVolume(), GetDefaultSoundVolume());
    levelManager = CreateLevelManager();
    profileManager = CreateProfileManager();
    highScoresTable = std::make_unique<HighScoresTable>(engine.get(), 10, userFolder);
    // Only the logos and loading screens are made here; the other screens come from CreateWindows.
    gameData = CreateGameData();
    gameCursor = CreateGameCursor();
    logosWindow = CreateLogosWindow();
    loadingWindow = CreateLoadingWindow();
    LoadSounds();
    // Shown last, once every service the screens rely on is in place.
    logosWindow->Show();
}

void GameBase::LoadTexts()
{
    // FrameworkTexts goes in order, the title file before the common one; a game's override loads
    // its own files after calling this.
    for (const char* name : FrameworkTexts)
        LoadTextFile(name);
}

// Loads nothing by default; a game overrides it to load its sounds once the sound controller
// exists.
void GameBase::LoadSounds()
{
}

// The order of creation here is not the destructor's reset order; the destructor resets these
// screens in its own order.
void GameBase::CreateWindows()
{
    gameLogicLoadingWindow = CreateGameLogicLoadingWindow();
    welcomeWindow = CreateWelcomeWindow();
    exitWindow = CreateExitWindow();
    mainMenuWindow = CreateMainMenuWindow();
    profilesWindow = CreateProfilesWindow();
    newProfileWindow = CreateNewProfileWindow();
    renameProfileWindow = CreateRenameProfileWindow();
    deleteProfileWindow = CreateDeleteProfileWindow();
    profileNameConflictWindow = CreateProfileNameConflictWindow();
    startGameLogicWindow = CreateStartGameLogicWindow();
    continueGameLogicWindow = CreateContinueGameLogicWindow();
    highScoresWindow = CreateHighScoresWindow();
    optionsWindow = CreateOptionsWindow();
    helpWindow = CreateHelpWindow();
    gameLogicWindow = CreateGameLogicWindow();
    gameLogicPauseWindow = CreateGameLogicPauseWindow();
    gameLogicMenuWindow = CreateGameLogicMenuWindow();
    gameLogicMenuExitWindow = CreateGameLogicMenuExitWindow();
    gameLogicRestartWindow = CreateGameLogicRestartWindow();
    gameLogicGameExitWindow = CreateGameLogicGameExitWindow();
    levelCompleteWindow = CreateLevelCompleteWindow();
    stageCompleteWindow = CreateStageCompleteWindow();
    gameCompleteWindow = CreateGameCompleteWindow();
    gameOverWindow = CreateGameOverWindow();
}

// Full volume by default; CreateServices passes this to SoundController.
float GameBase::GetDefaultMusicVolume()
{
    return 1.0f;
}

float GameBase::GetDefaultSoundVolume()
{
    return 1.0f;
}

// False before the engine is built and after the destructor has reset it, so it can be asked at
// any time.
bool GameBase::IsExiting() const
{
    return engine && engine->IsExiting();
}

std::string GameBase::FindSoundFile(const std::string& group, const std::string& name) const
{
    const std::string base = "audio\\" + group + "\\" + name + ".";
    if (fileManager->Exists("data\\" + base + "wav"))
        return base + "wav";
    return base + "ogg";
}

void GameBase::LoadTextFile(const std::string& name)
{
    // Language code "en" and name "common" give "ui\texts\en\common.ini"; this needs
    // languageManager, so it works only after CreateServices has built it.
    guiTextManager->LoadTexts("ui\\texts\\" + languageManager->GetLanguage()->code + "\\" + name + ".ini");
}

} // namespace GameFramework
