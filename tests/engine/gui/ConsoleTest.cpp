// The console: the slide, the rows, Enter, history, Tab completion,
// wrapping, the log colours, scrolling, the toggle key, a missing font and
// its end; on the device-free GUI stack with a box font whose characters
// are 10 units wide on an 800 x 600 screen.
#include "engine/gui/Console.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/engine/GuiServices.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::test::BoxGlyph;
using corvellan::test::GuiServices;

// The constructor adds the box font under this id; Make uses it by default, and
// WithoutItsFontCommandsStillRun passes an id with no font.
constexpr std::uint32_t FontId = 7;
// Key codes handed over through the window's typed-key fields; Key passes them as non-characters,
// Type passes text as characters.
constexpr std::uint16_t Enter = 13;
constexpr std::uint16_t Escape = 27;
constexpr std::uint16_t Tab = 9;
constexpr std::uint16_t PageUp = 33;
constexpr std::uint16_t PageDown = 34;
constexpr std::uint16_t Up = 38;
constexpr std::uint16_t Down = 40;

// Colours the console gives its lines, compared exactly by Same against the pieces the tests read
// back.
const Color White(1.0f, 1.0f, 1.0f, 1.0f);
const Color Grey(0.5f, 0.5f, 0.5f, 1.0f);
const Color Red(1.0f, 0.0f, 0.0f, 1.0f);
const Color Green(0.0f, 1.0f, 0.0f, 1.0f);
const Color Blue(0.0f, 0.0f, 1.0f, 1.0f);

bool Same(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A line's text and colour copied out of the console, so a test can compare what one step added.
struct Piece
{
    std::u16string text;
    Color color;
};

// Builds the GUI services with a box font and a locked variable, and drives the console one frame
// at a time through Frame, which keeps the order of an engine frame.
class ConsoleTest : public ::testing::Test
{
public:
    ConsoleTest()
    {
        // Each printable ASCII character and the space get the same width, and 'W' a much larger
        // one that no 800-unit row can hold, which the wrapping test relies on.
        std::vector<BoxGlyph> glyphs;
        for (char16_t c = 33; c < 127; ++c)
            glyphs.push_back({c, c == u'W' ? 100.0f : 0.5f});
        glyphs.push_back({u' ', 0.5f});
        services.AddBoxFont(FontId, "console.fnt", glyphs, 20.0f);
        // t_locked is bound to the member string; EnterShowsTheResult expects setting it to be
        // refused as read only.
        services.config.RegisterVariable("t_locked", ConfigVariable::TypeString, true, false, &locked, "fixed", false);
        // Cleared so the setup messages do not turn into console lines on the first update.
        services.log.ClearMessages();
    }
    // Ends the console before the services it was built on.
    ~ConsoleTest() override { console.reset(); }

    // Each call replaces any earlier console; with the 0.1 frame time and speed 1000 the slide
    // moves 100 units a frame, and size 308 puts the open console at 600 - 308 = 292.
    Console& Make(std::uint32_t fontId = FontId, const std::string& caption = "Test 1.03", float alpha = 0.95f,
                  float size = 308.0f, float speed = 1000.0f)
    {
        console = std::make_unique<Console>(&services.log, &services.timers, &services.config, services.controls.get(),
                                            &services.shaders, services.gui.get(), caption, nullptr, fontId, u'_', u']',
                                            u'^', "~", alpha, size, speed);
        // Set after construction; a test that needs other steps changes it after Make.
        services.timers.frameTime = 0.1f;
        return *console;
    }

    // One engine frame; what the console queued stays readable until the next.
    void Frame(const std::string& pressedKey = "", std::uint16_t keyCode = 0, bool character = false)
    {
        services.gui->Render();
        services.window->Update();
        // The key goes down after the controls update, so it counts as pressed this frame, and is
        // lifted after EndFrame, so it is down for this frame only.
        services.controls->Update();
        if (!pressedKey.empty())
            services.controls->SetKeyState(pressedKey, true);
        if (keyCode != 0)
        {
            // A typed key is handed over through the window fields; the character flag marks it as
            // text rather than a command key such as Enter.
            services.window->keyTyped = true;
            services.window->keyCode = keyCode;
            services.window->keyIsCharacter = character;
        }
        services.gui->Update();
        console->Update();
        services.controls->EndFrame();
        if (!pressedKey.empty())
            services.controls->SetKeyState(pressedKey, false);
        // Cleared after the console has read this frame's log, so each message reaches it once.
        services.log.ClearMessages();
    }

    // Presses the toggle key once, then runs frames until the state is open.
    void Open()
    {
        Frame("~");
        while (console->GetState() != Console::StateOpen)
            Frame();
    }

    // One frame per character, each typed as text.
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            Frame("", c, true);
    }

    void Key(std::uint16_t code) { Frame("", code); }

    void Run(const std::u16string& line)
    {
        Type(line);
        Key(Enter);
    }

    // Copies lines from index first to the end; tests take the size before a step and read what
    // that step added.
    std::vector<Piece> LinesFrom(std::size_t first) const
    {
        std::vector<Piece> pieces;
        const auto& lines = console->GetLines();
        for (std::size_t i = first; i < lines.size(); ++i)
            pieces.push_back({lines[i].text, lines[i].color});
        return pieces;
    }

    // The text entries the console window queued for drawing, in queue order.
    std::vector<GUITextEntry> Queued() const
    {
        std::vector<GUITextEntry> entries;
        const GUIWindow* window = console->GetWindow();
        for (std::uint32_t i = 0; i < window->GetTextEntryCount(); ++i)
            entries.push_back(window->GetTextEntry(i));
        return entries;
    }

    GuiServices services;
    std::string locked;
    std::unique_ptr<Console> console;
};

