#pragma once
// The screens on the built data set: the tests of a suite share one loaded
// data set (DataSetScreens), loaded when the suite starts. Each file's suite
// is this fixture under the file's name (`using ScreenListsTest =
// DataSetScreenTest;`), so that a failing test's name says where it lives.
// Each test makes its screens, opens them, reads what they print and closes
// them again, leaving the token free for the next.

#include "engine/core/Error.h"
#include "game/controls/GUIControl.h"
#include "game/menus/GUIMenuWindow.h"
#include "tests/game/menus/DataSetScreens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mirabel
{
class Profile;
}

namespace corvellan::test
{

class DataSetScreenTest : public ::testing::Test
{
public:
    using Printed = DataSetScreens::Printed;

    // Each row: a slider's thumb or a box of the screen and the key of the
    // text that names it, above it (sliders, fields) or beside it (boxes).
    struct Named
    {
        const char* what;
        const OrvaneEngine::GUIWindow* widget;
        bool beside;
        std::string key;
    };
    // Each row: a button and the key of its label.
    struct Labelled
    {
        const char* what;
        const Mirabel::GUIControl* control;
        std::string key;
    };

    // Each row: a screen, how it opens and closes, the key of its title, its
    // body from the top down (keys with their numbers, or the texts of lines
    // printed as they are), its buttons and the texts naming its widgets.
    struct TextScreen
    {
        const char* what;
        Mirabel::GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> hide;
        std::string title;
        std::vector<std::string> body;
        std::vector<Labelled> labels;
        std::vector<Named> named;
    };

    static std::string Narrow(const std::u16string& text);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The screen's update runs each frame, after the clicks asked for it.
    template <class Screen>
    Screen& Add(std::unique_ptr<Screen> screen)
    {
        Screen& added = *screen;
        made.push_back(std::shared_ptr<Screen>(std::move(screen)));
        M().updates.push_back([this, &added] {
            RaisePendingClicks();
            added.Update();
        });
        return added;
    }
    // The button counts as clicked in the next frame's screen updates.
    void Click(const Mirabel::GUIControl& control) { pending.push_back(&control); }

    // The profiles of the list, made by the profile list itself (the files
    // of earlier tests deleted first), and the current one.
    Mirabel::Profile& UseProfiles(const std::vector<std::u16string>& names, const std::u16string& current);
    // No profile at all.
    void RemoveProfiles();

    // Hide, then frames until the frame has gone.
    void Close(Mirabel::GUIMenuWindow& window, const std::function<void()>& hide);

    static void ExpectNamed(const std::vector<Printed>& body, const std::vector<Named>& rows);

    // Opens each row's screen, checks what it prints, and closes it again.
    template <std::size_t Count>
    void ExpectScreens(const TextScreen (&rows)[Count])
    {
        for (const TextScreen& row : rows)
            ExpectScreen(row);
    }
    void ExpectScreen(const TextScreen& row);

    static void ExpectLabels(const std::vector<Printed>& printed, const std::vector<Labelled>& rows);

    // The keys of the numbered lines from `first` on (key + number), as a list.
    static std::vector<std::string> Keys(const std::string& key, std::int32_t first, std::int32_t count);

    DataSetScreens& S() { return *shared; }
    MenuHarness& M() { return shared->menu; }

private:
    void RaisePendingClicks();

    inline static std::unique_ptr<DataSetScreens> shared;
    inline static bool started = false;
    inline static std::string failure;
    std::vector<const Mirabel::GUIControl*> pending;
    // Ended before the next test.
    std::vector<std::shared_ptr<void>> made;
};

} // namespace corvellan::test
