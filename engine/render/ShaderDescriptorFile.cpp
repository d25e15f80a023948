/*
 * Reads a binary "OVSRF" shader description into a descriptor. The file constructor opens the name
 * under the data folder, passes the stream to ReadShaderFile, and turns any FileError into a
 * logged Error. ReadShaderFile checks a header of size, magic and version. It then reads the
 * flags, four colours, two powers, the blend pair and a stage count, and adds each stage through
 * AddStage before filling the stage's addressing and transform from the file. Stage texture names
 * without a folder are resolved against the shader file's folder.
 */
#include "engine/render/ShaderDescriptor.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/StringFunctions.h"

#include <bit>
#include <cstring>

namespace OrvaneEngine
{
namespace
{

// bit_cast reinterprets the 32 bits as a float without any numeric conversion.
float ReadShaderFloat(FileBinary& file)
{
    std::uint32_t bits = 0;
    file.ReadUInt32(bits);
    return std::bit_cast<float>(bits);
}

std::uint32_t ReadShaderU32(FileBinary& file)
{
    std::uint32_t value = 0;
    file.ReadUInt32(value);
    return value;
}

// The file stores each colour as four floats in the order r, g, b, a.
Color ReadColor(FileBinary& file)
{
    const float r = ReadShaderFloat(file);
    const float g = ReadShaderFloat(file);
    const float b = ReadShaderFloat(file);
    const float a = ReadShaderFloat(file);
    return Color(r, g, b, a);
}

std::string ShaderFormatErrorText(const std::string& fileName)
{
    return "Incorrect \"" + fileName + "\" file format";
}

// A bare name is taken from the shader file's own folder.
std::string StageFileName(const std::string& name, const std::string& shaderFileName)
{
    // A name is returned unchanged when it is empty, already has a folder, or starts with a
    // backslash. Otherwise the shader file's folder part and a backslash are put in front of it.
    if (name.empty() || !GetDirectoryPart(name).empty() || name.front() == '\\')
        return name;
    return GetDirectoryPart(shaderFileName) + "\\" + name;
}

} // namespace

ShaderDescriptor::ShaderDescriptor(MessageManager* log, FileManager* files, const std::string& fileName) : flags(0)
{
    try
    {
        // The file is opened under the data path, while error texts and stage folders use fileName
        // as the caller gave it.
        auto file = files->Open(MakeDataPath(fileName), false);
        ReadShaderFile(*file, fileName);
    }
    catch (const FileError& error)
    {
        log->Error(error.GetText());
        // Only FileError is caught here, so a FatalError from AddStage passes through without this
        // log entry.
        throw Error(error.GetText());
    }
    // This line is reached only after a complete read; the key is recomputed over every stage that
    // was added.
    UpdateKey();
}

void ShaderDescriptor::ReadShaderFile(FileBinary& file, const std::string& fileName)
{
    // The stored size must equal the real file size, so a truncated or padded file is rejected.
    const std::uint32_t sizeField = ReadShaderU32(file);
    char magic[5] = {};
    file.Read(magic, sizeof(magic));
    const std::uint32_t version = ReadShaderU32(file);
    // The magic and size are checked before the version, so a foreign file reports a format error
    // rather than a version error.
    if (std::memcmp(magic, "OVSRF", sizeof(magic)) != 0 || sizeField != file.GetSize())
        throw FileError(ShaderFormatErrorText(fileName));
    if (version != FileVersion)
        throw FileError("Incorrect \"" + fileName + "\" format version, current is " + UIntToString(FileVersion, 0));

    // The flags are read whole and replace the 0 set by the constructor.
    flags = ReadShaderU32(file);
    SetAmbientColor(ReadColor(file));
    SetDiffuseColor(ReadColor(file));
    SetSpecularColor(ReadColor(file));
    SetEmissiveColor(ReadColor(file));
    SetPower(ReadShaderFloat(file));
    SetPower2(ReadShaderFloat(file));
    sourceBlend = ReadShaderU32(file);
    destinationBlend = ReadShaderU32(file);

    // A count above 2 ends at the third AddStage; every record read before
    // that is bounded by the bytes present.
    const std::uint32_t count = ReadShaderU32(file);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const std::uint32_t stageFlags = ReadShaderU32(file);
        const std::uint32_t animationType = ReadShaderU32(file);
        // These are the defaults for a stage without animation: one frame, no speed, a 1 x 1 grid.
        std::uint32_t frameCount = 1;
        float speed = 0.0f;
        std::uint32_t columns = 1;
        std::uint32_t rows = 1;
        // The record layout varies. Frame count and speed are present only for animated stages,
        // and the grid size only for NetAnimation, which reads both.
        if (animationType != ShaderStage::NoAnimation)
        {
            frameCount = ReadShaderU32(file);
            speed = ReadShaderFloat(file);
            // A damaged count would ask for billions of frame textures.
            if (frameCount == 0 || frameCount > MaxFrameCount)
                throw FileError(ShaderFormatErrorText(fileName));
        }
        if (animationType == ShaderStage::NetAnimation)
        {
            columns = ReadShaderU32(file);
            rows = ReadShaderU32(file);
            // An empty grid would make the animation divide by zero columns or rows.
            if (columns == 0 || rows == 0)
                throw FileError(ShaderFormatErrorText(fileName));
        }
        std::string diffuseName;
        std::string opacityName;
        file.ReadString(diffuseName);
        file.ReadString(opacityName);

        // AddStage resets the addressing to 0 and the transform to identity. The six fields that
        // follow the names in the record then replace those values, in this exact order.
        const std::uint32_t stage =
            AddStage(stageFlags, animationType, columns, rows, frameCount, speed, StageFileName(diffuseName, fileName),
                     StageFileName(opacityName, fileName), 0);
        stages[stage].addressU = ReadShaderU32(file);
        stages[stage].addressV = ReadShaderU32(file);
        stages[stage].scaleU = ReadShaderFloat(file);
        stages[stage].scaleV = ReadShaderFloat(file);
        stages[stage].offsetU = ReadShaderFloat(file);
        stages[stage].offsetV = ReadShaderFloat(file);
    }
}

} // namespace OrvaneEngine
