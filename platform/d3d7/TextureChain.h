#pragma once

// The pictures of one texture surface and its mip levels, and the GL texture
// made of them. The memory is plain memory that any thread may fill; the GL
// texture is made and refilled on the GL thread the next time the texture is
// drawn with after a change. Once uploaded, the memory is let go: most
// textures are never locked again, and keeping both copies doubled what
// every texture held. A later lock or copy reads the levels back from GL
// first. Platform-internal.

#include "platform/d3d7/PixelBuffer.h"
#include "platform/d3d7/TextureFormats.h"
#include "platform/d3d7/Types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace d3d7::detail
{

// A level's picture is made on first use, not with the chain: most levels
// are written whole right away (a fill through a staging surface), and
// clearing megabytes first only to overwrite them was the largest cost of
// loading textures. What is read before it was ever written is black.
struct TextureLevel
{
    TextureLevel() = default;
    TextureLevel(TextureLevel&&) = default;
    ~TextureLevel() { Forget(); }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t pitch = 0;

    std::size_t Size() const { return static_cast<std::size_t>(pitch) * height; }
    // The picture to write into, black where it was never written.
    std::uint8_t* Bytes();
    // The picture for a caller that writes every byte of it before anything
    // reads it: a level never written is not cleared first.
    std::uint8_t* BytesToOverwrite();
    // The picture for reading only.
    const std::uint8_t* BytesToRead();
    // The picture, to be shared with another level of the same layout.
    PixelBuffer Share();
    // The picture becomes another level's of the same layout, shared until either is written.
    void ShareFrom(PixelBuffer& picture);
    void Forget();

private:
    // The access to the memory, counted the first time the level holds some.
    template <class Access>
    auto Hold(Access access);

    PixelBuffer memory;
};

// The sampling parameters a GL texture object holds now.
struct SamplerParameters
{
    int magFilter = 0;
    int minFilter = 0;
    int wrapS = 0;
    int wrapT = 0;
    float anisotropy = 0.0f;

    bool operator==(const SamplerParameters& other) const = default;
};

class TextureChain
{
public:
    // Sizes halve from level to level, each side at least 1.
    TextureChain(const DDPIXELFORMAT& format, const TextureUpload& upload, std::uint32_t width, std::uint32_t height,
                 std::uint32_t levelCount);
    ~TextureChain();
    TextureChain(const TextureChain&) = delete;
    TextureChain& operator=(const TextureChain&) = delete;

    std::uint32_t GetLevelCount() const { return static_cast<std::uint32_t>(levels.size()); }
    // Sizes only: the bytes come through LevelBytes.
    const TextureLevel& GetLevel(std::uint32_t index) const { return levels[index]; }
    const DDPIXELFORMAT& GetFormat() const { return format; }
    std::uint32_t GetBytesPerPixel() const { return upload.bytesPerPixel; }
    void MarkChanged() { changed.store(true, std::memory_order_release); }

    // A level's memory, read back from GL first when only GL holds the
    // texture (which needs the GL thread: elsewhere the answer is null). With
    // `overwrite` the caller writes every byte before anything reads them.
    std::uint8_t* LevelBytes(std::uint32_t index, bool overwrite);
    // Whole-level copies between chains of the same layout share the
    // picture until either side is written: ShareLevel hands out a level's
    // picture, ShareIntoLevel makes it a level's. Both are false when only GL
    // holds the texture and this is not the GL thread.
    bool ShareLevel(std::uint32_t index, PixelBuffer& picture);
    bool ShareIntoLevel(std::uint32_t index, PixelBuffer& picture);
    // A lock keeps the memory until its unlock, which counts as a change.
    std::uint8_t* LockLevel(std::uint32_t index, bool overwrite);
    void UnlockLevel();

    // GL thread: binds the texture to the active unit, made and filled from
    // the memory first when it changed. Nothing is called when the unit
    // holds it already and it has not changed. False when GL refused it.
    bool Bind(bool bound);
    // GL thread: makes and fills the GL texture now when it changed, as its
    // next draw would, and leaves the active unit's binding as it was.
    bool Preload();
    // Whether GL holds the texture's current picture, so a draw uploads nothing.
    bool IsInGl() const;
    // GL thread, after a Bind that succeeded: whether every texel of every
    // level GL holds has an alpha of exactly one (a format without alpha has).
    bool IsOpaque() const { return opaque; }
    // What the bound texture samples with; set only what differs.
    void SetSampler(const SamplerParameters& wanted);

private:
    bool Upload();
    // With the memory guard held: the levels' memory back from GL when only
    // GL holds them; false when that needs the GL thread and this is not it.
    bool BackInMemory();
    // LevelBytes with the memory guard held.
    std::uint8_t* HeldBytes(std::uint32_t index, bool overwrite);
    // GL thread: every level read back into memory from the current GL texture.
    bool ReadBack();

    DDPIXELFORMAT format;
    TextureUpload upload;
    std::vector<TextureLevel> levels;
    std::atomic<bool> changed{true};
    // Guards the memory's going and coming back, and the lock count.
    std::mutex memoryLock;
    // True while GL alone holds the pictures.
    bool onlyInGl = false;
    std::uint32_t locks = 0;
    unsigned name = 0;
    std::uint64_t generation = 0;
    SamplerParameters sampler;
    // Of the pictures last uploaded; GL thread only.
    bool opaque = false;
};

} // namespace d3d7::detail
