/*
 * Owns the cameras made through the render system and keeps them in a slot table whose freed slots
 * are reused. It also remembers which camera was last applied, so a repeated SetCamera does
 * nothing. The constructor makes a default camera of type 0, which DeleteCamera refuses and only
 * the destructor frees. Update reads the viewport from the window, gives every live camera its
 * aspect ratio and forgets the applied camera. Unproject uses that viewport to map screen points
 * back into the world.
 */
#include "engine/render/CameraManager.h"

#include "engine/core/MessageManager.h"
#include "engine/core/Vector4.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <string>

namespace OrvaneEngine
{
namespace
{

// The position FindUsed returns for a camera that is not in use.
constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

} // namespace

CameraManager::CameraManager(MessageManager* log_, Window* window_, RenderSystem* renderSystem_)
    : log(log_), window(window_), renderSystem(renderSystem_)
{
    defaultCamera = CreateCamera(0);
}

CameraManager::~CameraManager()
{
    // The default camera is removed first, and the loop then deletes whichever cameras are still
    // listed as used.
    const std::size_t position = FindUsed(defaultCamera);
    if (position != NotFound)
        Remove(position);
    defaultCamera = nullptr;
    freeSlots.clear();
    for (const std::uint32_t slot : usedSlots)
        delete cameras[slot];
}

Camera* CameraManager::CreateCamera(std::uint32_t type)
{
    // The most recently freed slot is reused first; with none free, the camera goes into a new
    // slot at the end.
    std::uint32_t slot = static_cast<std::uint32_t>(cameras.size());
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Camera* camera = renderSystem->CreateCamera(type);
    usedSlots.push_back(slot);
    if (slot == cameras.size())
        cameras.push_back(camera);
    else
        cameras[slot] = camera;
    return camera;
}

void CameraManager::DeleteCamera(Camera* camera)
{
    if (!camera)
        return;
    if (camera == defaultCamera)
    {
        log->Error("CameraManager::DeleteCamera: the default camera is deleted with the manager only");
        return;
    }
    const std::size_t position = FindUsed(camera);
    if (position == NotFound)
    {
        log->Error("CameraManager::DeleteCamera: the camera was not made by this manager");
        return;
    }
    Remove(position);
}

void CameraManager::Remove(std::size_t usedPosition)
{
    const std::uint32_t slot = usedSlots[usedPosition];
    Camera* camera = cameras[slot];
    // A later camera may be allocated at the same address; it must still be applied.
    if (camera == currentCamera)
        currentCamera = nullptr;
    delete camera;
    // The slot is cleared so GetCamera returns null for it until CreateCamera reuses it.
    cameras[slot] = nullptr;
    freeSlots.push_back(slot);
    // Erasing keeps the order of the remaining entries, so Update visits cameras in the order
    // their slots were taken.
    usedSlots.erase(usedSlots.begin() + static_cast<std::ptrdiff_t>(usedPosition));
}

std::size_t CameraManager::FindUsed(const Camera* camera) const
{
    if (!camera)
        return NotFound;
    for (std::size_t i = 0; i < usedSlots.size(); ++i)
    {
        if (cameras[usedSlots[i]] == camera)
            return i;
    }
    return NotFound;
}

// Indexes by slot, not by position in usedSlots; a freed slot gives null, and so does one past the
// end.
Camera* CameraManager::GetCamera(std::uint32_t slot) const
{
    return slot < cameras.size() ? cameras[slot] : nullptr;
}

void CameraManager::Update()
{
    if (window)
    {
        // The viewport covers the whole window; with no window the previous values stay.
        viewportX = 0;
        viewportY = 0;
        viewportWidth = window->width;
        viewportHeight = window->height;
    }
    // A zero height gives aspect 0 instead of a division by zero; 1280 by 720 gives about 1.78.
    const float aspect =
        viewportHeight != 0 ? static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight) : 0.0f;
    for (const std::uint32_t slot : usedSlots)
    {
        if (cameras[slot])
            cameras[slot]->Update(aspect);
    }
    // Forgetting the applied camera makes the next SetCamera apply again, even for the same
    // camera.
    currentCamera = nullptr;
}

void CameraManager::SetCamera(Camera* camera, bool zBiased)
{
    // Applying is skipped only when both the camera and the z-bias choice match what was last
    // applied.
    if (!camera || (camera == currentCamera && zBiased == currentZBiased))
        return;
    currentCamera = camera;
    currentZBiased = zBiased;
    if (zBiased)
        camera->ApplyZBiased();
    else
        camera->Apply();
}

void CameraManager::Unproject(Vector3& out, const Camera* camera, const Vector3& screen) const
{
    out = Vector3(0.0f, 0.0f, 0.0f);
    if (!camera || viewportWidth == 0 || viewportHeight == 0)
        return;
    // View times projection is inverted and transposed before Transform, so the clip-space point
    // built below maps back to world space.
    Matrix4 m = camera->view.Multiply(camera->projection);
    m.Invert();
    m.Transpose();
    // The screen point becomes normalized device coordinates from -1 to 1 relative to the
    // viewport, and depth 0..1 becomes -1..1: on an 800-wide viewport at x 0, screen x 400 gives
    // 0.
    const Vector4 ndc(2.0f * (screen.x - static_cast<float>(viewportX)) / static_cast<float>(viewportWidth) - 1.0f,
                      2.0f * (screen.y - static_cast<float>(viewportY)) / static_cast<float>(viewportHeight) - 1.0f,
                      2.0f * screen.z - 1.0f, 1.0f);
    const Vector4 q = m.Transform(ndc);
    // A w below 0.0001 in size leaves the output at the origin instead of dividing by it.
    if (std::fabs(q.w) >= 0.0001f)
        out = Vector3(q.x / q.w, q.y / q.w, q.z / q.w);
}

} // namespace OrvaneEngine
