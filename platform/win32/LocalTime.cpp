#include "platform/win32/LocalTime.h"
#include "platform/win32/HookTable.h"

namespace win32
{
namespace
{
const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Values outside 0 to 99 print "00" so the field stays two characters wide; for example 7 gives
// "07".
void AppendTwoDigits(std::string& text, int value)
{
    if (value < 0 || value > 99)
        value = 0;
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
}

const char* NameAt(const char* const* names, int count, int index)
{
    return index >= 0 && index < count ? names[index] : "???";
}
} // namespace

// When a hook table is installed, its time entry is asked first, and its answer is used when it
// returns true.
std::time_t time()
{
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr)
    {
        std::time_t fixed = 0;
        if (hooks->time(fixed))
            return fixed;
    }
    return std::time(nullptr);
}

std::string AscTime(const std::tm& when)
{
    std::string text;
    // With a four-digit year the text is 25 characters, newline included; longer years just grow
    // the string.
    text.reserve(26);
    text += NameAt(weekdays, 7, when.tm_wday);
    text += ' ';
    text += NameAt(months, 12, when.tm_mon);
    text += ' ';
    AppendTwoDigits(text, when.tm_mday);
    text += ' ';
    AppendTwoDigits(text, when.tm_hour);
    text += ':';
    AppendTwoDigits(text, when.tm_min);
    text += ':';
    AppendTwoDigits(text, when.tm_sec);
    text += ' ';
    // tm_year counts from 1900. It is widened first so the sum cannot overflow int.
    text += std::to_string(static_cast<long long>(when.tm_year) + 1900);
    text += '\n';
    return text;
}

std::string LocalTimeText(std::time_t t)
{
    std::tm local{};
    // On failure the zeroed tm is formatted: "Sun Jan 00 00:00:00 1900" plus the newline.
    if (!localtime_r(&t, &local))
        local = std::tm{};
    return AscTime(local);
}

} // namespace win32
