/*
 * Runs the game either in a window, at the display's pace, or headless for a given number of
 * frames. Both ways set up the view, seed the random numbers, listen for content errors and only
 * then launch the game. Each frame then goes the same path: PlayClock finds the play frame, the
 * held buttons become touches, the director runs one step and the clock moves on. Since replays
 * are indexed by play frame, not by time or loop count, a recording made in the window can be
 * played back in either mode.
 */
#include "desktop/DesktopApp.h"

#include "desktop/ButtonTouches.h"
#include "desktop/ContentWatch.h"
#include "desktop/KeyboardControls.h"
#include "desktop/StopSignals.h"
#include "desktop/MenuKeys.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Transition.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Image.h"
#include "app/StageNumbers.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "toolkit/GameRandom.h"

#include <SDL.h>
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <typeinfo>

namespace desktop {

namespace {

constexpr float kFrameTime = 1.f / 60.f;
// Id 0 belongs to the mouse. FingerIds hands out ids from 1 and ButtonTouches from 1000, so the
// three sources do not share a touch.
constexpr int kMouseTouchId = 0;

// Keeps small, stable touch ids for SDL's finger ids, so several fingers
// can be down at once and each keeps its id from press to release.
class FingerIds {
public:
    int idFor(SDL_FingerID finger) {
        auto it = _ids.find(finger);
        if (it != _ids.end()) return it->second;
        // Takes the lowest free id: with fingers on 1 and 2, lifting the first lets the next
        // finger have 1 again.
        int id = kMouseTouchId + 1;
        while (isUsed(id)) ++id;
        _ids[finger] = id;
        return id;
    }
    void release(SDL_FingerID finger) { _ids.erase(finger); }
    bool has(SDL_FingerID finger) const { return _ids.count(finger) > 0; }

private:
    bool isUsed(int id) const {
        for (const auto& kv : _ids)
            if (kv.second == id) return true;
        return false;
    }
    std::map<SDL_FingerID, int> _ids;
};

void notifyBackground(bool background) {
    qe::Application* app = qe::Application::getInstance();
    // Window events may come when there is no application to tell.
    if (!app) return;
    if (background)
        app->notifyEnterBackground();
    else
        app->notifyEnterForeground();
}

// Window coordinates to renderer output pixels (they differ on high-DPI screens).
void toFramePixels(SDL_Window* window, const qe::RenderView* view, float& x, float& y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // A window without a size leaves the point as it is, which also avoids dividing by zero.
    if (ww <= 0 || wh <= 0) return;
    // In a window 800 wide with 1600 output pixels, x = 100 becomes 200.
    x *= view->getFrameSize().width / static_cast<float>(ww);
    y *= view->getFrameSize().height / static_cast<float>(wh);
}

// Turns SDL events into engine touches and keeps what has to last between events. It is an
// aggregate, built from view, touches and fingers in that order, so new members belong after those
// three.
struct WindowLoop {
    qe::RenderView* view;
    qe::TouchInput touches;
    FingerIds fingers;
    // Set only by an accepted press, so the motion and release that follow a refused one are
    // ignored.
    bool mouseDown = false;
    // Minimized and hidden can both arrive for one change; the flag makes the game hear of it
    // once.
    bool inBackground = false;
    bool quit = false;
    // Presses that start now are dropped (a recorded attempt is in play);
    // those already down still move and end.
    bool refusePresses = false;
    bool pressRefused = false;  // one was, since the last look

