/*
 * Runs the totem mini game on the stage map. Start checks the stage, resets the play's state and
 * places the control totem. Update is called each frame with the frame's colour. It builds the
 * cells and the picture shaders once the frame shows, tears them down when the frame hides, and
 * checks the cells for a win. Once solved, UpdateCompletion fades the whole picture in over the
 * cells, then swaps to the masked copy. FlyToTotem then grows that copy and moves it onto the map
 * totem, and shows the closing lines until completed is set.
 */
#include "game/level/MiniGame.h"

#include "engine/Engine.h"
#include "engine/core/MathConstants.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "framework/SoundController.h"
#include "game/controls/GUIControl.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/data/GameStageRecord.h"
#include "game/data/LevelManager.h"
#include "game/data/SceneHelpers.h"
#include "game/level/MiniGameCell.h"

#include <algorithm>
#include <string>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

using scene::Clamp01;
using scene::Place;
using scene::Translation;

// Alpha gained or lost per second by the whole picture, so each of its fades takes half a second.
constexpr float PictureFade = 2.0f;
// Seconds FlyToTotem spends first growing the masked copy, then moving it onto the map totem.
constexpr float GrowTime = 0.85f;
constexpr float FlyTime = 2.2f;
// Share of the picture's size added on each side while growing: 266 grows to 266 × 1.2 = 319.2.
constexpr float GrowMargin = 0.1f;
// Times on textTimer, in seconds: the lines fade in over the first half second, hold until 3, and
// are gone at 3.5, when the play is completed.
constexpr float TextFadeIn = 0.5f;
constexpr float TextFadeOut = 3.0f;
constexpr float TextEnd = 3.5f;
// The closing text has three lines, at y 250, 222 and 194.
constexpr std::int32_t TextLines = 3;
constexpr float TextTop = 250.0f;
constexpr float TextLineStep = 28.0f;
// Build appends the stage index and the file ending to this prefix.
const std::string TexturePrefix = "game_objects\\mini_game\\textures\\totem_";

const Vector2 PicturePosition(269.0f, 126.0f);
const Vector2 PictureSize(266.0f, 266.0f);

// t 0 gives from and t 1 gives to. FlyToTotem passes the window's current value as from each
// frame, so the window closes on the target faster than linearly and lands on it when t reaches 1.
Vector2 Lerp(const Vector2& from, const Vector2& to, float t)
{
    return Vector2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
}

Color White(float alpha)
{
    return Color(1.0f, 1.0f, 1.0f, alpha);
}

} // namespace

MiniGame::MiniGame(Engine* engine, GameFramework::SoundController* soundController, LevelManager* levelManager,
                   GameData* gameData, GUIMenuWindowManager* menuWindowManager, GUIControl* frameControl)
    : engine(engine), controls(engine->controls.get()), guiManager(engine->guiManager.get()),
      timerManager(engine->timerManager.get()), shaderManager(engine->shaderManager.get()),
      soundController(soundController), levelManager(levelManager), gameData(gameData),
      menuWindowManager(menuWindowManager), frameControl(frameControl), parent(frameControl->widget)
{
    // Every window is made once here and lives until the destructor; Build and TearDown only swap
    // shaders and cells. The cell container is made with no flags, so it stays hidden until Build
    // shows it.
    const Vector2 origin(0.0f, 0.0f);
    const Vector2 extent(MiniGameCell::PictureExtent, MiniGameCell::PictureExtent);
    const ShaderDescriptor plain = MakeDefaultShaderDescriptor();
    cellContainer = guiManager->CreateWindow(0, origin, origin, nullptr, parent);
    pictureWindow =
        guiManager->CreateTexturedWindow(GUIWindow::FlagColored, PicturePosition, PictureSize, &plain, parent, extent);
    pictureWindow->SetLevel(DrawLevel::TotemPicture);
    maskedWindow =
        guiManager->CreateTexturedWindow(GUIWindow::FlagColored, PicturePosition, PictureSize, &plain, parent, extent);
    maskedWindow->SetLevel(DrawLevel::TotemMaskedPicture);
    totemWindow = guiManager->CreateWindow(GUIWindow::FlagColored, origin, origin, gameData->controlsTotem, parent);
    totemWindow->autoFit = false;
    totemWindow->SetLevel(DrawLevel::TotemModel);
}

