#include "platform/d3d7/testing/frames/FrameCapture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace d3d7::testing::frames
{
namespace
{

// The program's own GL entry, past these stand-ins.
template <typename Function>
Function Next(const char* name)
{
    void* entry = dlsym(RTLD_NEXT, name);
    if (entry == nullptr)
    {
        std::fprintf(stderr, "frame capture: no GL entry %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(entry);
}

struct Tracked
{
    std::mutex lock;
    std::map<GLuint, TextureRecord> textures;
    // Per texture unit, eight slots: bound holds the unit's GL_TEXTURE_2D binding and textured
    // holds its enable.
    GLuint bound[8] = {};
    bool textured[8] = {};
    int activeUnit = 0;
    int clientUnit = 0;
    // The texture coordinate array last set while client unit 0 was active, with its stride in
    // bytes.
    const std::uint8_t* texCoords = nullptr;
    GLsizei texCoordStride = 0;
    bool capturing = false;
    // The draws of the capture under way; texture records are added only at EndCapture.
    Frame frame;
    PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
    void(APIENTRY* clientActiveTexture)(GLenum) = nullptr;
    PFNGLDRAWRANGEELEMENTSPROC drawRangeElements = nullptr;
};

Tracked& State()
{
    static Tracked tracked;
    return tracked;
}

void Multiply(const float* matrix, const float* vector, float* out)
{
    // GL matrices are column-major, with element (row, col) at col*4+row, so out is matrix times
    // vector.
    for (int row = 0; row < 4; ++row)
        out[row] = matrix[row] * vector[0] + matrix[4 + row] * vector[1] + matrix[8 + row] * vector[2] +
                   matrix[12 + row] * vector[3];
}

// The draw's states read back from GL, its corners taken to clip space.
void Record(Tracked& tracked, GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    const auto* vertices = [] {
        void* pointer = nullptr;
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
        return static_cast<const std::uint8_t*>(pointer);
    }();
    // A draw without a client vertex pointer, or without an index pointer, is not recorded at all.
    if (vertices == nullptr || indices == nullptr)
        return;
    GLint vertexSize = 3;
    GLint vertexStride = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &vertexSize);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vertexStride);
    void* colorPointer = nullptr;
    GLint colorStride = 0;
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &colorPointer);
    glGetIntegerv(GL_COLOR_ARRAY_STRIDE, &colorStride);
    float modelView[16];
    float projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    Draw draw;
    // Only unit 0's texture and enable are recorded.
    draw.states.texture = static_cast<std::int32_t>(tracked.bound[0]);
    draw.states.textured = tracked.textured[0] && tracked.bound[0] != 0;
    draw.states.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &draw.states.sourceFactor);
    glGetIntegerv(GL_BLEND_DST, &draw.states.destinationFactor);
    draw.states.depthTest = glIsEnabled(GL_DEPTH_TEST);
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    draw.states.depthWrite = depthWrite;
    draw.states.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &draw.states.alphaFunction);
    glGetFloatv(GL_ALPHA_TEST_REF, &draw.states.alphaReference);
    draw.states.cull = glIsEnabled(GL_CULL_FACE);
    draw.states.colored = glIsEnabled(GL_COLOR_ARRAY) && colorPointer != nullptr;
    glGetIntegerv(GL_VIEWPORT, draw.states.viewport);

    // Only triangle lists and strips give corners: 7 list indices give 2 triangles and drop the
    // last index, and 5 strip indices give 3. Other modes record their states with no corners.
    const GLsizei triangles =
        mode == GL_TRIANGLES ? count / 3 : (mode == GL_TRIANGLE_STRIP && count >= 3 ? count - 2 : 0);
    // A zero stride means tightly packed floats: size 3 gives 12 bytes per vertex.
    const std::size_t step =
        vertexStride != 0 ? static_cast<std::size_t>(vertexStride) : static_cast<std::size_t>(vertexSize) * 4;
    draw.corners.reserve(static_cast<std::size_t>(triangles) * 3);
    // Worked strip example: triangle 1 is odd, so its corners take positions 2, 1, 3 of the index
    // array, while triangle 2 takes 2, 3, 4.
    for (GLsizei triangle = 0; triangle < triangles; ++triangle)
        for (GLsizei corner = 0; corner < 3; ++corner)
        {
            // A strip's odd triangles keep their winding by swapping two corners.
            const GLsizei at = mode == GL_TRIANGLES
                                   ? triangle * 3 + corner
                                   : triangle + ((triangle & 1) != 0 && corner < 2 ? 1 - corner : corner);
            // Any index type other than GL_UNSIGNED_SHORT is read as 32-bit.
            const std::uint32_t index = type == GL_UNSIGNED_SHORT ? static_cast<const std::uint16_t*>(indices)[at]
                                                                  : static_cast<const std::uint32_t*>(indices)[at];
            float position[3] = {0.0f, 0.0f, 0.0f};
            // Two or three floats are copied; z stays 0 for two-float positions, and w is always
            // 1.
            std::memcpy(position, vertices + index * step, sizeof(float) * (vertexSize > 2 ? 3 : 2));
            const float vector[4] = {position[0], position[1], position[2], 1.0f};
            float eye[4];
            Corner out{};
            Multiply(modelView, vector, eye);
            // The clip position is projection times modelView times the position.
            Multiply(projection, eye, out.clip);
            // Eight bytes, two floats of the unit 0 coordinates; without a pointer the uv stays
            // zero.
            if (tracked.texCoords != nullptr)
                std::memcpy(out.uv, tracked.texCoords + index * static_cast<std::size_t>(tracked.texCoordStride), 8);
            out.color = 0xffffffffu;
            if (draw.states.colored)
                std::memcpy(
                    &out.color,
                    static_cast<const std::uint8_t*>(colorPointer) + index * static_cast<std::size_t>(colorStride), 4);
            draw.corners.push_back(out);
        }
    tracked.frame.draws.push_back(std::move(draw));
}

