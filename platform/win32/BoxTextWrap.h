#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace win32
{

// Breaks a box's UTF-8 text into lines that measure no wider than width:
// between words where it can, inside a word too long for a line after a
// '/' or '\' of a path, and else between characters. The text's own line
// breaks stay. A width of 0 or less leaves the text as it is.
std::string WrapBoxText(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

// The text broken to fit the screen SDL's error box appears on, when the
// box's font can be measured there (BoxTextWidths); else as it is.
std::string FitBoxTextToScreen(const std::string& text);

} // namespace win32
