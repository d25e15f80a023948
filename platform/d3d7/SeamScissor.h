#pragma once

// Fills of a colour buffer (clears, blits, draws) under a test's drawing seam
// (detail::IsDrawingNothing, set by platform/d3d7/testing): the calls are
// made as ever, but through an empty scissor box, so that the rasteriser has
// nothing to fill. Without the seam each sets what it always did. The device
// keeps no copy of the scissor state, so nothing else needs telling.
// Platform-internal; GL thread only.

namespace d3d7::detail
{

// glScissor for a fill of that box (the scissor test already on).
void ScissorFill(int x, int y, int width, int height);
// The scissor test off, for a fill of the whole buffer.
void ScissorWholeFill();

// A draw runs with the scissor test off; under the seam, on with an empty
// box for the life of this object, then put back as it was.
class SeamScissor
{
public:
    SeamScissor();
    ~SeamScissor();
    SeamScissor(const SeamScissor&) = delete;
    SeamScissor& operator=(const SeamScissor&) = delete;

private:
    bool cut = false;
    bool wasOn = false;
    int box[4] = {};
};

} // namespace d3d7::detail
