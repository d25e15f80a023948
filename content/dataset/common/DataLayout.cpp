/*
 * Holds the fixed screen layout as tables built once, on first use: the named windows, and the
 * text places that give each text key a font and the width it must fit. Window finds a window by
 * name. TextPlaces reads two text-area widths through Window, so the window table must name
 * "large" and "big". PlaceOf maps a key to its place: first an exact entry, then a numbered-line
 * family whose key ends in '_', and last one shared title place for any key ending in "_TITLE".
 * The references and pointers these return point into function-local statics, which live until the
 * program ends.
 */
#include "content/dataset/common/DataLayout.h"

#include <stdexcept>

namespace corvellan::content
{

namespace
{

// A button's text area is its face less a margin on either side.
constexpr float DialogButtonText = 150.0f;
constexpr float MainMenuButtonText = 220.0f;
constexpr float SmallButtonText = 134.0f;
// Font ids stored in each DataTextPlace::fontId; body pages, button labels and main-menu buttons
// each use one.
constexpr std::uint32_t LabelFont = 1;
constexpr std::uint32_t BodyFont = 2;
constexpr std::uint32_t MainMenuFont = 7;

// True only for a non-empty run of ASCII digits. So "12" passes and makes "HELP_TEXT_12" a
// numbered line of "HELP_TEXT_", while "", "1a" and "-1" fail.
bool IsDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

const std::vector<DataWindow>& DataLayout::Windows()
{
    // Built once, on the first call, and shared by every later call. Each entry is name, frame,
    // text area and button row, each a DataRect of left, bottom, right and top.
    static const std::vector<DataWindow> windows = {
        // The level-complete value window at (249, 95) bounds the big one's area.
        // Its top stays under the track's top run (y 467, a piece or the
        // carriage 20 either side), so that what waits there when a window
        // opens over a level, the relax carriage at the level's end above
        // all, stands clear of the frame instead of showing over its rim.
        {"big", {150, 30, 650, 440}, {182, 95, 618, 400}, {150, 40, 650, 85}},
        {"small", {175, 150, 625, 400}, {200, 215, 600, 365}, {175, 160, 625, 200}},
        {"large", {40, 20, 760, 500}, {60, 40, 740, 480}, {60, 40, 740, 85}},
        // Seven buttons 50 apart.
        {"main_menu", {270, 60, 530, 450}, {270, 60, 530, 450}, {290, 80, 510, 430}},
    };
    return windows;
}

// Linear search by exact, case-sensitive name. A name the table lacks, such as "Big", throws
// std::invalid_argument.
const DataWindow& DataLayout::Window(const std::string& name)
{
    for (const DataWindow& window : Windows())
    {
        if (name == window.name)
            return window;
    }
    throw std::invalid_argument("no window named " + name);
}

const std::vector<DataTextPlace>& DataLayout::TextPlaces()
{
    // Taken from the window table, so moving a window's text area moves its page-line width too:
    // "large" is 740 - 60 = 680 and "big" is 618 - 182 = 436.
    const float large = Window("large").textArea.Width();
    const float big = Window("big").textArea.Width();
    // Each entry is key, font id and width. The two panel titles take their widths from the panel
    // rectangles: 334 - 254 = 80 and 486 - 392 = 94.
    static const std::vector<DataTextPlace> places = {
        // Button labels.
        {"OK", LabelFont, DialogButtonText},
        {"CANCEL", LabelFont, DialogButtonText},
        {"YES", LabelFont, DialogButtonText},
        {"NO", LabelFont, DialogButtonText},
        {"BACK", LabelFont, SmallButtonText},
        {"CONTINUE", LabelFont, DialogButtonText},
        {"EXIT", LabelFont, DialogButtonText},
        {"CONTINUE_GAME_LOGIC_CONTINUE_GAME", LabelFont, DialogButtonText},
        {"CONTINUE_GAME_LOGIC_NEW_GAME", LabelFont, DialogButtonText},
        {"GAME_LOGIC_EXIT_OK", LabelFont, DialogButtonText},
        {"GAME_LOGIC_MENU", LabelFont, SmallButtonText},
        {"GAME_LOGIC_MENU_EXIT", LabelFont, DialogButtonText},
        {"GAME_LOGIC_MENU_RESTART", LabelFont, DialogButtonText},
        {"GAME_LOGIC_MENU_RETURN", LabelFont, DialogButtonText},
        {"GAME_LOGIC_PAUSED_RESUME", LabelFont, DialogButtonText},
        {"HIGH_SCORES_ARCADE_MODE_BUTTON", LabelFont, DialogButtonText},
        {"HIGH_SCORES_RELAX_MODE_BUTTON", LabelFont, DialogButtonText},
        {"OPTIONS_APPLY", LabelFont, DialogButtonText},
        {"OPTIONS_DEFAULTS", LabelFont, DialogButtonText},
        {"PROFILES_NEW", LabelFont, SmallButtonText},
        {"PROFILES_RENAME", LabelFont, SmallButtonText},
        {"PROFILES_DELETE", LabelFont, SmallButtonText},
        {"PROFILES_DONE", LabelFont, SmallButtonText},
        {"START_GAME_CONTINUE", LabelFont, SmallButtonText},
        {"START_GAME_START", LabelFont, SmallButtonText},
        {"TUTORIAL_CONTINUE", LabelFont, SmallButtonText},
        {"GAME_LOGIC_LEVEL", LabelFont, PanelLevelTitle.Width()},
        {"GAME_LOGIC_SCORE", LabelFont, PanelScoreTitle.Width()},
        {"MAIN_MENU_START", MainMenuFont, MainMenuButtonText},
        {"MAIN_MENU_HIGH_SCORES", MainMenuFont, MainMenuButtonText},
        {"MAIN_MENU_OPTIONS", MainMenuFont, MainMenuButtonText},
        {"MAIN_MENU_CHANGE_PROFILE", MainMenuFont, MainMenuButtonText},
        {"MAIN_MENU_SHOW_PLACE", MainMenuFont, MainMenuButtonText},
        {"MAIN_MENU_CREDITS", MainMenuFont, MainMenuButtonText},
        {"MAIN_MENU_EXIT", MainMenuFont, MainMenuButtonText},
        // Page lines, within their window's text area.
        {"HELP_TEXT_", BodyFont, large},
        {"INTRODUCTION_TEXT_", BodyFont, large},
        {"RELAX_TEXT_", BodyFont, large},
        {"GAME_COMPLETE_TEXT_", BodyFont, big},
    };
    return places;
}

// Entries are tried in table order and the first match wins, so a listed key beats the "_TITLE"
// fallback. For example "RELAX_TEXT_4" matches "RELAX_TEXT_" with the digits "4" and gets the body
// font and width 680.
const DataTextPlace* DataLayout::PlaceOf(const std::string& key)
{
    for (const DataTextPlace& place : TextPlaces())
    {
        const std::string name = place.key;
        if (name == key)
            return &place;
        // A family key ending in '_' matches a key that starts with it and goes on only in digits.
        // compare is nonzero when the key is shorter than the prefix, so "HELP_TEXT" does not
        // match "HELP_TEXT_".
        if (name.back() == '_' && key.compare(0, name.size(), name) == 0 && IsDigits(key.substr(name.size())))
            return &place;
    }
    // Any other key ending in "_TITLE" with at least one character before it, such as
    // "OPTIONS_TITLE", uses the title place. "_TITLE" alone has exactly six characters and falls
    // through to null.
    if (key.size() > 6 && key.compare(key.size() - 6, 6, "_TITLE") == 0)
    {
        // Built once and returned by address, so every title key gets the same pointer. Its width
        // is TitleArea's 650 - 150 = 500.
        static const DataTextPlace title{"_TITLE", TitleFontId, TitleArea.Width()};
        return &title;
    }
    // Null tells the caller that the layout puts no width bound on this key.
    return nullptr;
}

} // namespace corvellan::content
