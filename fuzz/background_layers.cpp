// The menu background's layer list on hostile bytes, from the reader to the
// built layers. The input is up to three parts split at NUL bytes: the text
// of "background.ini", the title list and a level's colour file ("puzzle.ini").
// A missing title list is the data's two titles; a missing colour file is
// read from the layer list's bytes.
//
// The layer list must read as at most MostLayers layers, each with its names
// and place, or fail with a FileError. Then the menu background and the game
// resources are built from the same files on a headless engine: a list the
// reader refused must end the start-up with the reader's own text; a list
// the background builds no layer of, or a title count out of range, with
// theirs. A background that is built must hold exactly the list's own layers
// at their places, and the game resources exactly the others. The colour
// file is read as a level reads it and its colours filled into a picture.
// Anything else (another exception, a crash, a leak, a huge reservation) is
// a fault.
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Image.h"
#include "game/data/BackgroundLayerList.h"
#include "game/data/GameData.h"
#include "game/data/GameLogicData.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "tests/support/MenuHarness.h"
#include "tests/support/ScopedEnvironment.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace OrvaneEngine;
using Mirabel::BackgroundLayerList;

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::unique_ptr<FileTextual> TextOf(const std::string& bytes)
{
    auto file = std::make_unique<FileBinary>("fuzz", false, false, true, static_cast<std::uint32_t>(bytes.size()),
                                             reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return std::make_unique<FileTextual>(std::move(file), false, FileTextual::EncodingAnsi);
}

// The reader alone: the layers, or the text of its FileError.
std::optional<std::vector<BackgroundLayerList::Layer>> ReadLayers(const std::string& bytes, std::string& error)
{
    try
    {
        auto layers = BackgroundLayerList::Read(*TextOf(bytes), BackgroundLayerList::FileName);
        if (layers.size() > static_cast<std::size_t>(BackgroundLayerList::MostLayers))
            Fault("a layer list of more layers than a list holds passed");
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            if (layers[i].index != i || layers[i].modelName.empty() || layers[i].particleSystemName.empty())
                Fault("a layer was read without its names or at the wrong place");
        }
        return layers;
    }
    catch (const FileError& caught)
    {
        error = caught.GetText();
        return std::nullopt;
    }
}

// The layers the background built must be the list's own, in list order at
// their levels; the game resources hold the others.
void CheckBuiltLayers(corvellan::test::MenuHarness& harness, const std::vector<BackgroundLayerList::Layer>& layers)
{
    const auto& built = harness.background->GetPermanentLayers();
    std::vector<std::uint32_t> others;
    std::size_t next = 0;
    for (const BackgroundLayerList::Layer& layer : layers)
    {
        if (!layer.builtByBackground)
        {
            others.push_back(layer.index);
            continue;
        }
        if (next == built.size() || built[next].window == nullptr ||
            built[next].window->level != static_cast<std::int32_t>(layer.index) + 1 ||
            (built[next].particleSystem != nullptr) != layer.HasParticleSystem())
            Fault("the background's own layers differ from the list");
        ++next;
    }
    if (next != built.size())
        Fault("the background built a layer the list does not give it");
    if (harness.background->GetTitleWindows().size() >
        static_cast<std::size_t>(Mirabel::GUIBackgroundWindow::MostTitles))
        Fault("more titles than a title list holds were built");
    if (harness.LoadGameData().backgroundLayerIndices != others)
        Fault("the game resources' layers differ from the list");
}

void BuildBackground(const std::string& list, const std::optional<std::string>& titles)
{
    static corvellan::test::ScopedEnvironment video{"SDL_VIDEODRIVER", "offscreen"};
    static corvellan::test::MenuHarness harness;
    static const bool written = harness.data.WriteDefault();
    if (!written || !harness.data.Bytes("ui\\menus\\background\\background.ini", list) ||
        !(titles ? harness.data.Bytes("ui\\menus\\models\\background\\title_en.ini", *titles) : harness.data.Titles(2)))
        Fault("the data could not be written");

    std::string readerError;
    const auto layers = ReadLayers(list, readerError);
    bool anyBuilt = false;
    for (const BackgroundLayerList::Layer& layer : layers.value_or(std::vector<BackgroundLayerList::Layer>()))
        anyBuilt = anyBuilt || layer.builtByBackground;
    try
    {
        harness.Start();
        if (!layers || !anyBuilt)
            Fault("a background was built from a list it must refuse");
        CheckBuiltLayers(harness, *layers);
    }
    catch (const FatalError& error)
    {
        const std::string expected = !layers     ? readerError
                                     : !anyBuilt ? "Background have no thematic layers"
                                                 : "Title list is broken";
        if (error.GetText() != expected)
        {
            std::fprintf(stderr, "start-up ended with \"%s\", not \"%s\"\n", error.GetText().c_str(), expected.c_str());
            std::abort();
        }
    }
    harness.Stop();
}

void ReadColours(const std::string& bytes)
{
    const Mirabel::GameLogicData::Colors colors = Mirabel::GameLogicData::ReadColors(*TextOf(bytes));
    static MessageManager log{"Fuzz", false, false, "", ""};
    Image picture;
    picture.Create(&log, 2, 2, 32);
    for (const Color& color : {colors.board, colors.line, colors.tip})
    {
        if (color.a != 1.0f)
            Fault("a colour was read transparent");
        picture.Fill(color);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const std::string list = input.substr(0, first);
    std::optional<std::string> titles;
    if (first != std::string::npos)
        titles = input.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    BuildBackground(list, titles);
    ReadColours(second == std::string::npos ? list : input.substr(second + 1));
    return 0;
}
