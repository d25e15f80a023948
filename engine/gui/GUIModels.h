#pragma once

#include "engine/core/Vector2.h"

namespace OrvaneEngine
{

class Model;

// A model loaded or copied for the GUI is drawn as every GUI model: not until
// its widget shows it, unlit, without depth test, and in the blended group
// sorted by the fixed depth its widget gives it.
void AdoptGUIModel(Model& model);

// Writes a textured quad into a model made with four vertices and four
// indices: the strip 0, 1, 2, 3 over the corners lower-right, upper-right,
// lower-left, upper-left, whose texture coordinates grow with x and y from
// (0, 0) to the extent. A model with per-vertex colours starts white. The
// bounding volume is left to the caller.
void FillGUIQuad(Model& model, const Vector2& lowerLeft, const Vector2& upperRight, const Vector2& textureExtent);

} // namespace OrvaneEngine
