// The screens that end a stretch of play: the stage-complete pass-on, the
// game-complete pages, the game-over notice, and the level-complete times,
// bonus count, totem and answers.
#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "framework/LevelResult.h"
#include "framework/SoundController.h"
#include "game/data/GameMode.h"
#include "game/data/GameSounds.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIGameOverWindow.h"
#include "game/menus/GUILevelCompleteWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIStageCompleteWindow.h"
#include "tests/game/menus/MenuScreenFixture.h"

#include <cmath>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

// SetUp registers two stages of 4 and 2 levels, a totem model, and texts for the titles, the
// game-complete line count and the best-time line.
class GUIResultScreensTest : public MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        ASSERT_TRUE(menu.data.Levels({4, 2}));
        ASSERT_TRUE(menu.data.Model("ui\\menus\\models\\controls\\totem.mlf", 16, {300.0f, 200.0f, 340.0f, 300.0f}));
        // Each title's text is its own key. The best-time line holds a %profile_name% placeholder,
        // which later renders as "Best: Ann!".
        for (const char* key : {"GAME_COMPLETE_TITLE", "GAME_OVER_TITLE", "LEVEL_COMPLETE_TITLE"})
            texts.emplace(key, std::u16string(key, key + std::char_traits<char>::length(key)));
        texts[GameCompleteSize] = u"12";
        texts["LEVEL_COMPLETE_BEST_TIME_NAME"] = u"Best: %profile_name%!";
    }

    // A level runs: the background has faded out and hidden its text.
    void Start()
    {
        MenuScreenFixture::Start();
        // The bonus counter's loop, on one of the fixture's sound files.
        menu.sounds->AddSound(Mirabel::GameSound::ChargeScore, MenuData::Sounds().at(Mirabel::GameSound::WindowAppear),
                              true, 1);
        // Each test starts the way a running level leaves things: the background is reset and
        // stepped until its text area is hidden.
        menu.background->Reset();
        ASSERT_TRUE(menu.StepUntil([&] { return menu.background->IsTextAreaHidden(); }, 50, 40));
    }

    template <class Screen>
    Screen& Make()
    {
        return Add(
            std::make_unique<Screen>(menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), nullptr));
    }

    Mirabel::GUILevelCompleteWindow& MakeLevelComplete()
    {
        // Unlike Make, this constructor takes game data before sounds, and also the level list and
        // the profiles.
        return Add(std::make_unique<Mirabel::GUILevelCompleteWindow>(menu.engine, menu.gameData.get(),
                                                                     menu.sounds.get(), menu.levels.get(),
                                                                     menu.profiles.get(), menu.manager.get(), nullptr));
    }

    // The profile as the flow leaves it after a won level: its result stored.
    Mirabel::Profile& Player(std::uint32_t mode, std::uint32_t stage, std::uint32_t level, float best)
    {
        // Ann becomes current with score 1000. One stored result for this mode, stage and level
        // with time `best` makes that time her recorded result for the level.
        Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
        profile.mode = mode;
        profile.score = 1000;
        auto result = std::make_unique<GameFramework::LevelResult>();
        result->mode = mode;
        result->stage = stage;
        result->level = level;
        result->time = best;
        profile.AddLevelResult(std::move(result));
        return profile;
    }

    // Frames until the result is not 0; that result (0 after `frames`).
    std::uint32_t UntilAnswer(const std::function<std::uint32_t()>& result, int frames = 400)
    {
        // ClickFrame with no controls only advances one frame and reads the result.
        for (int n = 0; n < frames; ++n)
            if (const std::uint32_t answer = ClickFrame({}, result); answer != 0)
                return answer;
        return 0;
    }

    static constexpr const char* GameCompleteSize = "GAME_COMPLETE_TEXT_SIZE";
};

