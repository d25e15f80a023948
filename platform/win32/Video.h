#pragma once

namespace win32::detail
{

// The platform library's video (and event) subsystem, counted: each
// successful StartVideo is matched by one StopVideo.
bool StartVideo();
void StopVideo();
bool IsVideoStarted();
// Runs in each StopVideo before the subsystem is stopped: the last stop
// closes the connection to the window system (the X display), and what was
// made over it, such as a GL context, must be let go of while it is open.
void SetVideoStopHandler(void (*handler)());

// Keeps the OpenGL libraries loaded so far (the loader, the window system's
// GL library and the driver with what it brought in) for the rest of the
// process; called after each OpenGL window and each GL context is made.
// Video stops with the last window class, and reloading the driver for every
// window would redo its one-time set-up. Unloading it would also lose the
// few hundred bytes the driver keeps for the life of the process: the leak
// check at exit would then report them as lost from an unknown module, where
// no suppression can tell them from a leak of ours. Kept loaded, the driver
// still holds them and the leak check stays quiet without a suppression.
void KeepGraphicsLibrariesLoaded();

} // namespace win32::detail
