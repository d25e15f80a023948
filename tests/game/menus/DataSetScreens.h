#pragma once
// The menu screens on the built data set, as a player meets them: the pack
// that mkdata made under the engine's root, the fonts of the English fonts
// list, every English language text, and the menu background started up to
// where menus open. One of these serves a whole suite (the load is the slow
// part); each test makes its screens as the game's factories make them,
// opens them and reads back what a frame printed, window by window.

#include "engine/core/Vector2.h"
#include "tests/support/menus/MenuHarness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneEngine
{
class GUIWindow;
}

namespace Mirabel
{
class GUIControl;
class GUIMenuWindow;
} // namespace Mirabel

namespace corvellan::test
{

class DataSetScreens
{
public:
    // The background as a level leaves it while it lives (faded out, its
    // panel down), as the menus find it afterwards.
    class LevelRunning
    {
    public:
        explicit LevelRunning(MenuHarness& menu);
        ~LevelRunning();
        LevelRunning(const LevelRunning&) = delete;
        LevelRunning& operator=(const LevelRunning&) = delete;

        bool ready = false;

    private:
        MenuHarness& menu;
    };

    // One text a window queued in a frame, where it lands on the 800 x 600
    // virtual screen (the pen's start for its alignment) and how large it is.
    struct Printed
    {
        const OrvaneEngine::GUIWindow* window = nullptr;
        // Empty for a wide text; then `text` is what was queued.
        std::string key;
        std::int32_t number = -1;
        std::u16string text;
        std::uint32_t font = 0;
        OrvaneEngine::Vector2 origin{0.0f, 0.0f};
        OrvaneEngine::Vector2 size{0.0f, 0.0f};

        // The key with its number, as the language file names it.
        std::string FullKey() const { return number < 0 ? key : key + std::to_string(number); }
    };

    // The pack linked under the root and the start-up run; false when either failed.
    bool Start();
    // The screens first, then the harness.
    void Stop();

    // The game's parent of every menu screen.
    OrvaneEngine::GUIWindow* MenuParent() const;
    // The language text of a key, as the screens look it up.
    std::u16string Text(const std::string& key, std::int32_t number = -1) const;

    // Frames until the window is open, fully faded in and nothing appears.
    bool Open(const Mirabel::GUIMenuWindow& window);
    // Frames until its frame is gone and the token is free again.
    bool Close(const Mirabel::GUIMenuWindow& window);
    // One frame: the updates, the texts every shown window and button
    // queued, then the render.
    std::vector<Printed> Frame(std::uint32_t milliseconds = 50);

    // What a frame printed on one window.
    static std::vector<Printed> On(const std::vector<Printed>& printed, const OrvaneEngine::GUIWindow* window);
    // The keys (with their numbers) or texts of the entries, from the top of
    // the screen down, left to right on a line.
    static std::vector<std::string> TopDown(std::vector<Printed> printed);
    // The key printed on a control's widget; "(none)" or "(several)" otherwise.
    static std::string LabelOf(const std::vector<Printed>& printed, const Mirabel::GUIControl& control);
    // The lower-left corner and the far corner of a widget on the screen.
    static OrvaneEngine::Vector2 Low(const OrvaneEngine::GUIWindow& widget);
    static OrvaneEngine::Vector2 High(const OrvaneEngine::GUIWindow& widget);
    // Of the entries, the one whose text stands nearest above the widget
    // and overlaps it across; the one nearest beside it, left or right,
    // on its line. Null when there is none.
    static const Printed* Above(const std::vector<Printed>& printed, const OrvaneEngine::GUIWindow& widget);
    static const Printed* Beside(const std::vector<Printed>& printed, const OrvaneEngine::GUIWindow& widget);

    MenuHarness menu;
};

} // namespace corvellan::test