    // Sends a batch of one touch; `phase` selects the begin, move or end handler.
    void touch(void (qe::TouchInput::*phase)(int, const int[], const float[], const float[]), int id, float x,
               float y) {
        (touches.*phase)(1, &id, &x, &y);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT: handleWindow(e.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: handleFinger(e.tfinger); break;
        default: break;
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int pw = 0, ph = 0;
            // Asks the renderer rather than the event, because the event's size is in window
            // coordinates and the frame is measured in output pixels.
            SDL_GetRendererOutputSize(view->getSDLRenderer(), &pw, &ph);
            qe::Director::getInstance()->resizeFrame(static_cast<float>(pw), static_cast<float>(ph));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!inBackground) {
                inBackground = true;
                notifyBackground(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (inBackground) {
                inBackground = false;
                notifyBackground(false);
            }
            break;
        default: break;
        }
    }

    void handleMouse(const SDL_Event& e) {
        // Touch screens also send emulated mouse events; the finger events carry them.
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return;
        // Motion events skip the two button tests, as they carry their data in e.motion and not in
        // e.button.
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button != SDL_BUTTON_LEFT) return;
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button != SDL_BUTTON_LEFT) return;
        float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
        float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
        toFramePixels(view->getSDLWindow(), view, x, y);
        // Refusal is tested before the accepting branch, so a refused press leaves mouseDown false
        // and sends no touch.
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown && refusePresses) {
            pressRefused = true;
        } else if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown) {
            mouseDown = true;
            qe::MenuFocus::getInstance()->pointerUsed();
            touch(&qe::TouchInput::handleTouchesBegin, kMouseTouchId, x, y);
        } else if (e.type == SDL_MOUSEMOTION && mouseDown) {
            touch(&qe::TouchInput::handleTouchesMove, kMouseTouchId, x, y);
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown) {
            mouseDown = false;
            touch(&qe::TouchInput::handleTouchesEnd, kMouseTouchId, x, y);
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& f) {
        // SDL gives finger positions as fractions of the window, so they scale straight to frame
        // pixels: 0.5 of 1280 is 640.
        float x = f.x * view->getFrameSize().width;
        float y = f.y * view->getFrameSize().height;
        if (f.type == SDL_FINGERDOWN && refusePresses) {
            pressRefused = true;
            return;
        }
        // This test has to come before idFor(), which would make up an id for a finger it does not
        // know.
        if (f.type != SDL_FINGERDOWN && !fingers.has(f.fingerId)) return;  // a refused press
        int id = fingers.idFor(f.fingerId);
        if (f.type == SDL_FINGERDOWN) {
            qe::MenuFocus::getInstance()->pointerUsed();
            touch(&qe::TouchInput::handleTouchesBegin, id, x, y);
        } else if (f.type == SDL_FINGERMOTION) {
            touch(&qe::TouchInput::handleTouchesMove, id, x, y);
        } else {
            touch(&qe::TouchInput::handleTouchesEnd, id, x, y);
            // The id is given back only after the end touch has used it; another finger may get it
            // next.
            fingers.release(f.fingerId);
        }
    }
};

// Counts the frames of play (from the first frame on which the level loop
// runs) and turns the buttons held on each into touches on the HUD.
class PlayClock {
public:
    explicit PlayClock(qe::TouchInput& input) : _buttons(input, &ButtonTouches::locateHudButton) {}

    // Before a frame: the play frame about to run, -1 before play starts.
    int beforeFrame() {
        GameLayer* layer = findGameLayer();
        if (layer) _levelSeen = true;
        // The same layer can begin a new attempt. It shows when the clock has been counting but
        // the layer says play has not started.
        bool restarted = layer && _playFrame >= 0 && !layer->hasPlayStarted();
        if (layer != _layer || restarted) {
            // A new level attempt: its clock starts again.
            _layer = layer;
            _playFrame = -1;
            // Without this a button held at the end of one attempt would keep its finger down into
            // the next.
            _buttons.liftAll();
        }
        // Play frame 0 is the first frame found to have started. Nothing here advances the clock,
        // so asking twice before one frame gives the same answer.
        if (_playFrame < 0 && layer && layer->hasPlayStarted()) _playFrame = 0;
        return _playFrame;
    }
    // The buttons held during this frame.
    void hold(PadState held) { _buttons.apply(_playFrame >= 0 ? held : 0); }
    void afterFrame() {
        if (_playFrame >= 0) ++_playFrame;
    }
    int playFrame() const { return _playFrame; }
    // The frame index doubles as a count once afterFrame() has run: after frames 0, 1 and 2 it
    // stands at 3.
    int playedFrames() const { return _playFrame < 0 ? 0 : _playFrame; }
    // A level is on screen (as the last beforeFrame saw).
    bool levelOnScreen() const { return _layer != nullptr; }
    // Stays true after the level has left the screen, unlike levelOnScreen().
    bool levelSeen() const { return _levelSeen; }
    Outcome outcome() const { return outcomeOf(findGameLayer()); }

private:
    ButtonTouches _buttons;
    GameLayer* _layer = nullptr;  // compared only: the layer seen last
    int _playFrame = -1;
    bool _levelSeen = false;
};