void APIENTRY ActiveTexture(GLenum unit)
{
    Tracked& tracked = State();
    // The & 7 keeps the unit inside the eight-slot arrays: GL_TEXTURE9 is counted as unit 1.
    tracked.activeUnit = static_cast<int>(unit - GL_TEXTURE0) & 7;
    tracked.activeTexture(unit);
}

void APIENTRY ClientActiveTexture(GLenum unit)
{
    Tracked& tracked = State();
    tracked.clientUnit = static_cast<int>(unit - GL_TEXTURE0) & 7;
    tracked.clientActiveTexture(unit);
}

void APIENTRY DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices)
{
    Tracked& tracked = State();
    if (tracked.capturing)
        Record(tracked, mode, count, type, indices);
    tracked.drawRangeElements(mode, start, end, count, type, indices);
}

void Flag(GLenum capability, bool on)
{
    Tracked& tracked = State();
    // Only GL_TEXTURE_2D on the active unit is tracked; other capabilities pass straight through.
    if (capability == GL_TEXTURE_2D)
        tracked.textured[tracked.activeUnit] = on;
}

} // namespace

void BeginCapture()
{
    Tracked& tracked = State();
    // Drops any draws left from an earlier capture.
    tracked.frame = Frame{};
    tracked.capturing = true;
}

Frame EndCapture()
{
    Tracked& tracked = State();
    tracked.capturing = false;
    // The moved-from frame is set to empty explicitly, since a moved-from vector's contents are
    // unspecified.
    Frame frame = std::move(tracked.frame);
    tracked.frame = Frame{};
    // The texture records are those live when the capture ends, not when it began.
    frame.textures = LiveTextures();
    return frame;
}

std::vector<TextureRecord> LiveTextures()
{
    Tracked& tracked = State();
    std::lock_guard<std::mutex> guard(tracked.lock);
    std::vector<TextureRecord> live;
    for (const auto& [name, record] : tracked.textures)
        live.push_back(record);
    return live;
}

std::uint64_t Frame::Triangles() const
{
    std::uint64_t triangles = 0;
    for (const Draw& draw : draws)
        triangles += draw.corners.size() / 3;
    return triangles;
}

bool Frame::Save(const std::string& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Layout: two uint64 counts (textures, then draws), the TextureRecord array, then for each
    // draw its DrawStates, a uint64 corner count and its Corner array.
    const std::uint64_t counts[2] = {textures.size(), draws.size()};
    // Empty arrays are skipped, because fwrite of zero items returns 0 and would read as a
    // failure.
    bool ok = std::fwrite(counts, sizeof counts, 1, file) == 1 &&
              (textures.empty() ||
               std::fwrite(textures.data(), sizeof(TextureRecord), textures.size(), file) == textures.size());
    for (const Draw& draw : draws)
    {
        const std::uint64_t corners = draw.corners.size();
        ok = ok && std::fwrite(&draw.states, sizeof(DrawStates), 1, file) == 1 &&
             std::fwrite(&corners, sizeof corners, 1, file) == 1 &&
             (corners == 0 || std::fwrite(draw.corners.data(), sizeof(Corner), corners, file) == corners);
    }
    // The file is closed even after a failed write, and a failed close also fails the save.
    return std::fclose(file) == 0 && ok;
}

bool Frame::Load(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::uint64_t counts[2] = {0, 0};
    // Counts of 100000 textures or 1000000 draws or more are refused before any resize.
    bool ok = std::fread(counts, sizeof counts, 1, file) == 1 && counts[0] < 100000 && counts[1] < 1000000;
    if (ok)
    {
        textures.resize(counts[0]);
        draws.resize(counts[1]);
        ok = textures.empty() ||
             std::fread(textures.data(), sizeof(TextureRecord), textures.size(), file) == textures.size();
    }
    for (std::size_t i = 0; ok && i < draws.size(); ++i)
    {
        Draw& draw = draws[i];
        std::uint64_t corners = 0;
        // A draw claiming 100000000 corners or more stops the load.
        ok = std::fread(&draw.states, sizeof(DrawStates), 1, file) == 1 &&
             std::fread(&corners, sizeof corners, 1, file) == 1 && corners < 100000000;
        if (ok)
        {
            draw.corners.resize(corners);
            ok = corners == 0 || std::fread(draw.corners.data(), sizeof(Corner), corners, file) == corners;
        }
    }
    std::fclose(file);
    // On false, the frame holds whatever was read before the failure.
    return ok;
}

} // namespace d3d7::testing::frames

