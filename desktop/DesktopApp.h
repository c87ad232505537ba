#pragma once
// The desktop program's run loop: a window with mouse, touch-screen,
// keyboard and game-controller input, or a headless run on an offscreen
// surface that can play a level from a replay and say how it ended.

#include "desktop/LevelOnScreen.h"
#include "desktop/Options.h"
#include "desktop/Replay.h"

#include <functional>
#include <string>

namespace desktop {

// Runs once the view exists: sets up and runs the first scene; false aborts.
using Launcher = std::function<bool()>;

// Returns the process exit code.
int runWindowed(const Options& options, const Launcher& launch);
// Prints the screenshots written, "frames: N" and, when a level was
// played, the result line last.
int runHeadless(const Options& options, const Launcher& launch, const Replay* replay = nullptr);

// What a headless run did.
struct HeadlessReport {
    int status = 0;        // the exit code
    int frames = 0;        // frames run
    int playFrames = 0;    // frames since the level loop started (0 when it never did)
    Outcome outcome = Outcome::RUNNING;
    bool levelSeen = false;  // a game layer was on screen at some point
    std::string result;      // the result line (empty without a level)
    std::string error;       // why the run could not start or a screenshot failed
    std::vector<std::string> screenshots;  // files written
};
// Called after every frame of a headless run with the frame number (1 first)
// and the play frame (-1 before play starts); tests look at the level there.
using FrameObserver = std::function<void(int frame, int playFrame)>;
// The headless run itself; prints nothing.
HeadlessReport runHeadlessReport(const Options& options, const Launcher& launch, const Replay* replay = nullptr,
                                 const FrameObserver& observer = nullptr);

// Frames of an --until-end run without --frames: one hour of play.
constexpr int kUntilEndFrameLimit = 60 * 60 * 60;

// True when a display server is reachable (or SDL is told to use a
// driver that needs none).
bool displayAvailable();

} // namespace desktop
