/*
 * Checks how ShaderDescriptor reads shader files, through its file constructor and through
 * ReadShaderFile. Each test builds bytes with ShaderFileWriter, writes them under the data folder
 * of a temporary root with Put, and reads them through a fresh FileManager from Files; ReadError
 * turns a thrown Error into its text. Damaged headers and bodies must throw a plain Error and log
 * exactly one error line, while a third stage throws FatalError and logs nothing. Other tests
 * cover the layout of every animation type, zero and two stages, bare stage names taking the
 * shader file's folder, files inside a pack, and reading from memory.
 */
#include "content/formats/PackWriter.h"
#include "content/formats/ShaderFileWriter.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/LogEntries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::content::ShaderFileDamage;
using corvellan::content::ShaderFileRecord;
using corvellan::content::ShaderFileStage;
using corvellan::content::ShaderFileWriter;
using corvellan::test::ErrorEntry;

class ShaderFileTest : public ::testing::Test
{
protected:
    // Each test starts with an empty log, so Entries sees only that test's lines.
    ShaderFileTest() { log.ClearMessages(); }

    // name is a data name such as "fx\\a.srf"; the file goes under <root>/data.
    void Put(const std::string& name, const std::string& bytes)
    {
        std::string path = name;
        // Data names use backslashes, and these become forward slashes for the path on disk.
        for (char& c : path)
            if (c == '\\')
                c = '/';
        ASSERT_TRUE(corvellan::test::WriteFileBytes(root.Join("data/" + path), bytes));
    }

    // Returns a new FileManager rooted at the temporary folder, passing "Data" as the data folder
    // name.
    std::unique_ptr<FileManager> Files() { return std::make_unique<FileManager>(&log, root.Path(), "Data"); }

    // The text of the Error the reader throws, after checking that it is a
    // plain Error; "" when it reads the file.
    std::string ReadError(const std::string& name)
    {
        auto files = Files();
        // The log is cleared after the manager is built, so only the lines from the read are
        // counted.
        log.ClearMessages();
        try
        {
            ShaderDescriptor descriptor(&log, files.get(), name);
        }
        catch (const Error& error)
        {
            // typeid comparison fails for any subclass of Error, FatalError included, so this
            // checks the exact type.
            EXPECT_EQ(typeid(error), typeid(Error));
            return error.GetText();
        }
        return "";
    }

    std::vector<std::string> Entries(std::uint32_t level) const { return corvellan::test::LogEntries(log, level); }

    // Builds a stage with the given animation type and frame count and the diffuse name "a.tga";
    // every other field keeps ShaderFileStage's defaults.
    static ShaderFileStage Stage(std::uint32_t type, std::uint32_t frames = 1)
    {
        ShaderFileStage stage;
        stage.animationType = type;
        stage.frameCount = frames;
        stage.diffuseName = "a.tga";
        return stage;
    }

    corvellan::test::TempFolder root;
    MessageManager log{"Test", false, false, "", ""};
};

