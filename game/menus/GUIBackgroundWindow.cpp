/*
 * Builds the menu background's window tree, tears it down, and runs its per-frame update. The
 * constructor makes four nested container windows, then the file layers, the foreground and the
 * text area. It then assigns draw levels and animation speeds and collects the foreground windows
 * that the fade steps walk. A FileError during building leads to Release and a fatal message.
 * Update moves the shared fade level, sets the printer's alpha from it, and then runs the state,
 * visibility, logo and emitter steps. The game-data and menu handshakes are flags that StepState
 * reads.
 */
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/BackgroundWindowParts.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "game/data/DrawLevels.h"
#include "tools/GUITextPrinter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using background::AnimationSpeed;
using background::Background;
using background::FadeRate;
using background::SetAlpha;
using background::Shown;
using background::White;
using menus::Animation;
using menus::ColouredHidden;
using menus::Origin;
using menus::UnitSize;

} // namespace

GUIBackgroundWindow::GUIBackgroundWindow(Engine* engine, GameFramework::SoundController* soundController,
                                         GameFramework::LevelManagerBase* levelManager,
                                         GameFramework::ProfileManagerBase* profileManager, const std::string& language)
    : engine(engine), log(engine->messageManager.get()), fileManager(engine->fileManager.get()),
      timerManager(engine->timerManager.get()), guiManager(engine->guiManager.get()),
      shaderManager(engine->shaderManager.get()), modelManager(engine->modelManager.get()),
      particleSystemManager(engine->particleSystemManager.get()), soundController(soundController),
      levelManager(levelManager), profileManager(profileManager)
{
    // Building is kept in Construct so this catch sees a FileError from any build step, for
    // example BuildFileLayers finding no thematic layers.
    try
    {
        Construct(language);
    }
    catch (const FileError& error)
    {
        // No destructor runs for a constructor that throws: what was built
        // so far (the layers' own models among it) is let go here.
        Release();
        log->Fatal(error.GetText());
    }
}

void GUIBackgroundWindow::Construct(const std::string& language)
{
    // Each container is created as a child of the one before it, giving the chain root, layers,
    // foreground, top.
    rootWindow = guiManager->CreateWindow(Shown, Origin, Origin, nullptr, nullptr);
    layerContainer = guiManager->CreateWindow(Shown, Origin, Origin, nullptr, rootWindow);
    layerContainer->SetLevel(DrawLevel::BackgroundLayers);
    foregroundContainer = guiManager->CreateWindow(Shown, Origin, Origin, nullptr, layerContainer);
    topWindow = guiManager->CreateWindow(Shown, Origin, Origin, nullptr, foregroundContainer);
    topWindow->SetLevel(DrawLevel::BackgroundTop);

    // The order matters. BuildFileLayers sets foregroundContainer's level from its last layer and
    // throws when there are none, and the level steps below need every window these three calls
    // create.
    BuildFileLayers();
    BuildForeground(language);
    BuildTextArea();

    frameWindow->SetLevel(DrawLevel::BackgroundFrame);
    makerLogo->SetLevel(DrawLevel::BackgroundMakerLogo);
    for (GUIWindow* logo : publisherLogos)
        logo->SetLevel(DrawLevel::BackgroundPublisherLogo);
    mountText->SetLevel(DrawLevel::BackgroundMountText);
    textAppearWindow->SetLevel(DrawLevel::BackgroundText);
    textWindow->SetLevel(DrawLevel::BackgroundText);
    textAreaWindow->SetLevel(DrawLevel::BackgroundTextArea);
    mountTitle->SetLevel(DrawLevel::BackgroundMountTitle);
    for (GUIWindow* title : titleWindows)
        title->SetLevel(DrawLevel::BackgroundTitle);
    // Only these six windows get AnimationSpeed. The publisher logos and titles are not changed
    // here.
    for (GUIWindow* window : {frameWindow, makerLogo, mountText, textAppearWindow, textWindow, mountTitle})
        if (AnimationControl* animation = Animation(window))
            animation->speed = AnimationSpeed;

    // The printer types into textAreaWindow. Update sets its colour every frame.
    printer = std::make_unique<GameTools::GUITextPrinter>(engine, textAreaWindow, 3, 28.0f, 1, Origin, White(1.0f));

    // Titles start transparent. StepState raises them to 1 once the mount's title has played.
    for (GUIWindow* title : titleWindows)
        SetAlpha(title, 0.0f);
    // foregroundWindows is the list the fade steps treat as foreground. textWindow is not in it,
    // and each fade step handles it separately.
    foregroundWindows.push_back(frameWindow);
    foregroundWindows.push_back(makerLogo);
    foregroundWindows.insert(foregroundWindows.end(), publisherLogos.begin(), publisherLogos.end());
    foregroundWindows.push_back(mountTitle);
    foregroundWindows.push_back(mountText);
    foregroundWindows.insert(foregroundWindows.end(), titleWindows.begin(), titleWindows.end());
    // Both read the current profile. With no profile, reachedStages is 0.
    UpdateReachedStages();
    UpdateUnicornFromProfile();
}

