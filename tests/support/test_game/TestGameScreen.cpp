/*
 * Turns each kind of Show argument into the text the screens journal. Keepers and levels are
 * looked up in the names the journal holds, while level records and high-score rows are read field
 * by field, and a null pointer reads as "null".
 */
#include "tests/support/test_game/TestGameScreen.h"

#include "engine/core/StringFunctions.h"
#include "framework/LevelRecord.h"

namespace corvellan::test
{

std::string DescribeArgument(const TestGameJournal& /*journal*/, std::uint32_t value)
{
    return std::to_string(value);
}

std::string DescribeArgument(const TestGameJournal& /*journal*/, bool value)
{
    return value ? "1" : "0";
}

std::string DescribeArgument(const TestGameJournal& /*journal*/, float value)
{
    return OrvaneEngine::FloatToString(value, 2);
}

std::string DescribeArgument(const TestGameJournal& /*journal*/, const std::u16string& value)
{
    // The UTF-16 text is narrowed and then quoted, so an empty name still shows as a quoted pair.
    return "\"" + OrvaneEngine::WideToNarrow(value) + "\"";
}

std::string DescribeArgument(const TestGameJournal& journal, const GameFramework::DataKeeper* value)
{
    return journal.NameOf(value);
}

std::string DescribeArgument(const TestGameJournal& journal, const GameFramework::GameLogicBase* value)
{
    return journal.NameOf(value);
}

std::string DescribeArgument(const TestGameJournal& /*journal*/, const GameFramework::LevelRecord* value)
{
    if (value == nullptr)
        return "null";
    // Stage 1, level 2 reads as "1:2".
    return std::to_string(value->stageIndex) + ":" + std::to_string(value->levelIndex);
}

std::string DescribeArgument(const TestGameJournal& /*journal*/, const GameFramework::HighScoresTable::Row* value)
{
    if (value == nullptr)
        return "null";
    // A row for "Player" scoring 500 reads as "Player=500".
    return OrvaneEngine::WideToNarrow(value->name) + "=" + std::to_string(value->score);
}

} // namespace corvellan::test