// Prints the content lines the watch has not printed yet; false once a
// level or sprite sheet has failed (the run is to stop).
bool tellContent(ContentWatch& watch) {
    // Notes go out before the failure, so they are printed even when the run is about to stop.
    for (const std::string& note : watch.takeNotes()) std::fprintf(stderr, "quimbarra: %s\n", note.c_str());
    if (watch.failure().empty()) return true;
    std::fprintf(stderr, "quimbarra: %s\n", watch.failure().c_str());
    return false;
}

// True when the run's result is what the replay expects (or it expects nothing).
bool matchesExpected(const Replay* replay, bool levelSeen, const RunResult& played) {
    // Without an expectation any ending will do, even a run that never reached a level.
    if (!replay || !replay->hasExpected) return true;
    if (levelSeen && played == replay->expected) return true;
    std::fprintf(stderr, "quimbarra: the run ended '%s', the replay expects '%s'\n",
                 levelSeen ? formatRunResult(played).c_str() : "without a level",
                 formatRunResult(replay->expected).c_str());
    return false;
}

// "shot.png" and 2: "shot-2.png".
std::string numberedFile(const std::string& file, int n) {
    const auto slash = file.find_last_of('/');
    auto dot = file.find_last_of('.');
    // A dot before the last slash belongs to a directory: "out.d/shot" and 1 give "out.d/shot-1",
    // not "out-1.d/shot".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = file.size();
    return file.substr(0, dot) + "-" + std::to_string(n) + file.substr(dot);
}

} // namespace

Replay recordingHeader(const Options& options, const qe::Size& frameSize) {
    Replay header;
    // The header names either a map file or a level number. The number comes from LevelData as it
    // stands now, so call this while the level to be recorded is the current one.
    if (options.map.empty()) {
        const LevelData* level = LevelData::getInstance();
        header.level = StageNumbers::levelFor(level->world, level->stage);
    } else {
        header.map = options.map;
    }
    header.seed = options.seed;
    header.width = static_cast<int>(frameSize.width);
    header.height = static_cast<int>(frameSize.height);
    return header;
}

std::string sceneClassName(const qe::Scene* scene) {
    if (!scene) return "none";
    // typeid of the dereferenced pointer gives the object's actual class, not qe::Scene.
    const char* mangled = typeid(*scene).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangled name is allocated with malloc, so it is freed here after being copied; free
    // accepts the null of a failed call.
    std::free(readable);
    return name;
}

std::string SceneWatch::check() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    // A transition is passed over without touching _last, so the scene it leads to is reported
    // once it runs by itself.
    if (!scene || dynamic_cast<qe::TransitionScene*>(scene) || scene == _last) return "";
    _last = scene;
    return "scene: " + sceneClassName(scene);
}

bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the caller chose; SDL will say if it fails
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Returns 2 when there is no display to run on, 1 when the game cannot start, content fails, a
// replay ends otherwise than expected or a recording cannot be written, and 0 otherwise.
int runWindowed(const Options& options, const Launcher& launch, const Replay* replay) {
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "quimbarra: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it with --headless to play without a window, e.g.:\n"
                     "  quimbarra --headless --frames 120 --screenshot frame.png\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "quimbarra: cannot start the display (%s); try --headless\n", SDL_GetError());
        return 2;
    }
    qe::Director* director = qe::Director::getInstance();
    qe::RenderView* view = qe::RenderView::createWindow("Quimbarra", options.width, options.height);
    if (!view) {
        std::fprintf(stderr, "quimbarra: %s; try --headless\n", qe::RenderView::getLastError().c_str());
        SDL_Quit();
        return 2;
    }
    director->setRenderView(view);
    const bool recording = !options.record.empty();
    // A recorded run steps like a headless one, so that its replay plays back
    // the same; a replay shown steps as it was recorded.
    if (recording || replay) director->setFixedDeltaTime(kFrameTime);
    // What is in view decides what moves: a recording holds one view size.
    if (recording) SDL_SetWindowResizable(view->getSDLWindow(), SDL_FALSE);
    // Seeded before the launch, so that random numbers drawn while the game starts also follow the
    // seed.
    GameRandom::setSeed(options.seed);
    // Has to exist before the launch to hear of content that fails during it.
    ContentWatch content;
    if (!launch()) {
        // tellContent() returns false when it has already printed a fatal content line; the
        // general message is for other causes.
        if (tellContent(content)) std::fprintf(stderr, "quimbarra: the game could not start\n");
        director->end();
        SDL_Quit();
        return 1;
    }

    WindowLoop loop{view, qe::TouchInput(), FingerIds()};
    KeyboardControls controls;
    controls.openControllers();
    MenuKeys menuKeys;
    SceneWatch scenes;
    int shots = 0;
    // Keeps a reference to loop.touches, so it must be declared after the loop and go before it.
    PlayClock clock(loop.touches);
    ReplayRecorder recorder;
    // A replay holds one level attempt: the first.
    int lastRecorded = -1;
    bool recordingDone = false;
    bool refusalTold = false;
    bool resultShown = false;
    int status = 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    while (!loop.quit && stopSignal() == 0) {
        // Taken before the events are handled, so their time counts towards the frame when it is
        // paced below.
        Uint64 frameStart = SDL_GetPerformanceCounter();
        // A press the replay cannot make is refused while the attempt it records is open.
        loop.refusePresses = recording && !recordingDone && clock.levelOnScreen() && clock.outcome() == Outcome::RUNNING;
        // So are the menus' keys there: Esc/P and Enter keep their level buttons, which the replay holds.
        menuKeys.setEnabled(!loop.refusePresses);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            loop.handle(e);
            // Key repeat is left out, so holding F12 writes one picture. The `continue` further
            // down keeps the key from the menus and the controls.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat && !options.screenshot.empty()) {
                const std::string file = numberedFile(options.screenshot, ++shots);
                if (qe::captureFrameToPNG(view, file))
                    std::printf("screenshot: %s\n", file.c_str());
                else
                    std::fprintf(stderr, "quimbarra: cannot write the screenshot %s\n", file.c_str());
                std::fflush(stdout);
                continue;
            }
            // The menus get the first look; a key they use does not also steer the player.
            if (!menuKeys.handle(e)) controls.handle(e);
        }
        if (loop.pressRefused && !refusalTold) {
            std::fprintf(stderr, "quimbarra: while recording, the mouse and the touch screen are off in the level "
                                 "until it is decided (a replay holds keys only): Enter closes the tutorial "
                                 "picture, P pauses and continues\n");
            refusalTold = true;
        }
        // Cleared on each pass, so the message above answers to presses of this pass alone.
        loop.pressRefused = false;
        if (loop.quit) break;
        if (director->isAnimating()) {
            int playFrame = clock.beforeFrame();
            // A replay holds the buttons while it lasts; the keys take over after it.
            const bool replaying = replay && playFrame >= 0 && playFrame < replay->lastFrame();
            const PadState keys = controls.takeFrameState();
            const PadState held = replaying ? replay->heldAt(playFrame) : keys;
            // The touches have to be in before mainLoop() for the buttons to count in the very
            // frame they are recorded under.
            clock.hold(held);
            if (recording && playFrame >= 0 && !recordingDone) {
                // Within an attempt the play frame only grows, so a smaller one means the clock
                // has started again: after frame 300 comes 0, and the recording closes with the
                // first attempt.
                if (playFrame < lastRecorded) {
                    recordingDone = true;
                } else {
                    // By frame 0 the level is chosen and the view has its size, which the header
                    // needs.
                    if (playFrame == 0) recorder.header() = recordingHeader(options, view->getFrameSize());
                    recorder.record(playFrame, held);
                    lastRecorded = playFrame;
                }
            }
            director->mainLoop();
            clock.afterFrame();
            if (!tellContent(content)) {
                status = 1;
                break;
            }
            if (options.printScenes) {
                const std::string line = scenes.check();
                if (!line.empty()) {
                    std::printf("%s\n", line.c_str());
                    std::fflush(stdout);
                }
            }
            // A replay shown says how it ended, as a headless run would.
            if (replay && !resultShown && clock.outcome() != Outcome::RUNNING) {
                std::printf("%s\n", resultLine(clock.outcome(), clock.playedFrames()).c_str());
                std::fflush(stdout);
                resultShown = true;
                // Passing true for levelSeen holds because an outcome other than RUNNING is taken
                // here as coming from a level.
                if (!matchesExpected(replay, true, currentResult(clock.outcome(), clock.playedFrames()))) status = 1;
            }
        }
        // Pace to the animation interval when vsync does not.
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency);
        // If the interval is 1/60 s and the frame took 5 ms, 11.7 ms remain and SDL_Delay gets 11.
        // Waits of up to a millisecond are skipped.
        double wait = director->getAnimationInterval() - elapsed;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    // The loop's exits all lead here, so an attempt cut short by closing the window or by a signal
    // is saved up to its last recorded frame.
    if (recording && lastRecorded >= 0) {
        if (saveReplay(options.record, recorder.finish())) {
            std::printf("replay: %s\n", options.record.c_str());
        } else {
            std::fprintf(stderr, "quimbarra: cannot write the replay %s\n", options.record.c_str());
            status = 1;
        }
    } else if (recording) {
        std::fprintf(stderr, "quimbarra: no level was played: no replay written to %s\n", options.record.c_str());
        status = 1;
    }
    // The director ends first, while SDL is still running.
    director->end();
    SDL_Quit();
    return status;
}

