/*
 * Owns the running scene and drives each frame. mainLoop() measures the time step, brings in a
 * waiting scene, updates the scheduler and the menu focus, draws, and then empties the autorelease
 * pool. Scene changes wait in _nextScene, a retained reference that setNextScene() moves to
 * _runningScene while it calls the enter and exit hooks in order. Resizing, resetting and ending
 * work on the same scene, view and managers.
 */
#include "engine/2d/Director.h"

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Transition.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/MenuFocus.h"

#include <SDL.h>

#include <algorithm>

namespace qe {

namespace {
// A frame longer than this (a breakpoint, a stalled window) is counted as this long.
constexpr float kMaxDeltaTime = 0.25f;
const Size kDefaultDesignSize(480.f, 320.f);
} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes freed during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director() : _renderer(std::make_unique<Renderer>()) {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    // Actions advance as one of the scheduler's updates, so they stand still while the director is
    // paused.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false,
                               [this](float dt) { _actionManager->update(dt); });
}

Director::~Director() = default;

// For the first scene only: it goes on stage at once, and the call does nothing when a scene is
// already running.
void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene) return;
    setRetained(_nextScene, scene);
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // The change waits for the next mainLoop(), so the old scene is not torn down while its own
    // code may be asking for this. Of several calls in one frame, the last one wins.
    setRetained(_nextScene, scene);
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;  // our reference moves to _runningScene
    auto* incoming = dynamic_cast<TransitionScene*>(next);
    auto* outgoing = dynamic_cast<TransitionScene*>(_runningScene);
    // A finished transition hands over its incoming scene, which is already on stage.
    bool handOver = outgoing && outgoing->getInScene() == next;
    // Must come before the release below, so that the transition can take hold of the old scene
    // while it is still alive.
    if (incoming) incoming->setOutScene(_runningScene);
    if (_runningScene) {
        // Under an incoming transition the old scene stays on stage until the
        // transition takes it off.
        if (!incoming) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
            _runningScene->cleanup();
            // Asks mainLoop() to drop unused textures at the end of this frame, after the new
            // scene has entered and taken up the pictures it shares with the old one.
            _sceneLeft = true;
        }
        _runningScene->release();
    }
    _runningScene = next;
    // A scene handed over by its transition has already been entered, and entering it again would
    // repeat its set-up. An incoming transition is entered, but not told here that it has
    // finished.
    if (_runningScene && !handOver) {
        _runningScene->onEnter();
        if (!incoming) _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::startAnimation() {
    _animating = true;
    _lastFrameTicks = 0;  // the time spent stopped is not a frame
}

void Director::resume() {
    _paused = false;
    _lastFrameTicks = 0;
}

void Director::mainLoop() {
    // A positive fixed step bypasses both the clock and the limit, which makes scripted runs
    // independent of the machine's speed.
    float dt = _fixedDeltaTime;
    if (dt <= 0.f) {
        unsigned long long now = SDL_GetPerformanceCounter();
        if (_lastFrameTicks == 0) {
            // There is no earlier frame to measure from, so the nominal interval is used.
            dt = static_cast<float>(_animationInterval);
        } else {
            dt = static_cast<float>(static_cast<double>(now - _lastFrameTicks) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
        }
        _lastFrameTicks = now;
        // A stall of 3 seconds counts as 0.25, so timers and movement do not leap ahead.
        dt = std::min(std::max(dt, 0.f), kMaxDeltaTime);
    }
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    _deltaTime = dt;
    // Done before the update, so that the new scene is both updated and drawn in this frame.
    if (_nextScene) setNextScene();
    if (!_paused) {
        _scheduler->update(dt);
        MenuFocus::getInstance()->update(dt);
    }
    // A scene may have been replaced during the update; it shows next frame.
    if (_drawing) drawScene();
    ++_totalFrames;
    // Emptied only after drawing, so that autoreleased objects last through the frame that made
    // them.
    AutoreleasePool::getInstance()->clear();
    // Pictures are kept only while something on stage (or a loaded sheet)
    // uses them; a phone has no memory for every scene's art at once.
    if (_sceneLeft) {
        // Comes after the pool is emptied, since objects waiting there could still hold the old
        // scene's textures.
        _sceneLeft = false;
        TextureCache::getInstance()->removeUnusedTextures();
    }
}

void Director::drawScene() {
    if (!_view) return;
    _renderer->beginFrame();
    if (_runningScene) _runningScene->visit(_renderer.get(), AffineTransform::IDENTITY, false);
    MenuFocus::getInstance()->drawMarker(_renderer.get());
    _renderer->render(_view);
    _view->present();
}

void Director::setRenderView(RenderView* view) {
    setRetained(_view, view);
    // A view that already has a design size keeps it.
    if (_view && _view->getDesignResolutionSize().width <= 0.f)
        _view->setDesignResolutionSize(kDefaultDesignSize.width, kDefaultDesignSize.height,
                                       ResolutionPolicy::FIXED_HEIGHT);
}

void Director::resizeFrame(float width, float height) {
    if (!_view) return;
    const Size before = _view->getDesignResolutionSize();
    _view->setFrameSize(width, height);
    const Size after = _view->getDesignResolutionSize();
    // Only a change of the design size matters to layouts. With a fixed height of 320, going from
    // 960x640 to 1280x640 widens 480 to 640 and sends the event; going to 1920x1280 leaves 480x320
    // and sends nothing.
    if (after.width != before.width || after.height != before.height) _eventDispatcher->dispatchCustomEvent(EVENT_RESIZED);
}

void Director::onResized(Node* node, const std::function<void()>& layOut) {
    if (!node || !layOut) return;
    // The listener keeps its own copy of the callback, so whatever that captures by pointer must
    // last as long as the listener.
    auto* listener = EventListenerCustom::create(EVENT_RESIZED, [layOut](EventCustom*) { layOut(); });
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Until a view is set, these sizes fall back to the default of 480x320, so layout code gets usable
// numbers.
Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : kDefaultDesignSize; }
Size Director::getWinSizeInPixels() const { return _view ? _view->getFrameSize() : kDefaultDesignSize; }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : kDefaultDesignSize; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }
Rect Director::getSafeAreaRect() const { return _view ? _view->getSafeAreaRect() : Rect(Vec2::ZERO, kDefaultDesignSize); }

// Takes the director back to a state where runWithScene() works again, keeping the view. The scene
// leaves first, while the managers its exit hooks may call still hold their entries.
void Director::reset() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    releaseAndNull(_runningScene);
    releaseAndNull(_nextScene);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    MenuFocus::getInstance()->reset();
    _scheduler->unscheduleAll();
    // Work already queued for the main thread runs now and is not carried over into the next
    // scene.
    _scheduler->getMainThreadQueue()->runPending();
    // unscheduleAll() has removed the action manager's update as well; without this, no action
    // would move after a reset.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false,
                               [this](float dt) { _actionManager->update(dt); });
    AutoreleasePool::getInstance()->clear();
    _totalFrames = 0;
    _lastFrameTicks = 0;
    _paused = false;
    _animating = true;
}

void Director::end() {
    // The view goes last, because scenes may still ask for it while they leave.
    reset();
    releaseAndNull(_view);
}

} // namespace qe
