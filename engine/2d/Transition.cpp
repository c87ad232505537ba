/*
 * Plays a timed change between two scenes, with a fade through a colour as the concrete effect.
 * Entering schedules a callback that adds up time, swaps the scenes at the halfway point, passes
 * the progress to updateTransition and finishes at 1. The outgoing scene must be set before the
 * transition starts, or there is nothing to draw in the first half. _swapped selects the scene
 * that is drawn, and _finished tells onExit whether the scenes are still the transition's to
 * close.
 */
#include "engine/2d/Transition.h"

#include "engine/2d/Director.h"

#include <algorithm>

namespace qe {

namespace {
const char* const kTransitionKey = "transition";
} // namespace

TransitionScene::~TransitionScene() {
    releaseAndNull(_inScene);
    releaseAndNull(_outScene);
}

bool TransitionScene::initWithDuration(float seconds, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    setRetained(_inScene, inScene);
    // A negative time becomes 0, which the callback treats as complete on its first call.
    _duration = std::max(seconds, 0.f);
    return true;
}

void TransitionScene::setOutScene(Scene* scene) { setRetained(_outScene, scene); }

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Puts the effect in its starting state before the scheduled callback first runs.
    updateTransition(0.f);
    schedule(
        [this](float dt) {
            _elapsed += dt;
            float progress = _duration > 0.f ? std::min(_elapsed / _duration, 1.f) : 1.f;
            // Tested before the end check, so one long frame that jumps from 0.3 to 1 still swaps
            // before it finishes.
            if (progress >= 0.5f && !_swapped) swapScenes();
            updateTransition(progress);
            if (progress >= 1.f) finish();
        },
        kTransitionKey);
}

void TransitionScene::swapScenes() {
    _swapped = true;
    if (_outScene && _outScene->isRunning()) {
        _outScene->onExitTransitionDidStart();
        _outScene->onExit();
        _outScene->cleanup();
    }
    // A scene that is already running must not be entered twice.
    if (!_inScene->isRunning()) _inScene->onEnter();
}

void TransitionScene::finish() {
    if (_finished) return;
    // Set before the scene is replaced, so that an onExit that follows leaves the incoming scene
    // running.
    _finished = true;
    unschedule(kTransitionKey);
    _inScene->onEnterTransitionDidFinish();
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_finished) return;
    // Replaced before it was done: neither scene stays on stage.
    for (Scene* scene : {_outScene, _inScene}) {
        if (scene && scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
            scene->cleanup();
        }
    }
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) {
    Scene* shown = _swapped ? _inScene : _outScene;
    if (shown) shown->visit(renderer, parentTransform, parentTransformDirty);
    Scene::visit(renderer, parentTransform, parentTransformDirty);
}

TransitionFade* TransitionFade::create(float seconds, Scene* scene) {
    return create(seconds, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    return createWith(t, t->initWithDuration(seconds, scene, color));
}

TransitionFade::~TransitionFade() { releaseAndNull(_overlay); }

bool TransitionFade::initWithDuration(float seconds, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(seconds, scene)) return false;
    _overlay = LayerColor::create(Color4B(color, 0));
    if (!_overlay) return false;
    _overlay->retain();
    return true;
}

void TransitionFade::updateTransition(float progress) {
    // Up to opaque over the first half, back to clear over the second.
    float cover = progress < 0.5f ? progress * 2.f : (1.f - progress) * 2.f;
    // Adding 0.5 rounds to nearest: progress 0.25 gives cover 0.5, then 128.
    _overlay->setOpacity(static_cast<uint8_t>(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f));
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) {
    TransitionScene::visit(renderer, parentTransform, parentTransformDirty);
    // The overlay is not added as a child, so it is drawn by hand, last, to cover the scene.
    _overlay->visit(renderer, parentTransform, parentTransformDirty);
}

} // namespace qe
