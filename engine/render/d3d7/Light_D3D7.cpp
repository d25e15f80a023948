/*
 * Sends an engine light to the Direct3D 7 device at the light's index. The light reaches the
 * device through the address of the render system's device field, so once Reset replaces that
 * device the same light talks to the new one, and while the field is null nothing is sent. Refresh
 * either only switches the light off or fills a device light from its type and switches it on, and
 * the destructor switches it off.
 */
#include "engine/render/d3d7/Light_D3D7.h"

#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/DeviceTypes.h"
#include "platform/d3d7/IDirect3DDevice7.h"

namespace OrvaneEngine
{
namespace
{

d3d7::D3DCOLORVALUE DeviceColorValue(const Color& color)
{
    return d3d7::D3DCOLORVALUE{color.r, color.g, color.b, color.a};
}

d3d7::D3DVECTOR DeviceVector(const Vector3& vector)
{
    return d3d7::D3DVECTOR{vector.x, vector.y, vector.z};
}

} // namespace

// Keeping the address of d3dDevice instead of its value keeps the light usable across a device
// rebuild.
Light_D3D7::Light_D3D7(MessageManager* log_, RenderSystem_D3D7* renderSystem_, std::uint32_t index_)
    : Light(log_, index_), renderSystem(renderSystem_), device(&renderSystem_->d3dDevice)
{
}

Light_D3D7::~Light_D3D7()
{
    DisableLight();
}

void Light_D3D7::DisableLight()
{
    if (*device)
        renderSystem->CheckResult("Light_D3D7::DisableLight", (*device)->LightEnable(index, false));
}

void Light_D3D7::Refresh()
{
    // A disabled light is only switched off; none of its colours, position or attenuation reach
    // the device.
    if (!enabled)
    {
        DisableLight();
        return;
    }
    if (!*device)
        return;
    d3d7::D3DLIGHT7 light;
    light.diffuse = DeviceColorValue(diffuseColor);
    light.specular = DeviceColorValue(specularColor);
    light.ambient = DeviceColorValue(ambientColor);
    light.range = range;
    switch (type)
    {
    // A directional light has no position and no attenuation, so only its direction is sent.
    case Directional:
        light.type = d3d7::D3DLIGHT_DIRECTIONAL;
        light.direction = DeviceVector(direction);
        break;
    case Spot:
        light.type = d3d7::D3DLIGHT_SPOT;
        light.position = DeviceVector(position);
        light.direction = DeviceVector(direction);
        light.attenuation0 = constantAttenuation;
        light.attenuation1 = linearAttenuation;
        light.attenuation2 = quadraticAttenuation;
        light.theta = innerConeAngle;
        light.phi = outerConeAngle;
        light.falloff = 1.0f;
        break;
    case Point:
        light.type = d3d7::D3DLIGHT_POINT;
        light.position = DeviceVector(position);
        light.attenuation0 = constantAttenuation;
        light.attenuation1 = linearAttenuation;
        light.attenuation2 = quadraticAttenuation;
        break;
    default:
        // Left without a type: the device refuses it, and the check reports that.
        break;
    }
    renderSystem->CheckResult("Light_D3D7::Refresh", (*device)->SetLight(index, &light));
    renderSystem->CheckResult("Light_D3D7::Refresh", (*device)->LightEnable(index, true));
}

} // namespace OrvaneEngine
