// The stage map's markers: read from the map file, checked against the
// level lists, placed up to the furthest level reached, and answering clicks.
#include "game/menus/GUIStartGameLogicWindow.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "framework/ProfileBase.h"
#include "framework/StageRecord.h"
#include "game/controls/GUIControl.h"
#include "game/data/LevelManager.h"
#include "game/data/MapFile.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GameScreenCodes.h"

#include <string>
#include <vector>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Orders positions by stage, then by level: (1,3) comes before (2,0), and (2,2) before (2,3).
bool Before(const GUIMapElement& element, std::uint32_t stage, std::uint32_t level)
{
    return element.stage < stage || (element.stage == stage && element.index < level);
}

bool At(const GUIMapElement& element, std::uint32_t stage, std::uint32_t level)
{
    return element.stage == stage && element.index == level;
}

} // namespace

// After Read, stageCount is used as the last stage's index, so the map holds stageCount + 1
// stages.
void GUIStartGameLogicWindow::LoadMap()
{
    std::vector<MapFile::Element> read;
    try
    {
        read = MapFile::Read(fileManager, MapFile::Path, stageCount);
    }
    catch (const FileError& error)
    {
        // If Fatal returns, read stays empty and no markers are created.
        messageManager->Fatal(error.GetText());
    }
    for (const MapFile::Element& element : read)
        elements.push_back(std::make_unique<GUIMapElement>(GUIMenuWindow::engine, gameData, detecter.get(),
                                                           element.type, element.matrix, element.stage, element.index,
                                                           mapControl->widget));
    // For example, a stageCount of 8 means 9 stages, one more than the 8 totems.
    if (!elements.empty() && stageCount + 1 > Totems)
        messageManager->Warning("The stage map holds " + std::to_string(stageCount + 1) + " stages; only " +
                                std::to_string(Totems) + " have a totem");
    CheckAgainstLevels();
}

// Counts the markers of each stage and compares the counts with the levels in each list. Each
// marker's stage indexes perStage directly, so no stage read may exceed stageCount.
void GUIStartGameLogicWindow::CheckAgainstLevels() const
{
    const std::size_t mapStages = elements.empty() ? 0 : stageCount + 1;
    std::vector<std::uint32_t> perStage(mapStages, 0);
    for (const auto& element : elements)
        ++perStage[element->stage];
    bool same = mapStages == levelManager->stages.size();
    for (std::size_t s = 0; same && s < mapStages; ++s)
        same = perStage[s] == levelManager->stages[s]->levelCount;
    if (!same)
        messageManager->Error("The stage map's markers do not match the level lists: " + std::to_string(mapStages) +
                              " stages on the map, " + std::to_string(levelManager->stages.size()) + " in the lists");
}

// Clamps the position: with (2,1) reached, a request for (3,0) or (2,4) becomes (2,1), while (1,5)
// stays as it is.
void GUIStartGameLogicWindow::SetMapPosition(std::uint32_t stage, std::uint32_t level)
{
    if (profile == nullptr)
        return;
    const std::uint32_t reachedStage = profile->GetReachedStage();
    const std::uint32_t reachedLevel = profile->GetReachedLevel();
    if (stage > reachedStage)
    {
        stage = reachedStage;
        level = reachedLevel;
    }
    else if (stage == reachedStage && level > reachedLevel)
        level = reachedLevel;

    // The first pass hides every marker and clears the checkpoint model of the path markers; the
    // second pass shows them again in order and stops after the reached marker, so markers beyond
    // it stay hidden.
    for (const auto& element : elements)
    {
        if (element->type == MapFile::TypePath)
            element->SetCheckPointModel(false);
        element->SetVisible(false);
    }
    for (const auto& element : elements)
    {
        if (Before(*element, stage, level))
            element->SetState(GUIMapElement::StatePassed);
        else if (At(*element, stage, level))
        {
            if (element->type == MapFile::TypePath)
                element->SetCheckPointModel(true);
            element->SetState(GUIMapElement::StateCurrent);
            // Only the marker that matches moves the saved position, so a position with no marker
            // on the map is never saved.
            profile->nextStage = stage;
            profile->nextLevel = level;
            profile->Save();
        }
        else
            element->SetState(GUIMapElement::StateOpen);
        element->SetVisible(true);
        if (At(*element, reachedStage, reachedLevel))
            break;
    }
    menuWindowManager->UpdateReachedStages();
}

// While the window is not fully open, every marker takes the combined alpha, or zero once the game
// is complete.
void GUIStartGameLogicWindow::UpdateElements(bool fullyOpen, bool gameComplete)
{
    if (!fullyOpen)
    {
        const float alpha = gameComplete ? 0.0f : color.a * ownColor.a;
        for (const auto& element : elements)
            element->SetAlpha(alpha);
        return;
    }
    // The walk stops at the first hidden, unavailable or highlighted marker; a marker may
    // highlight only if the one before it is not highlighted, and a click moves the position and
    // ends the walk.
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        GUIMapElement& element = *elements[i];
        if (!element.IsVisible() || element.state == GUIMapElement::StateUnavailable ||
            element.state == GUIMapElement::StateHighlighted)
            break;
        element.UpdateHighlight(i == 0 || !elements[i - 1]->highlighted);
        if (element.IsClicked())
        {
            SetMapPosition(element.stage, element.index);
            break;
        }
    }
    for (const auto& element : elements)
        if (element->IsVisible() && element->IsDoubleClicked())
            result = ScreenResult::Play;
    // The preview runs only while the intro is on.
    if (introRunning)
        UpdatePreview();
}

} // namespace Mirabel
