#include "engine/render/d3d7/Texture2D_D3D7.h"

#include "engine/core/Color.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/render/AdapterInfo.h"
#include "engine/render/Image.h"
#include "engine/render/TextureManager.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/d3d7/DeviceInfo_D3D7.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/DeviceTypes.h"
#include "platform/d3d7/Guids.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace OrvaneEngine
{
namespace
{

constexpr const char* CreateContext = "Texture2D_D3D7::CreateSurface";
// A lock that keeps answering "still drawing" is given up after this many tries.
constexpr int LockAttempts = 1000;

struct FormatSearch
{
    std::uint32_t bits;
    bool alpha;
    bool found = false;
    d3d7::DDPIXELFORMAT format;
};

bool EnumTextureFormatsCallback(d3d7::DDPIXELFORMAT* format, void* context)
{
    auto* search = static_cast<FormatSearch*>(context);
    if ((format->flags & (d3d7::DDPF_LUMINANCE | d3d7::DDPF_BUMPDUDV | d3d7::DDPF_FOURCC)) ||
        format->alphaMask == 0xF000)
        return true;
    const bool alpha = (format->flags & d3d7::DDPF_ALPHAPIXELS) != 0;
    if (format->rgbBitCount != search->bits || alpha != search->alpha)
        return true;
    search->format = *format;
    search->found = true;
    return false;
}

// Where one 8-bit channel goes in a packed pixel of the format.
struct Channel
{
    std::uint32_t mask;
    std::uint32_t shift;
    std::uint32_t loss;

    explicit Channel(std::uint32_t mask_)
        : mask(mask_), shift(mask_ != 0 ? static_cast<std::uint32_t>(std::countr_zero(mask_)) : 0),
          loss(8 - std::min(8u, static_cast<std::uint32_t>(std::popcount(mask_))))
    {
    }

    std::uint32_t Pack(std::uint8_t value) const { return ((std::uint32_t{value} >> loss) << shift) & mask; }
};

// True for the 32-bit formats whose channels are whole bytes in the order
// B, G, R, A (or X) in memory, where packing a pixel is placing its bytes.
bool IsByteOrderedBgra(const Channel& red, const Channel& green, const Channel& blue, const Channel& alpha)
{
    return red.mask == 0x00FF0000u && green.mask == 0x0000FF00u && blue.mask == 0x000000FFu &&
           (alpha.mask == 0xFF000000u || alpha.mask == 0);
}

// A level's system-memory staging surface, locked for writing.
struct Staging
{
    d3d7::IDirectDrawSurface7* surface = nullptr;
    d3d7::DDSURFACEDESC2 locked;

    std::uint8_t* Row(std::uint32_t row) const
    {
        return static_cast<std::uint8_t*>(locked.surface) + static_cast<std::size_t>(row) * locked.pitch;
    }
};

// Makes and locks the staging surface of a level of the given size in the
// level's format. A surface that cannot be made or locked is reported and
// false returned.
bool OpenStaging(RenderSystem_D3D7& renderSystem, d3d7::IDirectDrawSurface7* level, std::uint32_t width,
                 std::uint32_t height, Staging& staging)
{
    d3d7::DDSURFACEDESC2 levelDesc;
    levelDesc.size = sizeof(levelDesc);
    renderSystem.CheckResult(CreateContext, level->GetSurfaceDesc(&levelDesc));

    d3d7::DDSURFACEDESC2 stagingDesc;
    stagingDesc.size = sizeof(stagingDesc);
    stagingDesc.flags = d3d7::DDSD_CAPS | d3d7::DDSD_WIDTH | d3d7::DDSD_HEIGHT | d3d7::DDSD_PIXELFORMAT;
    stagingDesc.width = width;
    stagingDesc.height = height;
    stagingDesc.pixelFormat = levelDesc.pixelFormat;
    stagingDesc.caps.caps = d3d7::DDSCAPS_TEXTURE | d3d7::DDSCAPS_SYSTEMMEMORY;
    d3d7::IDirectDrawSurface7* made = nullptr;
    const d3d7::HRESULT created = renderSystem.directDraw->CreateSurface(&stagingDesc, &made, nullptr);
    renderSystem.CheckResult(CreateContext, created);
    if (d3d7::FAILED(created) || !made)
        return false;

    staging.locked.size = sizeof(staging.locked);
    d3d7::HRESULT result = d3d7::DDERR_WASSTILLDRAWING;
    for (int attempt = 0; attempt < LockAttempts && result == d3d7::DDERR_WASSTILLDRAWING; ++attempt)
        result = made->Lock(nullptr, &staging.locked, d3d7::DDLOCK_WAIT | d3d7::DDLOCK_WRITEONLY, nullptr);
    renderSystem.CheckResult(CreateContext, result);
    if (d3d7::FAILED(result) || !staging.locked.surface)
    {
        made->Release();
        return false;
    }
    staging.surface = made;
    return true;
}

// Unlocks the staging surface, copies it onto its level and lets it go.
void CloseStaging(RenderSystem_D3D7& renderSystem, d3d7::IDirectDrawSurface7* level, Staging& staging)
{
    if (!staging.surface)
        return;
    renderSystem.CheckResult(CreateContext, staging.surface->Unlock(nullptr));
    renderSystem.CheckResult(CreateContext, level->Blt(nullptr, staging.surface, nullptr, d3d7::DDBLT_WAIT, nullptr));
    staging.surface->Release();
    staging.surface = nullptr;
}

// A level of 4-byte pixels from the filled level above, by the same 2 x 2
// averages of each byte as MakeMipImage. The channels of the 32-bit formats
// whose bytes are B, G, R, A (or X) are whole bytes, each the one byte of
// the picture it came from (or a constant), so averaging them here is
// averaging the pictures and filling from those: the same bytes, without a
// reduced picture and a second conversion per level.
void HalveLevel(const Staging& above, std::uint32_t aboveWidth, std::uint32_t aboveHeight, const Staging& below,
                std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t rows = std::min(height, below.locked.height);
    const std::uint32_t columns = std::min(width, below.locked.width);
    if (aboveWidth == 2 * width && aboveHeight == 2 * height)
    {
        // A row pair of the level above is one two-row picture of its pitch.
        for (std::uint32_t y = 0; y < rows; ++y)
        {
            if (above.locked.pitch == static_cast<std::int32_t>(aboveWidth * 4) && columns == width)
                TexturePixels::HalveExactly(above.Row(2 * y), below.Row(y), columns, 1, 4);
            else
            {
                const std::uint8_t* top = above.Row(2 * y);
                const std::uint8_t* bottom = above.Row(2 * y + 1);
                std::uint8_t* out = below.Row(y);
                for (std::uint32_t x = 0; x < columns; ++x, top += 8, bottom += 8, out += 4)
                    for (std::uint32_t i = 0; i < 4; ++i)
                        out[i] = static_cast<std::uint8_t>((top[i] + top[4 + i] + bottom[i] + bottom[4 + i] + 2) >> 2);
            }
        }
        return;
    }
    for (std::uint32_t y = 0; y < rows; ++y)
    {
        // A side of 1 pairs the pixel with itself.
        const std::uint8_t* row0 = above.Row(std::min(2 * y, aboveHeight - 1));
        const std::uint8_t* row1 = above.Row(std::min(2 * y + 1, aboveHeight - 1));
        std::uint8_t* out = below.Row(y);
        for (std::uint32_t x = 0; x < columns; ++x)
        {
            const std::size_t column0 = std::size_t{std::min(2 * x, aboveWidth - 1)} * 4;
            const std::size_t column1 = std::size_t{std::min(2 * x + 1, aboveWidth - 1)} * 4;
            for (std::uint32_t i = 0; i < 4; ++i)
                *out++ = static_cast<std::uint8_t>(
                    (row0[column0 + i] + row0[column1 + i] + row1[column0 + i] + row1[column1 + i] + 2) >> 2);
        }
    }
}

// Fills the rows of a locked staging surface from the pictures by the
// format's channel masks.
void FillRows(const Staging& staging, const Image& diffuse, const Image* opacity)
{
    const d3d7::DDPIXELFORMAT& format = staging.locked.pixelFormat;
    const Channel red(format.redMask);
    const Channel green(format.greenMask);
    const Channel blue(format.blueMask);
    const Channel alpha((format.flags & d3d7::DDPF_ALPHAPIXELS) ? format.alphaMask : 0);
    const bool wide = format.rgbBitCount == 32;
    const std::uint32_t diffuseBytes = diffuse.GetBitsPerPixel() / 8;
    const std::uint32_t opacityBytes = opacity ? opacity->GetBitsPerPixel() / 8 : 0;
    const std::uint32_t rows = std::min(diffuse.GetHeight(), staging.locked.height);
    const std::uint32_t columns = std::min(diffuse.GetWidth(), staging.locked.width);
    const TexturePixels::BgraRowFill bgraRow = wide && IsByteOrderedBgra(red, green, blue, alpha)
                                                   ? TexturePixels::ChooseBgraRowFill(diffuseBytes, opacityBytes)
                                                   : nullptr;
    for (std::uint32_t row = 0; bgraRow && row < rows; ++row)
    {
        bgraRow(staging.Row(row),
                diffuse.GetPixels() + static_cast<std::size_t>(row) * diffuse.GetWidth() * diffuseBytes,
                opacity ? opacity->GetPixels() + static_cast<std::size_t>(row) * opacity->GetWidth() * opacityBytes
                        : nullptr,
                columns, alpha.mask != 0);
    }
    for (std::uint32_t row = 0; !bgraRow && row < rows; ++row)
    {
        auto* out = staging.Row(row);
        const std::uint8_t* in =
            diffuse.GetPixels() + static_cast<std::size_t>(row) * diffuse.GetWidth() * diffuseBytes;
        const std::uint8_t* mask =
            opacity ? opacity->GetPixels() + static_cast<std::size_t>(row) * opacity->GetWidth() * opacityBytes
                    : nullptr;
        for (std::uint32_t column = 0; column < columns; ++column, in += diffuseBytes)
        {
            const std::uint8_t r = in[0];
            const std::uint8_t g = diffuseBytes >= 3 ? in[1] : in[0];
            const std::uint8_t b = diffuseBytes >= 3 ? in[2] : in[0];
            std::uint8_t a = diffuseBytes == 4 ? in[3] : 255;
            if (mask)
            {
                a = opacityBytes == 4 ? mask[3] : mask[0];
                mask += opacityBytes;
            }
            const std::uint32_t pixel = red.Pack(r) + green.Pack(g) + blue.Pack(b) + alpha.Pack(a);
            if (wide)
            {
                std::memcpy(out, &pixel, 4);
                out += 4;
            }
            else
            {
                const auto word = static_cast<std::uint16_t>(pixel);
                std::memcpy(out, &word, 2);
                out += 2;
            }
        }
    }
}

} // namespace

Texture2D_D3D7::Texture2D_D3D7(MessageManager* log_, Config* config_, TextureManager* textureManager_,
                               RenderSystem_D3D7* renderSystem_, const std::string& key_, Image* diffuse,
                               Image* opacity, bool mipMapped)
    : Texture2D(log_, config_, textureManager_, key_, mipMapped), renderSystem(renderSystem_)
{
    CreateSurface(diffuse, opacity);
    renderSystem->AddTexture(this);
}

Texture2D_D3D7::~Texture2D_D3D7()
{
    // A stage must not keep showing this picture, nor take a later texture
    // made at the same address for it.
    for (std::uint32_t stage = 0; stage < renderSystem->stageTexture.size(); ++stage)
    {
        if (renderSystem->stageTexture[stage] == this)
        {
            renderSystem->stageTexture[stage] = nullptr;
            renderSystem->UpdateTexture(stage);
        }
    }
    ReleaseSurface();
    try
    {
        renderSystem->RemoveTexture(this);
    }
    catch (const FatalError&)
    {
        // Already in the log as the fatal entry; a destructor cannot throw it on.
    }
}

void Texture2D_D3D7::MakeMipImage(const Image& source, Image& target, std::uint32_t targetWidth,
                                  std::uint32_t targetHeight) const
{
    const std::uint32_t bytes = source.GetBitsPerPixel() / 8;
    const std::uint32_t sourceWidth = source.GetWidth();
    const std::uint32_t sourceHeight = source.GetHeight();
    target.Create(log, targetWidth, targetHeight, source.GetBitsPerPixel());
    const std::uint8_t* in = source.GetPixels();
    std::uint8_t* out = target.GetPixels();
    if (sourceWidth == 2 * targetWidth && sourceHeight == 2 * targetHeight && (bytes == 1 || bytes == 3 || bytes == 4))
    {
        TexturePixels::HalveExactly(in, out, targetWidth, targetHeight, bytes);
        return;
    }
    for (std::uint32_t y = 0; y < targetHeight; ++y)
    {
        // A side of 1 pairs the pixel with itself; the clamp also keeps an
        // odd side inside the picture.
        const std::size_t row0 = std::min(2 * y, sourceHeight - 1);
        const std::size_t row1 = std::min(2 * y + 1, sourceHeight - 1);
        for (std::uint32_t x = 0; x < targetWidth; ++x)
        {
            const std::size_t column0 = std::min(2 * x, sourceWidth - 1);
            const std::size_t column1 = std::min(2 * x + 1, sourceWidth - 1);
            const std::uint8_t* a = in + (row0 * sourceWidth + column0) * bytes;
            const std::uint8_t* b = in + (row0 * sourceWidth + column1) * bytes;
            const std::uint8_t* c = in + (row1 * sourceWidth + column0) * bytes;
            const std::uint8_t* d = in + (row1 * sourceWidth + column1) * bytes;
            for (std::uint32_t i = 0; i < bytes; ++i)
                *out++ = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) >> 2);
        }
    }
}

