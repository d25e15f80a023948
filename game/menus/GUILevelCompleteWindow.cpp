/*
 * Shows the level-complete screen. It draws your time, the ace time for the profile's mode, a time
 * bonus that counts up into the profile's score, and the profile's best time with its name. A
 * totem picture brightens to show progress through the stage. Continue skips both animations to
 * their end and starts the close-and-fade sequence. When that sequence ends, result becomes
 * StageComplete after a stage's last level and PlayLevel otherwise. Label and Value draw the two
 * sides of each row, in the frame and in valueWindow.
 */
#include "game/menus/GUILevelCompleteWindow.h"

#include "engine/Engine.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "framework/LevelManagerBase.h"
#include "framework/LevelRecord.h"
#include "framework/LevelResult.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundController.h"
#include "framework/StageRecord.h"
#include "game/controls/GUIControl.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameMode.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIFadeBackClose.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIModelFrame.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Labels and the name line start at this x.
constexpr float LabelX = 67.0f;
constexpr std::uint32_t ValueFont = 4;
constexpr std::uint32_t NameFont = 5;
// A clock value far past both animations' ends, used to jump them to completion.
constexpr float Finished = 100000.0f;

} // namespace

GUILevelCompleteWindow::GUILevelCompleteWindow(Engine* engine, GameData* gameData,
                                               GameFramework::SoundController* soundController,
                                               GameFramework::LevelManagerBase* levelManager,
                                               GameFramework::ProfileManagerBase* profileManagerIn,
                                               GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUILevelCompleteWindowBase(engine, levelManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent),
      profileManager(profileManagerIn)
{
    // The picture models use levelCompleteFrame for the first and third entries and nullptr for
    // the middle one. The totem models use only the first entry.
    const GUIMenuButtons::Models picture{gameData->levelCompleteFrame, nullptr, gameData->levelCompleteFrame};
    const GUIMenuButtons::Models totem{gameData->controlsTotem, nullptr, nullptr};
    pictureControl =
        GUIMenuButtons::Add(*this, engine, gameData, GUIControl::Picture, gameData->levelCompleteFrame, picture);
    backTotemControl =
        GUIMenuButtons::Add(*this, engine, gameData, GUIControl::Picture, gameData->levelCompleteTotem, totem);
    frontTotemControl =
        GUIMenuButtons::Add(*this, engine, gameData, GUIControl::Picture, gameData->levelCompleteTotem, totem);
    // The two totems share one model and draw at separate levels, so the front one can fade over
    // the back one.
    backTotemControl->widget->SetLevel(DrawLevel::LevelCompleteBackTotem);
    frontTotemControl->widget->SetLevel(DrawLevel::LevelCompleteFrontTotem);
    // Values go into their own window at (249, 95), 243 units wide, so they line up apart from the
    // labels.
    valueWindow = guiManager->CreateWindow(GUIWindow::FlagShown, Vector2(249.0f, 95.0f), Vector2(243.0f, 0.0f),
                                           static_cast<const Model*>(nullptr), frameWindow);
    continueControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0],
                                                GUIMenuButtons::Big(*gameData));
    SetTitle("LEVEL_COMPLETE_TITLE");
}

GUILevelCompleteWindow::~GUILevelCompleteWindow()
{
    guiManager->ReleaseWindow(valueWindow);
}

// Formats m:ss with no hour wrap, for example 125 gives "2:05" and 3725 gives "62:05". The narrow
// digits are widened char by char into UTF-16.
std::u16string GUILevelCompleteWindow::TimeText(std::uint32_t seconds)
{
    const std::uint32_t rest = seconds % 60;
    const std::string text = std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
    return std::u16string(text.begin(), text.end());
}

