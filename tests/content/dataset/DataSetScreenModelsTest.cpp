// The play screens' models as the game reads them from the built pack: each
// loads with its pictures and the frames its screen relies on, the panel's
// places are the ones the texts were measured against, the level scene lets
// the board, the track and the statistics show through, the tutorial's mouse
// presses where its pieces are, and the stage map's totems stand beside
// their stages. And the checks mkdata makes before it packs them.
#include "content/dataset/common/DataLayout.h"
#include "content/dataset/objects/DataGameObjects.h"
#include "content/dataset/screens/DataScreenModels.h"
#include "content/formats/ModelMeshes.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PackFile.h"
#include "engine/gui/GUIFont.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexBuffer.h"
#include "game/data/MapFile.h"
#include "tests/content/dataset/DataSetExpectations.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace corvellan::test;
using corvellan::content::DataLayout;
using corvellan::content::DataRect;
using corvellan::content::DataScreenModels;

const std::string Models = "ui\\menus\\models\\";
constexpr std::uint32_t ScreenColoured = 0x20;

struct ScreenBox
{
    float x0, y0, x1, y1;

    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

ScreenBox ScreenBoxOf(const OrvaneEngine::BoundingVolume& volume)
{
    return {volume.worldMin.x, volume.worldMin.y, volume.worldMax.x, volume.worldMax.y};
}

ScreenBox FrameBox(const OrvaneEngine::Model& model, std::uint32_t frame)
{
    const auto& volumes = model.GetFrameVolumes();
    return ScreenBoxOf(volumes.empty() ? model.boundingVolume : volumes.at(frame));
}

std::uint32_t FrameCount(const OrvaneEngine::Model& model)
{
    const OrvaneEngine::AnimationControl* animation = model.GetAnimationControl();
    return animation != nullptr ? animation->GetFrameCount() : 1;
}

// The models of these screens as the game data loads them, with the frames
// each screen relies on.
struct ScreenModel
{
    std::string name;
    std::uint32_t frames;
    bool coloured;
};

std::vector<ScreenModel> ScreenModels()
{
    std::vector<ScreenModel> models;
    // The level scene: frame 0 with the statistics window closed, frame 1 open.
    models.push_back({"game_logic\\background", 2, false});
    for (const char* name : {"main_panel", "menu_button", "level_name_text_area", "level_name",
                             "level_name_title_text_area", "score_text_area", "score", "score_title_text_area",
                             "minimize_button", "maximize_window_button", "maximize_fullscreen_button", "close_button"})
        models.push_back({std::string("game_logic\\") + name, 1, false});
    models.push_back({"start_game\\map", 1, true});
    models.push_back({"start_game\\relax_check_box", 1, false});
    for (int stage = 0; stage < 8; ++stage)
        models.push_back({"start_game\\totem_" + std::to_string(stage), 1, false});
    // More than 20 frames, or the ending never reaches the unicorn.
    for (int effect = 0; effect < 3; ++effect)
        models.push_back({"start_game\\game_complete_effect_" + std::to_string(effect), 60, true});
    models.push_back({"level_complete\\frame", 1, true});
    // One frame: with more, the control totem would play its looks as an appear animation.
    models.push_back({"level_complete\\totem", 1, true});
    models.push_back({"tutorial\\background", 1, true});
    models.push_back({"tutorial\\closed_element", 1, true});
    for (int element = 0; element < 4; ++element)
        models.push_back({"tutorial\\element_" + std::to_string(element), 96, true});
    // At least 92: the last press ends at frame 91.
    models.push_back({"tutorial\\mouse", 96, true});
    // No button, the right one, the left one.
    models.push_back({"tutorial\\mouse_control", 3, true});
    return models;
}

class DataSetScreenModelsTest : public testing::Test
{
protected:
    // Kept until the test ends, so that the boxes read stay valid.
    OrvaneEngine::Model* Load(const std::string& stem, std::uint32_t flags = 0)
    {
        loaded.push_back(services.Load(Models + stem + ".mlf", flags));
        return loaded.back().get();
    }

    // Read for the test, or kept by the manager.
    struct Pictures
    {
        const OrvaneEngine::Image* diffuse = nullptr;
        const OrvaneEngine::Image* opacity = nullptr;
        std::unique_ptr<OrvaneEngine::Image> ownDiffuse;
        std::unique_ptr<OrvaneEngine::Image> ownOpacity;
    };
    // The pictures a texture shows, as the texture manager read them.
    Pictures PicturesOf(const OrvaneEngine::Texture2D& texture)
    {
        OrvaneEngine::Image* diffuse = nullptr;
        OrvaneEngine::Image* opacity = nullptr;
        bool loaded = false;
        Pictures pictures;
        if (!services.shaders.GetTextureManager()->GetImages(&texture, diffuse, opacity, loaded))
            return pictures;
        pictures.diffuse = diffuse;
        pictures.opacity = opacity;
        if (loaded)
        {
            pictures.ownDiffuse.reset(diffuse);
            pictures.ownOpacity.reset(opacity);
        }
        return pictures;
    }

