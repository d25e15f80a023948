#pragma once

#include <cstdint>

namespace Mirabel
{

// Where each of the game's windows draws among its siblings: a window draws
// over the siblings of lower level, and its children with it. They stand
// together so that the order of the layers reads in one place.
namespace DrawLevel
{
// The level: under the level's root (depth layer 4), the game objects'
// window, over which the level's own windows lie.
inline constexpr std::int32_t GameObjects = 100;
inline constexpr std::int32_t LevelPanel = 500;
inline constexpr std::int32_t LevelPanelBackground = 210;
inline constexpr std::int32_t LevelStatistics = 5;
// The floating texts run over the board and under the panel.
inline constexpr std::int32_t FloatingTexts = 490;
inline constexpr std::int32_t Bonuses = 100;
inline constexpr std::int32_t BonusSymbol = 1;
inline constexpr std::int32_t LoosePieces = 210;
// A piece riding the track, and over every other piece while it is carried,
// its shadow just under it.
inline constexpr std::int32_t LoosePiece = 5;
inline constexpr std::int32_t LoosePieceShadow = 4;
inline constexpr std::int32_t CarriedPiece = 103;
inline constexpr std::int32_t CarriedPieceShadow = 102;
inline constexpr std::int32_t Carriage = 4;
// The track's end: the train sinks between the hole's bottom and its lip.
inline constexpr std::int32_t HoleBottom = 2;
inline constexpr std::int32_t HoleTop = 10;
// The board: its places from the first level up, a place one level over
// the place before it in the puzzle's order; the finished picture under the
// outline, the cover over both.
constexpr std::int32_t BoardPlace(std::uint32_t index)
{
    return static_cast<std::int32_t>(index) + 1;
}
inline constexpr std::int32_t BoardCompletion = 203;
inline constexpr std::int32_t BoardOutline = 204;
inline constexpr std::int32_t BoardCover = 205;

// The totem mini game: the masked picture under the whole one and the totem.
inline constexpr std::int32_t TotemPicture = 10;
inline constexpr std::int32_t TotemMaskedPicture = 9;
inline constexpr std::int32_t TotemModel = 10;
inline constexpr std::int32_t TotemCellBorder = 2;
inline constexpr std::int32_t TotemCellArrow = 3;

// The menu background, from the back: the frame, the logos, the mount and
// its text, the text area and the titles; its layers' container over them
// all, and the text shown as the level's panel just over the floating texts.
inline constexpr std::int32_t BackgroundFrame = 1;
inline constexpr std::int32_t BackgroundMakerLogo = 2;
inline constexpr std::int32_t BackgroundPublisherLogo = 3;
inline constexpr std::int32_t BackgroundTop = 4;
inline constexpr std::int32_t BackgroundMountText = 15;
inline constexpr std::int32_t BackgroundText = 16;
inline constexpr std::int32_t BackgroundTextArea = 17;
inline constexpr std::int32_t BackgroundMountTitle = 18;
inline constexpr std::int32_t BackgroundTitle = 19;
inline constexpr std::int32_t BackgroundPanel = 495;
inline constexpr std::int32_t BackgroundLayers = 550;

// The screens: the logos, the first over the second; the totems of the
// level-complete screen and of the stage map, the back one under the front.
inline constexpr std::int32_t FirstLogo = 101;
inline constexpr std::int32_t SecondLogo = 100;
inline constexpr std::int32_t LevelCompleteBackTotem = 2;
inline constexpr std::int32_t LevelCompleteFrontTotem = 3;
inline constexpr std::int32_t MapBackTotem = 1;
inline constexpr std::int32_t MapFrontTotem = 11;
inline constexpr std::int32_t GameCompleteEffect = 100;

// A control's scroll bar over the control, its step buttons under the bar.
inline constexpr std::int32_t ControlScroll = 2;
inline constexpr std::int32_t ScrollStepButton = -1;
} // namespace DrawLevel

} // namespace Mirabel
