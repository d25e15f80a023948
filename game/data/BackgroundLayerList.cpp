/*
 * Reads the menu background's layer list from a text file and turns layer names into asset paths.
 * Load opens the fixed file and passes it to Read. Read takes a count first and then four values
 * per layer, failing on a count out of range or a list that ends early. ModelPath and
 * ParticleSystemPath build relative paths from a layer's names.
 */
#include "game/data/BackgroundLayerList.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringFunctions.h"

#include <memory>
#include <utility>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// The text reader answers 0 for a value that is not there; a list cut short
// must fail instead of making layers out of nothing.
std::string NextWord(FileTextual& file, const std::string& fileName)
{
    std::string word;
    if (!file.GetString(word, false))
        throw FileError("Background layer list " + fileName + " ends before its last layer");
    return word;
}

std::int32_t NextInt(FileTextual& file, const std::string& fileName)
{
    // Base 10; a word that is not a number is converted however StringToInt handles it.
    return StringToInt(NextWord(file, fileName), 10);
}

} // namespace

bool BackgroundLayerList::Layer::HasParticleSystem() const
{
    // The comparison ignores case, so "_NONE_" also means no particle system.
    return ToLower(particleSystemName) != "_none_";
}

std::vector<BackgroundLayerList::Layer> BackgroundLayerList::Read(FileTextual& file, const std::string& fileName)
{
    const std::int32_t count = NextInt(file, fileName);
    // The count is checked before the reserve below, so a damaged count cannot request a huge
    // allocation.
    if (count < 0 || count > MostLayers)
        throw FileError("Background layer list " + fileName + " names " + IntToString(count, 0) +
                        " layers; a list holds 0 to " + IntToString(MostLayers, 0));

    std::vector<Layer> layers;
    layers.reserve(static_cast<std::size_t>(count));
    // Each layer reads four values in order: model name, particle system name, build flag and
    // stage. For example, "rock _none_ 1 2" gives a layer "rock" with no particles, built by the
    // background and revealed at stage 2.
    for (std::int32_t i = 0; i < count; ++i)
    {
        Layer layer;
        layer.index = static_cast<std::uint32_t>(i);
        layer.modelName = NextWord(file, fileName);
        layer.particleSystemName = NextWord(file, fileName);
        // Any nonzero value counts as true, not only 1.
        layer.builtByBackground = NextInt(file, fileName) != 0;
        layer.stage = NextInt(file, fileName);
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::vector<BackgroundLayerList::Layer> BackgroundLayerList::Load(FileManager& files)
{
    // The file is opened as ANSI text, and Read's error messages name FileName.
    const std::unique_ptr<FileTextual> file = files.OpenTextual(FileName, false, FileTextual::EncodingAnsi);
    return Read(*file, FileName);
}

std::string BackgroundLayerList::ModelPath(const Layer& layer)
{
    return "ui\\menus\\background\\models\\" + layer.modelName + ".mlf";
}

std::string BackgroundLayerList::ParticleSystemPath(const Layer& layer)
{
    return "ui\\menus\\background\\particles\\" + layer.particleSystemName + ".psf";
}

} // namespace Mirabel
