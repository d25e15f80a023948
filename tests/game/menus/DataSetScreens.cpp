/*
 * Brings the menus up on the built data set and reads back what they print. Start links the data
 * pack into the fixture's folder and starts the menus, with LoadGameAssets loading the fonts list
 * and each language text file. Open and Close step frames until a window reaches the wanted state.
 * Frame runs one update and turns each text entry of every visible window and button into a
 * Printed entry with its resolved text, aligned origin and measured size, then renders. The static
 * helpers filter and order those entries and find the text standing above or beside a widget.
 */
#include "tests/game/menus/DataSetScreens.h"

#include "engine/Engine.h"
#include "engine/core/FileManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "framework/app/GameBase.h"
#include "game/controls/GUIControl.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUIMenuWindowManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace corvellan::test
{

using namespace OrvaneEngine;

namespace
{

constexpr const char* Language = "en";

// The text files are sorted so that they load in the same order on every run. A leading "data\" is
// cut off, so the names passed to LoadTexts start below that folder.
void LoadGameAssets(Engine& engine)
{
    std::uint32_t fontCount = 0;
    std::uint32_t consoleFont = 0;
    GameFramework::GameBase::LoadFontsList(*engine.fileManager, *engine.guiManager->GetFontManager(), Language,
                                           fontCount, consoleFont);
    std::vector<std::string> files;
    engine.fileManager->FindFiles(std::string("data\\ui\\texts\\") + Language, "*.ini", files);
    std::sort(files.begin(), files.end());
    for (std::string name : files)
    {
        if (name.rfind("data\\", 0) == 0)
            name.erase(0, 5);
        engine.guiManager->GetTextManager()->LoadTexts(name);
    }
}

} // namespace

DataSetScreens::LevelRunning::LevelRunning(MenuHarness& menuIn) : menu(menuIn)
{
    menu.background->Reset();
    // ready records whether the background's text area became hidden within the harness's step
    // limit.
    ready = menu.StepUntil([&] { return menu.background->IsTextAreaHidden(); }, 50, 40);
}

DataSetScreens::LevelRunning::~LevelRunning()
{
    menu.background->StartFadeIn();
    // Fading back in restores the background for the menus that follow; the outcome of the wait is
    // not checked.
    menu.StepUntil([&] { return menu.background->IsFadeFinished(); }, 50, 40);
}

bool DataSetScreens::Start()
{
    std::error_code error;
    // Both calls report through error instead of throwing. The symlink call sets or clears error,
    // so its outcome alone decides the return.
    std::filesystem::create_directories(menu.fixture.folder.Join("data"), error);
    std::filesystem::create_symlink(CORVELLAN_DATA_PACK, menu.fixture.folder.Join("data/pack0.pak"), error);
    if (error)
        return false;
    // Where the game looks for its packs.
    menu.fixture.settings.packFolder = "Data";
    menu.loadAssets = LoadGameAssets;
    // The real background's opening runs its animations at 25 frames a
    // second: steps of 100 ms keep it to a few dozen frames.
    return menu.StartMenus(100);
}

void DataSetScreens::Stop()
{
    menu.Stop();
}

GUIWindow* DataSetScreens::MenuParent() const
{
    return menu.background->GetTopWindow();
}

std::u16string DataSetScreens::Text(const std::string& key, std::int32_t number) const
{
    return menu.engine->guiManager->GetTextManager()->GetText(key, number);
}

bool DataSetScreens::Open(const Mirabel::GUIMenuWindow& window)
{
    return menu.StepUntil(
        [&] {
            // Open means all four hold together: the window reports open, its frame is visible,
            // its alpha has reached 1, and no control is still appearing.
            return window.IsOpen() && window.frameWindow->visible && window.color.a >= 1.0f &&
                   window.IsAnyControlAppearing() == 0;
        },
        100, 100);
}

bool DataSetScreens::Close(const Mirabel::GUIMenuWindow& window)
{
    // Both must hold: the frame is hidden and the token is free again, so the next screen can
    // open.
    return menu.StepUntil([&] { return !window.frameWindow->visible && menu.manager->tokenFree != 0; }, 100, 100);
}

std::vector<DataSetScreens::Printed> DataSetScreens::Frame(std::uint32_t milliseconds)
{
    menu.Update(milliseconds);
    std::vector<Printed> printed;
    GUIManager& gui = *menu.engine->guiManager;
    const GUIFontManager& fonts = *gui.GetFontManager();
    const GUITextManager& texts = *gui.GetTextManager();
    // Null and hidden windows print nothing. A keyed entry is resolved through the text manager
    // with its number; any other entry keeps the text as queued.
    const auto read = [&](const GUIWindow* window) {
        if (window == nullptr || !window->visible)
            return;
        for (std::uint32_t i = 0; i < window->GetTextEntryCount(); ++i)
        {
            const GUITextEntry& entry = window->GetTextEntry(i);
            Printed shown;
            shown.window = window;
            shown.font = entry.fontId;
            if (entry.fromKey)
            {
                shown.key = entry.key;
                shown.number = entry.keyNumber;
                shown.text = texts.GetText(entry.key, entry.keyNumber);
            }
            else
                shown.text = entry.text;
            shown.origin =
                fonts.AlignText(entry.alignment, entry.fontId, window, entry.position, entry.angle, shown.text);
            if (const GUIFont* font = fonts.GetFont(entry.fontId))
                shown.size = font->MeasureText(shown.text, entry.angle, entry.scale);
            printed.push_back(std::move(shown));
        }
    };
    // Windows are read before buttons, and both are read before the render.
    for (const GUIWindow* window : gui.GetWindows().GetObjects())
        read(window);
    for (const GUIButton* button : gui.GetButtons().GetObjects())
        read(button);
    menu.Render();
    return printed;
}

std::vector<DataSetScreens::Printed> DataSetScreens::On(const std::vector<Printed>& printed, const GUIWindow* window)
{
    std::vector<Printed> on;
    std::copy_if(printed.begin(), printed.end(), std::back_inserter(on),
                 [&](const Printed& p) { return p.window == window; });
    return on;
}

std::vector<std::string> DataSetScreens::TopDown(std::vector<Printed> printed)
{
    // Texts whose baselines round to the same unit stand on one line.
    std::stable_sort(printed.begin(), printed.end(), [](const Printed& a, const Printed& b) {
        const float ay = std::round(a.origin.y);
        const float by = std::round(b.origin.y);
        if (ay != by)
            return ay > by;
        return a.origin.x < b.origin.x;
    });
    std::vector<std::string> keys;
    for (const Printed& p : printed)
    {
        if (!p.key.empty())
            keys.push_back(p.FullKey());
        else
            keys.emplace_back(p.text.begin(), p.text.end());
    }
    return keys;
}

std::string DataSetScreens::LabelOf(const std::vector<Printed>& printed, const Mirabel::GUIControl& control)
{
    const std::vector<Printed> on = On(printed, control.widget);
    if (on.empty())
        return "(none)";
    if (on.size() > 1)
        return "(several)";
    // A single entry without a key is a wide text, which has no key to report.
    return on.front().key.empty() ? "(a wide text)" : on.front().FullKey();
}

// A custom hit rectangle decides first. Next comes the model's authored bounds, without its world
// matrix, and last the absolute position.
Vector2 DataSetScreens::Low(const GUIWindow& widget)
{
    Vector2 corner = widget.GetAbsolutePosition();
    if (widget.customHitRect)
    {
        corner += widget.hitRectOrigin;
        return corner;
    }
    // A widget made at the origin with a unit size stands where its model was authored.
    if (widget.model != nullptr)
        return Vector2(widget.model->boundingVolume.worldMin.x, widget.model->boundingVolume.worldMin.y);
    return corner;
}

Vector2 DataSetScreens::High(const GUIWindow& widget)
{
    Vector2 corner = widget.GetAbsolutePosition();
    if (widget.customHitRect)
    {
        corner += widget.hitRectOrigin;
        corner += widget.hitRectSize;
        return corner;
    }
    if (widget.model != nullptr)
        return Vector2(widget.model->boundingVolume.worldMax.x, widget.model->boundingVolume.worldMax.y);
    corner += widget.size;
    return corner;
}

// A text counts when it overlaps the widget across and its origin stands no more than one unit
// below the widget's top. Of those, the lowest origin wins: with a top of 200, a text at 199.5 is
// taken and one at 198 is skipped.
const DataSetScreens::Printed* DataSetScreens::Above(const std::vector<Printed>& printed, const GUIWindow& widget)
{
    const Vector2 low = Low(widget);
    const Vector2 high = High(widget);
    const Printed* nearest = nullptr;
    for (const Printed& p : printed)
    {
        const bool across = p.origin.x < high.x && p.origin.x + p.size.x > low.x;
        if (!across || p.origin.y < high.y - 1.0f)
            continue;
        if (nearest == nullptr || p.origin.y < nearest->origin.y)
            nearest = &p;
    }
    return nearest;
}

// A text counts when it overlaps the widget's height. The gap is measured to the right when the
// text starts past the widget, and to the left otherwise: a widget spanning 100 to 120 is 5 from a
// text at 125 and 5 from a text spanning 50 to 95.
const DataSetScreens::Printed* DataSetScreens::Beside(const std::vector<Printed>& printed, const GUIWindow& widget)
{
    const Vector2 low = Low(widget);
    const Vector2 high = High(widget);
    const Printed* nearest = nullptr;
    float nearestGap = 0.0f;
    for (const Printed& p : printed)
    {
        const bool onItsLine = p.origin.y < high.y && p.origin.y + p.size.y > low.y;
        if (!onItsLine)
            continue;
        const float gap = p.origin.x >= high.x ? p.origin.x - high.x : low.x - (p.origin.x + p.size.x);
        // A text overlapping the widget across is skipped.
        if (gap < 0.0f)
            continue;
        if (nearest == nullptr || gap < nearestGap)
        {
            nearest = &p;
            nearestGap = gap;
        }
    }
    return nearest;
}

} // namespace corvellan::test
