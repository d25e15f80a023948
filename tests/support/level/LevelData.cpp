/*
 * Writes a small synthetic level under root/data: quad models for the track, obstacle, hole,
 * carriage and each bonus kind, four particle effects, an empty background, one short tone for
 * every game sound and the music, and a puzzle cut from a generated picture. The public accessors
 * return the same positions and sound paths Write uses, so tests can check against them. A failed
 * checked write or puzzle cut throws a runtime_error naming what failed.
 */
#include "tests/support/level/LevelData.h"

#include "content/fixtures/PhotoPicture.h"
#include "content/formats/BackgroundLayersWriter.h"
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/formats/ParticleFileWriter.h"
#include "content/formats/PuzzleCutter.h"
#include "content/formats/WavWriter.h"
#include "engine/render/Image.h"
#include "game/data/BonusKinds.h"
#include "game/data/GameSounds.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace corvellan::test
{
namespace
{

namespace content = corvellan::content;
using OrvaneEngine::Vector2;

// The level's sounds: the "game" group of the game's table, each as a short
// tone.
std::vector<const Mirabel::GameSoundFile*> LevelSoundFiles()
{
    std::vector<const Mirabel::GameSoundFile*> files;
    for (const Mirabel::GameSoundFile& sound : Mirabel::GameSoundFiles)
    {
        // group is compared by content, not by pointer.
        if (std::string(sound.group) == "game")
            files.push_back(&sound);
    }
    return files;
}

void Check(bool written, const std::string& path)
{
    if (!written)
        throw std::runtime_error("level data: could not write " + path);
}

void WriteModel(const std::string& data, const std::string& relative, const content::ModelFileRecord& record)
{
    // Parent folders are made first, so nested names such as depository/obstacle.mlf can be
    // written.
    const std::string path = data + "/game_objects/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Check(content::ModelFileWriter::WriteTo(path, record), path);
}

void WriteQuad(const std::string& data, const std::string& relative, Vector2 centre, float half)
{
    // A square of side 2 × half: half 6 at 260, 80 spans 254 to 266 and 74 to 86.
    WriteModel(data, relative,
               content::MakeQuadMesh(centre.x - half, centre.y - half, centre.x + half, centre.y + half));
}

void WriteEffect(const std::string& data, const std::string& relative, std::uint32_t emitterKind)
{
    content::ParticleFileRecord record;
    // Gravity and floor off and at most 20 particles; only the emitter kind differs between the
    // four effects.
    record.gravityOn = 0;
    record.floorOn = 0;
    record.maxParticleCount = 20;
    record.emitterKind = emitterKind;
    const std::string path = data + "/game_objects/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Check(content::ParticleFileWriter::WriteTo(path, record), path);
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The bytes go to a .part file, closed at the end of the block, and only then renamed, so the
    // final name appears with its full content.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Check(static_cast<bool>(out), path);
    }
    std::filesystem::rename(temporary, path);
}

std::string Tone()
{
    // A tenth of a second of a quiet square wave.
    std::string samples;
    // The level flips every 25 samples, a period of 50; each 16-bit sample is written low byte
    // first, so -800 (0xFCE0) becomes E0 FC.
    for (int i = 0; i < 2205; ++i)
    {
        const std::int16_t value = (i / 25) % 2 == 0 ? 800 : -800;
        samples.push_back(static_cast<char>(value & 0xFF));
        samples.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    return content::WavWriter::Simple(content::WavFormat{}, samples);
}

content::ModelFileRecord CompletionModel(const LevelDataOptions& options)
{
    const auto w = static_cast<float>(options.pictureWidth);
    const auto h = static_cast<float>(options.pictureHeight);
    // A still completion is one quad over the picture; otherwise ten frames each one unit wider on
    // every side, the last spanning -9 to w + 9.
    if (options.stillCompletion)
        return content::MakeQuadMesh(0.0f, 0.0f, w, h);
    std::vector<content::ModelFileRecord> frames;
    for (int f = 0; f < 10; ++f)
    {
        const float grow = static_cast<float>(f);
        frames.push_back(content::MakeQuadMesh(-grow, -grow, w + grow, h + grow));
    }
    return content::MakeMorphModel(frames, 30.0f);
}

} // namespace

std::vector<Vector2> LevelData::TrackPoints()
{
    // Along y 80 to the right, down to y 300, then back left; the last point, 260, 300, is where
    // Write puts the hole.
    return {Vector2(260, 80),  Vector2(480, 80),  Vector2(700, 80),
            Vector2(700, 300), Vector2(480, 300), Vector2(260, 300)};
}

Vector2 LevelData::ObstacleMin()
{
    // With ObstacleMax, a 40 by 60 box centred on 700, 200, between the track points 700, 80 and
    // 700, 300.
    return Vector2(680, 170);
}

Vector2 LevelData::ObstacleMax()
{
    return Vector2(720, 230);
}

std::vector<LevelData::Sound> LevelData::Sounds()
{
    std::vector<Sound> sounds;
    for (const Mirabel::GameSoundFile* sound : LevelSoundFiles())
        sounds.push_back(Sound{sound->id, std::string("audio\\game\\") + sound->name + ".wav", sound->looping});
    return sounds;
}

std::string LevelData::MusicFile()
{
    return "audio\\music\\game0.wav";
}

void LevelData::Write(const std::string& root, const LevelDataOptions& options)
{
    const std::string data = root + "/data";
    const std::vector<Vector2> points = TrackPoints();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // pointTrack stacks all six path models on the first point; the names run path_000 to
        // path_005.
        const Vector2 centre = options.pointTrack ? points.front() : points[i];
        WriteQuad(data, "depository/path_00" + std::to_string(i) + ".mlf", centre, 6.0f);
    }
    const Vector2 low = ObstacleMin();
    const Vector2 high = ObstacleMax();
    WriteModel(data, "depository/obstacle.mlf", content::MakeQuadMesh(low.x, low.y, high.x, high.y));
    // Both hole parts centre on the track's last point, the top a little larger.
    const Vector2 end = points.back();
    WriteQuad(data, "depository/hole_bottom.mlf", end, 30.0f);
    WriteQuad(data, "depository/hole_top.mlf", end, 36.0f);
    WriteQuad(data, "carriage/carriage.mlf", Vector2(0, 0), 18.0f);
    for (const Mirabel::BonusKindRow& bonus : Mirabel::BonusKinds)
        WriteQuad(data, std::string("bonuses/") + bonus.model + ".mlf", Vector2(0, 0), 12.0f);
    WriteModel(data, "board/level_complete.mlf", CompletionModel(options));
    WriteEffect(data, "depository/path_start_effect.psf", 0);
    WriteEffect(data, "depository/path_finish_effect.psf", 0);
    WriteEffect(data, "board/level_complete_effect.psf", 1);
    WriteEffect(data, "board/tip_effect.psf", 2);

    const std::string background = data + "/ui/menus/background/background.ini";
    std::filesystem::create_directories(std::filesystem::path(background).parent_path());
    Check(content::BackgroundLayersWriter::WriteTo(background, {}), background);

    // One tone serves every sound file and the music.
    const std::string tone = Tone();
    for (const Mirabel::GameSoundFile* sound : LevelSoundFiles())
        WriteBytes(data + "/audio/game/" + sound->name + ".wav", tone);
    WriteBytes(data + "/audio/music/game0.wav", tone);

    OrvaneEngine::Image picture;
    content::MakePhotoPicture(picture, options.pictureWidth, options.pictureHeight, 3);
    content::PuzzleCutOptions cut;
    cut.columns = options.columns;
    cut.rows = options.rows;
    cut.blocked = options.blocked;
    // Columns, rows and blocked come from the options; blockedApart is always set.
    cut.blockedApart = true;
    const std::string folder = data + "/puzzles/" + PuzzleName;
    std::filesystem::create_directories(folder);
    // The cutter reports a failure as non-empty text, which becomes an exception like the other
    // checked writes.
    const std::string fault = content::PuzzleCutter::WriteFolder(picture, cut, folder);
    if (!fault.empty())
        throw std::runtime_error("level data: the puzzle was not cut: " + fault);
}

} // namespace corvellan::test
