#pragma once

#include "platform/d3d7/MachineDescription.h"
#include "platform/d3d7/Types.h"

#include <cstdint>
#include <string>

namespace d3d7
{
class IDirectDrawSurface7;
}

namespace d3d7::testing
{

// The machine as the stand-in describes it without injection: one primary
// adapter over the GL context, its desktop, the usual modes and two devices.
// Makes the GL context when there is none.
MachineDescription GetDefaultMachine();

// Puts a machine of the test's own in place of the real one; capabilities
// and depth formats beyond what GL offers are cut to it. The first primary
// adapter's desktop becomes the platform's desktop, so the window code sees
// it too.
void SetMachine(const MachineDescription& machine);
void ResetMachine();

// The named call (such as "CreateDevice", "SetCooperativeLevel" or "Blt")
// lets `skip` calls pass, then returns `code` for the next `count` calls.
void FailCall(const std::string& operation, HRESULT code, std::uint32_t count = 1, std::uint32_t skip = 0);
void ClearFailures();

// Declares every surface lost. Until RestoreAllSurfaces succeeds,
// TestCooperativeLevel returns `cooperativeResult` and BeginScene,
// EndScene, Flip and Blt return DDERR_SURFACELOST. Calling it again while
// lost only changes what TestCooperativeLevel returns (the program became
// active again, say).
void LoseSurfaces(HRESULT cooperativeResult);
bool AreSurfacesLost();

enum class ObjectKind
{
    DirectDraw,
    Direct3D,
    Device,
    Surface,
    Clipper,
};

std::uint32_t GetPresentCount();
// -1 until the first present.
std::int32_t GetLastSwapInterval();
std::int32_t GetLiveObjectCount(ObjectKind kind);
std::int32_t GetLiveObjectTotal();
std::uint32_t GetOffThreadGlCalls();

// Texture surfaces filled into GL textures; GL texture names alive; the
// device's projection sets; GL calls made for drawing (a running count).
std::uint32_t GetTextureUploadCount();
std::int32_t GetLiveGlTextureCount();
// Bytes of texture level memory held beside GL.
std::int64_t GetTextureMemoryBytes();
std::uint32_t GetProjectionSetCount();
// Whether GL holds the current picture of this texture surface, so that a
// draw with it uploads nothing.
bool IsTextureInGl(IDirectDrawSurface7* texture);
std::uint64_t GetGlCallCount();

struct DrawRecord
{
    std::uint32_t primitiveType = 0;
    std::uint32_t fvf = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    // 2 or 4 bytes.
    std::uint32_t indexSize = 0;
    // Draws since the last ResetAll.
    std::uint32_t draws = 0;
    // Whether GL blended it.
    bool blended = false;
    // Whether GL dropped its fragments of alpha zero, which blending would
    // have left the pixel as it was.
    bool clearDropped = false;
};
DrawRecord GetLastDraw();

// With `every`, each draw asked to blend is blended, every fragment of it,
// even where the device would leave out a blend or a fragment that cannot
// change a pixel: the picture the program would get without those savings,
// to compare with.
void BlendEveryDraw(bool every);

// The drawing seam, for tests that read no pixel: with `nothing`, every call
// into the device and GL is made as ever (state, uploads, draws, clears,
// presents), but each fill of a colour buffer goes through an empty scissor
// box, so the rasteriser fills nothing. A read of the picture meanwhile (a
// test's, a screen or movie capture, the window's picture) ends the program
// with a message on the standard error stream: a pixel check never reads an
// empty picture. It starts on when the environment holds
// CORVELLAN_DRAW_NOTHING=1 (ctest sets it for the test programs whose tests
// check state); DrawingSeam holds it as asked for a scope.
void DrawNothing(bool nothing);
bool IsDrawingNothing();

// Machine, failures, loss, the blending of every draw and counters back to their start (live object
// and GL texture counts are kept: they describe objects that still exist; the drawing seam is the
// environment's or a DrawingSeam's).
void ResetAll();

} // namespace d3d7::testing
