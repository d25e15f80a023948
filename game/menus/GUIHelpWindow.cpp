#include "game/menus/GUIHelpWindow.h"

#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Heading line indices are fixed here, so they must match the HELP_TEXT_ keys.
bool IsHeading(std::uint32_t line)
{
    return line == 0 || line == 4 || line == 6 || line == 8 || line == 10;
}

// The gap below a line: a heading keeps its text close, a paragraph ends wider.
float GapAfter(std::uint32_t line)
{
    if (IsHeading(line))
        return 19.0f;
    if (line == 1 || line == 2)
        return 18.0f;
    return 24.0f;
}

} // namespace

GUIHelpWindow::GUIHelpWindow(Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                             GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent)
{
    backControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0],
                                            GUIMenuButtons::Big(*gameData));
    SetTitle("HELP_TITLE");
}

GUIHelpWindow::~GUIHelpWindow() = default;

void GUIHelpWindow::Show()
{
    GUIHelpWindowBase::Show();
    // Show and Hide call the base first, then open or close the frame.
    SetOpen(true);
}

void GUIHelpWindow::Hide()
{
    GUIHelpWindowBase::Hide();
    SetOpen(false);
}

void GUIHelpWindow::Update()
{
    GUIHelpWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *backControl))
        result = ScreenResult::Back;
    // y walks down from 283 as each line subtracts its own gap.
    float y = 283.0f;
    for (std::uint32_t line = 0; line < LineCount; ++line)
    {
        frameWindow->AddTextByKey(1, IsHeading(line) ? HeadingFont : GUIMenuButtons::BodyFont, Vector2(0.0f, y), color,
                                  "HELP_TEXT_", static_cast<std::int32_t>(line));
        y -= GapAfter(line);
    }
    GUIMenuButtons::Label(*this, *backControl, "BACK");
}

} // namespace Mirabel
