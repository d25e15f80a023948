/*
 * Declares the recording render system: construction sets the device limits, the overrides of the
 * engine's factory and update methods fill the public calls and materials lists, and tests read
 * them back through Count or directly, then reset them with ClearCalls.
 */
#pragma once

// A render system without a device: the buffer factories make ordinary
// buffers in memory, cameras and lights are the device-independent ones,
// textures hold no picture, and every update operation of the state cache is
// recorded instead of sent. Free of the test framework, so fuzz targets can
// link it too.

#include "engine/render/RenderSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvellan::test
{

// Subclasses may override the virtual update methods again, as one that only counts draws does;
// Record stays private, so they cannot add entries to calls through it.
class RecordingRenderSystem : public OrvaneEngine::RenderSystem
{
public:
    // Marks updates that belong to no texture stage; all bits set, far above the two stages the
    // constructor gives by default.
    static constexpr std::uint32_t NoStage = 0xFFFFFFFFu;

    // One recorded update, kept in call order within calls.
    struct Call
    {
        // The method name as passed to Record, for example "UpdateZWrite".
        std::string name;
        // The texture stage for per-stage updates, NoStage for the rest.
        std::uint32_t stage;
    };

    // The arguments of one SetMaterial call.
    struct Material
    {
        OrvaneEngine::Color ambient;
        OrvaneEngine::Color diffuse;
        OrvaneEngine::Color specular;
        OrvaneEngine::Color emissive;
        // The specular power exactly as passed, with no range check.
        float power;
    };

    // textureStageCount and maxAnisotropy stand for the device's limits.
    RecordingRenderSystem(OrvaneEngine::MessageManager* log, OrvaneEngine::Config* config,
                          std::uint32_t textureStages = 2, std::uint32_t maxAnisotropy = 8,
                          OrvaneEngine::Window* window = nullptr, bool stencilBuffer = false,
                          bool allowLargeWindow = false);

    // How many update calls of that name (and, when given, that stage) were recorded.
    std::size_t Count(const std::string& name) const;
    std::size_t Count(const std::string& name, std::uint32_t stage) const;
    // Empties calls and materials, so a test can look only at the updates of the step that
    // follows.
    void ClearCalls();

    // Public so tests can check the order of updates; within this class only Record appends and
    // only ClearCalls empties it.
    std::vector<Call> calls;
    // One entry per SetMaterial call, in step with the SetMaterial entries of calls.
    std::vector<Material> materials;

    // Returns a new object by raw pointer, unlike the buffer and texture factories, which return
    // unique_ptr.
    OrvaneEngine::Camera* CreateCamera(std::uint32_t value) override;
    std::unique_ptr<OrvaneEngine::VertexBuffer> CreateVertexBuffer(std::uint32_t usage, bool coloured,
                                                                   std::uint32_t vertexCount) override;
    std::unique_ptr<OrvaneEngine::VertexBuffer> CreateVertexBufferFrom(
        std::uint32_t usage, bool coloured, const OrvaneEngine::VertexBuffer* source) override;
    std::unique_ptr<OrvaneEngine::VertexBuffer> CloneVertexBuffer(const OrvaneEngine::VertexBuffer* source) override;
    std::unique_ptr<OrvaneEngine::IndexBuffer> CreateIndexBuffer(std::uint32_t usage,
                                                                 std::uint32_t indexCount) override;
    std::unique_ptr<OrvaneEngine::IndexBuffer> CreateIndexBufferFrom(std::uint32_t usage,
                                                                     const OrvaneEngine::IndexBuffer* source) override;
    std::unique_ptr<OrvaneEngine::IndexBuffer> CloneIndexBuffer(const OrvaneEngine::IndexBuffer* source) override;
    std::unique_ptr<OrvaneEngine::Texture2D> CreateTexture(OrvaneEngine::TextureManager* textureManager,
                                                           const std::string& key, OrvaneEngine::Image* diffuse,
                                                           OrvaneEngine::Image* opacity, bool mipMapped) override;
    OrvaneEngine::Light* CreateLight(std::uint32_t deviceLightIndex) override;
    void CaptureScreen(OrvaneEngine::Image& image) override;
    void SetMaterial(const OrvaneEngine::Color& ambient, const OrvaneEngine::Color& diffuse,
                     const OrvaneEngine::Color& specular, const OrvaneEngine::Color& emissive, float power) override;
    void UpdateProjectionMatrix() override;
    void UpdateViewMatrix() override;
    void UpdateWorldMatrix() override;
    void UpdateAmbientColor() override;
    void UpdateAlphaBlend() override;
    void UpdateBlend() override;
    // The per-stage updates record their stage; all the others record NoStage.
    void UpdateTexture(std::uint32_t stage) override;
    void UpdateMaxTextureAnisotropy(std::uint32_t stage) override;
    void UpdateTextureFilter(std::uint32_t stage) override;
    void UpdateTextureAdressU(std::uint32_t stage) override;
    void UpdateTextureAdressV(std::uint32_t stage) override;
    void UpdateTextureMatrix(std::uint32_t stage) override;
    void UpdateCullMode() override;
    void UpdateLighting() override;
    void UpdateNormalizeNormals() override;
    void UpdateZ() override;
    void UpdateZWrite() override;
    void UpdateStencil() override;

private:
    // stage defaults to NoStage for the updates that have none.
    void Record(const char* name, std::uint32_t stage = NoStage);
};

} // namespace corvellan::test
