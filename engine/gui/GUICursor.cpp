/*
 * Draws the mouse pointer as a GUI model, either a textured square it builds or a copy of a given
 * model. UpdatePosition turns the mouse's client pixels into virtual-screen coordinates. Render
 * places the model there from its stored base matrix and sets its visibility, so calling
 * UpdatePosition first makes the image follow this frame's mouse.
 */
#include "engine/gui/GUICursor.h"

#include "engine/core/Controls.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIModels.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"

namespace OrvaneEngine
{

GUICursor::GUICursor(MessageManager* log_, Window* window_, ModelManager* modelManager_, Controls* controls_,
                     Camera* guiCamera_, const ShaderDescriptor* descriptor, float size)
    : log(log_), window(window_), modelManager(modelManager_), controls(controls_), guiCamera(guiCamera_)
{
    model = modelManager->CreateModel(TexturedModelFlags, 4, 4, 1, descriptor, guiCamera);

    // The square hangs down and right of the hot spot.
    FillGUIQuad(*model, Vector2(0.0f, -size), Vector2(size, 0.0f), Vector2(1.0f, 1.0f));
    // The untranslated matrix is kept so Render can rebuild the world matrix each frame instead of
    // adding one offset onto the last.
    model->baseMatrix = model->worldMatrix;
    model->depth = Depth;
}

GUICursor::GUICursor(MessageManager* log_, Window* window_, ModelManager* modelManager_, Controls* controls_,
                     Camera* guiCamera_, const Model* source)
    : log(log_), window(window_), modelManager(modelManager_), controls(controls_), guiCamera(guiCamera_)
{
    // With no source the cursor has no model, and Render and the destructor then leave it alone.
    if (source == nullptr)
        return;
    model = modelManager->CloneModel(source, nullptr, 0);
    AdoptGUIModel(*model);
    model->SetCamera(guiCamera);
    model->baseMatrix = model->worldMatrix;
    model->depth = Depth;
}

GUICursor::~GUICursor()
{
    if (model != nullptr)
        modelManager->ReleaseModel(model);
}

void GUICursor::UpdatePosition()
{
    // A window without client area maps nowhere; dividing by it would hand
    // NaN to every hover test.
    if (window->width == 0 || window->height == 0)
        return;
    const float windowWidth = static_cast<float>(window->width);
    const float windowHeight = static_cast<float>(window->height);
    const Vector2 mouse = controls->GetCursorPosition();
    // Scales to the camera and flips y: in a 600-pixel-high window on a 768-high camera, mouse row
    // 0 maps to 768 × 599 / 600 = 766.72 and row 599 maps to 0.
    position.x = guiCamera->width * mouse.x / windowWidth;
    position.y = guiCamera->height * (windowHeight - mouse.y - 1.0f) / windowHeight;
}

void GUICursor::Render()
{
    if (model == nullptr)
        return;
    Matrix4 translation;
    Matrix4::Translation(translation, Vector3(position.x, position.y, 0.0f));
    model->worldMatrix = translation.Multiply(model->baseMatrix);
    if (visible)
        model->SetFlags(Model::FlagVisible);
    else
        model->ClearFlags(Model::FlagVisible);
}

} // namespace OrvaneEngine
