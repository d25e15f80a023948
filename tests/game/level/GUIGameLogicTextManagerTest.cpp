/*
 * Drives the manager of floating texts in a headless engine under a fake millisecond clock and
 * checks what its container window queues for drawing each frame. Texts are added with AddText and
 * split into lines, and on each Update they grow, rise and fade with elapsed time. The tests read
 * the queued entries' text, size, colour and position, and the remaining texts' lines and times,
 * following each text from the container's creation to its removal.
 */
#include "game/level/GUIGameLogicTextManager.h"
#include "content/fixtures/BoxFont.h"
#include "engine/Engine.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/level/GUIGameLogicText.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using Mirabel::GUIGameLogicTextManager;
using OrvaneEngine::GUITextEntry;
using OrvaneEngine::GUIWindow;
using OrvaneEngine::Vector2;

namespace
{

// Font id the manager draws with; one test leaves it uncreated to check that nothing is drawn.
constexpr std::uint32_t floatingFont = 10;
constexpr float tolerance = 0.001f;

// A headless engine with a box font as font 10 ('a' half as wide as high,
// 'x' square), a parent window and the manager under it. Each frame moves
// the clock, runs the manager and reads the container's queued texts before
// the render.
class GUIGameLogicTextManagerTest : public corvellan::test::EngineTestFixture
{
protected:
    void SetUp() override
    {
        // Sets the fake clock before the engine starts, so it starts from a known time.
        win32::testing::SetFakeMilliseconds(1000);
        ASSERT_TRUE(
            corvellan::content::BoxFont::Write(folder.Join("data"), "box.fnt", "", {{u'a', 0.5f}, {u'x', 1.0f}}));
    }

    void TearDown() override
    {
        // The manager goes first, while the engine that holds its window still runs; the fake
        // timer is reset last for the next test.
        manager.reset();
        Stop();
        win32::testing::ResetMultimediaTimer();
    }

    void StartLevel(bool withFont = true)
    {
        Start();
        if (withFont)
            engine->guiManager->GetFontManager()->CreateFont(floatingFont, nullptr, "box.fnt");
        // A shown back-layer parent at the origin with zero size; the container is created under
        // it.
        parent = engine->guiManager->CreateWindow(GUIWindow::FlagShown | GUIWindow::FlagBackLayer, Vector2(0, 0),
                                                  Vector2(0, 0), nullptr, nullptr);
        manager = std::make_unique<GUIGameLogicTextManager>(engine.get(), parent);
    }

    // One frame of the given length; what the texts queued in it.
    std::vector<GUITextEntry> Frame(std::uint32_t milliseconds = 100)
    {
        win32::testing::AdvanceFakeMilliseconds(milliseconds);
        engine->Update();
        manager->Update();
        std::vector<GUITextEntry> entries;
        const GUIWindow* window = manager->GetWindow();
        for (std::uint32_t i = 0; i < window->GetTextEntryCount(); ++i)
            entries.push_back(window->GetTextEntry(i));
        engine->Frame(0);
        return entries;
    }

    std::vector<std::u16string> FirstLines() const
    {
        std::vector<std::u16string> firsts;
        for (const auto& text : manager->GetTexts())
            firsts.push_back(text->GetLines().empty() ? u"" : text->GetLines().front());
        return firsts;
    }

    GUIWindow* parent = nullptr;
    std::unique_ptr<GUIGameLogicTextManager> manager;
};

TEST_F(GUIGameLogicTextManagerTest, ContainerLiesInFrontUnderTheParentUntilTheManagerGoes)
{
    StartLevel();
    const GUIWindow* window = manager->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, parent);
    // Level 490 and a smaller depth than the parent's put the container in front of it; it has no
    // model.
    EXPECT_EQ(window->level, 490);
    EXPECT_LT(window->depth, parent->depth);
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->model, nullptr);
    const std::uint32_t windows = engine->guiManager->GetWindows().GetCount();

    manager->AddText(u"ax", Vector2(10, 10));
    Frame();
    // Destroying the manager removes exactly its one window and leaves the parent with no
    // children, even with a text still alive.
    manager.reset();
    EXPECT_EQ(engine->guiManager->GetWindows().GetCount(), windows - 1);
    EXPECT_TRUE(parent->GetChildren().empty());
    engine->Frame(0);
}