MiniGame::~MiniGame()
{
    shaderManager->RemoveShaderUser(pictureShader);
    shaderManager->RemoveShaderUser(maskedShader);
    // Cells go before the windows, because each cell releases its own windows, which hang under
    // cellContainer.
    cells.clear();
    for (GUIWindow* window : {cellContainer, pictureWindow, maskedWindow, totemWindow})
        guiManager->ReleaseWindow(window);
}

void MiniGame::Start(std::uint32_t stage)
{
    // Both a totem model and a GameStageRecord are needed: Build reads the record's grid size
    // through a static cast, and the fly reads the map totem's box.
    const bool hasTotem = stage < gameData->totemModels.size() && gameData->totemModels[stage] != nullptr;
    const bool hasRecord = stage < levelManager->stages.size() &&
                           dynamic_cast<const GameStageRecord*>(levelManager->stages[stage].get()) != nullptr;
    if (!hasTotem || !hasRecord)
    {
        // When both are missing, the message names the totem.
        engine->messageManager->Error("MiniGame::Start: stage " + std::to_string(stage) + " has " +
                                      (hasTotem ? "no stage record" : "no totem") + ", no mini game is played");
        // A play still built from an earlier start is torn down, so its shaders and cells go with
        // it.
        if (IsBuilt())
            TearDown();
        running = false;
        return;
    }

    completed = false;
    solved = false;
    running = true;
    stageIndex = stage;
    phaseTimer = 0.0f;
    textTimer = 0.0f;

    for (GUIWindow* window : {pictureWindow, maskedWindow, totemWindow})
        window->ClearFlags(GUIWindow::FlagShown);
    totemWindow->SetColor(White(0.0f));
    // FlyToTotem moves and resizes the masked copy, so it is put back over the picture.
    maskedWindow->position = pictureWindow->position;
    maskedWindow->size = pictureWindow->size;

    // The control totem lies over the map's totem of this stage, on the stage's frame.
    Model* model = totemWindow->model;
    // Without a control totem model the play still runs; only the placement below is skipped.
    if (model == nullptr)
        return;
    const BoundingVolume& mapBox = gameData->totemModels[stage]->boundingVolume;
    // Place sets the world matrix, and the box is read after each step. The model is first centred
    // on the origin, then scaled in x and y to the map totem's width, with depth kept. For
    // example, a half width of 40 against 20 on the map gives a ratio of 0.5. Last, its lower
    // corner goes onto the map totem's lower corner.
    Place(model, model->baseMatrix);
    const Vector3 centre = model->boundingVolume.center;
    const float ownHalfWidth = model->boundingVolume.halfExtents.x;
    Place(model, Translation(Vector3(-centre.x, -centre.y, -centre.z)).Multiply(model->worldMatrix));
    // A model with no width keeps its size.
    const float ratio = ownHalfWidth > 0.0f ? mapBox.halfExtents.x / ownHalfWidth : 1.0f;
    Place(model, Matrix4::MakeScaling(Vector3(ratio, ratio, 1.0f)).Multiply(model->worldMatrix));
    const Vector3 half = model->boundingVolume.halfExtents;
    const Vector3 target(mapBox.worldMin.x + half.x, mapBox.worldMin.y + half.y, mapBox.worldMin.z + half.z);
    Place(model, Translation(target).Multiply(model->worldMatrix));
    if (AnimationControl* animation = model->GetAnimationControl())
    {
        // The animation is frozen at a time picked by the stage: stage 3 shows time 6.
        animation->Stop();
        animation->speed = 0.0f;
        animation->time = 2.0f * static_cast<float>(stage);
    }
}

bool MiniGame::ShouldBuild() const
{
    if (pictureShader != nullptr)
        return false;
    // A frame without an appear animation never appears: it is ready once shown.
    const bool framePlays = frameControl->animationWindow != nullptr;
    // With an appear animation, the play is built while the frame is appearing.
    return framePlays ? frameControl->IsAppearing() : parent->visible;
}

