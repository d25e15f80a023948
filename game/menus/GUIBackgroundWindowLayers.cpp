// The menu background's landscape: its thematic layers from the layer list
// and from the game data, those that later stages reveal, and the emitters
// that follow their models.
#include "game/menus/BackgroundWindowParts.h"
#include "game/menus/GUIBackgroundWindow.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderUser.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/data/BackgroundLayerList.h"
#include "game/data/GameData.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using background::SetAlpha;
using background::Show;
using background::ShownColoured;
using menus::Animation;
using menus::Origin;
using menus::UnitSize;

} // namespace

// Animated layer models loop and start after a random delay, so the layers begin at different
// times. A model with no animation is left still.
void GUIBackgroundWindow::StartLayerAnimation(Model* model) const
{
    AnimationControl* animation = Animation(model);
    if (animation == nullptr)
        return;
    animation->repeat = true;
    animation->StartAfterRandomDelay();
    animation->Play();
}

void GUIBackgroundWindow::MakeBlended(GUIWindow* window) const
{
    ShaderUser* shader = window->GetShaderUser();
    if (shader == nullptr)
        return;
    shader->SetFlags(1);
    shader->SetBlendFactor(0, 4);
    shader->SetBlendFactor(1, 5);
}

// The particle system's model takes the window's depth as a fixed depth, so its particles draw at
// the layer's depth.
void GUIBackgroundWindow::AttachParticleSystem(ParticleSystem* system, const GUIWindow* window) const
{
    system->looping = 1;
    system->emitting = 1;
    if (Model* model = system->GetModel())
    {
        model->SetFlags(Model::FlagFixedDepth);
        model->depth = window->depth;
    }
}

void GUIBackgroundWindow::BuildFileLayers()
{
    // Only entries marked builtByBackground are built here. Each one's level is its index plus
    // one, so index 0 draws at level 1.
    const std::vector<BackgroundLayerList::Layer> layers = BackgroundLayerList::Load(*fileManager);
    for (const BackgroundLayerList::Layer& entry : layers)
    {
        if (!entry.builtByBackground)
            continue;
        Layer layer;
        if (!entry.HasParticleSystem())
        {
            layer.window = guiManager->CreateWindowFromFile(ShownColoured, Origin, UnitSize,
                                                            BackgroundLayerList::ModelPath(entry), layerContainer);
            MakeBlended(layer.window);
            layer.window->SetLevel(static_cast<std::int32_t>(entry.index) + 1);
            StartLayerAnimation(layer.window->model);
        }
        else
        {
            // With a particle system the window stays empty. The model is loaded separately and
            // only gives MoveEmitters a position for the emitter.
            layer.window = guiManager->CreateWindow(ShownColoured, Origin, UnitSize, nullptr, layerContainer);
            layer.window->SetLevel(static_cast<std::int32_t>(entry.index) + 1);
            // Kept before its files are loaded: a particle system that fails
            // to load must not leave the model loaded before it unowned.
            permanentLayers.push_back(layer);
            Layer& kept = permanentLayers.back();
            kept.model = modelManager->LoadModelResource(BackgroundLayerList::ModelPath(entry));
            kept.particleSystem = particleSystemManager->LoadParticleSystem(
                BackgroundLayerList::ParticleSystemPath(entry), guiManager->GetCamera());
            AttachParticleSystem(kept.particleSystem, kept.window);
            kept.particleSystem->SetVisible(true);
            StartLayerAnimation(kept.model);
            continue;
        }
        permanentLayers.push_back(layer);
    }
    // An empty list is a file error, because IsLandscapeShown and the foreground's level both read
    // permanentLayers.back().
    if (permanentLayers.empty())
        throw FileError("Background have no thematic layers");
    // Puts the foreground container one level above the last file layer; for example, a last layer
    // at level 5 gives level 6.
    foregroundContainer->SetLevel(permanentLayers.back().window->level + 1);
}

bool GUIBackgroundWindow::IsReached(const Layer& layer) const
{
    // A threshold of 0 is reached from the start. For example, reachedStages 2 reaches thresholds
    // 0, 1 and 2.
    return layer.threshold <= reachedStages;
}

bool GUIBackgroundWindow::IsLandscapeShown() const
{
    // The last permanent layer stands for the whole landscape. BuildFileLayers throws rather than
    // leave the list empty.
    return permanentLayers.back().window->visible;
}

void GUIBackgroundWindow::ShowReachedLayers()
{
    for (const Layer& layer : permanentLayers)
    {
        Show(layer.window);
        if (layer.particleSystem != nullptr)
            layer.particleSystem->SetVisible(true);
    }
    if (IsUnicornShown())
        Show(unicornWindow);
    for (const Layer& layer : stagedLayers)
        if (IsReached(layer))
        {
            Show(layer.window);
            if (layer.particleSystem != nullptr)
                layer.particleSystem->SetVisible(true);
        }
}

