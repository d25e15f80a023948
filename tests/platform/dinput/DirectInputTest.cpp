/*
 * Drives the DirectInput layer end to end: each test pushes window events through the win32
 * testing helpers, then reads back what the keyboard or mouse device recorded. It reads either
 * buffered records through GetDeviceData or immediate state through GetDeviceState. The fixture
 * resets both sets of hooks, registers a class, makes a focused window, creates the input object
 * and opens both devices in the order the device calls need: data format, cooperative level,
 * buffer size, then acquire. TearDown releases the devices before the input object and then checks
 * that no device is left alive, so a test that creates its own device must release it. The dinput
 * testing hooks let the later tests force lost input, failed acquires, dropped records and refused
 * creation steps.
 */
#include "platform/dinput/IDirectInput7.h"
#include "platform/dinput/IDirectInputDevice7.h"
#include "platform/dinput/testing/DirectInputHooks.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowCalls.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/WindowHooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace dinput;
namespace wt = win32::testing;
namespace dt = dinput::testing;

namespace
{

// Window procedure that answers every message with 0; the tests read input through the devices,
// not through this window's messages.
win32::LRESULT Ignore(win32::HWND, win32::UINT, win32::WPARAM, win32::LPARAM)
{
    return 0;
}

// A window to address events to, the input system and both devices set up
// as the engine sets them up.
class DirectInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hooks are reset first so failures or refusals armed by an earlier test cannot reach this
        // test's setup.
        wt::ResetWindowHooks();
        dt::ResetDirectInputHooks();
        win32::WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Ignore;
        windowClass.lpszClassName = "Input test";
        // RegisterClassA returns 0 on failure; the ASSERT stops SetUp before a window is made from
        // an unregistered class.
        ASSERT_NE(win32::RegisterClassA(&windowClass), 0);
        window =
            win32::CreateWindowExA(0, "Input test", "", win32::WS_CAPTION, 0, 0, 320, 240, 0, nullptr, module, nullptr);
        ASSERT_NE(window, 0u);
        win32::SetFocus(window);
        ASSERT_EQ(DirectInputCreateEx(module, DIRECTINPUT_VERSION, IID_IDirectInput7A, &input, nullptr), DI_OK);
        // The keyboard asks for a buffer size of 8 and the mouse for 16; ReadData's default of 8
        // matches the keyboard.
        keyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard, 8);
        mouse = Open(GUID_SysMouse, c_dfDIMouse2, 16);
    }

    void TearDown() override
    {
        // Devices are released before the input object that made them, and null ones are skipped
        // because Open returns nullptr when creation failed.
        for (IDirectInputDevice7* device : {keyboard, mouse})
            if (device != nullptr)
                device->Release();
        if (input != nullptr)
            input->Release();
        // Every device any test created, including ones made inside a test body, must be released
        // by now for the live count to reach 0.
        EXPECT_EQ(dt::GetLiveDeviceCount(), 0u);
        win32::DestroyWindow(window);
        win32::UnregisterClassA("Input test", module);
        dt::ResetDirectInputHooks();
        wt::ResetWindowHooks();
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. A failed step is reported and the device is still returned, or nullptr if
    // CreateDeviceEx gave none.
    IDirectInputDevice7* Open(const GUID& guid, const DIDATAFORMAT& format, std::uint32_t bufferSize)
    {
        IDirectInputDevice7* device = nullptr;
        EXPECT_EQ(input->CreateDeviceEx(guid, IID_IDirectInputDevice7A, &device, nullptr), DI_OK);
        if (device == nullptr)
            return nullptr;
        // The data format must come before Acquire: the refusal test shows Acquire answering
        // DIERR_INVALIDPARAM on a device without one.
        EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(win32::GetDesktopWindow(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
        if (bufferSize != 0)
        {
            // The header gives both struct sizes, and with object 0 and DIPH_DEVICE it addresses
            // the device as a whole rather than one key or axis; the DWORD after it is the record
            // count.
            DIPROPDWORD property{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, bufferSize};
            EXPECT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);
        }
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }

    // Outcome of one GetDeviceData call: its HRESULT and copies of the records it filled.
    struct Read
    {
        HRESULT result;
        std::vector<DIDEVICEOBJECTDATA> records;
    };

    // Asks for at most wanted records, which must not exceed the 32 the local array holds.
    // GetDeviceData writes back into count how many it filled, so records holds exactly those.
    // With flags 0 the records read leave the device's buffer, which the piecewise read test
    // relies on.
    static Read ReadData(IDirectInputDevice7* device, std::uint32_t wanted = 8)
    {
        std::array<DIDEVICEOBJECTDATA, 32> buffer{};
        std::uint32_t count = wanted;
        Read read{device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), buffer.data(), &count, 0), {}};
        read.records.assign(buffer.begin(), buffer.begin() + count);
        return read;
    }

    const win32::HINSTANCE module = win32::GetModuleHandleA(nullptr);
    win32::HWND window = 0;
    IDirectInput7* input = nullptr;
    IDirectInputDevice7* keyboard = nullptr;
    IDirectInputDevice7* mouse = nullptr;
};