    std::vector<OrvaneEngine::Texture2D*> Textures() const
    {
        std::vector<OrvaneEngine::Texture2D*> textures;
        services.shaders.GetTextureManager()->GetTextures(textures);
        return textures;
    }

    // The texture whose diffuse picture is this file.
    Pictures PicturesOf(const std::string& pictureName)
    {
        for (const OrvaneEngine::Texture2D* texture : Textures())
        {
            if (texture->GetKey().find(pictureName) != std::string::npos)
                return PicturesOf(*texture);
        }
        ADD_FAILURE() << "no texture shows " << pictureName;
        return {};
    }

    void ExpectCleanLog() const
    {
        EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
        EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
    }

    PackedServices services;
    std::vector<std::unique_ptr<OrvaneEngine::Model>> loaded;
};

TEST_F(DataSetScreenModelsTest, EveryModelLoadsWithItsFramesAndWholePictures)
{
    for (const ScreenModel& expected : ScreenModels())
    {
        SCOPED_TRACE(expected.name);
        const OrvaneEngine::Model* model = Load(expected.name, expected.coloured ? ScreenColoured : 0);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(FrameCount(*model), expected.frames);
        // Every frame's stored box is a real one, not the fallback's.
        for (std::uint32_t frame = 0; frame < expected.frames; ++frame)
        {
            const ScreenBox box = FrameBox(*model, frame);
            EXPECT_GT(box.Width(), 0.0f) << frame;
            EXPECT_GT(box.Height(), 0.0f) << frame;
        }
    }

    // Every picture was read whole (not the checkerboard), at a power-of-two
    // size the device takes as it is, its opacity the same size.
    const std::vector<OrvaneEngine::Texture2D*> textures = Textures();
    EXPECT_EQ(textures.size(), 11u);
    for (const OrvaneEngine::Texture2D* texture : textures)
    {
        SCOPED_TRACE(texture->GetKey());
        Pictures pictures = PicturesOf(*texture);
        ASSERT_NE(pictures.diffuse, nullptr);
        EXPECT_TRUE(OrvaneEngine::TextureManager::IsPowerOfTwo(pictures.diffuse->GetWidth()));
        EXPECT_TRUE(OrvaneEngine::TextureManager::IsPowerOfTwo(pictures.diffuse->GetHeight()));
        if (pictures.opacity != nullptr)
        {
            EXPECT_EQ(pictures.opacity->GetWidth(), pictures.diffuse->GetWidth());
            EXPECT_EQ(pictures.opacity->GetHeight(), pictures.diffuse->GetHeight());
        }
    }
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, ThePanelsTextsStandWhereTheyWereMeasured)
{
    struct Place
    {
        const char* model;
        DataRect place;
    };
    const std::vector<Place> places = {
        {"game_logic\\level_name_title_text_area", DataLayout::PanelLevelTitle},
        {"game_logic\\level_name_text_area", DataLayout::PanelLevelValue},
        {"game_logic\\score_title_text_area", DataLayout::PanelScoreTitle},
        {"game_logic\\score_text_area", DataLayout::PanelScoreValue},
        {"game_logic\\main_panel", DataLayout::PanelStrip},
    };
    for (const Place& expected : places)
    {
        SCOPED_TRACE(expected.model);
        const OrvaneEngine::Model* model = Load(expected.model);
        ASSERT_NE(model, nullptr);
        const ScreenBox box = FrameBox(*model, 0);
        EXPECT_NEAR(box.x0, expected.place.left, 0.5f);
        EXPECT_NEAR(box.y0, expected.place.bottom, 0.5f);
        EXPECT_NEAR(box.x1, expected.place.right, 0.5f);
        EXPECT_NEAR(box.y1, expected.place.top, 0.5f);
    }

    // The values: the last level "4-4" and a score of six digits, in the
    // value font, each within its place.
    services.LoadFonts("en");
    const OrvaneEngine::GUIFont* font = services.fonts.GetFont(DataLayout::PanelValueFontId);
    ASSERT_NE(font, nullptr);
    EXPECT_LE(font->MeasureText(u"4-4", 0.0f).x, DataLayout::PanelLevelValue.Width());
    EXPECT_LE(font->MeasureText(u"888888", 0.0f).x, DataLayout::PanelScoreValue.Width());

    // Every place and button lies on the strip, and none covers another.
    std::vector<ScreenBox> boxes;
    for (const char* name : {"menu_button", "level_name_title_text_area", "level_name", "score_title_text_area",
                             "score", "minimize_button", "maximize_window_button", "close_button"})
    {
        const OrvaneEngine::Model* model = Load(std::string("game_logic\\") + name);
        ASSERT_NE(model, nullptr) << name;
        boxes.push_back(FrameBox(*model, 0));
        const ScreenBox& box = boxes.back();
        const DataRect& strip = DataLayout::PanelStrip;
        EXPECT_TRUE(box.x0 >= strip.left && box.x1 <= strip.right && box.y0 >= strip.bottom && box.y1 <= strip.top)
            << name;
    }
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_TRUE(boxes[a].x1 <= boxes[b].x0 + 0.01f || boxes[b].x1 <= boxes[a].x0 + 0.01f) << a << " " << b;
    // The two mode boxes take turns in one place.
    const ScreenBox window = FrameBox(*Load("game_logic\\maximize_window_button"), 0);
    const ScreenBox fullscreen = FrameBox(*Load("game_logic\\maximize_fullscreen_button"), 0);
    EXPECT_NEAR(window.x0, fullscreen.x0, 0.01f);
    EXPECT_NEAR(window.y1, fullscreen.y1, 0.01f);
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, AppearModelsHaveTheirWidgetsSize)
{
    // A one-frame appear model only places its widget, which keeps its own
    // size: the two must agree, or the widget stands where the place is not.
    struct Pair
    {
        const char* appear;
        const char* widget;
        std::uint32_t widgetFlags;
    };
    const std::vector<Pair> pairs = {
        {"game_logic\\menu_button", "controls\\button_small", ScreenColoured},
        {"game_logic\\minimize_button", "controls\\button_game_logic_minimize", ScreenColoured},
        {"game_logic\\maximize_window_button", "controls\\button_game_logic_maximize", ScreenColoured},
        {"game_logic\\maximize_fullscreen_button", "controls\\button_game_logic_maximize", ScreenColoured},
        {"game_logic\\close_button", "controls\\button_game_logic_close", ScreenColoured},
        {"start_game\\relax_check_box", "controls\\check_box", ScreenColoured},
        {"level_complete\\totem", "controls\\totem", ScreenColoured},
    };
    for (const Pair& pair : pairs)
    {
        SCOPED_TRACE(pair.appear);
        const OrvaneEngine::Model* appear = Load(pair.appear);
        const OrvaneEngine::Model* widget = Load(pair.widget, pair.widgetFlags);
        ASSERT_NE(appear, nullptr);
        ASSERT_NE(widget, nullptr);
        const ScreenBox a = FrameBox(*appear, FrameCount(*appear) - 1);
        const ScreenBox w = FrameBox(*widget, FrameCount(*widget) - 1);
        EXPECT_NEAR(a.Width(), w.Width(), 0.5f);
        EXPECT_NEAR(a.Height(), w.Height(), 0.5f);
    }
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, TheLevelSceneShowsTheBoardTheTrackAndTheStatisticsWhileTheyAreOn)
{
    const OrvaneEngine::Model* scene = Load("game_logic\\background");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(FrameCount(*scene), 2u);
    for (std::uint32_t frame : {0u, 1u})
    {
        const ScreenBox box = FrameBox(*scene, frame);
        EXPECT_NEAR(box.x0, 0.0f, 0.01f);
        EXPECT_NEAR(box.y0, 0.0f, 0.01f);
        EXPECT_NEAR(box.x1, 800.0f, 0.01f);
        EXPECT_NEAR(box.y1, 600.0f, 0.01f);
    }

    // The picture is shown one texel a unit by quads that tile the screen,
    // in a texture no taller than 512 (the rows above folded beside the rest).
    Pictures pictures = PicturesOf("game_logic\\background.jpg");
    ASSERT_NE(pictures.opacity, nullptr);
    const OrvaneEngine::Image& opacity = *pictures.opacity;
    ASSERT_EQ(opacity.GetWidth(), 1024u);
    ASSERT_EQ(opacity.GetHeight(), 512u);
    const std::vector<OrvaneEngine::Vertex>& morph = scene->GetMorphVertices();
    ASSERT_EQ(morph.size() % 2, 0u);
    const std::size_t count = morph.size() / 2;
    // Frame 0 (statistics off) lays quads over the statistics window; frame
    // 1 (on) folds them to nothing, and the rest tiles the screen once.
    const std::vector<MeshQuad> frames[2] = {MeshQuadsOf(morph.data(), count),
                                             MeshQuadsOf(morph.data() + count, count)};
    ASSERT_EQ(frames[0].size(), frames[1].size());
    const ScreenBox lines{8.0f, 482.0f, 8.0f + 21.0f * 13.0f * 0.6f, 525.0f};
    float openArea = 0.0f;
    for (std::size_t q = 0; q < frames[0].size(); ++q)
    {
        const MeshQuad& closed = frames[0][q];
        const MeshQuad& open = frames[1][q];
        const float area = (open.x1 - open.x0) * (open.y1 - open.y0);
        openArea += area;
        EXPECT_NEAR((closed.u1 - closed.u0) * static_cast<float>(opacity.GetWidth()), closed.x1 - closed.x0, 0.01f);
        EXPECT_NEAR((closed.v1 - closed.v0) * static_cast<float>(opacity.GetHeight()), closed.y1 - closed.y0, 0.01f);
        if (area > 0.0f)
            continue;
        // A cover: it keeps to the statistics corner, over all the lines.
        EXPECT_LE(closed.x0, lines.x0);
        EXPECT_LE(closed.y0, lines.y0);
        EXPECT_GE(closed.y1, lines.y1);
        EXPECT_LT(closed.x1, 260.0f);
        EXPECT_GT(closed.y0, 440.0f);
    }
    EXPECT_NEAR(openArea, 800.0f * 600.0f, 0.5f);
    // Screen point (x, y) as the offset of the pixel it shows, rows counted
    // from the picture's bottom: the last quad over it is drawn on top.
    const auto texel = [&](const std::vector<MeshQuad>& quads, const OrvaneEngine::Image& image, float x, float y) {
        for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad)
        {
            if (x < quad->x0 || x > quad->x1 || y < quad->y0 || y > quad->y1 || quad->x1 <= quad->x0)
                continue;
            const float u = quad->u0 + (x - quad->x0) / (quad->x1 - quad->x0) * (quad->u1 - quad->u0);
            const float v = quad->v0 + (y - quad->y0) / (quad->y1 - quad->y0) * (quad->v1 - quad->v0);
            const auto column = static_cast<std::size_t>(u * static_cast<float>(image.GetWidth()));
            const auto row = static_cast<std::size_t>(v * static_cast<float>(image.GetHeight()));
            return (row * image.GetWidth() + column) * (image.GetBitsPerPixel() / 8);
        }
        ADD_FAILURE() << "no quad shows (" << x << ", " << y << ")";
        return std::size_t{0};
    };
    ASSERT_NE(pictures.diffuse, nullptr);
    const OrvaneEngine::Image& diffuse = *pictures.diffuse;
    ASSERT_GE(diffuse.GetBitsPerPixel() / 8, 3u);
    const auto alpha = [&](const std::vector<MeshQuad>& quads, float x, float y) {
        return static_cast<float>(opacity.GetPixels()[texel(quads, opacity, x, y)]) / 255.0f;
    };
    const auto brightness = [&](const std::vector<MeshQuad>& quads, float x, float y) {
        const std::size_t at = texel(quads, diffuse, x, y);
        return (diffuse.GetPixels()[at] + diffuse.GetPixels()[at + 1] + diffuse.GetPixels()[at + 2]) / 3;
    };

