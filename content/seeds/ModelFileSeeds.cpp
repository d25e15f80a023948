/*
 * Writes the model_file seed corpus from the mesh helpers. It covers a quad, a box, a triangle
 * strip, a three-frame morph, and one- and two-bone skinned models. It adds a skinned model with
 * its bones, keys, skinned vertices and indices cleared, an empty record, and a quad padded to
 * 65,536 indices. TwoBoneGrid turns the one-bone helper's output into a two-bone model and is
 * built once for version 201 and once for version 202.
 */
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/seeds/FuzzSeeds.h"

namespace corvellan::content
{
namespace
{

// Two bones, each vertex shared between them, over three frames.
ModelFileRecord TwoBoneGrid(std::uint32_t version)
{
    const ModelFileRecord mesh = MakeGridMesh(2, 1, -1.0f, -1.0f, 1.0f, 1.0f);
    ModelFileRecord record =
        MakeOneBoneModel(mesh, {MakeKey({0, 0, 0}), MakeKey({1, 0, 0}), MakeKey({0, 2, 0}, 2.0f)}, 10.0f);
    record.version = version;
    // The second bone starts as a copy of the first, then gets its own name, flag, pivot and
    // values.
    ModelFileBone second = record.bones.front();
    second.name = "tip";
    second.flag = 1;
    second.pivot = {0.5f, 0.0f, 0.0f};
    second.values = {3, 7};
    record.bones.push_back(second);
    std::vector<ModelFileKey> keys;
    // Each existing key is followed by a {0, 0, 1} key, so the three keys become six.
    for (const ModelFileKey& key : record.keys)
    {
        keys.push_back(key);
        keys.push_back(MakeKey({0, 0, 1}));
    }
    record.keys = keys;
    for (ModelFileSkinnedVertex& vertex : record.skinned)
    {
        // Every vertex keeps its first influence at weight 0.75 and gains a copy that points to
        // bone 1 at weight 0.25, so the weights still sum to 1.
        vertex.influences.front().weight = 0.75f;
        ModelFileInfluence other = vertex.influences.front();
        other.bone = 1;
        other.weight = 0.25f;
        vertex.influences.push_back(other);
    }
    return record;
}

} // namespace

bool WriteModelFileSeeds(const std::string& folder)
{
    const std::string target = "model_file";
    bool written = WriteSeed(folder, target, "quad_v202.mlf", ModelFileWriter::Build(MakeQuadMesh(-1, -1, 1, 1)));
    written =
        WriteSeed(folder, target, "box.mlf", ModelFileWriter::Build(MakeBoxMesh({-1, -2, -3}, {1, 2, 3}))) && written;

    ModelFileRecord strip = MakeGridMesh(1, 1, 0, 0, 1, 1);
    // Flag 0x1 with the four indices 0 to 3 gives the strip form of the 1 x 1 grid.
    strip.flags = 0x1;
    strip.indices = {0, 1, 2, 3};
    written = WriteSeed(folder, target, "strip.mlf", ModelFileWriter::Build(strip)) && written;

    const ModelFileRecord morph =
        MakeMorphModel({MakeQuadMesh(-1, -1, 0, 1), MakeQuadMesh(0, -1, 1, 1), MakeQuadMesh(-2, -2, 2, 2)}, 4.0f);
    written = WriteSeed(folder, target, "morph_3_frames.mlf", ModelFileWriter::Build(morph)) && written;

    const ModelFileRecord oneBone =
        MakeOneBoneModel(MakeQuadMesh(-1, -1, 1, 1), {MakeKey({0, 0, 0}), MakeKey({1, 0, 0})}, 1.0f);
    written = WriteSeed(folder, target, "one_bone_v202.mlf", ModelFileWriter::Build(oneBone)) && written;
    written = WriteSeed(folder, target, "two_bones_v201.mlf", ModelFileWriter::Build(TwoBoneGrid(201))) && written;
    written = WriteSeed(folder, target, "two_bones_v202.mlf", ModelFileWriter::Build(TwoBoneGrid(202))) && written;

    ModelFileRecord noBones = oneBone;
    // Starts from the one-bone model and clears its bones, keys, skinned vertices and indices,
    // leaving the rest of its data in place.
    noBones.bones.clear();
    noBones.keys.clear();
    noBones.skinned.clear();
    noBones.indices.clear();
    written = WriteSeed(folder, target, "no_bones.mlf", ModelFileWriter::Build(noBones)) && written;

    ModelFileRecord noVertexData;
    // A default record with flags 0, so the writer gets no vertex data at all.
    noVertexData.flags = 0;
    written = WriteSeed(folder, target, "no_vertex_data.mlf", ModelFileWriter::Build(noVertexData)) && written;

    // 65,536 indices are stored as u32: one triangle among degenerate ones.
    ModelFileRecord wide = MakeQuadMesh(-1, -1, 1, 1);
    // Zeros pad the list to 65,536 entries. A triangle made only of index 0 has no area.
    wide.indices.resize(65536, 0);
    written = WriteSeed(folder, target, "wide_indices.mlf", ModelFileWriter::Build(wide)) && written;
    return written;
}

} // namespace corvellan::content