// Each case pushes a press, a repeat of it and a release, and expects exactly two records at the
// key's code. The press has bit 0x80 of dwData set, the release has it clear, and their sequence
// numbers rise. Two pairs of names share a code: Right Alt and ModeSwitch both give 184, backslash
// and # both give 43.
TEST_F(DirectInputTest, KeysRecordTheirKeyboardCodes)
{
    const struct
    {
        const char* scancode;
        std::uint32_t code;
    } cases[] = {
        {"Escape", 1},
        {"1", 2},
        {"0", 11},
        {"A", 30},
        {"Return", 28},
        {"`", 41},
        {"PrintScreen", 183},
        {"Pause", 197},
        {"Right Alt", 184},
        {"ModeSwitch", 184},
        {"Keypad .", 83},
        {"\\", 43},
        {"#", 43},
        {"Keypad /", 181},
        {"Right Ctrl", 157},
        {"Left GUI", 219},
        {"Keypad Enter", 156},
        {"F11", 87},
        {"Numlock", 69},
        {"Delete", 211},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(wt::PushKey(window, c.scancode, true)) << c.scancode;
        // The fourth argument marks this press as a repeat; the record count below shows it adds
        // nothing.
        ASSERT_TRUE(wt::PushKey(window, c.scancode, true, true));
        ASSERT_TRUE(wt::PushKey(window, c.scancode, false));
        const Read read = ReadData(keyboard);
        ASSERT_EQ(read.result, DI_OK);
        ASSERT_EQ(read.records.size(), 2u) << c.scancode << ": the repeat is no record";
        EXPECT_EQ(read.records[0].dwOfs, c.code) << c.scancode;
        EXPECT_EQ(read.records[0].dwData & 0x80, 0x80u);
        EXPECT_EQ(read.records[1].dwOfs, c.code);
        EXPECT_EQ(read.records[1].dwData & 0x80, 0u);
        EXPECT_LT(read.records[0].dwSequence, read.records[1].dwSequence);
    }
}

// Five buttons pressed and released give ten records, button n at indices 2n and 2n+1, then two
// wheel records follow, twelve in all; reading 16 takes them in one call.
TEST_F(DirectInputTest, MouseRecordsAxesButtonsAndWheel)
{
    for (std::uint32_t button = 0; button < 5; ++button)
    {
        wt::PushMouseButton(window, button, true);
        wt::PushMouseButton(window, button, false);
    }
    wt::PushWheel(window, 1);
    // The third argument flips the wheel, yet the record still reads +240, two notches of 120.
    wt::PushWheel(window, 2, true);
    const Read buttons = ReadData(mouse, 16);
    ASSERT_EQ(buttons.result, DI_OK);
    ASSERT_EQ(buttons.records.size(), 12u);
    for (std::uint32_t button = 0; button < 5; ++button)
    {
        EXPECT_EQ(buttons.records[2 * button].dwOfs, DIMOFS_BUTTON0 + button);
        EXPECT_EQ(buttons.records[2 * button].dwData, 0x80u);
        EXPECT_EQ(buttons.records[2 * button + 1].dwData, 0u);
    }
    EXPECT_EQ(buttons.records[10].dwOfs, DIMOFS_Z);
    // One wheel notch is recorded as 120 on the Z axis.
    EXPECT_EQ(static_cast<std::int32_t>(buttons.records[10].dwData), 120);
    EXPECT_EQ(static_cast<std::int32_t>(buttons.records[11].dwData), 240) << "a flipped wheel is turned back";

    // Motion adds up until a button record lies between.
    wt::PushMouseMotion(window, 5, 5, 5, -3);
    // Traced: the first two motions give X 5+2 = 7 and Y -3+0 = -3, summed into one X and one Y
    // record. The button press then closes them, so the last motion starts new X and Y records,
    // five records in all.
    wt::PushMouseMotion(window, 7, 5, 2, 0);
    wt::PushMouseButton(window, 0, true);
    wt::PushMouseMotion(window, 8, 6, 1, 1);
    const Read motion = ReadData(mouse, 16);
    ASSERT_EQ(motion.records.size(), 5u);
    EXPECT_EQ(motion.records[0].dwOfs, DIMOFS_X);
    EXPECT_EQ(static_cast<std::int32_t>(motion.records[0].dwData), 7);
    EXPECT_EQ(motion.records[1].dwOfs, DIMOFS_Y);
    EXPECT_EQ(static_cast<std::int32_t>(motion.records[1].dwData), -3);
    EXPECT_EQ(motion.records[2].dwOfs, DIMOFS_BUTTON0);
    EXPECT_EQ(motion.records[3].dwOfs, DIMOFS_X);
    EXPECT_EQ(motion.records[4].dwOfs, DIMOFS_Y);
}