// A new console is closed and hidden with its full-screen window parked at y 600; its edit box
// sits at x 10 and y 4 + 24, which match 0.2 and 1.2 times the 20-unit font size.
TEST_F(ConsoleTest, BuiltClosedWithItsVariablesAndRows)
{
    Make();
    EXPECT_EQ(console->GetState(), Console::StateClosed);
    const GUIWindow* window = console->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->flags, 18u);
    EXPECT_FALSE(window->visible);
    EXPECT_FLOAT_EQ(window->position.x, 0.0f);
    EXPECT_FLOAT_EQ(window->position.y, 600.0f);
    EXPECT_FLOAT_EQ(window->size.x, 800.0f);
    EXPECT_FLOAT_EQ(window->size.y, 600.0f);

    const GUIEditBox* box = console->GetEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent, window);
    EXPECT_FLOAT_EQ(box->position.x, 10.0f);
    EXPECT_FLOAT_EQ(box->position.y, 4.0f + 24.0f);
    EXPECT_EQ(services.gui->GetEditBoxes().GetCount(), 1u);

    // The constructor's arguments become the defaults of the console variables, printed with four
    // decimals; say has an empty default.
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{{"ui_console_alpha", "0.9500"},
                                                                                     {"ui_console_size", "308.0000"},
                                                                                     {"ui_console_speed", "1000.0000"},
                                                                                     {"ui_console_key", "~"},
                                                                                     {"say", ""}})
        EXPECT_EQ(services.config.GetDefaultText(name), text) << name;

    // The caption ends at the right edge; the marker row fills the width.
    EXPECT_EQ(console->GetTitleRow(), std::u16string(71, u' ') + u"Test 1.03");
    // 80 characters of 10 units fill the 800-unit width; the title pads the 9-character caption
    // with 71 blanks to reach the same 80.
    EXPECT_EQ(console->GetMarkerRow(), std::u16string(80, u'^'));
}

// A caption wider than the 80 columns is kept whole, neither padded nor cut.
TEST_F(ConsoleTest, CaptionLongerThanTheFillGetsNoBlanks)
{
    const std::string caption(300, 'c');
    Make(FontId, caption);
    EXPECT_EQ(console->GetTitleRow(), std::u16string(300, u'c'));
}

