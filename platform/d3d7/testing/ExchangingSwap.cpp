#include "platform/d3d7/testing/ExchangingSwap.h"

#include "platform/d3d7/GlContext.h"

#include <SDL_opengl.h>

#include <atomic>

namespace d3d7::testing
{
namespace
{

// Read on every ChangeBackBufferAfterSwap call; ResetExchangingSwap clears it.
std::atomic<bool> exchanging{false};
// Counts only the swaps where the copy and clear were actually made.
std::atomic<std::uint32_t> exchangedSwaps{0};

} // namespace

// Makes later swaps behave as if they exchanged the front and back buffers: while on,
// ChangeBackBufferAfterSwap copies the back buffer to the front and fills the back buffer with
// ExchangedBackColour, counting each such swap. It acts only on the context thread with a
// double-buffered window, and it puts back every binding, buffer, mask, clear colour and scissor
// state it changes.
void ExchangeBuffersOnSwap(bool on)
{
    exchanging = on;
}

std::uint32_t GetExchangedSwapCount()
{
    return exchangedSwaps;
}

void ResetExchangingSwap()
{
    exchanging = false;
    exchangedSwaps = 0;
}

void ChangeBackBufferAfterSwap()
{
    detail::GlContext& context = detail::GlContext::Get();
    // When off, or when called off the context thread, it returns before any GL call, so the count
    // does not change.
    if (!exchanging || !context.OnContextThread())
        return;
    const detail::GlFunctions& gl = context.Gl();
    // The device's states and bindings are its own: every one touched here
    // goes back as it was.
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    // The default framebuffer is bound so the queries, the blit and the clear below refer to the
    // window.
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    GLboolean doubled = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    // A single-buffered window gets no copy and no count; only the framebuffer bindings are put
    // back.
    if (doubled == GL_TRUE)
    {
        GLint drawBuffer = GL_BACK;
        GLint readBuffer = GL_BACK;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        GLboolean colorMask[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
        // With the scissor off and every channel writable, the blit and the clear cover the whole
        // drawable.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The picture shown is in the front buffer, as an exchange leaves it
        // (a software driver's front buffer may hold nothing of its own).
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // The blit copies the drawable's whole size.
        context.GetDrawableSize(width, height);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_FRONT);
        gl.blitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, 0, static_cast<GLint>(width),
                           static_cast<GLint>(height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glReadBuffer(static_cast<GLenum>(readBuffer));
        // The clear goes to the back buffer, so a read of it finds ExchangedBackColour instead of
        // the picture just presented.
        glDrawBuffer(GL_BACK);
        // ExchangedBackColour holds 0 to 255 values, scaled here to GL's 0 to 1 range, with opaque
        // alpha.
        glClearColor(ExchangedBackColour[0] / 255.0f, ExchangedBackColour[1] / 255.0f, ExchangedBackColour[2] / 255.0f,
                     1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawBuffer(static_cast<GLenum>(drawBuffer));
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        if (scissorOn)
            glEnable(GL_SCISSOR_TEST);
        ++exchangedSwaps;
    }
    // The draw and read bindings are restored separately because they may have differed before the
    // call.
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}

} // namespace d3d7::testing
