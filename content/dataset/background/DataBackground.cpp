/*
 * Builds and stages the menu background. Stage checks and writes the layer list first, then stages
 * the drifting picture layers, the two particle systems with the unseen models that carry them,
 * and the unicorn's still and animated models, and hands on to the foreground last. Each moving
 * layer is a model whose frames M::Morph or M::MorphQuads sample from functions of t, shown
 * through a blended shader over a staged JPEG or TGA. The three Check methods throw
 * std::runtime_error before anything they guard is written. WriteSeeds builds its shader and
 * particle seeds with the same functions as the staged files.
 */
#include "content/dataset/background/DataBackground.h"

#include "content/dataset/background/DataBackgroundArt.h"
#include "content/dataset/background/DataBackgroundForeground.h"
#include "content/dataset/background/DataBackgroundModels.h"
#include "content/dataset/background/DataLayerBand.h"
#include "content/dataset/common/DataArtFiles.h"
#include "content/dataset/common/DataFoldedPicture.h"
#include "content/dataset/common/DataStaging.h"
#include "content/formats/ParticleFileWriter.h"
#include "content/formats/SeedFile.h"
#include "engine/core/Vector3.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

using M = DataBackgroundModels;

// Sixteen frames fill the 4 by 4 net of 256-pixel cells that StageUnicorn draws on a 1024-square
// canvas, and CheckUnicorn demands at least this many.
constexpr std::uint32_t UnicornFrames = 16;
constexpr float UnicornFramesPerSecond = 15.0f;

// Every texture, model and particle name staged below is built on this folder; the model names
// match the entries of Layers(), such as sky.mlf and birds_path.mlf.
const std::string LayerFolder = "ui\\menus\\background\\";
// Right of the small window, which the ending opens over the middle of the
// screen, and clear of the logos below and the castle's glow above.
constexpr DataRect UnicornPlace{640, 140, 768, 268};

// How each picture of the landscape drifts: its frames, their rate, and how
// far the picture slides inside its margin. The quad itself stays on the
// screen, so no layer ever shows an edge.
struct LayerMotion
{
    const char* name;
    // How many frames the morph samples for the layer's model.
    std::uint32_t frames;
    // Playback speed handed to the morph together with the frames.
    float speed;
    // Horizontal slide amplitude; the sky hands it to DataFoldedPicture rounded up to a whole
    // number.
    float slideX;
    float slideY;
};

// Back to front, in the order of Layers(). Only the sky and clouds slide sideways, the clouds
// furthest at 14 across and 2 up and down; hills, village, castle and tower only bob vertically by
// 1.
constexpr LayerMotion PictureLayers[] = {
    {"sky", 16, 2.0f, 3.0f, 0.0f},    {"clouds", 32, 1.5f, 14.0f, 2.0f}, {"hills", 8, 1.0f, 0.0f, 1.0f},
    {"village", 8, 1.0f, 0.0f, 1.0f}, {"castle", 8, 1.0f, 0.0f, 1.0f},   {"tower", 8, 1.0f, 0.0f, 1.0f},
};

// How far the layer's picture has drifted at t.
Point2 Drift(const LayerMotion& layer, float t)
{
    // x runs one sine cycle and y two over each unit of t, a figure-eight that is 0 at every whole
    // t. For the clouds at t = 0.25: x = 14 sin(pi/2) = 14 and y = 2 sin(pi) = 0.
    return {layer.slideX * std::sin(2.0f * std::numbers::pi_v<float> * t),
            layer.slideY * std::sin(4.0f * std::numbers::pi_v<float> * t)};
}

// The opaque sky shows its picture over the whole screen, which needs 600
// rows: the rows over 512 fold into the columns it leaves free, so that its
// texture, resident through the menus and every level, is half as tall.
void StageSky(DataStaging& staging, const LayerMotion& layer)
{
    const auto margin = static_cast<std::uint32_t>(DataBackgroundArt::LayerMargin);
    const std::uint32_t side = DataBackgroundArt::LayerSide;
    // The source rectangle below is a screen-sized region at the picture's left and bottom, just
    // inside the margin.
    const auto width = static_cast<std::uint32_t>(M::Screen.right - M::Screen.left);
    const auto height = static_cast<std::uint32_t>(M::Screen.top - M::Screen.bottom);
    // Folds the square picture into side by side/2, with the sky's slide passed as whole pixels, 3
    // and 0 here.
    const DataFoldedPicture sky(DataBackgroundArt::Layer(layer.name),
                                {margin, side - margin - height, margin + width, side - margin}, side, side / 2,
                                static_cast<std::uint32_t>(std::ceil(layer.slideX)),
                                static_cast<std::uint32_t>(std::ceil(layer.slideY)));
    // The last argument is false only here; every other layer and the unicorn pass true.
    const M::Picture picture = M::StageJpeg(staging, LayerFolder + "textures\\" + layer.name, sky.Picture(), false);
    // Each frame's quads are the folded picture laid over the screen and shifted by that frame's
    // drift.
    const ModelFileRecord model = M::MorphQuads(layer.frames, layer.speed, [&](float t) {
        const Point2 drift = Drift(layer, t);
        return sky.Quads(M::Screen, drift.x, drift.y);
    });
    M::StageModel(staging, LayerFolder + "models\\" + layer.name + ".mlf", model, M::BlendedShader(picture));
}

