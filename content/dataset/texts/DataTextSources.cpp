/*
 * Reads the hand-written language sources into key and text pairs and holds them to the rules of
 * the game's text reader and to the English master. Read walks the texts folder, puts the "en"
 * folder first and passes each language's sorted ".txt" files to ReadFile. ReadFile splits a file
 * on LF, decodes each line through Decode and checks each text with CheckText. Check then compares
 * every later language with the first one, and CheckCoverage holds every text to a given character
 * set. Most failures go through Fail, so their messages start with a path, often with a 1-based
 * line number.
 */
#include "content/dataset/texts/DataTextSources.h"

#include "platform/win32/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

constexpr const char* MasterCode = "en";
constexpr const char* SizeSuffix = "_TEXT_SIZE";

// Every message is "<path>: <reason>"; where a line is known, the caller has already added
// ":<line>" to the path.
[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    throw std::runtime_error(path + ": " + reason);
}

// At least four upper-case hex digits: 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600"; 16 bytes
// hold the longest 32-bit value.
std::string Hex(char32_t point)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
    return text;
}

std::u16string Decode(const std::string& line, const std::string& where)
{
    std::u16string result;
    for (const char32_t point : win32::detail::DecodeUtf8(line))
    {
        // The text reader decodes at most three bytes per character.
        if (point > 0xFFFF)
            Fail(where, "character " + Hex(point) + " lies beyond the basic plane");
        // The check above keeps this narrowing cast from losing bits.
        result.push_back(static_cast<char16_t>(point));
    }
    // The decoder skips what is not well-formed: encoded again, such text
    // differs from the source.
    TextEncoding utf8;
    utf8.form = TextEncoding::Form::Utf8;
    if (LanguageTextWriter::Encode({result}, utf8) != "\xEF\xBB\xBF" + line + "\r\n")
        Fail(where, "the text is not well-formed UTF-8");
    return result;
}

