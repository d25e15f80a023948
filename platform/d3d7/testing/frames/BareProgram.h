#pragma once

// Benchmarks only: the bare SDL2 + OpenGL 2.1 program the real game's frames
// and memory are measured against, run in a process of its own. It makes the
// game's traced textures again (same sizes, formats and levels), replays a
// captured frame draw by draw with the same textures and states.

#include "platform/d3d7/testing/frames/FrameCapture.h"

#include <cstdint>
#include <map>
#include <vector>

struct SDL_Window;

namespace d3d7::testing::frames
{

class BareProgram
{
public:
    BareProgram() = default;
    ~BareProgram();
    BareProgram(const BareProgram&) = delete;
    BareProgram& operator=(const BareProgram&) = delete;

    // A width x height window with a double-buffered GL 2.1 context, with a
    // 24-bit depth buffer and an 8-bit stencil buffer when asked; false when
    // SDL or GL refused.
    bool Open(std::uint32_t width, std::uint32_t height, bool depth, bool stencil = false);
    // Every texture made and filled level by level; one already made the
    // same way under its traced name is kept.
    void MakeTextures(const std::vector<TextureRecord>& textures);
    // One frame: cleared, every draw of the frame with its states, presented.
    void Replay(const Frame& frame);
    // One frame drawing every texture once as a small quad, presented.
    void DrawEveryTexture();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool depth = false;
    bool stencil = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::map<std::uint32_t, unsigned> names;
    std::map<std::uint32_t, TextureRecord> made;
};

} // namespace d3d7::testing::frames
