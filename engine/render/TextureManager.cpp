/*
 * Keeps one shared texture per key, built from a diffuse picture and an optional opacity picture.
 * LoadTexture reads the files and hands the pictures to CreateTexture. CreateTexture reuses an
 * entry of the same key, or fits the pictures to power-of-two sizes, asks the render system for a
 * texture and stores it with a record of its names and any kept pictures. ReleaseTexture counts
 * users down and deletes the entry at zero. GetImages rebuilds a texture's pictures later, from
 * the kept ones or by reading the files named in its record.
 */
#include "engine/render/TextureManager.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace OrvaneEngine
{

TextureManager::TextureManager(MessageManager* log_, FileManager* files_, Config* config_, TimerManager* timers_,
                               RenderSystem* renderSystem_)
    : log(log_), files(files_), config(config_), timers(timers_), renderSystem(renderSystem_)
{
}

TextureManager::~TextureManager()
{
    // Every entry goes, whatever its reference count; the map's keys are only record addresses and
    // are not read after their records are reset.
    for (auto& [record, entry] : textures)
    {
        entry.record.reset();
        entry.texture.reset();
    }
    textures.clear();
}

std::string TextureManager::MakeTextureKey(const std::string& diffuseName, const std::string& opacityName,
                                           bool mipMapped)
{
    // Example: diffuse "a.png", opacity "b.png" and mip-mapping give "diffuse_" + ToLower("a.png")
    // + "_plus_opacity_" + ToLower("b.png") + "_with_mip_mapping"; without an opacity name the
    // middle part is left out.
    std::string key = "diffuse_" + ToLower(diffuseName);
    if (!opacityName.empty())
        key += "_plus_opacity_" + ToLower(opacityName);
    if (mipMapped)
        key += "_with_mip_mapping";
    return key;
}

bool TextureManager::IsPowerOfTwo(std::uint32_t value)
{
    // Zero passes too, since 0 & (0 - 1) is 0; 65536 passes and 131072 does not.
    return value <= 65536 && (value & (value - 1)) == 0;
}

std::uint32_t TextureManager::WantedSize(std::uint32_t size, std::uint32_t limit)
{
    // p becomes the smallest power of two not below size, in 64 bits so sizes above 2^31 do not
    // overflow; the half is taken when size lies nearer it. Example: 80 gives p 128 and 48 > 16,
    // so 64; 100 gives 28 > 36 false, so 128; 0 gives wanted 0, returned as 1.
    std::uint64_t p = 1;
    while (p < size)
        p <<= 1;
    std::uint64_t wanted = p;
    if (p - size > size - p / 2)
        wanted = p / 2;
    // The limit is applied as it stands, even when it is not a power of two.
    if (limit != 0 && wanted > limit)
        wanted = limit;
    return wanted == 0 ? 1 : static_cast<std::uint32_t>(wanted);
}

TextureManager::Entries::iterator TextureManager::FindKey(const std::string& key)
{
    // Linear search, since the map is ordered by record address, not by key.
    for (auto it = textures.begin(); it != textures.end(); ++it)
    {
        if (it->first->key == key)
            return it;
    }
    return textures.end();
}

Texture2D* TextureManager::LoadTexture(bool mipMapped, const std::string& diffuseName, const std::string& opacityName)
{
    // Looking the key up first spares reading the files for a texture already held.
    const auto it = FindKey(MakeTextureKey(diffuseName, opacityName, mipMapped));
    if (it != textures.end())
    {
        ++it->second.texture->referenceCount;
        return it->second.texture.get();
    }
    Image* diffuse = nullptr;
    Image* opacity = nullptr;
    LoadImages(diffuseName, opacityName, diffuse, opacity);
    // With keepImages false the record keeps only the names, so GetImages reads the files again;
    // the pictures are deleted here in every case, also when CreateTexture found the key or
    // failed.
    Texture2D* texture = CreateTexture(false, mipMapped, diffuseName, opacityName, diffuse, opacity);
    delete diffuse;
    delete opacity;
    return texture;
}

void TextureManager::LoadOrLeaveEmpty(Image& image, const std::string& name)
{
    try
    {
        // Only FileError is caught; any other exception from Load propagates.
        image.Load(log, files, name);
    }
    catch (const FileError&)
    {
        // A damaged data pack, logged by the pack, fails before the picture
        // is touched: a texture makes up for it as for a missing file.
    }
}

void TextureManager::LoadImages(const std::string& diffuseName, const std::string& opacityName, Image*& diffuse,
                                Image*& opacity)
{
    // The pictures stay in unique_ptr until the end, so an exception from a load frees what was
    // already made.
    auto loadedDiffuse = std::make_unique<Image>();
    LoadOrLeaveEmpty(*loadedDiffuse, diffuseName);
    if (loadedDiffuse->IsEmpty())
        loadedDiffuse->MakeCheckerboard(log);
    std::unique_ptr<Image> loadedOpacity;
    if (!opacityName.empty())
    {
        loadedOpacity = std::make_unique<Image>();
        // Equal names copy the diffuse picture instead of reading the same file twice.
        if (opacityName != diffuseName)
            LoadOrLeaveEmpty(*loadedOpacity, opacityName);
        else
            loadedOpacity->CopyFrom(*loadedDiffuse);
        if (loadedOpacity->IsEmpty())
            loadedOpacity.reset();
    }
    diffuse = loadedDiffuse.release();
    opacity = loadedOpacity.release();
}

void TextureManager::FitImages(const std::string& diffuseName, const std::string& opacityName, Image& diffuse,
                               Image* opacity, bool warn) const
{
    const std::uint32_t width = diffuse.GetWidth();
    const std::uint32_t height = diffuse.GetHeight();
    if (warn && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        log->Warning("Texture Manager: \"" + diffuseName + "\" image size should be power of two");
    const std::uint32_t wantedWidth = WantedSize(width, renderSystem->maxTextureWidth);
    const std::uint32_t wantedHeight = WantedSize(height, renderSystem->maxTextureHeight);
    // Example: 100 by 80 with no device limit becomes 128 by 64; the opacity is then matched to
    // the fitted diffuse size, not to its own nearest powers.
    if (wantedWidth != width || wantedHeight != height)
        diffuse.Resize(wantedWidth, wantedHeight, 1);
    if (opacity && (opacity->GetWidth() != diffuse.GetWidth() || opacity->GetHeight() != diffuse.GetHeight()))
    {
        if (warn)
            log->Warning("Texture Manager: \"" + opacityName + "\" image size should be the same as \"" + diffuseName +
                         "\"");
        opacity->Resize(diffuse.GetWidth(), diffuse.GetHeight(), 1);
    }
}

Texture2D* TextureManager::CreateTexture(bool keepImages, bool mipMapped, const std::string& diffuseName,
                                         const std::string& opacityName, Image* diffuse, Image* opacity)
{
    // With keepImages the pictures are ours from here on, whatever happens.
    std::unique_ptr<Image> ownedDiffuse(keepImages ? diffuse : nullptr);
    std::unique_ptr<Image> ownedOpacity(keepImages ? opacity : nullptr);

    const std::string key = MakeTextureKey(diffuseName, opacityName, mipMapped);
    const auto it = FindKey(key);
    // An existing key returns the held texture; the given pictures are not used, and kept ones are
    // deleted on return.
    if (it != textures.end())
    {
        ++it->second.texture->referenceCount;
        return it->second.texture.get();
    }
    if (!diffuse)
    {
        log->Error("Texture Manager: \"" + diffuseName + "\" has no image");
        return nullptr;
    }
    // A picture of no pixels would make a surface of none; draw the placeholder instead.
    if (diffuse->IsEmpty() || diffuse->GetWidth() == 0 || diffuse->GetHeight() == 0)
        diffuse->MakeCheckerboard(log);
    // An empty opacity picture is dropped; the reset deletes it only when kept, otherwise the
    // caller's image is simply not used.
    if (opacity && (opacity->IsEmpty() || opacity->GetWidth() == 0 || opacity->GetHeight() == 0))
    {
        ownedOpacity.reset();
        opacity = nullptr;
    }

    FitImages(diffuseName, opacityName, *diffuse, opacity, true);
    std::unique_ptr<Texture2D> texture = renderSystem->CreateTexture(this, key, diffuse, opacity, mipMapped);
    // A failed device texture makes no entry, and ownedDiffuse and ownedOpacity delete kept
    // pictures as they go out of scope.
    if (!texture)
        return nullptr;

    auto record = std::make_unique<TextureRecord>();
    record->key = key;
    record->diffuseName = diffuseName;
    record->opacityName = opacityName;
    record->diffuseImage = std::move(ownedDiffuse);
    record->opacityImage = std::move(ownedOpacity);
    Texture2D* result = texture.get();
    // The record's address is taken before the move; moving the unique_ptr into the entry keeps
    // the same object, so the map key stays valid.
    const TextureRecord* recordKey = record.get();
    textures.emplace(recordKey, Entry{std::move(record), std::move(texture)});
    return result;
}

void TextureManager::ReleaseTexture(Texture2D* texture)
{
    if (!texture)
        return;
    // Found by the object itself rather than by its key, so a texture that is
    // not ours is never read.
    for (auto it = textures.begin(); it != textures.end(); ++it)
    {
        if (it->second.texture.get() != texture)
            continue;
        // At zero the entry is erased and the loop left at once, since the iterator is no longer
        // valid.
        if (--texture->referenceCount <= 0)
        {
            it->second.record.reset();
            it->second.texture.reset();
            textures.erase(it);
        }
        return;
    }
}

std::uint32_t TextureManager::GetTextureCount() const
{
    return static_cast<std::uint32_t>(textures.size());
}

std::uint32_t TextureManager::GetUsedMemorySize() const
{
    std::uint32_t sum = 0;
    for (const auto& [record, entry] : textures)
        sum += entry.texture->memorySize;
    return sum;
}

void TextureManager::PreloadTextures()
{
    for (auto& [record, entry] : textures)
        entry.texture->Preload();
}

void TextureManager::GetTextures(std::vector<Texture2D*>& out) const
{
    out.clear();
    for (const auto& [record, entry] : textures)
        out.push_back(entry.texture.get());
}

bool TextureManager::GetImages(const Texture2D* texture, Image*& diffuse, Image*& opacity, bool& loaded)
{
    diffuse = nullptr;
    opacity = nullptr;
    loaded = false;
    if (!texture)
        return false;
    const auto it = FindKey(texture->GetKey());
    if (it == textures.end())
        return false;
    TextureRecord& record = *it->second.record;
    // Kept pictures are the manager's own and are fitted in place below; otherwise new ones are
    // read from the record's file names.
    if (record.diffuseImage)
    {
        diffuse = record.diffuseImage.get();
        opacity = record.opacityImage.get();
    }
    else
    {
        LoadImages(record.diffuseName, record.opacityName, diffuse, opacity);
        loaded = true;
    }
    // Files hold the pictures as they were before creation fitted them, and a
    // new device may take smaller textures; the warnings were given at creation.
    FitImages(record.diffuseName, record.opacityName, *diffuse, opacity, false);
    return true;
}

} // namespace OrvaneEngine