bool IsBlank(char16_t c)
{
    // No-break space counts as blank, so a line of only U+00A0 is skipped by ReadFile as blank and
    // refused by CheckText as empty text.
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

std::u16string Trimmed(const std::u16string& text)
{
    // Both ends move inward and never cross, so an all-blank text yields an empty string.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// What the game's reader takes for a key line: after trimming, '[' ... ']'.
bool ReadsAsKeyLine(const std::u16string& line)
{
    const std::u16string trimmed = Trimmed(line);
    return trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']';
}

bool IsKeyName(const std::u16string& key)
{
    // An empty name is refused, so "[]" is no key line and "%%" is no placeholder.
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

std::string Narrow(const std::u16string& ascii)
{
    // Each UTF-16 unit is cast to one char, which keeps ASCII such as keys and digit strings
    // intact.
    return std::string(ascii.begin(), ascii.end());
}

void CheckText(const std::u16string& text, const std::string& where)
{
    if (Trimmed(text).empty())
        Fail(where, "empty text");
    if (text.find(u"//") != std::u16string::npos)
        Fail(where, "the text holds \"//\", which the reader cuts off as a comment");
    // A text such as " [NOTE] " would read as a new key, so it is refused even though ReadFile
    // itself only takes untrimmed bracket lines as keys.
    if (ReadsAsKeyLine(text))
        Fail(where, "the text reads as a key line");
    for (const char16_t c : text)
    {
        // Tab (0x09) lies below 0x20, so a text may hold no tab even though trimming treats tab as
        // blank.
        if (c < 0x20 || c == 0x7F)
            Fail(where, "the text holds control character " + Hex(c));
    }
}

// The "%NAME%" placeholders of a text, which the screens replace.
std::multiset<std::u16string> Placeholders(const std::u16string& text)
{
    std::multiset<std::u16string> found;
    std::size_t at = 0;
    // Scanning "100% of %NAME%": the '%' at 3 pairs with the one at 8, " of " is no key name, so
    // the scan resumes at 8, which then pairs with 13 and yields NAME. A failed pair's closing '%'
    // may thus open the next one.
    while ((at = text.find(u'%', at)) != std::u16string::npos)
    {
        const std::size_t end = text.find(u'%', at + 1);
        // A lone '%' with no partner ends the scan.
        if (end == std::u16string::npos)
            break;
        const std::u16string name = text.substr(at + 1, end - at - 1);
        if (IsKeyName(name))
        {
            found.insert(name);
            at = end + 1;
        }
        else
            at = end;
    }
    return found;
}

std::string ReadWhole(const std::string& path)
{
    // Binary mode hands the bytes, CRs and any byte-order mark included, to ReadFile's checks
    // unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail(path, "cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void CheckSizes(const DataTextFile& file)
{
    // Only this file's keys count, so a size key and its numbered lines must sit in the same file.
    std::set<std::string> keys;
    for (const LanguageText& text : file.texts)
        keys.insert(Narrow(text.first));
    for (const LanguageText& text : file.texts)
    {
        const std::string key = Narrow(text.first);
        if (!EndsWith(key, SizeSuffix))
            continue;
        const std::u16string& value = text.second;
        // At most four digits keeps std::stoi from overflowing or seeing a sign or blank; any
        // other value becomes 0 and fails below.
        const bool digits = !value.empty() && value.size() <= 4 &&
                            std::all_of(value.begin(), value.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
        const int count = digits ? std::stoi(Narrow(value)) : 0;
        if (count < 1)
            Fail(file.path, key + " must be a line count of at least 1, not \"" + Narrow(Trimmed(value)) + "\"");
        // For MENU_TEXT_SIZE holding "3", the prefix is MENU_TEXT_, so MENU_TEXT_0, MENU_TEXT_1
        // and MENU_TEXT_2 must exist and MENU_TEXT_3 must not.
        const std::string prefix = key.substr(0, key.size() - 4); // "..._TEXT_"
        for (int line = 0; line < count; ++line)
        {
            if (keys.count(prefix + std::to_string(line)) == 0)
                Fail(file.path,
                     key + " is " + std::to_string(count) + " but " + prefix + std::to_string(line) + " is missing");
        }
        if (keys.count(prefix + std::to_string(count)) != 0)
            Fail(file.path, key + " is " + std::to_string(count) + " but the file holds " + prefix +
                                std::to_string(count) + " as well");
    }
}

} // namespace

DataTextFile DataTextSources::ReadFile(const std::string& path)
{
    DataTextFile file;
    file.path = path;
    // The stem is what Check matches across languages.
    file.name = std::filesystem::path(path).stem().string();
    const std::string bytes = ReadWhole(path);
    // With fewer than three bytes, compare takes the shorter string, so an empty file passes here
    // and fails later as holding no text.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        Fail(path, "starts with a byte-order mark; sources are plain UTF-8");
    if (bytes.find('\r') != std::string::npos)
        Fail(path, "holds a CR; sources have LF line ends");

    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final LF adds no empty line, since start then equals the size; "A\n\nB" gives three lines,
    // the middle one empty.
    while (start < bytes.size())
    {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }

    std::set<std::u16string> keys;
    for (std::size_t index = 0; index < lines.size(); ++index)
    {
        const std::string where = path + ":" + std::to_string(index + 1);
        const std::u16string line = Decode(lines[index], where);
        // Blank lines may sit anywhere between pairs, but a key line must not be indented: its
        // first and last characters are checked untrimmed.
        if (Trimmed(line).empty())
            continue;
        if (line.size() < 3 || line.front() != u'[' || line.back() != u']' ||
            !IsKeyName(line.substr(1, line.size() - 2)))
            Fail(where, "expected a \"[KEY]\" line of capitals, digits and '_'");
        const std::u16string key = line.substr(1, line.size() - 2);
        if (!keys.insert(key).second)
            Fail(where, "key " + Narrow(key) + " appears twice");
        // A key's text is the very next line; a blank line there fails CheckText as empty text.
        if (index + 1 >= lines.size())
            Fail(where, "key " + Narrow(key) + " has no text line");
        // The key sat at 0-based index, so its text line is number index + 2 counted from 1.
        const std::string textWhere = path + ":" + std::to_string(index + 2);
        // Incrementing index here makes the loop's own increment step past the text line.
        const std::u16string text = Decode(lines[++index], textWhere);
        CheckText(text, textWhere + " (" + Narrow(key) + ")");
        file.texts.emplace_back(key, text);
    }
    // An empty file, or one of blank lines only, is refused.
    if (file.texts.empty())
        Fail(path, "holds no text");
    return file;
}

std::vector<DataLanguage> DataTextSources::Read(const std::string& textsFolder)
{
    namespace fs = std::filesystem;
    // The error_code overload turns a missing or unreadable path into false rather than an
    // exception.
    std::error_code error;
    if (!fs::is_directory(textsFolder, error))
        Fail(textsFolder, "is not a folder of language texts");
    std::vector<fs::path> folders;
    for (const auto& item : fs::directory_iterator(textsFolder))
    {
        // A note on the texts may lie beside the language folders.
        if (item.is_directory())
            folders.push_back(item.path());
    }
    // The comparator puts "en" before every other folder and the rest in name order, so the master
    // is front() here and in Check.
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        const bool aMaster = a.filename() == MasterCode;
        const bool bMaster = b.filename() == MasterCode;
        return aMaster != bMaster ? aMaster : a.filename().string() < b.filename().string();
    });
    if (folders.empty() || folders.front().filename() != MasterCode)
        Fail(textsFolder, std::string("holds no \"") + MasterCode + "\" folder; English is the master");

    std::vector<DataLanguage> languages;
    for (const fs::path& folder : folders)
    {
        DataLanguage language;
        language.code = folder.filename().string();
        std::vector<fs::path> sources;
        for (const auto& item : fs::directory_iterator(folder))
        {
            // Any other entry in a language folder, subfolders included, stops the read.
            if (!item.is_regular_file() || item.path().extension() != ".txt")
                Fail(item.path().string(), "is not a \".txt\" text source");
            sources.push_back(item.path());
        }
        // Sorting by path gives each language its files in name order, whatever order the
        // directory yields.
        std::sort(sources.begin(), sources.end());
        for (const fs::path& source : sources)
            language.files.push_back(ReadFile(source.string()));
        languages.push_back(std::move(language));
    }
    return languages;
}

void DataTextSources::Check(const std::vector<DataLanguage>& languages)
{
    // Relies on Read's order: the master must come first.
    if (languages.empty() || languages.front().code != MasterCode)
        throw std::runtime_error(std::string("no \"") + MasterCode + "\" texts to check the others against");
    const DataLanguage& master = languages.front();
    for (const DataLanguage& language : languages)
    {
        // Maps each key to the first file of this language that held it, so a key repeated in a
        // second file is reported with both paths.
        std::map<std::u16string, const DataTextFile*> owner;
        for (const DataTextFile& file : language.files)
        {
            for (const LanguageText& text : file.texts)
            {
                const auto [found, added] = owner.emplace(text.first, &file);
                if (!added)
                    Fail(file.path, "key " + Narrow(text.first) + " is in " + found->second->path + " too");
            }
            CheckSizes(file);
        }
        // The master's keys define the others, so it is held only to the checks above.
        if (&language == &master)
            continue;
        for (const DataTextFile& masterFile : master.files)
        {
            const auto file = std::find_if(language.files.begin(), language.files.end(),
                                           [&](const DataTextFile& f) { return f.name == masterFile.name; });
            if (file == language.files.end())
                Fail(masterFile.path,
                     "has no " + language.code + " translation (" + language.code + "/" + masterFile.name + ".txt)");
            for (const LanguageText& text : masterFile.texts)
            {
                const auto translated = std::find_if(file->texts.begin(), file->texts.end(),
                                                     [&](const LanguageText& t) { return t.first == text.first; });
                if (translated == file->texts.end())
                    Fail(file->path, "key " + Narrow(text.first) + " of " + masterFile.path + " is missing");
                // Placeholders compare as multisets: their order may change, but "%N% of %N%"
                // against "%N%" fails because the count of N differs.
                if (Placeholders(translated->second) != Placeholders(text.second))
                    Fail(file->path,
                         "key " + Narrow(text.first) + " does not keep the placeholders of " + masterFile.path);
            }
            // The reverse pass refuses keys the master file lacks.
            for (const LanguageText& text : file->texts)
            {
                const bool inMaster = std::any_of(masterFile.texts.begin(), masterFile.texts.end(),
                                                  [&](const LanguageText& t) { return t.first == text.first; });
                if (!inMaster)
                    Fail(file->path, "key " + Narrow(text.first) + " is not in " + masterFile.path);
            }
        }
        // Files with no master counterpart are refused, so file names match one to one.
        for (const DataTextFile& file : language.files)
        {
            const bool inMaster = std::any_of(master.files.begin(), master.files.end(),
                                              [&](const DataTextFile& f) { return f.name == file.name; });
            if (!inMaster)
                Fail(file.path, std::string("has no ") + MasterCode + " original");
        }
    }
}

void DataTextSources::CheckCoverage(const std::vector<DataLanguage>& languages, const std::u16string& characters)
{
    // Each UTF-16 unit of every text, the master's included, is looked up in this set.
    const std::set<char16_t> covered(characters.begin(), characters.end());
    for (const DataLanguage& language : languages)
    {
        for (const DataTextFile& file : language.files)
        {
            for (const LanguageText& text : file.texts)
            {
                for (const char16_t c : text.second)
                {
                    if (covered.count(c) == 0)
                        Fail(file.path, "key " + Narrow(text.first) + ": the fonts have no glyph for " + Hex(c));
                }
            }
        }
    }
}

} // namespace corvellan::content
