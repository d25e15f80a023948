#include "tests/content/dataset/DataSetExpectations.h"

#include "game/data/GameData.h"

namespace corvellan::test
{

namespace
{

// Ends in a backslash, so callers append a folder, a backslash and a name.
const std::string Menus = "data\\ui\\menus\\models\\";

// With picture set, "...\\edit" gives edit.mlf, edit.srf and edit.tga, in that order.
void Add(std::vector<std::string>& names, const std::string& stem, bool picture)
{
    names.push_back(stem + ".mlf");
    names.push_back(stem + ".srf");
    if (picture)
        names.push_back(stem + ".tga");
}

// Stems are numbered from 0: a count of 3 gives button_0 to button_2, six entries, and a count of
// 0 or less adds nothing.
void AddNumbered(std::vector<std::string>& names, const std::string& stem, int count)
{
    for (int i = 0; i < count; ++i)
        Add(names, stem + std::to_string(i), false);
}

} // namespace

std::vector<std::string> ExpectedMenuModelEntries()
{
    std::vector<std::string> names;
    // The four menu frames with their text areas and their buttons' appear
    // models; the appear models draw with their widget's picture.
    for (const char* window : {"main_menu", "small_window", "big_window", "large_window"})
    {
        Add(names, Menus + window + "\\window", false);
        // The frame picture and its opacity picture are jpg files, which Add cannot produce.
        names.push_back(Menus + window + "\\window.jpg");
        names.push_back(Menus + window + "\\window_alpha.jpg");
        Add(names, Menus + window + "\\window_area", false);
    }
    // Follows GameData's button count, so a change there changes the expected entries.
    AddNumbered(names, Menus + "main_menu\\button_", static_cast<int>(Mirabel::GameData::MainMenuButtonCount));
    AddNumbered(names, Menus + "small_window\\button_", 2);
    Add(names, Menus + "small_window\\edit", true);
    AddNumbered(names, Menus + "big_window\\button_", 3);
    AddNumbered(names, Menus + "large_window\\button_", 2);

    for (const char* name : {"fullscreen_check_box", "resolution_button_left", "resolution_button_right",
                             "resolution_text_area", "slider_music", "slider_sound"})
        Add(names, Menus + "options\\" + name, false);
    Add(names, Menus + "options\\resolution_text", true);
    AddNumbered(names, Menus + "profiles\\button_", 4);
    Add(names, Menus + "profiles\\scroll", false);
    Add(names, Menus + "profiles\\text", true);
    for (const char* name : {"fullscreen_check_box", "slider_music", "slider_sound"})
        Add(names, Menus + "game_logic_menu\\" + name, false);

    const std::string controls = Menus + "controls\\";
    // Each button brings its own picture and two picture-less area models, seven entries per
    // button and 42 for the six.
    for (const char* button : {"button_big", "button_small", "button_main_menu", "button_game_logic_minimize",
                               "button_game_logic_maximize", "button_game_logic_close"})
    {
        Add(names, controls + button, true);
        Add(names, controls + button + "_selection_area", false);
        Add(names, controls + button + "_text_area", false);
    }
    for (const char* name :
         {"button_arrow_up", "button_arrow_down", "button_arrow_left", "button_arrow_right", "check_box", "totem"})
        Add(names, controls + name, true);
    // Per scroll: the bar and its toddler with pictures, six entries, and four picture-less parts,
    // eight entries, for 14 in all.
    for (const char* scroll : {"scroll_h", "scroll_v"})
    {
        Add(names, controls + scroll, true);
        Add(names, controls + scroll + "_toddler", true);
        for (const char* part : {"_toddler_min", "_toddler_max", "_button_increase", "_button_decrease"})
            Add(names, controls + scroll + part, false);
    }

    const std::string particles = "data\\ui\\menus\\particles\\";
    for (const char* system : {"cursor_train", "cursor_click", "upgrade"})
    {
        names.push_back(particles + system + ".psf");
        names.push_back(particles + system + ".srf");
    }
    // A single picture after the three particle systems' files.
    names.push_back(particles + "spark.tga");
    return names;
}

} // namespace corvellan::test
