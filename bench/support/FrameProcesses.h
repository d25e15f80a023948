#pragma once
// The processes of the benchmarks that pair the real game's frames with bare
// replays of them: the game run whole to a screen, and the bare program that
// replays a frame taken down there. Each serves paired rounds over the lines
// of its ChildProcess.

#include "bench/support/ChildProcess.h"
#include "platform/d3d7/testing/frames/FrameCapture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace corvellan::test
{
class GameRun;
} // namespace corvellan::test

namespace corvellan::bench
{

// The fake clock's step for a frame of 1/60 s, and the frames each side
// draws on its screen before anything is taken down or timed.
constexpr std::uint32_t GameFrameMilliseconds = 16;
constexpr int WarmUpFrames = 60;

enum class GameScreen
{
    MainMenu,
    StageMap,
    Level,
    // Reached again after level 1-1 was left by the in-game menu's way to
    // the main menu (and, for the map, the main menu's START and the
    // question's continue), as a player comes back to them.
    MainMenuAfterLevel,
    StageMapAfterLevel
};

// The frames level 1-1 is played before it is left for the screens after it.
constexpr int LevelPlayedBeforeLeaving = 360;

// Serves "frames N" (the process CPU of N frames and that of the thread that
// draws them, in µs) and "memory" (ResidentParts' line); `other`
// answers any other line. Until "quit" or the parent goes.
void ServeFrames(const ChildProcess::Line& line, const std::function<void()>& frame,
                 const std::function<std::string(const std::string&)>& other = {});

// The real game run whole in this process (the framework's loop, the fake
// clock) on the data set installed in `installPath`, from a first start with
// a fresh home to `screen`: the main menu, the stage map waiting for its
// start, level 1-1 after the tutorial, or the main menu or the map after
// that level was played a while and left. There `atScreen` acts; it serves
// its rounds and ends the game (win32::testing::PushQuit). False, said on
// the line, when no device opened or the screen was never reached.
bool PlayToScreen(const ChildProcess::Line& line, const std::string& installPath, GameScreen screen,
                  const std::function<void(test::GameRun&)>& atScreen);

// The window a frame was drawn in: the extent of its viewports.
std::pair<std::uint32_t, std::uint32_t> WindowSize(const d3d7::testing::frames::Frame& frame);

// The bare replay's process: replays the frame saved at `framePath` for
// "frames N"; "load" reads that file again (the textures it names that
// were not made yet are made) and answers its number of draws.
int ReplayProcess(const ChildProcess::Line& line, const std::string& framePath);

// The child's first line starts with "ready" (kept in `answer`); otherwise
// the benchmark skips with what the child said.
bool Ready(const ChildProcess& child, const char* what, benchmark::State& state, std::string& answer);

} // namespace corvellan::bench