void MiniGame::Build()
{
    // Both textures carry the stage index: stage 2 uses totem_2.jpg, and for the masked copy also
    // totem_2_alpha.jpg.
    const std::string diffuse = TexturePrefix + std::to_string(stageIndex) + ".jpg";
    const std::string mask = TexturePrefix + std::to_string(stageIndex) + "_alpha.jpg";
    // The whole picture and every cell share pictureShader; only the masked copy uses the mask.
    pictureShader = shaderManager->AddShaderUser(MakeShaderDescriptor(diffuse, "32bit", true));
    maskedShader = shaderManager->AddShaderUser(MakeShaderDescriptor(diffuse, mask, true));
    pictureWindow->SetShader(*pictureShader);
    maskedWindow->SetShader(*maskedShader);
    // Both pictures start hidden and the whole picture transparent, so only the cells show until
    // the play is solved.
    pictureWindow->ClearFlags(GUIWindow::FlagShown);
    pictureAlpha = 0.0f;
    pictureWindow->SetColor(White(pictureAlpha));
    maskedWindow->ClearFlags(GUIWindow::FlagShown);
    cellContainer->SetFlags(GUIWindow::FlagShown);

    // Start checked this record's type with dynamic_cast, so the static cast holds for any play
    // that started.
    const auto& record = static_cast<const GameStageRecord&>(*levelManager->stages[stageIndex]);
    const std::uint32_t n = record.gridSize;
    // Cells go in column by column, so cell x, y sits at index x × n + y; a grid of 3 gives 9
    // cells, and a grid of 0 gives none.
    for (std::uint32_t x = 0; x < n; ++x)
        for (std::uint32_t y = 0; y < n; ++y)
            cells.push_back(std::make_unique<MiniGameCell>(engine, soundController, gameData, n, x, y,
                                                           pictureWindow->position, pictureWindow->size, pictureShader,
                                                           cellContainer));
}

void MiniGame::TearDown()
{
    shaderManager->RemoveShaderUser(pictureShader);
    shaderManager->RemoveShaderUser(maskedShader);
    // A null pictureShader marks the play as unbuilt, so ShouldBuild may build it again.
    pictureShader = nullptr;
    maskedShader = nullptr;
    cells.clear();
    // The two pictures' own users hold the totem textures too.
    const ShaderDescriptor plain = MakeDefaultShaderDescriptor();
    pictureWindow->SetShader(plain);
    maskedWindow->SetShader(plain);
}

void MiniGame::Update(const Color& frameColor)
{
    if (!running)
        return;
    // A hidden frame ends a built play; an unbuilt play keeps running and waits for the frame to
    // show.
    if (!parent->visible)
    {
        if (IsBuilt())
        {
            TearDown();
            running = false;
        }
        return;
    }
    if (ShouldBuild())
        Build();
    // The completion runs before the win check, so on the frame the play is solved it starts only
    // on the next frame.
    if (solved)
        UpdateCompletion(frameColor);

    for (const auto& cell : cells)
        cell->Update(frameColor);
    // Once solved, the win check stops and the cells are reset, which turns their input off.
    if (!solved && IsBuilt() && IsWon())
    {
        solved = true;
        soundController->PlaySound(GameSound::TotemComplete);
        for (const auto& cell : cells)
            cell->Reset();
    }
}

// Won when every cell rests upright with its scramble done, or once the clicks pass six per cell:
// 9 cells are won on the 55th click. With no cells, upright stays true, so the play is won at
// once.
bool MiniGame::IsWon() const
{
    std::uint32_t clicks = 0;
    bool upright = true;
    for (const auto& cell : cells)
    {
        clicks += cell->clicks;
        upright = upright && cell->flipState == 0 && cell->shownState == 0 && cell->scrambleFlipsLeft == 0;
    }
    return upright || clicks > ClicksPerCell * static_cast<std::uint32_t>(cells.size());
}

