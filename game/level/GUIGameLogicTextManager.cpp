/*
 * Keeps the level's floating texts as unique pointers, with one container window at the
 * floating-text draw level. AddText gives each new text that window, and Update runs every text
 * once and drops the finished ones.
 */
#include "game/level/GUIGameLogicTextManager.h"

#include "engine/Engine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/data/DrawLevels.h"
#include "game/level/GUIGameLogicText.h"

#include <algorithm>

namespace Mirabel
{

GUIGameLogicTextManager::GUIGameLogicTextManager(OrvaneEngine::Engine* engine, OrvaneEngine::GUIWindow* parent)
    : engine(engine), guiManager(engine->guiManager.get()),
      window(guiManager->CreateWindow(OrvaneEngine::GUIWindow::FlagShown, OrvaneEngine::Vector2(0.0f, 0.0f),
                                      OrvaneEngine::Vector2(0.0f, 0.0f), nullptr, parent))
{
    window->SetLevel(DrawLevel::FloatingTexts);
}

GUIGameLogicTextManager::~GUIGameLogicTextManager()
{
    // The texts are dropped before the container they print on is released.
    texts.clear();
    guiManager->ReleaseWindow(window);
}

void GUIGameLogicTextManager::AddText(const std::u16string& text, const OrvaneEngine::Vector2& position)
{
    texts.push_back(std::make_unique<GUIGameLogicText>(engine, position, text, window));
}

void GUIGameLogicTextManager::Update()
{
    for (auto& text : texts)
    {
        text->Update();
        // Finished texts are reset in place and erased after the loop, so the loop never erases
        // from the vector it iterates.
        if (!text->IsAlive())
            text.reset();
    }
    std::erase(texts, nullptr);
}

} // namespace Mirabel
