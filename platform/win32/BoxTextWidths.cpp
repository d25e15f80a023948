#include "platform/win32/BoxTextWidths.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace win32
{
namespace
{

// The font SDL's X11 box asks for; its lines are only measured right in it.
constexpr const char* SdlBoxFont = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

bool UsesX11Driver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        driver = std::getenv("SDL_VIDEODRIVER");
    // Without a choice SDL takes x11 first wherever a display is named.
    if (driver == nullptr)
        return std::getenv("DISPLAY") != nullptr;
    return std::string_view(driver) == "x11";
}

template <class Function>
bool LoadSymbol(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

struct BoxTextWidths::X11
{
    void* library = nullptr;
    Display* display = nullptr;
    // Empty until the user's locale was taken.
    std::string savedLocale;
    XFontSet fonts = nullptr;
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XCreateFontSet) createFontSet = nullptr;
    decltype(&XFreeFontSet) freeFontSet = nullptr;
    decltype(&XFreeStringList) freeStringList = nullptr;
    decltype(&Xutf8TextExtents) textExtents = nullptr;

    ~X11()
    {
        if (fonts != nullptr)
            freeFontSet(display, fonts);
        if (display != nullptr)
            closeDisplay(display);
        if (library != nullptr)
            dlclose(library);
        if (!savedLocale.empty())
            std::setlocale(LC_ALL, savedLocale.c_str());
    }
};

BoxTextWidths::BoxTextWidths()
{
    if (!UsesX11Driver())
        return;
    auto loaded = std::make_unique<X11>();
    loaded->library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (loaded->library == nullptr || !LoadSymbol(loaded->library, "XOpenDisplay", loaded->openDisplay) ||
        !LoadSymbol(loaded->library, "XCloseDisplay", loaded->closeDisplay) ||
        !LoadSymbol(loaded->library, "XCreateFontSet", loaded->createFontSet) ||
        !LoadSymbol(loaded->library, "XFreeFontSet", loaded->freeFontSet) ||
        !LoadSymbol(loaded->library, "XFreeStringList", loaded->freeStringList) ||
        !LoadSymbol(loaded->library, "Xutf8TextExtents", loaded->textExtents))
        return;
    loaded->display = loaded->openDisplay(nullptr);
    if (loaded->display == nullptr)
        return;

    // The box takes its font and measures in the user's locale, which
    // decides the font set's members; the program runs in the C locale,
    // which the object gives back when it goes.
    loaded->savedLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    char** missing = nullptr;
    int missingCount = 0;
    loaded->fonts = loaded->createFontSet(loaded->display, SdlBoxFont, &missing, &missingCount, nullptr);
    if (missing != nullptr)
        loaded->freeStringList(missing);
    if (loaded->fonts == nullptr)
        return;

    // The box centres itself on SDL's first display while SDL's video
    // runs, else on the X screen.
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0)
        screenWidth = mode.w;
    else
        screenWidth = DisplayWidth(loaded->display, DefaultScreen(loaded->display));
    x11 = std::move(loaded);
    XRectangle ink{};
    XRectangle logical{};
    x11->textExtents(x11->fonts, "Ag", 2, &ink, &logical);
    lineHeight = logical.height;
}

BoxTextWidths::~BoxTextWidths() = default;

int BoxTextWidths::Measure(std::string_view text) const
{
    if (!x11)
        return 0;
    XRectangle ink{};
    XRectangle logical{};
    x11->textExtents(x11->fonts, text.data(), static_cast<int>(text.size()), &ink, &logical);
    return logical.width;
}

} // namespace win32
