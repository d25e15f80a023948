#pragma once

#include <cstdint>

// The pixel loops of building a texture's levels where the layouts allow
// them to be plain: rows filled into the 32-bit formats whose channels are
// whole bytes, and pictures halved to their next mip level.
namespace OrvaneEngine::TexturePixels
{

// Fills one row of a 32-bit level whose bytes are B, G, R, A (or B, G, R
// and an unused byte, kept 0 unless keepAlpha) from a row of diffuse pixels
// (R, G, B as 1, 3 or 4 bytes, a single byte standing for all three) and,
// when mask is not null, a row of opacity pixels whose alpha is byte 3 of
// 4 bytes, else byte 0; without one, a 4-byte diffuse pixel's own alpha or
// 255. The same as packing each channel through the format's masks.
using BgraRowFill = void (*)(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* mask, std::uint32_t columns,
                             bool keepAlpha);

// The fill for pixels of these sizes (opacityBytes 0: no opacity picture);
// null for sizes other than 1, 3 or 4 (and 0 for the opacity).
BgraRowFill ChooseBgraRowFill(std::uint32_t diffuseBytes, std::uint32_t opacityBytes);

// out (targetWidth x targetHeight) becomes in, twice as wide and high, by
// rounded 2 x 2 averages of each byte; bytes per pixel 1, 3 or 4.
void HalveExactly(const std::uint8_t* in, std::uint8_t* out, std::uint32_t targetWidth, std::uint32_t targetHeight,
                  std::uint32_t bytes);

} // namespace OrvaneEngine::TexturePixels
