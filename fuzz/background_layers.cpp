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
// at their places, and the game resources exactly the others. The engine
// lives for the whole run: an input that leaves an object in it is a fault.
// The colour file is read as a level reads it and its colours filled into a
// picture. Anything else (another exception, a crash, a leak, a huge
// reservation) is a fault.
#include "content/formats/TitleListWriter.h"
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Image.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroupManager.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundManager.h"
#include "game/data/BackgroundLayerList.h"
#include "game/data/GameData.h"
#include "game/data/GameLogicData.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/menus/MenuHarness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace OrvaneEngine;
using corvellan::content::TitleListWriter;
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

// What the engine holds that a background or the game resources could leave
// behind in it.
struct EngineObjects
{
    std::uint32_t windows = 0;
    std::uint32_t models = 0;
    std::uint32_t particleSystems = 0;
    std::uint32_t spriteGroups = 0;
    std::uint32_t shaders = 0;
    std::uint32_t shaderUsers = 0;
    std::uint32_t textures = 0;
    std::uint32_t sounds = 0;

    bool operator==(const EngineObjects&) const = default;
};

EngineObjects CountEngineObjects(const Engine& engine)
{
    return {engine.guiManager->GetWindows().GetCount(),
            engine.modelManager->GetModelCount(),
            engine.particleSystemManager->GetParticleSystemCount(),
            engine.spriteGroupManager->GetSpriteGroupCount(),
            engine.shaderManager->GetShaderCount(),
            engine.shaderManager->GetShaderUserCount(),
            engine.shaderManager->GetTextureManager()->GetTextureCount(),
            engine.soundManager ? engine.soundManager->GetSoundCount() : 0};
}

// The engine with its fonts, texts, sounds and managers, made once for the
// process: making and ending it is most of a start-up, and none of it depends
// on the input. Each input builds the background and the game resources on it
// and ends them again, and must leave the engine holding what it held before.
// It is started inside this object's construction, so that the process-wide
// state the engine makes on its way is ended after it at exit.
struct StartedMenus
{
    StartedMenus()
    {
        if (!harness.data.WriteDefault())
            Fault("the data could not be written");
        harness.Start(false);
        started = CountEngineObjects(*harness.engine);
    }

    // Writes an input's file when its bytes differ from the last ones written
    // there: most inputs leave the title list as it was. The file is written
    // in place, without the flush to disk a durable write waits for; the
    // engine reads it back in the same process.
    void Put(const std::string& path, const std::string& bytes)
    {
        const auto last = written.find(path);
        if (last != written.end() && last->second == bytes)
            return;
        if (!corvellan::test::WriteFileBytes(harness.data.DataPath(path), bytes))
            Fault("the data could not be written");
        written[path] = bytes;
    }

    corvellan::test::ScopedEnvironment video{"SDL_VIDEODRIVER", "offscreen"};
    corvellan::test::MenuHarness harness;
    EngineObjects started;
    std::map<std::string, std::string> written;
};

StartedMenus& Menus()
{
    static StartedMenus menus;
    return menus;
}

void BuildBackground(const std::string& list, const std::optional<std::string>& titles)
{
    StartedMenus& menus = Menus();
    corvellan::test::MenuHarness& harness = menus.harness;
    menus.Put("ui\\menus\\background\\background.ini", list);
    // The data's own two titles, whose models WriteDefault wrote.
    menus.Put("ui\\menus\\models\\background\\title_en.ini", titles ? *titles : TitleListWriter::Build(2));

    std::string readerError;
    const auto layers = ReadLayers(list, readerError);
    bool anyBuilt = false;
    for (const BackgroundLayerList::Layer& layer : layers.value_or(std::vector<BackgroundLayerList::Layer>()))
        anyBuilt = anyBuilt || layer.builtByBackground;
    try
    {
        harness.OpenBackground();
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
    harness.CloseBackground();
    // The engine empties its list of the frame's messages at each frame, and
    // no frame runs here.
    harness.engine->messageManager->ClearMessages();
    if (!(CountEngineObjects(*harness.engine) == menus.started))
        Fault("the background or the game resources left objects in the engine");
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

// The engine starts before the first input, so that its start-up does not
// count against the first input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Menus();
    return 0;
}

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
