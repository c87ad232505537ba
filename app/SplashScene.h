#pragma once
// The first scene: shows the splash picture, then, one second after it
// enters, brings every service up in a fixed order, preloads the shared
// resources and moves on.

#include "engine/2d/Scene.h"

#include <functional>

class SplashScene : public qe::Scene {
public:
    // The callback is kept and never invoked; the application passes an empty one.
    static SplashScene* create(const std::function<void()>& callback);

    void onEnter() override;
    void onExit() override;

    // The start-up sequence; ends by replacing this scene.
    void startInit(float delta);
    void preloadSoundAndMusic();
    void cacheSpriteFrames();
    // Registers the masked files with the file password layer.
    void doCustomPreloader();

    // A level asked for on the command line (1 to 100): start-up leads
    // straight to its game scene instead of the title; 0 goes back to the
    // title. Other numbers are ignored.
    static void setFirstLevel(int level);
    // 0 when no level was asked for.
    static int getFirstLevel();
    static bool hasFirstLevel() { return getFirstLevel() != 0; }

protected:
    SplashScene() = default;
    [[nodiscard]] bool initWithCallback(const std::function<void()>& callback);

private:
    std::function<void()> _callback;
    bool _started = false;
};
