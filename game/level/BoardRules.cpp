/*
 * Pure rules for placing a piece: the next combo and whether it brakes, the snap distance, the
 * floating placement text, the opening of blocked places and the cursor kind. None of them keeps
 * state. The caller passes in the current combo, timings and flags, and stores what comes back.
 */
#include "game/level/BoardRules.h"

#include "engine/core/StringFunctions.h"

namespace Mirabel
{

ComboStep NextCombo(std::uint32_t combo, float timeSinceLastPlacement)
{
    if (timeSinceLastPlacement >= 2.8f)
        return ComboStep{1, false, 0};
    // The count wraps through combo % 5. From 5, previous is 0, so the next combo is 1 with
    // brakeCombo 0. From 3, the next combo is 4 and it brakes by 3.
    const std::uint32_t previous = combo % 5;
    return ComboStep{previous + 1, true, previous};
}

float SnapDistance(bool tipPending)
{
    return tipPending ? -1.0f : 26.0f;
}

std::u16string PlacementText(std::uint32_t points, std::uint32_t combo, const std::u16string& comboText)
{
    std::u16string text = u"+" + OrvaneEngine::UIntToStringW(points, 0);
    // A combo of 0 or 1 shows only the points line; the second line starts at a combo of 2.
    if (combo > 1)
    {
        std::u16string line = comboText;
        OrvaneEngine::ReplaceAllNoCaseW(line, u"%COMBO%", OrvaneEngine::UIntToStringW(combo, 0));
        text += u"\n" + line;
    }
    return text;
}

std::vector<std::uint32_t> OpenBlockedPlaces(std::vector<BoardPlace>& places)
{
    std::vector<std::uint32_t> opened;
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        if (places[i].state != PlaceState::Blocked)
            continue;
        bool anyNormal = false;
        bool allFilled = true;
        for (const std::uint32_t n : *places[i].neighbours)
        {
            // Only normal neighbours count. Blocked neighbours and out-of-range indices neither
            // allow nor prevent the opening.
            if (n >= places.size() || places[n].state != PlaceState::Normal)
                continue;
            anyNormal = true;
            allFilled = allFilled && places[n].shown;
        }
        // A place opened earlier in this pass is normal and unshown, so a later blocked place next
        // to it stays closed this pass.
        if (anyNormal && allFilled)
        {
            places[i].state = PlaceState::Normal;
            places[i].shown = false;
            opened.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return opened;
}

std::uint32_t EmptyHandCursorKind(bool tipPending, bool magnetPending)
{
    if (tipPending)
        return CursorTip;
    return magnetPending ? CursorMagnet : CursorNormal;
}

std::uint32_t CarryingCursorKind(std::uint32_t current, bool anyTipHighlight, bool magnetPending)
{
    if (anyTipHighlight)
        current = CursorTip;
    // The magnet check comes second, so when both are set the cursor shows the magnet.
    if (magnetPending)
        current = CursorMagnet;
    return current;
}

} // namespace Mirabel
