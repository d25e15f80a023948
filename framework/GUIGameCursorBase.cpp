/*
 * Keeps, for each cursor kind, a system cursor handle and an optional GUI-drawn cursor, and shows
 * one or the other. The GUI cursor is used when the custom cursor setting is on and the current
 * record has one; otherwise the system cursor is used through the controls. SetVisible, IsVisible
 * and ShowRecord branch on that same test, so visibility is read and written on whichever cursor
 * is in use. A change of the setting takes effect only in Update.
 */
#include "framework/GUIGameCursorBase.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/Controls.h"
#include "engine/core/Window.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"

namespace GameFramework
{

namespace
{

const char* const customCursorName = "ui_custom_cursor";

} // namespace

GUIGameCursorBase::GUIGameCursorBase(OrvaneEngine::Engine* engine)
    : messageManager(engine->messageManager.get()), window(engine->window.get()), config(engine->config.get()),
      guiManager(engine->guiManager.get()), controls(engine->controls.get())
{
    // The setting defaults to "1". Its value is copied into customCursors here, and afterwards
    // only by Update.
    config->RegisterVariable(customCursorName, OrvaneEngine::ConfigVariable::TypeBool, false, true,
                             &customCursorVariable, "1", true);
    customCursors = customCursorVariable;
    controls->ShowCursor(false);
}

GUIGameCursorBase::~GUIGameCursorBase()
{
    // current is cleared before the records it may point at are released.
    current = nullptr;
    for (auto& [kind, record] : cursors)
        guiManager->ReleaseCursor(record.customCursor);
    cursors.clear();
    config->UnbindVariable(customCursorName);
}

bool GUIGameCursorBase::Update()
{
    // While the cursor is hidden, Update returns false and leaves a changed setting unapplied.
    if (!IsVisible())
        return false;
    if (config->HasChanged(customCursorName))
    {
        // Hiding under the old mode and showing under the new keeps exactly one of the two cursors
        // on screen.
        SetVisible(false);
        customCursors = customCursorVariable;
        SetVisible(true);
    }
    return true;
}

void GUIGameCursorBase::SetVisible(bool visible)
{
    if (current)
        ShowRecord(*current, visible);
    else
        controls->ShowCursor(visible);
}

void GUIGameCursorBase::AddCursor(std::uint32_t kind, std::uint16_t cursorResourceId,
                                  OrvaneEngine::GUICursor* customCursor)
{
    // A new GUI cursor starts hidden; it is shown only once its record is current and shown.
    if (customCursor)
        customCursor->visible = false;
    const win32::HCURSOR systemCursor = window->LoadCursor(cursorResourceId);
    const auto filed = cursors.find(kind);
    if (filed == cursors.end())
    {
        cursors.emplace(kind, CursorRecord{systemCursor, customCursor});
        return;
    }
    // A second cursor for a kind replaces the first, which nobody else holds.
    CursorRecord& record = filed->second;
    const bool replacesCurrent = current == &record;
    const bool wasVisible = replacesCurrent && IsVisible();
    if (wasVisible)
        ShowRecord(record, false);
    // Passing the same GUI cursor again does not release it.
    if (record.customCursor != customCursor)
        guiManager->ReleaseCursor(record.customCursor);
    record = CursorRecord{systemCursor, customCursor};
    if (replacesCurrent)
    {
        window->SetCursor(record.systemCursor);
        if (wasVisible)
            ShowRecord(record, true);
    }
}

void GUIGameCursorBase::SetCursorKind(std::uint32_t kind)
{
    if (kind == currentKind)
        return;
    currentKind = kind;
    const auto filed = cursors.find(kind);
    // An unknown kind is still remembered, so asking for it again returns early, and the old
    // record stays current.
    if (filed == cursors.end())
        return;
    CursorRecord& record = filed->second;
    // In system-cursor mode, visibility stays with the one system cursor; only its handle changes.
    const bool moveVisibility = customCursors && current && IsVisible();
    if (moveVisibility)
        ShowRecord(*current, false);
    current = &record;
    if (moveVisibility)
        ShowRecord(record, true);
    window->SetCursor(record.systemCursor);
}

bool GUIGameCursorBase::IsVisible() const
{
    if (UsesCustomCursor())
        return current->customCursor->visible;
    return controls->IsCursorVisible();
}

bool GUIGameCursorBase::UsesCustomCursor() const
{
    return customCursors && current && current->customCursor;
}

void GUIGameCursorBase::ShowRecord(const CursorRecord& record, bool visible)
{
    if (customCursors && record.customCursor)
        record.customCursor->visible = visible;
    else
        controls->ShowCursor(visible);
}

} // namespace GameFramework
