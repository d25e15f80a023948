/*
 * Checks that ModelFileWriter::Build produces byte strings of the exact length that the record's
 * contents imply. The leading 32-bit field must equal the total length, and the fixed header
 * fields must sit at fixed offsets. The tests also cover the switch from 2-byte to 4-byte indices
 * past 65535 indices, and the size change when only the version differs. Damage options may
 * overwrite header fields or truncate the output, and a cut file's size field still matches its
 * new length.
 */
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace corvellan::content
{
namespace
{

// Copies four bytes at offset into an integer in host byte order; memcpy avoids an unaligned read,
// and offset + 4 must not pass the end of bytes.
std::uint32_t U32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Header 17, counts 8, box 24: what every file without animation carries.
constexpr std::size_t StaticFrame = 17 + 8 + 24;

TEST(ModelFileWriterTest, SectionsFollowTheFlagsAndTheSizeFieldIsExact)
{
    const ModelFileRecord quad = MakeQuadMesh(-1, -1, 1, 1);
    const std::string bytes = ModelFileWriter::Build(quad);
    // 49 bytes of frame + 6 indices at 2 bytes + 4 vertices at 32 bytes = 189 bytes in all.
    EXPECT_EQ(bytes.size(), StaticFrame + 6 * 2 + 4 * 32);
    EXPECT_EQ(U32At(bytes, 0), bytes.size());
    EXPECT_EQ(bytes.substr(4, 5), "OVMLF");
    // The 5-byte magic ends at offset 8, so the version starts at 9 and the next field at 13.
    EXPECT_EQ(U32At(bytes, 9), 202u);
    EXPECT_EQ(U32At(bytes, 13), 0x9u);
    // Offsets 17 and 21 carry the quad's 6 indices and 4 vertices; the damage test overwrites 21
    // through vertexCount.
    EXPECT_EQ(U32At(bytes, 17), 6u);
    EXPECT_EQ(U32At(bytes, 21), 4u);

    // Three frames of four vertices: 12 records and 3 boxes, after frames and speed.
    const ModelFileRecord morph =
        MakeMorphModel({MakeQuadMesh(0, 0, 1, 1), MakeQuadMesh(1, 0, 2, 1), MakeQuadMesh(2, 0, 3, 1)}, 2.0f);
    // 49 + 8 + 12 + 384 + 48 = 501: only two extra boxes appear because StaticFrame already holds
    // one.
    EXPECT_EQ(ModelFileWriter::Build(morph).size(), StaticFrame + 8 + 6 * 2 + 12 * 32 + 2 * 24);
}

TEST(ModelFileWriterTest, IndexWidthFollowsTheCountAndPivotsTheVersion)
{
    ModelFileRecord record = MakeQuadMesh(-1, -1, 1, 1);
    // assign replaces the quad's 6 indices, so neither expected size below has a 6 * 2 term.
    record.indices.assign(65535, 0);
    const std::size_t narrow = ModelFileWriter::Build(record).size();
    record.indices.assign(65536, 0);
    const std::size_t wide = ModelFileWriter::Build(record).size();
    // 65535 indices still fit 2 bytes each; one more makes every index 4 bytes.
    EXPECT_EQ(narrow, StaticFrame + 4 * 32 + 65535 * 2);
    EXPECT_EQ(wide, StaticFrame + 4 * 32 + 65536 * 4);

    ModelFileRecord bones =
        MakeOneBoneModel(MakeQuadMesh(-1, -1, 1, 1), {MakeKey({0, 0, 0}), MakeKey({1, 0, 0})}, 1.0f);
    // Doubling bones and keys gives two bones, and the size difference between versions is 12
    // bytes for each.
    bones.bones.push_back(bones.bones.front());
    bones.keys.insert(bones.keys.end(), bones.keys.begin(), bones.keys.end());
    const std::size_t current = ModelFileWriter::Build(bones).size();
    bones.version = 201;
    EXPECT_EQ(current - ModelFileWriter::Build(bones).size(), 2u * 12u);
}

TEST(ModelFileWriterTest, DamageOverridesCountsAndCuts)
{
    const ModelFileRecord quad = MakeQuadMesh(-1, -1, 1, 1);
    ModelFileDamage damage;
    // The count is written as given, with no check against the record's real 4 vertices.
    damage.vertexCount = 0x80000000u;
    damage.magic = "OVM";
    damage.version = 200;
    const std::string bytes = ModelFileWriter::Build(quad, damage);
    // A magic shorter than 5 bytes is padded with zero bytes to the full field.
    EXPECT_EQ(bytes.substr(4, 5), std::string("OVM\0\0", 5));
    EXPECT_EQ(U32At(bytes, 9), 200u);
    EXPECT_EQ(U32At(bytes, 21), 0x80000000u);

    ModelFileDamage cut;
    // cutTo truncates to 30 bytes, and the size field at offset 0 then holds 30, not the
    // untruncated length.
    cut.cutTo = 30;
    const std::string shortened = ModelFileWriter::Build(quad, cut);
    EXPECT_EQ(shortened.size(), 30u);
    EXPECT_EQ(U32At(shortened, 0), 30u);
}

} // namespace
} // namespace corvellan::content
