/*
 * Works out the application-data folder by trying each candidate place in turn. Each place is
 * checked by Unusable, and every place passed over adds a reason to AppDataSearch::reasons.
 * AccountHome reads the password database, doubling its buffer while the answer does not fit, and
 * a test hook may answer in its place first.
 */
#include "platform/win32/AppDataFolder.h"

#include "platform/win32/HookTable.h"
#include "platform/win32/Shell.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace win32::detail
{
namespace
{

namespace fs = std::filesystem;

// The password database's own answer may not fit a first guess at its size.
constexpr std::size_t AccountBufferStart = 4096;
// The buffer doubles from 4096 up to this size; an ERANGE at 1 MiB ends the loop and counts as no
// home.
constexpr std::size_t AccountBufferMost = 1u << 20;

void AddReason(std::string& reasons, const std::string& reason)
{
    if (!reasons.empty())
        reasons += "; ";
    reasons += reason;
}

std::string WithoutTrailingSeparators(std::string folder)
{
    // Stops at one character, so "/" stays the root instead of becoming an empty path.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Empty when the folder is usable, else why not.
std::string Unusable(const std::string& folder, bool create)
{
    // Checked before any folder is made, so an overlong path never creates folders.
    if (folder.size() >= MAX_PATH)
        return "longer than " + std::to_string(MAX_PATH - 1) + " characters";
    std::error_code error;
    if (create)
        fs::create_directories(folder, error);
    // For a folder that already exists, create_directories reports no error and is_directory
    // decides; a failed create skips the check and reports its own error.
    if (!error && fs::is_directory(folder, error))
        return {};
    return error ? error.message() : "not a folder";
}

} // namespace

std::optional<std::string> AccountHome()
{
    if (const HookTable* hooks = Hooks(); hooks != nullptr && hooks->accountHome != nullptr)
    {
        std::string home;
        // A hook that returns true answers alone: an empty home from it means none, with no
        // fallback to the database.
        if (hooks->accountHome(home))
            return home.empty() ? std::nullopt : std::optional(home);
    }
    std::vector<char> buffer(AccountBufferStart);
    passwd entry{};
    passwd* found = nullptr;
    int result = 0;
    while ((result = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < AccountBufferMost)
        buffer.resize(buffer.size() * 2);
    // A relative home is refused like a missing one.
    if (result != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::string(found->pw_dir);
}

AppDataSearch FindAppDataFolder(bool create)
{
    AppDataSearch search;
    auto take = [&](const std::string& origin, const std::string& folder) {
        const std::string trimmed = WithoutTrailingSeparators(folder);
        const std::string why = Unusable(trimmed, create);
        if (why.empty())
            search.folder = trimmed;
        else
            AddReason(search.reasons, "\"" + trimmed + "\" (from " + origin + ") is no usable folder (" + why + ")");
        return why.empty();
    };

    // A relative or empty variable is invalid and ignored, as the rules ask.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
    {
        if (take("XDG_DATA_HOME", dataHome))
            return search;
    }
    else if (dataHome != nullptr && dataHome[0] != '\0')
    {
        AddReason(search.reasons, "XDG_DATA_HOME \"" + std::string(dataHome) + "\" is not absolute");
    }

    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
    {
        // An absolute HOME ends the search even when its folder is unusable, leaving folder empty
        // with the reason kept.
        take("HOME", std::string(home) + "/.local/share");
        return search;
    }
    AddReason(search.reasons, home == nullptr || home[0] == '\0'
                                  ? std::string("HOME is not set")
                                  : "HOME \"" + std::string(home) + "\" is not absolute");

    // Reached only with HOME unset, empty or relative.
    if (const auto accountHome = AccountHome())
        take("the password database", *accountHome + "/.local/share");
    else
        AddReason(search.reasons, "the password database gives this account no home folder");
    return search;
}

} // namespace win32::detail
