/*
 * Helpers that build an Image from raw bytes and read its bytes back, so tests can compare pixel
 * contents as byte vectors.
 */
#pragma once

#include "engine/core/MessageManager.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{

using Bytes = std::vector<std::uint8_t>;

// A log that keeps its entries in memory only.
inline std::unique_ptr<OrvaneEngine::MessageManager> MakeMemoryLog()
{
    return std::make_unique<OrvaneEngine::MessageManager>("Test", false, false, "", "");
}

inline void MakeImage(OrvaneEngine::Image& image, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                      const Bytes& bytes, OrvaneEngine::MessageManager* log = nullptr)
{
    // Create gives a buffer of width times height times bits over 8 bytes. The copy is unchecked,
    // so bytes must be no longer than that buffer.
    image.Create(log, width, height, bits);
    std::copy(bytes.begin(), bytes.end(), image.GetPixels());
}

inline Bytes PixelBytes(const OrvaneEngine::Image& image)
{
    // The size is computed in size_t so width times height cannot wrap in 32 bits; a 2 by 2 image
    // at 24 bits gives 12 bytes.
    const std::size_t size = std::size_t{image.GetWidth()} * image.GetHeight() * image.GetBitsPerPixel() / 8;
    return Bytes(image.GetPixels(), image.GetPixels() + size);
}

// The bytes of pixel (x, y), y counted from the bottom row.
inline Bytes PixelAt(const OrvaneEngine::Image& image, std::uint32_t x, std::uint32_t y)
{
    const std::size_t bytes = image.GetBitsPerPixel() / 8;
    // Nothing checks the bounds, so x and y must lie inside the image.
    const std::uint8_t* at = image.GetPixels() + (std::size_t{y} * image.GetWidth() + x) * bytes;
    return Bytes(at, at + bytes);
}

} // namespace corvellan::test
