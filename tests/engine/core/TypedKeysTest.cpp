/*
 * Checks how a window's typed keys reach the controls: GetTypedChar gives at most one entry per
 * frame, as a code plus a flag saying whether it is a character. Tests push fake key and text
 * events through the test hooks, then run frames through the fixture until a frame reads nothing.
 * Other tests cover held-key repeats, a full queue and blocked input.
 */
#include "tests/engine/core/InputFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace OrvaneEngine;
namespace wt = win32::testing;

namespace
{

// (code, is character) of one frame.
using Typed = std::pair<std::uint16_t, bool>;

class TypedKeysTest : public corvellan::test::InputFixture
{
protected:
    // Runs frames until nothing more is typed, collecting what each frame read.
    std::vector<Typed> ReadFrames(std::size_t limit = 16)
    {
        // Stops at the first frame that reads nothing, or after limit frames, so a stuck queue
        // cannot loop forever.
        std::vector<Typed> read;
        for (std::size_t frame = 0; frame < limit; ++frame)
        {
            Frame();
            std::uint16_t code = 0;
            std::uint8_t isCharacter = 0;
            const bool typed = controls->GetTypedChar(code, isCharacter);
            // EndFrame closes the frame before the result is checked, so the fixture's frame
            // pairing holds even on the last, empty frame.
            EndFrame();
            if (!typed)
                break;
            read.emplace_back(code, isCharacter != 0);
        }
        return read;
    }
};

TEST_F(TypedKeysTest, EachKeystrokeGetsAFrameOfItsOwn)
{
    // The cases expect results tied to code page 1252, so it must be selectable before the window
    // is made.
    ASSERT_TRUE(wt::SelectCodePage(1252));
    MakeAll();
    const win32::HWND w = window->handle;
    // Each case pushes events, then lists the frames it expects in order. An empty list means
    // nothing may be typed.
    const struct
    {
        const char* name;
        std::function<void()> push;
        std::vector<Typed> frames;
    } cases[] = {
        {"Backspace", [&] { wt::PushKey(w, "Backspace", true); }, {{8, false}}},
        {"a with its text",
         [&] {
             wt::PushKey(w, "A", true);
             wt::PushText(w, "a");
         },
         {{'a', true}}},
        {"three letters in one event", [&] { wt::PushText(w, "abc"); }, {{'a', true}, {'b', true}, {'c', true}}},
        {"fast typing",
         [&] {
             for (const char* letter : {"H", "I"})
             {
                 wt::PushKey(w, letter, true);
                 // Adding 32 turns the ASCII capital into its lower case, e.g. 'H' (72) gives 'h'
                 // (104).
                 wt::PushText(w, std::string(1, static_cast<char>(letter[0] + 32)));
                 wt::PushKey(w, letter, false);
             }
         },
         {{'h', true}, {'i', true}}},
        {"editing keys",
         [&] {
             for (const char* key : {"Return", "Escape", "Tab", "PageUp", "Left", "Insert", "Delete"})
             {
                 wt::PushKey(w, key, true);
                 wt::PushKey(w, key, false);
             }
         },
         {{13, false}, {27, false}, {9, false}, {33, false}, {37, false}, {45, false}, {46, false}}},
        {"Backspace held with three repeats",
         [&] {
             wt::PushKey(w, "Backspace", true);
             for (int i = 0; i < 3; ++i)
                 wt::PushKey(w, "Backspace", true, true);
         },
         {{8, false}, {8, false}, {8, false}, {8, false}}},
        {"left Alt held",
         [&] {
             wt::PushKey(w, "Left Alt", true);
             wt::PushKey(w, "X", true);
             wt::PushText(w, "x");
         },
         {{18, false}, {'X', false}}},
        {"AltGr euro",
         [&] {
             wt::PushKey(w, "Right Alt", true);
             wt::PushKey(w, "E", true);
             wt::PushText(w, "\xE2\x82\xAC");
         },
         {{18, false}, {0x20AC, true}}},
        {"not in the code page", [&] { wt::PushText(w, "\xD0\x96"); }, {}},
    };
    for (const auto& c : cases)
    {
        c.push();
        EXPECT_EQ(ReadFrames(), c.frames) << c.name;
        // Releases every key a case may hold and drains the queue, so Alt or Backspace state
        // cannot leak into the next case.
        for (const char* key : {"Left Alt", "Right Alt", "Backspace", "A", "E", "X"})
            wt::PushKey(w, key, false);
        ReadFrames();
    }
}

// Auto-repeats keep the key down but IsKeyPressed must report the press in one frame only.
TEST_F(TypedKeysTest, HeldRepeatsAreOnePressForTheDevice)
{
    MakeAll();
    Key("Backspace", true);
    for (int i = 0; i < 3; ++i)
        Key("Backspace", true, true);
    int presses = 0;
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame();
        presses += controls->IsKeyPressed("BACKSPACE") ? 1 : 0;
        EXPECT_TRUE(controls->IsKeyDown("BACKSPACE"));
        EndFrame();
    }
    EXPECT_EQ(presses, 1);
}

// Messages go straight to HandleMessage. Of 70 characters only the first 64 are kept, so the last
// read is index 63: '0' + 63 % 10 = '3'.
TEST_F(TypedKeysTest, QueueKeepsSixtyFourAndDropsTheNewest)
{
    MakeAll();
    for (int i = 0; i < 70; ++i)
        Window::HandleMessage(window.get(), window->handle, win32::WM_CHAR, static_cast<win32::WPARAM>('0' + i % 10),
                              1);
    EXPECT_EQ(window->GetQueuedKeyCount(), Window::TypedKeyCapacity);
    const std::vector<Typed> read = ReadFrames(80);
    ASSERT_EQ(read.size(), Window::TypedKeyCapacity);
    EXPECT_EQ(read.front(), Typed('0', true));
    EXPECT_EQ(read.back(), Typed('3', true)) << "the oldest 64 stay";
}

// Even a key press already queued is not returned while input is blocked.
TEST_F(TypedKeysTest, BlockedInputReadsNothingTyped)
{
    MakeAll();
    controls->BlockInput();
    Key("Backspace", true);
    Frame();
    std::uint16_t code = 0;
    std::uint8_t isCharacter = 0;
    EXPECT_FALSE(controls->GetTypedChar(code, isCharacter));
}

} // namespace
