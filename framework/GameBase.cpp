/*
 * Runs a game's screen flow on top of the engine. The constructor finds the version and the root
 * and user folders. Initialize builds the engine, caches its subsystem pointers, loads fonts and
 * texts, and shows the logos screen; it must run before any FrameStep. Each FrameStep handles
 * focus loss, console commands and device resets, then makes three dispatch passes. Each pass
 * snapshots every screen's result code and routes it to that screen's On handler, which hides one
 * screen and shows the next. The profile's nextStage and nextLevel choose which level is loaded,
 * and OnLevelWon moves them forward.
 */
#include "framework/GameBase.h"

#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/Random.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/DataKeeper.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/GUIDeleteProfileWindowBase.h"
#include "framework/GUIExitWindowBase.h"
#include "framework/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GUIGameLogicGameExitWindowBase.h"
#include "framework/GUIGameLogicMenuExitWindowBase.h"
#include "framework/GUIGameLogicMenuWindowBase.h"
#include "framework/GUIGameLogicPauseWindowBase.h"
#include "framework/GUIGameLogicRestartWindowBase.h"
#include "framework/GUIGameLogicWindowBase.h"
#include "framework/GUIGameOverWindowBase.h"
#include "framework/GUIHelpWindowBase.h"
#include "framework/GUIHighScoresWindowBase.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUINewProfileWindowBase.h"
#include "framework/GUIOptionsWindowBase.h"
#include "framework/GUIProfileNameConflictWindowBase.h"
#include "framework/GUIProfilesWindowBase.h"
#include "framework/GUIRenameProfileWindowBase.h"
#include "framework/GUIStageCompleteWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/HighScoresTable.h"
#include "framework/LanguageManager.h"
#include "framework/LevelManagerBase.h"
#include "framework/LevelRecord.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/Registry.h"
#include "framework/SoundController.h"
#include "platform/win32/Sleep.h"
#include "platform/win32/TickCount.h"

#include <algorithm>
#include <vector>

