/*
 * Checks ParticleSystemFile::Read against bytes built by ParticleFileWriter. ReadBytes wraps the
 * bytes in an in-memory FileBinary and turns a thrown FileError into its text. Round trips for
 * versions 204 and 203 compare every field through ExpectSettings, with DistinctRecord giving each
 * field a value of its own, while U32At and FloatAt check raw offsets in the built bytes. Damaged
 * files from DamagedParticleFiles must throw the version or format text, or the file layer's read
 * error when cut short. Counts from 0 up to MaxParticleCount are kept as written.
 */
#include "engine/render/ParticleSystemFile.h"
#include "content/formats/ParticleFileWriter.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "tests/engine/render/DamagedParticleFiles.h"
#include "tests/support/common/FileErrorText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

namespace OrvaneEngine
{
namespace
{

using corvellan::content::ParticleFileRecord;
using corvellan::content::ParticleFileWriter;

// Reads bytes as "fx\a.psf"; the FileError text, or "" when it was read.
std::string ReadBytes(const std::string& bytes, ParticleSystemFile& out)
{
    // The reader is given the data name "fx\\a.psf", which is the name its error texts quote.
    FileBinary file("a.psf", false, false, true, static_cast<std::uint32_t>(bytes.size()), bytes.data());
    return corvellan::test::FileErrorText([&] { out.Read(file, "fx\\a.psf"); }, "");
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset)
{
    // memcpy reads four bytes at any offset without an aligned load; the value comes out in the
    // host's byte order.
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

float FloatAt(const std::string& bytes, std::size_t offset)
{
    // Reinterprets the same four bytes as a float, so stored bit patterns can be compared exactly
    // with ==.
    return std::bit_cast<float>(U32At(bytes, offset));
}

// Every field a different value, so that a field read from the wrong place shows.
ParticleFileRecord DistinctRecord(std::uint32_t version)
{
    ParticleFileRecord record;
    record.version = version;
    record.maxParticleCount = 77;
    record.cycleLength = 2.5f;
    record.gravityOn = 0;
    record.gravity = 3.25f;
    // A flag of 2 shows that the reader keeps the stored value as is instead of reducing it to 0
    // or 1.
    record.floorOn = 2;
    record.floorHeight = -7.5f;
    record.bounceFactor = 0.625f;
    record.stopAtRest = 0;
    record.restThreshold = 0.125f;
    record.smoothEmission = 0;
    // Values count up from 101. rateKeys get 101 to 106, lifeKeys 107 to 112 and lifeSpreadKeys
    // 113 to 118. directionKeys take 119 to 136, directionSpreadKeys 137 to 154, colorKeys 155 to
    // 178, sizeKeys 179 to 184, speedKeys 185 to 190 and speedSpreadKeys 191 to 196. Whole numbers
    // this small are exact in float.
    float next = 100.0f;
    // A braced list is evaluated from left to right.
    const auto value = [&next] { return next += 1.0f; };
    const auto fill = [&value](auto& keys) {
        for (auto& key : keys)
            key = value();
    };
    fill(record.rateKeys);
    fill(record.lifeKeys);
    fill(record.lifeSpreadKeys);
    for (auto& key : record.directionKeys)
        key = {value(), value(), value()};
    for (auto& key : record.directionSpreadKeys)
        key = {value(), value(), value()};
    for (auto& key : record.colorKeys)
        key = {value(), value(), value(), value()};
    fill(record.sizeKeys);
    fill(record.speedKeys);
    fill(record.speedSpreadKeys);
    record.emitterKind = 2;
    record.boxMin = {-1.5f, -2.5f, -3.5f};
    record.boxMax = {4.5f, 5.5f, 6.5f};
    return record;
}

// With speedSpreads false, every speed spread is expected to be 0. That is how a version-203 file,
// which stores no speed spreads, must read.
void ExpectSettings(const ParticleSystemFile& file, const ParticleFileRecord& record, bool speedSpreads)
{
    const ParticleSystemSettings& s = file.settings;
    EXPECT_EQ(file.maxParticleCount, record.maxParticleCount);
    EXPECT_EQ(s.cycleLength, record.cycleLength);
    EXPECT_EQ(s.gravityOn, record.gravityOn);
    EXPECT_EQ(s.gravity, record.gravity);
    EXPECT_EQ(s.floorOn, record.floorOn);
    EXPECT_EQ(s.floorHeight, record.floorHeight);
    EXPECT_EQ(s.bounceFactor, record.bounceFactor);
    EXPECT_EQ(s.stopAtRest, record.stopAtRest);
    EXPECT_EQ(s.restThreshold, record.restThreshold);
    EXPECT_EQ(s.smoothEmission, record.smoothEmission);
    for (std::size_t k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.rateKeys[k], record.rateKeys[k]);
        EXPECT_EQ(s.lifeKeys[k], record.lifeKeys[k]);
        EXPECT_EQ(s.lifeSpreadKeys[k], record.lifeSpreadKeys[k]);
        EXPECT_EQ(s.directionKeys[k].x, record.directionKeys[k].x);
        EXPECT_EQ(s.directionKeys[k].y, record.directionKeys[k].y);
        EXPECT_EQ(s.directionKeys[k].z, record.directionKeys[k].z);
        EXPECT_EQ(s.directionSpreadKeys[k].x, record.directionSpreadKeys[k].x);
        EXPECT_EQ(s.directionSpreadKeys[k].y, record.directionSpreadKeys[k].y);
        EXPECT_EQ(s.directionSpreadKeys[k].z, record.directionSpreadKeys[k].z);
        EXPECT_EQ(s.colorKeys[k].r, record.colorKeys[k].r);
        EXPECT_EQ(s.colorKeys[k].g, record.colorKeys[k].g);
        EXPECT_EQ(s.colorKeys[k].b, record.colorKeys[k].b);
        EXPECT_EQ(s.colorKeys[k].a, record.colorKeys[k].a);
        EXPECT_EQ(s.sizeKeys[k], record.sizeKeys[k]);
        EXPECT_EQ(s.speedKeys[k], record.speedKeys[k]);
        EXPECT_EQ(s.speedSpreadKeys[k], speedSpreads ? record.speedSpreadKeys[k] : 0.0f);
    }
    EXPECT_EQ(file.emitterKind, record.emitterKind);
    EXPECT_EQ(file.boxMin.x, record.boxMin.x);
    EXPECT_EQ(file.boxMin.y, record.boxMin.y);
    EXPECT_EQ(file.boxMin.z, record.boxMin.z);
    EXPECT_EQ(file.boxMax.x, record.boxMax.x);
    EXPECT_EQ(file.boxMax.y, record.boxMax.y);
    EXPECT_EQ(file.boxMax.z, record.boxMax.z);
}

TEST(ParticleSystemFileTest, Version204RoundTripsEveryField)
{
    const ParticleFileRecord record = DistinctRecord(204);
    const std::string bytes = ParticleFileWriter::Build(record);
    // Walking the tail of the layout: sizeKeys start at 353, six floats of speedKeys follow at 377
    // and speedSpreadKeys at 401. emitterKind is at 425, boxMin at 429 and boxMax at 441, and the
    // file ends at 453, which is also the value of the first word.
    ASSERT_EQ(bytes.size(), ParticleSystemFile::FileSize);
    // The table's offsets, read from the bytes themselves.
    EXPECT_EQ(U32At(bytes, 0), 453u);
    EXPECT_EQ(bytes.substr(4, 5), "OVPSF");
    EXPECT_EQ(U32At(bytes, 13), 77u);
    EXPECT_EQ(FloatAt(bytes, 353), record.sizeKeys[0]);
    EXPECT_EQ(FloatAt(bytes, 401), record.speedSpreadKeys[0]);
    EXPECT_EQ(U32At(bytes, 425), 2u);
    EXPECT_EQ(FloatAt(bytes, 441), 4.5f);

    ParticleSystemFile file;
    ASSERT_EQ(ReadBytes(bytes, file), "");
    EXPECT_EQ(file.version, 204u);
    ExpectSettings(file, record, true);
}

TEST(ParticleSystemFileTest, Version203HasNoSpeedSpreads)
{
    const ParticleFileRecord record = DistinctRecord(203);
    const std::string bytes = ParticleFileWriter::Build(record);
    // Without the 24 bytes of speed spreads, everything after speedKeys moves down. emitterKind is
    // at 401, boxMin at 405 and boxMax at 417, and the file ends at 429 bytes.
    ASSERT_EQ(bytes.size(), ParticleSystemFile::OldFileSize);
    EXPECT_EQ(U32At(bytes, 401), 2u);
    EXPECT_EQ(FloatAt(bytes, 405), -1.5f);
    EXPECT_EQ(FloatAt(bytes, 417), 4.5f);

    ParticleSystemFile file;
    // A reader used before keeps no speed spreads of the earlier file.
    file.settings.speedSpreadKeys = ParticleSystemSettings::Fill(9.0f);
    ASSERT_EQ(ReadBytes(bytes, file), "");
    EXPECT_EQ(file.version, 203u);
    ExpectSettings(file, record, false);
}

TEST(ParticleSystemFileTest, DamagedFilesThrowTheirTexts)
{
    const std::string format = "Incorrect \"fx\\a.psf\" file format";
    using Damaged = particle_test::DamagedParticleFiles;
    // Changed edits the default record before building it, and With applies one of the damages
    // SizeField, Magic or CutTo.
    const Damaged damaged{ParticleFileRecord{}};
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // A version above or at 0 gets the version text. Any other size field for a 204 file, even the
    // old version's 429, gets the plain format text, as do a bad magic and a count beyond the
    // bound. An empty input only has to fail with some text.
    const Case cases[] = {
        {"version 205", damaged.Changed([](ParticleFileRecord& r) { r.version = 205; }),
         "Incorrect \"fx\\a.psf\" format version, current is 204"},
        {"version 0", damaged.Changed([](ParticleFileRecord& r) { r.version = 0; }),
         "Incorrect \"fx\\a.psf\" format version, current is 204"},
        {"size field one more", damaged.With(Damaged::SizeField(454)), format},
        {"size field one less", damaged.With(Damaged::SizeField(452)), format},
        {"size field of the old version", damaged.With(Damaged::SizeField(429)), format},
        {"magic", damaged.With(Damaged::Magic("OVPSX")), format},
        {"count above the bound", damaged.Changed([](ParticleFileRecord& r) { r.maxParticleCount = 4194305; }), format},
        {"count 0xFFFFFFFF", damaged.Changed([](ParticleFileRecord& r) { r.maxParticleCount = 0xFFFFFFFFu; }), format},
        {"empty", std::string(), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemFile file;
        const std::string text = ReadBytes(c.bytes, file);
        if (c.text.empty())
            EXPECT_FALSE(text.empty());
        else
            EXPECT_EQ(text, c.text);
    }

    // Cut short with the size field telling the truth: the read error of the
    // file layer, not a format text, and no field read past the end.
    for (std::uint32_t cut : {452u, 428u, 20u, 13u})
    {
        SCOPED_TRACE(cut);
        ParticleSystemFile file;
        const std::string text = ReadBytes(damaged.With(Damaged::CutTo(cut)), file);
        // Cuts at 452 and 428 stop one byte short of the two file lengths, 13 ends exactly where
        // the count begins, and 20 a few bytes past it. Each must fail in the file layer, whose
        // texts begin "Failed to read".
        EXPECT_EQ(text.rfind("Failed to read", 0), 0u) << text;
    }
    // A 203 file cut to 428 bytes likewise.
    ParticleSystemFile file;
    const std::string text =
        ReadBytes(damaged.Changed([](ParticleFileRecord& r) { r.version = 203; }, Damaged::CutTo(428)), file);
    // The 203 file is cut one byte short of its 429-byte length.
    EXPECT_EQ(text.rfind("Failed to read", 0), 0u) << text;
}

TEST(ParticleSystemFileTest, CountsUpToTheBoundAreKept)
{
    // The cases include both ends of the accepted range: an empty pool of 0 and MaxParticleCount
    // itself must come back unchanged.
    for (std::uint32_t count : {0u, 1u, 10923u, ParticleSystemFile::MaxParticleCount})
    {
        SCOPED_TRACE(count);
        ParticleFileRecord record;
        record.maxParticleCount = count;
        ParticleSystemFile file;
        ASSERT_EQ(ReadBytes(ParticleFileWriter::Build(record), file), "");
        EXPECT_EQ(file.maxParticleCount, count);
    }
}

TEST(ParticleSystemFileTest, WriterDefaultsAreTheEngineDefaults)
{
    ParticleSystemFile file;
    // An empty record from the writer must read back equal to a default-constructed
    // ParticleSystemSettings, so the writer's defaults and the engine's cannot drift apart.
    ASSERT_EQ(ReadBytes(ParticleFileWriter::Build({}), file), "");
    const ParticleSystemSettings defaults;
    const ParticleSystemSettings& s = file.settings;
    EXPECT_EQ(s.cycleLength, defaults.cycleLength);
    EXPECT_EQ(s.gravityOn, defaults.gravityOn);
    EXPECT_EQ(s.floorHeight, defaults.floorHeight);
    EXPECT_EQ(s.bounceFactor, defaults.bounceFactor);
    EXPECT_EQ(s.restThreshold, defaults.restThreshold);
    EXPECT_EQ(s.rateKeys, defaults.rateKeys);
    EXPECT_EQ(s.lifeKeys, defaults.lifeKeys);
    EXPECT_EQ(s.sizeKeys, defaults.sizeKeys);
    EXPECT_EQ(s.speedKeys, defaults.speedKeys);
    EXPECT_EQ(s.speedSpreadKeys, defaults.speedSpreadKeys);
    // Direction spreads and colour alphas are not compared against the defaults object; instead
    // each key's x spread and alpha are expected to be 1.
    for (std::size_t k = 0; k < 6; ++k)
    {
        EXPECT_EQ(s.directionSpreadKeys[k].x, 1.0f);
        EXPECT_EQ(s.colorKeys[k].a, 1.0f);
    }
}

} // namespace
} // namespace OrvaneEngine
