/*
 * Runs the question shown before a saved game resumes, inside a big menu frame. The constructor
 * makes three buttons and two zero-sized child windows of the frame that serve as label and value
 * columns. Show opens the frame and takes the current profile's score. While the frame is visible,
 * Update turns clicks into a result and redraws the body lines, the mode, level and score rows,
 * and the button labels on every call. The destructor drops the controls and returns both columns
 * to guiManager.
 */
#include "game/menus/GUIContinueGameLogicWindow.h"

#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/GameMode.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

#include <string>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Font for the value column; labels use GUIMenuButtons::BodyFont.
constexpr std::uint32_t ValueFont = 4;

} // namespace

GUIContinueGameLogicWindow::GUIContinueGameLogicWindow(Engine* engine, GameFramework::SoundController* soundController,
                                                       GameData* gameData,
                                                       GameFramework::ProfileManagerBase* profileManager,
                                                       GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIContinueGameLogicWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent),
      profileManager(profileManager)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    // Big-window button slots: 2 is continue, 1 is new game and 0 is cancel.
    continueControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[2], models);
    newGameControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[1], models);
    cancelControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0], models);
    // The columns are children of frameWindow at x 510 (values) and x 289 (labels), so rows drawn
    // into them line up across the two columns.
    valueColumn = guiManager->CreateWindow(GUIWindow::FlagShown, Vector2(510.0f, 0.0f), Vector2(0.0f, 0.0f), nullptr,
                                           frameWindow);
    labelColumn = guiManager->CreateWindow(GUIWindow::FlagShown, Vector2(289.0f, 0.0f), Vector2(0.0f, 0.0f), nullptr,
                                           frameWindow);
    SetTitle("CONTINUE_GAME_LOGIC_TITLE");
}

GUIContinueGameLogicWindow::~GUIContinueGameLogicWindow()
{
    continueControl.reset();
    newGameControl.reset();
    cancelControl.reset();
    // Both column windows came from guiManager->CreateWindow in the constructor and are handed
    // back here.
    guiManager->ReleaseWindow(valueColumn);
    guiManager->ReleaseWindow(labelColumn);
}

void GUIContinueGameLogicWindow::Show()
{
    GUIContinueGameLogicWindowBase::Show();
    SetOpen(true);
    // With no current profile the score shown is 0. It is read once per Show, not on every Update.
    score = profileManager->currentProfile != nullptr ? profileManager->currentProfile->score : 0;
}

void GUIContinueGameLogicWindow::Hide()
{
    GUIContinueGameLogicWindowBase::Hide();
    SetOpen(false);
}

void GUIContinueGameLogicWindow::Update()
{
    GUIContinueGameLogicWindowBase::Update();
    GUIMenuWindow::Update();
    // While the frame is missing or hidden, no clicks are read and no text is drawn.
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // The three checks run in order, so if several buttons report a click in one call, cancel wins
    // over new game and new game wins over continue.
    if (GUIMenuButtons::Clicked(*this, *continueControl))
        result = ScreenResult::ContinueGame;
    if (GUIMenuButtons::Clicked(*this, *newGameControl))
        result = ScreenResult::PlayLevel;
    if (GUIMenuButtons::Clicked(*this, *cancelControl))
        result = ScreenResult::Back;
    // Body lines CONTINUE_GAME_LOGIC_TEXT_0 to 2 go at y 267, 245 and 223.
    for (std::int32_t i = 0; i < 3; ++i)
        frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 267.0f - 22.0f * static_cast<float>(i)),
                                  color, "CONTINUE_GAME_LOGIC_TEXT_", i);

    const GameFramework::ProfileBase* profile = profileManager->currentProfile;
    std::u16string modeText;
    std::u16string levelText;
    // With no profile, the mode and level values stay empty while their labels and the score still
    // appear.
    if (profile != nullptr)
    {
        // Any mode other than Arcade is shown as the relax mode.
        modeText = textManager->GetText(profile->mode != GameMode::Arcade ? "CONTINUE_GAME_LOGIC_GAME_MODE_RELAX"
                                                                          : "CONTINUE_GAME_LOGIC_GAME_MODE_ARCADE");
        // Stage and level are stored counting from 0 and shown counting from 1, so nextStage 0
        // with nextLevel 4 reads "1-5".
        levelText = UIntToStringW(profile->nextStage + 1, 0) + u"-" + UIntToStringW(profile->nextLevel + 1, 0);
    }
    // Rows are 21 units apart at y 275, 254 and 233, and the same y is used in both columns so
    // each label sits beside its value.
    const struct
    {
        float y;
        const char* key;
        std::u16string value;
    } rows[] = {{275.0f, "CONTINUE_GAME_LOGIC_GAME_MODE", modeText},
                {254.0f, "CONTINUE_GAME_LOGIC_LEVEL", levelText},
                {233.0f, "CONTINUE_GAME_LOGIC_SCORE", UIntToStringW(score, 0)}};
    for (const auto& row : rows)
    {
        labelColumn->AddWideText(4, GUIMenuButtons::BodyFont, Vector2(0.0f, row.y), color,
                                 textManager->GetText(row.key) + u":");
        valueColumn->AddWideText(8, ValueFont, Vector2(0.0f, row.y), color, row.value);
    }
    // Button labels are set again on every visible Update, just like the text.
    GUIMenuButtons::Label(*this, *continueControl, "CONTINUE_GAME_LOGIC_CONTINUE_GAME");
    GUIMenuButtons::Label(*this, *newGameControl, "CONTINUE_GAME_LOGIC_NEW_GAME");
    GUIMenuButtons::Label(*this, *cancelControl, "CANCEL");
}

} // namespace Mirabel
