#pragma once
// A picture the renderer can draw from. Keeps its RGBA pixels (straight
// alpha) and makes the device texture lazily for the view it is drawn on, so
// a texture outlives a change of view. Sizes are in pixels; the content size
// is in design points (pixels / content scale factor).

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Texture;

namespace qe {

class Image;
class RenderView;

class Texture2D : public Ref {
public:
    // Null when the image is empty.
    static Texture2D* createWithImage(const Image* image);
    // Takes `pixelsWide * pixelsHigh * 4` RGBA bytes; null when the size is wrong.
    static Texture2D* createWithData(std::vector<uint8_t> rgba, int pixelsWide, int pixelsHigh);

    Texture2D() = default;
    ~Texture2D() override;
    [[nodiscard]] bool initWithImage(const Image* image);
    [[nodiscard]] bool initWithData(std::vector<uint8_t> rgba, int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSizeInPixels() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    // In design points, with the director's content scale factor.
    Size getContentSize() const;
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // True when every pixel of the rectangle (pixels, y down, inside the
    // picture) has alpha 255. Answers are remembered per rectangle.
    bool isOpaque(int x, int y, int w, int h) const;

    // The device texture for the view's renderer, made on first use (null if
    // the device refuses it). The texture keeps that view alive while it holds
    // a device texture of it, so the device texture never outlives its renderer.
    SDL_Texture* getSDLTexture(RenderView* view);
    // Drops the device texture; it is made again when next drawn.
    void releaseDeviceTexture();

private:
    bool upload(SDL_Texture* texture, uint32_t format) const;

    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    mutable std::unordered_map<uint64_t, bool> _opaqueRects;
    SDL_Texture* _sdlTexture = nullptr;
    RenderView* _deviceView = nullptr;  // retained while _sdlTexture is set
};

} // namespace qe
