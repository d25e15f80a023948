// The menu background's titles, revealed one after another at start-up,
// and its text area, where the current menu's title is typed.
#include "game/menus/BackgroundWindowParts.h"
#include "game/menus/GUIBackgroundWindow.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MathConstants.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "tools/GUITextPrinter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using background::HasPlayed;
using background::SetAlpha;
using background::Shown;
using background::TextAreaModel;

} // namespace

void GUIBackgroundWindow::BuildTitles(const std::string& language)
{
    const std::unique_ptr<FileTextual> file =
        fileManager->OpenTextual(TitleFilePrefix + language + ".ini", false, FileTextual::EncodingAnsi);
    const std::int32_t count = file->GetInt();
    // A negative count, or one above MostTitles, throws before any window is created. A count of 0
    // creates none.
    if (count < 0 || count > MostTitles)
        throw FileError("Title list is broken");
    for (std::int32_t k = 0; k < count; ++k)
        titleWindows.push_back(CreateForegroundWindow("title_" + language + "_" + std::to_string(k) + ".mlf"));
}

void GUIBackgroundWindow::BuildTextArea()
{
    // The model is loaded only for its bounding volume, and the unique_ptr frees it when the
    // function returns.
    const std::unique_ptr<Model> box(modelManager->LoadModelResource(TextAreaModel));
    const BoundingVolume& volume = box->boundingVolume;
    // The window starts at the volume's minimum corner and takes its full size from twice the half
    // extents, so half extents (3, 1) give a size of (6, 2).
    textAreaWindow = guiManager->CreateWindow(Shown, Vector2(volume.worldMin.x, volume.worldMin.y),
                                              Vector2(2.0f * volume.halfExtents.x, 2.0f * volume.halfExtents.y),
                                              nullptr, foregroundContainer);
}

void GUIBackgroundWindow::SetText(const std::u16string& text)
{
    printer->SetText(text);
}

void GUIBackgroundWindow::SetTextKey(const std::string& key)
{
    printer->SetTextKey(key);
}

void GUIBackgroundWindow::ClearText()
{
    printer->Clear();
}

bool GUIBackgroundWindow::IsTextPrinted() const
{
    return printer->IsFinished();
}

void GUIBackgroundWindow::SetTextAreaVisible(bool visible)
{
    // The two requests are always opposite, so a later call overrides an earlier one. Nothing is
    // shown or hidden here.
    panelShowRequest = visible;
    panelHideRequest = !visible;
}

bool GUIBackgroundWindow::IsTextAreaBusy() const
{
    return panelBusy;
}

bool GUIBackgroundWindow::IsTextAreaShown() const
{
    return panelShown;
}

void GUIBackgroundWindow::ClearTextAreaShown()
{
    // panelShown stays false until something sets it again, so IsTextAreaShown reports false until
    // then.
    panelShown = false;
}

bool GUIBackgroundWindow::IsTextAreaHidden() const
{
    // Hidden means the panel is not busy and textWindow, not textAreaWindow, is invisible.
    return !panelBusy && !textWindow->visible;
}

void GUIBackgroundWindow::RevealTitles(float dt)
{
    // Nothing advances until mountTitle has played. Title k gets alpha (n / 2.5)·t − k·(1.5 / n),
    // clamped to [0, 1]. For example, with n = 3 the rate is 1.2 per second: title 0 is full at t
    // ≈ 0.83, title 1 runs from 0.42 to 1.25, and title 2 runs from 0.83 to 1.67.
    if (HasPlayed(mountTitle))
    {
        titleTimer += dt;
        titlesShown = true;
        const auto count = static_cast<float>(titleWindows.size());
        for (std::size_t k = 0; k < titleWindows.size(); ++k)
        {
            const float alpha =
                std::clamp((count / 2.5f) * titleTimer - static_cast<float>(k) * (1.5f / count), 0.0f, 1.0f);
            SetAlpha(titleWindows[k], alpha);
            // titlesShown survives only if every title is within MathTolerance of full alpha. An
            // empty title list leaves it true.
            if (std::abs(alpha - 1.0f) > MathTolerance)
                titlesShown = false;
        }
    }
    // Publisher logos are set only while any of them is visible, reaching full alpha at a
    // titleTimer of 0.5. The timer holds still until mountTitle has played.
    const bool logoVisible =
        std::any_of(publisherLogos.begin(), publisherLogos.end(), [](const GUIWindow* w) { return w->visible; });
    if (logoVisible)
        for (GUIWindow* window : publisherLogos)
            SetAlpha(window, std::clamp(2.0f * titleTimer, 0.0f, 1.0f));
}

} // namespace Mirabel