TEST_F(GUIResultScreensTest, StageCompleteAnswersOncePerShowAndDisablesTheUnicornOnlyAtTheEnd)
{
    Start();
    auto& screen =
        Add(std::make_unique<Mirabel::GUIStageCompleteWindow>(menu.engine, menu.levels.get(), menu.background.get()));
    struct Row
    {
        std::uint32_t stage;
        std::uint32_t level;
        bool unicorn;
    };
    // Stage 0 level 3 and stage 1 level 0 leave the unicorn enabled. Stage 1 level 1, the last
    // level of the last stage, disables it.
    for (const Row& row : {Row{0, 3, true}, Row{1, 0, true}, Row{1, 1, false}})
    {
        SCOPED_TRACE(row.stage * 10 + row.level);
        menu.background->SetUnicornEnabled(true);
        screen.Show(menu.levels->levels[row.stage][row.level].get());
        // The first frame after Show answers PlayLevel and the next frame answers 0, so there is
        // one answer per Show.
        EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), ScreenResult::PlayLevel);
        EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), 0u);
        EXPECT_EQ(menu.background->IsUnicornEnabled(), row.unicorn);
        screen.Hide();
    }
    // Hiding before any frame has run leaves no answer.
    screen.Show(menu.levels->levels[0][0].get());
    screen.Hide();
    EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), 0u);
}

TEST_F(GUIResultScreensTest, GameCompletePagesFiveLinesAtATime)
{
    struct Row
    {
        std::u16string size;
        std::vector<std::size_t> pageLines;
    };
    // The size text is the line count, paged five at a time: 12 gives 5, 5 and 2; 10 gives 5 and
    // 5; 3 gives 3. Both "0" and the non-number "x" give one empty page.
    const Row rows[] = {{u"12", {5, 5, 2}}, {u"10", {5, 5}}, {u"3", {3}}, {u"0", {0}}, {u"x", {0}}};
    Start();
    auto& screen = Make<Mirabel::GUIGameCompleteWindow>();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.size.begin(), row.size.end()));
        menu.engine->guiManager->GetTextManager()->SetText(GameCompleteSize, row.size);
        screen.Show();
        ASSERT_TRUE(OpenFully(screen));
        for (std::size_t page = 0; page < row.pageLines.size(); ++page)
        {
            SCOPED_TRACE(page);
            // The new page has faded in.
            for (int n = 0; n < 20; ++n)
                ClickFrame({}, [&] { return screen.result; });
            const auto lines = WithKey(FrameTexts(*screen.frameWindow), "GAME_COMPLETE_TEXT_");
            ASSERT_EQ(lines.size(), row.pageLines[page]);
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                EXPECT_EQ(lines[i].keyNumber, static_cast<std::int32_t>(5 * page + i));
                EXPECT_FLOAT_EQ(lines[i].position.y, 126.0f - 20.0f * static_cast<float>(i));
                EXPECT_FLOAT_EQ(lines[i].color.a, 1.0f);
            }
            const bool last = page + 1 == row.pageLines.size();
            // Continue answers 1 only on the last page. On earlier pages it starts the old page
            // fading out: its first line is still there with alpha below 1.
            EXPECT_EQ(ClickFrame({screen.continueControl.get()}, [&] { return screen.result; }), last ? 1u : 0u);
            if (!last)
            {
                // The old page fades out before the next comes in.
                const auto fading = WithKey(FrameTexts(*screen.frameWindow), "GAME_COMPLETE_TEXT_");
                ASSERT_FALSE(fading.empty());
                EXPECT_EQ(fading[0].keyNumber, static_cast<std::int32_t>(5 * page));
                EXPECT_LT(fading[0].color.a, 1.0f);
            }
        }
        screen.Hide();
        ASSERT_TRUE(CloseFully(screen));
    }
}

TEST_F(GUIResultScreensTest, GameCompleteDisabledNeverOpensAndAnswersOnce)
{
    Start();
    auto& screen = Make<Mirabel::GUIGameCompleteWindow>();
    // A disabled screen answers Done on the first frame without opening, then 0 for every later
    // frame, and Hide leaves its frame invisible.
    screen.SetEnabled(false);
    screen.Show();
    EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), ScreenResult::Done);
    for (int n = 0; n < 20; ++n)
    {
        EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), 0u);
        EXPECT_FALSE(screen.IsOpen());
    }
    screen.Hide();
    EXPECT_FALSE(screen.frameWindow->visible);
}

