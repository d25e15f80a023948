#include "platform/d3d7/TextureChain.h"

#include "platform/d3d7/Counters.h"
#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/GlDrawState.h"
#include "platform/d3d7/HookTable.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>

namespace d3d7::detail
{
namespace
{

// GL's own values for a new texture object.
SamplerParameters NewTextureSampler()
{
    return SamplerParameters{GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR, GL_REPEAT, GL_REPEAT, 1.0f};
}

// GL's row layout for transfers of level memory in one direction (the
// unpack or the pack names), set for the levels in turn and put back as it
// was at the end.
class LevelRows
{
public:
    LevelRows(GLenum alignmentName_, GLenum rowLengthName_, std::uint32_t bytesPerPixel_)
        : alignmentName(alignmentName_), rowLengthName(rowLengthName_), bytesPerPixel(bytesPerPixel_)
    {
        glGetIntegerv(alignmentName, &alignment);
        glGetIntegerv(rowLengthName, &rowLength);
        glPixelStorei(alignmentName, 1);
    }
    ~LevelRows()
    {
        glPixelStorei(rowLengthName, rowLength);
        glPixelStorei(alignmentName, alignment);
    }
    LevelRows(const LevelRows&) = delete;
    LevelRows& operator=(const LevelRows&) = delete;

