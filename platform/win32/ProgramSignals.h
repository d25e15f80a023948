#pragma once

namespace win32
{

// The signals that reach a running program from outside, for the life of the
// object (the run of the program, GameLoaderBase::Run).
//
// SIGPIPE is ignored: every failure is said on the error stream, and a
// launcher that has exited, or a pipe into `head`, would otherwise end the
// game at the first such line. The write fails with its error instead, which
// the writers already take quietly for that stream.
//
// A request to end (SIGHUP when the terminal that started the game closes,
// SIGTERM, SIGINT) only marks the request: the next look at the event queue
// asks every top-level window to close, as the window manager's close button
// does, so the game ends through its own exit, with the exit's saves and the
// log's end line. A save under way when the signal comes runs to its end,
// since nothing but a flag is touched on the signal's side and the calls it
// lands in are restarted. A request made before the first window exists
// waits for it.
//
// The previous handling of each signal comes back when the object ends. One
// object at a time: a second, made while the first lives, or after
// HoldProgramSignals, changes nothing.
class ProgramSignals
{
public:
    ProgramSignals();
    ~ProgramSignals();
    ProgramSignals(const ProgramSignals&) = delete;
    ProgramSignals& operator=(const ProgramSignals&) = delete;

private:
    bool installed = false;
};

// The same handling for the rest of the process, never given back. The
// program's entry takes it on its first line: a request to end that comes
// before the game's run (its window waits for it) or after it (the
// statistics page, the loader's deletion, the exit's own teardown) then
// ends nothing at once, and a storm of requests cannot end the program by
// the signal once its saves and the log's end line are written: the exit
// status stays that of the run.
void HoldProgramSignals();

namespace detail
{
// Whether a request to end has come and not yet been passed on.
bool IsEndRequested();
void ClearEndRequest();

// A process group that a request to end kills at once, from the signal's
// side, while one is set (0: none): the fatal-error box's, whose wait looks
// at no event queue. Answers whether a request had come before the group
// was set, which the caller then serves itself.
bool SetGroupEndedByRequest(int group);
// In a forked process (the box's), the default handling of the requests to
// end, so that a signal sent to it alone ends it, as any program.
void DefaultEndSignals();
} // namespace detail

} // namespace win32
