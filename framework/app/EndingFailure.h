#pragma once

#include <exception>
#include <string>

namespace GameFramework
{

// What the fatal box says when memory ran out. The lack of memory is the
// player's to mend, unlike an error nobody foresaw, so it has its own text.
inline constexpr const char* OutOfMemoryText = "Out of memory! Close other programs and start the game again.";
// What the fatal box says of an exception nobody foresaw.
inline constexpr const char* UnhandledExceptionText = "Unhandled exception!";

// The log's error line (without its "Error: " and "!") for an exception that
// ends the program, or an empty text for the program's fatal errors and its
// damaged data, which were logged where they were raised. May itself throw
// when memory is short.
std::string EndingFailureLogText(const std::exception_ptr& failure);

} // namespace GameFramework
