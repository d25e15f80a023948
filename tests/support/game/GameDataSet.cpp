/*
 * Writes the real game's test data below a root folder, after the test game's own data, through
 * the content writers; every write is chained with && so the first failure stops the rest and
 * Write returns false. Box, Effect and ShortWav make the models, particle files and WAV sounds
 * that several paths share. The Ogg music and the pack are written last, after all the loose
 * files.
 */
#include "tests/support/game/GameDataSet.h"

#include "content/formats/BackgroundLayersWriter.h"
#include "content/formats/MapFileWriter.h"
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/formats/OggWriter.h"
#include "content/formats/PackWriter.h"
#include "content/formats/ParticleFileWriter.h"
#include "content/formats/TitleListWriter.h"
#include "content/formats/WavWriter.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/menus/MenuData.h"
#include "tests/support/test_game/TestGameData.h"

#include <cstdint>
#include <vector>

namespace corvellan::test
{

namespace
{

using namespace corvellan::content;

// A box from (-1,-1,-1) to (1,1,1): a cube of side 2 centred on the origin, used for every model
// file the data set needs.
std::string Box()
{
    return ModelFileWriter::Build(MakeBoxMesh({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}));
}

// A particle system record with its gravity and floor switched off and every other field left at
// its default.
std::string Effect()
{
    ParticleFileRecord record;
    record.gravityOn = 0;
    record.floorOn = 0;
    return ParticleFileWriter::Build(record);
}

// A WAV in the default format whose data is 200 zero bytes.
std::string ShortWav()
{
    return WavWriter::Simple(WavFormat{}, std::string(200, '\0'));
}

} // namespace

// Joins root and relative with "/", so relative must not begin with a separator.
bool GameDataSet::WriteFile(const std::string& root, const std::string& relative, const std::string& bytes)
{
    return WriteFileBytes(root + "/" + relative, bytes);
}

// The test game's data comes first; if it fails, nothing of the real game's data is written.
bool GameDataSet::Write(const std::string& root)
{
    if (!TestGameData::Write(root))
        return false;
    bool written = WriteFile(root, "data/levels/stages_info.ini", "2\r\n3\r\n4\r\n") &&
                   WriteFile(root, "data/levels/stage0.ini", "1\r\nmy_pic 60 90\r\n") &&
                   WriteFile(root, "data/levels/stage1.ini", "1\r\nb 50 80\r\n");
    // Three background layers; only the third names a particle system, "sparkles", whose file is
    // written just below.
    written =
        written &&
        WriteFile(root, "data/ui/menus/background/background.ini",
                  BackgroundLayersWriter::Build(
                      {{"sky", "_none_", true, 0}, {"hills", "_NONE_", false, 0}, {"castle", "sparkles", false, 2}}));
    // Model files are written for "hills" and "castle" only, not for "sky".
    written = written && WriteFile(root, "data/ui/menus/background/models/hills.mlf", Box()) &&
              WriteFile(root, "data/ui/menus/background/models/castle.mlf", Box()) &&
              WriteFile(root, "data/ui/menus/background/particles/sparkles.psf", Effect());
    // The loop stops at the first failed write because `written` is in its condition. For example,
    // i = 2 gives x = 21, so the quad spans x 20..22 and y -4..-2.
    for (unsigned i = 0; i < 6 && written; ++i)
    {
        const float x = PathCentreX(i);
        written =
            WriteFile(root, "data/game_objects/depository/path_00" + std::to_string(i) + ".mlf",
                      ModelFileWriter::Build(MakeQuadMesh(x - 1.0f, PathCentreY - 1.0f, x + 1.0f, PathCentreY + 1.0f)));
    }
    // The menu background's one title, its start-up and the menu frames, and
    // the stage map of the two stages.
    written = written && MenuData(root).Frames() &&
              WriteFile(root, "data/ui/menus/models/background/title_en.ini", TitleListWriter::Build(1)) &&
              WriteFile(root, "data/ui/menus/map/map.gmf",
                        MapFileWriter::Build({MapFileWriter::At(0, 300.0f, 300.0f, 20.0f),
                                              MapFileWriter::At(2, 400.0f, 300.0f, 20.0f),
                                              MapFileWriter::At(1, 500.0f, 300.0f, 20.0f)}));
    written = written && WriteFile(root, "data/ui/menus/models/start_game/totem_0.mlf", Box()) &&
              WriteFile(root, "data/game_objects/depository/path_start_effect.psf", Effect()) &&
              WriteFile(root, "data/audio/menu/button_click.wav", ShortWav());
    if (!written)
        return false;

    // Two buffers of 2205 zero samples each; an empty encoding counts as a failure, the same as a
    // failed write.
    std::vector<std::int16_t> silence(2205 * 2, 0);
    const std::string ogg = EncodeOggVorbis(silence, 2, 22050);
    if (ogg.empty() || !WriteFile(root, "data/audio/music/menu.ogg", ogg))
        return false;

    // These three files go only into the pack, not onto disk, so the game can find them only
    // through the pack.
    PackWriter pack;
    pack.Add("data/audio/menu/button_select_0.wav", ShortWav());
    pack.Add("data/game_objects/mini_game/cell_top.mlf", Box());
    pack.Add("data/ui/menus/models/controls/check_box.mlf", Box());
    return pack.WriteTo(root + "/data/pack0.pak");
}

} // namespace corvellan::test
