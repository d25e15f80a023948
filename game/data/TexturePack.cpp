/*
 * Texture atlases for the GUI. Each page image is installed as a shader user named from the pack
 * and page index. Sub-textures map a name to a page and a UV rectangle. GetTexture makes a
 * textured window on the page and narrows its quad's 0..1 coordinates to that rectangle. The
 * destructor drops the map and then removes the pages from the shader manager.
 */
#include "game/data/TexturePack.h"

#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/VertexBuffer.h"
#include "game/data/OwnerTextureShader.h"

#include <cmath>

namespace Mirabel
{
namespace
{

// Only coordinates within this distance of 0 or 1 are moved; any others stay as they are.
constexpr float CornerTolerance = 0.0001f;

// Moves a coordinate of the window's full 0..1 quad to the sub-texture's edge.
float Narrow(float value, float low, float high)
{
    // With uvMin.x = 0.25 and uvMax.x = 0.5, u = 0 becomes 0.25 and u = 1 becomes 0.5.
    if (std::fabs(value) < CornerTolerance)
        return low;
    if (std::fabs(value - 1.0f) < CornerTolerance)
        return high;
    return value;
}

template <typename VertexType>
void NarrowAll(VertexType* vertices, std::uint32_t count, const TexturePack::SubTexture& sub)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        vertices[i].u = Narrow(vertices[i].u, sub.uvMin.x, sub.uvMax.x);
        vertices[i].v = Narrow(vertices[i].v, sub.uvMin.y, sub.uvMax.y);
    }
}

} // namespace

TexturePack::TexturePack(OrvaneEngine::Engine* engine, const std::vector<OrvaneEngine::Image*>& pageImages,
                         const std::string& name_)
    : log(engine->messageManager.get()), shaderManager(engine->shaderManager.get()),
      guiManager(engine->guiManager.get()), name(name_)
{
    // The page's position in pages is the index that PageName and AddTexture use.
    for (std::uint32_t i = 0; i < pageImages.size(); ++i)
    {
        const std::string pageName = PageName(name, i);
        OrvaneEngine::ShaderUser* user = OwnerTextureShader::AddUser(*shaderManager, pageName, true);
        OwnerTextureShader::Install(*shaderManager, *user, pageName, pageImages[i]);
        pages.push_back(user);
    }
}

TexturePack::~TexturePack()
{
    // Cleared first, so no entry still points at a page while the pages are being removed.
    subTextures.clear();
    for (OrvaneEngine::ShaderUser* page : pages)
        shaderManager->RemoveShaderUser(page);
}

std::string TexturePack::PageName(const std::string& packName, std::uint32_t pageIndex)
{
    // For example, "ui" and page 2 give "pack_ui_2".
    return "pack_" + packName + "_" + std::to_string(pageIndex);
}

void TexturePack::AddTexture(const std::string& textureName, std::uint32_t pageIndex,
                             const OrvaneEngine::Vector2& uvMin, const OrvaneEngine::Vector2& uvMax)
{
    // An index past the pages stores a null page, which GetTexture treats as a missing texture.
    OrvaneEngine::ShaderUser* page = pageIndex < pages.size() ? pages[pageIndex] : nullptr;
    // try_emplace keeps the first entry for a name and ignores later ones with the same name.
    subTextures.try_emplace(textureName, SubTexture{page, uvMin, uvMax});
}

const TexturePack::SubTexture* TexturePack::FindTexture(const std::string& textureName) const
{
    const auto found = subTextures.find(textureName);
    return found == subTextures.end() ? nullptr : &found->second;
}

OrvaneEngine::GUIWindow* TexturePack::GetTexture(const std::string& textureName, std::uint32_t flags,
                                                 const OrvaneEngine::Vector2& position,
                                                 const OrvaneEngine::Vector2& size, OrvaneEngine::GUIWindow* parent)
{
    // The name looked up is lower-cased, while AddTexture stores names as given, so only names
    // added in lower case can be found.
    const SubTexture* sub = FindTexture(OrvaneEngine::ToLower(textureName));
    if (!sub || !sub->page)
        log->Fatal("Texture pack \"" + name + "\" is not contain \"" + textureName + "\" texture");

    OrvaneEngine::GUIWindow* window =
        guiManager->CreateTexturedWindow(flags, position, size, sub->page, parent, OrvaneEngine::Vector2(1.0f, 1.0f));
    OrvaneEngine::VertexBuffer* buffer = window->model ? window->model->GetVertexBuffer() : nullptr;
    // A window without a model or buffer keeps the full page's coordinates.
    if (!buffer)
        return window;
    // The buffer's own layout decides how it is locked: a coloured window has
    // a coloured model.
    const std::uint32_t count = buffer->GetVertexCount();
    if (buffer->IsColored())
        NarrowAll(buffer->LockColoredVertices(0, count), count, *sub);
    else
        NarrowAll(buffer->LockVertices(0, count), count, *sub);
    // Both lock calls are released by this single Unlock.
    buffer->Unlock();
    return window;
}

} // namespace Mirabel
