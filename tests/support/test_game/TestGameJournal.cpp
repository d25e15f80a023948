/*
 * Reads the journal back for tests: entries by prefix or exact match, the tail from a position,
 * and the names given to pointers.
 */
#include "tests/support/test_game/TestGameJournal.h"

#include <algorithm>

namespace corvellan::test
{

std::vector<std::string> TestGameJournal::With(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& entry : entries)
    {
        // rfind from position 0 matches only at the start, so prefix "show " turns "show menu"
        // into "menu" and skips "hide show menu".
        if (entry.rfind(prefix, 0) == 0)
            out.push_back(entry.substr(prefix.size()));
    }
    return out;
}

std::size_t TestGameJournal::Count(const std::string& entry) const
{
    return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
}

std::vector<std::string> TestGameJournal::After(std::size_t index) const
{
    // An index at or past the end gives an empty list rather than an invalid range.
    if (index >= entries.size())
        return {};
    return {entries.begin() + static_cast<std::ptrdiff_t>(index), entries.end()};
}

std::string TestGameJournal::NameOf(const void* object) const
{
    if (object == nullptr)
        return "null";
    const auto found = names.find(object);
    return found != names.end() ? found->second : "?";
}

} // namespace corvellan::test
