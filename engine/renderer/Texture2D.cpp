#include "engine/renderer/Texture2D.h"

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Image.h"

#include <SDL.h>

#include <algorithm>

namespace qe {

namespace {

// The renderer lists its fastest formats first; the software blitters are
// much quicker when texture and target share a format.
Uint32 preferredFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_RGBA32;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        Uint32 f = info.texture_formats[i];
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BYTESPERPIXEL(f) == 4 && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
    }
    return SDL_PIXELFORMAT_RGBA32;
}

} // namespace

Texture2D* Texture2D::createWithImage(const Image* image) {
    auto* texture = new Texture2D();
    return createWith(texture, texture->initWithImage(image));
}

Texture2D* Texture2D::createWithData(std::vector<uint8_t> rgba, int pixelsWide, int pixelsHigh) {
    auto* texture = new Texture2D();
    return createWith(texture, texture->initWithData(std::move(rgba), pixelsWide, pixelsHigh));
}

Texture2D::~Texture2D() { releaseDeviceTexture(); }

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->getData().empty()) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(std::vector<uint8_t> rgba, int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || rgba.size() != static_cast<size_t>(pixelsWide) * pixelsHigh * 4)
        return false;
    releaseDeviceTexture();
    _pixels = std::move(rgba);
    _opaqueRects.clear();
    _width = pixelsWide;
    _height = pixelsHigh;
    return true;
}

bool Texture2D::isOpaque(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > _width || y + h > _height) return false;
    constexpr int kBits = 16;  // pictures stay below 65536 pixels a side
    uint64_t key = (uint64_t(uint16_t(x)) << (3 * kBits)) | (uint64_t(uint16_t(y)) << (2 * kBits)) |
                   (uint64_t(uint16_t(w)) << kBits) | uint64_t(uint16_t(h));
    auto found = _opaqueRects.find(key);
    if (found != _opaqueRects.end()) return found->second;
    bool opaque = true;
    for (int row = y; row < y + h && opaque; ++row) {
        const uint8_t* p = &_pixels[(static_cast<size_t>(row) * _width + x) * 4];
        for (int i = 0; i < w; ++i) opaque = opaque && p[i * 4 + 3] == 255;
    }
    _opaqueRects.emplace(key, opaque);
    return opaque;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    return Size(_width / scale, _height / scale);
}

// In bands of rows, so a large sheet never needs a second whole copy for
// the conversion.
bool Texture2D::upload(SDL_Texture* texture, uint32_t format) const {
    const int pitch = _width * 4;
    if (format == SDL_PIXELFORMAT_RGBA32) return SDL_UpdateTexture(texture, nullptr, _pixels.data(), pitch) == 0;
    constexpr int kBandBytes = 256 * 1024;
    const int bandRows = std::max(1, kBandBytes / pitch);
    std::vector<uint8_t> band(static_cast<size_t>(std::min(bandRows, _height)) * pitch);
    for (int row = 0; row < _height; row += bandRows) {
        const int rows = std::min(bandRows, _height - row);
        const uint8_t* source = &_pixels[static_cast<size_t>(row) * pitch];
        SDL_Rect area{0, row, _width, rows};
        if (SDL_ConvertPixels(_width, rows, SDL_PIXELFORMAT_RGBA32, source, pitch, format, band.data(), pitch) != 0 ||
            SDL_UpdateTexture(texture, &area, band.data(), pitch) != 0)
            return false;
    }
    return true;
}

SDL_Texture* Texture2D::getSDLTexture(RenderView* view) {
    if (_sdlTexture && view == _deviceView) return _sdlTexture;
    releaseDeviceTexture();
    if (!view || _pixels.empty()) return nullptr;
    SDL_Renderer* renderer = view->getSDLRenderer();
    Uint32 format = preferredFormat(renderer);
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, _width, _height);
    if (!texture) {
        logDebug("texture %dx%d: device refused it: %s", _width, _height, SDL_GetError());
        return nullptr;
    }
    if (!upload(texture, format)) {
        logDebug("texture %dx%d: upload failed: %s", _width, _height, SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _sdlTexture = texture;
    setRetained(_deviceView, view);
    return _sdlTexture;
}

void Texture2D::releaseDeviceTexture() {
    if (_sdlTexture) SDL_DestroyTexture(_sdlTexture);
    _sdlTexture = nullptr;
    releaseAndNull(_deviceView);
}

} // namespace qe
