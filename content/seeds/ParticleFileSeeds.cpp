/*
 * Writes the particle_file seed corpus. It makes one version-204 file for each emitter kind 0 to
 * 2, a version-203 file with kind 1, a stepped burst and a bouncing fall. Each record starts from
 * ParticleFileRecord's defaults and changes only the fields set here.
 */
#include "content/formats/ParticleFileWriter.h"
#include "content/seeds/FuzzSeeds.h"
#include "engine/core/Vector3.h"

namespace corvellan::content
{

bool WriteParticleFileSeeds(const std::string& folder)
{
    const std::string target = "particle_file";
    bool written = true;
    // Entry k names emitter kind k in the file name, and the loop covers exactly these three
    // kinds.
    const char* kinds[] = {"point", "box", "points"};
    for (std::uint32_t kind = 0; kind < 3; ++kind)
    {
        ParticleFileRecord record;
        record.maxParticleCount = 16;
        record.emitterKind = kind;
        // Only the first direction key and the first direction spread key are set; the other keys
        // keep their defaults.
        record.directionKeys[0] = {1.0f, 0.0f, 1.0f};
        record.directionSpreadKeys[0] = {0.2f, 0.2f, 0.2f};
        record.speedSpreadKeys = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
        written =
            WriteSeed(folder, target, std::string("v204_") + kinds[kind] + ".psf", ParticleFileWriter::Build(record)) &&
            written;
    }

    ParticleFileRecord old;
    old.version = 203;
    old.maxParticleCount = 8;
    old.emitterKind = 1;
    written = WriteSeed(folder, target, "v203_box.psf", ParticleFileWriter::Build(old)) && written;

    // Stepped bursts, without gravity and floor, moving in x and y as the
    // game's effects do; colours and sizes change over the life.
    ParticleFileRecord burst;
    burst.maxParticleCount = 32;
    burst.smoothEmission = 0;
    burst.gravityOn = 0;
    burst.floorOn = 0;
    // Six keys per curve. The rate goes 12, 0, 3, 0, 0, 50, so emission comes in separate bursts.
    burst.rateKeys = {12.0f, 0.0f, 3.0f, 0.0f, 0.0f, 50.0f};
    burst.lifeKeys = {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f};
    burst.lifeSpreadKeys = {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    // Direction keys point along +x, then +y, then -x, with zero vectors in between. z is 0 in
    // every key.
    burst.directionKeys = {OrvaneEngine::Vector3{1.0f, 0.0f, 0.0f},
                           OrvaneEngine::Vector3{0.0f, 1.0f, 0.0f},
                           OrvaneEngine::Vector3{},
                           OrvaneEngine::Vector3{},
                           OrvaneEngine::Vector3{-1.0f, 0.0f, 0.0f},
                           OrvaneEngine::Vector3{}};
    burst.directionSpreadKeys = {};
    // Only the last colour key changes, to (1, 0, 0, 0).
    burst.colorKeys[5] = {1.0f, 0.0f, 0.0f, 0.0f};
    burst.sizeKeys = {1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 0.0f};
    burst.emitterKind = 2;
    written = WriteSeed(folder, target, "v204_stepped_flat.psf", ParticleFileWriter::Build(burst)) && written;

    // Falling and bouncing on the floor until the particles rest.
    ParticleFileRecord bounce;
    bounce.maxParticleCount = 24;
    // A life of 3 at every key leaves the particles time to fall and come to rest.
    bounce.lifeKeys = {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f};
    bounce.directionKeys[0] = {0.0f, 0.0f, -1.0f};
    bounce.bounceFactor = 0.5f;
    bounce.cycleLength = 0.25f;
    written = WriteSeed(folder, target, "v204_bounce.psf", ParticleFileWriter::Build(bounce)) && written;
    return written;
}

} // namespace corvellan::content
