/*
 * Shows one mode's high-score table at a time. Ranks, names and scores are drawn into three column
 * windows placed inside the frame. Show picks the current profile's mode, and the mode button
 * flips targetMode. Each Update passes tableAlpha, shownMode and targetMode to CrossFade, then
 * draws the table of shownMode with its alpha scaled by tableAlpha. OK either returns Back or,
 * after a lost arcade game, the one-time relax offer.
 */
#include "game/menus/GUIHighScoresWindow.h"

#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/GameData.h"
#include "game/data/GameMode.h"
#include "game/data/Profile.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>
#include <string>

namespace Mirabel
{

using namespace OrvaneEngine;

GUIHighScoresWindow::GUIHighScoresWindow(Engine* engine, GameFramework::ProfileManagerBase* profileManager,
                                         GameFramework::SoundController* soundController,
                                         GameFramework::HighScoresTable* highScoresTable, GameData* gameData,
                                         GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIHighScoresWindowBase(highScoresTable),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent),
      profileManager(profileManager)
{
    // Each column is a shown, zero-size, model-less child of frameWindow that differs only in x:
    // rank at 290, name at 295, score at 525.
    auto column = [this](float x) {
        return guiManager->CreateWindow(GUIWindow::FlagShown, Vector2(x, 0.0f), Vector2(0.0f, 0.0f), nullptr,
                                        frameWindow);
    };
    rankColumn = column(290.0f);
    nameColumn = column(295.0f);
    scoreColumn = column(525.0f);
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    // The mode button takes big button slot 1 and OK takes slot 0. Both share one set of models.
    modeControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[1], models);
    okControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0], models);
    SetTitle("HIGH_SCORES_TITLE");
}

// The column windows come from guiManager and are handed back here. The unique_ptr controls free
// themselves.
GUIHighScoresWindow::~GUIHighScoresWindow()
{
    for (GUIWindow* column : {rankColumn, nameColumn, scoreColumn})
        guiManager->ReleaseWindow(column);
}

void GUIHighScoresWindow::Show(std::uint32_t callerCodeIn, const GameFramework::HighScoresTable::Row* row)
{
    GUIHighScoresWindowBase::Show(callerCodeIn, row);
    SetOpen(true);
    // With no profile the table opens on Arcade.
    targetMode = profileManager->currentProfile != nullptr ? profileManager->currentProfile->mode : GameMode::Arcade;
    // Setting shownMode equal to targetMode with full alpha makes the table open without a fade.
    shownMode = targetMode;
    tableAlpha = 1.0f;
}

void GUIHighScoresWindow::Hide()
{
    GUIHighScoresWindowBase::Hide();
    SetOpen(false);
}

void GUIHighScoresWindow::Update()
{
    GUIHighScoresWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *modeControl))
        targetMode = targetMode == GameMode::Arcade ? GameMode::Relax : GameMode::Arcade;
    if (GUIMenuButtons::Clicked(*this, *okControl))
    {
        // The cast assumes the current profile is a game Profile.
        auto* profile = static_cast<Profile*>(profileManager->currentProfile);
        // After a lost arcade game, once per profile.
        const bool lostArcadeGame =
            profile != nullptr && profile->mode == GameMode::Arcade && callerCode == HighScoresCaller::GameOver;
        // Clearing relaxOfferFlag and saving at once lets the offer appear only once per profile.
        if (lostArcadeGame && profile->relaxOfferFlag != 0)
        {
            profile->relaxOfferFlag = 0;
            profile->Save();
            result = GameScreenResult::RelaxOffer;
        }
        else
            result = ScreenResult::Back;
    }

    // Frame time drives CrossFade, which works on tableAlpha and shownMode by reference.
    menus::CrossFade(tableAlpha, shownMode, targetMode, timerManager->frameTime);

    Color tableColor = color;
    tableColor.a *= tableAlpha;
    frameWindow->AddTextByKey(1, GUIMenuButtons::LabelFont, Vector2(0.0f, 283.0f), tableColor,
                              shownMode != GameMode::Arcade ? "HIGH_SCORES_RELAX_MODE_TITLE"
                                                            : "HIGH_SCORES_ARCADE_MODE_TITLE");
    const std::uint32_t count = highScoresTable->GetCount(shownMode);
    if (count == 0)
        frameWindow->AddTextByKey(1, RowFont, Vector2(0.0f, 261.0f), tableColor, "HIGH_SCORES_NO_RECORDS");
    // A null row is skipped but keeps its slot, so later rows keep their rank number and height.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const GameFramework::HighScoresTable::Row* row = highScoresTable->GetEntry(shownMode, i);
        if (row == nullptr)
            continue;
        // The highlight is decided by pointer identity with the row passed to Show.
        const std::uint32_t font = row == highlightedRow ? HighlightFont : RowFont;
        // Rows step 19 units down from 355, for example i = 2 gives y 317.
        const Vector2 place(0.0f, 355.0f - 19.0f * static_cast<float>(i));
        // Ranks are 1-based with a trailing dot, so the first row reads "1.".
        rankColumn->AddWideText(8, font, place, tableColor, UIntToStringW(i + 1, 0) + u".");
        nameColumn->AddWideText(4, font, place, tableColor, row->name);
        scoreColumn->AddWideText(8, font, place, tableColor, UIntToStringW(row->score, 0));
    }
    // The button names the mode not being shown, so a shown Relax table labels it with the arcade
    // key.
    modeControl->widget->AddTextByKey(3, GUIMenuButtons::LabelFont, Vector2(0.0f, 0.0f), tableColor,
                                      shownMode == GameMode::Relax ? "HIGH_SCORES_ARCADE_MODE_BUTTON"
                                                                   : "HIGH_SCORES_RELAX_MODE_BUTTON");
    // Opened from the main menu the button reads BACK; from any other caller it reads OK.
    GUIMenuButtons::Label(*this, *okControl, callerCode == HighScoresCaller::MainMenu ? "BACK" : "OK");
}

} // namespace Mirabel
