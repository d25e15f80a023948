/*
 * Carries out the delayed close. Start closes the frame, starts the manager's fade-in and marks
 * the close, and Ended reports once both have finished.
 */
#include "game/menus/GUIFadeBackClose.h"

#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUIMenuWindowManager.h"

namespace Mirabel
{

void GUIFadeBackClose::Start(GUIMenuWindow& window, GUIMenuWindowManager& manager, std::uint8_t& closing)
{
    window.SetOpen(false);
    manager.StartFadeIn();
    closing = 1;
}

bool GUIFadeBackClose::Ended(const GUIMenuWindow& window, const GUIMenuWindowManager& manager, std::uint8_t closing)
{
    // A missing frame window keeps Ended false, as does a close that Start never began.
    return closing != 0 && window.frameWindow != nullptr && !window.frameWindow->visible && manager.IsFadeFinished();
}

} // namespace Mirabel
