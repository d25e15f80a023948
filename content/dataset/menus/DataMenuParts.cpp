/*
 * Builds menu models as quad animations with blended shaders, and stages them. Morph turns a list
 * of rectangles into one morph model played at 25 frames per second, and PopIn and Unfold feed it
 * computed rectangles. Textured makes the shader, optionally as a fixed net of looks. The Put
 * functions stage a model with its shader and, for PutPicture and PutPhoto, its picture.
 * CheckFrameModel is the guard that callers run on window frames before staging them.
 */
#include "content/dataset/menus/DataMenuParts.h"

#include "content/dataset/common/DataArtFiles.h"
#include "content/dataset/common/DataStaging.h"
#include "content/formats/ModelMeshes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

// At 25 per second, a 24-frame window unfold lasts 0.96 s.
constexpr float FramesPerSecond = 25.0f;
// The frame alpha reaches 1 at frame 15 (alpha = frame / 15).
constexpr std::uint32_t OpaqueFrame = 15;

constexpr std::uint32_t NetAnimation = 1;

// Quadratic ease-out: t = 0.5 gives 0.75.
float EaseOut(float t)
{
    return 1.0f - (1.0f - t) * (1.0f - t);
}

} // namespace

const std::string DataMenuParts::Models = DataArtFiles::MenuModels;
const std::string DataMenuParts::Controls = Models + "controls\\";

ModelFileRecord DataMenuParts::Morph(const std::vector<DataRect>& frames)
{
    std::vector<ModelFileRecord> meshes;
    meshes.reserve(frames.size());
    for (const DataRect& frame : frames)
        meshes.push_back(DataArtFiles::Quad(frame));
    return MakeMorphModel(meshes, FramesPerSecond);
}

ModelFileRecord DataMenuParts::PopIn(const DataRect& rect, std::uint32_t frames)
{
    std::vector<DataRect> steps;
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        const float t = DataArtFiles::Progress(f, frames);
        // Grows past its size, then settles on it.
        const float scale = t < 0.7f ? 0.2f + 0.9f * EaseOut(t / 0.7f) : 1.1f - 0.1f * (t - 0.7f) / 0.3f;
        // The last frame uses the rectangle itself, so the model ends exactly on it whatever the
        // float scale comes to.
        steps.push_back(f + 1 == frames ? rect : DataArtFiles::Scaled(rect, scale, scale));
    }
    return Morph(steps);
}

ModelFileRecord DataMenuParts::Unfold(const DataRect& rect, std::uint32_t frames)
{
    std::vector<DataRect> steps;
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        const float t = EaseOut(DataArtFiles::Progress(f, frames));
        // The width grows from 75% to full and the height from 4% to full, which starts the frame
        // as a thin strip across its middle.
        steps.push_back(f + 1 == frames ? rect : DataArtFiles::Scaled(rect, 0.75f + 0.25f * t, 0.04f + 0.96f * t));
    }
    return Morph(steps);
}

ShaderFileRecord DataMenuParts::Textured(const std::string& texture, std::uint32_t columns, std::uint32_t rows,
                                         std::uint32_t looks)
{
    ShaderFileRecord shader = DataArtFiles::BlendedShader(texture, "", DataArtFiles::AddressClamp);
    ShaderFileStage& stage = shader.stages.front();
    // With a single look the stage stays a plain picture and the net values are ignored.
    if (looks > 1)
    {
        // The control picks the look; the net never runs by itself.
        stage.animationType = NetAnimation;
        stage.frameCount = looks;
        // A speed of zero keeps the net from advancing on its own.
        stage.speed = 0.0f;
        stage.columns = columns;
        stage.rows = rows;
    }
    return shader;
}

void DataMenuParts::Put(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
                        const ShaderFileRecord& shader)
{
    DataArtFiles::StageModel(staging, name + ".mlf", model, shader);
}

void DataMenuParts::PutPicture(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
                               const DataCanvas& picture, std::uint32_t columns, std::uint32_t rows,
                               std::uint32_t looks)
{
    staging.Write(name + ".tga", picture.Tga());
    // The shader names only the picture's leaf, so the .tga must sit beside the model, as written
    // just above.
    Put(staging, name, model, Textured(DataArtFiles::Leaf(name) + ".tga", columns, rows, looks));
}

void DataMenuParts::PutPhoto(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
                             const DataCanvas& picture)
{
    DataArtFiles::StageJpeg(staging, name, picture, true);
    const std::string leaf = DataArtFiles::Leaf(name);
    ShaderFileRecord shader = Textured(leaf + ".jpg");
    // The opacity comes from a second JPEG, since JPEG has no alpha channel of its own.
    shader.stages.front().opacityName = leaf + "_alpha.jpg";
    Put(staging, name, model, shader);
}

void DataMenuParts::PutBox(DataStaging& staging, const std::string& name, const DataRect& rect)
{
    DataArtFiles::StageBox(staging, name + ".mlf", rect);
}

void DataMenuParts::CheckFrameModel(const std::string& name, const ModelFileRecord& model)
{
    // A model without this flag bit counts as one frame, whatever its frameCount says.
    const bool morph = (model.flags & 0x2) != 0;
    const std::uint32_t frames = morph ? model.frameCount : 1;
    if (frames <= 1)
        throw std::runtime_error(name + ": a menu frame needs an appear animation, it has a single frame");
    // For example, 24 frames pass, while 15 frames fail with "at least 16 frames".
    if (frames <= OpaqueFrame)
        throw std::runtime_error(name + ": a menu frame needs at least " + std::to_string(OpaqueFrame + 1) +
                                 " frames to become opaque, it has " + std::to_string(frames));
}

} // namespace corvellan::content