void Texture2D_D3D7::CreateSurface(Image* diffuse, Image* opacity)
{
    if (surface)
        return;
    memorySize = 0;
    if (!diffuse || diffuse->IsEmpty() || diffuse->GetWidth() == 0 || diffuse->GetHeight() == 0)
        return;
    width = diffuse->GetWidth();
    height = diffuse->GetHeight();
    d3d7::IDirectDraw7* directDraw = renderSystem->directDraw;
    d3d7::IDirect3DDevice7* device = renderSystem->d3dDevice;
    if (!directDraw || !device || !renderSystem->adapter || !renderSystem->adapter->device)
        return;

    // The fill reads the opacity picture with the diffuse one's size.
    std::unique_ptr<Image> fittedOpacity;
    if (opacity && (opacity->GetWidth() != width || opacity->GetHeight() != height))
    {
        fittedOpacity = std::make_unique<Image>();
        opacity->Resample(width, height, 1, *fittedOpacity);
        opacity = fittedOpacity.get();
    }

    const std::uint32_t depth = opacity ? 32 : (diffuse->GetBitsPerPixel() == 8 ? 24 : diffuse->GetBitsPerPixel());
    const std::uint32_t bytesPerPixel = depth / 8;

    d3d7::DDSURFACEDESC2 desc;
    desc.size = sizeof(desc);
    desc.flags = d3d7::DDSD_CAPS | d3d7::DDSD_WIDTH | d3d7::DDSD_HEIGHT | d3d7::DDSD_PIXELFORMAT;
    desc.width = width;
    desc.height = height;
    desc.caps.caps = d3d7::DDSCAPS_TEXTURE;
    if (mipMapping)
    {
        desc.flags |= d3d7::DDSD_MIPMAPCOUNT;
        desc.caps.caps |= d3d7::DDSCAPS_MIPMAP | d3d7::DDSCAPS_COMPLEX;
        desc.mipMapCount = static_cast<std::uint32_t>(std::bit_width(std::max(width, height)));
    }
    const auto* deviceInfo = static_cast<const DeviceInfo_D3D7*>(renderSystem->adapter->device);
    if (deviceInfo->guid == d3d7::IID_IDirect3DHALDevice || deviceInfo->guid == d3d7::IID_IDirect3DTnLHalDevice)
        desc.caps.caps2 |= d3d7::DDSCAPS2_TEXTUREMANAGE;
    else
        desc.caps.caps |= d3d7::DDSCAPS_SYSTEMMEMORY;

    FormatSearch search{32, depth == 32, false, d3d7::DDPIXELFORMAT{}};
    renderSystem->CheckResult(CreateContext, device->EnumTextureFormats(EnumTextureFormatsCallback, &search));
    if (!search.found)
    {
        search.bits = 16;
        renderSystem->CheckResult(CreateContext, device->EnumTextureFormats(EnumTextureFormatsCallback, &search));
    }
    if (!search.found)
        log->Fatal("Direct3D Subsystem (Texture2D_D3D7::CreateSurface): Failed to find texture format");
    desc.pixelFormat = search.format;

    const d3d7::HRESULT created = directDraw->CreateSurface(&desc, &surface, nullptr);
    renderSystem->CheckResult(CreateContext, created);
    if (d3d7::FAILED(created))
    {
        surface = nullptr;
        return;
    }

    const bool showMipMaps = config && config->showMipMaps;
    // On the 32-bit formats whose channels are whole bytes, each lower level
    // is averaged straight from the filled level above (HalveLevel). Other
    // formats lose bits in packing and take every level from reduced
    // pictures, as does a chain that shows its levels in colour or whose
    // level above could not be filled.
    const d3d7::DDPIXELFORMAT& format = desc.pixelFormat;
    bool direct = mipMapping && !showMipMaps && format.rgbBitCount == 32 &&
                  IsByteOrderedBgra(Channel(format.redMask), Channel(format.greenMask), Channel(format.blueMask),
                                    Channel((format.flags & d3d7::DDPF_ALPHAPIXELS) ? format.alphaMask : 0));
    // The level the pictures below are of; owned here once they are no longer the given ones.
    std::uint32_t pictureLevel = 0;
    std::unique_ptr<Image> ownedDiffuse;
    std::unique_ptr<Image> ownedOpacity;
    const Image* levelDiffuse = diffuse;
    const Image* levelOpacity = opacity;
    // The reduced pictures of a level, made from those of the levels above.
    const auto reduceTo = [&](std::uint32_t index) {
        while (pictureLevel < index)
        {
            auto nextDiffuse = std::make_unique<Image>();
            const std::uint32_t nextWidth = std::max(levelDiffuse->GetWidth() / 2, 1u);
            const std::uint32_t nextHeight = std::max(levelDiffuse->GetHeight() / 2, 1u);
            MakeMipImage(*levelDiffuse, *nextDiffuse, nextWidth, nextHeight);
            std::unique_ptr<Image> nextOpacity;
            if (levelOpacity)
            {
                nextOpacity = std::make_unique<Image>();
                MakeMipImage(*levelOpacity, *nextOpacity, nextWidth, nextHeight);
            }
            ++pictureLevel;
            if (pictureLevel == 1 && showMipMaps)
            {
                nextDiffuse->Fill(Color(1.0f, 0.0f, 0.0f, 1.0f));
                if (nextOpacity)
                    nextOpacity->Fill(Color(1.0f, 1.0f, 1.0f, 1.0f));
            }
            ownedDiffuse = std::move(nextDiffuse);
            ownedOpacity = std::move(nextOpacity);
            levelDiffuse = ownedDiffuse.get();
            levelOpacity = ownedOpacity.get();
        }
    };
    // The direct fill keeps the level above locked until the level below is made from it.
    Staging above;
    d3d7::IDirectDrawSurface7* aboveLevel = nullptr;
    std::uint32_t aboveWidth = 0;
    std::uint32_t aboveHeight = 0;
    d3d7::IDirectDrawSurface7* level = surface;
    std::uint32_t levelWidth = width;
    std::uint32_t levelHeight = height;
    for (std::uint32_t index = 0;; ++index)
    {
        if (direct)
        {
            Staging staging;
            if (OpenStaging(*renderSystem, level, levelWidth, levelHeight, staging))
            {
                if (index == 0)
                    FillRows(staging, *diffuse, opacity);
                else
                    HalveLevel(above, aboveWidth, aboveHeight, staging, levelWidth, levelHeight);
            }
            CloseStaging(*renderSystem, aboveLevel, above);
            above = staging;
            aboveLevel = level;
            aboveWidth = levelWidth;
            aboveHeight = levelHeight;
            // A level that could not be filled is left as it is; those below come from pictures.
            direct = above.surface != nullptr;
        }
        else
        {
            reduceTo(index);
            FillLevel(level, *levelDiffuse, levelOpacity);
        }
        memorySize += levelWidth * levelHeight * bytesPerPixel;
        if (!mipMapping || (levelWidth == 1 && levelHeight == 1))
            break;
        levelWidth = std::max(levelWidth / 2, 1u);
        levelHeight = std::max(levelHeight / 2, 1u);
        d3d7::DDSCAPS2 caps;
        caps.caps = d3d7::DDSCAPS_TEXTURE | d3d7::DDSCAPS_MIPMAP;
        d3d7::IDirectDrawSurface7* next = nullptr;
        const d3d7::HRESULT fetched = level->GetAttachedSurface(&caps, &next);
        renderSystem->CheckResult(CreateContext, fetched);
        if (d3d7::FAILED(fetched) || !next)
            break;
        // The chain holds the level; the fetch's own reference is not needed.
        next->Release();
        level = next;
    }
    if (aboveLevel)
        CloseStaging(*renderSystem, aboveLevel, above);
}

