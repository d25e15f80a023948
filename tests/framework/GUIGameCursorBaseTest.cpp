/*
 * Tests for GUIGameCursorBase, which links each game cursor kind to a system picture id and an
 * optional custom GUICursor, run against the engine fixture with faked win32 timer and window
 * hooks. Each test builds the cursor after Start, registers kinds through AddCursor and switches
 * them with SetCursorKind and SetVisible. It then reads back the custom cursors' visible flags,
 * the faked current cursor id and the display counter. Frame() follows the game loop's order, and
 * a change to the ui_custom_cursor variable takes effect only inside cursor->Update.
 */
#include "framework/GUIGameCursorBase.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

using GameFramework::GUIGameCursorBase;
using OrvaneEngine::GUICursor;

namespace
{

// Kinds are plain numbers chosen by the game; AddKinds gives these three records, and the tests
// also use 3 (a record with no custom cursor) and 7 (no record at all).
constexpr std::uint32_t normal = 0;
constexpr std::uint32_t tip = 1;
constexpr std::uint32_t magnet = 2;

// The window stand-in's own pictures.
constexpr std::uint16_t normalPicture = 1000;
// GetCurrentCursorId reports these ids after a switch, so each kind gets a distinct one to show
// which picture was loaded.
constexpr std::uint16_t tipPicture = 107;
constexpr std::uint16_t magnetPicture = 106;

class GUIGameCursorBaseTest : public corvellan::test::EngineTestFixture
{
protected:
    void SetUp() override
    {
        // The fake clock is set before Start so the engine's timing begins from a known 1000 ms.
        win32::testing::SetFakeMilliseconds(1000);
        Start();
        // Built after Start because the constructor works on the live engine, binding
        // ui_custom_cursor in its config.
        cursor = std::make_unique<GUIGameCursorBase>(engine.get());
    }

    void TearDown() override
    {
        // The cursor is destroyed before Stop, since its destructor unregisters its custom cursors
        // from the engine's GUI manager.
        cursor.reset();
        Stop();
        win32::testing::ResetMultimediaTimer();
    }

    // Registers a new GUICursor with the GUI manager, built from no model; once handed to
    // AddCursor, the base cursor releases it on replacement or destruction.
    GUICursor* MakeCustom() { return engine->guiManager->CreateCursorFromModel(nullptr); }

    // The three kinds of the game, each with a custom cursor.
    void AddKinds()
    {
        custom[normal] = MakeCustom();
        custom[tip] = MakeCustom();
        custom[magnet] = MakeCustom();
        cursor->AddCursor(normal, normalPicture, custom[normal]);
        cursor->AddCursor(tip, tipPicture, custom[tip]);
        cursor->AddCursor(magnet, magnetPicture, custom[magnet]);
    }

    // Advances the clock 100 ms per frame; cursor->Update sits between the engine's Update and
    // Frame, which is where a changed ui_custom_cursor is applied.
    void Frame()
    {
        win32::testing::AdvanceFakeMilliseconds(100);
        engine->Update();
        cursor->Update();
        engine->Frame(0);
    }

    // Follows ShowCursor counting: the system cursor is shown while the counter is zero or above.
    bool SystemCursorShown() const { return win32::testing::GetDisplayCounter() >= 0; }

    bool Registered(const GUICursor* candidate) const
    {
        const auto& objects = engine->guiManager->GetCursors().GetObjects();
        return std::find(objects.begin(), objects.end(), candidate) != objects.end();
    }

    // Null entries are skipped, so a released cursor's slot in the manager's list no longer
    // counts.
    std::size_t CursorCount() const
    {
        const auto& objects = engine->guiManager->GetCursors().GetObjects();
        return static_cast<std::size_t>(
            std::count_if(objects.begin(), objects.end(), [](const GUICursor* c) { return c != nullptr; }));
    }

