#include "platform/win32/KeyboardLayout.h"

#include "platform/win32/HookTable.h"

#include <string>

namespace win32
{
namespace
{

// US English: the layout id and the language id are both 0x409.
constexpr HKL DesktopLayout = 0x04090409u;

} // namespace

// The thread id is ignored. A hook may overwrite the US default; its return value is ignored, so
// the answer is whatever the hook left in layout.
HKL GetKeyboardLayout(std::uint32_t /*threadId*/)
{
    HKL layout = DesktopLayout;
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->keyboardLayout != nullptr)
        hooks->keyboardLayout(layout);
    return layout;
}

// Answers 0 unless a hook accepts the activation, and then answers the previous layout that the
// hook filled in.
HKL ActivateKeyboardLayout(HKL layout, std::uint32_t flags)
{
    HKL previous = 0;
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr &&
                                                          hooks->activateKeyboardLayout != nullptr &&
                                                          hooks->activateKeyboardLayout(layout, flags, previous))
        return previous;
    return 0;
}

// A null id reaches the hook as an empty string.
HKL LoadKeyboardLayoutA(const char* layoutId, std::uint32_t flags)
{
    HKL loaded = 0;
    if (const detail::HookTable* hooks = detail::Hooks();
        hooks != nullptr && hooks->loadKeyboardLayout != nullptr &&
        hooks->loadKeyboardLayout(layoutId != nullptr ? layoutId : "", flags, loaded))
        return loaded;
    return 0;
}

// Always answers true, whether or not a hook recorded the unload.
bool UnloadKeyboardLayout(HKL layout)
{
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->unloadKeyboardLayout != nullptr)
        hooks->unloadKeyboardLayout(layout);
    return true;
}

} // namespace win32
