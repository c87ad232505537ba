#pragma once
// The program's application object: the game derives from it, and the
// platform layer calls these hooks (desktop: when the window is minimised or
// hidden and restored). Exactly one exists at a time.

#include "engine/platform/Device.h"

namespace qe {

// Colour, depth and stencil bits and multisampling the view is created with.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();

    // The one live application, or null.
    static Application* getInstance();

    // Before the view exists: an override calls setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    // Once the platform is ready; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The program left the screen; frames stop until it returns.
    virtual void applicationDidEnterBackground() {}
    // The program is about to be shown again.
    virtual void applicationWillEnterForeground() {}

    Platform getTargetPlatform() const { return Device::getPlatform(); }

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // For the platform layer: calls the matching hook only on a change, so a
    // window both minimised and unfocused reports one transition.
    void notifyEnterBackground();
    void notifyEnterForeground();
    bool isInBackground() const { return _inBackground; }

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    bool _inBackground = false;
};

} // namespace qe
