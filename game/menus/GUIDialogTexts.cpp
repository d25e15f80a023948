/*
 * Draws a dialog's numbered text lines into its frame window, each looked up by key and index.
 */
#include "game/menus/GUIDialogTexts.h"

#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIMenuWindow.h"

namespace Mirabel
{

using namespace OrvaneEngine;

void GUIDialogTexts::Lines(GUIMenuWindow& window, const std::string& key, std::uint32_t count, float top)
{
    // For example, top 129 with count 3 puts lines at y 129, 106 and 83, and a count of 0 draws
    // nothing.
    for (std::uint32_t i = 0; i < count; ++i)
        window.frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont,
                                         Vector2(0.0f, top - 23.0f * static_cast<float>(i)), window.color, key,
                                         static_cast<std::int32_t>(i));
}

} // namespace Mirabel
