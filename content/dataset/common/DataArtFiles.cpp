/*
 * Builds textured quads on the 800 x 600 screen, alpha-blended shader records, and name helpers.
 * It also writes pictures and models into the staging. A model is always written together with a
 * shader file of the same stem and the ".srf" extension. Quads merges several quads into one mesh
 * with a shared bounding box. Scaled and Progress serve the animations' frame placement.
 */
#include "content/dataset/common/DataArtFiles.h"

#include "content/dataset/common/DataCanvas.h"
#include "content/dataset/common/DataStaging.h"
#include "content/formats/ModelMeshes.h"

#include <algorithm>

namespace corvellan::content
{

namespace
{

constexpr std::uint32_t Blended = 0x1;
constexpr std::uint32_t SourceAlpha = 4;
constexpr std::uint32_t InverseSourceAlpha = 5;

} // namespace

ModelFileRecord DataArtFiles::Quad(const DataRect& place, const DataRect& uv, float z)
{
    ModelFileRecord quad = MakeQuadMesh(place.left, place.bottom, place.right, place.top, z);
    // Corners take the box's own numbers, so that neighbouring parts of one
    // texture meet exactly.
    for (ModelFileVertex& vertex : quad.vertices)
    {
        // A corner whose u or v is 0 takes the box's left or bottom; any other value takes its
        // right or top.
        vertex.u = vertex.u == 0.0f ? uv.left : uv.right;
        vertex.v = vertex.v == 0.0f ? uv.bottom : uv.top;
    }
    return quad;
}

ModelFileRecord DataArtFiles::Quads(const std::vector<ScreenQuad>& quads)
{
    // The first quad seeds the record, including the bounding box that the rest widen.
    ModelFileRecord record = Quad(quads.front().rect, quads.front().uv);
    ModelFileBox& box = record.boxes.front();
    for (std::size_t q = 1; q < quads.size(); ++q)
    {
        const ModelFileRecord piece = Quad(quads[q].rect, quads[q].uv);
        // The appended vertices start at this count, so each piece's indices are shifted by it. A
        // second four-vertex quad has its indices raised by 4.
        const auto first = static_cast<std::uint32_t>(record.vertices.size());
        record.vertices.insert(record.vertices.end(), piece.vertices.begin(), piece.vertices.end());
        for (std::uint32_t index : piece.indices)
            record.indices.push_back(first + index);
        // The box grows on all three axes to cover each added piece.
        for (std::size_t axis = 0; axis < 3; ++axis)
        {
            box.min[axis] = std::min(box.min[axis], piece.boxes.front().min[axis]);
            box.max[axis] = std::max(box.max[axis], piece.boxes.front().max[axis]);
        }
    }
    return record;
}

DataRect DataArtFiles::Scaled(const DataRect& r, float sx, float sy)
{
    const float cx = (r.left + r.right) / 2.0f;
    const float cy = (r.bottom + r.top) / 2.0f;
    // Scales about the centre: the Screen scaled by 1.1 gives (-40, -30, 840, 630).
    return {cx + (r.left - cx) * sx, cy + (r.bottom - cy) * sy, cx + (r.right - cx) * sx, cy + (r.top - cy) * sy};
}

float DataArtFiles::Progress(std::uint32_t frame, std::uint32_t frames)
{
    // With one frame or none, progress is 1, so a single frame shows the finished state.
    return frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 1.0f;
}

std::string DataArtFiles::Stem(const std::string& name)
{
    // A name without a dot gives npos here, and substr then returns the whole name.
    return name.substr(0, name.rfind('.'));
}

std::string DataArtFiles::Leaf(const std::string& name)
{
    const std::size_t slash = name.rfind('\\');
    // Takes what follows the last backslash, or the whole name when there is none.
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

ShaderFileRecord DataArtFiles::BlendedShader(const std::string& diffuse, const std::string& opacity,
                                             std::uint32_t address)
{
    ShaderFileRecord shader;
    shader.flags = Blended;
    shader.sourceBlend = SourceAlpha;
    shader.destinationBlend = InverseSourceAlpha;
    ShaderFileStage stage;
    stage.diffuseName = diffuse;
    stage.opacityName = opacity;
    stage.addressU = address;
    stage.addressV = address;
    shader.stages.push_back(stage);
    return shader;
}

void DataArtFiles::StageJpeg(DataStaging& staging, const std::string& base, const DataCanvas& canvas, bool withOpacity)
{
    // Colour goes to <base>.jpg; the opacity, when asked for, goes to a separate <base>_alpha.jpg.
    staging.Write(base + ".jpg", canvas.Jpeg());
    if (withOpacity)
        staging.Write(base + "_alpha.jpg", canvas.AlphaJpeg());
}

void DataArtFiles::StageWithShader(DataStaging& staging, const std::string& name, const std::string& bytes,
                                   const ShaderFileRecord& shader)
{
    staging.Write(name, bytes);
    // The shader takes the model's stem with ".srf", beside the model.
    staging.Write(Stem(name) + ".srf", ShaderFileWriter::Build(shader));
}

void DataArtFiles::StageModel(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
                              const ShaderFileRecord& shader)
{
    StageWithShader(staging, name, ModelFileWriter::Build(model), shader);
}

void DataArtFiles::StageBox(DataStaging& staging, const std::string& name, const DataRect& rect)
{
    // A bare quad with an empty shader record; it is used only for its box.
    StageModel(staging, name, Quad(rect), ShaderFileRecord{});
}

} // namespace corvellan::content
