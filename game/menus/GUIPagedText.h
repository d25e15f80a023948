#pragma once

#include <cstdint>
#include <string>

namespace Mirabel
{

class GUIMenuWindow;

// A text of numbered language lines shown a page at a time, each click
// leading to the next page (the introduction, the game's closing text).
class GUIPagedText
{
public:
    // A text without lines still gets a page, so that a click leads on.
    static std::uint32_t PageCount(std::uint32_t lineCount, std::uint32_t perPage);
    // The page's lines, key + line number, centred 20 units apart downwards
    // from top, in the frame's colour faded by alpha.
    static void Draw(GUIMenuWindow& window, const std::string& key, std::uint32_t lineCount, std::uint32_t perPage,
                     std::uint32_t page, float alpha, float top);
};

} // namespace Mirabel
