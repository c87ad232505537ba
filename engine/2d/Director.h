#pragma once
// Owns the running scene and the frame loop, and the shared scheduler,
// action manager, event dispatcher and renderer.
//
// A frame: apply a pending scene change, tick the scheduler (main-thread
// queue, actions, node updates, timers), draw the running scene and present
// (unless drawing is off), drain the autorelease pool.

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

#include <functional>
#include <memory>

namespace qe {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class RenderView;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    // --- Scenes ------------------------------------------------------------
    // The first scene, shown at once.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame. A transition scene
    // (TransitionFade) may be passed like any scene.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that replaces the running one at the next frame, if any.
    Scene* getNextScene() const { return _nextScene; }

    // --- Frame loop --------------------------------------------------------
    // Runs one frame. The time step is the fixed frame time when one is set
    // (headless runs), otherwise the time since the previous frame, capped.
    void mainLoop();
    // Runs one frame with an explicit time step.
    void mainLoop(float dt);
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // A fixed frame time makes a run a pure function of its input; 0 measures real time.
    void setFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    float getFixedDeltaTime() const { return _fixedDeltaTime; }
    float getDeltaTime() const { return _deltaTime; }
    // Off: frames update the scene but draw nothing (searches that only
    // need the outcome of a run). On by default.
    void setDrawing(bool drawing) { _drawing = drawing; }
    bool isDrawing() const { return _drawing; }
    unsigned long long getTotalFrames() const { return _totalFrames; }
    // Stops (starts) the frame loop: while stopped the desktop loop neither
    // updates nor draws.
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // While paused, frames are drawn but the scheduler does not tick.
    void pause() { _paused = true; }
    void resume();
    bool isPaused() const { return _paused; }

    // --- View and sizes ----------------------------------------------------
    // The custom event (no payload) dispatched when the design size changed
    // with the frame: the screens on stage lay themselves out again.
    static constexpr const char* EVENT_RESIZED = "director_resized";
    // The view's frame changed size (a window resized, a phone turned): the
    // view keeps its resolution policy, and EVENT_RESIZED goes out when that
    // gives another design size.
    void resizeFrame(float width, float height);
    // Runs `layOut` after every EVENT_RESIZED for as long as `node` lives
    // (not while it is off stage).
    static void onResized(Node* node, const std::function<void()>& layOut);

    void setRenderView(RenderView* view);
    RenderView* getRenderView() const { return _view; }
    // The design size after the resolution policy (design points).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;
    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }
    // Texture pixels per design point (2.0: pictures are authored at twice the design size).
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer.get(); }

    // Ends the running scene and clears scheduler, actions, listeners and
    // the autorelease pool, keeping the view. Tests call it between cases.
    void reset();
    // reset(), then drops the view too; the program calls it before exit.
    void end();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();

    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    RenderView* _view = nullptr;     // retained
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    std::unique_ptr<Renderer> _renderer;
    double _animationInterval = 1.0 / 60.0;
    float _fixedDeltaTime = 0.f;
    float _deltaTime = 0.f;
    float _contentScaleFactor = 1.f;
    unsigned long long _totalFrames = 0;
    unsigned long long _lastFrameTicks = 0;
    bool _animating = true;
    bool _paused = false;
    bool _drawing = true;
    bool _sceneLeft = false;  // a scene left the stage this frame
};

} // namespace qe