// Steps of 100 a frame: the toggle frame already moves to 500, then come 400 and 300, and the last
// step stops at the open position 292 instead of 200; closing runs back and stops at 600.
TEST_F(ConsoleTest, SlidesInAndOut)
{
    Make();
    Frame("~");
    EXPECT_EQ(console->GetState(), Console::StateOpening);
    EXPECT_TRUE(console->GetWindow()->visible);
    std::vector<float> ys{console->GetWindow()->position.y};
    while (console->GetState() == Console::StateOpening && ys.size() < 10)
    {
        Frame();
        ys.push_back(console->GetWindow()->position.y);
    }
    EXPECT_EQ(ys, (std::vector<float>{500.0f, 400.0f, 300.0f, 292.0f}));
    EXPECT_EQ(console->GetState(), Console::StateOpen);
    EXPECT_TRUE(console->GetEditBox()->inputOn);

    // Scrolled back before closing, so the check after the slide shows that closing resets the
    // scroll to 0.
    Key(PageUp);
    Frame("~");
    EXPECT_EQ(console->GetState(), Console::StateClosing);
    EXPECT_FALSE(console->GetEditBox()->inputOn);
    ys = {console->GetWindow()->position.y};
    while (console->GetState() == Console::StateClosing && ys.size() < 10)
    {
        Frame();
        ys.push_back(console->GetWindow()->position.y);
    }
    EXPECT_EQ(ys, (std::vector<float>{392.0f, 492.0f, 592.0f, 600.0f}));
    EXPECT_EQ(console->GetState(), Console::StateClosed);
    EXPECT_FALSE(console->GetWindow()->visible);
    EXPECT_EQ(console->GetScroll(), 0);

    // Reversed half-way: it closes from where it stands.
    Frame("~");
    // Two frames of opening leave it at 400; the toggle turns it round in the same frame, already
    // back at 500.
    Frame();
    EXPECT_FLOAT_EQ(console->GetWindow()->position.y, 400.0f);
    Frame("~");
    EXPECT_EQ(console->GetState(), Console::StateClosing);
    EXPECT_FLOAT_EQ(console->GetWindow()->position.y, 500.0f);
}

// The console is open only once the slide has gone past its size, and closed
// only once past the screen's top: a step that lands exactly on either edge
// takes one more frame.
TEST_F(ConsoleTest, ASlideLandingExactlyOnItsEdgeTakesOneMoreFrame)
{
    // Size 300 and speed 800 with a 0.125 frame time give 800 x 0.125 = 100 a step, so opening
    // lands exactly on 600 - 300 = 300 and closing exactly on 600, each position repeated once
    // while the state changes.
    Make(FontId, "T", 0.95f, 300.0f, 800.0f);
    services.timers.frameTime = 0.125f; // steps of exactly 100 units
    const struct
    {
        const char* what;
        std::uint32_t moving;
        std::vector<float> ys;
    } slides[] = {
        {"opening", Console::StateOpening, {500.0f, 400.0f, 300.0f, 300.0f}},
        {"closing", Console::StateClosing, {400.0f, 500.0f, 600.0f, 600.0f}},
    };
    for (const auto& slide : slides)
    {
        SCOPED_TRACE(slide.what);
        Frame("~");
        std::vector<float> ys{console->GetWindow()->position.y};
        while (console->GetState() == slide.moving && ys.size() < 10)
        {
            // Visible in every frame of either slide; hidden only once closed.
            EXPECT_TRUE(console->GetWindow()->visible);
            Frame();
            ys.push_back(console->GetWindow()->position.y);
        }
        EXPECT_EQ(ys, slide.ys);
    }
    EXPECT_EQ(console->GetState(), Console::StateClosed);
    EXPECT_FALSE(console->GetWindow()->visible);
}