    void Use(const TextureLevel& level) const
    {
        glPixelStorei(rowLengthName, static_cast<GLint>(static_cast<std::uint32_t>(level.pitch) / bytesPerPixel));
    }

private:
    GLenum alignmentName;
    GLenum rowLengthName;
    std::uint32_t bytesPerPixel;
    GLint alignment = 4;
    GLint rowLength = 0;
};

// Whether every texel of a level has an alpha of exactly one, read as GL
// reads the memory: the formats without alpha always have.
bool AllTexelsOpaque(const TextureUpload& upload, const TextureLevel& level, const std::uint8_t* bytes)
{
    if (upload.internalFormat != GL_RGBA8)
        return true;
    const std::size_t rowBytes = std::size_t{level.width} * upload.bytesPerPixel;
    for (std::uint32_t y = 0; y < level.height; ++y)
    {
        const std::uint8_t* row = bytes + static_cast<std::size_t>(level.pitch) * y;
        if (upload.type == GL_UNSIGNED_BYTE)
        {
            // B, G, R, A in memory; the texels are and-ed a word at a time.
            std::uint32_t all = ~std::uint32_t{0};
            for (std::size_t x = 0; x < rowBytes; x += 4)
            {
                std::uint32_t texel = 0;
                std::memcpy(&texel, row + x, 4);
                all &= texel;
            }
            std::uint8_t channels[4];
            std::memcpy(channels, &all, 4);
            if (channels[3] != 0xFF)
                return false;
            continue;
        }
        const std::uint16_t mask = upload.type == GL_UNSIGNED_SHORT_1_5_5_5_REV   ? 0x8000
                                   : upload.type == GL_UNSIGNED_SHORT_4_4_4_4_REV ? 0xF000
                                                                                  : 0;
        if (mask == 0)
            return false;
        std::uint16_t alpha = mask;
        for (std::size_t x = 0; x < rowBytes; x += 2)
        {
            std::uint16_t word = 0;
            std::memcpy(&word, row + x, 2);
            alpha &= word;
        }
        if (alpha != mask)
            return false;
    }
    return true;
}

} // namespace

template <class Access>
auto TextureLevel::Hold(Access access)
{
    const bool heldBefore = memory.Holds();
    if (!heldBefore)
        memory.Resize(Size());
    auto bytes = access(memory);
    if (!heldBefore && memory.Holds())
        GetCounters().textureMemoryBytes += static_cast<std::int64_t>(Size());
    return bytes;
}

std::uint8_t* TextureLevel::Bytes()
{
    return Hold([](PixelBuffer& picture) { return picture.Write(); });
}

std::uint8_t* TextureLevel::BytesToOverwrite()
{
    return Hold([](PixelBuffer& picture) { return picture.Overwrite(); });
}

const std::uint8_t* TextureLevel::BytesToRead()
{
    return Hold([](PixelBuffer& picture) { return picture.Read(); });
}

PixelBuffer TextureLevel::Share()
{
    BytesToRead();
    return memory;
}

void TextureLevel::ShareFrom(PixelBuffer& picture)
{
    Hold([&picture](PixelBuffer& own) {
        own.ShareFrom(picture);
        return true;
    });
}

void TextureLevel::Forget()
{
    if (memory.Holds())
        GetCounters().textureMemoryBytes -= static_cast<std::int64_t>(Size());
    memory.Forget();
}

TextureChain::TextureChain(const DDPIXELFORMAT& format_, const TextureUpload& upload_, std::uint32_t width,
                           std::uint32_t height, std::uint32_t levelCount)
    : format(format_), upload(upload_)
{
    levels.resize(std::max(levelCount, 1u));
    for (TextureLevel& level : levels)
    {
        level.width = width;
        level.height = height;
        level.pitch = static_cast<std::int32_t>((width * upload.bytesPerPixel + 3) & ~3u);
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
}

TextureChain::~TextureChain()
{
    GlContext::Get().DeleteTexture(generation, name);
}

bool TextureChain::Bind(bool bound)
{
    GlContext& context = GlContext::Get();
    if (bound && name != 0 && generation == context.GetGeneration() && !changed.load(std::memory_order_acquire))
        return true;
    if (name == 0 || generation != context.GetGeneration())
    {
        if (name != 0)
            context.DeleteTexture(generation, name);
        name = 0;
        glGenTextures(1, &name);
        CountGlCalls();
        if (name == 0)
            return false;
        context.NoteTextureMade();
        generation = context.GetGeneration();
        sampler = NewTextureSampler();
        changed.store(true, std::memory_order_release);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    CountGlCalls();
    if (!changed.exchange(false, std::memory_order_acq_rel))
        return true;
    if (!Upload())
        return false;
    std::lock_guard guard(memoryLock);
    // A lock still open, or one that ended during the upload, keeps the memory.
    if (locks == 0 && !changed.load(std::memory_order_acquire))
    {
        for (TextureLevel& level : levels)
            level.Forget();
        onlyInGl = true;
    }
    return true;
}

std::uint8_t* TextureChain::LevelBytes(std::uint32_t index, bool overwrite)
{
    std::lock_guard guard(memoryLock);
    return HeldBytes(index, overwrite);
}

std::uint8_t* TextureChain::LockLevel(std::uint32_t index, bool overwrite)
{
    // Counted under the same guard, so an upload cannot let the memory go
    // between handing it out and the count.
    std::lock_guard guard(memoryLock);
    std::uint8_t* bytes = HeldBytes(index, overwrite);
    if (bytes)
        ++locks;
    return bytes;
}

bool TextureChain::BackInMemory()
{
    if (onlyInGl)
    {
        if (!GlContext::Get().OnContextThread())
            return false;
        // A GL texture that went with its context took its pictures along:
        // they come back black.
        ReadBack();
        onlyInGl = false;
    }
    return true;
}

std::uint8_t* TextureChain::HeldBytes(std::uint32_t index, bool overwrite)
{
    if (!BackInMemory())
        return nullptr;
    TextureLevel& level = levels[index];
    return overwrite ? level.BytesToOverwrite() : level.Bytes();
}

bool TextureChain::ShareLevel(std::uint32_t index, PixelBuffer& picture)
{
    std::lock_guard guard(memoryLock);
    if (!BackInMemory())
        return false;
    picture = levels[index].Share();
    return true;
}

bool TextureChain::ShareIntoLevel(std::uint32_t index, PixelBuffer& picture)
{
    std::lock_guard guard(memoryLock);
    if (!BackInMemory())
        return false;
    levels[index].ShareFrom(picture);
    return true;
}

void TextureChain::UnlockLevel()
{
    {
        std::lock_guard guard(memoryLock);
        if (locks > 0)
            --locks;
    }
    MarkChanged();
}

bool TextureChain::Preload()
{
    if (IsInGl())
        return true;
    // The device keeps what each unit holds and binds only what differs:
    // the unit must hold what it held before.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const bool made = Bind(false);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    CountGlCalls(2);
    return made;
}

bool TextureChain::IsInGl() const
{
    return name != 0 && generation == GlContext::Get().GetGeneration() && !changed.load(std::memory_order_acquire);
}

bool TextureChain::ReadBack()
{
    GlContext& context = GlContext::Get();
    if (name == 0 || generation != context.GetGeneration())
        return false;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The unit's binding is the device's: it gets it back.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    {
        const LevelRows rows(GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, upload.bytesPerPixel);
        for (std::size_t index = 0; index < levels.size(); ++index)
        {
            TextureLevel& level = levels[index];
            rows.Use(level);
            glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(index), upload.format, upload.type, level.Bytes());
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    CountGlCalls(static_cast<std::uint32_t>(levels.size() * 2 + 8));
    return glGetError() == GL_NO_ERROR;
}

bool TextureChain::Upload()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Without this a mip filter on a texture without its lower levels samples nothing.
    // Given before the pictures, it also tells the driver the whole chain is coming:
    // told after, it keeps the first level in a storage of its own beside the chain's
    // until the texture is first drawn (a level's picture never drawn holds it for good).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    // Decided on the very bytes GL takes, so that it holds until the next upload.
    bool allOpaque = true;
    {
        const LevelRows rows(GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, upload.bytesPerPixel);
        for (std::size_t index = 0; index < levels.size(); ++index)
        {
            TextureLevel& level = levels[index];
            rows.Use(level);
            const std::uint8_t* bytes = level.BytesToRead();
            allOpaque = allOpaque && AllTexelsOpaque(upload, level, bytes);
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(index), static_cast<GLint>(upload.internalFormat),
                         static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height), 0, upload.format,
                         upload.type, bytes);
        }
    }
    CountGlCalls(static_cast<std::uint32_t>(levels.size() * 2 + 8));
    ++GetCounters().textureUploads;
    const bool uploaded = glGetError() == GL_NO_ERROR;
    // A refused picture leaves GL's texture unknown.
    opaque = uploaded && allOpaque;
    return uploaded;
}

void TextureChain::SetSampler(const SamplerParameters& wanted)
{
    if (wanted.magFilter != sampler.magFilter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
        CountGlCalls();
    }
    if (wanted.minFilter != sampler.minFilter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
        CountGlCalls();
    }
    if (wanted.wrapS != sampler.wrapS)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.wrapS);
        CountGlCalls();
    }
    if (wanted.wrapT != sampler.wrapT)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.wrapT);
        CountGlCalls();
    }
    if (wanted.anisotropy != sampler.anisotropy && wanted.anisotropy > 0.0f)
    {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted.anisotropy);
        CountGlCalls();
    }
    sampler = wanted;
}

} // namespace d3d7::detail
