/*
 * Sets up shaders whose single stage shows a texture built in code rather than loaded from a file.
 * AddUser registers the descriptor and returns its user; Install later gives the shader that user
 * shares its texture, made from an image.
 */
#include "game/data/OwnerTextureShader.h"

#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/TextureManager.h"

namespace Mirabel
{
namespace
{

// The values SetBlendFactor takes for source alpha and inverse source alpha.
constexpr std::uint32_t SourceAlpha = 4;
constexpr std::uint32_t InverseSourceAlpha = 5;

} // namespace

OrvaneEngine::ShaderUser* OwnerTextureShader::AddUser(OrvaneEngine::ShaderManager& shaders, const std::string& name,
                                                      bool blended)
{
    using OrvaneEngine::ShaderStage;
    OrvaneEngine::ShaderDescriptor descriptor(blended ? OrvaneEngine::ShaderDescriptor::Blended : 0);
    // An unblended descriptor gets neither the blend flag nor any blend factors.
    if (blended)
    {
        descriptor.SetBlendFactor(0, SourceAlpha);
        descriptor.SetBlendFactor(1, InverseSourceAlpha);
    }
    // One unanimated stage with the given name and no file, so it shows nothing until Install
    // gives it a texture.
    descriptor.AddStage(ShaderStage::MipMapped | ShaderStage::OwnerTexture, ShaderStage::NoAnimation, 1, 1, 1, 0.0f,
                        name, "", 0);
    return shaders.AddShaderUser(descriptor);
}

void OwnerTextureShader::Install(OrvaneEngine::ShaderManager& shaders, OrvaneEngine::ShaderUser& user,
                                 const std::string& name, OrvaneEngine::Image* image)
{
    OrvaneEngine::TextureManager* textures = shaders.GetTextureManager();
    OrvaneEngine::Texture2D* texture = textures->CreateTexture(true, true, name, "", image, nullptr);
    // If no texture could be made nothing changes; if the stage refuses the texture, it is
    // released here so it is not left behind.
    if (texture && !user.GetShader()->SetStageTexture(0, 0, texture))
        textures->ReleaseTexture(texture);
}

} // namespace Mirabel
