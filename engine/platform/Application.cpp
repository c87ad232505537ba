/*
 * Keeps the pointer to the one live application and the view attributes, which are shared statics
 * and can be set before any application object exists. The background flag turns repeated platform
 * notices into single hook calls.
 */
#include "engine/platform/Application.h"

#include <cassert>

namespace qe {

namespace {
Application* gInstance = nullptr;
GLContextAttrs gContextAttrs;
} // namespace

Application::Application() {
    assert(!gInstance && "only one application may exist");
    gInstance = this;
}

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gContextAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return gContextAttrs; }

void Application::notifyEnterBackground() {
    if (_inBackground) return;
    // Changed before the hook runs, so `isInBackground` already gives the new state inside it.
    _inBackground = true;
    applicationDidEnterBackground();
}

void Application::notifyEnterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    applicationWillEnterForeground();
}

} // namespace qe
