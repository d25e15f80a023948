#pragma once

#include <cstdint>

namespace Mirabel
{

class GUIMenuWindow;
class GUIMenuWindowManager;

// The close of a screen over a level whose answer has to wait: the frame
// shuts, the menu background fades back in over the level, and only once
// both have finished does the screen answer.
class GUIFadeBackClose
{
public:
    // The frame shuts, the background starts fading in, and closing is set.
    static void Start(GUIMenuWindow& window, GUIMenuWindowManager& manager, std::uint8_t& closing);
    // A close started that way has ended: the frame has gone and the fade has finished.
    static bool Ended(const GUIMenuWindow& window, const GUIMenuWindowManager& manager, std::uint8_t closing);
};

} // namespace Mirabel
