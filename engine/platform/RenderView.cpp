/*
 * Opens an SDL renderer on a window or a memory surface and converts between frame pixels and
 * design points. Both factories finish through setFrameSize(), which, like
 * setDesignResolutionSize(), stores its input and leaves the arithmetic to updateScale(). The
 * conversions use the scale found there, so a new frame size must be set before positions are
 * converted.
 */
#include "engine/platform/RenderView.h"

#include <SDL.h>

#include <cstring>

namespace qe {

namespace {
// Shared by all views and not cleared by a later success, so it is meaningful just after a factory
// returned null.
std::string gLastError;
} // namespace

const std::string& RenderView::getLastError() { return gLastError; }

RenderView* RenderView::createWindow(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gLastError = std::string("no display available: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        gLastError = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        // SDL's message is copied before the cleanup call, which could replace it.
        gLastError = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto* view = new RenderView();
    view->_window = window;
    view->_renderer = renderer;
    // On a high-DPI display the output can have more pixels than the window size asked for, and
    // the frame size counts output pixels.
    int pw = width, ph = height;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    view->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    view->autorelease();
    return view;
}

RenderView* RenderView::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        gLastError = std::string("cannot create an offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        gLastError = std::string("cannot create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* view = new RenderView();
    view->_surface = surface;
    view->_renderer = renderer;
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->autorelease();
    return view;
}

RenderView::~RenderView() {
    // The renderer goes first because it still refers to the surface or window it draws on.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
}

void RenderView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateScale();
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateScale();
}

// Starts from the requested size, not from _designSize, so repeated resizes do not build on each
// other. With 480x320 requested, FIXED_HEIGHT on a 1280x640 frame gives scale 2 and design
// 640x320; FIXED_WIDTH on 960x800 gives scale 2 and 480x400; EXACT_FIT on 960x960 gives scales 2
// and 3.
void RenderView::updateScale() {
    // A zero or negative side keeps the previous scale, so the conversions do not divide by zero.
    if (_frameSize.width <= 0.f || _frameSize.height <= 0.f || _requestedDesignSize.width <= 0.f ||
        _requestedDesignSize.height <= 0.f) {
        return;
    }
    switch (_policy) {
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY = _frameSize.height / _requestedDesignSize.height;
        _designSize = Size(_frameSize.width / _scaleX, _requestedDesignSize.height);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleX = _scaleY = _frameSize.width / _requestedDesignSize.width;
        _designSize = Size(_requestedDesignSize.width, _frameSize.height / _scaleY);
        break;
    case ResolutionPolicy::EXACT_FIT:
        _scaleX = _frameSize.width / _requestedDesignSize.width;
        _scaleY = _frameSize.height / _requestedDesignSize.height;
        _designSize = _requestedDesignSize;
        break;
    }
}

Size RenderView::getVisibleSize() const { return _designSize; }
Vec2 RenderView::getVisibleOrigin() const { return Vec2::ZERO; }
Rect RenderView::getSafeAreaRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

// With frame height 640 and scale 2, pixel (100, 40) becomes point (50, 300); the way back gives
// 640 - 300 * 2 = 40.
Vec2 RenderView::convertFramePixelToPoint(float px, float py) const {
    return Vec2(px / _scaleX, (_frameSize.height - py) / _scaleY);
}

Vec2 RenderView::convertPointToFramePixel(const Vec2& point) const {
    return Vec2(point.x * _scaleX, _frameSize.height - point.y * _scaleY);
}

void RenderView::present() {
    if (_window) SDL_RenderPresent(_renderer);
}

bool RenderView::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = static_cast<int>(_frameSize.width);
    height = static_cast<int>(_frameSize.height);
    if (width <= 0 || height <= 0) return false;
    // The buffer is sized from the frame size, which therefore has to match the renderer's output.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) == 0;
}

} // namespace qe
