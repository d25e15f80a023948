/*
 * Lays out the profile list body: the current name, the record count and each record's two
 * numbers, text and value bits. BuildRecordFile then wraps it in ProfileManager's magic and
 * version with the damage applied.
 */
#include "content/formats/ProfileListWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"
#include "game/data/ProfileManager.h"

namespace corvellan::content
{

std::string ProfileListWriter::Build(const std::u16string& currentName, const std::vector<ProfileListRecord>& records,
                                     const RecordFileDamage& damage)
{
    std::string body;
    AppendWideString(body, currentName);
    // An overridden count does not change how many records follow.
    AppendLittle32(body, damage.count.value_or(static_cast<std::uint32_t>(records.size())));
    for (const ProfileListRecord& record : records)
    {
        AppendLittle32(body, record.number1);
        AppendLittle32(body, record.number2);
        AppendWideString(body, record.text);
        // Written as raw bits, so the stored float passes through unchanged.
        AppendLittle32(body, record.valueBits);
    }
    return BuildRecordFile(Mirabel::ProfileManager::Magic, Mirabel::ProfileManager::Version, std::move(body), damage);
}

bool ProfileListWriter::WriteTo(const std::string& path, const std::u16string& currentName,
                                const std::vector<ProfileListRecord>& records, const RecordFileDamage& damage)
{
    return WriteFileAtomically(path, Build(currentName, records, damage));
}

} // namespace corvellan::content
