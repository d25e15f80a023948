#pragma once

// The memory of a texture level's picture. It is made on first use: a
// reader of a picture never written sees black, while a writer of every
// byte gets it uncleared (clearing megabytes only to overwrite them was a
// large cost of filling textures). A whole-picture copy between levels of
// the same layout shares the memory instead of copying it; whichever side is
// written next takes a copy of its own first, so each still reads what it
// held. Not guarded: the owner's own guard covers it. Platform-internal.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace d3d7::detail
{

class PixelBuffer
{
public:
    explicit PixelBuffer(std::size_t bytesWanted = 0) : size(bytesWanted) {}

    std::size_t Size() const { return size; }
    // Forgets the picture; the next one has the new size.
    void Resize(std::size_t newSize);
    bool Holds() const { return bytes != nullptr; }

    // For reading only; other surfaces may share it.
    const std::uint8_t* Read();
    // Its own memory, to write into.
    std::uint8_t* Write();
    // Its own memory for a caller that writes what it needs before reading:
    // a picture never written is not cleared first.
    std::uint8_t* Overwrite();
    // Holds the other's picture from now on (the sizes match), sharing its
    // memory; a picture never written is made black first.
    void ShareFrom(PixelBuffer& other);
    void Forget() { bytes.reset(); }

private:
    std::size_t size;
    std::shared_ptr<std::uint8_t[]> bytes;
};

} // namespace d3d7::detail
