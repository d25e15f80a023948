/*
 * Implements the base GUI window: a model, a place in a parent tree and a per-frame queue of
 * texts. Positions are relative to the parent and summed up the chain. A top-level window takes
 * its depth from its layer flags, and a child takes its parent's depth minus level steps; the
 * depth is then copied into the model. Visibility needs the window's shown flag and a visible
 * parent, and is pushed down the tree. Update does the hover test, and Render fits the model and
 * prints the texts queued since the last Render.
 */
#include "engine/gui/GUIWindow.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIModels.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>

namespace OrvaneEngine
{
namespace
{

// Creation flags for the generated quad; the second is chosen for windows with FlagColored.
constexpr std::uint32_t QuadModelFlags = 0xC11;
constexpr std::uint32_t ColoredQuadModelFlags = 0xC31;
// Example: a level-1 child of a parent at depth -20 gets -20.01, and its own level-1 child gets
// -20.02.
constexpr float LevelStep = 0.01f;
// Depth of a top-level window without layer flags, between the back (-10) and middle (-20) layers.
constexpr float NoLayerDepth = -15.0f;

std::uint32_t ExtraModelFlags(std::uint32_t windowFlags)
{
    return (windowFlags & GUIWindow::FlagColored) != 0 ? Model::FlagColored : 0;
}

float LayerDepth(std::uint32_t flags)
{
    // Back is tested first, so it wins when several layer bits are set.
    if ((flags & GUIWindow::FlagBackLayer) != 0)
        return -10.0f;
    if ((flags & GUIWindow::FlagMiddleLayer) != 0)
        return -20.0f;
    if ((flags & GUIWindow::FlagFrontLayer) != 0)
        return -30.0f;
    return NoLayerDepth;
}

} // namespace

GUIWindow::GUIWindow(MessageManager* log_, ShaderManager* shaderManager_, ModelManager* modelManager_,
                     GUIFontManager* fontManager_, GUITextManager* textManager_, Camera* guiCamera,
                     std::uint32_t flags_, const Vector2& position_, const Vector2& size_,
                     const ShaderDescriptor* descriptor, GUIWindow* parent_, const Vector2& textureExtent)
    : log(log_), shaderManager(shaderManager_), modelManager(modelManager_), fontManager(fontManager_),
      textManager(textManager_)
{
    const std::uint32_t modelFlags = (flags_ & FlagColored) != 0 ? ColoredQuadModelFlags : QuadModelFlags;
    // Four vertices and four indices, as FillGUIQuad requires; the box is computed from the unit
    // quad and then moved by the world matrix.
    model = modelManager->CreateModel(modelFlags, 4, 4, 1, descriptor, guiCamera);
    FillGUIQuad(*model, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), textureExtent);
    model->ComputeBoundingBox(model->boundingVolume);
    model->boundingVolume.SetMatrix(model->worldMatrix);
    // Runs after the model exists, since the flag and parent setup copy depth into it and set its
    // visibility flag.
    Construct(flags_, position_, size_, parent_);
}

GUIWindow::GUIWindow(MessageManager* log_, ShaderManager* shaderManager_, ModelManager* modelManager_,
                     GUIFontManager* fontManager_, GUITextManager* textManager_, Camera* guiCamera,
                     std::uint32_t flags_, const Vector2& position_, const Vector2& size_,
                     const std::string& modelFileName, GUIWindow* parent_)
    : log(log_), shaderManager(shaderManager_), modelManager(modelManager_), fontManager(fontManager_),
      textManager(textManager_)
{
    model = modelManager->LoadModel(modelFileName, guiCamera, ExtraModelFlags(flags_));
    AdoptGUIModel(*model);
    Construct(flags_, position_, size_, parent_);
}

GUIWindow::GUIWindow(MessageManager* log_, ShaderManager* shaderManager_, ModelManager* modelManager_,
                     GUIFontManager* fontManager_, GUITextManager* textManager_, Camera* guiCamera,
                     std::uint32_t flags_, const Vector2& position_, const Vector2& size_, const Model* source,
                     GUIWindow* parent_)
    : log(log_), shaderManager(shaderManager_), modelManager(modelManager_), fontManager(fontManager_),
      textManager(textManager_)
{
    // A null source assigns no model here; the model uses in this file each test for null.
    if (source != nullptr)
    {
        model = modelManager->CloneModel(source, guiCamera, ExtraModelFlags(flags_));
        AdoptGUIModel(*model);
    }
    Construct(flags_, position_, size_, parent_);
}

