#include "desktop/DesktopApp.h"

#include "engine/2d/Director.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Image.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace desktop {

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kMouseTouchId = 0;

// Keeps small, stable touch ids for SDL's finger ids, so several fingers
// can be down at once and each keeps its id from press to release.
class FingerIds {
public:
    int idFor(SDL_FingerID finger) {
        auto it = _ids.find(finger);
        if (it != _ids.end()) return it->second;
        int id = kMouseTouchId + 1;
        while (isUsed(id)) ++id;
        _ids[finger] = id;
        return id;
    }
    void release(SDL_FingerID finger) { _ids.erase(finger); }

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
    if (ww <= 0 || wh <= 0) return;
    x *= view->getFrameSize().width / static_cast<float>(ww);
    y *= view->getFrameSize().height / static_cast<float>(wh);
}

struct WindowLoop {
    qe::RenderView* view;
    qe::TouchInput touches;
    FingerIds fingers;
    bool mouseDown = false;
    bool inBackground = false;
    bool quit = false;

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
            SDL_GetRendererOutputSize(view->getSDLRenderer(), &pw, &ph);
            view->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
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
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button != SDL_BUTTON_LEFT) return;
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button != SDL_BUTTON_LEFT) return;
        float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
        float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
        toFramePixels(view->getSDLWindow(), view, x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown) {
            mouseDown = true;
            touch(&qe::TouchInput::handleTouchesBegin, kMouseTouchId, x, y);
        } else if (e.type == SDL_MOUSEMOTION && mouseDown) {
            touch(&qe::TouchInput::handleTouchesMove, kMouseTouchId, x, y);
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown) {
            mouseDown = false;
            touch(&qe::TouchInput::handleTouchesEnd, kMouseTouchId, x, y);
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& f) {
        float x = f.x * view->getFrameSize().width;
        float y = f.y * view->getFrameSize().height;
        int id = fingers.idFor(f.fingerId);
        if (f.type == SDL_FINGERDOWN) {
            touch(&qe::TouchInput::handleTouchesBegin, id, x, y);
        } else if (f.type == SDL_FINGERMOTION) {
            touch(&qe::TouchInput::handleTouchesMove, id, x, y);
        } else {
            touch(&qe::TouchInput::handleTouchesEnd, id, x, y);
            fingers.release(f.fingerId);
        }
    }
};

} // namespace

bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the caller chose; SDL will say if it fails
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int runWindowed(const Options& options, const Launcher& launch) {
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "quimbarra: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it with --headless to play without a window, e.g.:\n"
                     "  quimbarra --headless --frames 120 --screenshot frame.png\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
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
    if (!launch()) {
        std::fprintf(stderr, "quimbarra: the game could not start\n");
        director->end();
        SDL_Quit();
        return 1;
    }

    WindowLoop loop{view, qe::TouchInput(), FingerIds()};
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    while (!loop.quit) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) loop.handle(e);
        if (loop.quit) break;
        if (director->isAnimating()) director->mainLoop();
        // Pace to the animation interval when vsync does not.
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency);
        double wait = director->getAnimationInterval() - elapsed;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    director->end();
    SDL_Quit();
    return 0;
}

int runHeadless(const Options& options, const Launcher& launch) {
    qe::Director* director = qe::Director::getInstance();
    qe::RenderView* view = qe::RenderView::createOffscreen(options.width, options.height);
    if (!view) {
        std::fprintf(stderr, "quimbarra: %s\n", qe::RenderView::getLastError().c_str());
        return 2;
    }
    director->setRenderView(view);
    director->setFixedDeltaTime(kFrameTime);
    if (!launch()) {
        std::fprintf(stderr, "quimbarra: the game could not start\n");
        director->end();
        return 1;
    }
    for (int i = 0; i < options.frames; ++i) director->mainLoop();
    int status = 0;
    if (!options.screenshot.empty()) {
        if (qe::captureFrameToPNG(view, options.screenshot)) {
            std::printf("screenshot: %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "quimbarra: cannot write the screenshot %s\n", options.screenshot.c_str());
            status = 1;
        }
    }
    std::printf("frames: %d\n", options.frames);
    director->end();
    return status;
}

} // namespace desktop
