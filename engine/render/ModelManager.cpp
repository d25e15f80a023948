/*
 * Owns the registered models and draws them each frame. Models made through CreateModel, LoadModel
 * and CloneModel enter the registry, and Render reads them through models. The Resource variants
 * return unregistered models for the caller to own. Render updates and culls every model, collects
 * those with primitives to draw, sorts them and draws them between BeginScene and EndScene;
 * Present then swaps buffers.
 */
#include "engine/render/ModelManager.h"

#include "engine/core/Error.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{
namespace
{

// 0 opaque, 1 blended, 2 neither; opaque wins when both bits are set, as in Model::SetFlags.
std::uint32_t Rank(const Model* model)
{
    if (model->GetFlags() & Model::FlagOpaque)
        return 0;
    if (model->GetFlags() & Model::FlagBlended)
        return 1;
    return 2;
}

// A NaN depth counts as 0, so comparisons stay consistent and the sort keeps a strict weak order.
float Key(const Model* model)
{
    return std::isnan(model->depth) ? 0.0f : model->depth;
}

} // namespace

// Puts opaque models first in ascending depth, then blended ones in descending depth, then all
// others; opaque models at depths 5 and 8 come 5 first, blended ones come 8 first.
bool CompareModels(const Model* a, const Model* b)
{
    const std::uint32_t rankA = Rank(a);
    const std::uint32_t rankB = Rank(b);
    if (rankA != rankB)
        return rankA < rankB;
    if (rankA == 0)
        return Key(a) < Key(b);
    if (rankA == 1)
        return Key(a) > Key(b);
    // Models of neither kind compare equal, so the sort decides their relative order.
    return false;
}

ModelManager::ModelManager(MessageManager* log_, FileManager* files_, TimerManager* timers_,
                           RenderSystem* renderSystem_, CameraManager* cameraManager_, LightManager* lightManager_,
                           ShaderManager* shaderManager_)
    : log(log_), files(files_), timers(timers_), renderSystem(renderSystem_), cameraManager(cameraManager_),
      lightManager(lightManager_), shaderManager(shaderManager_), models(registry.GetObjects())
{
}

ModelManager::~ModelManager()
{
    renderList.clear();
    renderList.shrink_to_fit();
    // The registry deletes every registered model as it goes.
}

void ModelManager::Render()
{
    // The counters are reset even when the render system is not ready, so a skipped frame reports
    // zero.
    triangles = 0;
    trianglesDrawn = 0;
    visibleModels = 0;
    drawnModels = 0;
    if (!renderSystem->ready)
        return;

    renderList.clear();
    // Reserving up front keeps push_back from reallocating while the list is built.
    if (renderList.capacity() < models.size())
    {
        renderList.reserve(models.size());
    }
    for (Model* model : models)
    {
        if (model == nullptr)
            continue;
        // Update runs for invisible models too, so their animation still advances; with culling
        // on, it zeroes the primitives to draw for a model outside the camera frustum.
        model->Update(true);
        if ((model->GetFlags() & Model::FlagVisible) == 0)
            continue;
        triangles += model->GetPrimitiveCount();
        trianglesDrawn += model->GetPrimitivesToDraw();
        ++visibleModels;
        // A visible but culled model counts toward triangles and visibleModels, yet it is not
        // drawn.
        if (model->GetPrimitivesToDraw() != 0)
        {
            ++drawnModels;
            renderList.push_back(model);
        }
    }
    sorter.Sort(renderList);

    renderSystem->BeginScene();
    for (Model* model : renderList)
        model->Render();
    renderSystem->EndScene();
}

void ModelManager::Present()
{
    if (renderSystem->ready)
        renderSystem->SwapBuffers();
}

Model* ModelManager::CreateModel(std::uint32_t flags, std::uint32_t vertexCount, std::uint32_t indexCount,
                                 std::uint32_t frameCount, const ShaderDescriptor* descriptor, Camera* camera)
{
    Model* model = new Model(log, files, timers, renderSystem, cameraManager, lightManager, shaderManager, flags,
                             vertexCount, indexCount, frameCount, descriptor, camera);
    registry.Add(model);
    return model;
}

Model* ModelManager::CreateBoxModelResource(const Vector3& a, const Vector3& b, const ShaderDescriptor* descriptor,
                                            Camera* camera, std::uint32_t flags)
{
    // The model is not registered, so the caller owns it.
    return new Model(log, files, timers, renderSystem, cameraManager, lightManager, shaderManager, a, b, descriptor,
                     camera, flags);
}

Model* ModelManager::LoadModel(const std::string& fileName, Camera* camera, std::uint32_t flags)
{
    Model* model = LoadModelResource(fileName, camera, flags);
    registry.Add(model);
    return model;
}

Model* ModelManager::LoadModelResource(const std::string& fileName, Camera* camera, std::uint32_t flags)
{
    try
    {
        return new Model(log, files, timers, renderSystem, cameraManager, lightManager, shaderManager, fileName, camera,
                         flags);
    }
    catch (const Error&)
    {
        // The file constructor has logged it; missing data never stops the drawing.
    }
    // A model whose file fails to load becomes a two-unit box under the file's name, so it still
    // draws.
    Model* box =
        CreateBoxModelResource(Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f), nullptr, camera, flags);
    box->SetName(fileName);
    return box;
}

Model* ModelManager::CloneModel(const Model* source, Camera* camera, std::uint32_t flags)
{
    Model* model = CloneModelResource(source, camera, flags);
    registry.Add(model);
    return model;
}

Model* ModelManager::CloneModelResource(const Model* source, Camera* camera, std::uint32_t flags)
{
    return new Model(*source, camera, flags);
}

void ModelManager::ReleaseModel(Model* model)
{
    // Only a model the registry held is deleted, so a second release, or a release of an
    // unregistered resource model, deletes nothing.
    if (registry.Remove(model))
        delete model;
}

} // namespace OrvaneEngine
