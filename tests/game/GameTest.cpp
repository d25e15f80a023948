// The game's application object built for real over a small data set: the
// engine settings, console variables and volumes it starts with, the texts and
// sounds it registers, and where each sound file is looked for.
#include "game/Game.h"
#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "engine/core/Config.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/Sound.h"
#include "framework/SoundController.h"
#include "game/GameLoader.h"
#include "game/data/GameSounds.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/game/GameDataSet.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using corvellan::test::GameDataSet;
using corvellan::test::TestGameFolders;
using GameFramework::SoundController;
namespace wt = win32::testing;

// The game as the loader makes it, with its framework parts in reach.
class InspectedGame : public Mirabel::Game
{
public:
    // The loader's company, title and version are passed so the game starts as the real one does,
    // and so it reads and saves the same Corvellan.ini in the user folder that Ini() opens.
    InspectedGame() : Game(Mirabel::GameLoader::Company, Mirabel::GameLoader::Title, Mirabel::GameLoader::Version) {}

    // Dereferences the protected soundController, so the reference is only good while this game
    // lives.
    SoundController& Sounds() const { return *soundController; }
    std::string SoundFile(const std::string& group, const std::string& name) const
    {
        // Makes the protected file lookup reachable, so a test can see which path a sound resolves
        // to without playing it.
        return FindSoundFile(group, name);
    }
};

class GameTest : public ::testing::Test
{
protected:
    // The data set must be on disk before any game is built, and the ASSERT ends the test at once
    // if writing it fails.
    void SetUp() override { ASSERT_TRUE(GameDataSet::Write(folders.program.Path())); }

    std::string Ini() const
    {
        // A missing or unreadable file gives an empty string, so the find checks below fail
        // cleanly instead of reading an empty optional.
        return corvellan::test::ReadFileText(folders.UserFolder() + "/Corvellan.ini").value_or("");
    }

    TestGameFolders folders{false};
};

TEST_F(GameTest, StartsInTheGamesModeWithItsIconCaptionVariablesAndVolumes)
{
    {
        // The game lives in an inner scope so that its destructor runs and saves the settings
        // before Ini() reads them.
        InspectedGame game;
        OrvaneEngine::Engine& engine = *game.GetEngine();
        EXPECT_EQ(engine.settings->videoMode, "1024x768x32");
        EXPECT_TRUE(engine.settings->fullscreen);
        EXPECT_EQ(engine.settings->iconResource, 101u);
        // The icon id must reach the real window, not just the settings, and is read back through
        // the Win32 test hooks.
        EXPECT_EQ(wt::GetWindowIconId(engine.window->handle), 101u);
        // The framework's own choices stay.
        EXPECT_EQ(engine.settings->logName, "Corvellan");
        EXPECT_EQ(engine.settings->packFolder, "Data");

        // Split into two literals because a hex escape takes every hex digit that follows it, and
        // "d" is one; joined, the escape would run on into the word.
        EXPECT_EQ(wt::GetWindowTitle(engine.window->handle), "Corvellan \xC3\x89"
                                                             "dition");
        EXPECT_EQ(engine.config->GetValueText("g_camera_type"), "1");
        // Variables are kept as text, so floats read back with six decimals: 1 becomes "1.000000"
        // and 0.16 becomes "0.160000".
        EXPECT_EQ(engine.config->GetValueText("g_camera_value"), "1.000000");
        EXPECT_EQ(game.GetCameraType(), 1u);
        EXPECT_FLOAT_EQ(game.GetCameraValue(), 1.0f);
        EXPECT_EQ(engine.config->GetValueText("g_music_volume"), "0.160000");
        EXPECT_EQ(engine.config->GetValueText("g_sound_volume"), "0.700000");
        // The sound controller takes its volumes from these variables, and FLOAT_EQ allows for
        // 0.16 not being exact in a float.
        EXPECT_FLOAT_EQ(game.Sounds().GetMusicVolume(), 0.16f);
        EXPECT_FLOAT_EQ(game.Sounds().GetSoundVolume(), 0.7f);
    }
    // Saved on the way out, and read back unchanged by the next run.
    const std::string saved = Ini();
    EXPECT_NE(saved.find("g_camera_type"), std::string::npos) << saved;
    EXPECT_NE(saved.find("g_camera_value"), std::string::npos) << saved;

    std::string edited = saved;
    const std::size_t at = edited.find("g_camera_type");
    // Only the g_camera_type line is rewritten, from its name up to its newline; if it were the
    // last line with no newline, npos - at would be clamped by replace to the end of the string.
    edited.replace(at, edited.find('\n', at) - at, "g_camera_type 7");
    ASSERT_TRUE(corvellan::test::WriteFileBytes(folders.UserFolder() + "/Corvellan.ini", edited));
    {
        // A second run must read the edited 7 rather than fall back to the default 1.
        InspectedGame game;
        EXPECT_EQ(game.GetCameraType(), 7u);
    }
    // After the second game closes, the file must still hold 7, so saving does not write the
    // defaults back over a user's value.
    EXPECT_NE(Ini().find("g_camera_type 7"), std::string::npos) << Ini();
}

