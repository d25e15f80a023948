#pragma once

#include <optional>
#include <string>

namespace win32::detail
{

// Where the application-data folder was found, or why there is none.
struct AppDataSearch
{
    // Empty when no place was usable.
    std::string folder;
    // Why each place passed over was not taken, "; " between them.
    std::string reasons;
};

// The application-data folder by the freedesktop base-directory rules: an
// absolute $XDG_DATA_HOME, else $HOME/.local/share, else, with no usable
// $HOME, the account's home from the password database + "/.local/share".
// A place is taken when it is a folder (made first when create is set) whose
// text fits MAX_PATH; one that is not falls through to the next place, but an
// absolute $HOME that gives no folder ends the search: the user chose it.
AppDataSearch FindAppDataFolder(bool create);

// The home folder the password database gives the calling account; nothing
// when it gives none or a relative one.
std::optional<std::string> AccountHome();

} // namespace win32::detail
