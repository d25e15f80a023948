/*
 * Draws a model about its centre in two steps. CentredBase is computed once from the model's local
 * box. PlaceCentred then sets the world matrix each time the position or scale changes.
 */
#include "game/level/CentredModel.h"

#include "engine/render/Model.h"

namespace Mirabel
{

OrvaneEngine::Matrix4 CentredBase(const OrvaneEngine::Model& model)
{
    const OrvaneEngine::BoundingVolume& box = model.boundingVolume;
    const OrvaneEngine::Vector3 centre((box.localMin.x + box.localMax.x) * 0.5f,
                                       (box.localMin.y + box.localMax.y) * 0.5f,
                                       (box.localMin.z + box.localMax.z) * 0.5f);
    OrvaneEngine::Matrix4 toOrigin;
    // A box from (0,0,0) to (4,2,0) has centre (2,1,0), so the model is moved by (-2,-1,0).
    OrvaneEngine::Matrix4::Translation(toOrigin, OrvaneEngine::Vector3(-centre.x, -centre.y, -centre.z));
    return model.baseMatrix.Multiply(toOrigin);
}

void PlaceCentred(OrvaneEngine::Model& model, const OrvaneEngine::Matrix4& base, const OrvaneEngine::Vector2& point,
                  float scale)
{
    OrvaneEngine::Matrix4 translation;
    OrvaneEngine::Matrix4::Translation(translation, OrvaneEngine::Vector3(point.x, point.y, 0.0f));
    const OrvaneEngine::Matrix4 scaling = OrvaneEngine::Matrix4::MakeScaling(OrvaneEngine::Vector3(scale, scale, 1.0f));
    model.worldMatrix = translation.Multiply(scaling).Multiply(base);
    // The bounding volume follows the new world matrix, so box tests see the placed model.
    model.boundingVolume.SetMatrix(model.worldMatrix);
}

} // namespace Mirabel
