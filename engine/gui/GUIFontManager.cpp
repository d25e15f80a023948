/*
 * Keeps the loaded fonts by id and gives each window a batch instance for its font at its own
 * depth, then aligns and prints the window's text into that instance. CreateFont keeps the first
 * font loaded under an id. GetFontInstance finds a live instance within DepthTolerance of the
 * window's depth minus TextDepthOffset; failing that it revives a hidden spare of that font, and
 * only then builds a new copy. AlignText places the pen using the measures of the loaded font.
 * EndFrame must run once per frame after all printing: it retires the instances that printed
 * nothing and closes every batch.
 */
#include "engine/gui/GUIFontManager.h"

#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{
namespace
{

// These are bits of the alignment word. On each axis the first set flag in the order tested wins:
// centre, then left or right, then top or bottom. With none set on an axis, the given position is
// used, relative to the area's base.
constexpr std::uint32_t AlignCentreX = 1;
constexpr std::uint32_t AlignCentreY = 2;
constexpr std::uint32_t AlignLeft = 4;
constexpr std::uint32_t AlignRight = 8;
constexpr std::uint32_t AlignTop = 16;
constexpr std::uint32_t AlignBottom = 32;

} // namespace

GUIFontManager::GUIFontManager(MessageManager* log_, FileManager* files_, ShaderManager* shaderManager_,
                               ModelManager* modelManager_, Camera* guiCamera_)
    : log(log_), files(files_), shaderManager(shaderManager_), modelManager(modelManager_), guiCamera(guiCamera_)
{
}

GUIFontManager::~GUIFontManager()
{
    // Instances point to their loaded fonts.
    instances.clear();
    // Spare instances are copies of loaded fonts as well, so they also go before the fonts.
    spareInstances.clear();
    fonts.clear();
}

GUIFont* GUIFontManager::CreateFont(std::uint32_t id, const ShaderDescriptor* descriptor, const std::string& fileName)
{
    // The font is loaded before the id is checked, so a duplicate id still reads the file, and the
    // unused font is destroyed on return.
    auto font = std::make_unique<GUIFont>(log, files, shaderManager, modelManager, guiCamera, descriptor, fileName);
    const auto found = fonts.find(id);
    if (found != fonts.end())
    {
        // Instances refer to the loaded font, so it is never replaced.
        log->Error("GUIFontManager::CreateFont: font " + UIntToString(id, 0) + " is already loaded, \"" + fileName +
                   "\" is not used");
        return found->second.get();
    }
    GUIFont* created = font.get();
    fonts.emplace(id, std::move(font));
    return created;
}

GUIFont* GUIFontManager::GetFont(std::uint32_t id) const
{
    const auto found = fonts.find(id);
    return found != fonts.end() ? found->second.get() : nullptr;
}

GUIFont* GUIFontManager::GetFontInstance(std::uint32_t id, const GUIWindow* window)
{
    GUIFont* font = GetFont(id);
    if (font == nullptr)
        return nullptr;
    // For example, a window at depth 0.5 prints at 0.495. An instance at 0.49505 serves it, while
    // one at 0.4952 does not.
    const float depth = window->depth - TextDepthOffset;
    for (const auto& instance : instances)
    {
        if (instance->GetSource() == font && std::fabs(instance->GetDepth() - depth) <= DepthTolerance)
            return instance.get();
    }
    // This is reached only when no live instance fits. A spare of this font is moved back and its
    // depth is set below; otherwise a fresh copy of the font is made.
    const auto spare = std::find_if(spareInstances.begin(), spareInstances.end(),
                                    [font](const std::unique_ptr<GUIFont>& kept) { return kept->GetSource() == font; });
    if (spare != spareInstances.end())
    {
        instances.push_back(std::move(*spare));
        spareInstances.erase(spare);
        // EndFrame hid the spare, so it must be shown again before it draws.
        instances.back()->GetModel()->SetFlags(Model::FlagVisible);
    }
    else
    {
        instances.push_back(std::make_unique<GUIFont>(font));
    }
    instances.back()->SetDepth(depth);
    return instances.back().get();
}