TEST_F(ShaderFileTest, DamagedHeadersAndBodiesAreLoggedOnceAndThrownAsError)
{
    ShaderFileRecord record;
    record.stages.push_back(Stage(2, 4));
    const std::string whole = ShaderFileWriter::Build(record);
    // Most kinds of damage give this one format message, which names the file as it was passed in.
    const std::string format = "Incorrect \"fx\\a.srf\" file format";
    struct Case
    {
        std::string name;
        std::string bytes;
        std::string text;
    };
    auto withStage = [](ShaderFileStage stage) {
        ShaderFileRecord damaged;
        damaged.stages.push_back(stage);
        return ShaderFileWriter::Build(damaged);
    };
    ShaderFileStage noColumns = Stage(1, 8);
    noColumns.columns = 0;
    ShaderFileStage noRows = Stage(1, 8);
    noRows.rows = 0;
    ShaderFileDamage longer;
    // This size field is one byte longer than the bytes actually written.
    longer.sizeField = static_cast<std::uint32_t>(whole.size() + 1);
    ShaderFileDamage magic;
    magic.magic = "OVSRX";
    ShaderFileDamage version;
    version.version = 210;
    // Animated stages need 1 to 10000 frames, and type 1 also needs non-zero columns and rows;
    // version 210 gets its own message, which names 211 as current.
    const Case cases[] = {
        {"size field one more", ShaderFileWriter::Build(record, longer), format},
        {"magic", ShaderFileWriter::Build(record, magic), format},
        {"version 210", ShaderFileWriter::Build(record, version),
         "Incorrect \"fx\\a.srf\" format version, current is 211"},
        {"animated stage of 0 frames", withStage(Stage(2, 0)), format},
        {"animated stage of 10001 frames", withStage(Stage(4, 10001)), format},
        {"net of 0 frames", withStage(Stage(1, 0)), format},
        {"net of 0 columns", withStage(noColumns), format},
        {"net of 0 rows", withStage(noRows), format},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Put("fx\\a.srf", c.bytes);
        EXPECT_EQ(ReadError("fx\\a.srf"), c.text);
        // Each failure leaves exactly one level-2 line, and that line is the error entry for the
        // same text that was thrown.
        EXPECT_EQ(Entries(2), std::vector<std::string>{ErrorEntry(c.text)});
    }

    // Cut inside the stage's name, with the size field telling the truth.
    std::string cut = whole.substr(0, 101 + 16 + 3);
    // Writing the new length into byte 0 makes the size field match the shortened file, so the
    // failure comes from running out of bytes inside the name and not from the size check.
    cut[0] = static_cast<char>(cut.size());
    Put("fx\\a.srf", cut);
    const std::string readError = ReadError("fx\\a.srf");
    // rfind with position 0 returns 0 only when the text starts with "Failed to read".
    EXPECT_EQ(readError.rfind("Failed to read", 0), 0u) << readError;
    EXPECT_EQ(Entries(2), std::vector<std::string>{ErrorEntry(readError)});

    // A missing file also throws a plain Error, names the file and logs once.
    const std::string missing = ReadError("fx\\missing.srf");
    EXPECT_NE(missing.find("missing.srf"), std::string::npos) << missing;
    EXPECT_EQ(Entries(2), std::vector<std::string>{ErrorEntry(missing)});
}

// The overflow throws the same FatalError text that AddStage gives and, unlike the format errors,
// writes nothing to the log.
TEST_F(ShaderFileTest, ThirdStageIsFatalWithoutALogLine)
{
    ShaderFileRecord record;
    for (int stage = 0; stage < 3; ++stage)
        record.stages.push_back(Stage(0));
    Put("a.srf", ShaderFileWriter::Build(record));
    auto files = Files();
    log.ClearMessages();
    try
    {
        ShaderDescriptor descriptor(&log, files.get(), "a.srf");
        FAIL() << "read three stages";
    }
    catch (const FatalError& error)
    {
        EXPECT_EQ(error.GetText(), "Shader Stages: buffer is overflowed");
    }
    EXPECT_EQ(log.GetMessageCount(), 0);
}

