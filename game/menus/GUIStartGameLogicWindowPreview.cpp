// The preview of the way ahead on the stage map: the markers past the
// furthest level reached light up one after another and fade out again.
#include "game/menus/GUIStartGameLogicWindow.h"

#include "engine/core/MathConstants.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "framework/ProfileBase.h"
#include "game/data/MapFile.h"
#include "game/menus/GUIMapElement.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

void GUIStartGameLogicWindow::UpdatePreview()
{
    constexpr float PreviewStep = 0.15f;
    constexpr float PreviewFade = 0.3f;
    constexpr float PreviewSecondPass = 0.6f;

    // The clock advances even without a profile.
    introClock += timerManager->frameTime;
    if (profile == nullptr)
        return;
    const std::uint32_t reachedStage = profile->GetReachedStage();
    const auto first = std::find_if(elements.begin(), elements.end(),
                                    [&](const auto& element) { return element->stage == reachedStage; });
    const std::size_t firstIndex = static_cast<std::size_t>(first - elements.begin());
    // The reached marker is found as the first marker of the reached stage plus the reached level,
    // which takes the markers to be stored in stage order.
    const std::size_t start = firstIndex + profile->GetReachedLevel();
    // A map out of step with the level lists may lack the reached element.
    if (first == elements.end() || start >= elements.size() || elements[start]->stage != reachedStage)
    {
        if (!previewMissingLogged)
            messageManager->Error("The stage map has no marker for the level reached");
        previewMissingLogged = true;
        return;
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        float t = pass == 0 ? introClock : introClock - PreviewSecondPass;
        // Pass 1 waits until its 0.6 second delay has passed.
        if (t < 0.0f)
            return;
        for (std::size_t j = start + 1; j < elements.size(); ++j)
        {
            GUIMapElement& element = *elements[j];
            if (!element.IsVisible())
            {
                element.SetVisible(true);
                element.SetState(GUIMapElement::StateUnavailable);
            }
            const float fade = t <= PreviewFade ? t / PreviewFade : 1.0f;
            element.SetAlpha(pass == 0 ? fade : 1.0f - fade);
            t -= PreviewStep;
            // The sweep ends at the first marker that is not a path marker; if pass 1 reaches it
            // with t still above 1, the clock resets so the preview loops.
            if (element.type != MapFile::TypePath)
            {
                if (pass == 1 && t > 1.0f)
                    introClock = 0.0f;
                break;
            }
            if (t < MathTolerance)
                break;
        }
    }
}

} // namespace Mirabel
