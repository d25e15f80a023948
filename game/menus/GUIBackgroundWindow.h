#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OrvaneEngine
{
class Engine;
class FileManager;
class GUIManager;
class GUIWindow;
class MessageManager;
class Model;
class ModelManager;
class ParticleSystem;
class ParticleSystemManager;
class ShaderManager;
class TimerManager;
} // namespace OrvaneEngine

namespace GameFramework
{
class LevelManagerBase;
class ProfileManagerBase;
class SoundController;
} // namespace GameFramework

namespace GameTools
{
class GUITextPrinter;
}

namespace Mirabel
{

class GameData;

// The animated scene behind every menu: thematic layers (some carrying a
// particle system along their animation), the title, the logos and the text
// area where the current menu's title is typed. It runs the start-up of the
// game, fades out for a level and back for the menus, raises a small text
// panel for the dialogs of a level, and reveals layers as stages are reached.
class GUIBackgroundWindow
{
public:
    static constexpr const char* TitleFilePrefix = "data\\ui\\menus\\models\\background\\title_";
    // More titles than this is a damaged title list.
    static constexpr std::int32_t MostTitles = 64;

    // One layer of the landscape. The window shows the model itself, or, with
    // a particle system, is empty and the model only carries the emitter.
    struct Layer
    {
        OrvaneEngine::GUIWindow* window = nullptr;
        OrvaneEngine::Model* model = nullptr;                   // owned; none for a window of its own model
        OrvaneEngine::ParticleSystem* particleSystem = nullptr; // registered with the manager
        std::uint32_t threshold = 0;                            // staged layers: the stage that reveals it
    };

    // A file of the background that cannot be read ends the program through
    // MessageManager::Fatal.
    GUIBackgroundWindow(OrvaneEngine::Engine* engine, GameFramework::SoundController* soundController,
                        GameFramework::LevelManagerBase* levelManager,
                        GameFramework::ProfileManagerBase* profileManager, const std::string& language);
    virtual ~GUIBackgroundWindow();
    GUIBackgroundWindow(const GUIBackgroundWindow&) = delete;
    GUIBackgroundWindow& operator=(const GUIBackgroundWindow&) = delete;

    // Does nothing until active.
    void Update();

    bool IsWaitingForGameData() const;
    void SetGameData(GameData* data);
    bool IsMenuReady() const;
    void AcknowledgeMenuReady();

    void SetText(const std::u16string& text);
    void SetTextKey(const std::string& key);
    void ClearText();
    bool IsTextPrinted() const;

    void SetTextAreaVisible(bool visible);
    bool IsTextAreaBusy() const;
    bool IsTextAreaShown() const;
    void ClearTextAreaShown();
    bool IsTextAreaHidden() const;

    void StartFadeOut();
    void StartFadeIn();
    void Reset();
    bool IsFadeFinished() const;

    void ShowLogos();
    void HideLogos();

    void UpdateReachedStages();
    void UpdateUnicornFromProfile();
    void SetUnicornEnabled(bool enabled);
    bool IsUnicornEnabled() const { return unicornEnabled; }

    OrvaneEngine::GUIWindow* GetTopWindow() const { return topWindow; }
    OrvaneEngine::GUIWindow* GetLayerContainer() const { return layerContainer; }
    OrvaneEngine::GUIWindow* GetForegroundContainer() const { return foregroundContainer; }
    OrvaneEngine::GUIWindow* GetTextAreaWindow() const { return textAreaWindow; }
    OrvaneEngine::GUIWindow* GetTextWindow() const { return textWindow; }
    // None when no layer of the game resources is the unicorn.
    OrvaneEngine::GUIWindow* GetUnicornLayerWindow() const { return unicornWindow; }
    // The layer window drawn in front of all others.
    OrvaneEngine::GUIWindow* GetFrontLayerWindow() const;
    const std::vector<Layer>& GetPermanentLayers() const { return permanentLayers; }
    const std::vector<Layer>& GetStagedLayers() const { return stagedLayers; }
    const std::vector<OrvaneEngine::GUIWindow*>& GetForegroundWindows() const { return foregroundWindows; }
    const std::vector<OrvaneEngine::GUIWindow*>& GetTitleWindows() const { return titleWindows; }
    const GameTools::GUITextPrinter& GetPrinter() const { return *printer; }
    // The steps of the start-up and of the menus over the background, in
    // their order: each waits for its own event (StepState).
    enum State : std::uint32_t
    {
        // The frame and the maker's logo play.
        FrameIn = 0,
        // The mount's title and text, the titles and the publishers' logos.
        TitlesIn = 1,
        // "LOADING" prints until the titles are shown.
        PrintingLoading = 2,
        WaitingForGameData = 3,
        // The data's layers are built; until the menus say they are ready.
        WaitingForMenu = 4,
        // The menus run; until the background has faded in.
        WaitingForFadeIn = 5,
        // Until the level's panel is asked for.
        PanelHidden = 6,
        // The panel's text plays in under the level.
        PanelShowing = 7,
        // Until the panel is asked away, then back to WaitingForFadeIn.
        PanelShown = 8,
    };
    State GetState() const { return state; }
    std::uint32_t GetReachedStages() const { return reachedStages; }
    float GetFadeLevel() const { return fadeLevel; }
    bool AreTitlesShown() const { return titlesShown; }
    bool IsUnicornAllowed() const { return unicornAllowed; }