void GUIBackgroundWindow::UpdateReachedStages()
{
    // With no profile, no stage beyond 0 is reached.
    const GameFramework::ProfileBase* profile = profileManager->currentProfile;
    if (profile == nullptr)
    {
        reachedStages = 0;
        return;
    }
    // The count is the profile's next stage, plus one when it stands at the last level with the
    // end reached. For example, next stage 3 at the last level with the end reached gives 4.
    reachedStages = profile->nextStage;
    const bool atReachedLevel =
        profile->nextStage == profile->GetReachedStage() && profile->nextLevel == profile->GetReachedLevel();
    if (levelManager->IsLastLevel(profile->nextStage, profile->nextLevel) && atReachedLevel && profile->GetReachedEnd())
        ++reachedStages;
}

void GUIBackgroundWindow::BuildResourceLayers()
{
    // The four lists are read in step up to the shortest one, so any extra entries in a longer
    // list are ignored.
    const std::size_t count =
        std::min({gameData->backgroundLayerModels.size(), gameData->backgroundLayerParticleSystems.size(),
                  gameData->backgroundLayerIndices.size(), gameData->backgroundLayerStages.size()});
    // Stays -1 when there are no entries, and then the foreground level set by BuildFileLayers is
    // kept.
    std::int32_t highest = -1;
    for (std::size_t j = 0; j < count; ++j)
    {
        const Model* source = gameData->backgroundLayerModels[j];
        const ParticleSystem* sourceSystem = gameData->backgroundLayerParticleSystems[j];
        const auto index = static_cast<std::int32_t>(gameData->backgroundLayerIndices[j]);
        Layer layer;
        if (sourceSystem != nullptr)
        {
            layer.window = guiManager->CreateWindow(ShownColoured, Origin, UnitSize, nullptr, layerContainer);
            layer.window->SetLevel(index + 1);
            layer.model = modelManager->CloneModelResource(source);
            layer.particleSystem = particleSystemManager->CloneParticleSystem(sourceSystem);
            StartLayerAnimation(layer.model);
            AttachParticleSystem(layer.particleSystem, layer.window);
            SetAlpha(layer.particleSystem, 0.0f);
        }
        else
        {
            layer.window = guiManager->CreateWindow(ShownColoured, Origin, UnitSize, source, layerContainer);
            MakeBlended(layer.window);
            StartLayerAnimation(layer.window->model);
            SetAlpha(layer.window, 0.0f);
            layer.window->SetLevel(index + 1);
        }
        highest = std::max(highest, index);
        // The match is case-insensitive. The first layer whose model name contains "unicorn"
        // becomes unicornWindow, and any later match is treated as an ordinary layer.
        std::string name = source != nullptr ? source->GetName() : std::string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::int32_t stage = gameData->backgroundLayerStages[j];
        if (name.find("unicorn") != std::string::npos && unicornWindow == nullptr)
        {
            unicornWindow = layer.window;
            // The unicorn keeps only its window. Any cloned model and particle system are let go
            // at once.
            delete layer.model;
            particleSystemManager->DeleteParticleSystem(layer.particleSystem);
        }
        else if (stage != 0)
        {
            // A negative stage gives threshold 0, which is reached from the start.
            layer.threshold = static_cast<std::uint32_t>(std::max(stage, 0));
            stagedLayers.push_back(layer);
        }
        else
            permanentLayers.push_back(layer);
    }
    // Replaces the foreground level set by BuildFileLayers whenever at least one entry was built.
    if (highest >= 0)
        foregroundContainer->SetLevel(highest + 1);
}

void GUIBackgroundWindow::LowerLayerTo(const Layer& layer, float alpha) const
{
    SetAlpha(layer.window, alpha);
    SetAlpha(layer.particleSystem, alpha);
}

void GUIBackgroundWindow::MoveEmitters()
{
    for (const std::vector<Layer>* layers : {&permanentLayers, &stagedLayers})
        for (const Layer& layer : *layers)
        {
            // Only visible layers with both a model and a particle system are moved. The model is
            // updated, and its bounding centre becomes the emitter's place.
            if (layer.particleSystem == nullptr || layer.model == nullptr || !layer.particleSystem->IsVisible())
                continue;
            layer.model->Update(false);
            const Vector3 centre = layer.model->boundingVolume.center;
            ParticleSystem& system = *layer.particleSystem;
            // Kind 1 recentres the emitter box and keeps its size. For example, a box from (0,0,0)
            // to (2,4,2) around the centre (5,5,5) becomes (4,3,4) to (6,7,6). Every other kind
            // takes the centre as a single point.
            if (system.emitterKind == 1)
            {
                const Vector3 half = (system.emitterBox.localMax - system.emitterBox.localMin) * 0.5f;
                system.emitterBox.SetBox(centre - half, centre + half);
            }
            else
                system.emitterPosition = centre;
        }
}

} // namespace Mirabel
