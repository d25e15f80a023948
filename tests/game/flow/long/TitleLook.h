#pragma once
// The screen's title as the player sees it on the menu background's plate,
// read from the back buffer of a whole-game run.

#include "tests/support/game/GameRun.h"

#include <string>

namespace Mirabel
{
class GUIMenuWindow;
}

namespace corvellan::test
{

class TitleLook
{
public:
    // The screen is open and settled and the background has typed its title whole.
    static bool Printed(const GameRun& run, const Mirabel::GUIMenuWindow* screen);
    // The contrast of the title's letters against the plate behind them: the
    // title's area drawn with the title and again without it.
    static double Contrast(GameRun& run);
};

} // namespace corvellan::test
