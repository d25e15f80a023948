/*
 * Tests for HighScoresTable, which keeps name, mode, score and sequence rows for each play mode
 * and saves them to high_scores.hsf in the user folder that UserFolderTest provides. Expected file
 * bytes are built with HighScoresWriter from the table's own rows, so one comparison checks the
 * written format and the sequence counter together. Make() destroys any earlier table before
 * building the next one with a limit of 10 per mode, so a reload reads what the last table saved.
 */
#include "framework/HighScoresTable.h"
#include "content/formats/HighScoresWriter.h"
#include "tests/framework/UserFolderTest.h"
#include "tests/support/common/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using content::HighScoresRow;
using content::HighScoresWriter;
using content::RecordFileDamage;
using GameFramework::HighScoresTable;

constexpr std::uint32_t Arcade = 0;
constexpr std::uint32_t Relax = 1;

class HighScoresTableTest : public UserFolderTest
{
protected:
    HighScoresTable& Make()
    {
        table.reset();
        table = std::make_unique<HighScoresTable>(engine.get(), 10, User());
        return *table;
    }

    std::string TablePath() const { return User() + "/high_scores.hsf"; }
    // A missing file reads as "<missing>", which matches no expected bytes, so the test fails
    // instead of passing on empty text.
    std::string TableFile() const { return ReadFileText(TablePath()).value_or("<missing>"); }

    // The table's rows as the file would hold them.
    std::vector<HighScoresRow> Rows() const
    {
        std::vector<HighScoresRow> rows;
        for (const auto& row : table->GetRows())
            rows.push_back({row->name, row->mode, row->score, row->sequence});
        return rows;
    }

    std::vector<std::uint32_t> Scores(std::uint32_t mode) const
    {
        std::vector<std::uint32_t> scores;
        // GetEntry returns null past a mode's last row, which ends the loop.
        for (std::uint32_t n = 0; table->GetEntry(mode, n) != nullptr; ++n)
            scores.push_back(table->GetEntry(mode, n)->score);
        return scores;
    }

    std::unique_ptr<HighScoresTable> table;
};

TEST_F(HighScoresTableTest, EachModeKeepsItsTenBestRows)
{
    HighScoresTable& scores = Make();
    scores.AddScore(u"Relaxed", Relax, 5);
    // Eleven arcade scores from 100 to 1100 meet a limit of 10, so 100 drops; Relaxed took
    // sequence 0 and the arcade rows took 1 to 11.
    for (std::uint32_t score = 100; score <= 1100; score += 100)
        scores.AddScore(u"Player", Arcade, score);
    EXPECT_EQ(scores.GetCount(Arcade), 10u);
    EXPECT_EQ(Scores(Arcade), (std::vector<std::uint32_t>{1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200}));
    EXPECT_EQ(Scores(Relax), std::vector<std::uint32_t>{5});
    // Arcade rows come first in the table, yet the relax row is its mode's first.
    ASSERT_NE(scores.GetEntry(Relax, 0), nullptr);
    EXPECT_EQ(scores.GetEntry(Relax, 0)->name, u"Relaxed");
    EXPECT_EQ(scores.GetEntry(Relax, 1), nullptr);
    EXPECT_EQ(scores.GetRows().back()->mode, Relax);

    const std::vector<HighScoresRow> before = Rows();
    // 200 ties the last row; the older row keeps its place, so AddScore returns null and neither
    // the table nor the file changes.
    EXPECT_EQ(scores.AddScore(u"Tied", Arcade, 200), nullptr) << "a tie ranks below the older row";
    EXPECT_EQ(Scores(Arcade), (std::vector<std::uint32_t>{1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200}));
    EXPECT_EQ(HighScoresWriter::Build(0, Rows()), HighScoresWriter::Build(0, before)) << "the table is unchanged";

    // 201 beats 200 and enters last, at rank 9. Its sequence is 13 because the refused tie still
    // used 12, and the file then stores 14 as the next counter.
    const HighScoresTable::Row* entered = scores.AddScore(u"Better", Arcade, 201);
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered, scores.GetEntry(Arcade, 9));
    EXPECT_EQ(entered->name, u"Better");
    EXPECT_EQ(entered->sequence, 13u);
    EXPECT_EQ(scores.GetCount(Arcade), 10u);
    EXPECT_EQ(TableFile(), HighScoresWriter::Build(14, Rows()));
}

