#pragma once
// The game started as the desktop program starts it, and a level played
// from a replay headless until it is decided: the one path by which the
// program's --replay runs, the committed runs of the test suite and the
// solver play a level, so that they agree by construction.
//
// The set-up of a level run: the replay's level (or map) and seed, a fresh
// save folder (the upgrade levels of a fresh install), the replay's view size
// (the 480 x 320 design view when it names none), fixed 1/60 s frames, the
// replay's buttons as touches on the HUD.

#include "desktop/DesktopApp.h"
#include "desktop/Options.h"
#include "desktop/Replay.h"

#include <memory>
#include <string>

class AppDelegate;

namespace desktop {

// Before anything else of the game, once per process: where the resources
// are, where the saves go (the default folder when empty; a save that fails
// is told on standard error), and the engine's services. Headless, the
// audio runs on SDL's dummy driver.
void prepareGame(const std::string& assetsDir, const std::string& dataDir, bool headless);
// Empties the save folder (making it when missing): false when it cannot.
bool freshSaveFolder(const std::string& dataDir);

// The application object, set to open `level` (1 to 100) from the splash
// instead of the title; with a map file, that map is played as the level
// (level 1 when `level` is 0). Level 0 without a map: the title.
class GameStart {
public:
    GameStart(int level, const std::string& map);
    ~GameStart();
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

    // Runs the application's launch; for runWindowed, runHeadless, HeadlessSession.
    Launcher launcher();

private:
    std::unique_ptr<AppDelegate> _app;
};

// Where a level run finds the game and keeps its save folder.
struct LevelRunSetup {
    std::string assetsDir;
    std::string dataDir;  // emptied before the run
    // Frames of the whole run (start-up included) before it is given up.
    int frameLimit = kUntilEndFrameLimit;
};

// The options of a headless run of the replay until the level is decided.
Options levelRunOptions(const Replay& replay, const LevelRunSetup& setup);
// Starts `session` on the replay's level as playReplay does; 0, or the exit
// code with the reason. `game` must outlive the session.
int startLevelRun(HeadlessSession& session, std::unique_ptr<GameStart>& game, const Replay& replay,
                  const LevelRunSetup& setup, std::string& error);

// Plays the replay on its level and says how the attempt ended; false with
// the reason when the game could not start or no level came on screen.
bool playReplay(const Replay& replay, const LevelRunSetup& setup, RunResult& result, std::string& error,
                const FrameObserver& observer = nullptr);

} // namespace desktop
