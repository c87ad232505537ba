#pragma once
// The application object: sets up the view and the resource search paths,
// runs the splash scene, and saves and pauses when sent to the background.

#include "engine/platform/Application.h"

class AppDelegate : public qe::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
