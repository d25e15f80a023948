/*
 * Stages the play-screen models by running the panel, tutorial and stage-map builders in turn, and
 * writes a seed picture for the tutorial. It also holds the checks that DataScreenMap runs on its
 * own output. Each check returns an empty string when the models suit the game; otherwise it
 * returns a message that starts with the data path of the offending file, which the caller throws.
 */
#include "content/dataset/screens/DataScreenModels.h"

#include "content/dataset/common/DataStaging.h"
#include "content/dataset/screens/DataScreenFiles.h"
#include "content/dataset/screens/DataScreenMap.h"
#include "content/dataset/screens/DataScreenPanel.h"
#include "content/dataset/screens/DataScreenTutorial.h"
#include "content/formats/SeedFile.h"

#include <cmath>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

constexpr float ScreenWidth = 800.0f;
constexpr float ScreenHeight = 600.0f;
constexpr std::uint32_t LeastEffectFrames = 21;

std::string TotemName(std::uint32_t stage)
{
    return DataScreenFiles::DataName("start_game\\totem_" + std::to_string(stage) + ".mlf");
}

std::string Number(float value)
{
    const std::string text = std::to_string(value);
    // Cuts the value to one decimal without rounding: 47.98 prints as "47.980000", so the text
    // before the dot plus two characters gives "47.9".
    return text.substr(0, text.find('.') + 2);
}

} // namespace

void DataScreenModels::Stage(DataStaging& staging)
{
    DataScreenPanel::Stage(staging);
    DataScreenTutorial::Stage(staging);
    DataScreenMap::Stage(staging);
}

void DataScreenModels::WriteSeeds(const std::string& folder)
{
    // A false return from WriteSeed becomes an exception naming the target path.
    if (!WriteSeed(folder, "image_jpeg", "data_closed_element.jpg", DataScreenTutorial::ClosedElement().Jpeg()))
        throw std::runtime_error(folder + "/image_jpeg/data_closed_element.jpg: cannot write the seed");
}

std::string DataScreenModels::CheckGameCompleteEffect(const std::string& name, const ModelFileRecord& record)
{
    // Setting either bit of 0x6 marks the model as animated; any other model counts as one frame,
    // whatever its frameCount says.
    const bool animated = (record.flags & 0x6) != 0;
    const std::uint32_t frames = animated ? record.frameCount : 1;
    // With 21 as the least, a 60-frame effect passes, while 20 frames would be used up by the
    // fades alone.
    if (frames < LeastEffectFrames)
        return name + ": " + std::to_string(frames) + " frames; a game-complete effect needs more than " +
               std::to_string(LeastEffectFrames - 1) + " to reach full opacity";
    return "";
}

std::string DataScreenModels::CheckTotems(const std::vector<DataRect>& boxes, std::uint32_t stageCount)
{
    // The count must be exactly eight before any box is looked at.
    if (boxes.size() != DataScreenMap::TotemPlaces)
        return TotemName(0) + ": " + std::to_string(boxes.size()) + " totem places, the stage map keeps " +
               std::to_string(DataScreenMap::TotemPlaces);
    if (stageCount > DataScreenMap::TotemPlaces)
        return TotemName(DataScreenMap::TotemPlaces - 1) + ": " + std::to_string(stageCount) + " stages, but only " +
               std::to_string(DataScreenMap::TotemPlaces) + " have a totem";
    for (std::uint32_t s = 0; s < boxes.size(); ++s)
    {
        const DataRect& box = boxes[s];
        const float width = box.right - box.left;
        const float height = box.top - box.bottom;
        // Written as !(width > 0) so that a NaN width fails too; a side may differ from the other
        // by up to 0.01.
        if (!(width > 0.0f) || std::fabs(width - height) > 0.01f)
            return TotemName(s) + ": the totem's place is " + Number(width) + " x " + Number(height) + ", not a square";
        const bool inside =
            box.left >= 0.0f && box.bottom >= 0.0f && box.right <= ScreenWidth && box.top <= ScreenHeight;
        // Touching an edge still counts as off screen; the OffScreen place, (-200, -200) to (-152,
        // -152), has right -152 <= 0. A box across an edge is neither inside nor outside, so it
        // fails whichever way its stage falls.
        const bool outside =
            box.right <= 0.0f || box.top <= 0.0f || box.left >= ScreenWidth || box.bottom >= ScreenHeight;
        if (s < stageCount && !inside)
            return TotemName(s) + ": stage " + std::to_string(s) + " is played, but its totem is not on the screen";
        if (s >= stageCount && !outside)
            return TotemName(s) + ": no stage " + std::to_string(s) + " is played, but its totem is on the screen";
    }
    return "";
}

} // namespace corvellan::content
