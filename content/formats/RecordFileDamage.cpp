/*
 * Builds record files whose body is cut short under a header sized for the cut, and appends
 * length-prefixed UTF-16 strings.
 */
#include "content/formats/RecordFileDamage.h"

#include "content/formats/LittleEndian.h"

namespace corvellan::content
{

std::string BuildRecordFile(std::string_view magic, std::uint32_t version, std::string body,
                            const RecordFileDamage& damage)
{
    // The body is cut before the header is built, so the header's size field matches the shortened
    // file.
    if (damage.keepBodyBytes && *damage.keepBodyBytes < body.size())
        body.resize(*damage.keepBodyBytes);
    return VersionedFileWriter::Build(magic, version, body, damage.header);
}

void AppendWideString(std::string& bytes, const std::u16string& text)
{
    // The count byte includes the terminating zero, so "ab" writes 3 and then six bytes.
    bytes.push_back(static_cast<char>(text.size() + 1));
    for (const char16_t unit : text)
        AppendLittle16(bytes, unit);
    AppendLittle16(bytes, 0);
}

} // namespace corvellan::content