// The state that lives as long as a started session. `touches` comes before `clock`, which keeps a
// reference to it, and creating the struct also starts listening for content errors.
struct HeadlessSession::Clock {
    qe::TouchInput touches;
    PlayClock clock{touches};
    ContentWatch content;
    KeyboardControls controls;
    MenuKeys menuKeys;
};

HeadlessSession::HeadlessSession() = default;

// finish() does nothing the second time, so a caller may have ended the session already.
HeadlessSession::~HeadlessSession() { finish(); }

// Returns 0 when the session is ready, 2 when no view could be made and 1 when the launch failed;
// `error` is filled in the last two cases.
int HeadlessSession::start(const Options& options, const Launcher& launch, std::string& error) {
    qe::Director* director = qe::Director::getInstance();
    _view = qe::RenderView::createOffscreen(options.width, options.height);
    if (!_view) {
        error = qe::RenderView::getLastError();
        return 2;
    }
    director->setRenderView(_view);
    director->setFixedDeltaTime(kFrameTime);
    director->setDrawing(false);
    GameRandom::setSeed(options.seed);
    // Made before the launch so that its content watch hears what fails to load.
    _clock = std::make_unique<Clock>();
    _clock->controls.openControllers();
    if (!launch()) {
        // Read before finish(), which destroys the watch and with it the reason.
        error = contentFailure().empty() ? "the game could not start" : contentFailure();
        finish();
        return 1;
    }
    return 0;
}

