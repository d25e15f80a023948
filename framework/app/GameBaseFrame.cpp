// The frame step: the lost-focus pause, video-mode changes and device
// resets, the engine's update, the console commands of the framework, the
// screens' hand-overs and updates, and the render.
#include "framework/ScreenSettings.h"
#include "framework/app/GameBase.h"

#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/Controls.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Window.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GameLogicBase.h"
#include "framework/SoundController.h"
#include "framework/screens/GUIGameLogicPauseWindowBase.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "framework/screens/GUIStartGameLogicWindowBase.h"
#include "platform/win32/FreeMemory.h"
#include "platform/win32/Sleep.h"

#include <vector>

namespace GameFramework
{

using namespace OrvaneEngine;

namespace
{

constexpr const char* CommandVideoMemory = "d_get_used_video_memory_size";
constexpr const char* CommandOccupation = "d_get_manages_occupation";
constexpr const char* CommandLoadedTextures = "d_get_loaded_textures";
constexpr const char* VariableShowStatistics = "d_show_statistics";

// Music comes back over two seconds from silence after a pause it did not choose.
constexpr float MusicFadeInRate = 0.5f;
constexpr std::uint32_t UnfocusedNap = 100;
// The mode change waits this many frames so that screens can show the pending request.
constexpr std::uint32_t VideoModeChangeFrames = 2;

// A request is made by clearing a command's flag and served by setting it again.
bool TakeCommand(Config& config, std::string_view name)
{
    if (config.GetCommandFlag(name))
        return false;
    config.SetCommandFlag(name, true);
    return true;
}

} // namespace

void GameBase::RegisterConsoleVariables()
{
    config->RegisterVariable(CommandVideoMemory, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
    config->RegisterVariable(CommandOccupation, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
    config->RegisterVariable(CommandLoadedTextures, ConfigVariable::TypeCommand, false, false, nullptr, "", false);
    config->RegisterVariable(VariableShowStatistics, ConfigVariable::TypeBool, false, true, &showStatistics, "0",
                             false);
    config->RegisterVariable(ScreenSettings::CommandUpdateVideoMode, ConfigVariable::TypeCommand, false, false, nullptr,
                             "", false);
}

void GameBase::FrameStep()
{
    bool focusLostThisFrame = false;
    if (!window->IsActive() && engine->settings->minimizeWhenInactive)
    {
        if (gameLogic && !musicPaused)
        {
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
                timerWasPaused = gameLogic->IsTimerPaused();
                gameLogic->PauseTimer(true);
            }
        }
        if (!focusLostThisFrame)
        {
            window->Update();
            renderSystem->Refresh();
            timerManager->Update();
            if (soundManager != nullptr)
                soundManager->Update(true);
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
        soundController->PauseAllMusic(false, true, MusicFadeInRate);
        if (gameLogic)
            gameLogic->PauseTimer(timerWasPaused);
        musicPaused = false;
    }

    if (TakeCommand(*config, ScreenSettings::CommandUpdateVideoMode))
        renderSystem->CheckVideoMode();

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
    for (int pass = 0; pass < 3; ++pass)
    {
        DispatchWindowResults();
        ClearWindowResults();
    }
    UpdateWindows();
    if (gameCursor)
        gameCursor->Update();
    engine->Frame(0);
    // The screens a change of screen leaves behind free their pictures as
    // they fade out, after any loading step has given its memory back: once
    // the new screen has run a while, what they held goes back too, instead
    // of staying resident in the heap's free space for as long as the
    // screen shows. The stage map is the exception: the screen before it
    // (most often a level, dropped as the map shows) held that memory a
    // moment ago, and the level the player picks next loads into it instead
    // of faulting fresh pages in. That loading step gives back what it
    // leaves free, and leaving the map for another screen starts the count
    // again.
    if (freeMemoryCountdown != 0 && --freeMemoryCountdown == 0 &&
        !(startGameLogicWindow && startGameLogicWindow->IsShown()))
        win32::ReturnFreeMemory();

    if (!config->GetCommandFlag(Config::CommandWindowChangeMode))
    {
        ++videoModeChangeCounter;
        if (videoModeChangeCounter == VideoModeChangeFrames)
        {
            videoModeChangeCounter = 0;
            config->SetCommandFlag(Config::CommandWindowChangeMode, true);
            config->SetCommandFlag(ScreenSettings::CommandUpdateVideoMode, false);
        }
    }
}

void GameBase::HandleConsoleCommands()
{
    if (TakeCommand(*config, CommandVideoMemory))
    {
        const float megabytes = static_cast<float>(textureManager->GetUsedMemorySize()) / 1048576.0f;
        messageManager->Message("Video Memory Used: " + FloatToString(megabytes, 2) + " Mb");
    }
    if (TakeCommand(*config, CommandOccupation))
    {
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
        textureManager->GetTextures(textures);
        for (std::uint32_t index = 0; index < textures.size(); ++index)
            messageManager->Message("Texture " + UIntToString(index, 0) + ": " + textures[index]->GetKey());
    }
}

void GameBase::ResetDevice()
{
    renderSystem->Reset(3);
}

} // namespace GameFramework
