/*
 * Builds the texture base, storing its managers and key; mip-mapping holds only when asked for and
 * a config with useMipMapping on is given.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Config.h"

namespace OrvaneEngine
{

Texture2D::Texture2D(MessageManager* log_, Config* config_, TextureManager* textureManager_, const std::string& key_,
                     bool mipMapped)
    : log(log_), config(config_), textureManager(textureManager_), key(key_),
      mipMapping(mipMapped && config_ && config_->useMipMapping)
{
}

Texture2D::~Texture2D() = default;

void Texture2D::Preload()
{
}

} // namespace OrvaneEngine