// Step 1 takes its arguments: speed 500 gives a first step of 50 (550) and size 200 opens at 400.
// Step 2 has invalid arguments and invalid stored values, so the defaults return: 500, 292 and
// 0.95. Step 3 stores invalid values again, so its valid arguments hold: 580, 500, 0.25. Step 4
// stores valid values, which win over the same arguments: speed 100 gives 590, size 250 opens at
// 350, alpha 1.
TEST_F(ConsoleTest, OutOfRangeSettingsFallBack)
{
    // Each step stores values through the previous console, ends it and
    // builds the next one with the arguments; the open position tells the
    // size, the first step of the slide the speed.
    struct Step
    {
        std::vector<std::string> stored;
        float alpha, size, speed;
        float firstY, openY, openAlpha;
    };
    const std::vector<Step> steps = {
        {{}, 0.5f, 200.0f, 500.0f, 550.0f, 400.0f, 0.5f},
        {{"ui_console_size 0", "ui_console_speed -5", "ui_console_alpha 2"},
         0.0f,
         700.0f,
         -1.0f,
         500.0f,
         292.0f,
         0.95f},
        {{"ui_console_size 0", "ui_console_speed -5", "ui_console_alpha 0"},
         0.25f,
         100.0f,
         200.0f,
         580.0f,
         500.0f,
         0.25f},
        {{"ui_console_size 250", "ui_console_speed 100", "ui_console_alpha 1"},
         0.25f,
         100.0f,
         200.0f,
         590.0f,
         350.0f,
         1.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.size);
        // The stored lines run only while a console exists to bind the variables; the first step
        // has none.
        if (console)
            for (const std::string& line : step.stored)
                services.config.Execute(line);
        console.reset();
        Make(FontId, "T", step.alpha, step.size, step.speed);
        Frame("~");
        EXPECT_FLOAT_EQ(console->GetWindow()->position.y, step.firstY);
        for (int i = 0; i < 100 && console->GetState() != Console::StateOpen; ++i)
            Frame();
        EXPECT_FLOAT_EQ(console->GetWindow()->position.y, step.openY);
        EXPECT_NEAR(console->GetWindow()->GetColor().a, step.openAlpha, 1.0f / 255);
    }
}

// Each row runs one line and checks exactly the lines it adds: the echo in blue with the prompt
// and a leading backslash, then any output in white with say's argument in green; an empty line
// and a lone backslash add nothing.
TEST_F(ConsoleTest, EnterShowsTheResult)
{
    struct Row
    {
        std::u16string line;
        std::vector<Piece> added;
    };
    Make();
    Open();
    // Read at run time, so the expected row holds whatever value and default the config reports.
    const std::string value = services.config.GetValueText("v_gamma");
    const std::string fallback = services.config.GetDefaultText("v_gamma");
    const std::u16string gammaRow = u"\"v_gamma\" is \"" + std::u16string(value.begin(), value.end()) +
                                    u"\", default is \"" + std::u16string(fallback.begin(), fallback.end()) + u"\"\n";
    const std::vector<Row> rows = {
        {u"v_gamma", {{u"]\\v_gamma\n", Blue}, {gammaRow, White}}},
        {u"V_Gamma 2", {{u"]\\V_Gamma 2\n", Blue}}},
        {u"say hello", {{u"]\\say hello\n", Blue}, {u"Quibble: \"", White}, {u"hello", Green}, {u"\"\n", White}}},
        {u"say", {{u"]\\say\n", Blue}}},
        {u"t_locked 3", {{u"]\\t_locked 3\n", Blue}, {u"\"t_locked\" is read only\n", White}}},
        {u"\\foo", {{u"]\\foo\n", Blue}, {u"Unknown command \"foo\"\n", White}}},
        {u"", {}},
        {u"\\", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.line.begin(), row.line.end()));
        const std::size_t before = console->GetLines().size();
        Run(row.line);
        const auto added = LinesFrom(before);
        ASSERT_EQ(added.size(), row.added.size());
        for (std::size_t i = 0; i < added.size(); ++i)
        {
            EXPECT_EQ(added[i].text, row.added[i].text);
            EXPECT_TRUE(Same(added[i].color, row.added[i].color)) << i;
        }
    }
    // V_Gamma 2 took effect, so variable names match whatever their case.
    EXPECT_FLOAT_EQ(services.config.gamma, 2.0f);
    EXPECT_EQ(console->GetEditBox()->text, u"\\") << "a lone backslash is left as it is";
    // History keeps each submitted line with a leading backslash, in order, and leaves out the
    // empty line and the lone backslash.
    EXPECT_EQ(console->GetHistory(), (std::vector<std::u16string>{u"\\v_gamma", u"\\V_Gamma 2", u"\\say hello",
                                                                  u"\\say", u"\\t_locked 3", u"\\foo"}));
}