// Each showing resets the close state, both animation clocks and the bonus already added.
void GUILevelCompleteWindow::Show(GameFramework::LevelRecord* levelRecord, float levelTimeIn)
{
    GUILevelCompleteWindowBase::Show(levelRecord, levelTimeIn);
    SetOpen(true);
    needsTextAreaPanel = 1;
    closing = 0;
    bonusClock = 0.0f;
    bonusShown = 0;
    totemClock = 0.0f;
    // Each stage has a back and front frame pair. Stage 2, for example, passes 5 to the back totem
    // and 4 to the front one.
    GUIModelFrame::SetClamped(backTotemControl->widget, stageIndex * 2 + 1);
    GUIModelFrame::SetClamped(frontTotemControl->widget, stageIndex * 2);
}

void GUILevelCompleteWindow::Hide()
{
    GUILevelCompleteWindowBase::Hide();
    closing = 0;
}

void GUILevelCompleteWindow::Update()
{
    GUILevelCompleteWindowBase::Update();
    GUIMenuWindow::Update();
    // last is true only when the stage index is valid and this is its final level.
    const bool last =
        stageIndex < levelManager->stages.size() && levelIndex + 1 == levelManager->stages[stageIndex]->levelCount;
    // Checked before the visibility return, since the close sequence hides the frame.
    if (GUIFadeBackClose::Ended(*this, *menuWindowManager, closing))
        result = last ? ScreenResult::StageComplete : ScreenResult::PlayLevel;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    const float dt = timerManager->frameTime;
    if (GUIMenuButtons::Clicked(*this, *continueControl))
    {
        GUIFadeBackClose::Start(*this, *menuWindowManager, closing);
        // With both clocks at Finished, this same frame's UpdateBonus counts the whole bonus and
        // UpdateTotem shows full progress.
        bonusClock = Finished;
        totemClock = Finished;
    }
    UpdateTotem(dt);

    const GameFramework::ProfileBase* profile = profileManager->currentProfile;
    // record stays null when either index is out of range or the record is not a GameLevelRecord.
    // In that case only your time is shown.
    const auto* record =
        stageIndex < levelManager->levels.size() && levelIndex < levelManager->levels[stageIndex].size()
            ? dynamic_cast<const GameLevelRecord*>(levelManager->levels[stageIndex][levelIndex].get())
            : nullptr;
    // Truncated to whole seconds, so 61.9 s reads "1:01".
    const std::uint32_t yourTime = static_cast<std::uint32_t>(levelTime);
    Label("LEVEL_COMPLETE_YOUR_TIME", 131.0f);
    Value(TimeText(yourTime), 131.0f);
    if (profile != nullptr && record != nullptr)
    {
        // Any mode other than Arcade uses the relax ace time.
        const std::uint32_t aceTime = profile->mode == GameMode::Arcade ? record->arcadeAceTime : record->relaxAceTime;
        Label("LEVEL_COMPLETE_ACE_TIME", 114.0f);
        Value(TimeText(aceTime), 114.0f);
        UpdateBonus(dt, aceTime, yourTime);
        // The best-time row appears only once the profile has a result for this level.
        if (const GameFramework::LevelResult* best = profile->FindLevelResult(stageIndex, levelIndex))
        {
            Label("LEVEL_COMPLETE_BEST_TIME", 70.0f);
            Value(TimeText(static_cast<std::uint32_t>(best->time)), 70.0f);
        }
        NameLine();
    }
    GUIMenuButtons::Label(*this, *continueControl, "CONTINUE");
}

// The front totem's alpha moves from level/n to (level+1)/n over clock 1 s to about 2.33 s. For
// level 2 of 5 it goes from 0.4 to 0.6, then is scaled by the window's alpha.
void GUILevelCompleteWindow::UpdateTotem(float dt)
{
    totemClock += dt;
    // A level count of 0, or a bad stage index, becomes 1 to keep the division defined.
    const float n = stageIndex < levelManager->stages.size()
                        ? static_cast<float>(std::max<std::uint32_t>(levelManager->stages[stageIndex]->levelCount, 1))
                        : 1.0f;
    const float level = static_cast<float>(levelIndex);
    const float k = std::clamp((totemClock - 1.0f) * 0.75f, 0.0f, 1.0f);
    const float progress = (1.0f - k) * level / n + k * (level + 1.0f) / n;
    frontTotemControl->widget->SetColor(Color(1.0f, 1.0f, 1.0f, progress * color.a));
}

