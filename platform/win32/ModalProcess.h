#pragma once

#include <functional>

namespace win32
{

// Runs a modal wait that looks at no event queue of ours (the library's
// message box, which waits for its click in a loop of its own) so that a
// request to end still ends it: `show` runs in a forked process, in a
// process group of its own, and this one waits for it; a request to end
// (ProgramSignals) kills that group from the signal's side, and the wait
// returns at once. A request that came before the call is served by not
// showing at all. Where no process can be made, `show` runs here, and only
// its own answer ends it.
//
// The forked process is a copy of this one's calling thread alone: `show`
// must not wait on anything another thread holds (the library's box opens
// a display connection of its own).
void RunModalInOwnProcess(const std::function<void()>& show);

} // namespace win32
