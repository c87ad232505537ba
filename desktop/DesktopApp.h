#pragma once
// The desktop program's run loop: a window with mouse, touch-screen,
// keyboard and game-controller input, or a headless run on an offscreen
// surface that can play a level from a replay and say how it ended.

#include "desktop/LevelOnScreen.h"
#include "desktop/Options.h"
#include "desktop/Replay.h"
#include "engine/math/Size.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qe {
class RenderView;
class Scene;
}

namespace desktop {

// Runs once the view exists: sets up and runs the first scene; false aborts.
using Launcher = std::function<bool()>;

// Returns the process exit code. With a replay, its buttons are held while
// it lasts, frame by frame as a headless run holds them, and the result line
// is printed once the level is decided (a result other than the replay's
// expect line makes the exit code 1). A level or sprite sheet that fails to
// load ends the run with its line on standard error and exit code 1; a
// missing or damaged picture is named there once.
//
// Recording (--record) holds one level attempt from its first frame of play:
// its header is the level (or map) opened, the seed and the view size; the
// window keeps its size, and mouse and touch-screen presses in the level are
// refused until it is decided, since a replay cannot make them.
int runWindowed(const Options& options, const Launcher& launch, const Replay* replay = nullptr);
// Prints the screenshots written, "frames: N" and, when a level was
// played, the result line last; content failures as runWindowed does. An
// --until-end run with a replay ends at the replay's last frame plus
// kReplayGraceFrames at most, and exits 1 when its result is not the
// replay's expect line.
int runHeadless(const Options& options, const Launcher& launch, const Replay* replay = nullptr);

// The header of a recording whose attempt starts now: the level open in
// the level state (or the map played instead), the seed, the view size.
Replay recordingHeader(const Options& options, const qe::Size& frameSize);

// What a headless run did.
struct HeadlessReport {
    int status = 0;        // the exit code
    int frames = 0;        // frames run
    int playFrames = 0;    // frames since the level loop started (0 when it never did)
    Outcome outcome = Outcome::RUNNING;
    bool levelSeen = false;  // a game layer was on screen at some point
    RunResult played;        // how the level ended, when levelSeen
    std::string result;      // the result line (empty without a level)
    std::string error;       // why the run could not start, stopped or a screenshot failed
    bool contentFailed = false;  // a level or sprite sheet failed to load: `error` says which
    std::vector<std::string> notes;  // missing or damaged pictures, each once
    std::vector<std::string> screenshots;  // files written
    std::vector<std::string> scenes;       // with --print-scenes: "scene: NAME" lines, in order
};

// The class of a scene as --print-scenes names it ("MapScene").
std::string sceneClassName(const qe::Scene* scene);
// Follows the running scene: a line "scene: NAME" each time another one runs
// (a transition is not a scene of its own: its incoming scene is named once
// the fade is over).
class SceneWatch {
public:
    // The line for the scene running now, or "" when it is the one named last.
    std::string check();

private:
    const void* _last = nullptr;  // compared only
};
// Called after every frame of a headless run with the frame number (1 first)
// and the play frame (-1 before play starts); tests look at the level there.
using FrameObserver = std::function<void(int frame, int playFrame)>;
// The headless run itself; prints nothing.
HeadlessReport runHeadlessReport(const Options& options, const Launcher& launch, const Replay* replay = nullptr,
                                 const FrameObserver& observer = nullptr);

// A headless run stepped frame by frame, each frame a fixed 1/60 s with the
// buttons held turned into touches on the HUD: the program's headless runs,
// the level runs of the test suite and the solver's search all step here.
class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // The offscreen view of the options' size, the fixed frame time, the
    // options' seed, then the launch: 0, or the exit code with the reason.
    int start(const Options& options, const Launcher& launch, std::string& error);
    // Whether the frames from now on are drawn; a session starts without
    // drawing, which changes nothing but the pictures.
    void setDrawing(bool drawing);
    // The play frame the next frame will be: 0 on the frame the level loop
    // first runs, -1 before.
    int nextPlayFrame();
    // Runs the next frame holding `held` (nothing is held before play starts)
    // together with what the keys and controllers delivered hold.
    void runFrame(PadState held);
    // A key or controller event, as the window hands them on: to the menus
    // while one takes focus, else to the level's buttons.
    void deliver(const SDL_Event& event);
    // A touch (down and up) at a design point, origin at the bottom-left.
    void tap(float x, float y);

    int framesRun() const { return _frames; }
    // Frames since the level loop started (0 when it never did).
    int playedFrames() const;
    // A game layer was on screen at some point.
    bool levelSeen() const;
    Outcome outcome() const;
    qe::RenderView* getView() const { return _view; }
    // The level or sprite sheet that failed to load ("" while none did),
    // and the missing or damaged pictures not handed out yet.
    std::string contentFailure() const;
    std::vector<std::string> takeContentNotes();

    // Lifts every finger and ends the director; done by the destructor too.
    void finish();

private:
    struct Clock;
    std::unique_ptr<Clock> _clock;
    qe::RenderView* _view = nullptr;  // the director's
    int _frames = 0;
};

// Frames of an --until-end run without --frames: one hour of play.
constexpr int kUntilEndFrameLimit = 60 * 60 * 60;
// Frames of play an --until-end run goes on after its replay's last frame:
// time to fall, to lose a life or to reach a goal just ahead.
constexpr int kReplayGraceFrames = 10 * 60;

// True when a display server is reachable (or SDL is told to use a
// driver that needs none).
bool displayAvailable();

} // namespace desktop
