#pragma once
// Scene changes that take time. The director runs a transition like any
// scene; when it is done the transition hands its incoming scene over.

#include "engine/2d/Scene.h"

namespace qe {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // Set by the director when the transition starts.
    void setOutScene(Scene* scene);

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) override;

protected:
    TransitionScene() = default;
    [[nodiscard]] bool initWithDuration(float seconds, Scene* inScene);
    // Progress of the transition, 0 to 1.
    virtual void updateTransition(float progress) = 0;
    // Exits the outgoing scene and enters the incoming one.
    void swapScenes();
    void finish();

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0.f;
    float _elapsed = 0.f;
    bool _swapped = false;
    bool _finished = false;
};

// The old scene fades to a colour (black by default), then the new one fades in.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* scene);
    static TransitionFade* create(float seconds, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentTransformDirty) override;

protected:
    TransitionFade() = default;
    [[nodiscard]] bool initWithDuration(float seconds, Scene* scene, const Color3B& color);
    void updateTransition(float progress) override;

    LayerColor* _overlay = nullptr;  // retained
};

} // namespace qe
