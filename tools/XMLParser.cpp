#include "tools/XMLParser.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/Locale.h"
#include "tools/XMLNode.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace GameTools
{
namespace
{

// The syntax error codes; 3 is not used.
enum Code : std::uint32_t
{
    CodeCloseWithoutElement = 0,
    CodeEmptyTag = 1,
    CodeCloseMismatch = 2,
    CodeEqualsWithoutName = 4,
    CodeSlashNotLast = 5,
    CodeSlashAfterName = 6,
    CodeAttributeTwice = 7,
    CodeValueNotQuoted = 8,
    CodeNoElementName = 9,
    CodeAttributeWithoutValue = 10,
    CodeEqualsWithoutValue = 11,
    CodeMarkupAfterRoot = 12,
    CodeTextOutsideElement = 13,
    CodeEndInsideTag = 14,
    CodeNoElement = 15,
    CodeTooDeep = 16,
    CodeTooMany = 17,
};

// A letter, digit or punctuation unit: neither white space nor a control.
// Surrogates count as visible.
bool IsVisible(char16_t unit)
{
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
        return false;
    return win32::iswspace(unit) == 0;
}

bool IsQuote(char16_t unit)
{
    return unit == u'"' || unit == u'\'';
}

// What the scan of one document builds and where it stands.
struct Scan
{
    XMLNode*& root;
    // The node passed in, or null; closing tags never climb above it.
    XMLNode* start;
    XMLNode* current;
    std::uint32_t depth;
    // Elements and attributes made so far.
    std::uint32_t made;
    const std::u16string& text;
    // The unit being read. Lines are counted only when an error is reported,
    // so that no unit is looked at twice on the way.
    std::size_t at;
    // The long quoted runs of the tag being read, as the indices of their
    // quotes: a value found there is not searched through a second time.
    std::vector<std::pair<std::size_t, std::size_t>> longQuotes;
    // Reused for each name, so that a long one is not a new allocation twice.
    std::u16string wideName;
    std::string narrowName;
};

// Quoted runs shorter than this are searched again: cheap, and their count
// would make the list as long as the tag.
constexpr std::size_t LongQuote = 64;

// The codes that a well-formed document can meet as well: a bare number
// would leave its author looking for a fault in the markup.
std::string CodeExplanation(std::uint32_t code)
{
    if (code == CodeTooMany)
        return ": the document has too many elements and attributes (the most is " +
               OrvaneEngine::UIntToString(XMLParser::MostNodes, 0) + ")";
    return "";
}

[[noreturn]] void Fail(Scan& scan, std::uint32_t code)
{
    delete scan.root;
    scan.root = nullptr;
    const auto end = scan.text.begin() + static_cast<std::ptrdiff_t>(std::min(scan.at + 1, scan.text.size()));
    const auto line = static_cast<std::uint32_t>(1 + std::count(scan.text.begin(), end, u'\n'));
    throw OrvaneEngine::FileError("XML format error at line " + OrvaneEngine::UIntToString(line, 0) + ": code " +
                                  OrvaneEngine::UIntToString(code, 0) + CodeExplanation(code));
}

[[noreturn]] void FailAtEnd(Scan& scan, std::uint32_t code)
{
    scan.at = scan.text.size();
    Fail(scan, code);
}

// Counts an element or attribute about to be made.
void Make(Scan& scan)
{
    if (scan.made >= XMLParser::MostNodes)
        Fail(scan, CodeTooMany);
    ++scan.made;
}

void Enter(Scan& scan, std::u16string_view name)
{
    if (scan.depth >= XMLParser::DeepestNesting)
        Fail(scan, CodeTooDeep);
    Make(scan);
    scan.wideName.assign(name);
    OrvaneEngine::WideToNarrowInto(scan.wideName, scan.narrowName);
    auto* node = new XMLNode(scan.narrowName, scan.current);
    if (!scan.root)
        scan.root = node;
    scan.current = node;
    ++scan.depth;
}

void Leave(Scan& scan)
{
    scan.current = scan.current == scan.start ? nullptr : scan.current->GetParent();
    if (scan.depth > 0)
        --scan.depth;
}

// The first unit at or after `at` that fails the test, or the end.
template <typename Test>
std::size_t Skip(std::u16string_view text, std::size_t at, Test test)
{
    while (at < text.size() && test(text[at]))
        ++at;
    return at;
}

// The tag of an opening tag, without its '<' and '>': the element name, then
// attributes name="value" or name='value', then an optional '/'. Blanks
// between the parts of an attribute name do not split it. Every run is taken
// whole, and each value is copied once, straight from the document.
void ParseOpeningTag(Scan& scan, std::u16string_view tag)
{
    // A '/' ends the name too, so that <a/> closes itself as <a /> does.
    const auto inName = [](char16_t unit) { return IsVisible(unit) && unit != u'/'; };
    const std::size_t nameStart = Skip(tag, 0, [&](char16_t unit) { return !inName(unit); });
    std::size_t at = Skip(tag, nameStart, inName);
    const std::u16string_view name = tag.substr(nameStart, at - nameStart);
    if (name.empty())
        Fail(scan, CodeNoElementName);
    if (name == u"!--")
        return;
    Enter(scan, name);

    const std::size_t tagOffset = static_cast<std::size_t>(tag.data() - scan.text.data());
    std::size_t nextQuote = 0;
    std::u16string attributeName;
    bool selfClosing = false;
    while (at < tag.size())
    {
        const char16_t unit = tag[at];
        if (!IsVisible(unit))
        {
            ++at;
        }
        else if (unit == u'=')
        {
            if (attributeName.empty())
                Fail(scan, CodeEqualsWithoutName);
            at = Skip(tag, at + 1, [](char16_t next) { return !IsVisible(next); });
            if (at == tag.size())
                Fail(scan, CodeEqualsWithoutValue);
            if (!IsQuote(tag[at]))
                Fail(scan, CodeValueNotQuoted);
            const std::size_t valueStart = at + 1;
            const auto& quotes = scan.longQuotes;
            while (nextQuote < quotes.size() && quotes[nextQuote].first < tagOffset + at)
                ++nextQuote;
            const std::size_t valueEnd = nextQuote < quotes.size() && quotes[nextQuote].first == tagOffset + at
                                             ? quotes[nextQuote].second - tagOffset
                                             : tag.find(tag[at], valueStart);
            if (valueEnd == std::u16string_view::npos)
                Fail(scan, CodeEqualsWithoutValue);
            const std::string narrowName = OrvaneEngine::WideToNarrow(attributeName);
            if (scan.current->HasAttribute(narrowName))
                Fail(scan, CodeAttributeTwice);
            Make(scan);
            scan.current->SetAttribute(narrowName, tag.substr(valueStart, valueEnd - valueStart));
            attributeName.clear();
            at = valueEnd + 1;
        }
        else if (unit == u'/')
        {
            if (!attributeName.empty())
                Fail(scan, CodeSlashAfterName);
            if (at + 1 != tag.size())
                Fail(scan, CodeSlashNotLast);
            selfClosing = true;
            ++at;
        }
        else
        {
            const std::size_t from = at;
            at = Skip(tag, at, [](char16_t next) { return IsVisible(next) && next != u'=' && next != u'/'; });
            attributeName.append(tag.substr(from, at - from));
        }
    }
    if (!attributeName.empty())
        Fail(scan, CodeAttributeWithoutValue);
    if (selfClosing)
        Leave(scan);
}

// Reads the markup that starts after the '<' at scan.at: a processing
// instruction (to the first '>'), a closing tag or an opening tag (to the
// first '>' outside quotes). Answers the index after its '>' and whether it
// was an opening tag.
std::pair<std::size_t, bool> ReadMarkup(Scan& scan)
{
    const std::u16string& text = scan.text;
    bool closing = false;
    std::size_t at = scan.at + 1;
    // Before the tag's first visible unit: blanks are skipped, and a '/' or
    // '?' here makes a closing tag or an instruction.
    for (;; ++at)
    {
        if (at == text.size())
            FailAtEnd(scan, CodeEndInsideTag);
        const char16_t unit = text[at];
        scan.at = at;
        if (!closing && unit == u'/')
        {
            if (!scan.current)
                Fail(scan, CodeCloseWithoutElement);
            closing = true;
        }
        else if (!closing && unit == u'?')
        {
            const std::size_t end = text.find(u'>', at + 1);
            if (end == std::u16string::npos)
                FailAtEnd(scan, CodeEndInsideTag);
            return {end + 1, false};
        }
        else if (unit == u'>')
        {
            Fail(scan, CodeEmptyTag);
        }
        else if (IsVisible(unit))
        {
            break;
        }
    }

    // A quote opens quotes anywhere in the tag but at its first unit.
    const std::size_t tagStart = at++;
    scan.longQuotes.clear();
    for (;;)
    {
        at = text.find_first_of(u">\"'", at);
        if (at == std::u16string::npos)
            FailAtEnd(scan, CodeEndInsideTag);
        if (text[at] == u'>')
            break;
        const std::size_t close = text.find(text[at], at + 1);
        if (close == std::u16string::npos)
            FailAtEnd(scan, CodeEndInsideTag);
        if (close - at > LongQuote)
            scan.longQuotes.emplace_back(at, close);
        at = close + 1;
    }
    scan.at = at;
    const std::u16string_view tag(text.data() + tagStart, at - tagStart);
    if (!closing)
    {
        ParseOpeningTag(scan, tag);
        return {at + 1, true};
    }
    scan.wideName.assign(tag);
    OrvaneEngine::WideToNarrowInto(scan.wideName, scan.narrowName);
    OrvaneEngine::TrimRight(scan.narrowName);
    if (scan.narrowName != scan.current->GetName())
        Fail(scan, CodeCloseMismatch);
    Leave(scan);
    return {at + 1, false};
}

void ScanText(Scan& scan)
{
    const std::u16string& text = scan.text;
    // The text since the last opening tag while it is blank: blank text
    // (line breaks included) never replaces a value, but it is kept as the
    // start of the text that may follow it, after an instruction or a
    // closing tag.
    std::u16string blank;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t open = text.find(u'<', at);
        if (open == std::u16string::npos)
            open = text.size();
        const std::u16string_view piece(text.data() + at, open - at);
        if (scan.current)
        {
            const bool hasText =
                std::any_of(piece.begin(), piece.end(), [](char16_t unit) { return win32::iswspace(unit) == 0; });
            if (!hasText)
            {
                blank.append(piece);
            }
            else if (open < text.size() && blank.empty())
            {
                scan.current->GetValue().SetText(piece);
            }
            else if (open < text.size())
            {
                blank.append(piece);
                scan.current->GetValue().SetText(blank);
                blank.clear();
            }
        }
        else
        {
            const auto visible = std::find_if(piece.begin(), piece.end(), IsVisible);
            if (visible != piece.end())
            {
                scan.at = at + static_cast<std::size_t>(visible - piece.begin());
                Fail(scan, CodeTextOutsideElement);
            }
        }
        if (open == text.size())
            break;

        scan.at = open;
        if (!scan.current && scan.root)
            Fail(scan, CodeMarkupAfterRoot);
        const auto [next, opened] = ReadMarkup(scan);
        if (opened)
            blank.clear();
        at = next;
    }
    if (!scan.root)
        FailAtEnd(scan, CodeNoElement);
}

} // namespace

XMLParser::XMLParser(OrvaneEngine::Engine* engine) : XMLParser(engine->fileManager.get())
{
}

XMLParser::XMLParser(OrvaneEngine::FileManager* files) : fileManager(files)
{
}

XMLParser::~XMLParser() = default;

void XMLParser::ParseFile(XMLNode*& root, const std::string& path)
{
    Parse(root, path);
}

void XMLParser::Parse(XMLNode*& root, const std::string& path)
{
    std::u16string text;
    {
        std::unique_ptr<OrvaneEngine::FileTextual> reader =
            fileManager->OpenTextual(path, false, OrvaneEngine::FileTextual::EncodingAnsi);
        reader->ReadAllText(text, false);
    }
    Scan scan{root, root, root, 0, 0, text, 0, {}, {}, {}};
    ScanText(scan);
}

} // namespace GameTools
