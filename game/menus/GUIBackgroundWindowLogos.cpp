// The menu background's logos, faded in and out on demand, and the
// unicorn, which the player's profile allows and the screens enable.
#include "game/menus/BackgroundWindowParts.h"
#include "game/menus/GUIBackgroundWindow.h"

#include "engine/gui/GUIWindow.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/data/Profile.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using background::LogoRate;
using background::SetAlpha;

} // namespace

// True only when the unicorn window exists, the profile allows it (set by
// UpdateUnicornFromProfile) and a screen has enabled it (set by SetUnicornEnabled); the three are
// set independently of each other.
bool GUIBackgroundWindow::IsUnicornShown() const
{
    return unicornWindow != nullptr && unicornAllowed && unicornEnabled;
}

void GUIBackgroundWindow::ShowLogos()
{
    // Setting one fade flag and clearing the other replaces a fade-out that is still running, and
    // the timer restarts so StepLogos ramps alpha up from 0.
    logosFadingIn = true;
    logosFadingOut = false;
    logoTimer = 0.0f;
}

void GUIBackgroundWindow::HideLogos()
{
    logosFadingIn = false;
    logosFadingOut = true;
    logoTimer = 0.0f;
}

void GUIBackgroundWindow::UpdateUnicornFromProfile()
{
    // dynamic_cast yields null for a null current profile or one that is not a Profile, and either
    // case forbids the unicorn.
    const auto* profile = dynamic_cast<const Profile*>(profileManager->currentProfile);
    unicornAllowed = profile != nullptr && profile->gameCompleteHintFlag == 0;
}

void GUIBackgroundWindow::SetUnicornEnabled(bool enabled)
{
    unicornEnabled = enabled;
}

void GUIBackgroundWindow::StepLogos(float dt)
{
    // A fade-in gives alpha = LogoRate × elapsed time and ends itself once that passes 1. A
    // fade-out gives 1 − LogoRate × elapsed, floored at 0, and stays active, so it keeps writing 0
    // until ShowLogos is called.
    float alpha = 0.0f;
    if (logosFadingIn)
    {
        logoTimer += dt;
        alpha = LogoRate * logoTimer;
        if (alpha > 1.0f)
        {
            alpha = 1.0f;
            logosFadingIn = false;
        }
    }
    else if (logosFadingOut)
    {
        logoTimer += dt;
        alpha = std::max(1.0f - LogoRate * logoTimer, 0.0f);
    }
    else
        return;
    // The frame, the maker logo and every publisher logo always get the same alpha.
    SetAlpha(frameWindow, alpha);
    SetAlpha(makerLogo, alpha);
    for (GUIWindow* window : publisherLogos)
        SetAlpha(window, alpha);
}

} // namespace Mirabel