    // Set by the game when the logos screen has finished; never cleared.
    bool active = false;

private:
    void Construct(const std::string& language);
    // Lets go of every window, model and particle system made here.
    void Release();
    void BuildFileLayers();
    void BuildForeground(const std::string& language);
    void BuildTitles(const std::string& language);
    void BuildTextArea();
    void BuildResourceLayers();
    OrvaneEngine::GUIWindow* CreateForegroundWindow(const std::string& modelName);
    void StartLayerAnimation(OrvaneEngine::Model* model) const;
    void MakeBlended(OrvaneEngine::GUIWindow* window) const;
    void AttachParticleSystem(OrvaneEngine::ParticleSystem* system, const OrvaneEngine::GUIWindow* window) const;

    void StepState();
    void StepVisibility(float dt);
    void HideEverything();
    void SetEverythingAlpha(float alpha);
    void RevealTitles(float dt);
    void RunResourceFadeIn(float dt);
    void FollowFade(float dt);
    void FadeForegroundOut();
    void StepLogos(float dt);
    void MoveEmitters();
    void ShowReachedLayers();
    bool IsLandscapeShown() const;
    bool IsUnicornShown() const;
    bool IsReached(const Layer& layer) const;
    void LowerLayerTo(const Layer& layer, float alpha) const;

    OrvaneEngine::Engine* engine;
    OrvaneEngine::MessageManager* log;
    OrvaneEngine::FileManager* fileManager;
    OrvaneEngine::TimerManager* timerManager;
    OrvaneEngine::GUIManager* guiManager;
    OrvaneEngine::ShaderManager* shaderManager;
    OrvaneEngine::ModelManager* modelManager;
    OrvaneEngine::ParticleSystemManager* particleSystemManager;
    GameFramework::SoundController* soundController;
    GameFramework::LevelManagerBase* levelManager;
    GameFramework::ProfileManagerBase* profileManager;
    GameData* gameData = nullptr;

    OrvaneEngine::GUIWindow* rootWindow = nullptr;
    OrvaneEngine::GUIWindow* layerContainer = nullptr;
    OrvaneEngine::GUIWindow* foregroundContainer = nullptr;
    OrvaneEngine::GUIWindow* topWindow = nullptr;
    std::vector<Layer> permanentLayers;
    std::vector<Layer> stagedLayers;
    OrvaneEngine::GUIWindow* unicornWindow = nullptr;
    std::vector<OrvaneEngine::GUIWindow*> foregroundWindows;
    OrvaneEngine::GUIWindow* frameWindow = nullptr;
    OrvaneEngine::GUIWindow* makerLogo = nullptr;
    std::vector<OrvaneEngine::GUIWindow*> publisherLogos;
    OrvaneEngine::GUIWindow* mountTitle = nullptr;
    OrvaneEngine::GUIWindow* mountText = nullptr;
    std::vector<OrvaneEngine::GUIWindow*> titleWindows;
    OrvaneEngine::GUIWindow* textAppearWindow = nullptr;
    OrvaneEngine::GUIWindow* textWindow = nullptr;
    OrvaneEngine::GUIWindow* textAreaWindow = nullptr;

    bool waitingForGameData = false;
    bool gameDataHandedOver = false;
    bool menuReadyAcknowledged = false;
    bool panelShowRequest = false;
    bool panelHideRequest = false;
    bool panelBusy = false;
    bool panelShown = false;
    State state = FrameIn;
    bool titlesShown = false;
    float titleTimer = 0.0f;
    bool resourceFadeIn = false;
    float resourceFadeTimer = 0.0f;
    bool fadingOut = false;
    std::unique_ptr<GameTools::GUITextPrinter> printer;
    bool fadeActive = true;
    float fadeLevel = 1.0f;
    std::uint32_t reachedStages = 0;
    bool logosFadingIn = false;
    bool logosFadingOut = false;
    float logoTimer = 0.0f;
    bool unicornAllowed = false;
    bool unicornEnabled = true;
};

} // namespace Mirabel