// Counts the time bonus up over frames. On each frame only the change since the last one is added
// to the profile's score. The charge sound plays while the value changes and stops once it holds.
void GUILevelCompleteWindow::UpdateBonus(float dt, std::uint32_t aceTime, std::uint32_t yourTime)
{
    // No bonus unless the ace time beats the exact level time. Because yourTime is levelTime
    // truncated, aceTime - yourTime is then at least 1 and cannot wrap.
    if (!(static_cast<float>(aceTime) > levelTime))
    {
        Label("LEVEL_COMPLETE_NO_TIME_BONUS", 94.0f);
        return;
    }
    // The count advances only while the window is fully faded in.
    if (color.a > 0.9999f)
        bonusClock += dt;
    const float seconds = static_cast<float>(aceTime - yourTime);
    // After a 0.2 s pause, 18 seconds are counted per second. A 30-second margin, for example,
    // finishes at about 1.87 s.
    const float counted = std::min(seconds, std::max(bonusClock - 0.2f, 0.0f) * 18.0f);
    const auto bonus = static_cast<std::int32_t>(counted * static_cast<float>(BonusPerSecond));
    // bonusShown starts at 0 in Show and counted never falls, so delta is never negative.
    const std::int32_t delta = bonus - bonusShown;
    bonusShown = bonus;
    Label("LEVEL_COMPLETE_TIME_BONUS", 94.0f);
    const std::string text = std::to_string(bonus);
    Value(std::u16string(text.begin(), text.end()), 94.0f);
    const bool playing = GUIMenuWindow::soundController->GetSoundState(GameSound::ChargeScore) ==
                         GameFramework::SoundController::Playing;
    if (delta == 0)
    {
        if (playing)
            GUIMenuWindow::soundController->StopSound(GameSound::ChargeScore);
        return;
    }
    GameFramework::ProfileBase* profile = profileManager->currentProfile;
    // Update calls this only when the profile is present.
    profile->score += static_cast<std::uint32_t>(delta);
    if (!playing)
        GUIMenuWindow::soundController->PlaySound(GameSound::ChargeScore);
    // Nothing else saves the profile before the next level starts: quitting
    // in between would lose the bonus.
    if (bonus == static_cast<std::int32_t>(seconds * static_cast<float>(BonusPerSecond)))
        profile->Save();
}

void GUILevelCompleteWindow::Label(const std::string& key, float y)
{
    frameWindow->AddTextByKey(0, GUIMenuButtons::BodyFont, Vector2(LabelX, y), color, key);
}

void GUILevelCompleteWindow::Value(const std::u16string& text, float y)
{
    valueWindow->AddWideText(8, ValueFont, Vector2(0.0f, y), color, text);
}

void GUILevelCompleteWindow::NameLine()
{
    static const std::u16string Placeholder = u"%PROFILE_NAME%";
    const Vector2 start(LabelX, 53.0f);
    std::u16string line = textManager->GetText("LEVEL_COMPLETE_BEST_TIME_NAME");
    // The placeholder is found case-insensitively. Without it, the whole line is drawn in
    // NameFont.
    const std::size_t at = ToLowerW(line).find(ToLowerW(Placeholder));
    if (at == std::u16string::npos)
    {
        frameWindow->AddWideText(0, NameFont, start, color, line);
        return;
    }
    const std::u16string& name = profileManager->currentProfile->name;
    ReplaceAllNoCaseW(line, Placeholder, name);
    float x = start.x;
    // Drawn one glyph at a time so that only the first replaced name uses NameFont. Each glyph
    // moves x by its measured width.
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const std::uint32_t font = i >= at && i < at + name.size() ? NameFont : GUIMenuButtons::BodyFont;
        const std::u16string glyph(1, line[i]);
        frameWindow->AddWideText(0, font, Vector2(x, start.y), color, glyph);
        if (const GUIFont* measure = fontManager->GetFont(font))
            x += measure->MeasureText(glyph, 0.0f).x;
    }
}

} // namespace Mirabel