TEST_F(GUIResultScreensTest, GameOverAnswersOnceTheFrameHasClosedAndTheBackgroundFadedIn)
{
    Start();
    auto& screen = Make<Mirabel::GUIGameOverWindow>();
    screen.Show();
    // Show sets needsTextAreaPanel before the frame opens.
    EXPECT_EQ(screen.needsTextAreaPanel, 1u);
    ASSERT_TRUE(OpenFully(screen));
    const auto lines = WithKey(FrameTexts(*screen.frameWindow), "GAME_OVER_TEXT_");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[2].position.y, 83.0f);
    // The first click on continue answers 0. Done comes only after more than two further frames,
    // once the frame is invisible and the manager's fade has finished.
    EXPECT_EQ(ClickFrame({screen.continueControl.get()}, [&] { return screen.result; }), 0u);
    int frames = 0;
    std::uint32_t answer = 0;
    for (; frames < 400 && answer == 0; ++frames)
        answer = ClickFrame({screen.continueControl.get()}, [&] { return screen.result; });
    EXPECT_GT(frames, 2);
    EXPECT_EQ(answer, ScreenResult::Done);
    EXPECT_FALSE(screen.frameWindow->visible);
    EXPECT_TRUE(menu.manager->IsFadeFinished());
}

TEST_F(GUIResultScreensTest, TimesReadMinutesAndTwoDigitSeconds)
{
    const std::pair<std::uint32_t, std::u16string> rows[] = {
        {0, u"0:00"}, {59, u"0:59"}, {65, u"1:05"}, {720, u"12:00"}, {6001, u"100:01"}};
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ(Mirabel::GUILevelCompleteWindow::TimeText(seconds), text) << seconds;
}

TEST_F(GUIResultScreensTest, LevelCompleteBonusCountsIntoTheSavedScore)
{
    struct Row
    {
        float time;
        std::uint32_t mode;
        const char* label;
        std::uint32_t bonus;
    };
    // Ace times: 60 s arcade, 120 s relax.
    const Row rows[] = {{59.9f, Mirabel::GameMode::Arcade, "LEVEL_COMPLETE_TIME_BONUS", 75},
                        {60.0f, Mirabel::GameMode::Arcade, "LEVEL_COMPLETE_NO_TIME_BONUS", 0},
                        {20.0f, Mirabel::GameMode::Arcade, "LEVEL_COMPLETE_TIME_BONUS", 3000},
                        {100.5f, Mirabel::GameMode::Relax, "LEVEL_COMPLETE_TIME_BONUS", 1500}};
    Start();
    auto& screen = MakeLevelComplete();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.time);
        Mirabel::Profile& profile = Player(row.mode, 0, 1, row.time);
        // The profile is saved before the screen runs, so a profile reread from the same file
        // shows the bonus only if the screen saved it.
        profile.Save();
        screen.Show(menu.levels->levels[0][1].get(), row.time);
        ASSERT_TRUE(OpenFully(screen));
        for (int n = 0; n < 80; ++n)
            ClickFrame({}, [&] { return screen.result; });
        const auto entries = FrameTexts(*screen.frameWindow);
        EXPECT_EQ(WithKey(entries, row.label).size(), 1u);
        EXPECT_EQ(profile.score, 1000 + row.bonus);
        EXPECT_EQ(Mirabel::Profile(menu.engine, profile.GetFileName(), profile.GetFolder()).score, 1000 + row.bonus);
        ClickFrame({screen.continueControl.get()}, [&] { return screen.result; });
        EXPECT_EQ(UntilAnswer([&] { return screen.result; }), ScreenResult::PlayLevel);
        screen.Hide();
        ASSERT_TRUE(CloseFully(screen));
        // The background is brought back to the running-level state before the next row.
        menu.background->Reset();
        ASSERT_TRUE(menu.StepUntil([&] { return menu.background->IsTextAreaHidden(); }, 50, 40));
    }
}