void HeadlessSession::setDrawing(bool drawing) { qe::Director::getInstance()->setDrawing(drawing); }

// Only looks: a caller can learn which play frame comes next, choose its buttons and then call
// runFrame().
int HeadlessSession::nextPlayFrame() { return _clock ? _clock->clock.beforeFrame() : -1; }

void HeadlessSession::runFrame(PadState held) {
    if (!_clock) return;
    // Repeats what nextPlayFrame() does, so runFrame() also works for callers that did not ask
    // first.
    _clock->clock.beforeFrame();
    // Buttons add up: if the replay holds jump and a key holds left, both are down in this frame.
    _clock->clock.hold(held | _clock->controls.takeFrameState());
    qe::Director::getInstance()->mainLoop();
    _clock->clock.afterFrame();
    ++_frames;
}

void HeadlessSession::deliver(const SDL_Event& event) {
    // Same order as in the window: the controls see just the events that the menus did not use.
    if (_clock && !_clock->menuKeys.handle(event)) _clock->controls.handle(event);
}

void HeadlessSession::tap(float x, float y) {
    if (!_clock) return;
    const int id = 0;
    // Press and release are both delivered before the next frame runs. The position is in design
    // points, not in frame pixels.
    _clock->touches.handleTouchesBeginInPoints(1, &id, &x, &y);
    _clock->touches.handleTouchesEndInPoints(1, &id, &x, &y);
}

int HeadlessSession::playedFrames() const { return _clock ? _clock->clock.playedFrames() : 0; }

bool HeadlessSession::levelSeen() const { return _clock && _clock->clock.levelSeen(); }

Outcome HeadlessSession::outcome() const { return _clock ? _clock->clock.outcome() : Outcome::RUNNING; }

std::string HeadlessSession::contentFailure() const { return _clock ? _clock->content.failure() : std::string(); }

std::vector<std::string> HeadlessSession::takeContentNotes() {
    return _clock ? _clock->content.takeNotes() : std::vector<std::string>();
}

void HeadlessSession::finish() {
    if (!_clock) return;
    // Lifts the fingers while the touch input still exists; the next line destroys it together
    // with the clock.
    _clock->clock.hold(0);
    _clock.reset();
    _view = nullptr;
    qe::Director* director = qe::Director::getInstance();
    // start() turned drawing off on the shared director, so it is turned back on for whoever uses
    // it next.
    director->setDrawing(true);
    director->end();
}