// Five presses and releases of A give ten records, read as 8 and then the 2 left waiting. Nine
// more pairs give eighteen, more than the device keeps, so the next read answers DI_BUFFEROVERFLOW
// with no records. Everything queued is dropped, which makes the read after it empty and DI_OK.
TEST_F(DirectInputTest, BufferReadsInPiecesAndOverflowsPastCapacity)
{
    for (int i = 0; i < 5; ++i)
    {
        wt::PushKey(window, "A", true);
        wt::PushKey(window, "A", false);
    }
    const Read first = ReadData(keyboard, 8);
    EXPECT_EQ(first.records.size(), 8u);
    const Read rest = ReadData(keyboard, 8);
    EXPECT_EQ(rest.records.size(), 2u) << "what was not read waits";

    for (int i = 0; i < 9; ++i)
    {
        wt::PushKey(window, "B", true);
        wt::PushKey(window, "B", false);
    }
    const Read overflow = ReadData(keyboard, 8);
    EXPECT_EQ(overflow.result, DI_BUFFEROVERFLOW);
    EXPECT_TRUE(overflow.records.empty());
    const Read after = ReadData(keyboard, 8);
    EXPECT_EQ(after.result, DI_OK);
    EXPECT_TRUE(after.records.empty()) << "the overflow emptied the buffer";
}

// Two keys and button 1 stay down. Motion sums to lX 4+1 = 5 and lY -2+1 = -1, and one wheel notch
// down gives lZ -120. Exactly two entries of the key array are set, those of Space and Left Alt,
// codes 57 and 56.
TEST_F(DirectInputTest, ImmediateStateFollowsTheSameEvents)
{
    wt::PushKey(window, "Space", true);
    wt::PushKey(window, "Left Alt", true);
    wt::PushMouseButton(window, 1, true);
    wt::PushMouseMotion(window, 1, 1, 4, -2);
    wt::PushMouseMotion(window, 2, 2, 1, 1);
    wt::PushWheel(window, -1);

    std::array<std::uint8_t, 256> keys{};
    ASSERT_EQ(keyboard->GetDeviceState(256, keys.data()), DI_OK);
    for (std::size_t code = 0; code < keys.size(); ++code)
        EXPECT_EQ(keys[code] != 0, code == 57 || code == 56) << code;

    DIMOUSESTATE2 state{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -1);
    EXPECT_EQ(state.lZ, -120);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    // On a second immediate read the axes report only motion since the first, so lX is 0, while
    // held buttons stay reported.
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 0) << "axes count from the last immediate read";
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    // A keyboard state buffer smaller than the 256 bytes of the keyboard format is refused.
    EXPECT_EQ(keyboard->GetDeviceState(20, keys.data()), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, WarpIsNoMotion)
{
    // The library reports a warp as motion from where it last saw the
    // cursor; the second warp's report carries a real distance.
    win32::SetCursorPos(50, 60);
    // Neither warp may leave a record. The single record must be the 20 units of the pushed
    // motion, even though the jump from 50,60 to 80,90 would otherwise be read as motion.
    win32::SetCursorPos(80, 90);
    wt::PushMouseMotion(window, 100, 90, 20, 0);
    const Read read = ReadData(mouse);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(read.records[0].dwData), 20);
}