TEST_F(GUIResultScreensTest, LevelCompleteCountRunsAtFullAlphaWithItsSound)
{
    Start();
    Mirabel::Profile& profile = Player(0, 0, 0, 20.0f);
    auto& screen = MakeLevelComplete();
    screen.Show(menu.levels->levels[0][0].get(), 20.0f);
    ASSERT_TRUE(OpenFully(screen));
    EXPECT_EQ(screen.bonusShown, 0);
    // 40 s of bonus at 18 a second after 0.2 s: 2.42 s; the clock ran one frame already.
    float clock = screen.bonusClock;
    int grew = 0;
    // Steps of 50 ms, each added to a local clock. After its first rise, each rise of the count
    // sees ChargeScore's state at 0.
    while (screen.bonusShown < 3000 && clock < 5.0f)
    {
        const std::int32_t before = screen.bonusShown;
        menu.Step(50);
        clock += 0.05f;
        if (screen.bonusShown > before && ++grew > 1)
        {
            EXPECT_EQ(menu.SoundState(Mirabel::GameSound::ChargeScore), 0u) << clock;
        }
    }
    // With a 20 s time the count reaches 3000 at about 0.2 + 40 / 18 ≈ 2.42 s, within one step.
    // Two steps later ChargeScore's state is no longer 0.
    EXPECT_NEAR(clock, 0.2f + 40.0f / 18.0f, 0.051f);
    EXPECT_EQ(profile.score, 4000u);
    menu.Step(50);
    menu.Step(50);
    EXPECT_NE(menu.SoundState(Mirabel::GameSound::ChargeScore), 0u);
}

TEST_F(GUIResultScreensTest, LevelCompleteContinueAddsTheRestAndAnswersByTheStage)
{
    Start();
    Mirabel::Profile& profile = Player(0, 0, 3, 20.0f);
    auto& screen = MakeLevelComplete();
    screen.Show(menu.levels->levels[0][3].get(), 20.0f);
    ASSERT_TRUE(OpenFully(screen));
    for (int n = 0; n < 20; ++n)
        ClickFrame({}, [&] { return screen.result; });
    ASSERT_GT(screen.bonusShown, 0);
    ASSERT_LT(screen.bonusShown, 3000);
    // Twenty frames in, the count is partly done. Continue answers 0 but adds the rest at once:
    // 4000 in memory and in the saved file.
    EXPECT_EQ(ClickFrame({screen.continueControl.get()}, [&] { return screen.result; }), 0u);
    EXPECT_EQ(profile.score, 4000u);
    EXPECT_EQ(Mirabel::Profile(menu.engine, profile.GetFileName(), profile.GetFolder()).score, 4000u);
    // The last level of its stage leads to the stage's result.
    EXPECT_EQ(UntilAnswer([&] { return screen.result; }), 20u);
    EXPECT_FALSE(screen.frameWindow->visible);
    EXPECT_TRUE(menu.manager->IsFadeFinished());
    EXPECT_EQ(profile.score, 4000u);
}

TEST_F(GUIResultScreensTest, LevelCompleteTotemFillsWithTheStage)
{
    Start();
    // Level 2 of stage 0 has two of four levels done before it. The front totem is held at half
    // the frame's alpha for a second, then rises toward 0.75.
    Player(0, 0, 2, 70.0f);
    auto& screen = MakeLevelComplete();
    screen.Show(menu.levels->levels[0][2].get(), 70.0f);
    // Shown from the start with the levels done before this one, 2 of 4,
    // for a second, then rising to 3 of 4 over 1/0.75 s; faded with the frame.
    // The colour is kept in 8 bits.
    constexpr float Step = 1.0f / 255.0f;
    int held = 0;
    // The loop runs until totemClock passes 1 + 1/0.75 + 0.1 ≈ 2.43 s, or for at most 200 steps.
    for (int n = 0; n < 200 && screen.totemClock < 1.0f + 1.0f / 0.75f + 0.1f; ++n)
    {
        menu.Step(50);
        const float alpha = screen.frontTotemControl->widget->GetColor().a;
        if (screen.totemClock > 0.0f && screen.totemClock <= 1.0f)
        {
            EXPECT_NEAR(alpha, 0.5f * screen.color.a, Step) << screen.totemClock;
            ++held;
        }
        else if (screen.totemClock > 1.1f && screen.totemClock < 2.2f)
        {
            // Between 1.1 s and 2.2 s the alpha lies strictly between 0.5 and 0.75 of the frame's
            // alpha, by more than one 8-bit step.
            EXPECT_GT(alpha, 0.5f * screen.color.a + Step) << screen.totemClock;
            EXPECT_LT(alpha, 0.75f * screen.color.a - Step) << screen.totemClock;
        }
    }
    EXPECT_GT(held, 5);
    EXPECT_FLOAT_EQ(screen.color.a, 1.0f);
    EXPECT_NEAR(screen.frontTotemControl->widget->GetColor().a, 0.75f, Step);
}