// Plays a scripted run and collects all it has to say in the report, printing nothing itself. A
// frame goes in the order keys up, taps, keys down, run, notes, pictures, outcome; `observer` is
// called right after the frame has run.
HeadlessReport runHeadlessReport(const Options& options, const Launcher& launch, const Replay* replay,
                                 const FrameObserver& observer) {
    HeadlessReport report;
    HeadlessSession session;
    report.status = session.start(options, launch, report.error);
    if (report.status != 0) return report;
    auto capture = [&](const std::string& file) {
        if (qe::captureFrameToPNG(session.getView(), file)) {
            report.screenshots.push_back(file);
        } else {
            // A picture that cannot be written marks the run as failed but does not stop it.
            report.status = 1;
            report.error = "cannot write the screenshot " + file;
        }
    };
    auto shotDue = [&](int frame) {
        for (const ScreenshotAt& shot : options.screenshotsAt)
            if (shot.frame == frame) return true;
        return false;
    };
    // Only frames that end up in a picture are drawn.
    const bool drawAll = !options.screenshot.empty();
    // A frame count given by the caller wins; without one, a run until the end still stops at
    // kUntilEndFrameLimit.
    const int limit = options.untilEnd && !options.framesGiven ? kUntilEndFrameLimit : options.frames;
    auto keyEvent = [](Uint32 type, int key) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        return e;
    };
    SceneWatch scenes;
    // A replay that says nothing more is over once the grace after its last frame has passed.
    const long replayEnd = replay && options.untilEnd ? long(replay->lastFrame()) + kReplayGraceFrames : -1;
    // Frames count from 1 here, while play frames count from 0 and start later. A key scripted for
    // frame 10 goes down before frame 10 runs and up before frame 11.
    for (int frame = 1; frame <= limit && stopSignal() == 0; ++frame) {
        session.setDrawing(drawAll || shotDue(frame));
        // The script's keys of the last frame are let go, then this frame's taps and keys go in.
        for (const KeyAt& key : options.keys)
            if (key.frame == frame - 1) session.deliver(keyEvent(SDL_KEYUP, key.key));
        for (const TapAt& tap : options.taps)
            if (tap.frame == frame) session.tap(tap.x, tap.y);
        for (const KeyAt& key : options.keys)
            if (key.frame == frame) session.deliver(keyEvent(SDL_KEYDOWN, key.key));
        int playFrame = session.nextPlayFrame();
        // Leaves before running the frame, so report.frames and the outcome are those of the frame
        // before.
        if (replayEnd >= 0 && playFrame >= replayEnd) break;
        // Before play starts the replay has nothing to say, so no buttons are held on its behalf.
        session.runFrame(replay && playFrame >= 0 ? replay->heldAt(playFrame) : 0);
        if (options.printScenes) {
            const std::string line = scenes.check();
            if (!line.empty()) report.scenes.push_back(line);
        }
        report.frames = frame;
        if (observer) observer(frame, playFrame);
        std::vector<std::string> notes = session.takeContentNotes();
        report.notes.insert(report.notes.end(), notes.begin(), notes.end());
        // The notes of this frame are already in the report when a failure ends the run.
        if (!session.contentFailure().empty()) {
            report.status = 1;
            report.error = session.contentFailure();
            report.contentFailed = true;
            break;
        }
        for (const ScreenshotAt& shot : options.screenshotsAt)
            if (shot.frame == frame) capture(shot.file);
        report.outcome = session.outcome();
        if (options.untilEnd && report.outcome != Outcome::RUNNING) break;
    }
    // These are read while the session is open; after finish() they would give 0 and false.
    report.playFrames = session.playedFrames();
    report.levelSeen = session.levelSeen();
    if (report.contentFailed) {
        session.finish();
        return report;
    }
    // The last picture needs the session's view, so it too comes before finish().
    if (!options.screenshot.empty()) capture(options.screenshot);
    if (report.levelSeen) {
        report.played = currentResult(report.outcome, report.playFrames);
        report.result = "result: " + formatRunResult(report.played);
    }
    session.finish();
    return report;
}

int runHeadless(const Options& options, const Launcher& launch, const Replay* replay) {
    HeadlessReport report = runHeadlessReport(options, launch, replay);
    for (const std::string& line : report.scenes) std::printf("%s\n", line.c_str());
    for (const std::string& file : report.screenshots) std::printf("screenshot: %s\n", file.c_str());
    for (const std::string& note : report.notes) std::fprintf(stderr, "quimbarra: %s\n", note.c_str());
    if (!report.error.empty()) std::fprintf(stderr, "quimbarra: %s\n", report.error.c_str());
    // After a content failure there is no frame count or result to print, as the run was not
    // played out.
    if (report.contentFailed) return report.status;
    // A session that never started has no frames and prints no count; one that merely failed to
    // write a picture still does.
    if (report.status == 0 || !report.screenshots.empty() || report.frames > 0) {
        std::printf("frames: %d\n", report.frames);
        if (!report.result.empty()) std::printf("%s\n", report.result.c_str());
    }
    // A run stopped by a signal did not end as its replay says.
    if (report.status == 0 && options.untilEnd && stopSignal() == 0 &&
        !matchesExpected(replay, report.levelSeen, report.played))
        report.status = 1;
    return report.status;
}

} // namespace desktop
