/*
 * Turns a screen model's short name into its path under the menu models folder, and builds the
 * rectangles and texture coordinates such models use. It stages the models, their shaders and
 * their pictures through DataArtFiles. StagePicture ties the steps together: it stages the canvas
 * as a texture under the name's stem, then a quad model whose shader refers to that picture by its
 * leaf name.
 */
#include "content/dataset/screens/DataScreenFiles.h"

#include "content/dataset/common/DataArtFiles.h"
#include "content/dataset/common/DataCanvas.h"
#include "content/dataset/common/DataStaging.h"
#include "content/formats/ShaderFileWriter.h"

namespace corvellan::content
{

std::string DataScreenFiles::DataName(const std::string& name)
{
    return DataArtFiles::MenuModels + name;
}

DataRect DataScreenFiles::Around(const Point2& centre, float width, float height)
{
    // Rectangles run left, bottom, right, top: centre (100, 50) at 20 x 10 gives (90, 45)-(110,
    // 55).
    return {centre.x - width * 0.5f, centre.y - height * 0.5f, centre.x + width * 0.5f, centre.y + height * 0.5f};
}

DataRect DataScreenFiles::UvOf(const DataCanvas& canvas, float x0, float y0, float x1, float y1)
{
    const auto w = static_cast<float>(canvas.Width());
    const auto h = static_cast<float>(canvas.Height());
    // Canvas rows count down from the top but v counts up, so y swaps ends: on a 256-high canvas,
    // rows 0 to 64 become v 0.75 to 1.0.
    return {x0 / w, 1.0f - y1 / h, x1 / w, 1.0f - y0 / h};
}

void DataScreenFiles::StageModel(DataStaging& staging, const std::string& name, const ModelFileRecord& record,
                                 const std::string& texture, bool withOpacity)
{
    // With no texture, the default shader record is staged as it stands.
    ShaderFileRecord shader;
    if (!texture.empty())
    {
        // Clamped, so that a picture's edge does not take in the opposite one.
        // The engine blends only what the shader says is blended: an opacity
        // picture alone would be drawn solid.
        shader = DataArtFiles::BlendedShader(texture + ".jpg", withOpacity ? texture + "_alpha.jpg" : "",
                                             DataArtFiles::AddressClamp);
        // BlendedShader sets blending flags and factors; clearing all three here leaves a plain
        // picture drawn opaque.
        if (!withOpacity)
        {
            shader.flags = 0;
            shader.sourceBlend = 0;
            shader.destinationBlend = 0;
        }
    }
    DataArtFiles::StageModel(staging, DataName(name), record, shader);
}

void DataScreenFiles::StageTexture(DataStaging& staging, const std::string& name, const DataCanvas& canvas,
                                   bool withOpacity)
{
    DataArtFiles::StageJpeg(staging, DataName(name), canvas, withOpacity);
}

void DataScreenFiles::StageArea(DataStaging& staging, const std::string& name, const DataRect& rect)
{
    DataArtFiles::StageBox(staging, DataName(name), rect);
}

void DataScreenFiles::StagePicture(DataStaging& staging, const std::string& name, const DataRect& rect,
                                   const DataCanvas& canvas, bool withOpacity)
{
    const std::string stem = DataArtFiles::Stem(name);
    StageTexture(staging, stem, canvas, withOpacity);
    // The texture goes under the full stem, but the shader names only its leaf, the bare name of a
    // picture in the model's own folder.
    StageModel(staging, name, DataArtFiles::Quad(rect), DataArtFiles::Leaf(stem), withOpacity);
}

} // namespace corvellan::content
