// The whole pack's art through the program's own readers, whichever group of
// the data set made it: shaders beside every model and particle system,
// textures that exist and that the device can take, models whose stored
// boxes hold exactly their vertices, and images that read whole.
#include "engine/core/PackFile.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderStageFunctions.h"
#include "engine/render/VertexBuffer.h"
#include "tests/content/dataset/DataSetExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace corvellan::test;
using OrvaneEngine::Vector3;

// The size test comes first, so a text shorter than the ending returns false before the
// subtraction could wrap around.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Everything after the last '.' is replaced, so "data\m\x.mlf" with "srf" gives "data\m\x.srf". A
// name with no dot gives npos, keeps the whole name, and gets the extension appended.
std::string WithExtension(const std::string& name, const std::string& extension)
{
    return name.substr(0, name.rfind('.')) + "." + extension;
}

// Every entry of the pack, as "data\..." names.
std::vector<std::string> PackEntries()
{
    // The built pack is opened with its own log, and every name under "data" is gathered. Sorting
    // fixes the order, so failures list in the same order on every run.
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::PackFile pack(&log, BuiltPackPath());
    std::vector<std::string> names;
    pack.FindFiles("data", "*", names);
    std::sort(names.begin(), names.end());
    return names;
}

// This keeps, in their input order, the names that end with the given ending.
std::vector<std::string> WithEnding(const std::vector<std::string>& names, const std::string& end)
{
    std::vector<std::string> found;
    std::copy_if(names.begin(), names.end(), std::back_inserter(found),
                 [&](const std::string& name) { return EndsWith(name, end); });
    return found;
}

// As the game names its files: below the data folder.
std::string GameName(const std::string& entry)
{
    return entry.substr(5);
}

bool IsPowerOfTwo(std::uint32_t value)
{
    // Zero is excluded on its own because 0 & (0 - 1) is also 0. Otherwise v & (v - 1) clears the
    // lowest set bit: 64 & 63 is 0, while 48 & 47 is 32.
    return value != 0 && (value & (value - 1)) == 0;
}

// The box starts inside out at plus and minus 1e30, so the first Add sets both corners to that
// point. With no points added, min stays above max.
struct Extent
{
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};

    void Add(const Vector3& p)
    {
        min = Vector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
};

void ExpectBoxIs(const Vector3& min, const Vector3& max, const Extent& extent, const std::string& what)
{
    // Each of the six coordinates must match within a thousandth; `what` names the frame or box in
    // the failure message.
    constexpr float Tolerance = 0.001f;
    EXPECT_NEAR(min.x, extent.min.x, Tolerance) << what;
    EXPECT_NEAR(min.y, extent.min.y, Tolerance) << what;
    EXPECT_NEAR(min.z, extent.min.z, Tolerance) << what;
    EXPECT_NEAR(max.x, extent.max.x, Tolerance) << what;
    EXPECT_NEAR(max.y, extent.max.y, Tolerance) << what;
    EXPECT_NEAR(max.z, extent.max.z, Tolerance) << what;
}

// The texture files a stage draws from, as the game names them.
std::vector<std::string> StageTextures(const OrvaneEngine::ShaderStage& stage)
{
    // This gives one name per slot for each map the stage uses. An animated map gets a per-frame
    // name from MakeFrameFileName, while a still map repeats its one name in every slot.
    // DiffuseAndOpacityAnimation makes both maps per-frame. The repeats are skipped later through
    // the checked set.
    std::vector<std::string> names;
    const std::uint32_t slots = OrvaneEngine::GetStageSlotCount(stage);
    const bool diffusePerFrame = stage.animationType == OrvaneEngine::ShaderStage::DiffuseAnimation ||
                                 stage.animationType == OrvaneEngine::ShaderStage::DiffuseAndOpacityAnimation;
    const bool opacityPerFrame = stage.animationType == OrvaneEngine::ShaderStage::OpacityAnimation ||
                                 stage.animationType == OrvaneEngine::ShaderStage::DiffuseAndOpacityAnimation;
    for (std::uint32_t frame = 0; frame < slots; ++frame)
    {
        if (!stage.diffuseName.empty())
            names.push_back(diffusePerFrame ? OrvaneEngine::MakeFrameFileName(stage.diffuseName, slots, frame)
                                            : stage.diffuseName);
        if (!stage.opacityName.empty())
            names.push_back(opacityPerFrame ? OrvaneEngine::MakeFrameFileName(stage.opacityName, slots, frame)
                                            : stage.opacityName);
    }
    return names;
}

// Each .mlf and .psf entry needs a .srf of the same base name. Owners are counted so that a pack
// with none fails instead of passing with nothing checked.
TEST(DataSetArtTest, EveryModelAndParticleSystemHasItsShader)
{
    const std::vector<std::string> entries = PackEntries();
    const std::set<std::string> present(entries.begin(), entries.end());
    std::size_t owners = 0;
    for (const char* end : {".mlf", ".psf"})
    {
        for (const std::string& owner : WithEnding(entries, end))
        {
            ++owners;
            EXPECT_TRUE(present.count(WithExtension(owner, "srf")) == 1) << owner;
        }
    }
    EXPECT_GT(owners, 0u);
}

