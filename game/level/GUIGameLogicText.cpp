/*
 * A floating text that splits its string into lines once. On each Update it ages by the frame
 * time, derives its height, rise and alpha from its age, and queues each line centred on its
 * position. It has no window of its own: it prints on the text manager's container every frame,
 * and the manager drops it once alive turns false.
 */
#include "game/level/GUIGameLogicText.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"

#include <algorithm>

namespace Mirabel
{

GUIGameLogicText::GUIGameLogicText(OrvaneEngine::Engine* engine, const OrvaneEngine::Vector2& position,
                                   const std::u16string& text, OrvaneEngine::GUIWindow* window)
    : timerManager(engine->timerManager.get()), fontManager(engine->guiManager->GetFontManager()), position(position),
      window(window)
{
    std::u16string line;
    for (const char16_t character : text)
    {
        if (character == u'\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
        {
            line.push_back(character);
        }
    }
    // Text after the last line feed forms a line. Empty text gives no lines, and "a\n\nb" gives
    // "a", "" and "b".
    if (!text.empty() && text.back() != u'\n')
        lines.push_back(line);
}

GUIGameLogicText::~GUIGameLogicText() = default;

void GUIGameLogicText::Update()
{
    time += timerManager->frameTime;
    // Growth reaches 1 at GrowTime: at 0.1 s the height is 11 and the alpha 0.5.
    const float growth = std::min(time, GrowTime) / GrowTime;
    const float height = FullHeight * growth;
    float alpha = growth;
    float rise = 0.0f;
    // The rise starts only after growing ends: at 1.2 s it is 35 * 1.0 = 35 units.
    if (time > GrowTime)
        rise = RiseSpeed * (time - GrowTime);
    if (time > FadeStart)
        alpha = 1.0f - std::min(time - FadeStart, FadeTime) / FadeTime;
    if (time > LifeTime)
        alive = false;

    // Without its font the text only ages, so that it still goes on time.
    const OrvaneEngine::GUIFont* font = fontManager->GetFont(FontId);
    if (!font)
        return;
    const OrvaneEngine::Color color(1.0f, 1.0f, 1.0f, alpha);
    const float count = static_cast<float>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const float width = font->MeasureText(lines[i], 0.0f, height).x;
        const float below = count - static_cast<float>(i) - 1.0f;
        const OrvaneEngine::Vector2 origin(position.x - width / 2.0f,
                                           position.y + rise - height * count / 2.0f + below * height);
        window->AddWideText(0, FontId, origin, color, lines[i], 0.0f, height);
    }
}

} // namespace Mirabel
