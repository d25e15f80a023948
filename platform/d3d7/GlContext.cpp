/*
 * Manages a single process-wide GL context and the window it draws into. Ensure creates the
 * context on the newest top-level GL window, or on a hidden 16x16 window when there is none, and
 * Bind moves it to the window a caller names. A generation counter is bumped for each context made
 * and stamped into its windows. IsAlive uses that stamp to tell a reused window id or address from
 * the original, and deletions that carry an older generation are ignored. Only the creating thread
 * may call GL: deletions requested elsewhere are queued under deletionLock and flushed at the next
 * MayCall.
 */
#include "platform/d3d7/GlContext.h"

#include "platform/d3d7/Counters.h"
#include "platform/d3d7/GlDrawState.h"
#include "platform/d3d7/HookTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Video.h"
#include "platform/win32/WindowTable.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cassert>
#include <cstdio>
#include <cstring>

namespace d3d7::detail
{
namespace
{

// Matches name only as a whole space-separated word, so "GL_EXT_foo" is not found inside
// "GL_EXT_foo_bar". A hit without a space or string start before it and a space or terminator
// after it resumes the search one character later. A null list yields false.
bool HasExtension(const char* extensions, const char* name)
{
    if (!extensions)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
    {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// The pixel format of the windows the window code makes: the context must
// suit them, whichever window it is made on.
void SetWindowPixelFormat()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Windows the context has drawn into carry this mark with the context's
// generation: after the video subsystem restarts, a new window may get the
// old one's number and even its address, but never the mark.
constexpr const char* Mark = "d3d7.context";

// Stores the generation as the pointer value of the window data; it is only compared, never
// dereferenced. An unmarked window yields null, the same as generation 0.
void* MarkOf(std::uint64_t generation)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(generation));
}

// Video must still be initialised before any SDL window call. The id must still resolve to this
// same pointer, and the window must carry this generation's mark.
bool IsLive(SDL_Window* window, std::uint32_t id, std::uint64_t generation)
{
    return window && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetWindowFromID(id) == window &&
           SDL_GetWindowData(window, Mark) == MarkOf(generation);
}

} // namespace

GlContext& GlContext::Get()
{
    // Built on first use; the private constructor keeps this the only instance.
    static GlContext instance;
    return instance;
}

bool GlContext::IsAlive() const
{
    return context && IsLive(window, windowId, generation);
}

// Leftover state, a dead context or a lone hidden window, is dropped first, so Create starts from
// cleared fields.
bool GlContext::Ensure()
{
    if (IsAlive())
        return true;
    if (context || homeWindow)
        Drop();
    return Create();
}

// Takes its own reference on SDL's video subsystem, which is released when the hidden window is
// destroyed. The pixel format is set first because GL attributes apply to windows created after
// them.
bool GlContext::MakeHomeWindow()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        win32::detail::NoteLibraryRefusal();
        return false;
    }
    SetWindowPixelFormat();
    homeWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!homeWindow)
    {
        win32::detail::NoteLibraryRefusal();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    homeWindowId = SDL_GetWindowID(homeWindow);
    return true;
}

// Walks the window records from the back, newest first, for a top-level window (parent 0) already
// created with SDL_WINDOW_OPENGL, and remembers its handle. Only when none qualifies does it make
// the hidden window, leaving the bound handle 0.
bool GlContext::Create()
{
    SDL_Window* target = nullptr;
    const std::vector<win32::detail::NativeWindow*> records = win32::detail::GetWindowRecords();
    for (auto it = records.rbegin(); it != records.rend() && !target; ++it)
    {
        SDL_Window* candidate = (*it)->sdlWindow;
        if ((*it)->parent == 0 && candidate && (SDL_GetWindowFlags(candidate) & SDL_WINDOW_OPENGL))
        {
            target = candidate;
            boundHandle = (*it)->handle;
        }
    }
    if (!target)
    {
        if (!MakeHomeWindow())
            return false;
        target = homeWindow;
        boundHandle = 0;
    }
    SDL_GLContext made = SDL_GL_CreateContext(target);
    if (!made)
    {
        win32::detail::NoteLibraryRefusal();
        Drop();
        return false;
    }
    context = made;
    window = target;
    windowId = SDL_GetWindowID(target);
    owner = std::this_thread::get_id();
    // Bumped before marking, so the target and any hidden window carry the new mark, and names
    // tagged with the previous generation are no longer deleted.
    ++generation;
    SDL_SetWindowData(target, Mark, MarkOf(generation));
    if (homeWindow)
        SDL_SetWindowData(homeWindow, Mark, MarkOf(generation));
    // Reset to the field's initial sentinel, so an interval cached for an earlier context is not
    // taken as already applied.
    swapInterval = -2;
    // A context whose window has gone dies before the video stops: the
    // window system frees what the context holds with its connection, and a
    // later drop over a new connection would reach into the old one's memory.
    win32::detail::SetVideoStopHandler([] { Get().ReleaseIfOrphaned(); });
    win32::detail::KeepGraphicsLibrariesLoaded();
    // Runs against the new context, which SDL_GL_CreateContext has made current on this thread.
    ReadLimits();
    return true;
}