TEST_F(GameTest, TexturesMadeDuringTheStartUpHaveNoMipMaps)
{
    // Mip mapping is switched on globally first, so the test proves the start-up turns it off for
    // its own textures rather than relying on the default.
    OrvaneEngine::SetDefaultMipMapping(true);
    InspectedGame game;
    // The fonts' atlas is the first texture the start-up makes.
    std::vector<OrvaneEngine::Texture2D*> textures;
    game.GetEngine()->shaderManager->GetTextureManager()->GetTextures(textures);
    // Every key that mentions "atlas" is collected, so comparing the whole vector also fails if a
    // second copy of the atlas was made.
    std::vector<std::string> atlasKeys;
    for (const OrvaneEngine::Texture2D* texture : textures)
    {
        if (texture->GetKey().find("atlas") != std::string::npos)
            atlasKeys.push_back(texture->GetKey());
    }
    using OrvaneEngine::TextureManager;
    const std::string atlas = "data\\ui\\fonts\\atlas.tga";
    // The expected key is built the way the texture manager builds keys, with false as its last
    // argument, so only the no-mip-map atlas matches.
    EXPECT_EQ(atlasKeys, std::vector<std::string>{TextureManager::MakeTextureKey(atlas, "", false)});
}

TEST_F(GameTest, EveryMissingScreenTextIsLoggedInOrderAndTheStartGoesOn)
{
    {
        // Built and destroyed so that the log holds the whole start-up before it is read.
        InspectedGame game;
    }
    const std::string log = folders.LogText();
    // The table must be in strcmp order, and the loop below requires the log to name the files in
    // that same order.
    const auto before = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
    EXPECT_TRUE(std::is_sorted(std::begin(Mirabel::Game::ScreenTexts), std::end(Mirabel::Game::ScreenTexts), before));
    std::size_t from = 0;
    for (const char* name : Mirabel::Game::ScreenTexts)
    {
        const std::string file = std::string("ui\\texts\\en\\") + name + ".ini";
        // Each search starts at the previous hit, so a file logged before the one listed ahead of
        // it is not found.
        const std::size_t at = log.find(file, from);
        ASSERT_NE(at, std::string::npos) << name << " not logged after the one before";
        // A second match anywhere past the first means the file was complained of twice.
        EXPECT_EQ(log.find(file, at + 1), std::string::npos) << name << " logged twice";
        from = at;
    }
    // The framework's files, which the data set holds, are not complained of.
    for (const char* name : GameFramework::GameBase::FrameworkTexts)
        EXPECT_EQ(log.find(std::string("ui\\texts\\en\\") + name + ".ini"), std::string::npos) << name;
}

