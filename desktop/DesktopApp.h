#pragma once
// The desktop program's run loop: a window with mouse and touch-screen
// input as engine touches, or a headless run on an offscreen surface.

#include "desktop/Options.h"

#include <functional>

namespace desktop {

// Runs once the view exists: sets up and runs the first scene; false aborts.
using Launcher = std::function<bool()>;

// Returns the process exit code.
int runWindowed(const Options& options, const Launcher& launch);
int runHeadless(const Options& options, const Launcher& launch);

// True when a display server is reachable (or SDL is told to use a
// driver that needs none).
bool displayAvailable();

} // namespace desktop
