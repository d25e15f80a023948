/*
 * Reads the title as drawn on the menu background. Printed needs the screen settled and the
 * printer's text equal to the screen's whole title. Contrast grabs the back buffer with the text
 * area shown and again hidden, and compares the title area of the two.
 */
#include "tests/game/flow/long/TitleLook.h"

#include "content/dataset/common/DataLayout.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "tests/support/engine/ScreenContrast.h"
#include "tools/GUITextPrinter.h"

namespace corvellan::test
{

bool TitleLook::Printed(const GameRun& run, const Mirabel::GUIMenuWindow* screen)
{
    if (!ExposedGame::IsSettled(screen))
        return false;
    const Mirabel::GUIBackgroundWindow& background = *run.Game().menuBackground;
    return background.IsTextPrinted() && background.GetPrinter().GetText() == screen->GetTitle();
}

double TitleLook::Contrast(GameRun& run)
{
    OrvaneEngine::GUIWindow& area = *run.Game().menuBackground->GetTextAreaWindow();
    run.Frame(20);
    const BackBuffer with = run.Grab();
    // Hiding only the text area leaves the plate behind it, so the two grabs differ only in the
    // letters.
    area.ClearFlags(OrvaneEngine::GUIWindow::FlagShown);
    run.Frame(20);
    const BackBuffer without = run.Grab();
    // Shown again before returning, so later frames of the run draw the title as before.
    area.SetFlags(OrvaneEngine::GUIWindow::FlagShown);
    run.Frame(20);
    const content::DataRect& title = content::DataLayout::TitleArea;
    return TextContrast(with, without, {title.left, title.bottom, title.right, title.top});
}

} // namespace corvellan::test