// Acquiring an already acquired device answers S_FALSE rather than DI_OK. While unacquired, both
// kinds of read answer DIERR_NOTACQUIRED and the press is not kept, so after the next Acquire only
// the release arrives.
TEST_F(DirectInputTest, UnacquiredDevicesBufferNothing)
{
    EXPECT_EQ(keyboard->Acquire(), S_FALSE);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    wt::PushKey(window, "A", true);
    EXPECT_EQ(ReadData(keyboard).result, DIERR_NOTACQUIRED);
    std::array<std::uint8_t, 256> keys{};
    EXPECT_EQ(keyboard->GetDeviceState(256, keys.data()), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    wt::PushKey(window, "A", false);
    const Read read = ReadData(keyboard);
    ASSERT_EQ(read.records.size(), 1u) << "only what happened since the acquire";
    EXPECT_EQ(read.records[0].dwData, 0u);
}

TEST_F(DirectInputTest, HooksProvokeTheFailuresTheEngineHandles)
{
    // The next single keyboard read answers DIERR_INPUTLOST, and the device then counts as
    // unacquired until an Acquire succeeds.
    dt::AnswerNextReads(dt::Device::Keyboard, DIERR_INPUTLOST, 1);
    EXPECT_EQ(ReadData(keyboard).result, DIERR_INPUTLOST);
    EXPECT_EQ(ReadData(keyboard).result, DIERR_NOTACQUIRED) << "a lost device is no longer acquired";

    // The next two Acquire calls fail with DIERR_INPUTLOST and the third succeeds, re-acquiring
    // the keyboard for the reads below.
    dt::FailAcquire(dt::Device::Keyboard, 2);
    EXPECT_EQ(keyboard->Acquire(), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);

    // Mouse state reads fail while this is on; it is switched off right after so later calls read
    // normally.
    dt::FailDeviceState(dt::Device::Mouse, true);
    DIMOUSESTATE2 state{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    dt::FailDeviceState(dt::Device::Mouse, false);

    // Drops the next keyboard record, which here is the press of C.
    dt::DropNextRecords(dt::Device::Keyboard, 1);
    wt::PushKey(window, "C", true);
    wt::PushKey(window, "C", false);
    const Read read = ReadData(keyboard);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].dwData, 0u) << "the press was dropped, the release came";
    EXPECT_EQ(dt::GetCooperativeWindow(dt::Device::Mouse), win32::GetDesktopWindow());
    // DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, as Open set them, read back as one number.
    EXPECT_EQ(dt::GetCooperativeLevel(dt::Device::Mouse), 0x0Au);
}

TEST_F(DirectInputTest, RefusedStepsAndBadArgumentsFail)
{
    IDirectInputDevice7* device = nullptr;
    // An input-object interface id is no device interface, and used as a device GUID it names no
    // device; both calls fail and leave device null.
    EXPECT_EQ(input->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInput7A, &device, nullptr), DIERR_NOINTERFACE);
    EXPECT_EQ(input->CreateDeviceEx(IID_IDirectInput7A, IID_IDirectInputDevice7A, &device, nullptr),
              DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);

    // A refused creation step makes its call fail; ResetDirectInputHooks in TearDown clears the
    // refusals before the next test.
    dt::RefuseStep(dt::Step::CreateDirectInput);
    IDirectInput7* other = nullptr;
    EXPECT_TRUE(FAILED(DirectInputCreateEx(module, DIRECTINPUT_VERSION, IID_IDirectInput7A, &other, nullptr)));
    EXPECT_EQ(other, nullptr);
    dt::RefuseStep(dt::Step::CreateMouse);
    EXPECT_TRUE(FAILED(input->CreateDeviceEx(GUID_SysMouse, IID_IDirectInputDevice7A, &device, nullptr)));

    // A fresh keyboard with none of Open's steps applied; each step is now given a bad argument or
    // refused.
    ASSERT_EQ(input->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &device, nullptr), DI_OK);
    EXPECT_EQ(device->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM) << "the keyboard's own format only";
    // Exclusive and non-exclusive together contradict each other and are rejected.
    EXPECT_EQ(device->SetCooperativeLevel(0, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DIERR_INVALIDPARAM);
    dt::RefuseStep(dt::Step::KeyboardBufferSize);
    DIPROPDWORD property{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
    EXPECT_TRUE(FAILED(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph)));
    EXPECT_EQ(device->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    // This device holds its only reference, so Release returns 0 and the live-count check in
    // TearDown still passes.
    EXPECT_EQ(device->Release(), 0u);
}

} // namespace
