#pragma once

#include <cstdint>
#include <vector>

namespace OrvaneEngine
{
class Engine;
class GUIManager;
class GUIWindow;
} // namespace OrvaneEngine

namespace Mirabel
{

class GameData;
class GUIBackgroundWindow;
class GUIUnicorn;

// The ending over the stage map: three animated models play over the scene
// while the unicorn fades in; once the unicorn is done the effect answers
// GameComplete and the game shows the game-complete screen.
class GUIGameCompleteEffect
{
public:
    static constexpr float AnimationSpeed = 20.0f;
    // Frames over which each effect fades in at its start and out at its end.
    static constexpr float FadeFrames = 10.0f;

    GUIGameCompleteEffect(OrvaneEngine::Engine* engine, GameData* gameData, GUIBackgroundWindow* background,
                          GUIUnicorn* unicorn);
    virtual ~GUIGameCompleteEffect();
    GUIGameCompleteEffect(const GUIGameCompleteEffect&) = delete;
    GUIGameCompleteEffect& operator=(const GUIGameCompleteEffect&) = delete;

    // Nothing while shown; a new showing rewinds the effects.
    void Show();
    void Update();
    void Hide();

    const std::vector<OrvaneEngine::GUIWindow*>& GetEffectWindows() const { return effectWindows; }
    OrvaneEngine::GUIWindow* GetContainer() const { return container; }

    // Read and cleared by the game.
    std::uint32_t result = 0;

private:
    [[maybe_unused]] OrvaneEngine::Engine* engine;
    OrvaneEngine::GUIManager* guiManager;
    [[maybe_unused]] GameData* gameData;
    [[maybe_unused]] GUIBackgroundWindow* background;
    GUIUnicorn* unicorn;
    OrvaneEngine::GUIWindow* container = nullptr;
    std::vector<OrvaneEngine::GUIWindow*> effectWindows;
};

} // namespace Mirabel
