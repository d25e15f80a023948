/*
 * Builds the list of pack entry paths expected for the game objects and the map menu, all as
 * backslash-separated paths under "data\\". Three small helpers each append a fixed pair of
 * entries for one stem: a model with its surface, a particle system with its surface, or a picture
 * with its opacity picture. ExpectedGameObjectEntries walks fixed name lists, plus the stage list
 * and the BonusKinds table, and appends entries in call order. The list therefore grows with those
 * two tables as well as with the names written here.
 */
#include "tests/content/dataset/DataSetExpectations.h"

#include "game/data/BonusKinds.h"

namespace corvellan::test
{

namespace
{

// Appends the model file then its surface file for one stem.
void Model(std::vector<std::string>& names, const std::string& path)
{
    names.push_back(path + ".mlf");
    names.push_back(path + ".srf");
}

void Particles(std::vector<std::string>& names, const std::string& path)
{
    names.push_back(path + ".psf");
    names.push_back(path + ".srf");
}

// The opacity picture's name is the stem plus "_alpha", so "...\\arrow" gives arrow.jpg and
// arrow_alpha.jpg.
void Texture(std::vector<std::string>& names, const std::string& path)
{
    names.push_back(path + ".jpg");
    names.push_back(path + "_alpha.jpg");
}

} // namespace

std::vector<std::string> ExpectedGameObjectEntries()
{
    std::vector<std::string> names;
    const std::string objects = "data\\game_objects\\";
    const std::string miniGame = objects + "mini_game\\";
    // Seven models at two entries each add 14 entries.
    for (const char* name :
         {"cell_top", "cell_bottom", "cell_border", "arrow_up", "arrow_right", "arrow_down", "arrow_left"})
        Model(names, miniGame + name);
    for (const char* name : {"cell_border", "arrow"})
        Texture(names, miniGame + "textures\\" + name);
    // One totem picture per stage.
    for (std::size_t stage = 0; stage < ExpectedStages().size(); ++stage)
        Texture(names, miniGame + "textures\\totem_" + std::to_string(stage));

    const std::string depository = objects + "depository\\";
    // The path pieces are listed one by one, so a new piece must be named here to be expected.
    for (const char* name : {"obstacle", "hole_bottom", "hole_top", "path_000", "path_001", "path_002", "path_003",
                             "path_004", "path_005"})
        Model(names, depository + name);
    Particles(names, depository + "path_start_effect");
    Particles(names, depository + "path_finish_effect");
    Texture(names, depository + "textures\\hole_bottom");
    Texture(names, depository + "textures\\hole_top");

    Model(names, objects + "carriage\\carriage");
    Texture(names, objects + "carriage\\textures\\carriage");
    // Each BonusKinds row adds four entries, a model and a picture pair, both named by the row's
    // model field.
    for (const Mirabel::BonusKindRow& bonus : Mirabel::BonusKinds)
    {
        Model(names, objects + "bonuses\\" + bonus.model);
        Texture(names, objects + "bonuses\\textures\\" + bonus.model);
    }

    Model(names, objects + "board\\level_complete");
    Texture(names, objects + "board\\level_complete");
    Particles(names, objects + "board\\level_complete_effect");
    Particles(names, objects + "board\\tip_effect");

    for (const char* name : {"blank", "glow", "spark"})
        Texture(names, objects + "textures\\" + name);

    // The map file alone, with no surface or picture beside it.
    names.push_back("data\\ui\\menus\\map\\map.gmf");
    for (const char* name : {"start", "finish", "check_point", "path", "path_check_point"})
    {
        // Each map element has its model and its picture under sibling folders with the same stem.
        Model(names, std::string("data\\ui\\menus\\map\\models\\") + name);
        Texture(names, std::string("data\\ui\\menus\\map\\textures\\") + name);
    }
    return names;
}

} // namespace corvellan::test