TEST(DataSetArtTest, EveryShaderNamesTexturesThatExistLoadWholeAndArePowersOfTwo)
{
    const std::vector<std::string> entries = PackEntries();
    const std::set<std::string> present(entries.begin(), entries.end());
    PackedServices services;
    std::set<std::string> checked;
    for (const std::string& shaderEntry : WithEnding(entries, ".srf"))
    {
        SCOPED_TRACE(shaderEntry);
        const OrvaneEngine::ShaderDescriptor shader(&services.log, &services.files, GameName(shaderEntry));
        // Only the first stageCount stages are read.
        for (std::uint32_t s = 0; s < shader.stageCount; ++s)
        {
            // The engine knows 0 (clamp) and 1 (wrap); any other number
            // silently wraps, which no picture with a clear border wants.
            EXPECT_LE(shader.stages[s].addressU, 1u) << "stage " << s;
            EXPECT_LE(shader.stages[s].addressV, 1u) << "stage " << s;
            for (const std::string& texture : StageTextures(shader.stages[s]))
            {
                // Where the texture manager looks for it.
                const std::string file = OrvaneEngine::FindStageTextureFile(services.files, texture);
                // Existence is checked for every naming, even for a file already loaded.
                EXPECT_EQ(present.count(file), 1u) << texture;
                // insert reports false for a file already seen, so each texture is loaded and
                // measured once, however many stages name it.
                if (!checked.insert(file).second)
                    continue;
                OrvaneEngine::Image image;
                // ASSERT ends the test at the first texture that does not load, since the size
                // checks would otherwise read an empty image.
                ASSERT_TRUE(image.Load(&services.log, &services.files, file)) << texture;
                EXPECT_TRUE(IsPowerOfTwo(image.GetWidth()) && IsPowerOfTwo(image.GetHeight()))
                    << texture << " is " << image.GetWidth() << " x " << image.GetHeight();
            }
        }
    }
    // gtest builds the streamed message only when the check fails, so front() is read only when
    // the list holds an entry.
    EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
    EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
}

// Each image is loaded under its full "data\..." pack name and must come out non-empty. Counting
// them makes a pack with no images fail.
TEST(DataSetArtTest, EveryImageReadsWhole)
{
    PackedServices services;
    std::size_t images = 0;
    for (const char* end : {".jpg", ".tga", ".bmp"})
    {
        // The pack is listed again for each extension.
        for (const std::string& entry : WithEnding(PackEntries(), end))
        {
            ++images;
            OrvaneEngine::Image image;
            EXPECT_TRUE(image.Load(&services.log, &services.files, entry)) << entry;
            EXPECT_FALSE(image.IsEmpty()) << entry;
        }
    }
    EXPECT_GT(images, 0u);
    EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
    EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
}

// A box that misses vertices makes the game pick, place and cull by the
// wrong rectangle, and a window built on it stands in the wrong place.
TEST(DataSetArtTest, EveryModelLoadsWithStoredBoxesAtItsVertexExtentsInEveryFrame)
{
    PackedServices services;
    std::size_t models = 0;
    for (const std::string& entry : WithEnding(PackEntries(), ".mlf"))
    {
        SCOPED_TRACE(entry);
        ++models;
        const std::unique_ptr<OrvaneEngine::Model> model = services.Load(GameName(entry));
        const std::uint32_t flags = model->GetFlags();
        // A morph model stores one box per frame and its vertices frame after frame. With 3 boxes
        // and 12 vertices, each frame has 4 vertices, and frame 2 spans vertices 8 to 11.
        if ((flags & OrvaneEngine::Model::FlagMorph) != 0)
        {
            const auto& volumes = model->GetFrameVolumes();
            const auto& vertices = model->GetMorphVertices();
            ASSERT_FALSE(volumes.empty());
            // If the vertex count did not divide evenly by the frame count, the frame slices would
            // misalign, so the test stops here.
            ASSERT_EQ(vertices.size() % volumes.size(), 0u);
            const std::size_t count = vertices.size() / volumes.size();
            for (std::size_t frame = 0; frame < volumes.size(); ++frame)
            {
                Extent extent;
                for (std::size_t v = 0; v < count; ++v)
                    extent.Add(vertices[frame * count + v].position);
                ExpectBoxIs(volumes[frame].localMin, volumes[frame].localMax, extent, "frame " + std::to_string(frame));
            }
        }
        else if ((flags & OrvaneEngine::Model::FlagSkeletal) == 0)
        {
            // Models that carry FlagSkeletal without FlagMorph take neither branch and have no box
            // checked.
            OrvaneEngine::VertexBuffer* buffer = model->GetVertexBuffer();
            ASSERT_NE(buffer, nullptr);
            // The whole buffer is locked for reading; it is unlocked before the box is compared.
            const auto* bytes = static_cast<const std::uint8_t*>(buffer->Lock(0, buffer->GetVertexCount()));
            ASSERT_NE(bytes, nullptr);
            Extent extent;
            // Position leads either vertex layout.
            for (std::uint32_t v = 0; v < buffer->GetVertexCount(); ++v)
            {
                Vector3 position;
                // Vertex v starts at v times the stride. The index is widened to size_t before the
                // multiply so that the offset is computed in size_t. memcpy reads the position
                // without needing the bytes to be aligned for Vector3.
                std::memcpy(&position, bytes + std::size_t{v} * buffer->GetStride(), sizeof(position));
                extent.Add(position);
            }
            buffer->Unlock();
            ExpectBoxIs(model->boundingVolume.localMin, model->boundingVolume.localMax, extent, "the box");
        }
    }
    // Counting models makes a pack with no .mlf entries fail instead of passing.
    EXPECT_GT(models, 0u);
    EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
    EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
}

} // namespace
