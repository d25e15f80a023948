#pragma once

// Where a test program's hook library (platform/d3d7/testing) steps in: calls
// it makes fail, surfaces it declares lost, a machine of its own, and what it
// records of the draws. The shipped program links no hook library: the table
// stays null, and each hook point costs one atomic load.

#include "platform/d3d7/MachineDescription.h"
#include "platform/d3d7/Types.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace d3d7::detail
{

struct DrawRecord
{
    std::uint32_t primitiveType = 0;
    std::uint32_t fvf = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t indexSize = 0;
    // Whether GL blended the draw.
    bool blended = false;
    // Whether GL dropped its fragments of alpha zero unblended.
    bool clearDropped = false;
};

// Every entry is set.
struct HookTable
{
    // True when a test asked the named call to fail now; code receives its result.
    bool (*takeFailure)(const char* operation, HRESULT& code);
    // Whether the surfaces are declared lost, and what TestCooperativeLevel
    // answers meanwhile (DD_OK when they are not).
    bool (*surfacesLost)();
    HRESULT (*lossCooperativeResult)();
    void (*endSurfaceLoss)();
    std::optional<MachineDescription> (*machine)();
    void (*recordDraw)(const DrawRecord& record);
    void (*countGlCalls)(std::uint32_t count);
    // True while a test wants every draw blended as asked, even where the
    // blend could not change a pixel (the picture to compare with).
    bool (*blendEveryDraw)();
    // Runs right after every swap of the window's buffers, before anything
    // else is drawn or read.
    void (*afterSwap)();
    // True while a test that reads no pixel has the drawing seam on: every
    // call still reaches GL, draws and uploads included, but each fill of a
    // colour buffer goes through an empty scissor box.
    bool (*drawsNothing)();
    // Runs before a picture is read back from GL (`reader` names who reads);
    // under the seam it ends the program, since the picture would be empty.
    void (*beforePictureRead)(const char* reader);
};

inline constinit std::atomic<const HookTable*> hookTable{nullptr};

inline const HookTable* Hooks() noexcept
{
    return hookTable.load(std::memory_order_acquire);
}

inline bool TakeInjectedFailure(const char* operation, HRESULT& code)
{
    const HookTable* hooks = Hooks();
    return hooks != nullptr && hooks->takeFailure(operation, code);
}

inline bool AreSurfacesLost()
{
    const HookTable* hooks = Hooks();
    return hooks != nullptr && hooks->surfacesLost();
}

inline HRESULT GetLossCooperativeResult()
{
    const HookTable* hooks = Hooks();
    return hooks != nullptr ? hooks->lossCooperativeResult() : HRESULT{0};
}

inline void EndSurfaceLoss()
{
    if (const HookTable* hooks = Hooks())
        hooks->endSurfaceLoss();
}

inline std::optional<MachineDescription> GetInjectedMachine()
{
    const HookTable* hooks = Hooks();
    return hooks != nullptr ? hooks->machine() : std::nullopt;
}

inline bool IsBlendingEveryDraw()
{
    const HookTable* hooks = Hooks();
    return hooks != nullptr && hooks->blendEveryDraw();
}

inline void AfterSwap()
{
    if (const HookTable* hooks = Hooks())
        hooks->afterSwap();
}

inline bool IsDrawingNothing()
{
    const HookTable* hooks = Hooks();
    return hooks != nullptr && hooks->drawsNothing();
}

inline void BeforePictureRead(const char* reader)
{
    if (const HookTable* hooks = Hooks())
        hooks->beforePictureRead(reader);
}

inline void RecordDraw(const DrawRecord& record)
{
    if (const HookTable* hooks = Hooks())
        hooks->recordDraw(record);
}

} // namespace d3d7::detail
