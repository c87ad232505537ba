#pragma once
// A picture the renderer can draw from. Makes the device texture lazily for
// the view it is drawn on, so a texture outlives a change of view. Sizes are
// in pixels; the content size is in design points (pixels / content scale
// factor).
//
// Its pixels exist once in the process. On a software renderer the device
// texture is memory like any other, and it alone holds them (ARGB8888, read
// by the renderer's direct copies too); elsewhere the texture keeps them as
// RGBA bytes, since a device texture cannot be read back.

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/renderer/SoftwareCopy.h"

#include <cstddef>
#include <cstdint>
#include <string>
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
    // Decodes PNG bytes; null (and why through logDebug) when they are not a
    // valid PNG. On a software renderer's view the rows are decoded straight
    // into that view's device texture, so the picture is never held twice.
    static Texture2D* createWithPNG(const uint8_t* data, size_t size, const std::string& name, RenderView* view);

    Texture2D() = default;
    ~Texture2D() override;
    [[nodiscard]] bool initWithImage(const Image* image);
    [[nodiscard]] bool initWithData(std::vector<uint8_t> rgba, int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSizeInPixels() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    // In design points, with the director's content scale factor.
    Size getContentSize() const;
    // The alpha of one pixel (inside the picture, y down); 0 when unreadable.
    uint8_t getAlphaAt(int x, int y) const;
    // True when every pixel of the rectangle (pixels, y down, inside the
    // picture) has alpha 255. Answers are remembered per rectangle.
    bool isOpaque(int x, int y, int w, int h) const;

    // The device texture for the view's renderer, made on first use (null if
    // the device refuses it). The texture keeps that view alive while it holds
    // a device texture of it, so the device texture never outlives its renderer.
    SDL_Texture* getSDLTexture(RenderView* view);
    // Drops the device texture, taking its pixels back first where it holds
    // them; it is made again when next drawn.
    void releaseDeviceTexture();
    // True when a software renderer's device texture holds the pixels as
    // ARGB8888 words (what Reading then gives).
    bool hasDevicePixels() const { return _devicePixels; }

    // The pixels as 32-bit words with alpha in the top byte, for as long as
    // the reading lasts: ARGB8888 where the device texture holds them, RGBA
    // bytes otherwise. Readings nest; null words when the pixels cannot be read.
    class Reading {
    public:
        explicit Reading(const Texture2D* texture);
        ~Reading();
        const PixelWord* words() const { return _words; }
        // Words from one row to the next.
        int pitch() const { return _pitch; }

        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        const Texture2D* _texture;
        const PixelWord* _words = nullptr;
        int _pitch = 0;
    };

private:
    bool upload(SDL_Texture* texture, uint32_t format) const;
    SDL_Texture* makeDevicePixels(RenderView* view);
    void adoptDeviceTexture(SDL_Texture* texture, RenderView* view, bool holdingPixels);
    bool takePixelsBack();
    void dropDeviceTexture();

    std::vector<uint8_t> _pixels;  // RGBA bytes, empty while the device texture holds them
    int _width = 0;
    int _height = 0;
    mutable std::unordered_map<uint64_t, bool> _opaqueRects;
    SDL_Texture* _sdlTexture = nullptr;
    RenderView* _deviceView = nullptr;  // retained while _sdlTexture is set
    bool _devicePixels = false;
    mutable int _readings = 0;
    mutable const PixelWord* _lockedWords = nullptr;
    mutable int _lockedPitch = 0;
};

} // namespace qe