// The stand-ins: this program's own definitions come before the GL library's.
extern "C"
{

    void glBindTexture(GLenum target, GLuint texture)
    {
        static const auto next = d3d7::testing::frames::Next<void (*)(GLenum, GLuint)>("glBindTexture");
        auto& tracked = d3d7::testing::frames::State();
        if (target == GL_TEXTURE_2D)
            tracked.bound[tracked.activeUnit] = texture;
        next(target, texture);
    }

    void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                      GLenum format, GLenum type, const void* pixels)
    {
        static const auto next = d3d7::testing::frames::Next<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint,
                                                                      GLenum, GLenum, const void*)>("glTexImage2D");
        auto& tracked = d3d7::testing::frames::State();
        // The upload belongs to the texture bound on the active unit; name 0 is not tracked.
        const GLuint name = tracked.bound[tracked.activeUnit];
        if (target == GL_TEXTURE_2D && name != 0)
        {
            std::lock_guard<std::mutex> guard(tracked.lock);
            d3d7::testing::frames::TextureRecord& record = tracked.textures[name];
            // A level 0 upload replaces the whole record, so specifying a texture again restarts
            // its level count; uploads of levels 0, 1 and 2 give levels 3.
            if (level == 0)
                record = {name,
                          width,
                          height,
                          internalFormat,
                          static_cast<std::int32_t>(format),
                          static_cast<std::int32_t>(type),
                          0};
            record.levels = std::max(record.levels, level + 1);
        }
        next(target, level, internalFormat, width, height, border, format, type, pixels);
    }

    void glDeleteTextures(GLsizei count, const GLuint* names)
    {
        static const auto next = d3d7::testing::frames::Next<void (*)(GLsizei, const GLuint*)>("glDeleteTextures");
        auto& tracked = d3d7::testing::frames::State();
        {
            std::lock_guard<std::mutex> guard(tracked.lock);
            // Records are erased before the real delete; erase ignores names that were never
            // tracked.
            for (GLsizei i = 0; i < count; ++i)
                tracked.textures.erase(names[i]);
        }
        next(count, names);
    }

    void glEnable(GLenum capability)
    {
        static const auto next = d3d7::testing::frames::Next<void (*)(GLenum)>("glEnable");
        d3d7::testing::frames::Flag(capability, true);
        next(capability);
    }

    void glDisable(GLenum capability)
    {
        static const auto next = d3d7::testing::frames::Next<void (*)(GLenum)>("glDisable");
        d3d7::testing::frames::Flag(capability, false);
        next(capability);
    }

    void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
    {
        static const auto next =
            d3d7::testing::frames::Next<void (*)(GLint, GLenum, GLsizei, const void*)>("glTexCoordPointer");
        auto& tracked = d3d7::testing::frames::State();
        // Only client unit 0's pointer is kept; a zero stride means packed floats, so size 2 gives
        // 8 bytes.
        if (tracked.clientUnit == 0)
        {
            tracked.texCoords = static_cast<const std::uint8_t*>(pointer);
            tracked.texCoordStride = stride != 0 ? stride : size * 4;
        }
        next(size, type, stride, pointer);
    }

    void* SDL_GL_GetProcAddress(const char* name)
    {
        static const auto next = d3d7::testing::frames::Next<void* (*)(const char*)>("SDL_GL_GetProcAddress");
        void* entry = next(name);
        // A name the real loader lacks comes back null, unwrapped.
        if (entry == nullptr)
            return entry;
        auto& tracked = d3d7::testing::frames::State();
        // These three entries are reached through SDL's loader rather than linked, so they can
        // only be caught by handing back a wrapper; the real pointer is saved for the wrapper to
        // call.
        if (std::strcmp(name, "glActiveTexture") == 0)
        {
            tracked.activeTexture = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(entry);
            return reinterpret_cast<void*>(&d3d7::testing::frames::ActiveTexture);
        }
        if (std::strcmp(name, "glClientActiveTexture") == 0)
        {
            tracked.clientActiveTexture = reinterpret_cast<void(APIENTRY*)(GLenum)>(entry);
            return reinterpret_cast<void*>(&d3d7::testing::frames::ClientActiveTexture);
        }
        if (std::strcmp(name, "glDrawRangeElements") == 0)
        {
            tracked.drawRangeElements = reinterpret_cast<PFNGLDRAWRANGEELEMENTSPROC>(entry);
            return reinterpret_cast<void*>(&d3d7::testing::frames::DrawRangeElements);
        }
        return entry;
    }

} // extern "C"
