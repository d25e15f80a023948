/*
 * Routes colour-buffer fills through the scissor. When IsDrawingNothing holds, every fill gets an
 * empty box: ScissorWholeFill and SeamScissor also switch the test on, and SeamScissor saves the
 * box and test state and restores them in its destructor. Otherwise fills get their given box or
 * the test off.
 */
#include "platform/d3d7/SeamScissor.h"

#include "platform/d3d7/HookTable.h"

#include <SDL_opengl.h>

namespace d3d7::detail
{

void ScissorFill(int x, int y, int width, int height)
{
    if (IsDrawingNothing())
        glScissor(0, 0, 0, 0);
    else
        glScissor(x, y, width, height);
}

void ScissorWholeFill()
{
    if (!IsDrawingNothing())
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
}

SeamScissor::SeamScissor() : cut(IsDrawingNothing())
{
    if (!cut)
        return;
    wasOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
}

SeamScissor::~SeamScissor()
{
    if (!cut)
        return;
    glScissor(box[0], box[1], box[2], box[3]);
    if (!wasOn)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace d3d7::detail
