#pragma once

#include <cstdint>

namespace d3d7::testing
{

// A swap that exchanges the window's buffers, for drivers whose swap copies
// them (Mesa's llvmpipe on an X server leaves the picture it showed in the
// back buffer as well, and keeps no front buffer of its own): after each
// swap of a double-buffered window, the picture shown is in the front
// buffer, and the back buffer is filled with ExchangedBackColour, a colour no
// picture of the game holds, as a real exchange leaves an older picture
// there. A capture or a read that takes the wrong buffer then shows that
// colour. A window without a back buffer of its own (headless) is left
// alone. Main thread only; off until asked.
void ExchangeBuffersOnSwap(bool on);
// The swaps after which the back buffer was filled, since the last ResetAll.
std::uint32_t GetExchangedSwapCount();

// R, G, B of the fill.
constexpr std::uint8_t ExchangedBackColour[3] = {255, 0, 255};

// What the hook table runs after every swap.
void ChangeBackBufferAfterSwap();
void ResetExchangingSwap();

} // namespace d3d7::testing
