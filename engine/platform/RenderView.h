#pragma once
// The surface the game draws on: a desktop window or, headless, an offscreen
// software surface. It owns the SDL renderer and maps design points onto
// frame pixels with the resolution policy.

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace qe {

enum class ResolutionPolicy {
    // The design height maps exactly onto the frame height; the visible
    // design width follows the frame's aspect ratio.
    FIXED_HEIGHT,
    FIXED_WIDTH,
    // The whole design size is stretched onto the frame.
    EXACT_FIT,
};

class RenderView : public Ref {
public:
    // A resizable desktop window; null when no display is available (the
    // reason is in getLastError()).
    static RenderView* createWindow(const std::string& title, int width, int height);
    // An offscreen software surface of the given pixel size; needs no display.
    static RenderView* createOffscreen(int width, int height);
    static const std::string& getLastError();

    ~RenderView() override;

    bool isOffscreen() const { return _surface != nullptr; }
    SDL_Renderer* getSDLRenderer() const { return _renderer; }
    SDL_Window* getSDLWindow() const { return _window; }
    // The offscreen surface the software renderer draws on (null for a window).
    SDL_Surface* getOffscreenSurface() const { return _surface; }

    Size getFrameSize() const { return _frameSize; }
    // Called when the window changes size; keeps the design resolution policy.
    void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy: with a fixed height on a wider frame the width grows.
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Desktop frames have no cut-outs: the safe area is the visible area.
    Rect getSafeAreaRect() const;
    // Frame pixels per design point, on each axis.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Design point (y up) for a frame pixel (y down) and back.
    Vec2 convertFramePixelToPoint(float px, float py) const;
    Vec2 convertPointToFramePixel(const Vec2& point) const;

    void present();
    // The last drawn frame as tightly packed RGBA rows, top row first.
    [[nodiscard]] bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    RenderView() = default;
    void updateScale();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    Size _frameSize;
    Size _requestedDesignSize{480.f, 320.f};
    Size _designSize{480.f, 320.f};
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_HEIGHT;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
};

} // namespace qe