void StagePictureLayers(DataStaging& staging)
{
    for (const LayerMotion& layer : PictureLayers)
    {
        const std::string name = layer.name;
        // The sky alone is folded; every other layer goes through a DataLayerBand.
        if (name == "sky")
        {
            StageSky(staging, layer);
            continue;
        }
        // The quad stays at band.Place() in every frame and only its texture coordinates follow
        // the drift, so the picture slides inside a fixed quad.
        const DataLayerBand band(DataBackgroundArt::Layer(name), layer.slideX, layer.slideY);
        const M::Picture picture = M::StageJpeg(staging, LayerFolder + "textures\\" + name, band.Picture(), true);
        const ModelFileRecord model = M::Morph(
            layer.frames, layer.speed, [&](float) { return band.Place(); },
            [&](float t) {
                const Point2 drift = Drift(layer, t);
                return band.Uv(drift.x, drift.y);
            });
        M::StageModel(staging, LayerFolder + "models\\" + name + ".mlf", model, M::BlendedShader(picture));
    }
}

// How a system of the background emits and moves its particles.
struct Emission
{
    std::uint32_t most;
    float rate;
    float life;
    float lifeSpread;
    OrvaneEngine::Vector3 direction;
    OrvaneEngine::Vector3 directionSpread;
    float speed;
    float speedSpread;
};

// Particles drawn through the GUI camera, where z is depth: they float in the
// screen's plane with no gravity and no floor, and never come to rest.
ParticleFileRecord Floating(const Emission& emission, const ParticleFileRecord::Keys<float>& sizes)
{
    // Every key array gets one value, so these settings hold still over the cycle; only the sizes,
    // and the colours the callers set afterwards, vary. Fields not set here keep
    // ParticleFileRecord's defaults.
    ParticleFileRecord record;
    record.maxParticleCount = emission.most;
    record.gravityOn = 0;
    record.floorOn = 0;
    record.stopAtRest = 0;
    record.rateKeys.fill(emission.rate);
    record.lifeKeys.fill(emission.life);
    record.lifeSpreadKeys.fill(emission.lifeSpread);
    record.directionKeys.fill(emission.direction);
    record.directionSpreadKeys.fill(emission.directionSpread);
    record.speedKeys.fill(emission.speed);
    record.speedSpreadKeys.fill(emission.speedSpread);
    record.sizeKeys = sizes;
    return record;
}

ParticleFileRecord Birds()
{
    // At most 12 birds, 1.5 a second, heading mostly right and a little up at speed 14 with a
    // spread of 4.
    ParticleFileRecord birds = Floating({12, 1.5f, 6.0f, 1.0f, {1.0f, 0.15f, 0.0f}, {0.3f, 0.3f, 0.0f}, 14.0f, 4.0f},
                                        {10.0f, 14.0f, 14.0f, 14.0f, 12.0f, 10.0f});
    birds.cycleLength = 4.0f;
    // Keys 0 and 5 are fully transparent, so each bird fades in and out instead of popping.
    for (std::size_t k = 0; k < birds.colorKeys.size(); ++k)
        birds.colorKeys[k] = {1.0f, 1.0f, 1.0f, k == 0 || k == 5 ? 0.0f : 1.0f};
    return birds;
}

// Rising around the castle's keep, from anywhere in a box that follows it.
ParticleFileRecord Sparkles()
{
    // At most 40 sparkles, 14 a second, life 1.6 with spread 0.4, moving straight up at speed 12.
    ParticleFileRecord sparkles = Floating({40, 14.0f, 1.6f, 0.4f, {0.0f, 1.0f, 0.0f}, {0.4f, 0.2f, 0.0f}, 12.0f, 0.0f},
                                           {4.0f, 10.0f, 12.0f, 10.0f, 7.0f, 3.0f});
    sparkles.colorKeys = {{{1.0f, 0.95f, 0.7f, 0.0f},
                           {1.0f, 0.95f, 0.7f, 1.0f},
                           {1.0f, 0.9f, 0.6f, 1.0f},
                           {1.0f, 0.85f, 0.5f, 0.8f},
                           {1.0f, 0.8f, 0.4f, 0.4f},
                           {1.0f, 0.8f, 0.4f, 0.0f}}};
    // Kind 1 takes its births from the box below, 140 by 90 and flat in z.
    sparkles.emitterKind = 1;
    sparkles.boxMin = {-70.0f, -45.0f, 0.0f};
    sparkles.boxMax = {70.0f, 45.0f, 0.0f};
    return sparkles;
}