// Up walks back and stops at the oldest entry, Down walks forward to an empty box and stays there,
// and Escape clears the box.
TEST_F(ConsoleTest, HistoryAndEscape)
{
    Make();
    Open();
    const GUIEditBox* box = console->GetEditBox();
    Key(Up);
    EXPECT_TRUE(box->text.empty()) << "an empty history does nothing";
    Run(u"v_gamma");
    // A line that already starts with a backslash gets no second one in the history.
    Run(u"\\v_vsync");
    struct Step
    {
        std::uint16_t key;
        std::u16string text;
    };
    const std::vector<Step> steps = {{Up, u"\\v_vsync"}, {Up, u"\\v_gamma"}, {Up, u"\\v_gamma"}, {Down, u"\\v_vsync"},
                                     {Down, u""},        {Down, u""},        {Up, u"\\v_vsync"}, {Escape, u""}};
    for (const Step& step : steps)
    {
        Key(step.key);
        EXPECT_EQ(box->text, step.text) << step.key;
    }
}

// A single match completes with a trailing space, several matches keep their common prefix and are
// listed, and no match only rewrites the text.
TEST_F(ConsoleTest, TabCompletes)
{
    Make();
    Open();
    const GUIEditBox* box = console->GetEditBox();
    Type(u"exi");
    Key(Tab);
    EXPECT_EQ(box->text, u"\\exit ");

    Key(Escape);
    Type(u"V_");
    std::size_t before = console->GetLines().size();
    // V_ is lowercased; the matches share no longer prefix than \v_, so the box keeps it and the
    // list follows: the echo in blue, then each name in alphabetical order, indented four spaces,
    // in white.
    Key(Tab);
    EXPECT_EQ(box->text, u"\\v_");
    const std::vector<Piece> listed = LinesFrom(before);
    ASSERT_EQ(listed.size(), 8u);
    EXPECT_EQ(listed[0].text, u"\\v_\n");
    EXPECT_TRUE(Same(listed[0].color, Blue));
    const std::vector<std::u16string> names = {u"brightness", u"contrast", u"fullscreen",        u"gamma",
                                               u"mode",       u"vsync",    u"window_change_mode"};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(listed[i + 1].text, u"    \\v_" + names[i] + u"\n");
        EXPECT_TRUE(Same(listed[i + 1].color, White));
    }

    // Typing W leaves one match, completed in lowercase with its trailing space.
    Type(u"W");
    Key(Tab);
    EXPECT_EQ(box->text, u"\\v_window_change_mode ");

    Key(Escape);
    Type(u"Zz");
    before = console->GetLines().size();
    Key(Tab);
    // With no match the text is only lowercased and prefixed, and no lines are added.
    EXPECT_EQ(box->text, u"\\zz");
    EXPECT_EQ(console->GetLines().size(), before);
}

// At 10 units a character, 80 fit the 800-unit width: 200 characters give rows of 80, 80 and 40,
// the full rows ending in a newline and the last left open at 400 units.
TEST_F(ConsoleTest, WrapsAtTheScreenWidth)
{
    Make();
    console->AddWrappedText(White, std::u16string(200, u'a'));
    const auto& lines = console->GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, std::u16string(80, u'a') + u"\n");
    EXPECT_EQ(lines[1].text, std::u16string(80, u'a') + u"\n");
    EXPECT_EQ(lines[2].text, std::u16string(40, u'a'));
    EXPECT_TRUE(lines[0].endsRow);
    EXPECT_FALSE(lines[2].endsRow);
    EXPECT_FLOAT_EQ(lines[2].width, 400.0f);

    // The open row goes on: the next piece fits beside it.
    console->AddWrappedText(Red, u"bc\n");
    // The piece becomes its own line entry on the open row, and its newline ends that row.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].text, u"bc\n");
    EXPECT_TRUE(lines[3].endsRow);

    // Empty text adds no line.
    console->AddWrappedText(White, u"");
    EXPECT_EQ(lines.size(), 4u);

    // A character wider than the screen stands alone on its row.
    console->AddWrappedText(White, u"aWWa");
    // The row after bc is empty; a fits but W does not, so a is broken off, each W gets a row of
    // its own and the last a stays open.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].text, u"a\n");
    EXPECT_EQ(lines[5].text, u"W\n");
    EXPECT_EQ(lines[6].text, u"W\n");
    EXPECT_EQ(lines[7].text, u"a");
}

