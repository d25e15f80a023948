/*
 * Keeps the render system's lights in a slot table and reuses freed slots. CreateLight takes a
 * free slot or appends a new one, and DeleteLight frees it. usedSlots lists the slots that hold
 * live lights, so Update, SetLighting and the destructor touch only those.
 */
#include "engine/render/LightManager.h"

#include "engine/core/MessageManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace OrvaneEngine
{

LightManager::LightManager(MessageManager* log_, RenderSystem* renderSystem_) : log(log_), renderSystem(renderSystem_)
{
}

LightManager::~LightManager()
{
    freeSlots.clear();
    for (const std::uint32_t slot : usedSlots)
        delete lights[slot];
}

void LightManager::Update()
{
    renderSystem->SetAmbientColor(ambientColor);
    for (const std::uint32_t slot : usedSlots)
        lights[slot]->Refresh();
}

void LightManager::SetLighting(bool on)
{
    // forceStates makes the state be written and applied even when it already matches.
    if (renderSystem->forceStates || renderSystem->lighting != on)
    {
        renderSystem->lighting = on;
        renderSystem->UpdateLighting();
    }
    // Lost lights are restored only when lighting is turned on, and the flag is cleared once every
    // used slot's light has been restored.
    if (on && renderSystem->lightsLost)
    {
        for (const std::uint32_t slot : usedSlots)
            lights[slot]->Restore();
        renderSystem->lightsLost = false;
    }
}

Light* LightManager::CreateLight()
{
    std::uint32_t slot = static_cast<std::uint32_t>(lights.size());
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Light* light = renderSystem->CreateLight(slot);
    // A slot taken from freeSlots is below lights.size() and goes back; a fresh index equal to the
    // size was never added, so nothing is kept.
    if (!light)
    {
        // Nothing to hold: give the slot back.
        if (slot < lights.size())
            freeSlots.push_back(slot);
        return nullptr;
    }
    usedSlots.push_back(slot);
    if (slot == lights.size())
        lights.push_back(light);
    else
        lights[slot] = light;
    return light;
}

void LightManager::DeleteLight(Light* light)
{
    if (!light)
        return;
    // A linear search compares pointers, so a light that was already deleted or was never made
    // here is not found.
    const auto it =
        std::find_if(usedSlots.begin(), usedSlots.end(), [&](std::uint32_t slot) { return lights[slot] == light; });
    if (it == usedSlots.end())
    {
        log->Error("LightManager::DeleteLight: the light was not made by this manager");
        return;
    }
    const std::uint32_t slot = *it;
    delete light;
    lights[slot] = nullptr;
    freeSlots.push_back(slot);
    usedSlots.erase(it);
}

Light* LightManager::GetLight(std::uint32_t slot) const
{
    // An out-of-range slot gives null, and so does a freed slot, because DeleteLight nulls its
    // entry.
    return slot < lights.size() ? lights[slot] : nullptr;
}

} // namespace OrvaneEngine