Vector2 GUIFontManager::AlignText(std::uint32_t alignment, std::uint32_t fontId, const GUIWindow* window,
                                  const Vector2& position, float angle, const std::u16string& text) const
{
    const GUIFont* font = GetFont(fontId);
    if (font == nullptr)
        return Vector2(0.0f, 0.0f);
    Vector2 base = window->GetAbsolutePosition();
    Vector2 extent = window->size;
    if (window->textArea)
    {
        base += window->textAreaOrigin;
        extent = window->textAreaSize;
    }
    // Measured on the loaded font, whose height a text entry may override.
    const Vector2 measured = font->MeasureText(text, angle);
    const float w = measured.x;
    const float h = measured.y;
    // When the angle turns the text leftwards (negative cosine) or downwards (negative sine), the
    // box extends back from the pen. The pen is therefore pushed forward by the full width or
    // height. For example, an angle of π gives cosine −1, so left alignment starts at base.x + w.
    const float backX = std::cos(angle) < 0.0f ? w : 0.0f;
    const float backY = std::sin(angle) < 0.0f ? h : 0.0f;

    Vector2 origin(0.0f, 0.0f);
    // For example, with an extent of 200 and w of 50, centring gives base.x + 75.
    if ((alignment & AlignCentreX) != 0)
        origin.x = base.x + (extent.x - w) * 0.5f + backX;
    else if ((alignment & AlignLeft) != 0)
        origin.x = base.x + backX;
    else if ((alignment & AlignRight) != 0)
        origin.x = base.x + extent.x - w + backX;
    else
        origin.x = base.x + position.x;

    // Top alignment puts the box against base.y + extent.y and bottom against base.y, so y grows
    // upward here.
    if ((alignment & AlignCentreY) != 0)
        origin.y = base.y + (extent.y - h) * 0.5f + backY;
    else if ((alignment & AlignTop) != 0)
        origin.y = base.y + extent.y - h + backY;
    else if ((alignment & AlignBottom) != 0)
        origin.y = base.y + backY;
    else
        origin.y = base.y + position.y;
    return origin;
}

void GUIFontManager::PrintText(std::uint32_t alignment, std::uint32_t fontId, float angle, const GUIWindow* window,
                               const Vector2& position, const Color& color, const std::u16string& text)
{
    // A hidden window neither prints nor keeps an instance alive this frame.
    if (!window->visible)
        return;
    GUIFont* instance = GetFontInstance(fontId, window);
    if (instance == nullptr)
        return;
    // Alignment measures the loaded font with this id rather than the instance.
    const Vector2 origin = AlignText(alignment, fontId, window, position, angle, text);
    instance->PrintText(origin, angle, color, text);
}

void GUIFontManager::EndFrame()
{
    // An instance that printed something stays. An idle one is deleted if its font already has a
    // spare, which can include one made earlier in this loop; otherwise it becomes that font's
    // only spare. Deleted slots are left null and erased below.
    for (std::unique_ptr<GUIFont>& instance : instances)
    {
        if (instance->GetGlyphsThisFrame() != 0)
            continue;
        const GUIFont* source = instance->GetSource();
        if (std::any_of(spareInstances.begin(), spareInstances.end(),
                        [source](const std::unique_ptr<GUIFont>& kept) { return kept->GetSource() == source; }))
        {
            instance.reset();
            continue;
        }
        // Closed and hidden: it draws nothing until it serves again.
        instance->EndFrame();
        instance->GetModel()->ClearFlags(Model::FlagVisible);
        spareInstances.push_back(std::move(instance));
    }
    instances.erase(std::remove(instances.begin(), instances.end(), nullptr), instances.end());
    // Each live instance then unlocks its batch and restarts at glyph 0, which also zeroes the
    // count tested above for the next frame. Spares were already closed when they were set aside.
    for (const auto& font : fonts)
        font.second->EndFrame();
    for (const auto& instance : instances)
        instance->EndFrame();
}

} // namespace OrvaneEngine