TEST_F(GUIResultScreensTest, LevelCompleteTotemsLieInFrontOfThePictureAtTheirLevels)
{
    Start();
    auto& screen = MakeLevelComplete();
    const GUIWindow& picture = *screen.pictureControl->widget;
    const GUIWindow& back = *screen.backTotemControl->widget;
    const GUIWindow& front = *screen.frontTotemControl->widget;
    // The back totem sits 0.02 and the front 0.03 below the frame's depth. Both lie below the
    // picture, and the front lies below the back.
    EXPECT_NEAR(back.depth, screen.frameWindow->depth - 0.02f, 1e-4f);
    EXPECT_NEAR(front.depth, screen.frameWindow->depth - 0.03f, 1e-4f);
    EXPECT_LT(back.depth, picture.depth);
    EXPECT_LT(front.depth, back.depth);
}

TEST_F(GUIResultScreensTest, LevelCompleteTotemFramesFollowTheStageWithinTheModel)
{
    // Before Start, the totem model is registered again with 8 instead of 16, and the game becomes
    // six stages of one level.
    ASSERT_TRUE(menu.data.Model("ui\\menus\\models\\controls\\totem.mlf", 8, {300.0f, 200.0f, 340.0f, 300.0f}));
    ASSERT_TRUE(menu.data.Levels({1, 1, 1, 1, 1, 1}));
    Start();
    Player(0, 5, 0, 70.0f);
    auto& screen = MakeLevelComplete();
    struct Row
    {
        std::uint32_t stage;
        float back;
        float front;
    };
    // The rows fit front = min(2 × stage, 7) and back = min(2 × stage + 1, 7). Stage 3 gives 6 and
    // 7; stage 5 gives 10 and 11, both limited to 7.
    for (const Row& row : {Row{1, 3.0f, 2.0f}, Row{3, 7.0f, 6.0f}, Row{5, 7.0f, 7.0f}})
    {
        SCOPED_TRACE(row.stage);
        screen.Show(menu.levels->levels[row.stage][0].get(), 70.0f);
        EXPECT_EQ(screen.backTotemControl->widget->model->GetAnimationControl()->time, row.back);
        EXPECT_EQ(screen.frontTotemControl->widget->model->GetAnimationControl()->time, row.front);
        screen.Hide();
    }
}

TEST_F(GUIResultScreensTest, LevelCompleteNameLineSplitsBetweenFonts)
{
    Start();
    Player(0, 0, 0, 70.0f);
    auto& screen = MakeLevelComplete();
    screen.Show(menu.levels->levels[0][0].get(), 70.0f);
    ASSERT_TRUE(OpenFully(screen));
    menu.Update(50);
    const auto entries = MenuHarness::TextEntries(*screen.frameWindow);
    const auto values = MenuHarness::TextEntries(*screen.valueWindow);
    menu.Render();
    std::vector<GUITextEntry> glyphs;
    // Each glyph of the best-time line is its own entry at y 53. "Best: Ann!" gives ten entries.
    for (const GUITextEntry& entry : entries)
        if (entry.position.y == 53.0f)
            glyphs.push_back(entry);
    const std::u16string line = u"Best: Ann!";
    ASSERT_EQ(glyphs.size(), line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(glyphs[i].text, line.substr(i, 1));
        // Only the inserted name, indices 6 to 8, uses font 5; the rest of the line uses font 2.
        // The x positions rise from 67.
        EXPECT_EQ(glyphs[i].fontId, i >= 6 && i < 9 ? 5u : 2u);
        if (i > 0)
        {
            EXPECT_GT(glyphs[i].position.x, glyphs[i - 1].position.x);
        }
    }
    EXPECT_FLOAT_EQ(glyphs[0].position.x, 67.0f);
    ASSERT_FALSE(values.empty());
    // The 70 s time shows as 1:10, with alignment 8.
    EXPECT_EQ(values[0].text, u"1:10");
    EXPECT_EQ(values[0].alignment, 8u);
}

} // namespace
} // namespace corvellan::test
