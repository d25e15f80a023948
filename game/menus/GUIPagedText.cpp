/*
 * Counts the pages of a numbered-line text and draws one page of it into a menu window's frame.
 */
#include "game/menus/GUIPagedText.h"

#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIMenuWindow.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

std::uint32_t GUIPagedText::PageCount(std::uint32_t lineCount, std::uint32_t perPage)
{
    // Ceiling division: 45 lines at 20 per page gives (45 + 19) / 20 = 3 pages. Zero lines gives
    // 0, which is raised to 1. perPage must not be zero.
    return std::max<std::uint32_t>((lineCount + perPage - 1) / perPage, 1);
}

void GUIPagedText::Draw(GUIMenuWindow& window, const std::string& key, std::uint32_t lineCount, std::uint32_t perPage,
                        std::uint32_t page, float alpha, float top)
{
    const std::uint32_t first = perPage * page;
    // A page past the end draws nothing instead of wrapping the subtraction. With 45 lines at 20
    // per page, page 2 gives first 40 and min(5, 20) = 5 lines; page 3 gives first 60 and 0 lines.
    const std::uint32_t lines = lineCount > first ? std::min(lineCount - first, perPage) : 0;
    Color lineColor = window.color;
    lineColor.a *= alpha;
    for (std::uint32_t i = 0; i < lines; ++i)
        window.frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont,
                                         Vector2(0.0f, top - 20.0f * static_cast<float>(i)), lineColor, key,
                                         static_cast<std::int32_t>(first + i));
}

} // namespace Mirabel
