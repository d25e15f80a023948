/*
 * One cell of the totem puzzle: a 3D tile with its part of the picture on both faces, a border,
 * four arrows and an invisible hit window. Its state is two bits, one per turning axis, and 0 is
 * upright. flipState is where the cell is going and shownState where it last rested; while they
 * differ, Update turns the tile through half a turn. A cell first scrambles itself with random
 * turns. After that, the player clicks a sector of a cell that is not yet upright to turn it.
 * MiniGame counts the clicks and reads the states.
 */
#include "game/level/MiniGameCell.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderUser.h"
#include "framework/SoundController.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/data/SceneHelpers.h"

#include <algorithm>
#include <cmath>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Every cell window starts shown and takes a colour.
constexpr std::uint32_t ShownColoured = GUIWindow::FlagShown | GUIWindow::FlagColored;
// Per direction, the normals of the two planes through the centre that
// bound its sector.
constexpr float SectorNormals[4][2][2] = {
    {{-1.0f, -1.0f}, {1.0f, -1.0f}},
    {{-1.0f, -1.0f}, {-1.0f, 1.0f}},
    {{1.0f, 1.0f}, {-1.0f, 1.0f}},
    {{1.0f, 1.0f}, {1.0f, -1.0f}},
};
// Where each arrow sits: towards the edge on which the cursor uses it.
constexpr float ArrowOffsets[4][2] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
// Each arrow sits this far in from the border's edge.
constexpr float ArrowInset = 10.0f;
// Against bleeding from the neighbouring cells' part of the picture.
constexpr float CellShrink = 0.99f;
// Together with CellShrink, each face's texture window takes 99% of the cell's share of the
// picture, starting 0.5% in.
constexpr float CellMargin = 0.005f;
// Share of the hit window's size that marks its middle, where no sector is picked.
constexpr float MiddleShare = 0.1f;

} // namespace

// Up and Down toggle bit 1 and any other direction toggles bit 2. From 0, Up gives 1, then Left
// gives 3, then Up again gives 2.
std::uint32_t MiniGameCell::Flip(std::uint32_t state, std::uint32_t direction)
{
    const std::uint32_t bit = direction == Up || direction == Down ? 1u : 2u;
    return (state ^ bit) & 3u;
}

// An offset within the middle picks nothing; its radius is the length of 10% of the hit size, so
// 87 by 87 gives about 12.3. Beyond it, index 0 takes offsets with −y above |x|, 1 with −x above
// |y|, 2 with y above |x| and 3 with x above |y|, the order of ArrowOffsets. A point exactly on a
// diagonal falls in no sector.
std::int32_t MiniGameCell::Sector(const Vector2& d, const Vector2& hitSize)
{
    if (d.Length() <= Vector2(MiddleShare * hitSize.x, MiddleShare * hitSize.y).Length())
        return NoSector;
    for (std::int32_t direction = 0; direction < 4; ++direction)
    {
        const auto& planes = SectorNormals[direction];
        if (planes[0][0] * d.x + planes[0][1] * d.y > 0.0f && planes[1][0] * d.x + planes[1][1] * d.y > 0.0f)
            return direction;
    }
    return NoSector;
}

// Bit 1 rests the tile half turned about x and bit 2 about y, so state 3 gives (Pi, Pi).
Vector2 MiniGameCell::RestAngles(std::uint32_t state)
{
    return Vector2((state & 1u) != 0 ? Pi : 0.0f, (state & 2u) != 0 ? Pi : 0.0f);
}

