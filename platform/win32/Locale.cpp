#include "platform/win32/Locale.h"

#include "platform/win32/CodePageTables.h"

#include <atomic>
#include <cerrno>

namespace win32
{
namespace
{

// A selectable locale: its name, the code page used for conversions, and whether case mapping uses
// that code page's tables.
struct CharacterLocale
{
    const char* name;
    const CodePage* codePage;
    // False only in the start-up state, where case mapping is ASCII.
    bool letterPairs;
};

constexpr CharacterLocale StartupLocale{"C", &codePage1252, false};

constexpr CharacterLocale NamedLocales[]{
    {"english", &codePage1252, true}, {"german", &codePage1252, true},  {"french", &codePage1252, true},
    {"italian", &codePage1252, true}, {"spanish", &codePage1252, true}, {"russian", &codePage1251, true},
    {"czech", &codePage1250, true},
};

// Constant-initialised, so a conversion made during another file's static
// initialisation already sees the start-up state.
constinit std::atomic<const CharacterLocale*> active{&StartupLocale};

// The recorded collation: the name of one of the locales above.
constinit std::atomic<const char*> collation{StartupLocale.name};

// The acquire load pairs with the release store in SetActive.
const CharacterLocale& Active()
{
    return *active.load(std::memory_order_acquire);
}

// The name is stored after the locale, so a reader that sees the new name through an acquire load
// also sees the new locale.
void SetActive(const CharacterLocale* locale)
{
    active.store(locale, std::memory_order_release);
    detail::ctypeLocaleName.store(locale->name, std::memory_order_release);
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// ASCII-only case folding, and the whole names must match: "English" matches "english", but
// "englishx" does not, because both strings must end together.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b))
            return false;
    return *a == *b;
}

// The locale of a name, in any letter case, or null.
const CharacterLocale* Find(const char* name)
{
    // "c" in either case also selects the start-up state.
    if (SameNameIgnoringCase(name, StartupLocale.name))
        return &StartupLocale;
    for (const CharacterLocale& candidate : NamedLocales)
        if (SameNameIgnoringCase(name, candidate.name))
            return &candidate;
    return nullptr;
}

} // namespace

constinit std::atomic<const char*> detail::ctypeLocaleName{StartupLocale.name};

const char* setlocale_ctype(const char* name)
{
    if (name == nullptr)
        return Active().name;
    const CharacterLocale* found = Find(name);
    // An unknown name leaves the locale as it was.
    if (found == nullptr)
        return nullptr;
    SetActive(found);
    return found->name;
}

const char* setlocale(int category, const char* name)
{
    // LC_ALL counts as both categories.
    const bool characters = category == LC_CTYPE || category == LC_ALL;
    const bool collating = category == LC_COLLATE || category == LC_ALL;
    if (!characters && !collating)
        return nullptr;
    // With LC_ALL, a null name answers the character locale's name.
    if (name == nullptr)
        return characters ? Active().name : collation.load(std::memory_order_acquire);
    const CharacterLocale* found = Find(name);
    if (found == nullptr)
        return nullptr;
    // Nothing changes until the name is known to be valid, so an unknown name sets neither
    // category.
    if (characters)
        SetActive(found);
    if (collating)
        collation.store(found->name, std::memory_order_release);
    return found->name;
}

int _setmbcp(int codePage)
{
    return codePage == MB_CP_LOCALE ? 0 : -1;
}

int mb_cur_max()
{
    // Every supported code page is single-byte.
    return 1;
}

int mbtowc(char16_t* unit, const char* bytes, std::size_t count)
{
    if (bytes == nullptr)
        return 0; // no shift states to reset
    if (count == 0)
        return -1;
    const auto byte = static_cast<unsigned char>(*bytes);
    // Each byte value indexes the code page's unit table directly.
    const char16_t converted = Active().codePage->units[byte];
    if (unit != nullptr)
        *unit = converted;
    // NUL is still converted into *unit but counts as length 0.
    return byte == 0 ? 0 : 1;
}

int wctomb_s(int* byteCount, char* buffer, std::size_t bufferSize, char16_t unit)
{
    auto fail = [byteCount](int error) {
        if (byteCount != nullptr)
            *byteCount = -1;
        return error;
    };
    // A null buffer with size 0 only asks for the length, and that length is 0.
    if (buffer == nullptr)
    {
        if (bufferSize != 0)
            return fail(EINVAL);
        if (byteCount != nullptr)
            *byteCount = 0;
        return 0;
    }
    // A negative answer means the code page has no byte for the unit. It is checked before the
    // size, so an unmappable unit with bufferSize 0 gives EILSEQ, not ERANGE.
    const int byte = Active().codePage->ByteOf(unit);
    if (byte < 0)
        return fail(EILSEQ);
    if (bufferSize < 1)
        return fail(ERANGE);
    buffer[0] = static_cast<char>(static_cast<unsigned char>(byte));
    if (byteCount != nullptr)
        *byteCount = 1;
    return 0;
}

int tolower(int c)
{
    // Values outside 0 to 255, EOF (-1) among them, come back unchanged.
    if (c < 0 || c > 0xFF)
        return c;
    const CharacterLocale& current = Active();
    // A named locale maps case through its code page's tables, so Cyrillic letters change case
    // under "russian".
    if (current.letterPairs)
        return current.codePage->lower[c];
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int toupper(int c)
{
    if (c < 0 || c > 0xFF)
        return c;
    const CharacterLocale& current = Active();
    if (current.letterPairs)
        return current.codePage->upper[c];
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// Once a named locale is active, 0xC9 maps to 0xE9. 0xD7 is skipped because 0xF7 is the division
// sign.
char16_t tolower_wide(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<char16_t>(unit + (u'a' - u'A'));
    // Latin-1 capitals: 0xC0 to 0xDE, except the multiplication sign.
    if (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7 && Active().letterPairs)
        return static_cast<char16_t>(unit + 0x20);
    return unit;
}

int isspace(int c)
{
    // '\t' to '\r' covers codes 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r') ? 1 : 0;
}

int iswspace(char16_t unit)
{
    switch (unit)
    {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return 1;
    default:
        // 0x2000 to 0x200A are the fixed-width spaces.
        return unit >= 0x2000 && unit <= 0x200A ? 1 : 0;
    }
}

} // namespace win32
