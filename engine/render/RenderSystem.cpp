/*
 * Device-independent renderer behaviour: freeing the adapter tree, clamping the configured
 * anisotropy, checking the configured video mode against the current one, and cached state setters
 * that call their derived Update hook only when a value changes. SetDefaultStates raises
 * forceStates so that every setter pushes its value whatever the cache holds, bringing device and
 * cache into agreement. InitTextureStages must size the stage caches first, because each per-stage
 * setter ignores stages past them. BeginScene, EndScene, SwapBuffers and DrawIndexedPrimitive do
 * nothing at this level.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Config.h"
#include "engine/core/MathConstants.h"
#include "engine/render/AdapterInfo.h"
#include "engine/render/DeviceInfo.h"
#include "engine/render/ModeInfo.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{

RenderSystem::RenderSystem(MessageManager* log_, Config* config_, Window* window_, bool stencilBuffer_,
                           bool allowLargeWindow_)
    : log(log_), config(config_), window(window_), videoSettings(config_), stencilBuffer(stencilBuffer_),
      allowLargeWindow(allowLargeWindow_)
{
}

// Deletes the adapter tree the list owns: each device's modes before the device, and the devices
// before their adapter. adapter points into this tree and needs no delete of its own.
RenderSystem::~RenderSystem()
{
    for (AdapterInfo* each : adapters)
    {
        for (DeviceInfo* device : each->devices)
        {
            for (ModeInfo* mode : device->modes)
                delete mode;
            delete device;
        }
        delete each;
    }
    adapters.clear();
}

// Example: a setting of 16 with maxAnisotropy 8 becomes 8, and with maxAnisotropy 0 the lower
// bound still gives 1. The clamped value is written back to the settings.
void RenderSystem::Refresh()
{
    std::int32_t anisotropy = static_cast<std::int32_t>(videoSettings->textureAnisotropy);
    anisotropy = std::min(anisotropy, static_cast<std::int32_t>(maxAnisotropy));
    anisotropy = std::max(anisotropy, 1);
    const auto wanted = static_cast<std::uint32_t>(anisotropy);
    videoSettings->textureAnisotropy = wanted;
    // Each stage whose cached anisotropy differs, or every stage while forcing, gets the value and
    // then its hook.
    for (std::uint32_t stage = 0; stage < stageMaxAnisotropy.size(); ++stage)
    {
        if (forceStates || stageMaxAnisotropy[stage] != wanted)
        {
            stageMaxAnisotropy[stage] = wanted;
            UpdateMaxTextureAnisotropy(stage);
        }
    }
}

void RenderSystem::BeginScene()
{
}

void RenderSystem::EndScene()
{
}

void RenderSystem::SwapBuffers()
{
}

// Only ever raises resetNeeded, and Reset clears it. A missing adapter, device or mode asks for a
// reset, as does any difference from the configured mode in fullscreen, width, height or depth.
void RenderSystem::CheckVideoMode()
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    ParseVideoMode(videoSettings->videoMode, &width, &height, &depth);
    const DeviceInfo* device = adapter ? adapter->device : nullptr;
    if (!device || !device->mode)
    {
        resetNeeded = true;
        return;
    }
    if (device->fullscreen != videoSettings->fullscreen || device->mode->height != height ||
        device->mode->width != width || device->mode->depth != depth)
        resetNeeded = true;
}

// Bit 1 reports a finished device reset and bit 2 reloaded textures. Both may come in one call,
// and other bits are ignored.
void RenderSystem::Reset(std::uint32_t mask)
{
    if (mask & 1)
    {
        resetNeeded = false;
        ready = true;
    }
    if (mask & 2)
        reloadTextures = false;
}

void RenderSystem::DrawIndexedPrimitive(bool, IndexBuffer*, VertexBuffer*, std::uint32_t)
{
}

// Existing entries keep their cached values, and stages past count are dropped.
void RenderSystem::ResizeTextureStages(std::uint32_t count)
{
    stageTexture.resize(count, nullptr);
    stageMaxAnisotropy.resize(count, 0);
    stageFilter.resize(count, 0);
    stageAddressU.resize(count, 0);
    stageAddressV.resize(count, 0);
    stageTransform.resize(count, std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f});
}

void RenderSystem::InitTextureStages()
{
    // textureStageCount must be set from the device first, since it sizes the caches that
    // SetDefaultStates walks.
    ResizeTextureStages(textureStageCount);
    ready = true;
    SetDefaultStates();
}

void RenderSystem::SetDefaultStates()
{
    // SetMaterial has no cache, so it always reaches the device.
    SetMaterial(Color(0.6f, 0.6f, 0.6f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f),
                Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    // While this is set, every cached setter calls its hook even when the cache already holds the
    // value, so device and cache agree whatever either held before.
    forceStates = true;
    Matrix4 identity;
    Matrix4::Identity(identity);
    SetViewMatrix(identity);
    SetWorldMatrix(identity);
    SetAmbientColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    SetAlphaBlend(false);
    SetBlend(BlendZero, BlendZero);
    for (std::uint32_t stage = 0; stage < stageTexture.size(); ++stage)
    {
        SetTexture(stage, nullptr);
        // Starts at 1; Refresh later raises it to the configured, clamped value.
        SetMaxTextureAnisotropy(stage, 1);
        SetTextureFilter(stage, TextureFilterBilinear);
        SetTextureAdressU(stage, TextureAddressWrap);
        SetTextureAdressV(stage, TextureAddressWrap);
        SetTextureTransform(stage, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    SetCullMode(CullModeNone);
    SetLighting(false);
    SetNormalizeNormals(false);
    SetZ(false);
    SetZWrite(true);
    SetStencil(false);
    // Cleared last, so later calls again skip unchanged values.
    forceStates = false;
    lightsLost = false;
}

void RenderSystem::SetViewMatrix(const Matrix4& matrix)
{
    // Skips the hook when the cached matrix already equals the new one and nothing is being
    // forced.
    if (!forceStates && viewMatrix == matrix)
        return;
    viewMatrix = matrix;
    UpdateViewMatrix();
}

void RenderSystem::SetWorldMatrix(const Matrix4& matrix)
{
    if (!forceStates && worldMatrix == matrix)
        return;
    worldMatrix = matrix;
    UpdateWorldMatrix();
}

void RenderSystem::SetAmbientColor(const Color& color)
{
    // Written with Color's inequality operator: the hook is skipped when the colours are not
    // different.
    if (!forceStates && !(ambientColor != color))
        return;
    ambientColor = color;
    UpdateAmbientColor();
}

void RenderSystem::SetAlphaBlend(bool enable)
{
    if (!forceStates && alphaBlend == enable)
        return;
    alphaBlend = enable;
    UpdateAlphaBlend();
}

void RenderSystem::SetBlend(std::uint32_t source, std::uint32_t destination)
{
    if (!forceStates && sourceBlend == source && destinationBlend == destination)
        return;
    sourceBlend = source;
    destinationBlend = destination;
    UpdateBlend();
}

void RenderSystem::SetTexture(std::uint32_t stage, Texture2D* texture)
{
    if (stage >= stageTexture.size() || (!forceStates && stageTexture[stage] == texture))
        return;
    stageTexture[stage] = texture;
    UpdateTexture(stage);
}

void RenderSystem::SetMaxTextureAnisotropy(std::uint32_t stage, std::uint32_t anisotropy)
{
    if (stage >= stageMaxAnisotropy.size() || (!forceStates && stageMaxAnisotropy[stage] == anisotropy))
        return;
    stageMaxAnisotropy[stage] = anisotropy;
    UpdateMaxTextureAnisotropy(stage);
}

void RenderSystem::SetTextureFilter(std::uint32_t stage, std::uint32_t filter)
{
    if (stage >= stageFilter.size() || (!forceStates && stageFilter[stage] == filter))
        return;
    stageFilter[stage] = filter;
    UpdateTextureFilter(stage);
}

void RenderSystem::SetTextureAdressU(std::uint32_t stage, std::uint32_t address)
{
    if (stage >= stageAddressU.size() || (!forceStates && stageAddressU[stage] == address))
        return;
    stageAddressU[stage] = address;
    UpdateTextureAdressU(stage);
}

void RenderSystem::SetTextureAdressV(std::uint32_t stage, std::uint32_t address)
{
    if (stage >= stageAddressV.size() || (!forceStates && stageAddressV[stage] == address))
        return;
    stageAddressV[stage] = address;
    UpdateTextureAdressV(stage);
}

void RenderSystem::SetTextureTransform(std::uint32_t stage, float scaleU, float scaleV, float offsetU, float offsetV)
{
    // A stage past the cache is ignored even while forcing.
    if (stage >= stageTransform.size())
        return;
    const std::array<float, 4> wanted{scaleU, scaleV, offsetU, offsetV};
    std::array<float, 4>& cached = stageTransform[stage];
    bool same = true;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        same = same && std::fabs(cached[i] - wanted[i]) <= MathTolerance;
    if (!forceStates && same)
        return;
    // The cache takes the exact new values, not the old near-equal ones.
    cached = wanted;
    UpdateTextureMatrix(stage);
}

void RenderSystem::SetCullMode(std::uint32_t mode)
{
    if (!forceStates && cullMode == mode)
        return;
    cullMode = mode;
    UpdateCullMode();
}

void RenderSystem::SetLighting(bool enable)
{
    if (!forceStates && lighting == enable)
        return;
    lighting = enable;
    UpdateLighting();
}

void RenderSystem::SetNormalizeNormals(bool enable)
{
    if (!forceStates && normalizeNormals == enable)
        return;
    normalizeNormals = enable;
    UpdateNormalizeNormals();
}

void RenderSystem::SetZ(bool enable)
{
    if (!forceStates && zEnable == enable)
        return;
    zEnable = enable;
    UpdateZ();
}

void RenderSystem::SetZWrite(bool enable)
{
    if (!forceStates && zWrite == enable)
        return;
    zWrite = enable;
    UpdateZWrite();
}

void RenderSystem::SetStencil(bool enable)
{
    if (!forceStates && stencilEnable == enable)
        return;
    stencilEnable = enable;
    UpdateStencil();
}

} // namespace OrvaneEngine
