/*
 * Builds and compares shader descriptors. Each constructor sets the flags, blend factors and
 * stages, then recomputes the key from the stage names. AddStage lowercases both texture names,
 * resets the stage's addressing and transform, and refreshes the key itself, so a descriptor built
 * one stage at a time keeps a current key. Equals compares the cheap key first, then the flags
 * other than Blended, the stage count, and for each stage its flags, animation shape and names.
 * Descriptors that differ only in blending or mip-mapping therefore compare equal.
 */
#include "engine/render/ShaderDescriptor.h"

#include "engine/core/Error.h"
#include "engine/core/StringFunctions.h"

namespace OrvaneEngine
{
namespace
{

// The usual alpha blend of every blended descriptor made in code.
constexpr std::uint32_t SourceAlpha = 4;
constexpr std::uint32_t InverseSourceAlpha = 5;

constexpr std::uint32_t Clamp = 0;
constexpr std::uint32_t Wrap = 1;

// Each character is sign-extended through int8_t before it is added, so bytes above 127 count as
// negative values. Unsigned wraparound keeps the sum defined. Example: the names "a" and "b" give
// 97 + 98 = 195.
void AddNameToKey(std::uint32_t& key, const std::string& name)
{
    for (char c : name)
        key += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
}

} // namespace

ShaderDescriptor::ShaderDescriptor(std::uint32_t flags_) : flags(flags_)
{
    UpdateKey();
}

// Copies every field except key, then recomputes the key from the copied stages.
ShaderDescriptor::ShaderDescriptor(const ShaderDescriptor& source)
    : flags(source.flags), ambientColor(source.ambientColor), diffuseColor(source.diffuseColor),
      specularColor(source.specularColor), emissiveColor(source.emissiveColor), power(source.power),
      power2(source.power2), sourceBlend(source.sourceBlend), destinationBlend(source.destinationBlend),
      stageCount(source.stageCount), stages(source.stages)
{
    UpdateKey();
}

ShaderDescriptor::ShaderDescriptor(bool mipMapped, std::uint32_t animationType, std::uint32_t columns,
                                   std::uint32_t rows, std::uint32_t frameCount, float speed,
                                   const std::string& diffuseName, const std::string& opacityName, bool clamp)
    : flags(opacityName.empty() ? 0 : Blended)
{
    // Blending is on only when an opacity name was given; it then uses the usual source-alpha
    // pair.
    if (flags & Blended)
    {
        sourceBlend = SourceAlpha;
        destinationBlend = InverseSourceAlpha;
    }
    // The marker becomes an empty opacity name, so the stage has no opacity texture. The
    // descriptor stays Blended, because the flags were chosen from the name as given.
    const std::string opacity = ToLower(opacityName) == "32bit" ? std::string() : opacityName;
    // The single address mode is applied to both U and V.
    AddStage(mipMapped ? ShaderStage::MipMapped : 0, animationType, columns, rows, frameCount, speed, diffuseName,
             opacity, clamp ? Clamp : Wrap);
    UpdateKey();
}

ShaderDescriptor::~ShaderDescriptor() = default;

std::uint32_t ShaderDescriptor::AddStage(std::uint32_t stageFlags, std::uint32_t animationType, std::uint32_t columns,
                                         std::uint32_t rows, std::uint32_t frameCount, float speed,
                                         const std::string& diffuseName, const std::string& opacityName,
                                         std::uint32_t addressMode)
{
    // The count is checked before the array is indexed, so a third stage throws instead of writing
    // past the two elements.
    if (stageCount >= MaxStages)
        throw FatalError("Shader Stages: buffer is overflowed");
    ShaderStage& stage = stages[stageCount];
    stage.flags = stageFlags;
    stage.animationType = animationType;
    stage.columns = columns;
    stage.rows = rows;
    // Without animation the frame count is stored as 0, whatever the caller passed.
    stage.frameCount = animationType == ShaderStage::NoAnimation ? 0 : frameCount;
    stage.speed = speed;
    stage.diffuseName = ToLower(diffuseName);
    stage.opacityName = ToLower(opacityName);
    stage.addressU = addressMode;
    stage.addressV = addressMode;
    // Every new stage starts with an identity transform; the file reader overwrites these values
    // afterwards.
    stage.scaleU = 1.0f;
    stage.scaleV = 1.0f;
    stage.offsetU = 0.0f;
    stage.offsetV = 0.0f;
    stage.currentFrame = 0;
    ++stageCount;
    UpdateKey();
    // The stage was just written at stageCount before the increment, so the first stage added
    // returns 0.
    return stageCount - 1;
}

bool ShaderDescriptor::Equals(const ShaderDescriptor& other) const
{
    // Equal keys are necessary but not sufficient: "ab" and "ba" both sum to 195, which is why the
    // names are compared below.
    if (key != other.key)
        return false;
    // The Blended bit is masked out, so descriptors that differ only in blending can still match.
    if ((flags & ~Blended) != (other.flags & ~Blended))
        return false;
    if (stageCount != other.stageCount)
        return false;
    constexpr std::uint32_t ignoredStageFlags = ShaderStage::MipMapped | ShaderStage::RandomStart;
    // The MaxStages bound keeps the loop inside the array even if stageCount were larger.
    for (std::uint32_t index = 0; index < stageCount && index < MaxStages; ++index)
    {
        const ShaderStage& a = stages[index];
        const ShaderStage& b = other.stages[index];
        if ((a.flags & ~ignoredStageFlags) != (b.flags & ~ignoredStageFlags))
            return false;
        // No animation and a grid both use one texture; frame files one per frame.
        const bool oneTexture =
            a.animationType <= ShaderStage::NetAnimation && b.animationType <= ShaderStage::NetAnimation;
        // Example: two DiffuseAnimation stages with 8 and 12 frames differ, while two one-texture
        // stages match whatever their frame counts.
        if (!oneTexture && (a.animationType != b.animationType || a.frameCount != b.frameCount))
            return false;
        if (a.diffuseName != b.diffuseName || a.opacityName != b.opacityName)
            return false;
    }
    return true;
}

void ShaderDescriptor::UpdateKey()
{
    // The key is rebuilt from zero over both names of every stage, so it follows any change to the
    // names.
    key = 0;
    for (std::uint32_t index = 0; index < stageCount && index < MaxStages; ++index)
    {
        AddNameToKey(key, stages[index].diffuseName);
        AddNameToKey(key, stages[index].opacityName);
    }
}

void ShaderDescriptor::SetFlags(std::uint32_t bits)
{
    // Bits are only added here. Clearing a bit needs a direct assignment to flags.
    flags |= bits;
}

void ShaderDescriptor::SetBlendFactor(std::uint32_t index, std::uint32_t factor)
{
    // Any other index is ignored.
    if (index == 0)
        sourceBlend = factor;
    else if (index == 1)
        destinationBlend = factor;
}

} // namespace OrvaneEngine