TEST_F(GameTest, RegistersTheGuiSoundsMusicAndEffectsOfTheTable)
{
    InspectedGame game;

    std::map<std::uint32_t, std::vector<std::string>> events;
    // The events are flattened into event id to sound names in registration order, so the
    // comparison checks both which sounds are registered and their order.
    for (const auto& [event, entries] : game.GetEngine()->guiManager->GetSoundManager()->GetEvents())
    {
        for (const auto& entry : entries)
            events[event].push_back(entry->sound->GetName());
    }
    const std::string select = "audio\\menu\\button_select_0.wav";
    const std::string click = "audio\\menu\\button_click.wav";
    std::map<std::uint32_t, std::vector<std::string>> expectedEvents{
        {0, {select, "audio\\menu\\button_select_1.ogg"}},
        {1, {click}},
        {12, {"audio\\menu\\edit_box_print.ogg"}},
    };
    // Events 2 to 11 alternate: even ids get the select sound and odd ids the click, so 2 is
    // select, 3 is click and 11 is click.
    for (std::uint32_t event = 2; event <= 11; ++event)
        expectedEvents[event] = {event % 2 == 0 ? select : click};
    EXPECT_EQ(events, expectedEvents);

    const auto& music = game.Sounds().GetMusicEntries();
    // Fatal here so that the indexed loop below never reads past the end.
    ASSERT_EQ(music.size(), 3u);
    const char* tracks[] = {"audio\\music\\menu.ogg", "audio\\music\\game0.ogg", "audio\\music\\game1.ogg"};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // Each track's id is its position, 0 to 2, and every music track must loop.
        EXPECT_EQ(music[i]->trackId, i);
        EXPECT_EQ(music[i]->sound->GetName(), tracks[i]);
        EXPECT_TRUE(music[i]->sound->GetLoop()) << i;
    }

    const auto& effects = game.Sounds().GetSoundEntries();
    std::vector<std::uint32_t> order;
    for (const auto& entry : effects)
        order.push_back(entry->id);
    using namespace Mirabel::GameSound;
    // The menus' sounds in their order, then the level's and the totem
    // game's, one after the other.
    std::vector<std::uint32_t> expectedOrder{WindowAppear, WindowDisappear, VolumeSlider, Upgrade, ChargeScore};
    // Every id from LevelBegin to TotemComplete must be registered, with no gaps, in increasing
    // order.
    for (std::uint32_t id = LevelBegin; id <= TotemComplete; ++id)
        expectedOrder.push_back(id);
    EXPECT_EQ(order, expectedOrder);
    // Spot checks only: ids that are not in this map have only their looping checked.
    const std::map<std::uint32_t, std::string> someFiles{
        {VolumeSlider, "audio\\menu\\volume_slider.ogg"},
        {WindowAppear, "audio\\menu\\window_appear.ogg"},
        {LevelBegin, "audio\\game\\level_begin.ogg"},
        {ElementPut + 1, "audio\\game\\element_put_0.ogg"},
        {ElementPutBad, "audio\\game\\element_put_bad.ogg"},
        {BonusRollBackApply, "audio\\game\\bonus_rollback_apply.ogg"},
        {TotemComplete, "audio\\game\\totem_complete.ogg"},
    };
    for (const auto& entry : effects)
    {
        const std::uint32_t id = entry->id;
        // Exactly these six effects loop; any other effect that loops, or one of these that
        // doesn't, fails.
        const bool loops = id == VolumeSlider || id == ChargeScore || id == PathIntroduction || id == PathBegin ||
                           id == PathEnd || id == ChargePathScore;
        EXPECT_EQ(entry->looping, loops) << entry->id;
        if (const auto file = someFiles.find(entry->id); file != someFiles.end())
        {
            EXPECT_EQ(entry->fileName, file->second);
        }
    }
}

TEST_F(GameTest, ASoundIsTheWavWhereverItIsElseTheOgg)
{
    InspectedGame game;
    struct Case
    {
        const char* group;
        const char* name;
        const char* file;
    };
    // The four cases cover a wav on disk, a wav only in the pack, an Ogg only, and neither; when
    // neither file exists, the Ogg name is still returned.
    const Case cases[] = {
        {"menu", "button_click", "audio\\menu\\button_click.wav"},       // on disk
        {"menu", "button_select_0", "audio\\menu\\button_select_0.wav"}, // only in the pack
        {"music", "menu", "audio\\music\\menu.ogg"},                     // only the Ogg
        {"game", "path_begin", "audio\\game\\path_begin.ogg"},           // neither
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.SoundFile(c.group, c.name), c.file) << c.name;
}

// Played, it is silence: the reader's one line at the start, no more.
TEST_F(GameTest, ASoundMissingInBothFormsIsReportedOnceAndPlaysSilence)
{
    {
        // The log is read only after the game has been destroyed, so every line it wrote during
        // these frames is in it.
        InspectedGame game;
        // The same missing sound is played on each of three frames, so a report made on every play
        // would be counted three times.
        for (int frame = 0; frame < 3; ++frame)
        {
            game.Sounds().PlaySound(Mirabel::GameSound::PathWarning);
            game.GetEngine()->Update();
            game.GetEngine()->Frame(0);
        }
    }
    const std::string log = folders.LogText();
    std::size_t count = 0;
    const std::string file = "path_warning.ogg";
    // Each search starts one past the previous hit, which counts every occurrence of the name,
    // even ones that overlap.
    for (std::size_t at = log.find(file); at != std::string::npos; at = log.find(file, at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}

} // namespace
