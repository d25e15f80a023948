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

bool GUIBackgroundWindow::IsUnicornShown() const
{
    return unicornWindow != nullptr && unicornAllowed != 0 && unicornEnabled != 0;
}

void GUIBackgroundWindow::ShowLogos()
{
    logosFadingIn = 1;
    logosFadingOut = 0;
    logoTimer = 0.0f;
}

void GUIBackgroundWindow::HideLogos()
{
    logosFadingIn = 0;
    logosFadingOut = 1;
    logoTimer = 0.0f;
}

void GUIBackgroundWindow::UpdateUnicornFromProfile()
{
    const auto* profile = dynamic_cast<const Profile*>(profileManager->currentProfile);
    unicornAllowed = profile != nullptr && profile->gameCompleteHintFlag == 0 ? 1 : 0;
}

void GUIBackgroundWindow::SetUnicornEnabled(bool enabled)
{
    unicornEnabled = enabled ? 1 : 0;
}

void GUIBackgroundWindow::StepLogos(float dt)
{
    float alpha = 0.0f;
    if (logosFadingIn != 0)
    {
        logoTimer += dt;
        alpha = LogoRate * logoTimer;
        if (alpha > 1.0f)
        {
            alpha = 1.0f;
            logosFadingIn = 0;
        }
    }
    else if (logosFadingOut != 0)
    {
        logoTimer += dt;
        alpha = std::max(1.0f - LogoRate * logoTimer, 0.0f);
    }
    else
        return;
    SetAlpha(frameWindow, alpha);
    SetAlpha(makerLogo, alpha);
    for (GUIWindow* window : publisherLogos)
        SetAlpha(window, alpha);
}

} // namespace Mirabel
