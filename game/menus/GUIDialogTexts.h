#pragma once

#include <cstdint>
#include <string>

namespace Mirabel
{

class GUIMenuWindow;

// What the in-game dialogs share: their numbered lines.
class GUIDialogTexts
{
public:
    // Lines key + 0 .. key + count - 1, centred, 23 units apart downwards from `top`.
    static void Lines(GUIMenuWindow& window, const std::string& key, std::uint32_t count, float top);
};

} // namespace Mirabel