void GUIWindow::Construct(std::uint32_t flags_, const Vector2& position_, const Vector2& size_, GUIWindow* parent_)
{
    // Cleared first because SetFlags returns at once when flags already share a bit with its
    // argument; starting from 0 makes it apply every given bit and run its visibility and depth
    // updates.
    flags = 0;
    SetFlags(flags_);
    // Set before SetParent, which calls SetLevel with the current level.
    level = 1;
    SetParent(parent_);
    position = position_;
    size = size_;
}

GUIWindow::~GUIWindow()
{
    // Taken out of the parent's list, so the parent keeps no pointer to this window.
    if (parent != nullptr)
        parent->RemoveChild(this);
    // The children outlive this window as windows without parent.
    const std::vector<GUIWindow*> orphans = std::move(children);
    // A moved-from vector is only left valid, not surely empty; clear makes it empty.
    children.clear();
    for (GUIWindow* child : orphans)
    {
        // Cleared before SetParent, so that SetParent does not call RemoveChild on this window,
        // whose list is already gone.
        child->parent = nullptr;
        child->SetParent(nullptr);
    }
    if (model != nullptr)
        modelManager->ReleaseModel(model);
}

bool GUIWindow::Update(const Vector2& cursor, bool, bool)
{
    // Cleared first, so a hidden window does not count as hovered.
    hovered = false;
    if (!visible)
        return false;
    Vector2 corner = GetAbsolutePosition();
    Vector2 extent = size;
    if (customHitRect)
    {
        // The custom rectangle is offset from the window's own corner.
        corner += hitRectOrigin;
        extent = hitRectSize;
    }
    // Strict tests: a cursor on an edge is outside, and a window of zero size is never hovered.
    hovered =
        cursor.x > corner.x && cursor.y > corner.y && cursor.x < corner.x + extent.x && cursor.y < corner.y + extent.y;
    return true;
}

bool GUIWindow::Render()
{
    if (!visible)
    {
        // Texts queued while hidden are dropped, not printed once the window shows again.
        textEntryCount = 0;
        return false;
    }
    if (autoFit && model != nullptr)
    {
        const Vector2 corner = GetAbsolutePosition();
        Matrix4 translation;
        Matrix4::Translation(translation, Vector3(corner.x, corner.y, 0.0f));
        const Matrix4 scaling = Matrix4::MakeScaling(Vector3(size.x, size.y, 1.0f));
        // Example: size (200,100) at absolute (40,30) stretches a unit quad over x 40..240 and y
        // 30..130.
        model->worldMatrix = translation.Multiply(scaling).Multiply(model->baseMatrix);
        model->boundingVolume.SetMatrix(model->worldMatrix);
    }
    for (std::uint32_t i = 0; i < textEntryCount; ++i)
        PrintEntry(*textEntries[i]);
    // Entries stay allocated for reuse; only the count resets.
    textEntryCount = 0;
    return true;
}

void GUIWindow::PrintEntry(const GUITextEntry& entry)
{
    // Keyed texts are looked up at print time, so a text changed by SetText shows on the next
    // Render.
    const std::u16string& text =
        entry.fromKey && textManager != nullptr ? textManager->GetText(entry.key, entry.keyNumber) : entry.text;
    // A font that is not loaded prints nothing, so it needs no override.
    GUIFont* scaled = entry.scale >= 0.0f ? fontManager->GetFont(entry.fontId) : nullptr;
    // A negative scale keeps the font's own glyph height. Otherwise the height is swapped in for
    // this one print and restored after, so other texts in the same font keep their height.
    const float ownHeight = scaled != nullptr ? scaled->glyphHeight : 0.0f;
    if (scaled != nullptr)
        scaled->glyphHeight = entry.scale;
    fontManager->PrintText(entry.alignment, entry.fontId, entry.angle, this, entry.position, entry.color, text);
    if (scaled != nullptr)
        scaled->glyphHeight = ownHeight;
}

void GUIWindow::SetLevel(std::int32_t level_)
{
    level = level_;
    if (parent != nullptr)
    {
        // Only a child's depth derives from its parent; a top-level window's depth comes from its
        // layer flags.
        depth = parent->depth - static_cast<float>(level) * LevelStep;
        CopyDepthToModel();
    }
    // Children recompute from this window's new depth, so a change spreads down the tree.
    for (GUIWindow* child : children)
        child->SetLevel(child->level);
}

void GUIWindow::SetColor(const Color& color)
{
    if (model != nullptr)
        model->SetColor(color);
}

void GUIWindow::UpdateVisibility()
{
    const bool wasVisible = visible;
    visible = (flags & FlagShown) != 0 && (parent == nullptr || parent->visible);
    // A window that turns visible drops any hover carried from before.
    if (visible && !wasVisible)
        hovered = false;
    if (model != nullptr)
    {
        if (visible)
            model->SetFlags(Model::FlagVisible);
        else
            model->ClearFlags(Model::FlagVisible);
    }
    for (GUIWindow* child : children)
        child->UpdateVisibility();
}

