#pragma once

// Particle-system files made from one record, each changed or damaged one
// way, for the error paths of the file reader and of the manager over it.

#include "content/formats/ParticleFileWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace OrvaneEngine::particle_test
{

class DamagedParticleFiles
{
public:
    using Record = corvellan::content::ParticleFileRecord;
    using Damage = corvellan::content::ParticleFileDamage;

    explicit DamagedParticleFiles(Record record_) : record(std::move(record_)) {}

    // The record with change made to it, written with damage.
    std::string Changed(const std::function<void(Record&)>& change, const Damage& damage = {}) const
    {
        Record changed = record;
        change(changed);
        return corvellan::content::ParticleFileWriter::Build(changed, damage);
    }

    // The record as it is, written with damage.
    std::string With(const Damage& damage) const
    {
        return corvellan::content::ParticleFileWriter::Build(record, damage);
    }

    static Damage SizeField(std::uint32_t size)
    {
        Damage damage;
        damage.sizeField = size;
        return damage;
    }

    static Damage Magic(std::string magic)
    {
        Damage damage;
        damage.magic = std::move(magic);
        return damage;
    }

    static Damage CutTo(std::uint32_t size)
    {
        Damage damage;
        damage.cutTo = size;
        return damage;
    }

private:
    Record record;
};

} // namespace OrvaneEngine::particle_test