namespace GameFramework
{

using namespace OrvaneEngine;

namespace
{

// Console command names. The four served here go through TakeCommand; the window-change-mode flag
// drives the delayed video-mode check at the end of FrameStep.
constexpr const char* CommandVideoMemory = "d_get_used_video_memory_size";
constexpr const char* CommandOccupation = "d_get_manages_occupation";
constexpr const char* CommandLoadedTextures = "d_get_loaded_textures";
constexpr const char* VariableShowStatistics = "d_show_statistics";
constexpr const char* CommandUpdateVideoMode = "g_update_video_mode";
constexpr const char* CommandWindowChangeMode = "v_window_change_mode";

// Music comes back over two seconds from silence after a pause it did not choose.
constexpr float MusicFadeInRate = 0.5f;
// Nap passed to win32::Sleep on each frame the window stays inactive, so a minimized game does not
// spin.
constexpr std::uint32_t UnfocusedNap = 100;
// The mode change waits this many frames so that screens can show the pending request.
constexpr std::uint32_t VideoModeChangeFrames = 2;

// One font entry of a language's fonts list, filled from eight words in this field order. A font
// is built only from a whole entry, so these defaults never reach one.
struct FontsListRecord
{
    std::string file;
    std::string diffuse;
    std::string opacity;
    float glyphHeight = 1.0f;
    float spaceRatio = 1.0f;
    float advanceFactor = 1.0f;
    bool addLowerCase = false;
    bool fixedPitch = false;
};

// One font of the list; false when the words run out before its last one.
bool ReadFontsListRecord(FileTextual& file, FontsListRecord& record)
{
    // All eight words are read before any field is set, so a font cut short leaves the record
    // exactly as it was.
    std::string words[8];
    for (std::string& word : words)
    {
        if (!file.GetString(word, false))
            return false;
    }
    record.file = words[0];
    record.diffuse = words[1];
    record.opacity = words[2];
    record.glyphHeight = StringToFloat(words[3]);
    record.spaceRatio = StringToFloat(words[4]);
    record.advanceFactor = StringToFloat(words[5]);
    // Any integer above zero sets the flag; 0 or a negative value leaves it clear.
    record.addLowerCase = StringToInt(words[6], 10) > 0;
    record.fixedPitch = StringToInt(words[7], 10) > 0;
    return true;
}

// A request is made by clearing a command's flag and served by setting it again.
bool TakeCommand(Config& config, std::string_view name)
{
    // A set flag means nothing is pending. A cleared flag is set again here, so each request runs
    // its work once.
    if (config.GetCommandFlag(name))
        return false;
    config.SetCommandFlag(name, true);
    return true;
}

} // namespace

// The registry key has the form SOFTWARE\<company>\<title>, and the language manager gets the same
// key.
GameBase::GameBase(const std::string& company, const std::string& titleIn, std::uint32_t versionIn)
    : companyName(company), title(titleIn), version(versionIn), registryKey("SOFTWARE\\" + company + "\\" + titleIn)
{
    std::string text;
    // A Version value in the registry overrides the argument; without it the argument goes through
    // text and back unchanged.
    if (!RegistryReadMachineOrUserString(registryKey, "Version", text))
        text = UIntToString(version, 0);
    version = StringToUInt(text, 10);

    // The root folder is chosen in this order: the executable's folder when data\pack0.pak sits
    // beside it, else the registry's InstallPath, else the executable's folder anyway.
    const std::string programFolder = GetExecutableFolder();
    if (FileManager::ExistsOnDisk(programFolder + "\\data\\pack0.pak"))
        rootFolder = programFolder;
    else if (!RegistryReadMachineOrUserString(registryKey, "InstallPath", rootFolder))
        rootFolder = programFolder;

    // Per-user folder under the application data folder; it holds the log, the config and the high
    // scores table.
    userFolder = GetAppDataFolder() + "\\" + company + "\\" + title;
}

// The order is explicit: game logic and screens first, then the framework objects, and the engine
// last. The sound controller and high scores table were built with engine.get(), and the cached
// subsystem pointers point into the engine.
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

// Defaults: an 800x600 32-bit fullscreen mode that the saved config may still change
// (forceVideoMode and forceFullscreen are off). The log and config files are named after the title
// in the user folder, and the config is saved on exit.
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

void GameBase::Initialize()
{
    EngineSettings settings;
    FillEngineSettings(settings);

    // Every cached pointer below borrows from the engine or its managers and stays valid only
    // while engine lives.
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

    // Seeded from the tick count, so each run gets a different random sequence.
    SeedRandom(win32::GetTickCount());
    // The language manager must exist before LoadFonts and LoadTexts, which both build paths from
    // its language code.
    languageManager = std::make_unique<LanguageManager>(fileManager, registryKey);
    RegisterConsoleVariables();
    LoadFonts();
    LoadTexts();
    // The caption needs GAME_TITLE, which LoadTexts has just loaded from the game_title file.
    window->SetCaption(WideToNarrow(guiTextManager->GetText("GAME_TITLE")));
    guiManager->SetScreenSize(800.0f, 600.0f);
    // The default volumes are handed to the sound controller here.
    soundController = std::make_unique<SoundController>(engine.get(), GetDefaultMusicVolume(), GetDefaultSoundVolume());
    levelManager = CreateLevelManager();
    profileManager = CreateProfileManager();
    // The high scores table is built with 10 and keeps its data in the user folder.
    highScoresTable = std::make_unique<HighScoresTable>(engine.get(), 10, userFolder);
    gameData = CreateGameData();
    gameCursor = CreateGameCursor();
    // Only the logos and loading screens exist at this point. The rest come from CreateWindows
    // once loading reports done, so the screen pointers stay null until then.
    logosWindow = CreateLogosWindow();
    loadingWindow = CreateLoadingWindow();
    LoadSounds();
    // Starts the screen flow: the logos screen's result 1 leads on to loading.
    logosWindow->Show();
}

void GameBase::RegisterConsoleVariables()
{
    // Commands start with the flag the registration gives them; TakeCommand serves a command when
    // its flag is cleared.
    config->RegisterVariable(CommandVideoMemory, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
    config->RegisterVariable(CommandOccupation, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
    config->RegisterVariable(CommandLoadedTextures, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
    // A bool variable bound to showStatistics, defaulting to "0".
    config->RegisterVariable(VariableShowStatistics, ConfigVariable::TypeBool, false, true, &showStatistics, "0",
                             false);
    config->RegisterVariable(CommandUpdateVideoMode, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
}

void GameBase::LoadFonts()
{
    // The font count and console font id are written back into this object's members.
    LoadFontsList(*fileManager, *guiFontManager, languageManager->GetLanguage()->code, fontCount, consoleFontId);
}

void GameBase::LoadFontsList(FileManager& files, GUIFontManager& fonts, const std::string& languageCode,
                             std::uint32_t& fontCountOut, std::uint32_t& consoleFontIdOut)
{
    const std::string listName = "data\\ui\\fonts\\" + languageCode + ".ini";
    const std::unique_ptr<FileTextual> file = files.OpenTextual(listName, false, FileTextual::EncodingAnsi);

    // A list shorter than its count (down to no word at all) gives the fonts
    // it holds whole; a font cut short is left out. Only more fonts than
    // MostFonts are refused.
    std::string word;
    // The first word is the font count and the second the console font id; either one missing
    // reads as 0. Example: a file of "3 1" followed by one whole font and five more words gives a
    // count of 1 and a console id of 1.
    const std::uint32_t count = file->GetString(word, false) ? StringToUInt(word, 10) : 0;
    const std::uint32_t consoleFont = file->GetString(word, false) ? StringToUInt(word, 10) : 0;
    std::vector<FontsListRecord> records;
    FontsListRecord read;
    // Stops once count fonts are read or at the first font cut short, whichever comes first.
    while (records.size() < count && ReadFontsListRecord(*file, read))
    {
        // The check runs before the push, so the throw comes only when the count exceeds MostFonts
        // and a whole (MostFonts+1)th font is actually present.
        if (records.size() == MostFonts)
            throw FileError("Fonts list " + listName + " names more than " + UIntToString(MostFonts, 0) + " fonts");
        records.push_back(read);
    }

    // The number of fonts actually read, which can be less than the count the file states.
    fontCountOut = static_cast<std::uint32_t>(records.size());
    consoleFontIdOut = consoleFont;
    // A font's id is its position in the list, starting at 0.
    for (std::uint32_t id = 0; id < fontCountOut; ++id)
    {
        const FontsListRecord& record = records[id];
        const ShaderDescriptor descriptor =
            MakeAnimatedShaderDescriptor(1, 1, record.diffuse, record.opacity, true);
        GUIFont* font = fonts.CreateFont(id, &descriptor, record.file);
        // A font the manager fails to create is skipped, but its id still counts in fontCountOut.
        if (font == nullptr)
            continue;
        font->glyphHeight = record.glyphHeight;
        font->spaceRatio = record.spaceRatio;
        font->advanceFactor = record.advanceFactor;
        font->fixedPitch = record.fixedPitch;
        // Lower-case glyphs are added after the metrics are set.
        if (record.addLowerCase)
            font->AddLowerCaseGlyphs();
    }
}

void GameBase::LoadTexts()
{
    // game_title must be among these, since Initialize reads GAME_TITLE for the window caption
    // right after.
    LoadTextFile("game_title");
    LoadTextFile("common");
}

// Loads no sounds at this level; Initialize calls it after the first two screens exist.
void GameBase::LoadSounds()
{
}

// Called once, from OnLoadingWindow. The handlers below call Show and Hide on these screens
// without null checks, so they rely on this having run.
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

std::unique_ptr<LevelResult> GameBase::CreateLevelResult()
{
    return std::make_unique<LevelResult>();
}

// Needs a current profile and a live gameLogic. It records the level just played, read from the
// game logic and not from the profile's next position.
void GameBase::FillLevelResult(LevelResult* result)
{
    result->mode = profileManager->currentProfile->mode;
    result->stage = gameLogic->GetLevelRecord()->stageIndex;
    result->level = gameLogic->GetLevelRecord()->levelIndex;
    result->time = gameLogic->GetElapsedTime();
}

void GameBase::FrameStep()
{
    bool focusLostThisFrame = false;
    // With minimizeWhenInactive off, an inactive window runs full frames like an active one.
    if (!window->IsActive() && engine->settings->minimizeWhenInactive)
    {
        // musicPaused is false only on the first unfocused frame, so this block runs once per loss
        // of focus.
        if (gameLogic && !musicPaused)
        {
            // A running level is paused behind the pause screen. timerWasPaused is set to true so
            // that regaining focus leaves the timer paused until the player closes the pause
            // screen.
            if (gameLogic->GetState() == GameLogicBase::Running)
            {
                // The pause screen must appear at once, so this frame runs on as a normal one.
                gameLogic->SetPaused(true);
                if (gameLogicWindow)
                    gameLogicWindow->SetActive(false);
                if (gameLogicPauseWindow)
                    gameLogicPauseWindow->Show();
                timerWasPaused = true;
                soundController->PauseAllMusic(true, false, 0.0f);
                musicPaused = true;
                focusLostThisFrame = true;
            }
            else
            {
                // Any other game state keeps its timer state, to be restored when focus returns.
                timerWasPaused = gameLogic->IsTimerPaused();
                gameLogic->PauseTimer(true);
            }
        }
        // Later unfocused frames, and unfocused frames with no game logic, only keep the window,
        // renderer, timers and sound alive and then nap. Returning early skips dispatch, screen
        // updates and rendering.
        if (!focusLostThisFrame)
        {
            window->Update();
            renderSystem->Refresh();
            timerManager->Update();
            if (soundManager != nullptr)
                soundManager->Update(true);
            // Covers the case with no game logic, where the block above did not pause the music.
            if (!musicPaused)
            {
                soundController->PauseAllMusic(true, false, 0.0f);
                musicPaused = true;
            }
            win32::Sleep(UnfocusedNap);
            return;
        }
    }
    else if (musicPaused)
    {
        // On the first focused frame after a pause, music fades back in and the timer returns to
        // the state saved when focus was lost.
        soundController->PauseAllMusic(false, true, MusicFadeInRate);
        if (gameLogic)
            gameLogic->PauseTimer(timerWasPaused);
        musicPaused = false;
    }

    // Served when some code clears this flag, including the delayed request at the end of this
    // method.
    if (TakeCommand(*config, CommandUpdateVideoMode))
        renderSystem->CheckVideoMode();

    // Music is silenced while the device resets and then faded back in. Input is blocked,
    // presumably so the reset does not feed stray presses to the screens.
    if (renderSystem->resetNeeded)
    {
        soundController->PauseAllMusic(true, false, 0.0f);
        ResetDevice();
        soundController->PauseAllMusic(false, true, MusicFadeInRate);
        controls->BlockInput();
    }

    engine->Update();
    HandleConsoleCommands();
    soundController->Update();
    // Three passes let a short chain of screens settle within one frame. Each pass serves the
    // codes present at its start, and the clear after it zeroes only those, so a code posted
    // during a pass waits for the next one.
    for (int pass = 0; pass < 3; ++pass)
    {
        DispatchWindowResults();
        ClearWindowResults();
    }
    UpdateWindows();
    if (gameCursor)
        gameCursor->Update();
    engine->Frame(0);

    // While the window-change-mode flag stays cleared, frames are counted. Trace: frame 1 counts
    // 1, frame 2 counts 2, so the flag is set again, the counter resets and the video-mode command
    // is cleared. On frame 3, TakeCommand above runs CheckVideoMode.
    if (!config->GetCommandFlag(CommandWindowChangeMode))
    {
        ++videoModeChangeCounter;
        if (videoModeChangeCounter == VideoModeChangeFrames)
        {
            videoModeChangeCounter = 0;
            config->SetCommandFlag(CommandWindowChangeMode, true);
            config->SetCommandFlag(CommandUpdateVideoMode, false);
        }
    }
}

void GameBase::HandleConsoleCommands()
{
    // 1048576 is 1024 × 1024 bytes, so the used texture memory is shown in megabytes with two
    // decimals.
    if (TakeCommand(*config, CommandVideoMemory))
    {
        const float megabytes = static_cast<float>(textureManager->GetUsedMemorySize()) / 1048576.0f;
        messageManager->Message("Video Memory Used: " + FloatToString(megabytes, 2) + " Mb");
    }
    if (TakeCommand(*config, CommandOccupation))
    {
        // With no sound manager the sound count shows as 0 rather than failing.
        const std::uint32_t sounds = soundManager != nullptr ? soundManager->GetSoundCount() : 0;
        messageManager->Message("Shader users count: " + UIntToString(shaderManager->GetShaderUserCount(), 0));
        messageManager->Message("Shaders count: " + UIntToString(shaderManager->GetShaderCount(), 0));
        messageManager->Message("Textures count: " + UIntToString(textureManager->GetTextureCount(), 0));
        messageManager->Message("Models count: " + UIntToString(modelManager->GetModelCount(), 0));
        messageManager->Message("Sounds count: " + UIntToString(sounds, 0));
    }
    if (TakeCommand(*config, CommandLoadedTextures))
    {
        std::vector<Texture2D*> textures;
        // Texture indexes are positions in the list the manager returns.
        textureManager->GetTextures(textures);
        for (std::uint32_t index = 0; index < textures.size(); ++index)
            messageManager->Message("Texture " + UIntToString(index, 0) + ": " + textures[index]->GetKey());
    }
}

float GameBase::GetDefaultMusicVolume()
{
    // Full volume; passed to the sound controller in Initialize.
    return 1.0f;
}

float GameBase::GetDefaultSoundVolume()
{
    return 1.0f;
}

void GameBase::ResetDevice()
{
    renderSystem->Reset(3);
}

// The list is rebuilt on every call into a member vector, so the returned reference is only good
// until the next call. It holds pointers to the result fields of screens that exist right now.
const std::vector<std::uint32_t*>& GameBase::ScreenResults()
{
    screenResults.clear();
    AddScreenResults(screenResults);
    return screenResults;
}

void GameBase::AddScreenResults(std::vector<std::uint32_t*>& results) const
{
    // Screens not yet created are skipped. Screens are listed in the order DispatchWindowResults
    // serves them.
    const auto add = [&results](const auto& screen) {
        if (screen)
            results.push_back(&screen->result);
    };
    add(logosWindow);
    add(loadingWindow);
    add(welcomeWindow);
    add(exitWindow);
    add(mainMenuWindow);
    add(profilesWindow);
    add(gameLogicLoadingWindow);
    add(newProfileWindow);
    add(renameProfileWindow);
    add(deleteProfileWindow);
    add(profileNameConflictWindow);
    add(startGameLogicWindow);
    add(continueGameLogicWindow);
    add(highScoresWindow);
    add(optionsWindow);
    add(helpWindow);
    add(gameLogicWindow);
    add(gameLogicPauseWindow);
    add(gameLogicMenuWindow);
    add(gameLogicMenuExitWindow);
    add(gameLogicRestartWindow);
    add(gameLogicGameExitWindow);
    add(levelCompleteWindow);
    add(stageCompleteWindow);
    add(gameCompleteWindow);
    add(gameOverWindow);
}

// Gives the code a result field held when the current pass took its snapshot. It gives 0 for a
// field that was not in the snapshot, that is, a screen created during the pass.
std::uint32_t GameBase::ServedResult(const std::uint32_t* result) const
{
    for (const auto& [place, code] : passResults)
    {
        if (place == result)
            return code;
    }
    return 0;
}

template <class From, class To, class... Args>
void GameBase::Replace(const std::unique_ptr<From>& from, const std::unique_ptr<To>& to, Args&&... args)
{
    from->Hide();
    to->Show(std::forward<Args>(args)...);
}

template <class Screen>
void GameBase::Serve(const std::unique_ptr<Screen>& screen, void (GameBase::*handler)())
{
    if (screen)
        ServeResult(screen->result, handler);
}

// The handler sees only the snapshot code, not one posted since. If the handler leaves result
// alone, the newer value goes back so it is not lost. Example: snapshot 3, the screen has since
// posted 5; the handler sees 3, result returns to 5, and ClearWindowResults keeps the 5 for the
// next pass because it differs from 3.
void GameBase::ServeResult(std::uint32_t& result, void (GameBase::*handler)())
{
    const std::uint32_t served = ServedResult(&result);
    const std::uint32_t newer = result;
    result = served;
    (this->*handler)();
    if (result == served)
        result = newer;
}

void GameBase::DispatchWindowResults()
{
    // The snapshot of every existing screen's code, taken before any handler runs, so that one
    // handler's Show or Hide cannot change what later handlers in the same pass see.
    passResults.clear();
    for (std::uint32_t* result : ScreenResults())
        passResults.emplace_back(result, *result);
    passOpen = true;
    // Remembers which game logic was current and whether its state had changed at the start of the
    // pass; a logic created during the pass is left for the next one.
    passLogic = gameLogic.get();
    passLogicChanged = gameLogic && gameLogic->HasStateChanged();

    Serve(logosWindow, &GameBase::OnLogosWindow);
    Serve(loadingWindow, &GameBase::OnLoadingWindow);
    Serve(welcomeWindow, &GameBase::OnWelcomeWindow);
    Serve(exitWindow, &GameBase::OnExitWindow);
    Serve(mainMenuWindow, &GameBase::OnMainMenuWindow);
    Serve(profilesWindow, &GameBase::OnProfilesWindow);
    Serve(gameLogicLoadingWindow, &GameBase::OnGameLogicLoadingWindow);
    Serve(newProfileWindow, &GameBase::OnNewProfileWindow);
    Serve(renameProfileWindow, &GameBase::OnRenameProfileWindow);
    Serve(deleteProfileWindow, &GameBase::OnDeleteProfileWindow);
    Serve(profileNameConflictWindow, &GameBase::OnProfileNameConflictWindow);
    Serve(startGameLogicWindow, &GameBase::OnStartGameLogicWindow);
    Serve(continueGameLogicWindow, &GameBase::OnContinueGameLogicWindow);
    Serve(highScoresWindow, &GameBase::OnHighScoresWindow);
    Serve(optionsWindow, &GameBase::OnOptionsWindow);
    Serve(helpWindow, &GameBase::OnHelpWindow);
    Serve(gameLogicWindow, &GameBase::OnGameLogicWindow);
    Serve(gameLogicPauseWindow, &GameBase::OnGameLogicPauseWindow);
    Serve(gameLogicMenuWindow, &GameBase::OnGameLogicMenuWindow);
    Serve(gameLogicMenuExitWindow, &GameBase::OnGameLogicMenuExitWindow);
    Serve(gameLogicRestartWindow, &GameBase::OnGameLogicRestartWindow);
    Serve(gameLogicGameExitWindow, &GameBase::OnGameLogicGameExitWindow);
    // A level that ended during this pass is served in the next one.
    if (gameLogic && gameLogic.get() == passLogic && passLogicChanged)
    {
        if (gameLogic->GetState() == GameLogicBase::Won)
            OnLevelWon();
        else if (gameLogic->GetState() == GameLogicBase::Lost)
            OnLevelLost();
    }
    Serve(levelCompleteWindow, &GameBase::OnLevelCompleteWindow);
    Serve(stageCompleteWindow, &GameBase::OnStageCompleteWindow);
    Serve(gameCompleteWindow, &GameBase::OnGameCompleteWindow);
    Serve(gameOverWindow, &GameBase::OnGameOverWindow);
}

// Must follow DispatchWindowResults, which opens the pass. Without an open pass, every code and
// the state-changed flag are wiped.
void GameBase::ClearWindowResults()
{
    if (!passOpen)
    {
        for (std::uint32_t* result : ScreenResults())
            *result = 0;
        if (gameLogic)
            gameLogic->ClearStateChanged();
        return;
    }
    // Only what the pass served: a code or a level end that came up during
    // the pass is served by the next one. Screens made during the pass (their
    // predecessors may be gone) had nothing served.
    for (std::uint32_t* result : ScreenResults())
    {
        const bool existed = std::any_of(passResults.begin(), passResults.end(),
                                         [result](const auto& entry) { return entry.first == result; });
        // A code is zeroed only if its screen was in the snapshot and its code still equals the
        // one served, so codes posted after the snapshot survive.
        if (existed && *result == ServedResult(result))
            *result = 0;
    }
    // The state-changed flag is cleared only on the logic whose change this pass saw, so a new
    // logic's first change is still served.
    if (gameLogic && gameLogic.get() == passLogic && passLogicChanged)
        gameLogic->ClearStateChanged();
    passResults.clear();
    passOpen = false;
}

void GameBase::UpdateWindows()
{
    const auto update = [](const auto& screen) {
        if (screen)
            screen->Update();
    };
    update(logosWindow);
    update(loadingWindow);
    update(welcomeWindow);
    update(exitWindow);
    update(mainMenuWindow);
    update(profilesWindow);
    update(newProfileWindow);
    update(renameProfileWindow);
    update(deleteProfileWindow);
    update(profileNameConflictWindow);
    update(gameLogicLoadingWindow);
    update(startGameLogicWindow);
    update(continueGameLogicWindow);
    update(highScoresWindow);
    update(optionsWindow);
    update(helpWindow);
    update(gameLogicWindow);
    update(gameLogicPauseWindow);
    update(gameLogicMenuWindow);
    update(gameLogicMenuExitWindow);
    update(gameLogicRestartWindow);
    update(gameLogicGameExitWindow);
    // The game logic is updated between the in-game screens and the end-of-level screens, the same
    // place where dispatch checks for a level's end.
    update(gameLogic);
    update(levelCompleteWindow);
    update(stageCompleteWindow);
    update(gameCompleteWindow);
    update(gameOverWindow);
}

void GameBase::CheckProfilePosition()
{
    ProfileBase* profile = profileManager->currentProfile;
    // A position is valid when the stage is within both the stage list and the per-stage level
    // list, and the level is within that stage. Example: with 2 stages and 4 levels in stage 1,
    // (1,3) is kept, while (1,4) becomes (0,0) and is saved.
    const auto holds = [this](std::uint32_t stage, std::uint32_t level) {
        return stage < levelManager->stages.size() && stage < levelManager->levels.size() &&
               level < levelManager->levels[stage].size();
    };
    if (holds(profile->nextStage, profile->nextLevel))
        return;
    // A stale or damaged profile file: play from the start rather than read
    // past the lists.
    if (!holds(0, 0))
        messageManager->Fatal("The level list holds no level");
    profile->nextStage = 0;
    profile->nextLevel = 0;
    profile->Save();
}

StageRecord* GameBase::CurrentStageRecord() const
{
    // Indexes without checks; every caller here runs CheckProfilePosition first.
    return levelManager->stages[profileManager->currentProfile->nextStage].get();
}

LevelRecord* GameBase::CurrentLevelRecord() const
{
    const ProfileBase* profile = profileManager->currentProfile;
    return levelManager->levels[profile->nextStage][profile->nextLevel].get();
}

void GameBase::PrepareLevelData()
{
    CheckProfilePosition();
    // The previous level's resources stay loaded while the next level's load.
    previousLevelData = std::move(levelData);
    // Built for the profile's next position, which is the level the loading screen will load next.
    levelData = CreateGameLogicData(CurrentStageRecord(), CurrentLevelRecord());
    const ProfileBase* profile = profileManager->currentProfile;
    std::vector<std::string> files;
    // Every resource file the level manager lists for that position is attached to the new level
    // data.
    levelManager->GetLevelResourceFiles({profile->nextStage, profile->nextLevel}, files);
    for (const std::string& file : files)
        levelData->AddResourceFile(file);
}

// Destroys the game logic but keeps levelData, so its resources stay until the next
// PrepareLevelData.
void GameBase::DropLevel()
{
    gameLogicWindow->Hide();
    gameLogic.reset();
}

void GameBase::ShowScore(std::uint32_t callerCode, std::uint32_t score)
{
    ProfileBase* profile = profileManager->currentProfile;
    // A score of 0 skips the high scores table and goes straight to the main menu. Otherwise the
    // screen gets the caller code (10 after game complete, 11 after game over) and what AddScore
    // returns.
    if (score != 0)
        highScoresWindow->Show(callerCode, highScoresTable->AddScore(profile->name, profile->mode, score));
    else
        mainMenuWindow->Show();
}

bool GameBase::IsLevelOver() const
{
    return gameLogic &&
           (gameLogic->GetState() == GameLogicBase::Won || gameLogic->GetState() == GameLogicBase::Lost);
}

void GameBase::OnLogosWindow()
{
    // 1 means the logos are done; the loading screen then loads gameData.
    if (logosWindow->result != 1)
        return;
    Replace(logosWindow, loadingWindow, gameData.get());
}

void GameBase::OnLoadingWindow()
{
    if (loadingWindow->result != 1)
        return;
    loadingWindow->Hide();
    // Every remaining screen is created here, before any of them can be shown.
    CreateWindows();
    if (profileManager->profiles.empty())
    {
        welcomeWindow->Show();
    }
    else
    {
        // Profiles without a current one (no list file, a damaged one, a
        // name it does not find): the first becomes current, as after a
        // deletion, since the menus need one.
        if (profileManager->currentProfile == nullptr)
            profileManager->SetCurrentProfile(profileManager->profiles.front().get(), true);
        mainMenuWindow->Show();
    }
    // The cursor is shown once the menus are reachable.
    gameCursor->SetVisible(true);
}

void GameBase::OnWelcomeWindow()
{
    // In these handlers, results are action codes shared across screens: 3 leads to the main menu,
    // 4 to the exit prompt, 5 to the profiles list and 6 to a new profile.
    switch (welcomeWindow->result)
    {
    case 3:
        Replace(welcomeWindow, mainMenuWindow);
        break;
    case 4:
        // The exit prompt gets a caller number (1 welcome, 2 main menu, 3 new profile), and its
        // results 2, 3 and 6 lead back to those same screens.
        Replace(welcomeWindow, exitWindow, 1);
        break;
    default:
        break;
    }
}

void GameBase::OnExitWindow()
{
    switch (exitWindow->result)
    {
    case 2:
        Replace(exitWindow, welcomeWindow);
        break;
    case 3:
        Replace(exitWindow, mainMenuWindow);
        break;
    case 6:
        Replace(exitWindow, newProfileWindow, 0);
        break;
    case 22:
        // 22 confirms quitting; the engine is asked to exit with 0.
        engine->RequestExit(0);
        break;
    default:
        break;
    }
}

void GameBase::OnMainMenuWindow()
{
    switch (mainMenuWindow->result)
    {
    case 5:
        Replace(mainMenuWindow, profilesWindow);
        break;
    case 23:
        mainMenuWindow->Hide();
        // A saved game in progress goes to the continue-or-restart prompt. Otherwise the profile's
        // game is reset and the start screen opens with caller number 2.
        if (profileManager->currentProfile->gameInProgress)
        {
            continueGameLogicWindow->Show();
        }
        else
        {
            profileManager->currentProfile->ResetGame();
            startGameLogicWindow->Show(2);
        }
        break;
    case 10:
        // Opened from the menu with caller 2 and no new score to show.
        Replace(mainMenuWindow, highScoresWindow, 2, nullptr);
        break;
    case 11:
        Replace(mainMenuWindow, optionsWindow);
        break;
    case 12:
        Replace(mainMenuWindow, helpWindow);
        break;
    case 4:
        Replace(mainMenuWindow, exitWindow, 2);
        break;
    default:
        break;
    }
}

void GameBase::OnProfilesWindow()
{
    switch (profilesWindow->result)
    {
    case 6:
        Replace(profilesWindow, newProfileWindow, 1);
        break;
    case 7:
        // Rename gets true and the selected name. The name-conflict screen later reopens it with
        // false and an empty name.
        Replace(profilesWindow, renameProfileWindow, true, profilesWindow->selectedName);
        break;
    case 8:
        Replace(profilesWindow, deleteProfileWindow, profilesWindow->selectedName);
        break;
    case 3:
        Replace(profilesWindow, mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicLoadingWindow()
{
    if (gameLogicLoadingWindow->result != 1)
        return;
    gameLogicLoadingWindow->Hide();
    gameCursor->SetVisible(true);
    // Checked again because the profile may have changed since the level data was prepared. The
    // game logic is created with the profile's game counter, which OnLevelWon updates after each
    // win.
    CheckProfilePosition();
    gameLogic = CreateGameLogic(CurrentStageRecord(), CurrentLevelRecord(),
                                profileManager->currentProfile->gameCounter);
    gameLogicWindow->Show(gameLogic.get());
}

void GameBase::OnNewProfileWindow()
{
    switch (newProfileWindow->result)
    {
    case 9:
        // A clashing name opens the conflict screen with 3 from new profile or 4 from rename; its
        // results 6 and 7 lead back to those same screens.
        Replace(newProfileWindow, profileNameConflictWindow, 3);
        break;
    case 5:
        Replace(newProfileWindow, profilesWindow);
        break;
    case 4:
        Replace(newProfileWindow, exitWindow, 3);
        break;
    default:
        break;
    }
}

void GameBase::OnRenameProfileWindow()
{
    switch (renameProfileWindow->result)
    {
    case 9:
        Replace(renameProfileWindow, profileNameConflictWindow, 4);
        break;
    case 5:
        Replace(renameProfileWindow, profilesWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnDeleteProfileWindow()
{
    switch (deleteProfileWindow->result)
    {
    case 5:
        Replace(deleteProfileWindow, profilesWindow);
        break;
    case 6:
        // After a deletion, 6 opens a new profile screen with the same 1 the profiles list uses.
        Replace(deleteProfileWindow, newProfileWindow, 1);
        break;
    default:
        break;
    }
}

void GameBase::OnProfileNameConflictWindow()
{
    switch (profileNameConflictWindow->result)
    {
    case 6:
        Replace(profileNameConflictWindow, newProfileWindow, 0);
        break;
    case 7:
        Replace(profileNameConflictWindow, renameProfileWindow, false, u"");
        break;
    default:
        break;
    }
}

void GameBase::OnStartGameLogicWindow()
{
    switch (startGameLogicWindow->result)
    {
    case 3:
        Replace(startGameLogicWindow, mainMenuWindow);
        break;
    case 23:
        // The level data must be ready before the loading screen is shown with it. The caller
        // numbers of the start screen are 2 (main menu), 6 (restart), 7 (continue prompt), 8
        // (level complete) and 9 (stage complete).
        PrepareLevelData();
        Replace(startGameLogicWindow, gameLogicLoadingWindow, levelData.get());
        break;
    default:
        break;
    }
}

void GameBase::OnContinueGameLogicWindow()
{
    switch (continueGameLogicWindow->result)
    {
    // 14 continues from the profile's saved position unchanged.
    case 14:
        Replace(continueGameLogicWindow, startGameLogicWindow, 7);
        break;
    case 13:
    {
        ProfileBase* profile = profileManager->currentProfile;
        // 13 starts over: the in-progress flag is cleared and saved before the profile's game is
        // reset.
        profile->gameInProgress = false;
        profile->Save();
        profile->ResetGame();
        Replace(continueGameLogicWindow, startGameLogicWindow, 7);
        break;
    }
    case 3:
        Replace(continueGameLogicWindow, mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnHighScoresWindow()
{
    if (highScoresWindow->result != 3)
        return;
    Replace(highScoresWindow, mainMenuWindow);
}

void GameBase::OnOptionsWindow()
{
    if (optionsWindow->result != 3)
        return;
    Replace(optionsWindow, mainMenuWindow);
}

void GameBase::OnHelpWindow()
{
    if (helpWindow->result != 3)
        return;
    Replace(helpWindow, mainMenuWindow);
}

void GameBase::OnGameLogicWindow()
{
    const std::uint32_t code = gameLogicWindow->result;
    // Only menu (16), pause (15) and exit (4) requests are acted on, and only while a level is
    // being played; once a level is won or lost these requests are ignored.
    if ((code != 16 && code != 15 && code != 4) || !gameLogic || IsLevelOver())
        return;
    gameLogicWindow->SetActive(false);
    if (code == 16)
        gameLogicMenuWindow->Show();
    else if (code == 15)
        gameLogicPauseWindow->Show();
    else
        gameLogicGameExitWindow->Show();
    gameLogic->SetPaused(true);
}

void GameBase::OnGameLogicPauseWindow()
{
    // 19 resumes play: the game window takes input again and the logic is unpaused.
    if (gameLogicPauseWindow->result != 19)
        return;
    gameLogicPauseWindow->Hide();
    gameLogicWindow->SetActive(true);
    if (gameLogic)
        gameLogic->SetPaused(false);
}

void GameBase::OnGameLogicMenuWindow()
{
    switch (gameLogicMenuWindow->result)
    {
    case 19:
        gameLogicMenuWindow->Hide();
        gameLogicWindow->SetActive(true);
        if (gameLogic)
            gameLogic->SetPaused(false);
        break;
    case 18:
        Replace(gameLogicMenuWindow, gameLogicMenuExitWindow);
        break;
    case 17:
        Replace(gameLogicMenuWindow, gameLogicRestartWindow);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicMenuExitWindow()
{
    switch (gameLogicMenuExitWindow->result)
    {
    case 16:
        Replace(gameLogicMenuExitWindow, gameLogicMenuWindow);
        break;
    case 3:
        // 3 leaves the level for the main menu. The profile's position and in-progress flag are
        // not touched here.
        gameLogicMenuExitWindow->Hide();
        DropLevel();
        mainMenuWindow->Show();
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicRestartWindow()
{
    switch (gameLogicRestartWindow->result)
    {
    case 16:
        Replace(gameLogicRestartWindow, gameLogicMenuWindow);
        break;
    case 13:
        gameLogicRestartWindow->Hide();
        // The profile's position is unchanged since the level started, so the start screen (caller
        // 6) reloads the same level.
        DropLevel();
        startGameLogicWindow->Show(6);
        break;
    default:
        break;
    }
}

void GameBase::OnGameLogicGameExitWindow()
{
    switch (gameLogicGameExitWindow->result)
    {
    case 19:
        gameLogicGameExitWindow->Hide();
        gameLogicWindow->SetActive(true);
        if (gameLogic)
            gameLogic->SetPaused(false);
        break;
    case 22:
        engine->RequestExit(0);
        break;
    default:
        break;
    }
}

void GameBase::OnLevelWon()
{
    ProfileBase* profile = profileManager->currentProfile;
    gameLogicWindow->SetActive(false);
    const LevelRecord* record = gameLogic->GetLevelRecord();
    const LevelManagerBase::Position current{record->stageIndex, record->levelIndex};
    // For the last level, GetNextLevel returns the same position, which is how last is detected
    // below.
    const LevelManagerBase::Position next = levelManager->GetNextLevel(current.stage, current.level);
    profile->nextStage = next.stage;
    profile->nextLevel = next.level;
    // The new position is saved before the reached level and the scores are updated, and the
    // profile is saved again after them.
    profile->Save();
    const bool last = next == current;
    profile->UpdateReachedLevel(next.stage, next.level, last);
    profile->gameCounter = gameLogic->GetGameCounter();
    profile->score += gameLogic->GetScore();
    // The level's score moves into the profile's total and is zeroed in the logic, so it is
    // counted only once.
    gameLogic->SetScore(0);
    // A game that reached its last level is no longer in progress, so the main menu will start a
    // fresh game.
    profile->gameInProgress = !last;
    profile->Save();
    // The result is filled from the game logic, so it records the level just won.
    std::unique_ptr<LevelResult> result = CreateLevelResult();
    FillLevelResult(result.get());
    profile->AddLevelResult(std::move(result));
    levelCompleteWindow->Show(gameLogic->GetLevelRecord(), gameLogic->GetElapsedTime());
}

void GameBase::OnLevelLost()
{
    gameLogicWindow->SetActive(false);
    ProfileBase* profile = profileManager->currentProfile;
    // A loss ends the game in progress; the menu will start a fresh game next time.
    profile->gameInProgress = false;
    profile->Save();
    gameOverWindow->Show();
}

void GameBase::OnLevelCompleteWindow()
{
    switch (levelCompleteWindow->result)
    {
    // 13 goes on to the next level with start-screen caller 8. 20 goes first to the stage-complete
    // screen, which needs the game logic still alive.
    case 13:
        levelCompleteWindow->Hide();
        DropLevel();
        startGameLogicWindow->Show(8);
        break;
    case 20:
        Replace(levelCompleteWindow, stageCompleteWindow, gameLogic->GetLevelRecord());
        break;
    default:
        break;
    }
}

void GameBase::OnStageCompleteWindow()
{
    if (stageCompleteWindow->result != 13)
        return;
    stageCompleteWindow->Hide();
    DropLevel();
    startGameLogicWindow->Show(9);
}

void GameBase::OnGameCompleteWindow()
{
    if (gameCompleteWindow->result != 1)
        return;
    gameCompleteWindow->Hide();
    // Shows the profile's total score, with caller code 10.
    ShowScore(10, profileManager->currentProfile->score);
}

void GameBase::OnGameOverWindow()
{
    if (gameOverWindow->result != 1)
        return;
    gameOverWindow->Hide();
    // Adds the unbanked score of the lost level to the profile total, reading it before DropLevel
    // destroys the logic.
    const std::uint32_t levelScore = gameLogic ? gameLogic->GetScore() : 0;
    ShowScore(11, profileManager->currentProfile->score + levelScore);
    DropLevel();
}

bool GameBase::IsExiting() const
{
    // Reports false before Initialize or after the engine is gone.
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
    // Example: language "en" and name "common" load ui\texts\en\common.ini.
    guiTextManager->LoadTexts("ui\\texts\\" + languageManager->GetLanguage()->code + "\\" + name + ".ini");
}

} // namespace GameFramework
