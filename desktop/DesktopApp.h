#pragma once
// The desktop program's run loop: a window with mouse and touch-screen
// input as engine touches, or a headless run on an offscreen surface.

#include "desktop/Options.h"

#include <functional>

namespace qe {
class Scene;
}

namespace desktop {

// Builds the first scene once the view and resources are set up.
using SceneFactory = std::function<qe::Scene*()>;

// Returns the process exit code.
int runWindowed(const Options& options, const SceneFactory& firstScene);
int runHeadless(const Options& options, const SceneFactory& firstScene);

// True when a display server is reachable (or SDL is told to use a
// driver that needs none).
bool displayAvailable();

} // namespace desktop
