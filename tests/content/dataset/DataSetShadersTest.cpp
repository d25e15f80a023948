// Every shader file of the built pack as the engine reads it: a surface that
// brings an opacity picture is drawn blended, or the opacity is never used
// and the picture covers what lies behind it as a solid box.
#include "engine/core/PackFile.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/content/dataset/DataSetExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace corvellan::test;

constexpr std::uint32_t SourceAlpha = 4;
constexpr std::uint32_t InverseSourceAlpha = 5;

TEST(DataSetShadersTest, EveryShaderWithAnOpacityPictureIsBlended)
{
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::PackFile pack(&log, BuiltPackPath());
    std::vector<std::string> names;
    pack.FindFiles("data", "*.srf", names);
    ASSERT_GT(names.size(), 100u);

    PackedServices services;
    std::size_t withOpacity = 0;
    for (const std::string& entry : names)
    {
        if (entry.size() < 4 || entry.compare(entry.size() - 4, 4, ".srf") != 0)
            continue;
        // The engine finds data files by their name under the data folder.
        const std::string name = entry.substr(std::string("data\\").size());
        SCOPED_TRACE(name);
        const OrvaneEngine::ShaderDescriptor shader(&services.log, &services.files, name);
        bool opacity = false;
        for (std::uint32_t s = 0; s < shader.stageCount; ++s)
            opacity = opacity || !shader.stages[s].opacityName.empty();
        if (!opacity)
            continue;
        ++withOpacity;
        EXPECT_NE(shader.flags & OrvaneEngine::ShaderDescriptor::Blended, 0u);
        EXPECT_EQ(shader.sourceBlend, SourceAlpha);
        EXPECT_EQ(shader.destinationBlend, InverseSourceAlpha);
    }
    // The screens' pictures with clear parts are among them.
    EXPECT_GT(withOpacity, 20u);
    EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
}

} // namespace
