/*
 * Reads the system keyboard and mouse through DirectInput 7 once per frame and turns them into key
 * states by name, mouse motion and a wheel delta for the Controls base. The constructor creates
 * the DirectInput object, opens the keyboard and then the mouse with OpenDevice, and fills the two
 * name/code maps. Update reads the keyboard, then the mouse, and only then runs Controls::Update,
 * so the base sees this frame's states. A buffered device that fails a read is reacquired and read
 * as a whole-state snapshot for that frame. If reacquiring fails, every key or button is released
 * so nothing sticks down.
 */
#include "engine/core/dinput/Controls_DI7.h"

#include "engine/core/KeyNames.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Window.h"
#include "platform/dinput/IDirectInput7.h"
#include "platform/dinput/IDirectInputDevice7.h"
#include "platform/win32/WindowCalls.h"

#include <algorithm>
#include <array>

namespace OrvaneEngine
{
namespace
{

// Event buffer lengths asked of each device in buffered mode: 8 keyboard events and 16 mouse
// events.
constexpr std::uint32_t KeyboardBufferSize = 8;
constexpr std::uint32_t MouseBufferSize = 16;

// Saturates instead of wrapping: a sum of 3000000000 becomes INT32_MAX and -3000000000 becomes
// INT32_MIN.
std::int32_t ClampToInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

Controls_DI7::Controls_DI7(MessageManager* givenLog, TimerManager* givenTimers, Config* givenConfiguration,
                           Window* givenWindow, bool buffered)
    : Controls(givenLog, givenTimers, givenConfiguration, givenWindow), bufferedKeyboard(buffered),
      bufferedMouse(buffered)
{
    log->Message("Initialization of DirectInput devices...");
    log->Message("...Creating a DirectInput object...");
    if (dinput::FAILED(dinput::DirectInputCreateEx(window->instance, dinput::DIRECTINPUT_VERSION,
                                                   dinput::IID_IDirectInput7A, &directInput, nullptr)))
        log->Fatal("Failed to create a DirectInput object");

    log->Message("...Keyboard:");
    keyboard = OpenDevice(true);
    log->Message("...Mouse:");
    mouse = OpenDevice(false);

    // codesByName gets every name, mouse buttons included, but namesByCode gets keyboard keys
    // only, so scan-code lookups in ReadKeyboard and ApplyKeyboardState never touch a mouse
    // button.
    for (const KeyName& key : GetKeyNames())
    {
        codesByName[key.name] = key.code;
        if (!key.mouseButton)
            namesByCode[key.code] = key.name;
    }
}

// Setup order is create, data format, cooperative level, optional buffer size, acquire. A failure
// in the first three steps releases every device and the DirectInput object before the fatal log.
// A failed buffer size only switches this one device to immediate mode through the reference to
// its flag.
dinput::IDirectInputDevice7* Controls_DI7::OpenDevice(bool isKeyboard)
{
    log->Message(isKeyboard ? "......Obtaining an interface to the system keyboard device..."
                            : "......Obtaining an interface to the system mouse device...");
    dinput::IDirectInputDevice7* device = nullptr;
    if (dinput::FAILED(directInput->CreateDeviceEx(isKeyboard ? dinput::GUID_SysKeyboard : dinput::GUID_SysMouse,
                                                   dinput::IID_IDirectInputDevice7A, &device, nullptr)))
    {
        ReleaseDevices();
        log->Fatal(isKeyboard ? "Failed to obtain an interface to the system keyboard device"
                              : "Failed to obtain an interface to the system mouse device");
    }
    // Held in its member at once, so a failure below releases it too.
    (isKeyboard ? keyboard : mouse) = device;

    log->Message("......Setting the data format...");
    // The keyboard uses the 256-byte key array format and the mouse uses the DIMOUSESTATE2 format,
    // which is the layout ReadMouse expects.
    if (dinput::FAILED(device->SetDataFormat(isKeyboard ? &dinput::c_dfDIKeyboard : &dinput::c_dfDIMouse2)))
    {
        ReleaseDevices();
        log->Fatal("Failed to set the data format");
    }

    log->Message("......Setting the cooperativity level...");
    // Non-exclusive background access on the desktop window lets the devices be read whether or
    // not the engine window has the focus.
    if (dinput::FAILED(device->SetCooperativeLevel(win32::GetDesktopWindow(),
                                                   dinput::DISCL_NONEXCLUSIVE | dinput::DISCL_BACKGROUND)))
    {
        ReleaseDevices();
        log->Fatal("Failed to set the cooperativity level");
    }

    bool& buffered = isKeyboard ? bufferedKeyboard : bufferedMouse;
    if (buffered)
    {
        log->Message("......Setting the buffered mode...");
        // DirectInput needs both header sizes filled in; dwObj 0 together with DIPH_DEVICE applies
        // the buffer size to the whole device.
        dinput::DIPROPDWORD property{};
        property.diph.dwSize = sizeof(dinput::DIPROPDWORD);
        property.diph.dwHeaderSize = sizeof(dinput::DIPROPHEADER);
        property.diph.dwObj = 0;
        property.diph.dwHow = dinput::DIPH_DEVICE;
        property.dwData = isKeyboard ? KeyboardBufferSize : MouseBufferSize;
        if (dinput::FAILED(device->SetProperty(dinput::DIPROP_BUFFERSIZE, &property.diph)))
        {
            buffered = false;
            log->Error("Failed to set the buffered mode, switching to the immediate mode");
        }
    }

    // The result is not checked here: a device that is not acquired fails its first read, and
    // Reacquire takes over there.
    device->Acquire();
    return device;
}

// Each device is unacquired and released before the DirectInput object that created it, and each
// pointer is nulled after release.
Controls_DI7::~Controls_DI7()
{
    log->Message("\nDirectInput devices destroying:");
    log->Message("...Keyboard...");
    if (keyboard != nullptr)
    {
        keyboard->Unacquire();
        keyboard->Release();
        keyboard = nullptr;
    }
    log->Message("...Mouse...");
    if (mouse != nullptr)
    {
        mouse->Unacquire();
        mouse->Release();
        mouse = nullptr;
    }
    log->Message("...DirectInput object...");
    if (directInput != nullptr)
    {
        directInput->Release();
        directInput = nullptr;
    }
    ShowCursor(true);
}

// The same teardown as the destructor, without its log lines. It nulls every pointer, so the
// destructor skips anything already released here.
void Controls_DI7::ReleaseDevices()
{
    for (dinput::IDirectInputDevice7** device : {&keyboard, &mouse})
    {
        if (*device != nullptr)
        {
            (*device)->Unacquire();
            (*device)->Release();
            *device = nullptr;
        }
    }
    if (directInput != nullptr)
    {
        directInput->Release();
        directInput = nullptr;
    }
}

// Names missing from held are ignored. A release only clears held. A press sets pressed only on an
// up-to-down change, so a key reported down in several reads marks pressed once.
void Controls_DI7::SetKeyState(const std::string& name, bool down)
{
    const auto it = held.find(name);
    if (it == held.end())
        return;
    if (!down)
    {
        it->second = false;
        return;
    }
    if (!it->second)
    {
        it->second = true;
        pressed[name] = true;
    }
}

bool Controls_DI7::Reacquire(dinput::IDirectInputDevice7* device)
{
    // A device that stays lost must not hold the frame up: a few tries, and
    // the next frame tries again.
    dinput::HRESULT result = dinput::DIERR_INPUTLOST;
    // The loop stops at the first result other than DIERR_INPUTLOST, whether success or another
    // error, and calls Acquire at most AcquireTries (3) times. Only a success counts as
    // reacquired.
    for (std::uint32_t attempt = 0; attempt < AcquireTries && result == dinput::DIERR_INPUTLOST; ++attempt)
        result = device->Acquire();
    return dinput::SUCCEEDED(result);
}

void Controls_DI7::Update()
{
    ReadKeyboard();
    ReadMouse();
    Controls::Update();
}

void Controls_DI7::EndFrame()
{
    Controls::EndFrame();
}

void Controls_DI7::ReadKeyboard()
{
    bool immediate = !bufferedKeyboard;
    if (bufferedKeyboard)
    {
        std::array<dinput::DIDEVICEOBJECTDATA, RecordsPerRead> records{};
        std::uint32_t count = RecordsPerRead;
        const dinput::HRESULT result =
            keyboard->GetDeviceData(sizeof(dinput::DIDEVICEOBJECTDATA), records.data(), &count, 0);
        if (result != dinput::DI_OK)
        {
            if (!Reacquire(keyboard))
            {
                // A keyboard that stays lost reads as all keys up for this frame.
                const std::array<std::uint8_t, 256> released{};
                ApplyKeyboardState(released.data());
                return;
            }
            // Buffered events from the failed read are gone, so this frame takes the full snapshot
            // instead.
            immediate = true;
        }
        else
        {
            // count is updated to the number of records returned; the second test keeps the index
            // inside the array.
            for (std::uint32_t i = 0; i < count && i < RecordsPerRead; ++i)
            {
                // dwOfs holds the scan code; a code with no name is skipped. The high bit of
                // dwData marks the key as down.
                const auto it = namesByCode.find(static_cast<std::int32_t>(records[i].dwOfs));
                if (it != namesByCode.end())
                    SetKeyState(it->second, (records[i].dwData & 0x80) != 0);
            }
        }
    }
    if (immediate)
    {
        std::array<std::uint8_t, 256> state{};
        // When the snapshot read fails, the keyboard gets a reacquire attempt and this frame
        // applies all keys as released.
        if (dinput::FAILED(keyboard->GetDeviceState(static_cast<std::uint32_t>(state.size()), state.data())))
        {
            Reacquire(keyboard);
            state.fill(0);
        }
        ApplyKeyboardState(state.data());
    }
}

// Only codes 0 to 255 index into the 256-byte state.
void Controls_DI7::ApplyKeyboardState(const std::uint8_t* state)
{
    for (const auto& entry : namesByCode)
        if (entry.first >= 0 && entry.first < 256)
            SetKeyState(entry.second, state[entry.first] != 0);
}

void Controls_DI7::ReadMouse()
{
    // Both are cleared first, so a frame that returns early reports no motion and no wheel.
    mouseMotion = Vector2(0.0f, 0.0f);
    wheel = 0;
    bool immediate = !bufferedMouse;
    if (bufferedMouse)
    {
        std::array<dinput::DIDEVICEOBJECTDATA, RecordsPerRead> records{};
        std::uint32_t count = RecordsPerRead;
        const dinput::HRESULT result =
            mouse->GetDeviceData(sizeof(dinput::DIDEVICEOBJECTDATA), records.data(), &count, 0);
        if (result != dinput::DI_OK)
        {
            if (!Reacquire(mouse))
            {
                const std::array<std::uint8_t, 8> released{};
                ApplyMouseButtons(released.data());
                return;
            }
            immediate = true;
        }
        else
        {
            // 64-bit sums keep many int32 deltas from overflowing. The x and y sums become floats,
            // and the wheel sum is saturated to int32.
            std::int64_t x = 0;
            std::int64_t y = 0;
            std::int64_t z = 0;
            for (std::uint32_t i = 0; i < count && i < RecordsPerRead; ++i)
            {
                const std::uint32_t offset = records[i].dwOfs;
                const auto data = static_cast<std::int32_t>(records[i].dwData);
                // Relative axis deltas are read as signed values. Button offsets BUTTON0 to
                // BUTTON0+7 index mouseButtonNames, and the high bit marks the button as down.
                if (offset == dinput::DIMOFS_X)
                    x += data;
                else if (offset == dinput::DIMOFS_Y)
                    y += data;
                else if (offset == dinput::DIMOFS_Z)
                    z += data;
                else if (offset >= dinput::DIMOFS_BUTTON0 && offset < dinput::DIMOFS_BUTTON0 + 8)
                    SetKeyState(mouseButtonNames[offset - dinput::DIMOFS_BUTTON0], (records[i].dwData & 0x80) != 0);
            }
            mouseMotion = Vector2(static_cast<float>(x), static_cast<float>(y));
            wheel = ClampToInt(z);
        }
    }
    if (immediate)
    {
        dinput::DIMOUSESTATE2 state{};
        if (dinput::FAILED(mouse->GetDeviceState(sizeof(state), &state)))
        {
            Reacquire(mouse);
            state = dinput::DIMOUSESTATE2{};
        }
        // Buttons are applied in every immediate read, including a fallback or a failed read,
        // which releases them all.
        ApplyMouseButtons(state.rgbButtons);
        // A frame that merely fell back has lost its motion: only a mouse
        // that is read this way by choice reports it.
        if (!bufferedMouse)
        {
            mouseMotion = Vector2(static_cast<float>(state.lX), static_cast<float>(state.lY));
            wheel = state.lZ;
        }
    }
}

// buttons is read at each index of mouseButtonNames; both callers here pass eight bytes.
void Controls_DI7::ApplyMouseButtons(const std::uint8_t* buttons)
{
    for (std::size_t i = 0; i < mouseButtonNames.size(); ++i)
        SetKeyState(mouseButtonNames[i], buttons[i] != 0);
}

} // namespace OrvaneEngine
