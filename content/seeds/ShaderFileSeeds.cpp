/*
 * Writes the seed files for the "shader_file" fuzz target: one record with no stages, five
 * one-stage records whose animation type runs from 0 to 4, and one record with two stages. Each
 * record goes through ShaderFileWriter::Build and then WriteSeed. The result is true only if every
 * write succeeded, and a failed write does not stop the writes after it.
 */
#include "content/formats/ShaderFileWriter.h"
#include "content/seeds/FuzzSeeds.h"

namespace corvellan::content
{
namespace
{

// Animation type 0 leaves frameCount and speed as the stage already had them. Type 1 gets 8 frames
// on a 4 by 2 grid (4 × 2 = 8 cells). Any other nonzero type gets 10 frames and keeps its columns
// and rows.
ShaderFileStage Stage(std::uint32_t animationType, const std::string& diffuse, const std::string& opacity)
{
    ShaderFileStage stage;
    stage.animationType = animationType;
    stage.diffuseName = diffuse;
    stage.opacityName = opacity;
    if (animationType != 0)
    {
        stage.frameCount = animationType == 1 ? 8 : 10;
        stage.speed = 8.0f;
    }
    if (animationType == 1)
    {
        stage.columns = 4;
        stage.rows = 2;
    }
    return stage;
}

} // namespace

bool WriteShaderFileSeeds(const std::string& folder)
{
    const std::string target = "shader_file";
    bool written = WriteSeed(folder, target, "no_stage.srf", ShaderFileWriter::Build({}));

    const char* names[] = {"none", "net", "diffuse", "opacity", "diffuse_and_opacity"};
    for (std::uint32_t type = 0; type < 5; ++type)
    {
        ShaderFileRecord record;
        // Odd types (1 and 3) set the record flag and take the diffuse path with a folder and
        // capitals. Only types 3 and 4 get an opacity name. Stage flags type % 4 run 0, 1, 2, 3,
        // 0.
        record.flags = type % 2;
        record.sourceBlend = 4;
        record.destinationBlend = 5;
        const std::string diffuse = type % 2 ? "fx\\Fire00.jpg" : "fire00.tga";
        ShaderFileStage stage = Stage(type, diffuse, type >= 3 ? "fire_a00.tga" : "");
        stage.flags = type % 4;
        record.stages.push_back(stage);
        // The call comes before "&& written", so every seed is still written after a failure; the
        // other order would short-circuit and skip it.
        written = WriteSeed(folder, target, std::string("one_stage_") + names[type] + ".srf",
                            ShaderFileWriter::Build(record)) &&
                  written;
    }

    ShaderFileRecord two;
    two.flags = 1;
    two.stages.push_back(Stage(1, "\\ui\\grid.tga", "32bit"));
    two.stages.push_back(Stage(0, "detail.bmp", "detail.bmp"));
    // The second stage's fields are set after Stage returns, so they override what Stage filled
    // in.
    two.stages[1].flags = 4;
    two.stages[1].addressU = 0;
    two.stages[1].scaleU = 4.0f;
    two.stages[1].offsetV = 0.5f;
    written = WriteSeed(folder, target, "two_stages.srf", ShaderFileWriter::Build(two)) && written;
    return written;
}

} // namespace corvellan::content
