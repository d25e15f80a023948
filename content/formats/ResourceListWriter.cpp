/*
 * Turns a ResourceElement tree into indented XML text and encodes it as UTF-8 or UTF-16, each with
 * its byte-order mark. WriteTo chains Format, Encode and an atomic write, while WriteTextTo skips
 * formatting.
 */
#include "content/formats/ResourceListWriter.h"

#include "content/formats/AtomicWrite.h"
#include "platform/win32/Utf8.h"

namespace corvellan::content
{
namespace
{

// A nameless element writes its text and then its children at the same depth, with no tags of its
// own.
void FormatInto(const ResourceElement& element, std::size_t depth, std::string& out)
{
    if (element.name.empty())
    {
        out += element.text;
        for (const ResourceElement& child : element.children)
            FormatInto(child, depth, out);
        return;
    }
    // The indent is two spaces per depth level.
    const std::string indent(2 * depth, ' ');
    out += indent + "<" + element.name;
    for (const auto& [name, value] : element.attributes)
    {
        // Attribute values are written without escaping; only the choice of quote character keeps
        // a '"' inside a value from ending it.
        const char quote = value.find('"') == std::string::npos ? '"' : '\'';
        out += " " + name + "=" + quote + value + quote;
    }
    // An element with neither text nor children closes itself.
    if (element.children.empty() && element.text.empty())
    {
        out += "/>\r\n";
        return;
    }
    // Text follows the opening tag directly. With no children, the closing tag stays on the same
    // line, as in <a>x</a>; with children, it goes on its own indented line.
    out += ">" + element.text;
    if (!element.children.empty())
    {
        out += "\r\n";
        for (const ResourceElement& child : element.children)
            FormatInto(child, depth + 1, out);
        out += indent;
    }
    out += "</" + element.name + ">\r\n";
}

// Writes the low 16 bits of the unit as two bytes, in the chosen order.
void PutUnit(std::string& out, char32_t unit, bool bigEndian)
{
    const char high = static_cast<char>((unit >> 8) & 0xFF);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

} // namespace

std::string ResourceListWriter::Format(const ResourceElement& element)
{
    std::string out;
    FormatInto(element, 0, out);
    return out;
}

std::string ResourceListWriter::Encode(const std::string& text, ResourceListEncoding encoding)
{
    if (encoding == ResourceListEncoding::Utf8)
        return "\xEF\xBB\xBF" + text;
    const bool bigEndian = encoding == ResourceListEncoding::Utf16BigEndian;
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Code points above U+FFFF become surrogate pairs. For example, U+1F600 has offset 0xF600,
    // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    for (const char32_t point : win32::detail::DecodeUtf8(text))
    {
        if (point < 0x10000)
        {
            PutUnit(out, point, bigEndian);
            continue;
        }
        const char32_t offset = point - 0x10000;
        PutUnit(out, 0xD800 + (offset >> 10), bigEndian);
        PutUnit(out, 0xDC00 + (offset & 0x3FF), bigEndian);
    }
    return out;
}

bool ResourceListWriter::WriteTo(const std::string& path, const ResourceElement& root, ResourceListEncoding encoding)
{
    return WriteFileAtomically(path, Encode(Format(root), encoding));
}

bool ResourceListWriter::WriteTextTo(const std::string& path, const std::string& text, ResourceListEncoding encoding)
{
    return WriteFileAtomically(path, Encode(text, encoding));
}

} // namespace corvellan::content