// The two layers that carry particles: their models are never drawn and only
// lead the emitter along the animation.
void StageParticleLayers(DataStaging& staging)
{
    std::map<std::string, std::string> sprites;
    // Each sprite is staged once as a TGA; the map keeps its name for the shader that draws the
    // particles.
    for (const char* sprite : {"bird", "sparkle"})
    {
        sprites[sprite] = LayerFolder + "textures\\" + sprite + ".tga";
        staging.Write(M::DataName(sprites[sprite]), DataBackgroundArt::Sprite(sprite).Tga());
    }
    const ShaderFileRecord birdShader = M::BlendedShader({sprites["bird"], ""});
    const ShaderFileRecord sparkleShader = M::BlendedShader({sprites["sparkle"], ""});
    DataArtFiles::StageWithShader(staging, M::DataName(LayerFolder + "particles\\birds.psf"),
                                  ParticleFileWriter::Build(Birds()), birdShader);
    DataArtFiles::StageWithShader(staging, M::DataName(LayerFolder + "particles\\sparkles.psf"),
                                  ParticleFileWriter::Build(Sparkles()), sparkleShader);

    // The flock loops over the sky, the glow hovers over the castle's keep.
    const ModelFileRecord flight = M::Morph(
        32, 1.0f,
        [](float t) {
            // Over one cycle x sweeps 100 to 700 and y 420 to 520 at twice the rate; at t = 0 the
            // 16-pixel square is {692, 462, 708, 478}.
            const float a = 2.0f * std::numbers::pi_v<float> * t;
            const float x = 400.0f + 300.0f * std::cos(a);
            const float y = 470.0f + 50.0f * std::sin(2.0f * a);
            return DataRect{x - 8, y - 8, x + 8, y + 8};
        },
        [](float) { return DataArtFiles::WholeTexture; });
    M::StageModel(staging, LayerFolder + "models\\birds_path.mlf", flight, birdShader);
    // The glow's 24-pixel square is centred at x 614, the middle of the keep turret drawn at 596
    // with width 36, and bobs 4 up and down.
    const ModelFileRecord glow = M::Morph(
        8, 2.0f,
        [](float t) {
            return M::Moved(DataRect{602, 340, 626, 364}, 0.0f, 4.0f * std::sin(2.0f * std::numbers::pi_v<float> * t));
        },
        [](float) { return DataArtFiles::WholeTexture; });
    M::StageModel(staging, LayerFolder + "models\\castle_glow.mlf", glow, sparkleShader);
}

// The frames of the net, played by the unicorn itself at 15 a second.
ShaderFileRecord UnicornShader(const M::Picture& frames)
{
    // Turns the first stage of a plain blended shader into a 4 by 4 frame net at 15 frames a
    // second; CheckUnicorn accepts it because 4 × 4 = 16 holds the 16 frames.
    ShaderFileRecord shader = M::BlendedShader(frames);
    ShaderFileStage& stage = shader.stages.front();
    stage.animationType = 1;
    stage.columns = 4;
    stage.rows = 4;
    stage.frameCount = UnicornFrames;
    stage.speed = UnicornFramesPerSecond;
    return shader;
}

void StageUnicorn(DataStaging& staging)
{
    // The still layer is the unicorn at phase 0, bobbing 1.5 over four morph frames.
    const M::Picture still =
        M::StageJpeg(staging, LayerFolder + "textures\\unicorn", DataBackgroundArt::Unicorn(0.0f), true);
    const ModelFileRecord layer = M::Morph(
        4, 1.0f,
        [](float t) { return M::Moved(UnicornPlace, 0.0f, 1.5f * std::sin(2.0f * std::numbers::pi_v<float> * t)); },
        [](float) { return DataArtFiles::WholeTexture; });
    M::StageModel(staging, LayerFolder + "models\\unicorn.mlf", layer, M::BlendedShader(still));

    // Frame k of the net is the cell k from the top-left, row by row.
    DataCanvas net(1024, 1024);
    // Frame k, drawn at phase k/16, goes to column k % 4 and row k / 4: frame 6 lands at (512,
    // 256).
    for (std::uint32_t frame = 0; frame < UnicornFrames; ++frame)
        net.Draw(DataBackgroundArt::Unicorn(static_cast<float>(frame) / static_cast<float>(UnicornFrames)),
                 static_cast<std::int32_t>(256 * (frame % 4)), static_cast<std::int32_t>(256 * (frame / 4)));
    const M::Picture frames = M::StageJpeg(staging, LayerFolder + "textures\\unicorn_animated", net, true);
    const ShaderFileRecord shader = UnicornShader(frames);
    const std::string name = LayerFolder + "models\\unicorn_animated.mlf";
    // Checked before staging, so a bad net throws before its model is written.
    DataBackground::CheckUnicorn(M::DataName(name), shader);
    // One fixed quad; all the motion comes from the shader's frame net.
    M::StageModel(staging, name, DataArtFiles::Quad(UnicornPlace), shader);
}

} // namespace

