/*
 * Shared model setup for GUI widgets: AdoptGUIModel sets the render flags of loaded or cloned
 * models, and FillGUIQuad writes a four-corner textured quad into a generated model's vertex and
 * index buffers.
 */
#include "engine/gui/GUIModels.h"

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/ColoredVertex.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBuffer.h"

#include <cstdint>

namespace OrvaneEngine
{
namespace
{

// Flags turned on for every adopted GUI model, after the ones below are turned off.
constexpr std::uint32_t GUIModelSetFlags = Model::FlagBlended | Model::FlagFixedDepth;
constexpr std::uint32_t GUIModelClearFlags = Model::FlagVisible | Model::FlagLit | Model::FlagDepthTest;

struct GUIQuadCorner
{
    float x, y, u, v;
};

template <class VertexType>
void WriteGUIQuadCorners(VertexType* out, const GUIQuadCorner (&corners)[4])
{
    for (int i = 0; i < 4; ++i)
    {
        out[i].position = Vector3(corners[i].x, corners[i].y, 0.0f);
        out[i].normal = Vector3(0.0f, 0.0f, 1.0f);
        out[i].u = corners[i].u;
        out[i].v = corners[i].v;
    }
}

} // namespace

void AdoptGUIModel(Model& model)
{
    model.ClearFlags(GUIModelClearFlags);
    model.SetFlags(GUIModelSetFlags);
}

void FillGUIQuad(Model& model, const Vector2& lowerLeft, const Vector2& upperRight, const Vector2& textureExtent)
{
    // For GUIWindow's unit quad, with lowerLeft (0,0), upperRight (1,1) and extent (1,1), the
    // corners come out as (1,0), (1,1), (0,0), (0,1), with texture coordinates equal to the
    // positions.
    const GUIQuadCorner corners[4] = {
        {upperRight.x, lowerLeft.y, textureExtent.x, 0.0f},
        {upperRight.x, upperRight.y, textureExtent.x, textureExtent.y},
        {lowerLeft.x, lowerLeft.y, 0.0f, 0.0f},
        {lowerLeft.x, upperRight.y, 0.0f, textureExtent.y},
    };
    VertexBuffer& vertices = *model.GetVertexBuffer();
    // Both vertex formats get the same corners; the coloured one also needs its colour, which the
    // buffer packs once for all four.
    if (vertices.IsColored())
    {
        const std::uint32_t white = vertices.PackColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        ColoredVertex* out = vertices.LockColoredVertices(0, 4);
        WriteGUIQuadCorners(out, corners);
        for (int i = 0; i < 4; ++i)
            out[i].color = white;
    }
    else
    {
        WriteGUIQuadCorners(vertices.LockVertices(0, 4), corners);
    }
    // One Unlock covers whichever of the two locks was taken.
    vertices.Unlock();
    const std::uint32_t indices[4] = {0, 1, 2, 3};
    model.GetIndexBuffer()->SetIndices(0, 4, indices);
    model.GetIndexBuffer()->SetIndexCount(4);
    model.UpdatePrimitiveCount();
}

} // namespace OrvaneEngine