TEST_F(GUIGameLogicTextManagerTest, TextsSplitAtLineFeeds)
{
    StartLevel();
    // Lines split at each line feed, but a trailing one adds no empty line: "a\n" gives one line
    // and "\n" one empty line, while the empty text has no lines at all.
    const struct
    {
        std::u16string text;
        std::vector<std::u16string> lines;
    } rows[] = {
        {u"", {}},      {u"ax", {u"ax"}},      {u"a\nx", {u"a", u"x"}},        {u"a\n", {u"a"}},
        {u"\n", {u""}}, {u"\na", {u"", u"a"}}, {u"a\n\nx", {u"a", u"", u"x"}}, {u"a\nx\n", {u"a", u"x"}},
    };
    for (const auto& row : rows)
        manager->AddText(row.text, Vector2(0, 0));
    ASSERT_EQ(manager->GetTexts().size(), std::size(rows));
    std::vector<std::u16string> printable;
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        EXPECT_EQ(manager->GetTexts()[i]->GetLines(), rows[i].lines) << i;
        for (const auto& line : rows[i].lines)
            if (!line.empty())
                printable.push_back(line);
    }
    // Every line is queued in order; empty ones show nothing.
    std::vector<std::u16string> queued;
    for (const GUITextEntry& entry : Frame())
        queued.push_back(entry.text);
    EXPECT_EQ(queued, printable);
}

TEST_F(GUIGameLogicTextManagerTest, TextGrowsRisesAndFadesOverItsLife)
{
    StartLevel();
    const Vector2 at(400, 300);
    manager->AddText(u"ax", at);

    // Elapsed time after each frame, and what the single line shows then.
    const struct
    {
        // Height reaches 11 at 0.1 s and 22 from 0.2 s, when alpha reaches 1; the rise then adds
        // 35 a second, 3.5 a frame. From 1.2 s alpha falls over 0.75 s: 1 - 0.1/0.75 = 0.8667 at
        // 1.3 s and 0 at 1.95 s.
        std::uint32_t milliseconds;
        float time;
        float height;
        float alpha;
        float rise;
    } frames[] = {
        {100, 0.1f, 11.0f, 0.5f, 0.0f},     {100, 0.2f, 22.0f, 1.0f, 0.0f},  {100, 0.3f, 22.0f, 1.0f, 3.5f},
        {400, 0.4f, 22.0f, 1.0f, 7.0f}, // a long frame counts as 0.1 s
        {100, 0.5f, 22.0f, 1.0f, 10.5f},    {100, 0.6f, 22.0f, 1.0f, 14.0f}, {100, 0.7f, 22.0f, 1.0f, 17.5f},
        {100, 0.8f, 22.0f, 1.0f, 21.0f},    {100, 0.9f, 22.0f, 1.0f, 24.5f}, {100, 1.0f, 22.0f, 1.0f, 28.0f},
        {100, 1.1f, 22.0f, 1.0f, 31.5f},    {100, 1.2f, 22.0f, 1.0f, 35.0f}, {100, 1.3f, 22.0f, 0.8667f, 38.5f},
        {100, 1.4f, 22.0f, 0.7333f, 42.0f}, {100, 1.5f, 22.0f, 0.6f, 45.5f}, {100, 1.6f, 22.0f, 0.4667f, 49.0f},
        {100, 1.7f, 22.0f, 0.3333f, 52.5f}, {100, 1.8f, 22.0f, 0.2f, 56.0f}, {100, 1.9f, 22.0f, 0.0667f, 59.5f},
        {50, 1.95f, 22.0f, 0.0f, 61.25f},
    };
    for (const auto& row : frames)
    {
        SCOPED_TRACE(row.time);
        const std::vector<GUITextEntry> entries = Frame(row.milliseconds);
        // One text of one line gives exactly one entry per frame, even at alpha 0.
        ASSERT_EQ(entries.size(), 1u);
        const GUITextEntry& line = entries[0];
        EXPECT_EQ(line.text, u"ax");
        EXPECT_EQ(line.fontId, floatingFont);
        // With alignment 0, the manager itself shifts the line left by half its measured width.
        EXPECT_EQ(line.alignment, 0u);
        EXPECT_EQ(line.angle, 0.0f);
        EXPECT_NEAR(line.scale, row.height, tolerance);
        EXPECT_EQ(line.color.r, 1.0f);
        EXPECT_EQ(line.color.g, 1.0f);
        EXPECT_EQ(line.color.b, 1.0f);
        EXPECT_NEAR(line.color.a, row.alpha, tolerance);
        // 'a' and 'x' together are 1.5 heights wide; one line is centred on
        // the position.
        EXPECT_NEAR(line.position.x, at.x - 1.5f * row.height / 2.0f, tolerance);
        // The rise is added to y and half the height taken off, so at 0.3 s y is 300 + 3.5 - 11 =
        // 292.5.
        EXPECT_NEAR(line.position.y, at.y + row.rise - row.height / 2.0f, tolerance);
    }
}

