#pragma once

#include "content/dataset/common/DataCanvas.h"
#include "content/dataset/common/DataLayout.h"

#include <array>

namespace corvellan::content
{

class DataStaging;

// The in-game panel under ui\menus\models\game_logic\: the level scene in
// front of the board, the panel's strip, its buttons' places and the boxes
// its titles and values are printed in.
class DataScreenPanel
{
public:
    // The level scene is a picture of the whole virtual screen.
    static constexpr float SceneWidth = 800.0f;
    static constexpr float SceneHeight = 600.0f;
    static constexpr DataRect Board{63.0f, 63.0f, 575.0f, 447.0f};
    // The arcade track, P0 to P5; the scene shows it as a groove.
    static constexpr std::array<Point2, 6> Track{
        {{775.0f, 20.0f}, {600.0f, 170.0f}, {775.0f, 330.0f}, {690.0f, 467.0f}, {506.7f, 467.0f}, {221.7f, 467.0f}}};
    static constexpr float GrooveWidth = 50.0f;
    // Where the statistics lines are printed: a window through the scene,
    // which stands in front of them, left of the track's pit. It is as wide
    // as 21 characters of their font, the longest line any language prints.
    static constexpr DataRect Statistics{2.0f, 474.0f, 178.0f, 532.0f};

    // The size of the buttons the panel's controls show (their widgets).
    static constexpr float MenuButtonWidth = 150.0f;
    static constexpr float MenuButtonHeight = 40.0f;
    static constexpr float WindowButtonSize = 24.0f;

    static void Stage(DataStaging& staging);
};

} // namespace corvellan::content
