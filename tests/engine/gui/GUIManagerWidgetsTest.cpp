// The manager's widget registries: factories and releases, the order in
// which the kinds are driven, and clicks through real mouse input.
#include "engine/core/Color.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIRadioButton.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ColoredVertex.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/engine/GuiServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvellan::test
{
namespace
{
using namespace OrvaneEngine;

TEST(GUIManagerWidgetsTest, FactoriesRegisterAndReleasesLeaveOtherRegistriesAlone)
{
    // A fresh GuiServices gives empty registries, so every count below comes from this test alone.
    GuiServices services;
    GUIManager& gui = *services.gui;
    EXPECT_NE(gui.GetRadioGroupManager(), nullptr);
    GUIButton* button = gui.CreateButton(1, Vector2(0, 0), Vector2(10, 10), nullptr, nullptr);
    GUICheckBox* box = gui.CreateCheckBox(1, Vector2(0, 0), Vector2(10, 10), nullptr, nullptr);
    GUIScroll* scroll =
        gui.CreateScroll(1, Vector2(0, 0), Vector2(100, 10), nullptr, 0, Vector2(0, 0), Vector2(90, 0), 5, nullptr);
    // The edit box takes a font id of -1, a text colour and offset, a length of 20, two float
    // settings and '_' as its extra character.
    GUIEditBox* edit = gui.CreateEditBox(1, Vector2(0, 0), Vector2(100, 20), nullptr, -1, Color(1, 1, 1, 1),
                                         Vector2(2, 2), 20, 500.0f, 90.0f, u'_', nullptr);
    EXPECT_EQ(gui.GetButtons().GetObjects(), std::vector<GUIButton*>({button}));
    EXPECT_EQ(gui.GetCheckBoxes().GetObjects(), std::vector<GUICheckBox*>({box}));
    EXPECT_EQ(gui.GetScrolls().GetObjects(), std::vector<GUIScroll*>({scroll}));
    EXPECT_EQ(gui.GetEditBoxes().GetObjects(), std::vector<GUIEditBox*>({edit}));
    // Buttons, check boxes, scrolls and edit boxes derive from GUIWindow, yet none of them lands
    // in the window registry, and there are no factory calls here for radio buttons or sliders.
    EXPECT_EQ(gui.GetWindows().GetCount(), 0u);
    EXPECT_EQ(gui.GetRadioButtons().GetCount(), 0u);
    EXPECT_EQ(gui.GetSliders().GetCount(), 0u);
    // The position count passed to CreateScroll (5) is kept as given.
    EXPECT_EQ(scroll->GetPositionCount(), 5u);
    EXPECT_EQ(box->hoverEvent, 2u);

    // A check box is a button, but not one of the button registry.
    gui.ReleaseButton(box);
    // Releasing a check box or null through ReleaseButton touches only the button registry, and
    // finds neither there.
    gui.ReleaseButton(nullptr);
    EXPECT_EQ(gui.GetCheckBoxes().GetCount(), 1u);
    EXPECT_EQ(gui.GetButtons().GetCount(), 1u);
    // ReleaseWindow looks only in the window registry, so a button passed to it stays registered.
    gui.ReleaseWindow(button);
    EXPECT_EQ(gui.GetButtons().GetCount(), 1u);

    gui.ReleaseButton(button);
    // A second release of the same button, and each null release below, must be harmless.
    gui.ReleaseButton(button);
    gui.ReleaseCheckBox(box);
    gui.ReleaseCheckBox(nullptr);
    gui.ReleaseScroll(scroll);
    gui.ReleaseScroll(nullptr);
    gui.ReleaseEditBox(edit);
    gui.ReleaseEditBox(nullptr);
    // After one release per widget, all four registries are empty.
    for (std::uint32_t count : {gui.GetButtons().GetCount(), gui.GetCheckBoxes().GetCount(),
                                gui.GetScrolls().GetCount(), gui.GetEditBoxes().GetCount()})
        EXPECT_EQ(count, 0u);
    // Still driven while empty.
    services.Frame();
}

// Each widget prints its own letter into the one shared batch of its depth:
// the print order is the render order.
TEST(GUIManagerWidgetsTest, KindsAreRenderedWindowsButtonsCheckBoxesThenScrollBars)
{
    GuiServices services;
    GUIManager& gui = *services.gui;
    // One glyph per kind letter: W window, B button, C check box, S scroll.
    const std::string letters = "WBCS";
    std::vector<BoxGlyph> glyphs;
    for (const char letter : letters)
        glyphs.push_back({static_cast<char16_t>(letter), 0.5f});
    ASSERT_NE(services.AddBoxFont(1, "letters.fnt", glyphs, 10.0f), nullptr);

    // Made in the opposite order.
    std::vector<std::pair<char, GUIWindow*>> made = {
        {'S', gui.CreateScroll(1, Vector2(0, 0), Vector2(1, 1), nullptr, 0, Vector2(0, 0), Vector2(1, 0), 2, nullptr)},
        {'C', gui.CreateCheckBox(1, Vector2(0, 0), Vector2(1, 1), nullptr, nullptr)},
        {'B', gui.CreateButton(1, Vector2(0, 0), Vector2(1, 1), nullptr, nullptr)},
        {'W', gui.CreateWindow(1, Vector2(0, 0), Vector2(1, 1), nullptr, nullptr)},
    };
    for (const auto& [letter, widget] : made)
        widget->AddWideText(0, 1, Vector2(0, 0), Color(1, 1, 1, 1), std::u16string(1, char16_t(letter)));
    gui.Render();

    ASSERT_EQ(gui.GetFontManager()->GetInstances().size(), 1u);
    const Model& batch = *gui.GetFontManager()->GetInstances()[0]->GetModel();
    const auto* quads = reinterpret_cast<const ColoredVertex*>(batch.GetVertexBuffer()->GetData());
    std::string printed;
    // Each quad's second-vertex u times 4 rounds to the index of the letter that was printed.
    for (std::uint32_t q = 0; q < batch.GetIndexBuffer()->GetIndexCount() / 6; ++q)
        printed +=
            letters.at(static_cast<std::size_t>(std::lround(quads[4 * q + 1].u * static_cast<float>(letters.size()))));
    // The print order follows the kind, not the reverse creation order, so the manager renders its
    // registries kind by kind.
    EXPECT_EQ(printed, "WBCS");
}

// A widget of one kind that notes each update it gets in a shared log.
template <class Kind>
class UpdateNoting : public Kind
{
public:
    // The remaining arguments are forwarded unchanged to Kind's constructor, so one template can
    // wrap every kind despite their different signatures.
    template <class... Arguments>
    UpdateNoting(std::string& log_, char letter_, Arguments&&... arguments)
        : Kind(std::forward<Arguments>(arguments)...), log(log_), letter(letter_)
    {
    }

    bool Update(const Vector2& cursor, bool held, bool pressed) override
    {
        // The letter is logged before the base update runs, so the log order is the call order.
        // The base result is returned unchanged.
        log += letter;
        return Kind::Update(cursor, held, pressed);
    }

private:
    // This is a reference to the caller's string, which must outlive every widget that logs into
    // it.
    std::string& log;
    char letter;
};

// Registered in the opposite order, two of each kind, including the radio
// buttons and bare sliders that no factory makes; one frame updates them
// kind by kind: windows, buttons, check boxes, radio buttons, edit boxes,
// sliders, then scroll bars.
TEST(GUIManagerWidgetsTest, KindsAreUpdatedWindowsButtonsCheckBoxesRadioButtonsEditBoxesSlidersThenScrollBars)
{
    GuiServices services;
    GUIManager& gui = *services.gui;
    std::string updated;
    MessageManager* log = &services.log;
    ShaderManager* shaders = &services.shaders;
    ModelManager* models = &services.models;
    GUIFontManager* fonts = gui.GetFontManager();
    GUITextManager* texts = gui.GetTextManager();
    GUISoundManager* sounds = gui.GetSoundManager();
    Camera* camera = gui.GetCamera();
    // Shared arguments: no model, no parent, and a 10 by 10 widget at the origin.
    const Model* none = nullptr;
    GUIWindow* noParent = nullptr;
    const Vector2 at(0, 0);
    const Vector2 size(10, 10);
    // Only the registries' own Add is reached: a widget of a kind without a
    // factory is put in its registry as the manager would.
    const auto add = [](const auto& registry, auto* widget) {
        using Registry = std::remove_cvref_t<decltype(registry)>;
        // The getters return const references, so the constness is cast away to reach Add.
        const_cast<Registry&>(registry).Add(widget);
    };
    // Each round adds the kinds in reverse update order. Two per kind show that each registry is
    // fully updated before the next kind starts.
    for (int round = 0; round < 2; ++round)
    {
        // Unlike the slider, the scroll's constructor also takes the timer manager.
        add(gui.GetScrolls(), new UpdateNoting<GUIScroll>(updated, 'S', log, shaders, models, fonts, texts, sounds,
                                                          &services.timers, camera, 1u, at, Vector2(100, 10), none, 0u,
                                                          Vector2(0, 0), Vector2(90, 0), 5u, noParent));
        add(gui.GetSliders(),
            new UpdateNoting<GUISlider>(updated, 'L', log, shaders, models, fonts, texts, sounds, camera, 1u, at,
                                        Vector2(100, 10), none, 0u, Vector2(0, 0), Vector2(90, 0), 5u, noParent));
        add(gui.GetEditBoxes(),
            new UpdateNoting<GUIEditBox>(updated, 'E', log, shaders, models, fonts, texts, &services.timers, sounds,
                                         services.controls.get(), camera, 1u, at, size, none, -1, Color(1, 1, 1, 1),
                                         Vector2(0, 0), 20, 100.0f, 90.0f, u'_', noParent));
        // The radio button joins the manager's radio group manager under the group name "group".
        add(gui.GetRadioButtons(), new UpdateNoting<GUIRadioButton>(updated, 'R', log, shaders, models, fonts, texts,
                                                                    sounds, gui.GetRadioGroupManager(), camera, 1u, at,
                                                                    size, none, std::string("group"), noParent));
        add(gui.GetCheckBoxes(), new UpdateNoting<GUICheckBox>(updated, 'C', log, shaders, models, fonts, texts, sounds,
                                                               camera, 1u, at, size, none, noParent));
        add(gui.GetButtons(), new UpdateNoting<GUIButton>(updated, 'B', log, shaders, models, fonts, texts, sounds,
                                                          camera, 1u, at, size, none, noParent));
        add(gui.GetWindows(), new UpdateNoting<GUIWindow>(updated, 'W', log, shaders, models, fonts, texts, camera, 1u,
                                                          at, size, none, noParent));
    }
    // Update is called directly rather than through a frame, so no input is read and only the
    // visiting order is measured.
    gui.Update();
    EXPECT_EQ(updated, "WWBBCCRREELLSS");
}

TEST(GUIManagerWidgetsTest, OverlappingButtonsBothClickOnOneTapOfTheMouse)
{
    GuiServices services;
    GUIManager& gui = *services.gui;
    GUIButton* under = gui.CreateButton(1, Vector2(0, 0), Vector2(100, 100), nullptr, nullptr);
    // "under" spans 0 to 100, "over" 50 to 150 and "box" 60 to 160, so the cursor at (75, 75) hits
    // all three. "away" at 300 to 310 misses.
    GUIButton* over = gui.CreateButton(1 | 16, Vector2(50, 50), Vector2(100, 100), nullptr, nullptr);
    GUICheckBox* box = gui.CreateCheckBox(1, Vector2(60, 60), Vector2(100, 100), nullptr, nullptr);
    GUIButton* away = gui.CreateButton(1, Vector2(300, 300), Vector2(10, 10), nullptr, nullptr);
    const win32::HWND window = services.window->handle;

    // Pixel row 524 of 600 is virtual y 75.
    ASSERT_TRUE(win32::testing::PushMouseMotion(window, 75, 524, 1, 1));
    services.Frame();
    EXPECT_EQ(under->state, GUIButton::StateHover);
    EXPECT_EQ(over->state, GUIButton::StateHover);
    EXPECT_EQ(away->state, GUIButton::StateNormal);
    // Pressed and released between two frames.
    ASSERT_TRUE(win32::testing::PushMouseButton(window, 0, true, 75, 524));
    ASSERT_TRUE(win32::testing::PushMouseButton(window, 0, false, 75, 524));
    // This frame sees only the press: "under" is pressed but not yet clicked.
    services.Frame();
    EXPECT_FALSE(under->clicked);
    EXPECT_EQ(under->state, GUIButton::StatePressed);
    // The following frame delivers the release, which clicks every widget under the cursor at
    // once.
    services.Frame();
    EXPECT_TRUE(under->clicked);
    EXPECT_TRUE(over->clicked);
    EXPECT_TRUE(box->clicked);
    // The click also toggles the check box on.
    EXPECT_TRUE(box->checked);
    EXPECT_FALSE(away->clicked);
    // One frame later, clicked is cleared while the check box stays checked.
    services.Frame();
    EXPECT_FALSE(under->clicked) << "for one update only";
    EXPECT_TRUE(box->checked);
}

} // namespace

} // namespace corvellan::test
