#pragma once

#include "engine/core/Vector3.h"
#include "engine/render/ParticleSystemFile.h"
#include "engine/render/ParticleSystemSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvellan::content
{

// The contents of an "OVPSF" particle-system file: the engine's settings, with
// its defaults, and what the file holds around them.
//
// Units: particles move with z up; gravity pulls towards -z and the floor is
// a constant z. The game draws its effects through the GUI's orthographic
// camera, where z is depth, not height: the game's effect files therefore
// switch gravity and the floor off and move particles with x/y direction keys.
struct ParticleFileRecord : OrvaneEngine::ParticleSystemSettings
{
    // 203 leaves the speed spread keys out; any other value is written with
    // the layout of 204.
    std::uint32_t version = OrvaneEngine::ParticleSystemFile::FileVersion;
    std::uint32_t maxParticleCount = 100;
    // 0 the emitter position, 1 a point of the box around it, 2 a point of
    // the owner's point list.
    std::uint32_t emitterKind = 0;
    OrvaneEngine::Vector3 boxMin{-0.5f, -0.5f, -0.5f};
    OrvaneEngine::Vector3 boxMax{0.5f, 0.5f, 0.5f};
};

// Departures from a well-formed file, for readers that must cope with damaged ones.
struct ParticleFileDamage
{
    // In place of the real size.
    std::optional<std::uint32_t> sizeField;
    // Written as given in place of the five magic characters (cut or padded
    // with zeros to five).
    std::optional<std::string> magic;
    // The file ends after this many bytes; the size field says so unless
    // sizeField is given too.
    std::optional<std::uint32_t> cutTo;
};

// Builds "OVPSF" particle-system files (versions 203 and 204), little-endian.
class ParticleFileWriter
{
public:
    static constexpr std::uint32_t Version = OrvaneEngine::ParticleSystemFile::FileVersion;

    static std::string Build(const ParticleFileRecord& record, const ParticleFileDamage& damage = {});
    // Writes to path (an operating-system path) under a temporary name first;
    // false when it could not be written.
    static bool WriteTo(const std::string& path, const ParticleFileRecord& record,
                        const ParticleFileDamage& damage = {});
};

} // namespace corvellan::content
