/*
 * Loads named engine resources from XML lists and owns them until deletion. LoadAll first makes a
 * hidden default set, then walks each list through ParseResourceNode. ParseResourceNode expands
 * loop elements with counters, builds names from nested elements, and hands model and shader
 * elements to LoadModel and LoadShader. Register puts every object in a name map, or in an unnamed
 * vector when its name is taken. The destructor releases both. listPath and loopPasses describe
 * the one list being walked, so lists are read one at a time.
 */
#include "framework/DataKeeper.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/Vector3.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/SpriteGroupManager.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"
#include "tools/XMLValue.h"

#include <algorithm>
#include <memory>

namespace GameFramework
{
namespace
{

constexpr std::uint32_t FirstGeneratedName = 123456789;

// The count is added to the first generated name and printed to a width of 9: a map of 3 entries
// gives 123456792.
std::string GeneratedName(std::size_t count)
{
    return OrvaneEngine::UIntToString(FirstGeneratedName + static_cast<std::uint32_t>(count), 9);
}

// An absent number counts as 0.
std::int32_t LoopValue(const GameTools::XMLNode& node, const std::string& name)
{
    GameTools::XMLValue* value = node.GetAttributeValue(name);
    return value ? value->GetInt() : 0;
}

// Only the four listed texts give a nonzero code, 1 to 4. A missing attribute or any other text
// gives 0.
std::uint32_t AnimationType(GameTools::XMLValue* value)
{
    if (!value)
        return 0;
    const std::string& text = value->GetText();
    if (text == "net")
        return 1;
    if (text == "diffuse")
        return 2;
    if (text == "opacity")
        return 3;
    if (text == "diffuse_and_opacity")
        return 4;
    return 0;
}

} // namespace

// The first object under a name stays. The caller of a later one may still
// hold and use it (a derived keeper keeps what it registers by generated
// name), so the keeper owns it unnamed until it is deleted itself.
template <typename T>
void DataKeeper::Register(std::map<std::string, T*>& map, std::vector<T*>& unnamed, const std::string& name, T* object,
                          const std::string& what)
{
    // A null object is neither registered nor owned, so a failed load adds nothing.
    if (!object)
        return;
    // emplace leaves an existing entry untouched and reports false, which sends the newcomer to
    // the unnamed vector.
    if (!map.emplace(name, object).second)
    {
        log->Error(what + "\"" + name + "\" is duplicated");
        unnamed.push_back(object);
    }
}

DataKeeper::DataKeeper(OrvaneEngine::Engine* owner, const std::string& language, bool /*useThread*/)
    : engine(owner), log(owner->messageManager.get()), fileManager(owner->fileManager.get()),
      shaderManager(owner->shaderManager.get()),
      textureManager(shaderManager ? shaderManager->GetTextureManager() : nullptr),
      modelManager(owner->modelManager.get()), spriteGroupManager(owner->spriteGroupManager.get()),
      particleSystemManager(owner->particleSystemManager.get()), languageCode(language)
{
}

// Shader users go back to the shader manager through RemoveShaderUser. Models, sprite groups and
// particle systems, whether named, unnamed or default, are deleted here.
DataKeeper::~DataKeeper()
{
    for (auto& [name, user] : shaderUsers)
        shaderManager->RemoveShaderUser(user);
    for (OrvaneEngine::ShaderUser* user : unnamedShaderUsers)
        shaderManager->RemoveShaderUser(user);
    for (auto& [name, model] : models)
        delete model;
    for (OrvaneEngine::Model* model : unnamedModels)
        delete model;
    for (auto& [name, group] : spriteGroups)
        delete group;
    for (auto& [name, system] : particleSystems)
        delete system;
    for (OrvaneEngine::ParticleSystem* system : unnamedParticleSystems)
        delete system;
    if (defaultShaderUser)
        shaderManager->RemoveShaderUser(defaultShaderUser);
    delete defaultModel;
    delete defaultSpriteGroup;
    delete defaultParticleSystem;
}

void DataKeeper::Load()
{
    LoadAll();
}

void DataKeeper::LoadAll()
{
    // The default shader user must exist before the default sprite group, which is built on it.
    defaultShaderUser = shaderManager->AddShaderUser(OrvaneEngine::ShaderDescriptor(0));
    defaultModel = modelManager->CreateBoxModelResource(OrvaneEngine::Vector3(1.0f, 1.0f, 1.0f),
                                                        OrvaneEngine::Vector3(-1.0f, -1.0f, -1.0f));
    defaultSpriteGroup = spriteGroupManager->CreateSpriteGroupResource(1, *defaultShaderUser);
    defaultSpriteGroup->SetVisible(false);
    defaultParticleSystem = particleSystemManager->CreateParticleSystemResource();
    defaultParticleSystem->SetVisible(false);
    for (const std::string& path : resourceFiles)
        LoadResourceFile(path);
}

void DataKeeper::LoadResourceFile(const std::string& path)
{
    auto* root = new GameTools::XMLNode();
    try
    {
        GameTools::XMLParser parser(fileManager);
        parser.Parse(root, path);
        std::string folder = OrvaneEngine::GetDirectoryPart(path);
        const std::size_t data = folder.find("data\\");
        if (data != std::string::npos)
            folder.erase(0, data + 5);
        // The pass budget and the path used in its error message are reset for each list. So each
        // list gets MostLoopPasses passes, counted over all its loops together.
        listPath = path;
        loopPasses = 0;
        Counters counters;
        ParseResourceNode(*root, folder, "", counters);
    }
    catch (const OrvaneEngine::FileError& error)
    {
        log->Error(error.GetText());
    }
    delete root;
}

// A node is one of three kinds. A loop element runs its children once per counter value. An
// element with a non-empty name is a resource and ends the descent. Any other element has its
// children walked with its name added to the prefix. A false return travels up unchanged, so the
// rest of the list is skipped.
bool DataKeeper::ParseResourceNode(GameTools::XMLNode& node, const std::string& folder, const std::string& prefix,
                                   Counters& counters)
{
    if (node.GetName() == "loop")
    {
        GameTools::XMLValue* counter = node.GetAttributeValue("counter");
        // Start and count compare unsigned: a negative start lies beyond
        // every count and runs no pass. A negative count runs none either,
        // rather than billions up to the pass cap.
        const std::int32_t startValue = LoopValue(node, "start");
        const std::uint32_t start = static_cast<std::uint32_t>(startValue);
        // Example: start 2 and count 5 run passes with the counter at 2, 3 and 4. A missing count
        // gives no passes.
        const std::uint32_t count =
            startValue < 0 ? 0 : static_cast<std::uint32_t>(std::max(LoopValue(node, "count"), 0));
        // The counter is pushed before the passes and popped on every way out, so the caller's
        // counters come back unchanged. A loop without a counter attribute uses the name i.
        counters.emplace_back(counter ? counter->GetText() : "i", start);
        for (std::uint32_t value = start; value < count; ++value)
        {
            // A list could otherwise ask for billions of passes and hold
            // the loading screen for good.
            if (++loopPasses > MostLoopPasses)
            {
                // Nested loops draw on the same budget: an outer loop of 400 around an inner one
                // of 300 asks for 400 + 120000 passes and is cut off.
                log->Error("(DataKeeper::LoadResourceFile): \"" + listPath + "\" asks for more than " +
                           OrvaneEngine::UIntToString(MostLoopPasses, 0) + " loop passes; the rest of it is skipped");
                counters.pop_back();
                return false;
            }
            counters.back().second = value;
            for (GameTools::XMLNode* child : node.GetChildren())
            {
                if (!ParseResourceNode(*child, folder, prefix, counters))
                {
                    counters.pop_back();
                    return false;
                }
            }
        }
        counters.pop_back();
        return true;
    }

    GameTools::XMLValue* nameValue = node.GetAttributeValue("name");
    if (nameValue && !nameValue->GetText().empty())
    {
        GameTools::XMLValue* language = node.GetAttributeValue("language");
        // An element for another language is skipped, yet counts as handled.
        if (language && language->GetText() != languageCode)
            return true;
        // The name joins the prefix and the resolved name: in <models>, a model named tree%i2%
        // with i at 7 becomes models/tree followed by 7 printed to a width of at least 2.
        const std::string name = prefix + ResolveFileName(nameValue->GetText(), counters);
        // Named elements other than model and shader load nothing, and their children are not
        // walked.
        if (node.GetName() == "model")
            LoadModel(node, name, folder, counters);
        else if (node.GetName() == "shader")
            LoadShader(node, name, folder, counters);
        return true;
    }

    const std::string& element = node.GetName();
    // An element with an empty name, or one named resources, adds no level to the prefix.
    const std::string childPrefix = element.empty() || element == "resources" ? prefix : prefix + element + "/";
    for (GameTools::XMLNode* child : node.GetChildren())
    {
        if (!ParseResourceNode(*child, folder, childPrefix, counters))
            return false;
    }
    return true;
}

void DataKeeper::LoadModel(GameTools::XMLNode& node, const std::string& name, const std::string& folder,
                           const Counters& counters)
{
    GameTools::XMLValue* file = node.GetAttributeValue("file_name");
    const std::string fileName = ResolveFileName(file ? file->GetText() : "unknown_file_name", counters);
    GameTools::XMLValue* colors = node.GetAttributeValue("color_verticies");
    const std::uint32_t flags = colors && colors->GetBool() ? OrvaneEngine::Model::FlagColored : 0;
    OrvaneEngine::Model* model = modelManager->LoadModelResource(folder + "\\" + fileName, nullptr, flags);
    // The speed is set only on a model that loaded. A null model is then dropped by Register.
    if (GameTools::XMLValue* speed = node.GetAttributeValue("animation_speed"); speed && model)
        model->GetAnimationControl()->speed = speed->GetFloat();
    AddModel(name, model);
}

void DataKeeper::LoadShader(GameTools::XMLNode& node, const std::string& name, const std::string& folder,
                            const Counters& counters)
{
    std::string diffuse;
    if (GameTools::XMLValue* value = node.GetAttributeValue("diffuse_file_name"))
        diffuse = folder + "\\" + ResolveFileName(value->GetText(), counters);
    std::string opacity;
    if (GameTools::XMLValue* value = node.GetAttributeValue("opacity_file_name"))
    {
        const std::string& text = value->GetText();
        // The opacity text 32bit is passed on as it is, not as a path in the folder.
        opacity = text == "32bit" ? text : folder + "\\" + ResolveFileName(text, counters);
    }
    GameTools::XMLValue* clamp = node.GetAttributeValue("clamp");
    // Without attributes, the descriptor gets a 1 by 1 grid, one frame, speed 0 and clamping on.
    std::pair<std::uint32_t, std::uint32_t> grid{1, 1};
    if (GameTools::XMLValue* value = node.GetAttributeValue("net_size"))
        grid = value->GetIntPair();
    GameTools::XMLValue* frames = node.GetAttributeValue("frame_count");
    GameTools::XMLValue* speed = node.GetAttributeValue("animation_speed");
    const OrvaneEngine::ShaderDescriptor descriptor(
        true, AnimationType(node.GetAttributeValue("animation_type")), grid.first, grid.second,
        frames ? static_cast<std::uint32_t>(frames->GetInt()) : 1, speed ? speed->GetFloat() : 0.0f, diffuse, opacity,
        clamp ? clamp->GetBool() : true);
    AddShaderUser(name, shaderManager->AddShaderUser(descriptor));
}

void DataKeeper::AddModel(const std::string& name, OrvaneEngine::Model* model)
{
    Register(models, unnamedModels, name, model, "(DataKeeper::AddModel): Model ");
}

void DataKeeper::AddShaderUser(const std::string& name, OrvaneEngine::ShaderUser* user)
{
    Register(shaderUsers, unnamedShaderUsers, name, user, "(DataKeeper::AddShaderUser): Shader User ");
}

void DataKeeper::AddParticleSystem(const std::string& name, OrvaneEngine::ParticleSystem* system)
{
    Register(particleSystems, unnamedParticleSystems, name, system,
             "(DataKeeper::AddParticleSystem): Particle System ");
}

void DataKeeper::AddModelByName(OrvaneEngine::Model* model)
{
    // The name comes from the map's current size, which a duplicate does not grow. If that name is
    // already taken, the object goes to the unnamed vector like any duplicate.
    AddModel(GeneratedName(models.size()), model);
}

void DataKeeper::AddShaderUserByName(OrvaneEngine::ShaderUser* user)
{
    AddShaderUser(GeneratedName(shaderUsers.size()), user);
}

void DataKeeper::AddParticleSystemByName(OrvaneEngine::ParticleSystem* system)
{
    AddParticleSystem(GeneratedName(particleSystems.size()), system);
}

// For each counter, the first %name is found, and the text up to the next % after it is the piece;
// the characters in between give the width. Every copy of that exact piece is replaced, while the
// same counter with another width is left. Example: tree%i3%.x with i at 7 gives tree, then 7
// printed to a width of 3, then .x.
std::string DataKeeper::ResolveFileName(const std::string& text, const Counters& counters)
{
    std::string resolved = text;
    for (const auto& [name, value] : counters)
    {
        const std::size_t open = resolved.find("%" + name);
        if (open == std::string::npos)
            continue;
        // Without a closing %, this counter's mark is left in the text.
        const std::size_t close = resolved.find('%', open + 1 + name.size());
        if (close == std::string::npos)
            continue;
        const std::string piece = resolved.substr(open, close - open + 1);
        const std::string digits = resolved.substr(open + 1 + name.size(), close - open - 1 - name.size());
        const std::uint32_t width = std::min(OrvaneEngine::StringToUInt(digits, 10), WidestNumber);
        OrvaneEngine::ReplaceAll(resolved, piece, OrvaneEngine::UIntToString(value, width));
    }
    return resolved;
}

} // namespace GameFramework