TEST_F(ShaderFileTest, EveryAnimationTypeRoundTrips)
{
    for (std::uint32_t type = 0; type <= 4; ++type)
    {
        SCOPED_TRACE(type);
        ShaderFileRecord record;
        record.flags = 0x11 + type;
        record.ambientColor = {0.1f, 0.2f, 0.3f, 0.4f};
        record.diffuseColor = {0.5f, 0.6f, 0.7f, 0.8f};
        record.specularColor = {0.9f, 1.0f, 1.1f, 1.2f};
        record.emissiveColor = {1.3f, 1.4f, 1.5f, 1.6f};
        record.power = 7.5f;
        record.power2 = -2.0f;
        record.sourceBlend = 9;
        record.destinationBlend = 3;
        ShaderFileStage stage;
        stage.flags = 5 + type;
        stage.animationType = type;
        stage.frameCount = 10000;
        stage.speed = 2.5f + static_cast<float>(type);
        stage.columns = 5;
        stage.rows = 3;
        stage.diffuseName = "ui\\Diffuse.TGA";
        stage.opacityName = "ui\\opacity.bmp";
        stage.addressU = 0;
        stage.addressV = 7;
        stage.scaleU = 0.25f;
        stage.scaleV = 0.75f;
        stage.offsetU = -0.5f;
        stage.offsetV = 0.125f;
        record.stages.push_back(stage);
        const std::string bytes = ShaderFileWriter::Build(record);
        // Each name costs one byte plus its characters: 1 + 14 + 1 + 14 = 30 here.
        const std::size_t names = 1 + stage.diffuseName.size() + 1 + stage.opacityName.size();
        // Beyond the 101-byte header, 8 stage bytes, the names and 24 more bytes, type 1 adds 16
        // bytes, the other animated types add 8 and type 0 adds none; for type 0 that gives 101 +
        // 8 + 30 + 24 = 163 bytes.
        const std::size_t extra = type == 0 ? 0 : (type == 1 ? 16 : 8);
        EXPECT_EQ(bytes.size(), 101 + 8 + names + 24 + extra);
        Put("ui\\round.srf", bytes);

        auto files = Files();
        const ShaderDescriptor d(&log, files.get(), "ui\\round.srf");
        EXPECT_EQ(d.flags, 0x11 + type);
        EXPECT_FALSE(d.ambientColor != Color(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_FALSE(d.diffuseColor != Color(0.5f, 0.6f, 0.7f, 0.8f));
        EXPECT_FALSE(d.specularColor != Color(0.9f, 1.0f, 1.1f, 1.2f));
        EXPECT_FALSE(d.emissiveColor != Color(1.3f, 1.4f, 1.5f, 1.6f));
        EXPECT_EQ(d.power, 7.5f);
        EXPECT_EQ(d.power2, -2.0f);
        EXPECT_EQ(d.sourceBlend, 9u);
        EXPECT_EQ(d.destinationBlend, 3u);
        ASSERT_EQ(d.stageCount, 1u);
        const ShaderStage& s = d.stages[0];
        EXPECT_EQ(s.flags, 5 + type);
        EXPECT_EQ(s.animationType, type);
        // Type 0 keeps no frame count or speed, and only type 1 keeps its grid; the other types
        // read back as 1x1.
        EXPECT_EQ(s.frameCount, type == 0 ? 0u : 10000u);
        EXPECT_EQ(s.speed, type == 0 ? 0.0f : 2.5f + static_cast<float>(type));
        EXPECT_EQ(s.columns, type == 1 ? 5u : 1u);
        EXPECT_EQ(s.rows, type == 1 ? 3u : 1u);
        // Both names already name a folder, so nothing is prefixed; the diffuse name is only
        // lower-cased.
        EXPECT_EQ(s.diffuseName, "ui\\diffuse.tga");
        EXPECT_EQ(s.opacityName, "ui\\opacity.bmp");
        EXPECT_EQ(s.addressU, 0u);
        EXPECT_EQ(s.addressV, 7u);
        EXPECT_EQ(s.scaleU, 0.25f);
        EXPECT_EQ(s.scaleV, 0.75f);
        EXPECT_EQ(s.offsetU, -0.5f);
        EXPECT_EQ(s.offsetV, 0.125f);
        EXPECT_EQ(s.currentFrame, 0u);
        // The loaded key equals the signed name sum that AddStage computes from the lower-cased
        // names.
        ShaderDescriptor expectedKey(0);
        expectedKey.AddStage(0, 0, 1, 1, 0, 0.0f, "ui\\diffuse.tga", "ui\\opacity.bmp", 0);
        EXPECT_EQ(d.key, expectedKey.key);
    }
    // None of the five reads logged an error.
    EXPECT_TRUE(Entries(2).empty());
}

TEST_F(ShaderFileTest, NoStageAndTwoStages)
{
    // An empty record reads as no stage with key 0.
    Put("empty.srf", ShaderFileWriter::Build({}));
    auto files = Files();
    const ShaderDescriptor empty(&log, files.get(), "empty.srf");
    EXPECT_EQ(empty.stageCount, 0u);
    EXPECT_EQ(empty.key, 0u);

    ShaderFileRecord record;
    record.stages.push_back(Stage(1, 8));
    record.stages.push_back(Stage(3, 12));
    record.stages[1].diffuseName = "b.tga";
    Put("two.srf", ShaderFileWriter::Build(record));
    const ShaderDescriptor two(&log, files.get(), "two.srf");
    ASSERT_EQ(two.stageCount, 2u);
    EXPECT_EQ(two.stages[0].animationType, 1u);
    EXPECT_EQ(two.stages[1].frameCount, 12u);
    // A bare name in a shader file at the data root takes an empty folder, and so gains only a
    // leading backslash.
    EXPECT_EQ(two.stages[1].diffuseName, "\\b.tga");
}

TEST_F(ShaderFileTest, BareStageNamesTakeTheShaderFilesFolder)
{
    struct Case
    {
        std::string file;
        std::string written;
        std::string stored;
    };
    // Names without a backslash take the shader file's folder and are lower-cased, nested folders
    // included; names that start with a backslash or already name a folder are kept; an empty name
    // stays empty.
    const Case cases[] = {
        {"fx\\a.srf", "Fire.TGA", "fx\\fire.tga"},       {"fx\\a.srf", "\\x.tga", "\\x.tga"},
        {"fx\\a.srf", "ui\\x.tga", "ui\\x.tga"},         {"fx\\a.srf", "", ""},
        {"fx\\deep\\a.srf", "x.tga", "fx\\deep\\x.tga"}, {"a.srf", "x.tga", "\\x.tga"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file + " " + c.written);
        ShaderFileRecord record;
        ShaderFileStage stage;
        stage.diffuseName = c.written;
        stage.opacityName = c.written;
        record.stages.push_back(stage);
        Put(c.file, ShaderFileWriter::Build(record));
        auto files = Files();
        const ShaderDescriptor d(&log, files.get(), c.file);
        EXPECT_EQ(d.stages[0].diffuseName, c.stored);
        EXPECT_EQ(d.stages[0].opacityName, c.stored);
    }

    // A root-level shader's stage names come out as "data\\\\x.tga": the
    // file layer reads the doubled separator as one.
    Put("x.tga", "picture");
    auto files = Files();
    const std::string path = MakeDataPath("\\x.tga");
    EXPECT_EQ(path, "data\\\\x.tga");
    EXPECT_TRUE(files->Exists(path));
    // The seven bytes of "picture" come back, so the doubled separator still opens the file
    // written at data/x.tga.
    EXPECT_EQ(files->Open(path, false)->GetSize(), 7u);
}

TEST_F(ShaderFileTest, ShaderFileInAPack)
{
    ShaderFileRecord record;
    record.stages.push_back(Stage(0));
    corvellan::content::PackWriter pack;
    // The pack entry carries the data prefix while the read names the file without it, and the
    // bare stage name still takes the folder "packed".
    pack.Add("data\\packed\\p.srf", ShaderFileWriter::Build(record));
    ASSERT_TRUE(corvellan::test::WriteFileBytes(root.Join("Data/pack0.pak"), pack.Build()));
    auto files = Files();
    const ShaderDescriptor d(&log, files.get(), "packed\\p.srf");
    EXPECT_EQ(d.stages[0].diffuseName, "packed\\a.tga");
}

TEST_F(ShaderFileTest, ReaderOverMemory)
{
    ShaderFileRecord record;
    record.stages.push_back(Stage(2, 3));
    const std::string bytes = ShaderFileWriter::Build(record);
    // A FileBinary over the built bytes in memory, with no file manager involved.
    FileBinary file("memory", false, false, true, static_cast<std::uint32_t>(bytes.size()), bytes.data());
    ShaderDescriptor d(0);
    // The name passed in gives the folder "fx" that the bare stage name takes.
    d.ReadShaderFile(file, "fx\\m.srf");
    EXPECT_EQ(d.stages[0].diffuseName, "fx\\a.tga");
    EXPECT_EQ(d.stages[0].frameCount, 3u);
    // The read consumes the whole buffer and leaves no bytes behind.
    EXPECT_EQ(file.GetPosition(), file.GetSize());
}

} // namespace
} // namespace OrvaneEngine