GUIWindow* GUIBackgroundWindow::CreateForegroundWindow(const std::string& modelName)
{
    return guiManager->CreateWindowFromFile(ColouredHidden, Origin, UnitSize, Background + modelName,
                                            foregroundContainer);
}

void GUIBackgroundWindow::BuildForeground(const std::string& language)
{
    frameWindow = CreateForegroundWindow("frame.mlf");
    makerLogo = CreateForegroundWindow("logo_brackwell.mlf");
    // Adds up to two publisher logos, each only if both of its textures exist. For example, k = 0
    // needs publisher_0_logo_small.jpg and publisher_0_logo_small_alpha.jpg. A missing file just
    // skips that logo.
    for (int k = 0; k < 2; ++k)
    {
        const std::string textures = "data\\ui\\menus\\textures\\publisher_" + std::to_string(k) + "_logo_small";
        if (fileManager->Exists(textures + ".jpg") && fileManager->Exists(textures + "_alpha.jpg"))
            publisherLogos.push_back(CreateForegroundWindow("logo_additional_" + std::to_string(k) + ".mlf"));
    }
    BuildTitles(language);
    textAppearWindow = CreateForegroundWindow("text_appear.mlf");
    textWindow = CreateForegroundWindow("text.mlf");
    mountTitle = CreateForegroundWindow("mount_title.mlf");
    mountText = CreateForegroundWindow("mount_text.mlf");
}

GUIBackgroundWindow::~GUIBackgroundWindow()
{
    Release();
}

void GUIBackgroundWindow::Release()
{
    // The printer is released first because it draws into textAreaWindow, which is released just
    // below.
    printer.reset();
    for (GUIWindow* window : {rootWindow, layerContainer, foregroundContainer, topWindow, frameWindow, makerLogo,
                              mountTitle, mountText, textAppearWindow, textWindow, textAreaWindow, unicornWindow})
        guiManager->ReleaseWindow(window);
    for (GUIWindow* window : publisherLogos)
        guiManager->ReleaseWindow(window);
    for (GUIWindow* window : titleWindows)
        guiManager->ReleaseWindow(window);
    // Each layer owns its model and particle system. The unicorn's clones were already deleted
    // when it was chosen, so only its window is released here, through unicornWindow.
    for (std::vector<Layer>* layers : {&permanentLayers, &stagedLayers})
        for (const Layer& layer : *layers)
        {
            guiManager->ReleaseWindow(layer.window);
            delete layer.model;
            particleSystemManager->DeleteParticleSystem(layer.particleSystem);
        }
}

GUIWindow* GUIBackgroundWindow::GetFrontLayerWindow() const
{
    // Compares levels across both lists. Among equal levels the first one found is kept, and with
    // no layers the result is null.
    GUIWindow* front = nullptr;
    for (const std::vector<Layer>* layers : {&permanentLayers, &stagedLayers})
        for (const Layer& layer : *layers)
            if (front == nullptr || layer.window->level > front->level)
                front = layer.window;
    return front;
}

bool GUIBackgroundWindow::IsWaitingForGameData() const
{
    // True from the first StepState in WaitingForGameData until SetGameData hands over a non-null
    // pointer.
    return state == WaitingForGameData && waitingForGameData && gameData == nullptr;
}

void GUIBackgroundWindow::SetGameData(GameData* data)
{
    gameData = data;
    // StepState checks both the flag and the pointer, so handing over null keeps it waiting.
    gameDataHandedOver = true;
}

bool GUIBackgroundWindow::IsMenuReady() const
{
    return state == WaitingForMenu;
}

void GUIBackgroundWindow::AcknowledgeMenuReady()
{
    // This flag is never cleared here, so WaitingForMenu moves on at its next step after this
    // call.
    menuReadyAcknowledged = true;
}

void GUIBackgroundWindow::Update()
{
    // Before activation nothing moves, not even the printer.
    if (!active)
        return;
    const float dt = timerManager->frameTime;
    // fadeLevel rises toward 1 while fading in and falls toward 0 while fading out or after Reset
    // cleared fadeActive. It is clamped to [0, 1]. For example, at 60 frames a second dt is about
    // 0.0167, so each frame moves it by about 0.033.
    if (fadeActive && !fadingOut)
        fadeLevel = std::min(fadeLevel + FadeRate * dt, 1.0f);
    else
        fadeLevel = std::max(fadeLevel - FadeRate * dt, 0.0f);

    if (fadingOut)
    {
        // While fading out, the printer's alpha only ever drops to follow fadeLevel and is never
        // raised, so text that has already faded stays faded.
        if (printer->GetColor().a > fadeLevel)
            printer->SetColor(White(fadeLevel));
    }
    else
        printer->SetColor(White(fadeActive ? 1.0f : fadeLevel));
    printer->Print();

    // State runs first, so a transition made this frame is seen by the visibility step in the same
    // frame.
    StepState();
    StepVisibility(dt);
    StepLogos(dt);
    MoveEmitters();
}

} // namespace Mirabel