// Message, warning, error and fatal each reach the closed console in their level's colour; Fatal
// also throws.
TEST_F(ConsoleTest, LogEntriesColouredByLevelInEveryState)
{
    Make();
    services.log.Message("plain\n");
    services.log.Warning("careful\n");
    services.log.Error("broken\n");
    EXPECT_THROW(services.log.Fatal("gone\n"), FatalError);
    EXPECT_TRUE(console->GetLines().empty()) << "taken at the next update";
    Frame();
    const auto pieces = LinesFrom(0);
    // Matched by substring, so any prefix or line break around the logged word does not matter.
    const std::vector<std::pair<std::u16string, Color>> expected = {
        {u"plain", White}, {u"careful", Grey}, {u"broken", Red}, {u"gone", Red}};
    for (const auto& [word, color] : expected)
    {
        bool found = false;
        for (const Piece& piece : pieces)
            if (piece.text.find(word) != std::u16string::npos)
            {
                found = true;
                EXPECT_TRUE(Same(piece.color, color)) << std::string(word.begin(), word.end());
            }
        EXPECT_TRUE(found) << std::string(word.begin(), word.end());
    }
}

// Queue order is the title at the base offset 4, the prompt at 4 + 24 = 28, then the rows oldest
// first, the newest at the smallest y.
TEST_F(ConsoleTest, RowsAndScrollingBack)
{
    Make();
    Open();
    for (int i = 0; i < 3; ++i)
        console->AddWrappedText(White, u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"\n");
    Frame();
    // Title, prompt, then the rows with the newest lowest.
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(queued[0].text, console->GetTitleRow());
    EXPECT_FLOAT_EQ(queued[0].position.y, 4.0f);
    EXPECT_EQ(queued[1].text, u"]");
    EXPECT_FLOAT_EQ(queued[1].position.y, 28.0f);
    EXPECT_EQ(queued[2].text, u"row0\n");
    EXPECT_EQ(queued[4].text, u"row2\n");
    EXPECT_LT(queued[4].position.y, queued[2].position.y);

    // Ten PageUps against three rows: the scroll stops at 3.
    for (int i = 0; i < 10; ++i)
        Key(PageUp);
    Frame();
    EXPECT_EQ(console->GetScroll(), 3) << "no further than the oldest row";
    queued = Queued();
    ASSERT_GE(queued.size(), 3u);
    // Scrolled back, the third entry is the marker row at 4 + 2 x 24 = 52.
    EXPECT_EQ(queued[2].text, console->GetMarkerRow());
    EXPECT_FLOAT_EQ(queued[2].position.y, 52.0f);
    // Key runs a frame itself, so the scroll is read straight after.
    Key(PageDown);
    EXPECT_EQ(console->GetScroll(), 2);
}

// Executing ui_console_key rebinds the toggle: ~ no longer opens the console and F1 does.
TEST_F(ConsoleTest, ToggleKeyIsAVariable)
{
    Make();
    services.config.Execute("ui_console_key F1");
    Frame("~");
    EXPECT_EQ(console->GetState(), Console::StateClosed);
    Frame("F1");
    EXPECT_EQ(console->GetState(), Console::StateOpening);
}

// Font id 99 was never added, so the console has nothing to measure with: one entry lands in
// Entries(2), the rows use FallbackRowHeight and text is not wrapped.
TEST_F(ConsoleTest, WithoutItsFontCommandsStillRun)
{
    Make(99);
    EXPECT_EQ(services.Entries(2).size(), 1u);
    EXPECT_FLOAT_EQ(console->GetBaseOffset(), 0.2f * Console::FallbackRowHeight);
    EXPECT_FLOAT_EQ(console->GetRowStep(), 1.2f * Console::FallbackRowHeight);
    Open();
    const std::size_t before = console->GetLines().size();
    console->AddWrappedText(White, std::u16string(500, u'a'));
    EXPECT_EQ(console->GetLines().size(), before + 1) << "nothing measures, so nothing wraps";
    // The exit flag starts set; entering exit, even with no backslash, clears it.
    ASSERT_TRUE(services.config.GetCommandFlag("exit"));
    console->GetEditBox()->text = u"exit";
    Key(Enter);
    EXPECT_FALSE(services.config.GetCommandFlag("exit"));
}