    struct Point
    {
        const char* where;
        float x, y;
        float alpha;
    };
    // The track of the level's objects; the groove is 50 wide.
    const std::vector<corvellan::content::Point2>& track = corvellan::content::DataGameObjects::TrackPoints();
    ASSERT_EQ(track.size(), 6u);
    std::vector<Point> points = {
        {"the board's middle", 319, 255, 0.0f},
        {"the board's lower left", 70, 70, 0.0f},
        {"the board's upper right", 568, 440, 0.0f},
        {"beside the statistics", 250, 530, 1.0f},
        {"between the board and the track", 590, 300, 1.0f},
        {"the right edge", 795, 300, 1.0f},
        {"the left edge", 30, 250, 1.0f},
        {"above the track", 400, 597, 1.0f},
        {"under the board", 300, 40, 1.0f},
        {"between the board and the statistics", 115, 462, 1.0f},
    };
    // Nothing is drawn behind the groove: it is opaque all along, and
    // neither dark nor light, so that the pieces riding it show whatever
    // their colours.
    std::vector<Point> groove;
    for (std::size_t k = 0; k < track.size(); ++k)
        groove.push_back({"a track point", track[k].x, track[k].y, 1.0f});
    for (std::size_t k = 0; k + 1 < track.size(); ++k)
        for (float t : {0.25f, 0.5f, 0.75f})
            groove.push_back({"between two track points", track[k].x + (track[k + 1].x - track[k].x) * t,
                              track[k].y + (track[k + 1].y - track[k].y) * t, 1.0f});
    // The top run along the board's edge up to the pit, as opaque as the rest.
    for (float x = track[5].x + 10.0f; x <= track[3].x - 10.0f; x += 10.0f)
        for (float dy : {0.0f, 15.0f})
            groove.push_back({"the track's top run", x, track[5].y + dy, 1.0f});
    for (const Point& point : groove)
        points.push_back(point);
    for (const auto& quads : frames)
    {
        for (const Point& point : points)
            EXPECT_NEAR(alpha(quads, point.x, point.y), point.alpha, 0.08f)
                << point.where << " (" << point.x << ", " << point.y << ")";
        for (const Point& point : groove)
        {
            EXPECT_GT(brightness(quads, point.x, point.y), 100)
                << point.where << " (" << point.x << ", " << point.y << ")";
            EXPECT_LT(brightness(quads, point.x, point.y), 190)
                << point.where << " (" << point.x << ", " << point.y << ")";
        }
    }
    // The statistics lines stand behind the scene at x 8, y 482, 497 and 512,
    // 13 high, at most 21 characters of the monospaced font (0.6 of its
    // height wide): frame 1 is clear over all of them, frame 0 shows the
    // stone there, no darker than the stone around.
    int coverSum = 0;
    int coverCount = 0;
    for (float y = lines.y0; y <= lines.y1; y += 3.0f)
        for (float x = lines.x0; x <= lines.x1; x += 6.0f)
        {
            EXPECT_NEAR(alpha(frames[1], x, y), 0.0f, 0.08f) << "the statistics lines (" << x << ", " << y << ")";
            EXPECT_NEAR(alpha(frames[0], x, y), 1.0f, 0.08f) << "the closed window (" << x << ", " << y << ")";
            coverSum += brightness(frames[0], x, y);
            ++coverCount;
        }
    int stoneSum = 0;
    int stoneCount = 0;
    for (float y = 300.0f; y <= 440.0f; y += 7.0f)
        for (float x = 5.0f; x <= 40.0f; x += 5.0f)
        {
            stoneSum += brightness(frames[0], x, y);
            ++stoneCount;
        }
    ASSERT_GT(coverCount, 0);
    EXPECT_GT(coverSum / coverCount, stoneSum / stoneCount - 25);
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, TheLevelCompletePlaqueIsClearWhereItsLinesStand)
{
    // The lines are printed on the frame window, from the big window's text
    // area origin + (67, 53) up to the ace time at + (67, 131) and right to
    // the value window's right end (249 + 243); the picture is the frame
    // window's child, drawn in front of them.
    const corvellan::content::DataWindow& big = DataLayout::Window("big");
    const ScreenBox lines{big.textArea.left + 67.0f, big.textArea.bottom + 53.0f, 249.0f + 243.0f,
                          big.textArea.bottom + 131.0f + 19.0f};
    const OrvaneEngine::Model* frame = Load("level_complete\\frame", ScreenColoured);
    ASSERT_NE(frame, nullptr);
    const ScreenBox box = FrameBox(*frame, 0);
    ASSERT_TRUE(box.Holds(lines.x0, lines.y0) && box.Holds(lines.x1, lines.y1));

    // The picture spans the model's box whole.
    Pictures pictures = PicturesOf("level_complete\\frame.jpg");
    ASSERT_NE(pictures.opacity, nullptr);
    const OrvaneEngine::Image& opacity = *pictures.opacity;
    const std::uint32_t bytes = opacity.GetBitsPerPixel() / 8;
    const auto alpha = [&](float x, float y) {
        const auto column =
            static_cast<std::size_t>((x - box.x0) / box.Width() * static_cast<float>(opacity.GetWidth()));
        const auto row =
            static_cast<std::size_t>((y - box.y0) / box.Height() * static_cast<float>(opacity.GetHeight()));
        return static_cast<float>(opacity.GetPixels()[(row * opacity.GetWidth() + column) * bytes]) / 255.0f;
    };
    for (float y = lines.y0; y <= lines.y1; y += 4.0f)
        for (float x = lines.x0; x <= lines.x1; x += 4.0f)
            ASSERT_LT(alpha(x, y), 0.1f) << "(" << x << ", " << y << ")";
    // It still frames them.
    EXPECT_GT(alpha(box.x0 + 3.0f, (box.y0 + box.y1) / 2), 0.5f);
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, TheCheckBoxStandsBesideItsLabelClearOfTheButtons)
{
    // The stage map and the tutorial print the box's label at (195, 23) of
    // the large frame's text area, 19 high, in font 1.
    const corvellan::content::DataWindow& large = DataLayout::Window("large");
    const float labelX = large.textArea.left + 195.0f;
    const float labelY = large.textArea.bottom + 23.0f;
    const OrvaneEngine::Model* check = Load("start_game\\relax_check_box");
    ASSERT_NE(check, nullptr);
    const ScreenBox box = FrameBox(*check, 0);
    EXPECT_LE(box.x1, labelX);
    EXPECT_GE(box.x1, labelX - 10.0f);
    EXPECT_LT(box.y0, labelY + 19.0f);
    EXPECT_GT(box.y1, labelY);

    std::vector<ScreenBox> buttons;
    for (const char* name : {"large_window\\button_0", "large_window\\button_1"})
    {
        const OrvaneEngine::Model* button = Load(name, ScreenColoured);
        ASSERT_NE(button, nullptr) << name;
        buttons.push_back(FrameBox(*button, FrameCount(*button) - 1));
    }
    const auto overlap = [](const ScreenBox& a, const ScreenBox& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (const ScreenBox& button : buttons)
        EXPECT_FALSE(overlap(box, button)) << button.x0 << " " << button.x1;

    // Every language's label fits between the box and the right button.
    for (const std::string& code : PresentLanguageCodes())
    {
        SCOPED_TRACE(code);
        PackedServices perLanguage;
        perLanguage.LoadFonts(code);
        const OrvaneEngine::GUIFont* font = perLanguage.fonts.GetFont(1);
        ASSERT_NE(font, nullptr);
        const std::map<std::string, std::u16string> texts = LanguageTexts(perLanguage, code);
        for (const char* key : {"START_GAME_RELAX_MODE", "TUTORIAL_DO_NOT_SHOW"})
        {
            ASSERT_EQ(texts.count(key), 1u) << key;
            const ScreenBox label{labelX, labelY, labelX + font->MeasureText(texts.at(key), 0.0f, 19.0f).x,
                                  labelY + 19.0f};
            for (const ScreenBox& button : buttons)
                EXPECT_FALSE(overlap(label, button)) << key;
        }
    }
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, TheTutorialMousePressesWherePiecesAreAndCarriesThem)
{
    const OrvaneEngine::Model* mouse = Load("tutorial\\mouse", ScreenColoured);
    const OrvaneEngine::Model* picture = Load("tutorial\\mouse_control", ScreenColoured);
    const OrvaneEngine::Model* closed = Load("tutorial\\closed_element", ScreenColoured);
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(closed, nullptr);
    std::vector<const OrvaneEngine::Model*> elements;
    for (int k = 0; k < 4; ++k)
        elements.push_back(Load("tutorial\\element_" + std::to_string(k), ScreenColoured));
    for (const OrvaneEngine::Model* element : elements)
        ASSERT_NE(element, nullptr);
    const std::uint32_t frames = FrameCount(*mouse);
    ASSERT_GE(frames, 92u);

    // The mouse picture stands with its lower-left corner on the path's box
    // and the pointer's tip at its top-left corner.
    for (std::uint32_t look = 0; look < FrameCount(*picture); ++look)
    {
        const ScreenBox box = FrameBox(*picture, look);
        EXPECT_NEAR(box.x0, 0.0f, 0.01f) << look;
        EXPECT_NEAR(box.y0, 0.0f, 0.01f) << look;
    }
    const float tipAbove = FrameBox(*picture, 0).Height();
    const auto tip = [&](std::uint32_t f) {
        const ScreenBox box = FrameBox(*mouse, f);
        return std::pair<float, float>(box.x0, box.y0 + tipAbove);
    };
    // The piece under the pointer at frame f, or -1.
    const auto under = [&](std::uint32_t f) {
        const auto [x, y] = tip(f);
        for (std::size_t k = 0; k < elements.size(); ++k)
            if (FrameBox(*elements[k], f).Holds(x, y))
                return static_cast<int>(k);
        return -1;
    };

    // The presses the game shows (intervals include both ends): each left
    // press takes a piece or puts the one it carries, in turn.
    const std::uint32_t left[9][2] = {{4, 6},   {19, 21}, {24, 26}, {34, 36}, {39, 41},
                                      {59, 61}, {74, 76}, {79, 81}, {89, 91}};
    for (const auto& press : left)
        for (std::uint32_t f = press[0]; f <= press[1]; ++f)
            EXPECT_GE(under(f), 0) << "left press at frame " << f;

    // Between a take and the next put, the piece rides under the pointer.
    const std::uint32_t carries[][2] = {{6, 19}, {26, 34}, {41, 52}, {61, 74}, {81, 89}};
    for (const auto& carry : carries)
    {
        const int piece = under(carry[0]);
        ASSERT_GE(piece, 0) << carry[0];
        for (std::uint32_t f = carry[0]; f <= carry[1]; ++f)
            EXPECT_EQ(under(f), piece) << "frame " << f;
        // It moves: a carry that stays put shows nothing.
        const ScreenBox from = FrameBox(*elements[piece], carry[0]);
        const ScreenBox to = FrameBox(*elements[piece], carry[1]);
        EXPECT_GT(std::hypot(to.x0 - from.x0, to.y0 - from.y0), 50.0f) << carry[0];
    }

    // The right press (52-54) drops the carried piece back where it was taken.
    const int dropped = under(53);
    ASSERT_GE(dropped, 0);
    const ScreenBox taken = FrameBox(*elements[dropped], 39);
    const ScreenBox back = FrameBox(*elements[dropped], 58);
    EXPECT_NEAR(back.x0, taken.x0, 0.5f);
    EXPECT_NEAR(back.y0, taken.y0, 0.5f);

    // The blocked place stays blocked until it vanishes (frames 75-80): no
    // piece is put on it before, and the last piece is put on it after.
    const ScreenBox blocked = FrameBox(*closed, 0);
    const float cx = (blocked.x0 + blocked.x1) / 2;
    const float cy = (blocked.y0 + blocked.y1) / 2;
    for (std::size_t k = 0; k < elements.size(); ++k)
        for (std::uint32_t f = 0; f < 75; ++f)
            EXPECT_FALSE(FrameBox(*elements[k], f).Holds(cx, cy) && under(f) != static_cast<int>(k))
                << "piece " << k << " lies on the blocked place at frame " << f;
    const int last = under(90);
    ASSERT_GE(last, 0);
    EXPECT_TRUE(FrameBox(*elements[last], frames - 1).Holds(cx, cy));
    ExpectCleanLog();
}

TEST_F(DataSetScreenModelsTest, EachPlayedStagesTotemStandsBesideItsFirstMarker)
{
    std::uint32_t stageCount = 0;
    const std::vector<Mirabel::MapFile::Element> elements =
        Mirabel::MapFile::Read(&services.files, Mirabel::MapFile::Path, stageCount);
    ASSERT_EQ(stageCount + 1, ExpectedStages().size());
    const OrvaneEngine::Model* map = Load("start_game\\map", ScreenColoured);
    ASSERT_NE(map, nullptr);
    const ScreenBox mapBox = FrameBox(*map, 0);
    // The map fills the large window's text area above its buttons.
    const corvellan::content::DataWindow& large = DataLayout::Window("large");
    EXPECT_GE(mapBox.x0, large.textArea.left);
    EXPECT_LE(mapBox.x1, large.textArea.right);
    EXPECT_GE(mapBox.y0, large.buttons.top);
    EXPECT_LE(mapBox.y1, large.textArea.top);
    for (const Mirabel::MapFile::Element& element : elements)
        EXPECT_TRUE(mapBox.Holds(element.matrix.m[3], element.matrix.m[7]))
            << "marker of stage " << element.stage << " level " << element.index << " off the map";

    for (std::uint32_t stage = 0; stage < 8; ++stage)
    {
        SCOPED_TRACE(stage);
        const OrvaneEngine::Model* totem = Load("start_game\\totem_" + std::to_string(stage));
        ASSERT_NE(totem, nullptr);
        const ScreenBox box = FrameBox(*totem, 0);
        // Square, or the mini game's 300 x 300 picture lands out of shape.
        EXPECT_NEAR(box.Width(), box.Height(), 0.01f);
        if (stage >= ExpectedStages().size())
        {
            // The game shows all eight: an unplayed stage's waits off screen.
            EXPECT_TRUE(box.x1 <= 0.0f || box.y1 <= 0.0f || box.x0 >= 800.0f || box.y0 >= 600.0f);
            continue;
        }
        EXPECT_NEAR(box.Width(), 48.0f, 0.01f);
        EXPECT_TRUE(mapBox.Holds(box.x0, box.y0) && mapBox.Holds(box.x1, box.y1));
        // Beside the stage's first marker: near it, and not over any marker.
        const auto first = std::find_if(elements.begin(), elements.end(), [&](const Mirabel::MapFile::Element& e) {
            return e.stage == stage && e.index == 0;
        });
        ASSERT_NE(first, elements.end());
        const float mx = first->matrix.m[3];
        const float my = first->matrix.m[7];
        EXPECT_LT(std::hypot((box.x0 + box.x1) / 2 - mx, (box.y0 + box.y1) / 2 - my), 90.0f);
        for (const Mirabel::MapFile::Element& element : elements)
            EXPECT_FALSE(box.Holds(element.matrix.m[3], element.matrix.m[7]))
                << "marker of stage " << element.stage << " level " << element.index;
    }
    ExpectCleanLog();
}

// The totems stand in front of the totem game: none may cover its picture,
// and none its three closing lines, in any language.
TEST_F(DataSetScreenModelsTest, NoTotemStandsOnTheTotemGameOrItsClosingLines)
{
    // Where the game draws them on the large window: the picture at (269, 126),
    // 266 square; the lines 28 apart from 250 above the window's text area
    // down, centred across it, in font 1.
    const ScreenBox picture{269.0f, 126.0f, 535.0f, 392.0f};
    const OrvaneEngine::Model* area = Load("large_window\\window_area");
    ASSERT_NE(area, nullptr);
    const ScreenBox text = FrameBox(*area, 0);
    std::vector<std::pair<std::string, ScreenBox>> lines;
    for (const std::string& code : PresentLanguageCodes())
    {
        PackedServices language;
        language.LoadFonts(code);
        const OrvaneEngine::GUIFont* font = language.fonts.GetFont(1);
        ASSERT_NE(font, nullptr) << code;
        const std::map<std::string, std::u16string> texts = LanguageTexts(language, code);
        for (const char* prefix : {"MINI_GAME_STAGE_COMPLETE_TEXT_", "MINI_GAME_GAME_COMPLETE_TEXT_"})
            for (int k = 0; k < 3; ++k)
            {
                const std::string key = prefix + std::to_string(k);
                const auto found = texts.find(key);
                ASSERT_NE(found, texts.end()) << code << " " << key;
                const OrvaneEngine::Vector2 size = font->MeasureText(found->second, 0.0f);
                const float x = text.x0 + (text.Width() - size.x) / 2.0f;
                const float y = text.y0 + 250.0f - 28.0f * static_cast<float>(k);
                lines.push_back({code + " " + key, {x, y, x + size.x, y + size.y}});
            }
    }
    const auto overlap = [](const ScreenBox& a, const ScreenBox& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (std::uint32_t stage = 0; stage < ExpectedStages().size(); ++stage)
    {
        SCOPED_TRACE(stage);
        const OrvaneEngine::Model* totem = Load("start_game\\totem_" + std::to_string(stage));
        ASSERT_NE(totem, nullptr);
        const ScreenBox box = FrameBox(*totem, 0);
        EXPECT_FALSE(overlap(box, picture));
        for (const auto& [what, line] : lines)
            EXPECT_FALSE(overlap(box, line)) << what;
        for (std::uint32_t other = 0; other < stage; ++other)
            EXPECT_FALSE(overlap(box, FrameBox(*Load("start_game\\totem_" + std::to_string(other)), 0))) << other;
    }
    ExpectCleanLog();
}

TEST(DataScreenModelsSeedTest, TheImageSeedIsThePacksOwnPicture)
{
    TempFolder seeds("corvellan-seeds");
    DataScreenModels::WriteSeeds(seeds.Path());
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::PackFile pack(&log, BuiltPackPath());
    std::uint32_t size = 0;
    const auto packed = pack.ReadEntry("data\\ui\\menus\\models\\tutorial\\closed_element.jpg", size);
    ASSERT_NE(packed, nullptr);
    const std::optional<std::string> seed = ReadFileText(seeds.Join("image_jpeg/data_closed_element.jpg"));
    ASSERT_TRUE(seed.has_value());
    EXPECT_EQ(*seed, std::string(reinterpret_cast<const char*>(packed.get()), size));
}

// mkdata refuses what would stall the ending or show totems of stages that
// are not played, naming the model.
TEST(DataScreenModelsCheckTest, RefusesEffectsTooShortToReachFullOpacity)
{
    const auto effect = [](std::uint32_t frames) {
        std::vector<corvellan::content::ModelFileRecord> meshes;
        for (std::uint32_t f = 0; f < frames; ++f)
            meshes.push_back(corvellan::content::MakeQuadMesh(0, 0, 10.0f + static_cast<float>(f), 10));
        return frames == 1 ? meshes.front() : corvellan::content::MakeMorphModel(meshes, 20.0f);
    };
    struct Case
    {
        std::uint32_t frames;
        bool accepted;
    };
    for (const Case& test : {Case{60, true}, Case{21, true}, Case{20, false}, Case{12, false}, Case{1, false}})
    {
        const std::string fault = DataScreenModels::CheckGameCompleteEffect("effect.mlf", effect(test.frames));
        EXPECT_EQ(fault.empty(), test.accepted) << test.frames << ": " << fault;
        if (!test.accepted)
        {
            EXPECT_EQ(fault.rfind("effect.mlf: " + std::to_string(test.frames) + " frames", 0), 0u) << fault;
        }
    }
}

TEST(DataScreenModelsCheckTest, RefusesTotemPlacesThatDoNotSuitTheStages)
{
    const auto onScreen = [](int s) {
        const float x = 100.0f + 60.0f * static_cast<float>(s);
        return DataRect{x, 200.0f, x + 48.0f, 248.0f};
    };
    const DataRect away{-200.0f, -200.0f, -152.0f, -152.0f};
    const auto places = [&](std::uint32_t played) {
        std::vector<DataRect> boxes;
        for (std::uint32_t s = 0; s < 8; ++s)
            boxes.push_back(s < played ? onScreen(static_cast<int>(s)) : away);
        return boxes;
    };
    struct Case
    {
        const char* name;
        std::function<void(std::vector<DataRect>&)> change;
        std::uint32_t stages;
        const char* fault; // a part of the message; empty when accepted
    };
    const std::vector<Case> cases = {
        {"four stages, four places", [](std::vector<DataRect>&) {}, 4, ""},
        {"eight stages, eight places", [&](std::vector<DataRect>& b) { b = places(8); }, 8, ""},
        {"an unplayed stage's totem on screen", [&](std::vector<DataRect>& b) { b[5] = onScreen(5); }, 4,
         "totem_5.mlf: no stage 5 is played"},
        {"one half off the left edge",
         [&](std::vector<DataRect>& b) {
             b[6] = {-24.0f, 100.0f, 24.0f, 148.0f};
         },
         4, "totem_6.mlf: no stage 6"},
        {"a played stage's totem off screen", [&](std::vector<DataRect>& b) { b[2] = away; }, 4,
         "totem_2.mlf: stage 2 is played"},
        {"a place that is not square", [](std::vector<DataRect>& b) { b[1].top += 10.0f; }, 4,
         "totem_1.mlf: the totem's place is 48.0 x 58.0"},
        {"an unplayed place that is not square", [](std::vector<DataRect>& b) { b[7].right += 1.0f; }, 4,
         "totem_7.mlf"},
        {"more stages than totems", [&](std::vector<DataRect>& b) { b = places(8); }, 9, "9 stages, but only 8"},
        {"seven places", [](std::vector<DataRect>& b) { b.pop_back(); }, 4, "7 totem places"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<DataRect> boxes = places(4);
        test.change(boxes);
        const std::string fault = DataScreenModels::CheckTotems(boxes, test.stages);
        if (std::string(test.fault).empty())
        {
            EXPECT_EQ(fault, "");
        }
        else
        {
            EXPECT_NE(fault.find(test.fault), std::string::npos) << fault;
        }
    }
}

} // namespace
