/*
 * Stages every menu model into a DataStaging: the window frames with their panel pictures, the
 * main-menu and window buttons, the options, in-game menu and profile controls, then the shared
 * controls through DataMenuControls. Each helper takes a rectangle from DataMenuPlaces, turns it
 * into a quad animation with DataMenuParts (Unfold, PopIn or Morph) and stages it with a shader,
 * or stages a bare box where the control only needs its bounds. WriteSeeds is separate: it writes
 * three sample files and throws if any write fails.
 */
#include "content/dataset/menus/DataMenuModels.h"

#include "content/dataset/common/DataArtFiles.h"
#include "content/dataset/common/DataStaging.h"
#include "content/dataset/menus/DataMenuArt.h"
#include "content/dataset/menus/DataMenuControls.h"
#include "content/dataset/menus/DataMenuParts.h"
#include "content/dataset/menus/DataMenuPlaces.h"
#include "content/formats/SeedFile.h"
#include "game/data/GameData.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace corvellan::content
{

namespace
{

using Parts = DataMenuParts;
using Places = DataMenuPlaces;

// DataMenuParts::CheckFrameModel refuses frames with 15 or fewer animation frames, so lowering
// this below 16 makes StageWindows throw.
constexpr std::uint32_t WindowFrames = 24;
constexpr std::uint32_t MainMenuButtonFrames = 16;
constexpr std::uint32_t PopInFrames = 12;
// Each button picture is a 2 x 2 net, and all four cells are used as looks.
constexpr std::uint32_t ButtonNet = 2;
constexpr std::uint32_t ButtonLooks = 4;

// folder is the subfolder under the menu models, layout is the name passed to DataLayout::Window,
// and the picture size is that of the generated panel art.
struct MenuWindow
{
    const char* folder;
    const char* layout;
    std::uint32_t pictureWidth;
    std::uint32_t pictureHeight;
};

const std::vector<MenuWindow>& MenuWindows()
{
    // The main menu's panel is portrait (256 x 512); the other three are 512 wide.
    static const std::vector<MenuWindow> windows = {{"main_menu", "main_menu", 256, 512},
                                                    {"small_window", "small", 512, 256},
                                                    {"big_window", "big", 512, 512},
                                                    {"large_window", "large", 512, 512}};
    return windows;
}

ModelFileRecord FrameModel(const DataWindow& layout)
{
    return Parts::Unfold(layout.frame, WindowFrames);
}

void StageWindows(DataStaging& staging)
{
    // Each window takes the next seed (11, 12, 13, 14), so every panel picture differs.
    std::uint32_t seed = 11;
    for (const MenuWindow& window : MenuWindows())
    {
        const DataWindow& layout = DataLayout::Window(window.layout);
        const std::string folder = Parts::Models + window.folder + "\\";
        const ModelFileRecord frame = FrameModel(layout);
        // Checked before anything for this window is staged, so a bad frame throws with no partial
        // output for it.
        Parts::CheckFrameModel(folder + "window.mlf", frame);
        // PutPhoto writes window.jpg and window_alpha.jpg, then the model with a shader that reads
        // both.
        Parts::PutPhoto(staging, folder + "window", frame,
                        DataMenuArt::Panel(window.pictureWidth, window.pictureHeight, seed++));
        Parts::PutBox(staging, folder + "window_area", layout.textArea);
    }
}

// An appear model drawn with the normal look of its widget's net.
void PutAppear(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
               const std::string& widgetPicture, std::uint32_t columns, std::uint32_t rows, std::uint32_t looks)
{
    Parts::Put(staging, name, model, Parts::Textured(widgetPicture, columns, rows, looks));
}

DataRect Shifted(const DataRect& rect, float dx, float dy)
{
    // Keeps DataRect's left, bottom, right, top order; dx moves both x edges, dy both y edges.
    return {rect.left + dx, rect.bottom + dy, rect.right + dx, rect.top + dy};
}

void StageMainMenuButtons(DataStaging& staging)
{
    // They slide in from the left, the top one (button_6, START) first.
    constexpr std::uint32_t Buttons = Mirabel::GameData::MainMenuButtonCount;
    // Frames left for one button's slide. It needs the button count below MainMenuButtonFrames, or
    // the unsigned subtraction wraps.
    constexpr std::uint32_t Slide = MainMenuButtonFrames - Buttons;
    // Far enough to start off screen: the button's left edge 280 - 560 = -280 and its right edge
    // 520 - 560 = -40.
    constexpr float Away = 560.0f;
    const std::string picture = "ui\\menus\\models\\controls\\button_main_menu.tga";
    for (std::uint32_t k = 0; k < Buttons; ++k)
    {
        const DataRect place = Shifted(Places::MainMenuButton, 0.0f, Places::MainMenuStep * static_cast<float>(k));
        // The highest button (k = Buttons - 1) starts at frame 0 and the lowest (k = 0) last. That
        // one reaches t = 1 at frame Buttons - 1 + Slide = MainMenuButtonFrames - 1, so every
        // button rests in place on the final frame.
        const std::uint32_t start = Buttons - 1 - k;
        std::vector<DataRect> frames;
        for (std::uint32_t f = 0; f < MainMenuButtonFrames; ++f)
        {
            // t stays 0 until the button's start frame, then rises linearly over Slide frames and
            // is clamped at 1.
            const float t =
                f <= start ? 0.0f : std::min(1.0f, static_cast<float>(f - start) / static_cast<float>(Slide));
            // Cubic ease-out: t = 0.5 gives 1 - 0.125 = 0.875, so most of the slide happens early.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
            // eased 0 puts the button Away to the left; eased 1 leaves it on its place.
            frames.push_back(Shifted(place, -Away * (1.0f - eased), 0.0f));
        }
        PutAppear(staging, Parts::Models + "main_menu\\button_" + std::to_string(k), Parts::Morph(frames), picture,
                  ButtonNet, ButtonNet, ButtonLooks);
    }
}

void StageWindowButtons(DataStaging& staging)
{
    const std::string big = "ui\\menus\\models\\controls\\button_big.tga";
    const std::string small = "ui\\menus\\models\\controls\\button_small.tga";
    // The small window's two buttons use the big button picture too; only the large window's left
    // button uses the small one.
    for (std::uint32_t i = 0; i < 3; ++i)
        PutAppear(staging, Parts::Models + "big_window\\button_" + std::to_string(i),
                  Parts::PopIn(Places::BigWindowButtons[i], PopInFrames), big, ButtonNet, ButtonNet, ButtonLooks);
    for (std::uint32_t i = 0; i < 2; ++i)
        PutAppear(staging, Parts::Models + "small_window\\button_" + std::to_string(i),
                  Parts::PopIn(Places::SmallWindowButtons[i], PopInFrames), big, ButtonNet, ButtonNet, ButtonLooks);
    PutAppear(staging, Parts::Models + "large_window\\button_0",
              Parts::PopIn(Places::LargeWindowButtons[0], PopInFrames), small, ButtonNet, ButtonNet, ButtonLooks);
    // The stage map's own controls play no appear animation.
    Parts::PutBox(staging, Parts::Models + "large_window\\button_1", Places::LargeWindowButtons[1]);
    // The name field is a 256 x 32 picture stretched over the 300 x 30 NameEdit quad.
    Parts::PutPicture(staging, Parts::Models + "small_window\\edit", DataArtFiles::Quad(Places::NameEdit),
                      DataMenuArt::Field(256, 32));
}

void StageOptions(DataStaging& staging)
{
    const std::string options = Parts::Models + "options\\";
    // Sliders and check boxes only need their boxes, with no texture.
    Parts::PutBox(staging, options + "slider_music", Places::OptionsMusic);
    Parts::PutBox(staging, options + "slider_sound", Places::OptionsSound);
    Parts::PutBox(staging, options + "fullscreen_check_box", Places::OptionsFullscreen);
    Parts::PutPicture(staging, options + "resolution_text", DataArtFiles::Quad(Places::ResolutionText),
                      DataMenuArt::Field(256, 32));
    Parts::PutBox(staging, options + "resolution_text_area", Places::ResolutionTextArea);
    // Only the two resolution arrows animate in; the text field and the text area beside them are
    // static.
    PutAppear(staging, options + "resolution_button_left", Parts::PopIn(Places::ResolutionLeft, PopInFrames),
              "ui\\menus\\models\\controls\\button_arrow_left.tga", ButtonNet, ButtonNet, ButtonLooks);
    PutAppear(staging, options + "resolution_button_right", Parts::PopIn(Places::ResolutionRight, PopInFrames),
              "ui\\menus\\models\\controls\\button_arrow_right.tga", ButtonNet, ButtonNet, ButtonLooks);

    // The in-game menu reuses the same names at its own places, and has no pictures or animations.
    const std::string menu = Parts::Models + "game_logic_menu\\";
    Parts::PutBox(staging, menu + "slider_music", Places::GameMenuMusic);
    Parts::PutBox(staging, menu + "slider_sound", Places::GameMenuSound);
    Parts::PutBox(staging, menu + "fullscreen_check_box", Places::GameMenuFullscreen);
}

void StageProfiles(DataStaging& staging)
{
    const std::string profiles = Parts::Models + "profiles\\";
    const std::string small = "ui\\menus\\models\\controls\\button_small.tga";
    for (std::uint32_t i = 0; i < 4; ++i)
        PutAppear(staging, profiles + "button_" + std::to_string(i),
                  Parts::PopIn(Places::ProfileButtons[i], PopInFrames), small, ButtonNet, ButtonNet, ButtonLooks);
    Parts::PutBox(staging, profiles + "scroll", Places::ScrollV);
    // A 128 x 128 field picture stretched over the 240 x 214 name list.
    Parts::PutPicture(staging, profiles + "text", DataArtFiles::Quad(Places::ProfileNames),
                      DataMenuArt::Field(128, 128));
}

} // namespace

// DataMenuControls::Stage comes last and stages the shared controls and the particle systems.
void DataMenuModels::Stage(DataStaging& staging)
{
    StageWindows(staging);
    StageMainMenuButtons(staging);
    StageWindowButtons(staging);
    StageOptions(staging);
    StageProfiles(staging);
    DataMenuControls::Stage(staging);
}

// The || chain stops at the first failed write, so later seeds are not attempted. Files already
// written stay on disk when the exception is thrown.
void DataMenuModels::WriteSeeds(const std::string& folder)
{
    // The small window's frame: a real morph model, and its textured shader.
    const ModelFileRecord frame = FrameModel(DataLayout::Window("small"));
    const std::string shader = ShaderFileWriter::Build(Parts::Textured("window.tga"));
    if (!WriteSeed(folder, "model_file", "data_small_window.mlf", ModelFileWriter::Build(frame)) ||
        !WriteSeed(folder, "shader_file", "data_small_window.srf", shader) ||
        !WriteSeed(folder, "shader_file", "data_button_big.srf",
                   ShaderFileWriter::Build(Parts::Textured("button_big.tga", ButtonNet, ButtonNet, ButtonLooks))))
        throw std::runtime_error(folder + ": cannot write the menu model seeds");
}

} // namespace corvellan::content