const std::vector<BackgroundLayerEntry>& DataBackground::Layers()
{
    // Only sky and clouds have the third field set, which is what CheckLayers looks for.
    static const std::vector<BackgroundLayerEntry> layers = {
        {"sky", "_none_", true, 0},
        {"clouds", "_none_", true, 0},
        {"hills", "_none_", false, 0},
        {"birds_path", "birds", false, 0},
        {"village", "_none_", false, 1},
        {"castle", "_none_", false, 2},
        {"castle_glow", "sparkles", false, 2},
        {"tower", "_none_", false, 3},
        {"unicorn", "_none_", false, 0},
    };
    return layers;
}

void DataBackground::CheckLayers(const std::string& fileName, const std::vector<BackgroundLayerEntry>& layers)
{
    // Returns at the first layer built by the background; an empty list, or one with none, throws.
    for (const BackgroundLayerEntry& layer : layers)
    {
        if (layer.builtByBackground)
            return;
    }
    throw std::runtime_error(fileName + ": no layer is built by the background itself (load flag 1); the game "
                                        "would end at start-up with no thematic layers");
}

void DataBackground::CheckAnimated(const std::string& fileName, const ModelFileRecord& model)
{
    // Either bit of 0x6 together with more than one frame counts as framed; !(speed > 0) also
    // rejects a NaN speed.
    const bool framed = (model.flags & 0x6) != 0 && model.frameCount > 1;
    if (!framed || !(model.speed > 0.0f))
        throw std::runtime_error(fileName + ": the model must have more than one frame and a speed above 0, or "
                                            "the start-up waits forever for its animation to move");
}

void DataBackground::CheckUnicorn(const std::string& fileName, const ShaderFileRecord& shader)
{
    // Fails on no stages, on a first stage not of type 1, on fewer than 16 frames, or on a net too
    // small for its frames, such as 3 × 5 = 15 < 16.
    const bool animated =
        !shader.stages.empty() && shader.stages.front().animationType == 1 &&
        shader.stages.front().frameCount >= UnicornFrames &&
        shader.stages.front().columns * shader.stages.front().rows >= shader.stages.front().frameCount;
    if (!animated)
        throw std::runtime_error(fileName + ": the first shader stage must be a net of at least " +
                                 std::to_string(UnicornFrames) + " frames, or the ending never finishes");
}

void DataBackground::Stage(DataStaging& staging, const std::vector<DataLanguage>& languages,
                           const std::string& fontFolder)
{
    const std::string list = M::DataName(LayerFolder + "background.ini");
    // The list is checked before it is written, and the layers it names are staged after it.
    CheckLayers(list, Layers());
    staging.Write(list, BackgroundLayersWriter::Build(Layers()));
    StagePictureLayers(staging);
    StageParticleLayers(staging);
    StageUnicorn(staging);
    DataBackgroundForeground::Stage(staging, languages, fontFolder);
}

void DataBackground::WriteSeeds(const std::string& folder)
{
    const DataCanvas cursor = DataBackgroundArt::Cursor();
    // The seed shader only names these two textures; no image is written for them here.
    const M::Picture frames{LayerFolder + "textures\\unicorn_animated.jpg",
                            LayerFolder + "textures\\unicorn_animated_alpha.jpg"};
    // The || chain stops at the first seed that fails to write and throws without trying the rest.
    if (!WriteSeed(folder, "image_jpeg", "data_cursor.jpg", cursor.Jpeg()) ||
        !WriteSeed(folder, "image_tga", "data_sparkle.tga", DataBackgroundArt::Sprite("sparkle").Tga()) ||
        !WriteSeed(folder, "model_file", "data_background_text.mlf",
                   ModelFileWriter::Build(DataBackgroundForeground::TextPanel())) ||
        !WriteSeed(folder, "shader_file", "data_unicorn_animated.srf",
                   ShaderFileWriter::Build(UnicornShader(frames))) ||
        !WriteSeed(folder, "particle_file", "data_sparkles.psf", ParticleFileWriter::Build(Sparkles())))
        throw std::runtime_error(folder + ": cannot write the menu background's seeds");
}

} // namespace corvellan::content
