// Typing into an edit box and running a console line on a headless engine,
// driven by real key and text events, one engine frame at a time.
#include "content/fixtures/BoxFont.h"
#include "engine/Engine.h"
#include "engine/core/Window.h"
#include "engine/gui/Console.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "platform/win32/Messages.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/LocaleHooks.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{
using namespace OrvaneEngine;

// Both the edit box and the console are given this id, so both print with the box font that
// `StartEngine` creates under it.
constexpr std::uint32_t FontId = 4;

class ConsoleEndToEndTest : public EngineTestFixture
{
protected:
    // The fake clock is set before the engine exists, so the first time the engine can read is
    // `clock`.
    ConsoleEndToEndTest() : EngineTestFixture(Options{true}) { win32::testing::SetFakeMilliseconds(clock); }
    ~ConsoleEndToEndTest() override
    {
        // The engine is stopped before the clock and locale hooks are reset, so its shutdown still
        // runs on the fake time and locale the test used.
        Stop();
        win32::testing::ResetMultimediaTimer();
        win32::testing::ResetLocale();
    }

    // The engine as the framework leaves it: the virtual screen set and a
    // box font whose characters are 10 units wide.
    void StartEngine()
    {
        Start();
        engine->guiManager->SetScreenSize(800.0f, 600.0f);
        std::vector<content::BoxGlyph> glyphs;
        // Characters 33 to 126 are the printable ASCII range without the space, each with ratio
        // 0.5.
        for (char16_t c = 33; c < 127; ++c)
            glyphs.push_back({c, 0.5f});
        // These are the characters the code-page test expects the box to store, so the font covers
        // each of them.
        for (char16_t c : std::u16string(u"\u0410\u043d\u0430"))
            glyphs.push_back({c, 0.5f});
        // The font files go into the fixture folder's data directory, and `CreateFont` below loads
        // `box.fnt` by that name.
        ASSERT_TRUE(content::BoxFont::Write(folder.Join("data"), "box.fnt", "", glyphs));
        GUIFont* font = engine->guiManager->GetFontManager()->CreateFont(FontId, nullptr, "box.fnt");
        ASSERT_NE(font, nullptr);
        // A glyph's width is its ratio times the glyph height: 0.5 × 20 = 10 units, as the comment
        // above states.
        font->glyphHeight = 20.0f;
        // One frame runs before any test pushes input.
        RunFrame();
    }

    GUIEditBox* MakeBox()
    {
        return engine->guiManager->CreateEditBox(1, Vector2(100.0f, 100.0f), Vector2(300.0f, 30.0f), nullptr,
                                                 static_cast<std::int32_t>(FontId), Color(1.0f, 1.0f, 1.0f, 1.0f),
                                                 Vector2(0.0f, 0.0f), 40, 1000.0f, 300.0f, u'_', nullptr);
    }

    // One frame of the program's loop: the window's messages, then the
    // engine's passes, the clock moved on by the given time.
    void RunFrame(std::uint32_t milliseconds = 16)
    {
        // Every pending message is drained, including the ones the `Push` helpers posted.
        // `TranslateMessage` turns key messages into character messages before `DispatchMessageA`
        // hands them to the window.
        win32::MSG message{};
        while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE) != 0)
        {
            win32::TranslateMessage(&message);
            win32::DispatchMessageA(&message);
        }
        // The clock moves before `Update`, so the engine sees this frame's time as passed. From
        // 100000, the first default frame reads 100016.
        clock += milliseconds;
        win32::testing::SetFakeMilliseconds(clock);
        engine->Update();
        engine->Frame(0);
    }

    void Tap(const std::string& key)
    {
        // The press and the release are only queued here; the next `RunFrame` dispatches them.
        ASSERT_TRUE(win32::testing::PushKey(Handle(), key, true));
        ASSERT_TRUE(win32::testing::PushKey(Handle(), key, false));
    }

    win32::HWND Handle() const { return engine->window->handle; }

    // Each `RunFrame` adds its milliseconds to this value and gives the new total to the fake
    // timer.
    std::uint32_t clock = 100000;
};

