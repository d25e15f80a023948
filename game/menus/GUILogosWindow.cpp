/*
 * Shows up to two publisher logos one after the other at start-up. The constructor builds a
 * textured window only for each logo file found on disk. Update advances one shared clock by the
 * frame time and fades whichever logo is still visible, first before second. Fade resets that
 * clock when a logo vanishes, so the next logo gets its own full hold and fade. When no logo is
 * left, Update reports Done. Hide releases both logo windows and clears their pointers.
 */
#include "game/menus/GUILogosWindow.h"

#include "engine/Engine.h"
#include "engine/core/FileManager.h"
#include "engine/core/MathConstants.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/data/DrawLevels.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>
#include <string>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

constexpr float FadeSeconds = 1.0f;

// The picture fills the lower-left 800 x 600 of a 1024 x 1024 texture.
const Vector2 LogoSize(800.0f, 600.0f);
// Texture coordinates of the picture's corner: 800 / 1024 = 0.78125 across and 600 / 1024 =
// 0.5859375 up.
const Vector2 LogoExtent(800.0f / 1024.0f, 600.0f / 1024.0f);

std::string LogoName(int index)
{
    return "ui\\menus\\textures\\publisher_" + std::to_string(index) + "_logo_big.jpg";
}

} // namespace

GUILogosWindow::GUILogosWindow(Engine* engine)
    : GUILogosWindowBase(engine), fileManager(engine->fileManager.get()), guiManager(engine->guiManager.get())
{
    rootWindow = guiManager->CreateWindow(GUIWindow::FlagShown | GUIWindow::FlagMiddleLayer, Vector2(0.0f, 0.0f),
                                          Vector2(0.0f, 0.0f), nullptr, nullptr);
    // If only logo 1 exists, it becomes firstLogo and secondLogo stays null. A logo is therefore
    // never shown in the second slot without one in the first.
    GUIWindow* logos[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
    {
        if (!fileManager->Exists("data\\" + LogoName(i)))
            continue;
        const ShaderDescriptor descriptor = MakeShaderDescriptor(LogoName(i), "32bit", true);
        logos[i] = guiManager->CreateTexturedWindow(GUIWindow::FlagShown | GUIWindow::FlagColored, Vector2(0.0f, 0.0f),
                                                    LogoSize, &descriptor, rootWindow, LogoExtent);
    }
    firstLogo = logos[0] != nullptr ? logos[0] : logos[1];
    secondLogo = logos[0] != nullptr ? logos[1] : nullptr;
    if (firstLogo != nullptr)
        firstLogo->SetLevel(DrawLevel::FirstLogo);
    if (secondLogo != nullptr)
        secondLogo->SetLevel(DrawLevel::SecondLogo);
}

GUILogosWindow::~GUILogosWindow()
{
    guiManager->ReleaseWindow(firstLogo);
    guiManager->ReleaseWindow(secondLogo);
    guiManager->ReleaseWindow(rootWindow);
}

void GUILogosWindow::Show()
{
    GUILogosWindowBase::Show();
    active = true;
}

void GUILogosWindow::Hide()
{
    GUILogosWindowBase::Hide();
    active = false;
    guiManager->ReleaseWindow(firstLogo);
    guiManager->ReleaseWindow(secondLogo);
    firstLogo = nullptr;
    secondLogo = nullptr;
}

void GUILogosWindow::Fade(GUIWindow& logo)
{
    // With HoldSeconds 1.5 and FadeSeconds 1, alpha stays 1 until 1.5 s. At 2.0 s it is 1 − 0.5 /
    // 1 = 0.5, and at 2.5 s it reaches 0.
    const float alpha = std::max(1.0f - std::max(time - HoldSeconds, 0.0f) / FadeSeconds, 0.0f);
    logo.SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
    // Zeroing the shared clock gives the second logo its full hold before it starts to fade.
    if (alpha < MathTolerance)
    {
        time = 0.0f;
        logo.ClearFlags(GUIWindow::FlagShown);
    }
}

void GUILogosWindow::Update()
{
    GUILogosWindowBase::Update();
    if (!active)
        return;
    // When no logo file was found, the screen finishes at once.
    if (firstLogo == nullptr)
    {
        result = ScreenResult::Done;
        return;
    }
    time += timerManager->frameTime;
    if (firstLogo->visible)
        Fade(*firstLogo);
    else if (secondLogo != nullptr && secondLogo->visible)
        Fade(*secondLogo);
    else
        result = ScreenResult::Done;
}

} // namespace Mirabel
