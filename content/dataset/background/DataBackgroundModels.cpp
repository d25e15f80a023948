/*
 * Helpers that build the menu background's morph models and stage pictures and models under the
 * pack's "data\" prefix. Callers pass and keep names without that prefix; Picture holds those
 * names for the shaders.
 */
#include "content/dataset/background/DataBackgroundModels.h"

#include "content/dataset/common/DataArtFiles.h"
#include "content/formats/ModelMeshes.h"

#include <vector>

namespace corvellan::content
{

ModelFileRecord DataBackgroundModels::Morph(std::uint32_t frames, float speed,
                                            const std::function<DataRect(float)>& place,
                                            const std::function<DataRect(float)>& uv)
{
    // One quad per frame, handed on to MorphQuads.
    return MorphQuads(frames, speed, [&](float t) { return std::vector<ScreenQuad>{{place(t), uv(t)}}; });
}

ModelFileRecord DataBackgroundModels::MorphQuads(std::uint32_t frames, float speed,
                                                 const std::function<std::vector<ScreenQuad>(float)>& quads)
{
    std::vector<ModelFileRecord> meshes;
    // Progress gives t = f / (frames - 1), so frame 0 is the start and the last frame is the
    // resting place. With 30 frames, frame 29 gives t = 1; a single frame gives t = 1.
    for (std::uint32_t f = 0; f < frames; ++f)
        meshes.push_back(DataArtFiles::Quads(quads(DataArtFiles::Progress(f, frames))));
    return MakeMorphModel(meshes, speed);
}

DataRect DataBackgroundModels::Moved(const DataRect& r, float dx, float dy)
{
    return {r.left + dx, r.bottom + dy, r.right + dx, r.top + dy};
}

float DataBackgroundModels::Settle(float t)
{
    // Quadratic ease: t = 0.5 gives 0.25, so three quarters of the movement is done by halfway.
    return (1.0f - t) * (1.0f - t);
}

ShaderFileRecord DataBackgroundModels::BlendedShader(const Picture& picture)
{
    return DataArtFiles::BlendedShader(picture.diffuse, picture.opacity);
}

std::string DataBackgroundModels::DataName(const std::string& name)
{
    return "data\\" + name;
}

DataBackgroundModels::Picture DataBackgroundModels::StageJpeg(DataStaging& staging, const std::string& base,
                                                              const DataCanvas& canvas, bool alpha)
{
    DataArtFiles::StageJpeg(staging, DataName(base), canvas, alpha);
    // The returned names lack the "data\" prefix; the opacity name stays empty when no alpha was
    // staged.
    return {base + ".jpg", alpha ? base + "_alpha.jpg" : std::string()};
}

void DataBackgroundModels::StageModel(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
                                      const ShaderFileRecord& shader)
{
    DataArtFiles::StageModel(staging, DataName(name), model, shader);
}

} // namespace corvellan::content
