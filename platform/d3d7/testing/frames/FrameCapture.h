#pragma once

// Benchmarks only, and only the frame benchmark links it: the GL entry points
// the device calls, stood in for inside that program, so that one frame of
// the real game can be taken down (every draw with its textures, states and
// corners) and replayed by a bare program. Outside a capture each stand-in
// follows the bound textures and the live texture list, then calls GL.

#include <cstdint>
#include <string>
#include <vector>

namespace d3d7::testing::frames
{

// A live GL texture as it was uploaded: level 0's size and formats, and the
// number of levels given.
struct TextureRecord
{
    std::uint32_t name = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t internalFormat = 0;
    std::int32_t format = 0;
    std::int32_t type = 0;
    std::int32_t levels = 0;
};

// One corner of a captured triangle: its position in clip space, its first
// texture coordinates and its packed colour (B, G, R, A in memory).
struct Corner
{
    float clip[4];
    float uv[2];
    std::uint32_t color;
};

// A draw's states.
struct DrawStates
{
    std::int32_t texture = 0;
    std::int32_t textured = 0;
    std::int32_t blend = 0;
    std::int32_t sourceFactor = 0;
    std::int32_t destinationFactor = 0;
    std::int32_t depthTest = 0;
    std::int32_t depthWrite = 0;
    std::int32_t alphaTest = 0;
    std::int32_t alphaFunction = 0;
    float alphaReference = 0.0f;
    std::int32_t cull = 0;
    std::int32_t colored = 0;
    std::int32_t viewport[4] = {0, 0, 0, 0};
};

// One draw: its states, then its triangles' corners, three a triangle.
struct Draw
{
    DrawStates states;
    std::vector<Corner> corners;
};

struct Frame
{
    std::vector<TextureRecord> textures;
    std::vector<Draw> draws;

    // A plain file of its own, for the bare program; false when it could
    // not be written or read whole.
    bool Save(const std::string& path) const;
    bool Load(const std::string& path);
    std::uint64_t Triangles() const;
};

// From the next GL draw until EndCapture, every draw is recorded.
void BeginCapture();
// The draws recorded since BeginCapture, with the textures live now.
Frame EndCapture();
// The textures live now.
std::vector<TextureRecord> LiveTextures();

} // namespace d3d7::testing::frames