    std::unique_ptr<GUIGameCursorBase> cursor;
    // Indexed by kind and zero-initialised, so kinds not yet added read as null.
    GUICursor* custom[3] = {};
};

TEST_F(GUIGameCursorBaseTest, StartsHiddenWithCustomCursorsOn)
{
    EXPECT_TRUE(cursor->AreCustomCursorsOn());
    EXPECT_EQ(engine->config->GetDefaultText("ui_custom_cursor"), "1");
    // A fresh cursor hides both the engine's cursor and the system cursor until SetVisible(true).
    EXPECT_FALSE(engine->controls->IsCursorVisible());
    EXPECT_FALSE(SystemCursorShown());
    EXPECT_FALSE(cursor->IsVisible());
}

TEST_F(GUIGameCursorBaseTest, KindsLoadTheirPicturesAndStartHidden)
{
    GUICursor* shown = MakeCustom();
    shown->visible = true;
    cursor->AddCursor(normal, normalPicture, shown);
    // AddCursor hides a custom cursor handed in visible, so every kind starts hidden.
    EXPECT_FALSE(shown->visible);
    custom[tip] = MakeCustom();
    custom[magnet] = MakeCustom();
    cursor->AddCursor(tip, tipPicture, custom[tip]);
    cursor->AddCursor(magnet, magnetPicture, custom[magnet]);

    const struct
    {
        std::uint32_t kind;
        std::uint16_t picture;
    } kinds[] = {{tip, tipPicture}, {magnet, magnetPicture}, {normal, normalPicture}};
    // Each step changes the kind, so the picture id seen must come from that call.
    for (const auto& row : kinds)
    {
        SCOPED_TRACE(row.kind);
        cursor->SetCursorKind(row.kind);
        EXPECT_EQ(cursor->GetCursorKind(), row.kind);
        EXPECT_EQ(win32::testing::GetCurrentCursorId(), row.picture);
    }
}

TEST_F(GUIGameCursorBaseTest, KindChangesMoveTheVisibleCursor)
{
    AddKinds();
    cursor->SetCursorKind(normal);
    cursor->SetVisible(true);
    EXPECT_TRUE(custom[normal]->visible);
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_FALSE(SystemCursorShown()) << "the custom cursor stands in for it";

    // A switch hides the old kind's custom cursor, shows the new one and loads the new kind's
    // picture.
    cursor->SetCursorKind(tip);
    EXPECT_FALSE(custom[normal]->visible);
    EXPECT_TRUE(custom[tip]->visible);
    EXPECT_EQ(win32::testing::GetCurrentCursorId(), tipPicture);

    // The same kind again changes nothing, even when made visible by hand.
    custom[normal]->visible = true;
    cursor->SetCursorKind(tip);
    // Setting the current kind again returns early, so the hand-made change to normal survives.
    EXPECT_TRUE(custom[normal]->visible);
    EXPECT_TRUE(custom[tip]->visible);
    custom[normal]->visible = false;

    // Hidden, a kind change shows nothing.
    cursor->SetVisible(false);
    // Even while hidden, the switch loads the new picture so it is ready when shown.
    cursor->SetCursorKind(magnet);
    EXPECT_FALSE(custom[magnet]->visible);
    EXPECT_FALSE(cursor->IsVisible());
    EXPECT_EQ(win32::testing::GetCurrentCursorId(), magnetPicture);

    // A kind without a record changes only the kind.
    cursor->SetVisible(true);
    // Kind 7 has no record, so the kind is stored but the magnet cursor stays up and the picture
    // stays the same.
    cursor->SetCursorKind(7);
    EXPECT_EQ(cursor->GetCursorKind(), 7u);
    EXPECT_TRUE(custom[magnet]->visible);
    EXPECT_EQ(win32::testing::GetCurrentCursorId(), magnetPicture);
}

TEST_F(GUIGameCursorBaseTest, TheVariableSwitchesCustomCursorsFromTheNextFrame)
{
    AddKinds();
    cursor->SetCursorKind(normal);
    cursor->SetVisible(true);
    Frame();
    ASSERT_TRUE(custom[normal]->visible);

    // The config change does nothing by itself; only the next cursor->Update reads it.
    ASSERT_EQ(engine->config->Execute("ui_custom_cursor 0"), OrvaneEngine::Config::ExecuteDone);
    EXPECT_TRUE(custom[normal]->visible) << "not before the next frame";
    Frame();
    EXPECT_FALSE(cursor->AreCustomCursorsOn());
    EXPECT_FALSE(custom[normal]->visible);
    // With custom cursors off, the custom cursor hides, the system cursor shows and IsVisible
    // stays true.
    EXPECT_TRUE(SystemCursorShown());
    EXPECT_TRUE(cursor->IsVisible());

    // Without custom cursors the system cursor takes the kind changes.
    cursor->SetCursorKind(tip);
    EXPECT_FALSE(custom[tip]->visible);
    EXPECT_TRUE(SystemCursorShown());
    EXPECT_EQ(win32::testing::GetCurrentCursorId(), tipPicture);

    // Turning the variable back on shows the custom cursor of tip, the kind chosen while it was
    // off.
    ASSERT_EQ(engine->config->Execute("ui_custom_cursor 1"), OrvaneEngine::Config::ExecuteDone);
    Frame();
    EXPECT_TRUE(cursor->AreCustomCursorsOn());
    EXPECT_TRUE(custom[tip]->visible);
    EXPECT_FALSE(SystemCursorShown());
}

TEST_F(GUIGameCursorBaseTest, HiddenCursorLeavesTheVariableForLater)
{
    AddKinds();
    cursor->SetCursorKind(normal);
    Frame();
    ASSERT_EQ(engine->config->Execute("ui_custom_cursor 0"), OrvaneEngine::Config::ExecuteDone);
    // Frame() is spelled out here so cursor->Update's return value can be checked: while the
    // cursor is hidden it leaves the variable unapplied.
    win32::testing::AdvanceFakeMilliseconds(100);
    engine->Update();
    EXPECT_FALSE(cursor->Update());
    EXPECT_TRUE(cursor->AreCustomCursorsOn());
    engine->Frame(0);
}

TEST_F(GUIGameCursorBaseTest, KindWithoutCustomCursorUsesTheSystemCursor)
{
    AddKinds();
    // Kind 3 has a picture but no custom cursor.
    cursor->AddCursor(3, normalPicture, nullptr);
    cursor->SetCursorKind(normal);
    cursor->SetVisible(true);

    // Switching to it hides normal's custom cursor and lets the system cursor stand in.
    cursor->SetCursorKind(3);
    EXPECT_FALSE(custom[normal]->visible);
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_TRUE(SystemCursorShown());

    // For such a kind, SetVisible shows and hides the system cursor itself.
    cursor->SetVisible(false);
    EXPECT_FALSE(cursor->IsVisible());
    EXPECT_FALSE(SystemCursorShown());
    cursor->SetVisible(true);
    Frame();

    cursor->SetCursorKind(tip);
    EXPECT_TRUE(custom[tip]->visible);
    // Back on a kind with a custom cursor, the system cursor is hidden again.
    EXPECT_FALSE(SystemCursorShown());
}

TEST_F(GUIGameCursorBaseTest, SecondCursorForTheCurrentKindTakesOver)
{
    AddKinds();
    cursor->SetCursorKind(tip);
    cursor->SetVisible(true);
    // Taken before the replacement is registered: one cursor is added and one released, so the
    // count stays equal.
    const std::size_t count = CursorCount();

    GUICursor* replacement = MakeCustom();
    cursor->AddCursor(tip, tipPicture, replacement);
    EXPECT_FALSE(Registered(custom[tip])) << "the first cursor of the kind is released";
    EXPECT_EQ(CursorCount(), count);
    // The kind is current and visible, so the new cursor is shown at once.
    EXPECT_TRUE(replacement->visible);
    EXPECT_TRUE(cursor->IsVisible());
    cursor->SetVisible(false);
    EXPECT_FALSE(replacement->visible);

    // Another kind's record is replaced quietly.
    GUICursor* other = MakeCustom();
    cursor->AddCursor(magnet, magnetPicture, other);
    EXPECT_FALSE(Registered(custom[magnet]));
    // Magnet is not the current kind, so its new cursor stays hidden.
    EXPECT_FALSE(other->visible);
}

TEST_F(GUIGameCursorBaseTest, DestructionReleasesCustomCursorsAndKeepsTheVariablesText)
{
    // Taken before AddKinds so only this cursor's three registrations are counted; kind 3 adds
    // none.
    const std::size_t before = CursorCount();
    AddKinds();
    cursor->AddCursor(3, normalPicture, nullptr);
    EXPECT_EQ(CursorCount(), before + 3);
    ASSERT_EQ(engine->config->Execute("ui_custom_cursor 0"), OrvaneEngine::Config::ExecuteDone);
    cursor.reset();
    EXPECT_EQ(CursorCount(), before);
    // Destruction removes the custom cursors but not the text that Execute set.
    EXPECT_EQ(engine->config->GetValueText("ui_custom_cursor"), "0");

    // A new cursor binds the existing variable and does not reset it to its default.
    cursor = std::make_unique<GUIGameCursorBase>(engine.get());
    EXPECT_FALSE(cursor->AreCustomCursorsOn()) << "the next cursor binds the kept value";
}

} // namespace
