/*
 * Runs the bare SDL and GL 2.1 program. Open makes the window and context, MakeTextures builds
 * textures from traced records keyed by their traced names, and Replay draws a captured Frame with
 * fixed-function state set per draw. The names field maps a traced name to the GL name made for
 * it, and made keeps the record each was made from, so a later MakeTextures can tell which
 * textures to keep. Every other call issues GL on Open's context, so Open must succeed first.
 */
#include "platform/d3d7/testing/frames/BareProgram.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace d3d7::testing::frames
{

namespace
{

bool SameTexture(const TextureRecord& a, const TextureRecord& b)
{
    // Compares everything but the name, so a traced name recorded again with the same shape keeps
    // its GL texture.
    return a.width == b.width && a.height == b.height && a.internalFormat == b.internalFormat && a.format == b.format &&
           a.type == b.type && a.levels == b.levels;
}

} // namespace

BareProgram::~BareProgram()
{
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    // Runs even when Open failed part way or was never called; the context and window are released
    // before SDL quits.
    SDL_Quit();
}

bool BareProgram::Open(std::uint32_t width_, std::uint32_t height_, bool depth_, bool stencil_)
{
    width = width_;
    height = height_;
    depth = depth_;
    stencil = stencil_;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // A size of 0 asks for no such buffer, and Replay then leaves those bits out of its clear.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(width),
                              static_cast<int>(height), SDL_WINDOW_OPENGL);
    if (window == nullptr)
        return false;
    context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return false;
    // With interval 0, swaps do not wait for the vertical blank, so frame times are not held to
    // the display rate.
    SDL_GL_SetSwapInterval(0);
    return true;
}

void BareProgram::MakeTextures(const std::vector<TextureRecord>& textures)
{
    // One buffer, as large as the biggest level 0 at four bytes per pixel, feeds every texture and
    // level; smaller levels read only its start. For 256x256 and 64x32 textures it holds 262144
    // bytes.
    std::size_t most = 0;
    for (const TextureRecord& texture : textures)
        most = std::max(most, static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4);
    std::vector<std::uint8_t> pixels(most);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
    // Rows are read tightly packed rather than at four-byte steps.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const TextureRecord& texture : textures)
    {
        const auto known = made.find(texture.name);
        if (known != made.end() && SameTexture(known->second, texture))
            continue;
        // A name recorded with a different shape drops its old GL texture and gets a new one.
        if (known != made.end())
        {
            const GLuint old = names[texture.name];
            glDeleteTextures(1, &old);
        }
        made[texture.name] = texture;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        GLsizei levelWidth = texture.width;
        GLsizei levelHeight = texture.height;
        // Each level halves both sides and never goes below 1: a 256x64 record with 3 levels
        // uploads 256x64, 128x32 and 64x16.
        for (GLint level = 0; level < texture.levels; ++level)
        {
            glTexImage2D(GL_TEXTURE_2D, level, texture.internalFormat, levelWidth, levelHeight, 0,
                         static_cast<GLenum>(texture.format), static_cast<GLenum>(texture.type), pixels.data());
            levelWidth = std::max(levelWidth / 2, 1);
            levelHeight = std::max(levelHeight / 2, 1);
        }
        // Caps sampling at the last uploaded level, so a shorter chain than a full one stays
        // complete; a single level uses plain linear filtering.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(texture.levels - 1, 0));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        names[texture.name] = name;
    }
}

void BareProgram::Replay(const Frame& frame)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
    }
    // Corners arrive in clip space (see Record in FrameCapture), so both matrices stay identity.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // glClear honours the depth write mask, so the mask is opened before the clear in case the
    // last frame ended with it closed.
    glDepthMask(GL_TRUE);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0) | (stencil ? GL_STENCIL_BUFFER_BIT : 0));
    const Draw* previous = nullptr;
    for (const Draw& draw : frame.draws)
    {
        const DrawStates& states = draw.states;
        // The viewport is set for the first draw and whenever it differs from the previous draw's;
        // draws without corners count as the previous draw too.
        if (previous == nullptr || !std::equal(states.viewport, states.viewport + 4, previous->states.viewport))
            glViewport(states.viewport[0], states.viewport[1], states.viewport[2], states.viewport[3]);
        previous = &draw;
        states.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(states.sourceFactor), static_cast<GLenum>(states.destinationFactor));
        states.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthMask(static_cast<GLboolean>(states.depthWrite));
        states.alphaTest ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
        glAlphaFunc(static_cast<GLenum>(states.alphaFunction), states.alphaReference);
        states.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        // A texture whose traced name was never made, or a draw that is not textured, draws
        // untextured.
        const auto name = names.find(static_cast<std::uint32_t>(states.texture));
        if (states.textured && name != names.end())
        {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, name->second);
        }
        else
            glDisable(GL_TEXTURE_2D);
        if (draw.corners.empty())
            continue;
        const Corner* corners = draw.corners.data();
        // Four floats per position keep the clip w, so GL does the divide.
        glVertexPointer(4, GL_FLOAT, sizeof(Corner), corners->clip);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Corner), corners->uv);
        if (states.colored)
        {
            glEnableClientState(GL_COLOR_ARRAY);
            // Size GL_BGRA takes each corner's four colour bytes in B, G, R, A order.
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Corner), &corners->color);
        }
        else
        {
            glDisableClientState(GL_COLOR_ARRAY);
            // Without a colour array the corners draw white, so textures show unmodulated.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.corners.size()));
    }
    SDL_GL_SwapWindow(window);
    // A present without a window system (the offscreen driver) flushes
    // nothing, and the next clear would drop the frame undrawn: the game's
    // present copies its frame out, which draws it; so must this.
    glFinish();
}

void BareProgram::DrawEveryTexture()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int index = 0;
    for (const auto& [traced, name] : names)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        // A 16 by 16 grid of 0.125 cells in normalised device coordinates, each quad 0.1 wide:
        // index 17 draws at (-0.875, -0.875). From index 256 on, the cells repeat.
        const float x = -1.0f + static_cast<float>(index % 16) * 0.125f;
        const float y = -1.0f + static_cast<float>(index / 16 % 16) * 0.125f;
        ++index;
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(x, y);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(x + 0.1f, y);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(x + 0.1f, y + 0.1f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(x, y + 0.1f);
        glEnd();
    }
    SDL_GL_SwapWindow(window);
    glFinish();
}

} // namespace d3d7::testing::frames
