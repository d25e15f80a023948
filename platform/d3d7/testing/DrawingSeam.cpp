/*
 * Saves whether the drawing seam was on, sets it as asked, and restores it on destruction.
 */
#include "platform/d3d7/testing/DrawingSeam.h"

#include "platform/d3d7/testing/D3D7Hooks.h"

namespace d3d7::testing
{

DrawingSeam::DrawingSeam(Drawing drawing) : before(IsDrawingNothing())
{
    DrawNothing(drawing == Drawing::Nothing);
}

DrawingSeam::~DrawingSeam()
{
    DrawNothing(before);
}

} // namespace d3d7::testing
