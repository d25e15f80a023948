/*
 * Creates the GUI camera and the text, font, sound and radio-group managers, keeps one registry
 * per widget kind, and drives them all every frame. Update first moves every cursor, then reads
 * the "MOUSE1" key once and passes the cursor position and button state to each widget kind in a
 * fixed order. Render draws the cursors, then the widgets in the same order, and ends by closing
 * the font batches. The Create functions build a widget wired to the shared managers and the GUI
 * camera and register it. Each Release function removes a widget from its own registry and deletes
 * it.
 */
#include "engine/gui/GUIManager.h"

#include "engine/core/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIRadioButton.h"
#include "engine/gui/GUIRadioGroupManager.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"

namespace OrvaneEngine
{
namespace
{

// Made once: the per-frame look-ups must not build a string.
const std::string& MouseButton()
{
    static const std::string name = "MOUSE1";
    return name;
}

// The check tolerates null slots in a registry. Every widget receives the same cursor position and
// button state.
template <typename T>
void UpdateAll(ObjectManager<T>& registry, const Vector2& cursor, bool held, bool pressed)
{
    for (T* widget : registry.GetObjects())
    {
        if (widget != nullptr)
            widget->Update(cursor, held, pressed);
    }
}

// Null slots are skipped here as they are in UpdateAll.
template <typename T>
void RenderAll(ObjectManager<T>& registry)
{
    for (T* widget : registry.GetObjects())
    {
        if (widget != nullptr)
            widget->Render();
    }
}

// Registers a widget the manager just made; the caller keeps a plain pointer.
template <typename T, typename Created>
Created* Register(ObjectManager<T>& registry, Created* created)
{
    // The derived pointer is returned unchanged, so each Create function keeps its exact widget
    // type.
    registry.Add(created);
    return created;
}

template <typename T>
void Release(ObjectManager<T>& registry, T* object)
{
    // The object is deleted only when Remove reports that it was registered, so a pointer absent
    // from this registry is not deleted here.
    if (registry.Remove(object))
        delete object;
}

} // namespace

GUIManager::GUIManager(MessageManager* log_, FileManager* files_, Window* window_, TimerManager* timers_,
                       CameraManager* cameraManager_, ShaderManager* shaderManager_, ModelManager* modelManager_,
                       Controls* controls_, SoundManager* engineSoundManager)
    : log(log_), files(files_), window(window_), timers(timers_), cameraManager(cameraManager_),
      shaderManager(shaderManager_), modelManager(modelManager_), controls(controls_),
      cursors(std::make_unique<ObjectManager<GUICursor>>()), windows(std::make_unique<ObjectManager<GUIWindow>>()),
      buttons(std::make_unique<ObjectManager<GUIButton>>()), checkBoxes(std::make_unique<ObjectManager<GUICheckBox>>()),
      radioButtons(std::make_unique<ObjectManager<GUIRadioButton>>()),
      editBoxes(std::make_unique<ObjectManager<GUIEditBox>>()), sliders(std::make_unique<ObjectManager<GUISlider>>()),
      scrolls(std::make_unique<ObjectManager<GUIScroll>>())
{
    // The camera is made first because the font manager and every widget are given it.
    guiCamera = cameraManager->CreateCamera(CameraKind);
    guiCamera->nearPlane = CameraNear;
    guiCamera->farPlane = CameraFar;
    textManager = std::make_unique<GUITextManager>(log, files);
    fontManager = std::make_unique<GUIFontManager>(log, files, shaderManager, modelManager, guiCamera);
    soundManager = std::make_unique<GUISoundManager>(timers, engineSoundManager);
    radioGroupManager = std::make_unique<GUIRadioGroupManager>(log);
    // The default cursor has no model and stays hidden; its position is the one GetCursorPosition
    // returns, so it must exist before Update runs.
    defaultCursor = CreateCursorFromModel(nullptr);
    defaultCursor->visible = false;
}

GUIManager::~GUIManager()
{
    // It is released while the cursor registry still exists.
    ReleaseCursor(defaultCursor);
    defaultCursor = nullptr;
    textManager.reset();
    fontManager.reset();
    soundManager.reset();
    radioGroupManager.reset();
    // The widgets' models refer to the GUI camera until they are released,
    // so the registries go first, in reverse order, and the camera last.
    scrolls.reset();
    sliders.reset();
    editBoxes.reset();
    radioButtons.reset();
    checkBoxes.reset();
    buttons.reset();
    windows.reset();
    cursors.reset();
    cameraManager->DeleteCamera(guiCamera);
    guiCamera = nullptr;
}

void GUIManager::Update()
{
    // Cursors move first so that the position read below belongs to this frame.
    for (GUICursor* cursor : cursors->GetObjects())
    {
        if (cursor != nullptr)
            cursor->UpdatePosition();
    }
    // Both button states are read once and shared by all widget kinds, so every widget sees the
    // same click in a given frame.
    const bool held = controls->IsKeyDown(MouseButton());
    const bool pressed = controls->IsKeyPressed(MouseButton());
    const Vector2 cursor = GetCursorPosition();
    // Widget kinds are updated in this fixed order, the same order Render uses.
    UpdateAll(*windows, cursor, held, pressed);
    UpdateAll(*buttons, cursor, held, pressed);
    UpdateAll(*checkBoxes, cursor, held, pressed);
    UpdateAll(*radioButtons, cursor, held, pressed);
    UpdateAll(*editBoxes, cursor, held, pressed);
    UpdateAll(*sliders, cursor, held, pressed);
    UpdateAll(*scrolls, cursor, held, pressed);
}

void GUIManager::Render()
{
    for (GUICursor* cursor : cursors->GetObjects())
    {
        if (cursor != nullptr)
            cursor->Render();
    }
    RenderAll(*windows);
    RenderAll(*buttons);
    RenderAll(*checkBoxes);
    RenderAll(*radioButtons);
    RenderAll(*editBoxes);
    RenderAll(*sliders);
    RenderAll(*scrolls);
    // This comes last so that every widget has printed before the batches close. Instances that
    // printed nothing are retired, and the rest restart at glyph 0.
    fontManager->EndFrame();
}

void GUIManager::SetScreenSize(float width, float height)
{
    // The GUI camera's size is the screen size that the two getters below return.
    guiCamera->width = width;
    guiCamera->height = height;
}

float GUIManager::GetScreenWidth() const
{
    return guiCamera->width;
}

float GUIManager::GetScreenHeight() const
{
    return guiCamera->height;
}

Vector2 GUIManager::GetCursorPosition() const
{
    // This is the hidden default cursor, moved at the start of Update.
    return defaultCursor->position;
}

GUIWindow* GUIManager::CreateTexturedWindow(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                            const ShaderDescriptor* descriptor, GUIWindow* parent,
                                            const Vector2& textureExtent)
{
    // The window is owned through its registry, so it is given back with ReleaseWindow rather than
    // deleted directly, which keeps the registry free of dangling pointers.
    return Register(*windows, new GUIWindow(log, shaderManager, modelManager, fontManager.get(), textManager.get(),
                                            guiCamera, flags, position, size, descriptor, parent, textureExtent));
}

GUIWindow* GUIManager::CreateWindowFromFile(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                            const std::string& modelFileName, GUIWindow* parent)
{
    // The wiring is the same, with the window's model read from the named file.
    return Register(*windows, new GUIWindow(log, shaderManager, modelManager, fontManager.get(), textManager.get(),
                                            guiCamera, flags, position, size, modelFileName, parent));
}

GUIWindow* GUIManager::CreateWindow(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                    const Model* model, GUIWindow* parent)
{
    // The wiring is the same, built on an existing model.
    return Register(*windows, new GUIWindow(log, shaderManager, modelManager, fontManager.get(), textManager.get(),
                                            guiCamera, flags, position, size, model, parent));
}

GUIButton* GUIManager::CreateButton(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                    const Model* model, GUIWindow* parent)
{
    // Buttons, like check boxes, scrolls and edit boxes, also receive the GUI sound manager.
    return Register(*buttons, new GUIButton(log, shaderManager, modelManager, fontManager.get(), textManager.get(),
                                            soundManager.get(), guiCamera, flags, position, size, model, parent));
}

GUICheckBox* GUIManager::CreateCheckBox(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                        const Model* model, GUIWindow* parent)
{
    return Register(*checkBoxes, new GUICheckBox(log, shaderManager, modelManager, fontManager.get(), textManager.get(),
                                                 soundManager.get(), guiCamera, flags, position, size, model, parent));
}

GUIScroll* GUIManager::CreateScroll(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                    const Model* model, std::uint32_t orientation, const Vector2& trackStart,
                                    const Vector2& trackEnd, std::uint32_t positionCount, GUIWindow* parent)
{
    // Scrolls also receive the timers; the orientation, track ends and position count are passed
    // on as given.
    return Register(*scrolls, new GUIScroll(log, shaderManager, modelManager, fontManager.get(), textManager.get(),
                                            soundManager.get(), timers, guiCamera, flags, position, size, model,
                                            orientation, trackStart, trackEnd, positionCount, parent));
}

GUIEditBox* GUIManager::CreateEditBox(std::uint32_t flags, const Vector2& position, const Vector2& size,
                                      const Model* model, std::int32_t fontId, const Color& color,
                                      const Vector2& textOffset, std::int32_t maxLength, float maxWidth,
                                      float visibleWidth, char16_t caret, GUIWindow* parent)
{
    // Edit boxes alone also receive the controls, along with the timers, the font id, the colour
    // and the text limits.
    return Register(*editBoxes,
                    new GUIEditBox(log, shaderManager, modelManager, fontManager.get(), textManager.get(), timers,
                                   soundManager.get(), controls, guiCamera, flags, position, size, model, fontId, color,
                                   textOffset, maxLength, maxWidth, visibleWidth, caret, parent));
}

GUICursor* GUIManager::CreateCursor(const ShaderDescriptor* descriptor, float size)
{
    // Cursors receive the platform window and the controls but none of the GUI managers.
    return Register(*cursors, new GUICursor(log, window, modelManager, controls, guiCamera, descriptor, size));
}

GUICursor* GUIManager::CreateCursorFromModel(const Model* model)
{
    // The model may be null, as it is for the default cursor.
    return Register(*cursors, new GUICursor(log, window, modelManager, controls, guiCamera, model));
}

void GUIManager::ReleaseWindow(GUIWindow* released)
{
    // Each Release function searches only its own kind's registry.
    Release(*windows, released);
}

void GUIManager::ReleaseButton(GUIButton* button)
{
    Release(*buttons, button);
}

void GUIManager::ReleaseCheckBox(GUICheckBox* checkBox)
{
    Release(*checkBoxes, checkBox);
}

void GUIManager::ReleaseEditBox(GUIEditBox* editBox)
{
    Release(*editBoxes, editBox);
}

void GUIManager::ReleaseScroll(GUIScroll* scroll)
{
    Release(*scrolls, scroll);
}

void GUIManager::ReleaseCursor(GUICursor* cursor)
{
    Release(*cursors, cursor);
}

} // namespace OrvaneEngine
