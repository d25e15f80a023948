#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace win32::detail
{

// Case folding of file and path names: ASCII only, so that it needs no locale
// and gives the same answer for every byte of a UTF-8 name.
inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An environment variable naming a folder counts only when it is absolute, as
// the freedesktop base-directory rules ask: a relative one is ignored.
inline std::optional<std::string> AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

} // namespace win32::detail
