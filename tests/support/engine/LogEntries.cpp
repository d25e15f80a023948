/*
 * Picks a message manager's entries of one level and builds or trims the framing that error
 * entries carry, so tests can compare log text directly.
 */
#include "tests/support/engine/LogEntries.h"

#include "engine/core/MessageManager.h"

namespace corvellan::test
{

std::vector<std::string> LogEntries(const OrvaneEngine::MessageManager& log, std::uint32_t level)
{
    std::vector<std::string> texts;
    for (std::int32_t index = 0; index < log.GetMessageCount(); ++index)
    {
        const OrvaneEngine::LogMessage entry = log.GetMessage(static_cast<std::uint32_t>(index));
        // Entries keep the log's order, and entries of other levels are skipped.
        if (entry.level == level)
            texts.push_back(entry.text);
    }
    return texts;
}

std::vector<std::string> LogLines(const OrvaneEngine::MessageManager& log, std::uint32_t level)
{
    std::vector<std::string> lines = LogEntries(log, level);
    for (std::string& line : lines)
    {
        // Only trailing newlines go, so "\nError: x!\n\n" becomes "\nError: x!" with its leading
        // newline kept.
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
    }
    return lines;
}

std::string ErrorEntry(const std::string& text)
{
    return "\nError: " + text + "!\n\n";
}

} // namespace corvellan::test
