/*
 * Provides the DirectInput root object, which DirectInputCreateEx makes and which in turn makes
 * keyboard and mouse devices through CreateDeviceEx. Both kinds of object count their own
 * references and delete themselves at zero, and each creation asks detail::IsStepRefused whether a
 * test has refused that step.
 */
#include "platform/dinput/IDirectInput7.h"

#include "platform/dinput/HookTable.h"
#include "platform/dinput/IDirectInputDevice7.h"

namespace dinput
{

std::uint32_t IDirectInput7::AddRef()
{
    return ++references;
}

std::uint32_t IDirectInput7::Release()
{
    // The decremented value is kept in a local because the object may be deleted on the next line;
    // the final release returns 0.
    const std::uint32_t left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IDirectInput7::CreateDeviceEx(const GUID& device, const GUID& interfaceId, IDirectInputDevice7** out,
                                      void* outer)
{
    // The out pointer is cleared before the other checks, so every later failure leaves the caller
    // holding null.
    if (out == nullptr)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer != nullptr || !(interfaceId == IID_IDirectInputDevice7A))
        return DIERR_NOINTERFACE;
    const bool keyboard = device == GUID_SysKeyboard;
    if (!keyboard && !(device == GUID_SysMouse))
        return DIERR_DEVICENOTREG;
    if (detail::IsStepRefused(keyboard ? detail::Step::CreateKeyboard : detail::Step::CreateMouse))
        return DIERR_DEVICENOTREG;
    *out = new IDirectInputDevice7(keyboard ? IDirectInputDevice7::Kind::Keyboard : IDirectInputDevice7::Kind::Mouse);
    return DI_OK;
}

HRESULT DirectInputCreateEx(win32::HINSTANCE instance, std::uint32_t version, const GUID& interfaceId,
                            IDirectInput7** out, void* outer)
{
    if (out == nullptr)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer != nullptr || !(interfaceId == IID_IDirectInput7A))
        return DIERR_NOINTERFACE;
    // Both 0 and any version above DIRECTINPUT_VERSION are refused; every other version is
    // accepted.
    if (instance == nullptr || version == 0 || version > DIRECTINPUT_VERSION)
        return DIERR_INVALIDPARAM;
    if (detail::IsStepRefused(detail::Step::CreateDirectInput))
        return DIERR_GENERIC;
    *out = new IDirectInput7();
    return DI_OK;
}

} // namespace dinput