TEST_F(ConsoleEndToEndTest, TypedNameIsCorrectedWithHeldBackspace)
{
    StartEngine();
    GUIEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    // The text is only queued here, so frames must run before the box can hold it.
    ASSERT_TRUE(win32::testing::PushText(Handle(), "Anna"));
    for (int i = 0; i < 4; ++i)
        RunFrame();
    EXPECT_EQ(box->text, u"Anna");
    // No text entries are left, because the render pass of each frame prints and consumes them.
    EXPECT_EQ(box->GetTextEntryCount(), 0u) << "printed by the frame's render";

    // The test queues one press, three presses marked as repeats, and then the release, all before
    // any frame runs.
    ASSERT_TRUE(win32::testing::PushKey(Handle(), "Backspace", true));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(win32::testing::PushKey(Handle(), "Backspace", true, true));
    ASSERT_TRUE(win32::testing::PushKey(Handle(), "Backspace", false));
    // The expected texts lose one character per frame, so the box is expected to apply one queued
    // Backspace per frame rather than all four at once.
    const std::vector<std::u16string> after = {u"Ann", u"An", u"A", u""};
    for (const std::u16string& text : after)
    {
        RunFrame();
        EXPECT_EQ(box->text, text);
    }
}

TEST_F(ConsoleEndToEndTest, CyrillicTextOfTheCodePageIsStored)
{
    // Code page 1251 is selected before the engine starts, so the bytes `PushText` posts are
    // converted under it.
    ASSERT_TRUE(win32::testing::SelectCodePage(1251));
    StartEngine();
    GUIEditBox* box = MakeBox();
    ASSERT_TRUE(win32::testing::PushText(Handle(), "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"));
    for (int i = 0; i < 4; ++i)
        RunFrame();
    EXPECT_EQ(box->text, u"\u0410\u043d\u043d\u0430");
}

TEST_F(ConsoleEndToEndTest, ConsoleOpensRunsALineAndCloses)
{
    StartEngine();
    // The console is given the same `FontId`, so its lines and its edit box print with the box
    // font.
    engine->CreateConsole(engine->GetFullName(), nullptr, FontId, u'_', u']', u'^', "~", 0.95f, 308.0f, 1000.0f);
    Console& console = *engine->console;

    Tap("`");
    RunFrame();
    EXPECT_EQ(console.GetState(), Console::StateOpening);
    // The state is polled for at most 100 frames, so a console that never reaches Open ends the
    // loop, and the assertion below then fails.
    for (int i = 0; i < 100 && console.GetState() != Console::StateOpen; ++i)
        RunFrame();
    ASSERT_EQ(console.GetState(), Console::StateOpen);

    ASSERT_TRUE(win32::testing::PushText(Handle(), "say hello"));
    for (int i = 0; i < 9; ++i)
        RunFrame();
    EXPECT_EQ(console.GetEditBox()->text, u"say hello");
    // Return runs the typed line, and the same frame is expected to leave the edit box empty.
    Tap("Return");
    RunFrame();
    EXPECT_TRUE(console.GetEditBox()->text.empty());
    // The output line `hello` must be found with green 1 and red 0 somewhere among the console's
    // lines.
    bool green = false;
    for (const ConsoleLine& line : console.GetLines())
        green = green || (line.text == u"hello" && line.color.g == 1.0f && line.color.r == 0.0f);
    EXPECT_TRUE(green);

    // The same key that opened the console starts it closing.
    Tap("`");
    RunFrame();
    EXPECT_EQ(console.GetState(), Console::StateClosing);
    for (int i = 0; i < 100 && console.GetState() != Console::StateClosed; ++i)
        RunFrame();
    EXPECT_EQ(console.GetState(), Console::StateClosed);
    // Once the console is Closed, its window must no longer be visible.
    EXPECT_FALSE(console.GetWindow()->visible);
}

} // namespace
} // namespace corvellan::test