TEST_F(GUIGameLogicTextManagerTest, LinesAreCentredAsABlockWithTheFirstOnTop)
{
    StartLevel();
    const Vector2 at(250, 120);
    manager->AddText(u"ax\na\nxxx", at);
    Frame();
    Frame();
    // At 0.3 s: full height 22, risen 3.5.
    const std::vector<GUITextEntry> entries = Frame();
    ASSERT_EQ(entries.size(), 3u);
    // Widths are 1.5, 0.5 and 3 heights of 22; y steps by one height per line with the first line
    // highest, and the middle line sits where a single line would be.
    const struct
    {
        std::u16string text;
        float width;
        float y;
    } lines[] = {
        {u"ax", 33.0f, 120 + 3.5f - 11 + 22},
        {u"a", 11.0f, 120 + 3.5f - 11},
        {u"xxx", 66.0f, 120 + 3.5f - 11 - 22},
    };
    for (std::size_t i = 0; i < std::size(lines); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].text, lines[i].text);
        EXPECT_NEAR(entries[i].scale, 22.0f, tolerance);
        EXPECT_NEAR(entries[i].position.x, at.x - lines[i].width / 2.0f, tolerance);
        EXPECT_NEAR(entries[i].position.y, lines[i].y, tolerance);
    }
}

TEST_F(GUIGameLogicTextManagerTest, TextsGoAfterTheirLifeAndTheOthersKeepTheirOrder)
{
    StartLevel();
    manager->AddText(u"a", Vector2(100, 100));
    // Five frames age the first text to 0.5 s before the others arrive.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    manager->AddText(u"x", Vector2(200, 100));
    manager->AddText(u"xx", Vector2(300, 100));
    manager->AddText(u"aa", Vector2(100, 100));

    // The first text's frames run to 1.9 s, then one to 2.0 s that still
    // prints it.
    for (int frame = 5; frame < 19; ++frame)
        Frame();
    EXPECT_EQ(FirstLines(), (std::vector<std::u16string>{u"a", u"x", u"xx", u"aa"}));
    // This frame takes the first text to 2.0 s: it is still queued at alpha 0 but already gone
    // from GetTexts, and the rest keep their order.
    std::vector<GUITextEntry> entries = Frame();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, u"a");
    EXPECT_NEAR(entries[0].color.a, 0.0f, tolerance);
    EXPECT_EQ(FirstLines(), (std::vector<std::u16string>{u"x", u"xx", u"aa"}));

    // A text added after a removal goes to the end, behind the texts still alive.
    manager->AddText(u"xa", Vector2(0, 0));
    entries = Frame();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, u"x");
    EXPECT_EQ(entries[1].text, u"xx");
    EXPECT_EQ(entries[2].text, u"aa");
    EXPECT_EQ(entries[3].text, u"xa");

    // Four more frames take the three texts added at 0.5 s to 2.0 s, so only the newest is left;
    // fifteen more end it too.
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(FirstLines(), (std::vector<std::u16string>{u"xa"}));
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    EXPECT_TRUE(manager->GetTexts().empty());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(GUIGameLogicTextManagerTest, WithoutItsFontATextPrintsNothingAndStillGoesOnTime)
{
    StartLevel(false);
    // The font was never created, so every line has nothing to draw with.
    ASSERT_EQ(engine->guiManager->GetFontManager()->GetFont(floatingFont), nullptr);
    manager->AddText(u"ax\na", Vector2(400, 300));
    for (int frame = 0; frame < 19; ++frame)
        EXPECT_TRUE(Frame().empty()) << frame;
    ASSERT_EQ(manager->GetTexts().size(), 1u);
    EXPECT_NEAR(manager->GetTexts()[0]->GetTime(), 1.9f, tolerance);
    Frame();
    EXPECT_TRUE(manager->GetTexts().empty());
}

} // namespace
