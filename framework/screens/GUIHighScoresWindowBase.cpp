#include "framework/screens/GUIHighScoresWindowBase.h"

namespace GameFramework
{

// Framework side of the high-scores screen: Show keeps the caller's code and a highlighted row for
// the game's screen to read, and Update clears the result code each frame.
GUIHighScoresWindowBase::GUIHighScoresWindowBase(HighScoresTable* highScoresTableIn)
    : highScoresTable(highScoresTableIn)
{
}

GUIHighScoresWindowBase::~GUIHighScoresWindowBase() = default;

void GUIHighScoresWindowBase::Update()
{
    result = 0;
}

void GUIHighScoresWindowBase::Show(std::uint32_t callerCodeIn, const HighScoresTable::Row* highlightedRowIn)
{
    // Both are only kept for GetCallerCode and GetHighlightedRow; the row pointer may be null and
    // is never freed here.
    callerCode = callerCodeIn;
    highlightedRow = highlightedRowIn;
}

void GUIHighScoresWindowBase::Hide()
{
}

} // namespace GameFramework