// The file's rows load in its order, so arcade reads 50 before 60 even though 60 is higher, and
// the counter comes from the file.
TEST_F(HighScoresTableTest, ReloadKeepsTheFileOrderAndTheCounter)
{
    // Rows out of score order stay as the file has them.
    const std::vector<HighScoresRow> rows = {
        {u"Anna", Arcade, 50, 3}, {u"Bob", Relax, 70, 1}, {u"Carl", Arcade, 60, 0}};
    const std::string bytes = HighScoresWriter::Build(9, rows);
    ASSERT_TRUE(WriteFileBytes(TablePath(), bytes));
    HighScoresTable& scores = Make();
    EXPECT_EQ(scores.GetSequenceCounter(), 9u);
    EXPECT_EQ(Scores(Arcade), (std::vector<std::uint32_t>{50, 60}));
    EXPECT_EQ(TableFile(), bytes) << "loading writes nothing";
    // Dora takes 9 from the loaded counter and the table saves 10, which the reload below reads.
    EXPECT_EQ(scores.AddScore(u"Dora", Relax, 1)->sequence, 9u);

    Make();
    EXPECT_EQ(table->GetSequenceCounter(), 10u);
    EXPECT_EQ(Rows().size(), 4u);
}

// Each kind of damage makes the load fail. The table logs the reader's reason, keeps the refused
// bytes under a numbered .damaged name and writes an empty table at once. The suffixes count up
// because earlier copies are still there.
TEST_F(HighScoresTableTest, UnreadableFileIsReplacedByAnEmptyOneAtOnce)
{
    const std::vector<HighScoresRow> rows = {{u"Anna", Arcade, 50, 0}, {u"Bob", Relax, 70, 1}};
    const std::string whole = HighScoresWriter::Build(2, rows);
    RecordFileDamage sizeOver;
    sizeOver.header.sizeField = static_cast<std::uint32_t>(whole.size() + 1);
    RecordFileDamage oldVersion;
    oldVersion.header.version = 102;
    RecordFileDamage cut;
    cut.keepBodyBytes = 8 + 11 + 6;
    RecordFileDamage beyond;
    // A row count far beyond the rows present makes the reader run out of bytes.
    beyond.count = 0xFFFFFFFFu;
    const std::string empty = HighScoresWriter::Build(0, {});
    // The empty table's size is fixed here, so a change to its format shows up in this test first.
    ASSERT_EQ(empty.size(), 21u);

    const struct
    {
        const char* what;
        RecordFileDamage damage;
        const char* reason; // the reader's own text
        const char* keptAs;
    } cases[] = {
        {"size field over", sizeOver, "file format", ".damaged"},
        {"old version", oldVersion, "format version (102), current is 101", ".damaged2"},
        {"cut", cut, "Failed to read 4 bytes", ".damaged3"},
        {"count beyond", beyond, "Failed to read", ".damaged4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string damaged = HighScoresWriter::Build(2, rows, c.damage);
        ASSERT_TRUE(WriteFileBytes(TablePath(), damaged));
        // Counted before Make so the +1 check sees exactly this load's log line.
        const int reasons = LoggedLines(2, c.reason);
        HighScoresTable& scores = Make();
        EXPECT_TRUE(scores.GetRows().empty());
        EXPECT_EQ(scores.GetSequenceCounter(), 0u);
        EXPECT_EQ(TableFile(), empty);
        // Nothing of the player's goes without a word: the reason is logged
        // and the refused bytes are kept beside the new table.
        EXPECT_EQ(LoggedLines(2, c.reason), reasons + 1);
        EXPECT_EQ(ReadFileText(TablePath() + c.keptAs), damaged);
        EXPECT_EQ(LoggedLines(2, std::string("high_scores.hsf") + c.keptAs), 1);
    }
    // A missing file counts as a first start: an empty table is written, no error is logged and no
    // fifth damaged copy appears.
    const int errors = LoggedLines(2, "");
    std::filesystem::remove(TablePath());
    Make();
    EXPECT_EQ(TableFile(), empty) << "a first start writes the empty table";
    EXPECT_EQ(LoggedLines(2, ""), errors) << "a first start is no damage";
    EXPECT_FALSE(std::filesystem::exists(TablePath() + ".damaged5"));
}

TEST_F(HighScoresTableTest, ClearEmptiesTheTableAndTheFile)
{
    HighScoresTable& scores = Make();
    scores.AddScore(u"Anna", Arcade, 10);
    scores.AddScore(u"Bob", Relax, 20);
    // Clear also sets the counter back to 0 and saves the empty table at once.
    scores.Clear();
    EXPECT_TRUE(scores.GetRows().empty());
    EXPECT_EQ(scores.GetSequenceCounter(), 0u);
    EXPECT_EQ(TableFile(), HighScoresWriter::Build(0, {}));
}

} // namespace
} // namespace corvellan::test