// Ending the console removes its window and edit box, while values set through its variables stay
// in the config for the next console.
TEST_F(ConsoleTest, DestructionReleasesWidgetsAndUnbinds)
{
    const std::uint32_t windows = services.gui->GetWindows().GetCount();
    Make();
    services.config.Execute("ui_console_size 200");
    services.config.Execute("ui_console_key F2");
    EXPECT_EQ(services.gui->GetWindows().GetCount(), windows + 1);
    console.reset();
    EXPECT_EQ(services.gui->GetWindows().GetCount(), windows);
    EXPECT_EQ(services.gui->GetEditBoxes().GetCount(), 0u);
    // The values outlive the binding: a new console gets them back.
    Make();
    Frame("F2");
    EXPECT_EQ(console->GetState(), Console::StateOpening);
    while (console->GetState() != Console::StateOpen)
        Frame();
    // Opens at 600 - 200 = 400, the stored size rather than the default 308.
    EXPECT_FLOAT_EQ(console->GetWindow()->position.y, 400.0f);
}

class ConsoleEngineTest : public corvellan::test::EngineTestFixture
{
};

// The engine builds no console until CreateConsole is called on a GUI whose screen size is already
// set; one Update lets the console take the frame's message before the message manager is emptied,
// and ending the engine writes the console size to the ini file.
TEST_F(ConsoleEngineTest, EngineRunsAndEndsItsConsole)
{
    settings.configFolder = folder.Join("config");
    settings.configName = "Test";
    settings.saveConfigOnExit = true;
    {
        Engine engine(settings);
        EXPECT_EQ(engine.console, nullptr);
        // The framework sets the virtual screen before anything is built on it.
        engine.guiManager->SetScreenSize(800.0f, 600.0f);
        engine.CreateConsole("Caption", nullptr, 0, u'_', u']', u'^', "~", 0.95f, 250.0f, 1000.0f);
        ASSERT_NE(engine.console, nullptr);
        engine.messageManager->Message("seen\n");
        engine.Update();
        bool seen = false;
        for (const ConsoleLine& line : engine.console->GetLines())
            seen = seen || line.text == u"seen\n";
        EXPECT_TRUE(seen) << "the console reads the frame's log before it is emptied";
        EXPECT_EQ(engine.messageManager->GetMessageCount(), 0);
    }
    const auto ini = corvellan::test::ReadFileText(folder.Join("config/Test.ini"));
    ASSERT_TRUE(ini.has_value());
    EXPECT_NE(ini->find("ui_console_size 250.0"), std::string::npos) << *ini;
}

// A second CreateConsole replaces the first: one edit box is left, ui_console_size still executes,
// and the value set afterwards is the one saved.
TEST_F(ConsoleEngineTest, AConsoleMadeAgainKeepsItsVariablesBound)
{
    settings.configFolder = folder.Join("config");
    settings.configName = "Test";
    settings.saveConfigOnExit = true;
    {
        Engine engine(settings);
        engine.guiManager->SetScreenSize(800.0f, 600.0f);
        engine.CreateConsole("Caption", nullptr, 0, u'_', u']', u'^', "~", 0.95f, 250.0f, 1000.0f);
        engine.CreateConsole("Caption", nullptr, 0, u'_', u']', u'^', "~", 0.95f, 200.0f, 1000.0f);
        EXPECT_EQ(engine.config->Execute("ui_console_size 180"), Config::ExecuteDone);
        EXPECT_EQ(engine.guiManager->GetEditBoxes().GetCount(), 1u) << "the old console's box is gone";
    }
    const auto ini = corvellan::test::ReadFileText(folder.Join("config/Test.ini"));
    ASSERT_TRUE(ini.has_value());
    EXPECT_NE(ini->find("ui_console_size 180.0"), std::string::npos) << *ini;
}

} // namespace
} // namespace OrvaneEngine