void GUIWindow::SetFlags(std::uint32_t bits)
{
    if ((flags & bits) != 0)
        return;
    flags |= bits;
    if ((bits & FlagShown) != 0)
        UpdateVisibility();
    // Only a top-level window takes its depth from the layer flags.
    if (parent == nullptr)
    {
        depth = LayerDepth(flags);
        CopyDepthToModel();
    }
}

void GUIWindow::ClearFlags(std::uint32_t bits)
{
    if ((flags & bits) == 0)
        return;
    flags &= ~bits;
    if ((bits & FlagShown) != 0)
        UpdateVisibility();
    if ((bits & LayerFlags) != 0)
    {
        depth = NoLayerDepth;
        CopyDepthToModel();
    }
}

void GUIWindow::SetParent(GUIWindow* parent_)
{
    if (parent != nullptr)
        parent->RemoveChild(this);
    parent = parent_;
    if (parent == nullptr)
    {
        // A top-level window with a layer bit keeps the depth that bit gave.
        if ((flags & LayerFlags) == 0)
        {
            depth = NoLayerDepth;
            CopyDepthToModel();
        }
    }
    else
    {
        parent->AddChild(this);
        // A child drops its layer bits; from here its depth follows the parent.
        flags &= ~LayerFlags;
        SetLevel(level);
    }
    UpdateVisibility();
}

void GUIWindow::AddChild(GUIWindow* child)
{
    children.push_back(child);
}

void GUIWindow::RemoveChild(GUIWindow* child)
{
    const auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end())
        children.erase(found);
}

Vector2 GUIWindow::GetParentPosition() const
{
    Vector2 sum(0.0f, 0.0f);
    // Example: a grandparent at (100,50), a parent at (10,10) and an own position of (5,5) give an
    // absolute position of (115,65).
    for (const GUIWindow* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent)
        sum += ancestor->position;
    return sum;
}

Vector2 GUIWindow::GetAbsolutePosition() const
{
    Vector2 absolute = GetParentPosition();
    absolute += position;
    return absolute;
}

Color GUIWindow::GetColor() const
{
    const VertexBuffer* vertices = model != nullptr ? model->GetVertexBuffer() : nullptr;
    // Without coloured vertices the window reports white; otherwise it reports the first vertex's
    // colour, which FillGUIQuad sets the same on all four.
    if (vertices == nullptr || !vertices->IsColored() || vertices->GetVertexCount() == 0)
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    return vertices->GetColor(0);
}

ShaderUser* GUIWindow::GetShaderUser() const
{
    return model != nullptr ? model->GetShaderUser() : nullptr;
}

void GUIWindow::SetShader(const ShaderDescriptor& descriptor)
{
    if (model != nullptr)
        model->ReplaceShader(descriptor);
}

namespace
{

// The entry's placement and look; what it prints is set by the caller.
GUITextEntry& Place(GUITextEntry& entry, std::uint32_t alignment, std::uint32_t fontId, const Vector2& position,
                    const Color& color, float angle, float scale)
{
    entry.alignment = alignment;
    entry.fontId = fontId;
    entry.angle = angle;
    entry.scale = scale;
    entry.position = position;
    entry.color = color;
    return entry;
}

} // namespace

void GUIWindow::AddTextByKey(std::uint32_t alignment, std::uint32_t fontId, const Vector2& position_,
                             const Color& color, std::string_view key, std::int32_t keyNumber, float angle, float scale)
{
    GUITextEntry& entry = Place(*AllocTextEntry(), alignment, fontId, position_, color, angle, scale);
    // The printed text comes from the key, so any old direct text is dropped.
    entry.text.clear();
    // The entry keeps its storage from frame to frame.
    entry.key.assign(key);
    entry.keyNumber = keyNumber;
    entry.fromKey = true;
}

void GUIWindow::AddWideText(std::uint32_t alignment, std::uint32_t fontId, const Vector2& position_, const Color& color,
                            const std::u16string& text, float angle, float scale)
{
    // An empty text queues nothing.
    if (text.empty())
        return;
    GUITextEntry& entry = Place(*AllocTextEntry(), alignment, fontId, position_, color, angle, scale);
    entry.text = text;
    entry.key.clear();
    entry.keyNumber = -1;
    entry.fromKey = false;
}

GUITextEntry* GUIWindow::AllocTextEntry()
{
    // The pool grows only when a frame queues more entries than any frame before it.
    if (textEntryCount >= textEntries.size())
        textEntries.push_back(std::make_unique<GUITextEntry>());
    return textEntries[textEntryCount++].get();
}

void GUIWindow::CopyDepthToModel()
{
    if (model != nullptr)
        model->depth = depth;
}

} // namespace OrvaneEngine
