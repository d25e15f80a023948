/*
 * Animates shader stages and locates their texture files. UpdateStageAnimation advances a time
 * held by the caller by speed times frame time and wraps it with WrapAnimationTime. For a grid
 * texture it moves the stage's UV scale and offset onto one cell; for textures with one file per
 * frame it selects the current frame. GetStageSlotCount and MakeFrameFileName give how many
 * texture files a stage uses and how each is named. FindStageTextureFile falls back from a missing
 * jpg to other extensions.
 */
#include "engine/render/ShaderStageFunctions.h"

#include "engine/core/FileManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/StringFunctions.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{
namespace
{

// A grid cell is drawn shrunk by 1 % and inset by half of that on every side.
constexpr float CellShrink = 0.01f;
constexpr float CellInset = 0.005f;

// Guards the divisions and modulos below against counts of zero.
std::uint32_t AtLeastOne(std::uint32_t value)
{
    return value > 0 ? value : 1;
}

// Counts the decimal digits, e.g. 0 and 9 give 1, 10 gives 2 and 250 gives 3.
std::uint32_t DecimalDigits(std::uint32_t value)
{
    std::uint32_t digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

float WrapAnimationTime(float time, std::uint32_t frameCount)
{
    const float count = static_cast<float>(AtLeastOne(frameCount));
    // A NaN or infinite time restarts at 0 instead of reaching the frame arithmetic.
    if (!std::isfinite(time))
        return 0.0f;
    // Example: time 7.5 with 4 frames gives 3.5. A time exactly equal to the count passes through
    // unchanged, and callers reduce the frame with another modulo.
    if (time > count)
        return std::fmod(time, count);
    if (time < 0.0f)
    {
        // fmod keeps the sign, so time -1.5 with 4 frames gives -1.5 + 4 = 2.5.
        const float lifted = std::fmod(time, count) + count;
        // -0.0001 + count may round to count itself, which is frame 0.
        return lifted < count ? lifted : 0.0f;
    }
    return time;
}

void UpdateStageAnimation(ShaderStage& stage, float& time, float frameTime)
{
    // Without animation the caller's time is left unchanged.
    if (stage.animationType != ShaderStage::NoAnimation)
        time = WrapAnimationTime(time + stage.speed * frameTime, stage.frameCount);

    switch (stage.animationType)
    {
    case ShaderStage::NoAnimation:
        stage.currentFrame = 0;
        break;
    case ShaderStage::NetAnimation:
    {
        const std::uint32_t columns = AtLeastOne(stage.columns);
        const std::uint32_t rows = AtLeastOne(stage.rows);
        // The wrapped time is at most the count, which may not fit 32 bits as a float.
        const auto frame = static_cast<std::uint32_t>(static_cast<std::uint64_t>(time) % AtLeastOne(stage.frameCount));
        // Example with 4 columns, 2 rows and frame 5: column 1, row 2 - 1 - 1 = 0. This gives
        // scaleU 0.2475, offsetU 0.25125, scaleV 0.495 and offsetV 0.0025.
        const std::uint32_t column = frame % columns;
        // Rows are counted from the bottom of the texture; a frame count
        // beyond the grid runs below it rather than wrapping round.
        const float row = static_cast<float>(rows) - 1.0f - static_cast<float>(frame / columns);
        stage.scaleU = (1.0f - CellShrink) / static_cast<float>(columns);
        stage.scaleV = (1.0f - CellShrink) / static_cast<float>(rows);
        stage.offsetU = (static_cast<float>(column) + CellInset) / static_cast<float>(columns);
        stage.offsetV = (row + CellInset) / static_cast<float>(rows);
        // The whole grid is one texture, so the frame slot stays 0.
        stage.currentFrame = 0;
        break;
    }
    case ShaderStage::DiffuseAnimation:
    case ShaderStage::OpacityAnimation:
    case ShaderStage::DiffuseAndOpacityAnimation:
    {
        auto frame = static_cast<std::uint64_t>(time);
        // A time exactly equal to the count truncates to frameCount and is folded back to 0. With
        // a frame count of 0, every frame becomes 0.
        if (frame >= stage.frameCount)
            frame %= AtLeastOne(stage.frameCount);
        stage.currentFrame = static_cast<std::uint32_t>(frame);
        break;
    }
    default:
        break;
    }
}

std::uint32_t GetStageSlotCount(const ShaderStage& stage)
{
    switch (stage.animationType)
    {
    case ShaderStage::DiffuseAnimation:
    case ShaderStage::OpacityAnimation:
    case ShaderStage::DiffuseAndOpacityAnimation:
        // Only per-frame animations use one texture file per frame.
        return stage.frameCount;
    default:
        return 1;
    }
}

std::string MakeFrameFileName(const std::string& name, std::uint32_t slotCount, std::uint32_t frame)
{
    const std::uint32_t digits = DecimalDigits(slotCount);
    const std::string extension = GetExtension(name);
    // Example: "fire00.tga" with 12 slots has 2 digits, so 10 - 3 - 2 - 1 = 4 characters are kept.
    // "fire" is followed by the frame number at a width of two and ".tga".
    const auto kept = static_cast<std::int64_t>(name.size()) - static_cast<std::int64_t>(extension.size()) -
                      static_cast<std::int64_t>(digits) - 1;
    // A name too short to hold the digits is kept whole, and the number goes after it.
    const std::string prefix = kept < 0 ? name : name.substr(0, static_cast<std::size_t>(kept));
    return prefix + UIntToString(frame, digits) + "." + extension;
}

std::string FindStageTextureFile(const FileManager& files, const std::string& name)
{
    std::string path = ToLower(MakeDataPath(name));
    // Only jpg names search for alternatives; any other extension, or a jpg that exists, is
    // returned as is.
    if (!HasExtension(path, "jpg") || files.Exists(path))
        return path;
    for (const char* extension : {"jp2", "bmp"})
    {
        ChangeExtension(path, extension);
        if (files.Exists(path))
            return path;
    }
    // When neither alternative exists, the jpg path is returned, so callers see the name that was
    // asked for.
    ChangeExtension(path, "jpg");
    return path;
}

} // namespace OrvaneEngine