MiniGameCell::MiniGameCell(Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                           std::uint32_t gridSize, std::uint32_t xIndex, std::uint32_t yIndex,
                           const Vector2& areaPosition, const Vector2& areaSize, ShaderUser* pictureShader,
                           GUIWindow* parent)
    : xIndex(xIndex), yIndex(yIndex), timerManager(engine->timerManager.get()), controls(engine->controls.get()),
      guiManager(engine->guiManager.get()), soundController(soundController), gameData(gameData)
{
    const Vector2 origin(0.0f, 0.0f);
    const Vector2 unit(1.0f, 1.0f);
    borderWindow = guiManager->CreateWindow(ShownColoured, origin, unit, gameData->cellBorder, parent);
    topWindow = guiManager->CreateWindow(ShownColoured, origin, unit, gameData->cellTop, parent);
    bottomWindow = guiManager->CreateWindow(ShownColoured, origin, unit, gameData->cellBottom, parent);
    windows = {borderWindow, topWindow, bottomWindow};
    if (pictureShader != nullptr)
    {
        topWindow->SetShader(*pictureShader);
        bottomWindow->SetShader(*pictureShader);
    }
    borderWindow->SetLevel(DrawLevel::TotemCellBorder);
    for (GUIWindow* window : windows)
    {
        window->autoFit = false;
        if (window->model != nullptr)
        {
            // The models are depth tested, depth written and drawn in two passes.
            window->model->SetFlags(Model::FlagDepthTest | Model::FlagTwoPass);
            window->model->ClearFlags(Model::FlagNoDepthWrite);
        }
    }

    // The cell is square, with side c taken from the area's width, and n is at least 1, so a grid
    // of 0 divides by 1. With the area at x 269, 266 wide and n 2, c is 133 and cell x 1 is
    // centred at 269 + 1.5 × 133 = 468.5.
    const float n = static_cast<float>(std::max(gridSize, 1u));
    const float c = areaSize.x / n;
    centre = Vector2(areaPosition.x + (static_cast<float>(xIndex) + 0.5f) * c,
                     areaPosition.y + (static_cast<float>(yIndex) + 0.5f) * c);
    cellSize = Vector2(c, c);
    angles = RestAngles(0);
    startAngles = angles;

    // The border model sets the cell's measure: its box is scaled to the cell.
    Vector3 half(0.0f, 0.0f, 0.0f);
    if (Model* border = borderWindow->model)
    {
        scene::Place(border, border->baseMatrix);
        const Vector3 boxCentre = border->boundingVolume.center;
        const float halfWidth = border->boundingVolume.halfExtents.x;
        // The scale makes the border one cell wide: a half width of 50 against c 133 gives 1.33.
        // The same centred and scaled base matrix goes to all three models, so the faces and the
        // border line up.
        const float scale = halfWidth > 0.0f ? c / (2.0f * halfWidth) : 1.0f;
        const Matrix4 base = Matrix4::MakeScaling(Vector3(scale, scale, scale))
                                 .Multiply(scene::Translation(Vector3(-boxCentre.x, -boxCentre.y, -boxCentre.z)))
                                 .Multiply(border->baseMatrix);
        for (GUIWindow* window : windows)
        {
            if (window->model == nullptr)
                continue;
            window->model->baseMatrix = base;
            scene::Place(window->model, base);
        }
        // half is the border's half size after scaling; without a border model it stays zero.
        half = border->boundingVolume.halfExtents;
    }

    // Each face shows its own part of the picture.
    for (GUIWindow* window : {topWindow, bottomWindow})
    {
        if (ShaderUser* user = window->GetShaderUser())
        {
            ShaderStage& stage = user->stages[0];
            // The texture window is given in units of PictureExtent. With n 2, cell x 1 starts at
            // 1.005 / 2 = 0.5025 and spans 0.99 / 2 = 0.495.
            stage.scaleU = CellShrink / n * PictureExtent;
            stage.scaleV = CellShrink / n * PictureExtent;
            stage.offsetU = (static_cast<float>(xIndex) + CellMargin) / n * PictureExtent;
            stage.offsetV = (static_cast<float>(yIndex) + CellMargin) / n * PictureExtent;
        }
    }

    // Arrow k matches sector k and ArrowOffsets k. Each starts transparent and is centred on the
    // cell, then pushed towards its edge by the border's half size less ArrowInset: 66.5 − 10 =
    // 56.5.
    const Model* arrowModels[4] = {gameData->arrowUp, gameData->arrowRight, gameData->arrowDown, gameData->arrowLeft};
    for (std::uint32_t k = 0; k < 4; ++k)
    {
        GUIWindow* arrow = guiManager->CreateWindow(ShownColoured, origin, origin, arrowModels[k], parent);
        arrow->SetLevel(DrawLevel::TotemCellArrow);
        arrow->autoFit = false;
        arrow->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
        arrowAlphas[k] = 0.0f;
        if (Model* model = arrow->model)
        {
            scene::Place(model, model->baseMatrix);
            const Vector3 arrowCentre = model->boundingVolume.center;
            const Matrix4 placed =
                scene::Translation(Vector3(centre.x + ArrowOffsets[k][0] * (half.x - ArrowInset),
                                           centre.y + ArrowOffsets[k][1] * (half.y - ArrowInset), 0.0f))
                    .Multiply(scene::Translation(Vector3(-arrowCentre.x, -arrowCentre.y, -arrowCentre.z)))
                    .Multiply(model->baseMatrix);
            scene::Place(model, placed);
        }
        arrowWindows[k] = arrow;
    }

    lastDirection = Up;
    // The hit window is one unit smaller than the cell, centred on it, and has no model; it gives
    // the hover state and the size used for sectors.
    const float inner = c - 1.0f;
    hitWindow =
        guiManager->CreateWindow(GUIWindow::FlagShown, Vector2(centre.x - inner / 2.0f, centre.y - inner / 2.0f),
                                 Vector2(inner, inner), nullptr, parent);
    PlaceModels();
}

MiniGameCell::~MiniGameCell()
{
    for (GUIWindow* window : windows)
        guiManager->ReleaseWindow(window);
    for (GUIWindow* arrow : arrowWindows)
        guiManager->ReleaseWindow(arrow);
    guiManager->ReleaseWindow(hitWindow);
}

// Turns the cell's input off; MiniGame calls it once the play is solved.
void MiniGameCell::Reset()
{
    active = false;
}