// Three phases, told apart by which windows are visible. While the cells are visible, the whole
// picture fades in; at full alpha the cells hide and the masked copy shows at full. Next the
// picture fades out. While the masked copy is visible, phaseTimer runs and FlyToTotem moves the
// copy.
void MiniGame::UpdateCompletion(const Color& frameColor)
{
    const float dt = timerManager->frameTime;
    if (cellContainer->visible)
    {
        pictureWindow->SetFlags(GUIWindow::FlagShown);
        pictureAlpha += PictureFade * dt;
        pictureWindow->SetColor(White(Clamp01(pictureAlpha)));
        // MathTolerance lets a sum that stops just short of 1 end the fade-in.
        if (pictureAlpha + MathTolerance > 1.0f)
        {
            cellContainer->ClearFlags(GUIWindow::FlagShown);
            maskedWindow->SetFlags(GUIWindow::FlagShown);
            maskedWindow->SetColor(White(1.0f));
        }
        return;
    }
    if (pictureWindow->visible)
    {
        // The fade-out starts from 1 even if the fade-in overshot: 1.03 becomes 1 before this
        // frame's step.
        pictureAlpha = std::min(pictureAlpha, 1.0f) - PictureFade * dt;
        pictureWindow->SetColor(White(Clamp01(pictureAlpha)));
        if (pictureAlpha < 0.0f)
        {
            pictureWindow->ClearFlags(GUIWindow::FlagShown);
            // phaseTimer restarts when the picture hides, so the grow phase is timed from there.
            phaseTimer = 0.0f;
        }
    }
    if (maskedWindow->visible)
    {
        phaseTimer += dt;
        FlyToTotem(frameColor);
    }
}

void MiniGame::FlyToTotem(const Color& frameColor)
{
    const Vector2 picturePosition = pictureWindow->position;
    const Vector2 pictureSize = pictureWindow->size;
    if (phaseTimer < GrowTime)
    {
        const float t = Clamp01(phaseTimer / GrowTime);
        // With the picture at 269, 126 and 266 wide, the grown rectangle is at 242.4, 99.4 and
        // 319.2 wide.
        const Vector2 grownPosition(picturePosition.x - GrowMargin * pictureSize.x,
                                    picturePosition.y - GrowMargin * pictureSize.y);
        const Vector2 grownSize((1.0f + 2.0f * GrowMargin) * pictureSize.x, (1.0f + 2.0f * GrowMargin) * pictureSize.y);
        maskedWindow->position = Lerp(maskedWindow->position, grownPosition, t);
        maskedWindow->size = Lerp(maskedWindow->size, grownSize, t);
        return;
    }

    // The fly phase moves the copy onto the map totem's box, at its lower x, y corner with its
    // full width and height, while the copy fades out and the control totem fades in.
    const float t = Clamp01((phaseTimer - GrowTime) / FlyTime);
    const BoundingVolume& mapBox = gameData->totemModels[stageIndex]->boundingVolume;
    const Vector2 targetPosition(mapBox.worldMin.x, mapBox.worldMin.y);
    const Vector2 targetSize(2.0f * mapBox.halfExtents.x, 2.0f * mapBox.halfExtents.y);
    maskedWindow->position = Lerp(maskedWindow->position, targetPosition, t);
    maskedWindow->size = Lerp(maskedWindow->size, targetSize, t);
    maskedWindow->SetColor(White(1.0f - t));
    totemWindow->SetFlags(GUIWindow::FlagShown);
    totemWindow->SetColor(White(t));
    // The text phase begins only once the fly has ended, within MathTolerance.
    if (t + MathTolerance <= 1.0f)
        return;

    textTimer += timerManager->frameTime;
    // Text alpha rises at 2 per second over the first half second, holds at 1, then falls to 0 at
    // TextEnd; at 3.25 seconds it is 0.5. The frame's alpha then scales it.
    float alpha = 1.0f;
    if (textTimer < TextFadeIn)
        alpha = Clamp01(2.0f * textTimer);
    else if (textTimer > TextFadeOut)
        alpha = Clamp01(2.0f * (TextEnd - textTimer));
    alpha *= frameColor.a;
    // The last stage in the list shows the game-complete lines and any other stage the
    // stage-complete ones; line k is asked for under the key with index k.
    const bool lastStage = levelManager->stages.size() == static_cast<std::size_t>(stageIndex) + 1;
    const std::string key = lastStage ? "MINI_GAME_GAME_COMPLETE_TEXT_" : "MINI_GAME_STAGE_COMPLETE_TEXT_";
    for (std::int32_t k = 0; k < TextLines; ++k)
        parent->AddTextByKey(1, 1, Vector2(0.0f, TextTop - TextLineStep * static_cast<float>(k)), White(alpha), key, k,
                             0.0f, -1.0f);
    // After TextEnd the play is completed and both windows hide, while running stays set.
    if (textTimer > TextEnd)
    {
        completed = true;
        maskedWindow->ClearFlags(GUIWindow::FlagShown);
        totemWindow->ClearFlags(GUIWindow::FlagShown);
    }
}

} // namespace Mirabel
