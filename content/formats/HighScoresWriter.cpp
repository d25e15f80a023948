/*
 * Serialises the high-score table into a record file. The body is the sequence counter and a row
 * count, then per row the name as a wide string and mode, score and sequence as little-endian
 * 32-bit values. BuildRecordFile wraps it with the table's magic and version.
 */
#include "content/formats/HighScoresWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"
#include "framework/HighScoresTable.h"

namespace corvellan::content
{

std::string HighScoresWriter::Build(std::uint32_t sequenceCounter, const std::vector<HighScoresRow>& rows,
                                    const RecordFileDamage& damage)
{
    std::string body;
    AppendLittle32(body, sequenceCounter);
    // A damage count replaces the real one, so a test can claim more or fewer rows than follow.
    AppendLittle32(body, damage.count.value_or(static_cast<std::uint32_t>(rows.size())));
    for (const HighScoresRow& row : rows)
    {
        AppendWideString(body, row.name);
        AppendLittle32(body, row.mode);
        AppendLittle32(body, row.score);
        AppendLittle32(body, row.sequence);
    }
    return BuildRecordFile(GameFramework::HighScoresTable::Magic, GameFramework::HighScoresTable::Version,
                           std::move(body), damage);
}

bool HighScoresWriter::WriteTo(const std::string& path, std::uint32_t sequenceCounter,
                               const std::vector<HighScoresRow>& rows, const RecordFileDamage& damage)
{
    return WriteFileAtomically(path, Build(sequenceCounter, rows, damage));
}

} // namespace corvellan::content
