#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneEngine
{
class MessageManager;
}

namespace corvellan::test
{

// The texts of the log's entries of one level (1 warnings, 2 errors), as
// written: an error reads as ErrorEntry frames it.
std::vector<std::string> LogEntries(const OrvaneEngine::MessageManager& log, std::uint32_t level);
// The same, each without its trailing newlines.
std::vector<std::string> LogLines(const OrvaneEngine::MessageManager& log, std::uint32_t level);
// An error entry's text as the log frames it.
std::string ErrorEntry(const std::string& text);

} // namespace corvellan::test
