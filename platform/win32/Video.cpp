#include "platform/win32/Video.h"

#include "platform/win32/CursorTable.h"
#include "platform/win32/LastError.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace win32::detail
{
namespace
{

void (*videoStopHandler)() = nullptr;

} // namespace

bool StartVideo()
{
    // The window minimises itself when the engine asks; the library must not
    // do it on its own behind the engine's back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A press is the program's wherever the focus was: the X11 driver
    // otherwise drops a press it takes within 10 ms of a focus-in, which on
    // a busy machine, where one slow frame pumps both at once, is every click
    // that gives the window its focus (and its release with it).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        NoteLibraryRefusal();
        return false;
    }
    ApplyCursorVisibility();
    return true;
}

void StopVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (videoStopHandler != nullptr)
        videoStopHandler();
    ReleasePlatformCursors();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SetVideoStopHandler(void (*handler)())
{
    videoStopHandler = handler;
}

bool IsVideoStarted()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void KeepGraphicsLibrariesLoaded()
{
    // Only what is loaded already, and every call again: the GL driver may
    // come in after the window (with the first context) rather than with it.
    // The handles are never closed.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name == nullptr || *name == '\0')
                return 0;
            static const char* const GraphicsParts[] = {"libEGL",   "libGL",      "_dri.so",
                                                        "libglapi", "libgallium", "libLLVM"};
            for (const char* part : GraphicsParts)
            {
                if (std::strstr(name, part) != nullptr)
                {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

} // namespace win32::detail