bool MiniGameCell::InputPossible() const
{
    // Clicks are taken only after the scramble, while the cell is hovered, not upright and not
    // turning, so an upright cell is never turned away again.
    return scrambleFlipsLeft == 0 && hitWindow->hovered && flipState != 0 && shownState == flipState && active;
}

void MiniGameCell::StartTurn(std::uint32_t direction)
{
    // Both callers start a turn only at rest, so shownState already equals flipState; the new
    // flipState is the target, and lastDirection sets the sense of the turn in Turn.
    lastDirection = direction;
    shownState = flipState;
    flipState = Flip(flipState, direction);
    soundController->PlaySound(GameSound::TotemFlip);
}

void MiniGameCell::FadeArrows(std::int32_t sector, float dt)
{
    for (std::int32_t k = 0; k < 4; ++k)
    {
        const float change = k == sector ? ArrowFade * dt : -ArrowFade * dt;
        arrowAlphas[k] = scene::Clamp01(arrowAlphas[k] + change);
    }
}

void MiniGameCell::Update(const Color& frameColor)
{
    const float dt = timerManager->frameTime;
    const Vector2 cursor = guiManager->GetCursorPosition();
    const Vector2 hitCorner = hitWindow->GetAbsolutePosition();
    const Vector2 hitCentre(hitCorner.x + hitWindow->size.x / 2.0f, hitCorner.y + hitWindow->size.y / 2.0f);

    if (InputPossible())
    {
        // Offset from the hit window's centre, both in absolute coordinates.
        const std::int32_t sector = Sector(Vector2(cursor.x - hitCentre.x, cursor.y - hitCentre.y), hitWindow->size);
        FadeArrows(sector, dt);
        if (sector != NoSector && controls->IsKeyPressed("MOUSE1"))
        {
            StartTurn(static_cast<std::uint32_t>(sector));
            // Each click counts towards the limit MiniGame checks.
            ++clicks;
        }
    }
    else
        FadeArrows(NoSector, dt);

    for (std::uint32_t k = 0; k < 4; ++k)
        arrowWindows[k]->SetColor(Color(frameColor.r, frameColor.g, frameColor.b, arrowAlphas[k] * frameColor.a));

    // The scramble waits ScrambleDelay on scrambleTimer, then starts one random turn each time the
    // cell comes to rest, until scrambleFlipsLeft runs out.
    scrambleTimer += dt;
    if (scrambleFlipsLeft > 0 && shownState == flipState && scrambleTimer > ScrambleDelay)
    {
        StartTurn(static_cast<std::uint32_t>(RandomInt(0, 3)));
        --scrambleFlipsLeft;
    }

    // Turn ends a turn by setting shownState, and the check after it snaps the angles to the rest
    // state on the same frame, dropping the overshoot past Pi; startAngles then marks where the
    // next turn starts.
    if (flipState != shownState)
        Turn(dt);
    if (flipState == shownState)
    {
        angles = RestAngles(flipState);
        startAngles = angles;
    }
    PlaceModels();

    for (GUIWindow* window : {topWindow, bottomWindow})
        window->SetColor(frameColor);
    const bool restsUpright = flipState == 0 && shownState == 0;
    // The border hides while the cell rests upright, so a finished cell shows only its picture.
    borderWindow->SetColor(restsUpright ? Color(1.0f, 1.0f, 1.0f, 0.0f) : frameColor);
}

void MiniGameCell::Turn(float dt)
{
    // Turns about x when bit 1 differs, else about y, until either angle is more than Pi from
    // startAngles. From state 1, resting at x Pi, Up turns x past 2Pi and ends; Update then rests
    // it at 0, the same pose.
    const float step = TurnSpeed * dt;
    if (((flipState ^ shownState) & 1u) != 0)
    {
        // Between 2 and 3 the cell lies turned about y, so up turns the other way.
        float sign = lastDirection == Down ? -1.0f : 1.0f;
        if ((shownState & 2u) != 0)
            sign = -sign;
        angles.x += sign * step;
    }
    else
        angles.y += lastDirection == Right ? -step : step;
    if (std::fabs(angles.x - startAngles.x) > Pi || std::fabs(angles.y - startAngles.y) > Pi)
        shownState = flipState;
}

void MiniGameCell::PlaceModels()
{
    // Rotates the models about the cell's centre by the current angles, on top of their base
    // matrices.
    Matrix4 aboutX;
    Matrix4 aboutY;
    Matrix4::RotationX(aboutX, angles.x);
    Matrix4::RotationY(aboutY, angles.y);
    const Matrix4 placing = scene::Translation(Vector3(centre.x, centre.y, 0.0f)).Multiply(aboutY).Multiply(aboutX);
    for (GUIWindow* window : windows)
        if (window->model != nullptr)
            scene::Place(window->model, placing.Multiply(window->model->baseMatrix));
}

} // namespace Mirabel