void Texture2D_D3D7::FillLevel(d3d7::IDirectDrawSurface7* level, const Image& diffuse, const Image* opacity)
{
    Staging staging;
    if (!OpenStaging(*renderSystem, level, diffuse.GetWidth(), diffuse.GetHeight(), staging))
        return;
    FillRows(staging, diffuse, opacity);
    CloseStaging(*renderSystem, level, staging);
}

void Texture2D_D3D7::ReleaseSurface()
{
    if (surface)
        surface->Release();
    surface = nullptr;
}

void Texture2D_D3D7::Restore()
{
    Image* diffuse = nullptr;
    Image* opacity = nullptr;
    bool loaded = false;
    if (!textureManager || !textureManager->GetImages(this, diffuse, opacity, loaded))
        return;
    // Pictures read again from their files are ours to delete; kept ones are the manager's.
    std::unique_ptr<Image> loadedDiffuse(loaded ? diffuse : nullptr);
    std::unique_ptr<Image> loadedOpacity(loaded ? opacity : nullptr);
    CreateSurface(diffuse, opacity);
}

void Texture2D_D3D7::Preload()
{
    if (surface && renderSystem->d3dDevice)
        renderSystem->d3dDevice->PreLoad(surface);
}

d3d7::IDirectDrawSurface7* Texture2D_D3D7::GetSurface()
{
    if (!surface)
        Restore();
    return surface;
}

} // namespace OrvaneEngine
