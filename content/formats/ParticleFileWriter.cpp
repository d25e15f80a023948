/*
 * Serializes a ParticleFileRecord field by field into an "OVPSF" particle-system file. The
 * PutFloats overloads write scalars, vectors (x, y, z), colours (r, g, b, a) and key lists as runs
 * of floats. Damage can replace the magic, cut the file short and replace the size field, which is
 * written last over the first four bytes.
 */
#include "content/formats/ParticleFileWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"
#include "engine/core/Color.h"

#include <bit>

namespace corvellan::content
{
namespace
{

void PutFloats(std::string& out, float value)
{
    AppendFloat(out, value);
}

void PutFloats(std::string& out, const OrvaneEngine::Vector3& value)
{
    AppendFloat(out, value.x);
    AppendFloat(out, value.y);
    AppendFloat(out, value.z);
}

void PutFloats(std::string& out, const OrvaneEngine::Color& value)
{
    AppendFloat(out, value.r);
    AppendFloat(out, value.g);
    AppendFloat(out, value.b);
    AppendFloat(out, value.a);
}

// Writes each key's floats in turn with no count before them.
template <typename T>
void PutFloats(std::string& out, const OrvaneEngine::ParticleSystemSettings::Keys<T>& keys)
{
    for (const T& key : keys)
        PutFloats(out, key);
}

} // namespace

std::string ParticleFileWriter::Build(const ParticleFileRecord& record, const ParticleFileDamage& damage)
{
    std::string file;
    AppendLittle32(file, 0); // the size, once it is known
    std::string magic = damage.magic.value_or("OVPSF");
    magic.resize(5, '\0');
    file += magic;
    AppendLittle32(file, record.version);
    AppendLittle32(file, record.maxParticleCount);
    AppendFloat(file, record.cycleLength);
    // Flags take one byte each, unlike the four-byte numbers around them.
    file.push_back(static_cast<char>(record.gravityOn));
    AppendFloat(file, record.gravity);
    file.push_back(static_cast<char>(record.floorOn));
    AppendFloat(file, record.floorHeight);
    AppendFloat(file, record.bounceFactor);
    file.push_back(static_cast<char>(record.stopAtRest));
    AppendFloat(file, record.restThreshold);
    file.push_back(static_cast<char>(record.smoothEmission));
    PutFloats(file, record.rateKeys);
    PutFloats(file, record.lifeKeys);
    PutFloats(file, record.lifeSpreadKeys);
    PutFloats(file, record.directionKeys);
    PutFloats(file, record.directionSpreadKeys);
    PutFloats(file, record.colorKeys);
    PutFloats(file, record.sizeKeys);
    PutFloats(file, record.speedKeys);
    // Only version 203 leaves these keys out; every other version gets them.
    if (record.version != 203)
        PutFloats(file, record.speedSpreadKeys);
    AppendLittle32(file, record.emitterKind);
    PutFloats(file, record.boxMin);
    PutFloats(file, record.boxMax);

    // A cutTo at or beyond the full length leaves the file whole.
    if (damage.cutTo && *damage.cutTo < file.size())
        file.resize(*damage.cutTo);
    const std::uint32_t size = damage.sizeField.value_or(static_cast<std::uint32_t>(file.size()));
    // Stops at the file's end, so a file cut to 2 bytes keeps only the low two bytes of the size.
    // By default the size is the length after cutting.
    for (std::size_t byte = 0; byte < 4 && byte < file.size(); ++byte)
        file[byte] = static_cast<char>((size >> (8 * byte)) & 0xFF);
    return file;
}

bool ParticleFileWriter::WriteTo(const std::string& path, const ParticleFileRecord& record,
                                 const ParticleFileDamage& damage)
{
    return WriteFileAtomically(path, Build(record, damage));
}

} // namespace corvellan::content