// The GL context is deleted only while video is up; otherwise the pointer is just forgotten. The
// hidden window, and its video reference, go only if it still carries this generation's mark.
// Queued names are discarded without GL calls, but pending textures are still taken off the live
// count.
void GlContext::Drop()
{
    const bool videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (context && videoUp)
    {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (IsLive(homeWindow, homeWindowId, generation))
    {
        SDL_DestroyWindow(homeWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    context = nullptr;
    window = nullptr;
    windowId = 0;
    homeWindow = nullptr;
    homeWindowId = 0;
    boundHandle = 0;
    limits = GlLimits{};
    functions = GlFunctions{};
    // Other threads may be appending to the queues, so they are cleared under the lock.
    std::lock_guard guard(deletionLock);
    pendingFramebuffers.clear();
    pendingRenderbuffers.clear();
    GetCounters().liveGlTextures -= static_cast<std::int32_t>(pendingTextures.size());
    pendingTextures.clear();
}

// Needs a known window record with an SDL window, then a context. For a different window it first
// tries to make the current context current there. If that fails, it drops everything and makes a
// new context on the target with a new generation. Rebinding the window already in use only
// updates boundHandle.
bool GlContext::Bind(HWND handle)
{
    win32::detail::NativeWindow* record = win32::detail::FindWindowRecord(handle);
    if (!record || !record->sdlWindow)
        return false;
    if (!Ensure())
        return false;
    SDL_Window* target = record->sdlWindow;
    if (target != window)
    {
        if (SDL_GL_MakeCurrent(target, static_cast<SDL_GLContext>(context)) != 0)
        {
            // A window whose pixel format does not suit the context gets a context of its own.
            Drop();
            SDL_GLContext made = SDL_GL_CreateContext(target);
            if (!made)
            {
                win32::detail::NoteLibraryRefusal();
                return false;
            }
            context = made;
            owner = std::this_thread::get_id();
            ++generation;
            swapInterval = -2;
        }
        // Set on both paths; after Drop these fields were cleared and must be refilled.
        window = target;
        windowId = SDL_GetWindowID(target);
        SDL_SetWindowData(target, Mark, MarkOf(generation));
        // Once the context lives on a real window, the hidden one is destroyed and its video
        // reference released.
        if (IsLive(homeWindow, homeWindowId, generation))
        {
            SDL_DestroyWindow(homeWindow);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        homeWindow = nullptr;
        homeWindowId = 0;
        ReadLimits();
    }
    boundHandle = handle;
    return true;
}

// Reports 0 by 0 when there is no window; negative sizes are clamped to 0.
void GlContext::GetDrawableSize(std::uint32_t& width, std::uint32_t& height) const
{
    int w = 0;
    int h = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    width = static_cast<std::uint32_t>(w > 0 ? w : 0);
    height = static_cast<std::uint32_t>(h > 0 ? h : 0);
}

// Parses GL_VERSION as major.minor into a two-digit level: "3.2.0" gives 32 and "2.1 Mesa" gives
// 21. Framebuffers count from level 30 or by extension; BGRA vertex colours count from 32 or by
// either extension. On an unparsable version the limits stay at their defaults, so usable is
// false.
void GlContext::ReadLimits()
{
    limits = GlLimits{};
    int major = 0;
    int minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2)
    {
        win32::detail::NoteRefusal("OpenGL reports no version");
        return;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    limits.renderer = renderer ? renderer : "";
    const int level = major * 10 + minor;
    const bool framebuffers = level >= 30 || HasExtension(extensions, "GL_ARB_framebuffer_object");
    const bool bgra = level >= 32 || HasExtension(extensions, "GL_ARB_vertex_array_bgra") ||
                      HasExtension(extensions, "GL_EXT_vertex_array_bgra");
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
    // Clamped to 0..8, so a driver reporting 16 units gives 8.
    limits.textureUnits = static_cast<std::uint32_t>(value > 8 ? 8 : (value > 0 ? value : 0));
    value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    limits.maxTextureSize = static_cast<std::uint32_t>(value > 0 ? value : 0);
    value = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &value);
    limits.maxRenderbufferSize = static_cast<std::uint32_t>(value > 0 ? value : 0);
    if (HasExtension(extensions, "GL_EXT_texture_filter_anisotropic"))
    {
        GLfloat anisotropy = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        // Truncated to an integer, with anything below 1 reported as 1; 16.0 gives 16.
        limits.maxAnisotropy = anisotropy >= 1.0f ? static_cast<std::uint32_t>(anisotropy) : 1;
    }
    // Drains errors left by the queries above, so later checks do not see them.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    const bool loaded = functions.Load();
    // Usable needs level 21 or more, both features, every function loaded and at least one texture
    // unit; otherwise the refusal names the version and the renderer.
    limits.usable = level >= 21 && framebuffers && bgra && loaded && limits.textureUnits > 0;
    if (!limits.usable)
        win32::detail::NoteRefusal("OpenGL " + std::string(version) + " on \"" + limits.renderer +
                                   "\" lacks OpenGL 2.1 with framebuffer objects and BGRA vertex colours");
}

// On the owner thread it also flushes names queued by other threads, so each permitted GL call
// first frees them.
bool GlContext::MayCall()
{
    if (!context)
        return false;
    if (std::this_thread::get_id() != owner)
    {
        ++GetCounters().offThreadGlCalls;
        assert(!"GL call off the context's thread");
        return false;
    }
    FlushDeletions();
    return true;
}

// Caches the last interval asked for, so repeated calls with the same value skip SDL.
void GlContext::SetSwapInterval(std::int32_t interval)
{
    if (interval == swapInterval)
        return;
    SDL_GL_SetSwapInterval(interval);
    swapInterval = interval;
}

// Name 0, an older generation or no context means there is nothing to delete. Off the owner
// thread, the name is queued for FlushDeletions.
void GlContext::DeleteFramebuffer(std::uint64_t ofGeneration, unsigned name)
{
    if (name == 0 || ofGeneration != generation || !context)
        return;
    if (std::this_thread::get_id() != owner)
    {
        std::lock_guard guard(deletionLock);
        pendingFramebuffers.push_back(name);
        return;
    }
    functions.deleteFramebuffers(1, &name);
}

void GlContext::DeleteRenderbuffer(std::uint64_t ofGeneration, unsigned name)
{
    if (name == 0 || ofGeneration != generation || !context)
        return;
    if (std::this_thread::get_id() != owner)
    {
        std::lock_guard guard(deletionLock);
        pendingRenderbuffers.push_back(name);
        return;
    }
    functions.deleteRenderbuffers(1, &name);
}

// Unlike the buffers, a texture from a dead context still decrements liveGlTextures, which keeps
// the count balanced with NoteTextureMade. On the owner thread the texture is deleted at once and
// NoteForeignGlState is told.
void GlContext::DeleteTexture(std::uint64_t ofGeneration, unsigned name)
{
    if (name == 0)
        return;
    if (ofGeneration != generation || !context)
    {
        // It went with its context.
        --GetCounters().liveGlTextures;
        return;
    }
    if (std::this_thread::get_id() != owner)
    {
        std::lock_guard guard(deletionLock);
        pendingTextures.push_back(name);
        return;
    }
    glDeleteTextures(1, &name);
    --GetCounters().liveGlTextures;
    NoteForeignGlState();
}

void GlContext::NoteTextureMade()
{
    ++GetCounters().liveGlTextures;
}

// The queues are swapped out under the lock and the GL calls are made after it is released, so
// other threads can keep queueing. Only MayCall calls this, after its thread check.
void GlContext::FlushDeletions()
{
    std::vector<unsigned> framebuffers;
    std::vector<unsigned> renderbuffers;
    std::vector<unsigned> textures;
    {
        std::lock_guard guard(deletionLock);
        framebuffers.swap(pendingFramebuffers);
        renderbuffers.swap(pendingRenderbuffers);
        textures.swap(pendingTextures);
    }
    if (!textures.empty())
    {
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        GetCounters().liveGlTextures -= static_cast<std::int32_t>(textures.size());
        NoteForeignGlState();
    }
    if (!framebuffers.empty())
        functions.deleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    if (!renderbuffers.empty())
        functions.deleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
}

// Does nothing off the owner thread, since Drop would make GL calls there. Otherwise it drops only
// when IsAlive fails: the window has gone, lost its mark, or video has stopped.
void GlContext::ReleaseIfOrphaned()
{
    if (!context || std::this_thread::get_id() != owner)
        return;
    if (!IsAlive())
        Drop();
}

} // namespace d3d7::detail
