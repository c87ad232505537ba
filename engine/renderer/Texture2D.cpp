/*
 * Keeps a picture's pixels in one of two homes: RGBA bytes in memory, or the locked surface of a
 * streaming ARGB8888 texture on a software renderer. The device texture is made when a view first
 * asks for it, or at once when a PNG is decoded for a software view, and it belongs to that one
 * view. Asking for another view brings the pixels back to memory before the old texture is
 * destroyed. Alpha and opacity queries go through Reading, which hides which home is in use and
 * locks the texture when needed. No Reading may be alive when the device texture is dropped.
 */
#include "engine/renderer/Texture2D.h"

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>

namespace qe {

namespace {

// Bytes B, G, R, A in memory load as the word A<<24 | R<<16 | G<<8 | B only on a little-endian
// machine. The alpha tests below, which shift by 24, rely on the same order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "PNG rows decoded as BGRA bytes are ARGB8888 words");

// The renderer lists its fastest formats first; the software blitters are
// much quicker when texture and target share a format.
Uint32 preferredFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_RGBA32;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        Uint32 f = info.texture_formats[i];
        // FOURCC formats (YUV and the like) are ruled out first, because their codes do not carry
        // the bit fields that the other two macros read.
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BYTESPERPIXEL(f) == 4 && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
    }
    return SDL_PIXELFORMAT_RGBA32;
}

// A software renderer keeps a streaming texture in a surface of its own and
// locking hands out that surface's pixels: such a texture can hold the
// picture's only copy, in the format the direct copies read.
bool holdsPixels(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
           preferredFormat(renderer) == SDL_PIXELFORMAT_ARGB8888;
}

// A streaming ARGB8888 texture whose lock gives the same memory each time,
// or null. SDL only promises that a lock gives memory to write, so a
// renderer that hands out a fresh buffer is not trusted with the pixels.
SDL_Texture* makeHoldingTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) return nullptr;
    void* first = nullptr;
    void* again = nullptr;
    int firstPitch = 0, againPitch = 0;
    bool locked = SDL_LockTexture(texture, nullptr, &first, &firstPitch) == 0;
    if (locked) SDL_UnlockTexture(texture);
    locked = locked && SDL_LockTexture(texture, nullptr, &again, &againPitch) == 0;
    if (locked) SDL_UnlockTexture(texture);
    // The pitch must be a whole number of 4-byte words because Reading divides it by 4 and steps
    // through rows in words. It may exceed width * 4, so rows can have padding at the end.
    if (!locked || first != again || firstPitch != againPitch || firstPitch < width * 4 || firstPitch % 4 != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Writes a holding texture's rows with `fill(rows, pitch in bytes)`; when
// that fails the texture is destroyed and false returned.
template <typename Fill>
bool fillHoldingTexture(SDL_Texture* texture, Fill fill) {
    void* rows = nullptr;
    int pitch = 0;
    bool filled = SDL_LockTexture(texture, nullptr, &rows, &pitch) == 0;
    filled = filled && fill(static_cast<uint8_t*>(rows), pitch);
    // `rows` stays null when the lock fails, so the unlock only follows a lock that succeeded. It
    // also runs when `fill` fails, before the texture is destroyed.
    if (rows) SDL_UnlockTexture(texture);
    if (!filled) SDL_DestroyTexture(texture);
    return filled;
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

Texture2D* Texture2D::createWithPNG(const uint8_t* data, size_t size, const std::string& name, RenderView* view) {
    PngDecoder decoder(data, size, name);
    if (!decoder.readHeader()) return nullptr;
    const int width = decoder.getWidth(), height = decoder.getHeight();
    SDL_Renderer* renderer = view ? view->getSDLRenderer() : nullptr;
    // Without a holding texture the decode falls through to the RGBA path below. Once decoding
    // into one has started, a failure ends the load, and fillHoldingTexture has already destroyed
    // the texture.
    if (SDL_Texture* device = holdsPixels(renderer) ? makeHoldingTexture(renderer, width, height) : nullptr) {
        if (!fillHoldingTexture(device, [&](uint8_t* rows, int pitch) {
                return decoder.decode(rows, static_cast<size_t>(pitch), PngDecoder::Order::BGRA);
            }))
            return nullptr;
        auto* texture = new Texture2D();
        texture->_width = width;
        texture->_height = height;
        // `_pixels` stays empty here: the device texture has the only copy, which the `true`
        // records.
        texture->adoptDeviceTexture(device, view, true);
        return createWith(texture, true);
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!decoder.decode(rgba.data(), static_cast<size_t>(width) * 4, PngDecoder::Order::RGBA)) return nullptr;
    return createWithData(std::move(rgba), width, height);
}

Texture2D::~Texture2D() { dropDeviceTexture(); }

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->getData().empty()) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

// Takes exactly 4 bytes per pixel, so a 2x3 picture needs 24. Rejected input leaves the current
// picture untouched.
bool Texture2D::initWithData(std::vector<uint8_t> rgba, int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || rgba.size() != static_cast<size_t>(pixelsWide) * pixelsHigh * 4)
        return false;
    // Dropped without taking the pixels back, since they are about to be replaced. The cached
    // opacity answers go too, as they describe the old picture.
    dropDeviceTexture();
    _pixels = std::move(rgba);
    _opaqueRects.clear();
    _width = pixelsWide;
    _height = pixelsHigh;
    return true;
}

// In memory the words are RGBA bytes, on the device ARGB8888, so red and blue trade places between
// the two. Alpha is the top byte in both, which is why callers can test it without knowing the
// source. words() is null when there is nothing to read.
Texture2D::Reading::Reading(const Texture2D* texture) : _texture(texture) {
    if (!texture->_devicePixels) {
        if (texture->_pixels.empty()) return;
        _words = reinterpret_cast<const PixelWord*>(texture->_pixels.data());
        _pitch = texture->_width;
        return;
    }
    // Readings may nest: the first one locks and later ones share its pointer and pitch. The count
    // rises even if the lock fails, so the destructor's decrement always matches.
    if (texture->_readings++ == 0) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture->_sdlTexture, nullptr, &pixels, &pitch) == 0) {
            texture->_lockedWords = static_cast<const PixelWord*>(pixels);
            texture->_lockedPitch = pitch / 4;
        } else {
            logDebug("texture %dx%d: cannot be read: %s", texture->_width, texture->_height, SDL_GetError());
        }
    }
    _words = texture->_lockedWords;
    _pitch = texture->_lockedPitch;
}

Texture2D::Reading::~Reading() {
    const Texture2D* t = _texture;
    if (!t->_devicePixels || --t->_readings > 0) return;
    if (t->_lockedWords) SDL_UnlockTexture(t->_sdlTexture);
    t->_lockedWords = nullptr;
    t->_lockedPitch = 0;
}

uint8_t Texture2D::getAlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    Reading reading(this);
    if (!reading.words()) return 0;
    return static_cast<uint8_t>(reading.words()[static_cast<size_t>(y) * reading.pitch() + x] >> 24);
}

bool Texture2D::isOpaque(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > _width || y + h > _height) return false;
    constexpr int kBits = 16;  // pictures stay below 65536 pixels a side
    // Packs the rectangle into four 16-bit fields: x=1, y=2, w=3, h=4 gives 0x0001000200030004.
    uint64_t key = (uint64_t(uint16_t(x)) << (3 * kBits)) | (uint64_t(uint16_t(y)) << (2 * kBits)) |
                   (uint64_t(uint16_t(w)) << kBits) | uint64_t(uint16_t(h));
    auto found = _opaqueRects.find(key);
    if (found != _opaqueRects.end()) return found->second;
    Reading reading(this);
    // A failed read is not cached, so a later call can try again.
    if (!reading.words()) return false;
    bool opaque = true;
    for (int row = y; row < y + h && opaque; ++row) {
        const PixelWord* p = reading.words() + static_cast<size_t>(row) * reading.pitch() + x;
        for (int i = 0; i < w; ++i) opaque = opaque && p[i] >> 24 == 255u;
    }
    _opaqueRects.emplace(key, opaque);
    return opaque;
}

// Pixels to points: 200 pixels at a content scale of 2 are 100 points.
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
    // A width of 1024 gives a pitch of 4096 and bands of 64 rows; a height of 100 then goes up as
    // 64 and 36 rows. The minimum of 1 keeps the loop advancing when a single row is larger than
    // the band.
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

// The pixels move into a holding texture of the view's software renderer;
// null (the pixels staying here) when it cannot take them.
SDL_Texture* Texture2D::makeDevicePixels(RenderView* view) {
    SDL_Texture* texture = makeHoldingTexture(view->getSDLRenderer(), _width, _height);
    if (!texture || !fillHoldingTexture(texture, [this](uint8_t* rows, int pitch) {
            return SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_RGBA32, _pixels.data(), _width * 4,
                                     SDL_PIXELFORMAT_ARGB8888, rows, pitch) == 0;
        }))
        return nullptr;
    // Swapping with an empty vector frees the memory, which clear() would not do. It happens only
    // after the conversion succeeded, so a failure leaves `_pixels` whole for the static path.
    std::vector<uint8_t>().swap(_pixels);
    adoptDeviceTexture(texture, view, true);
    return texture;
}

// Takes ownership of the texture. It overwrites `_sdlTexture` without destroying it, so any
// earlier one must already be dropped.
void Texture2D::adoptDeviceTexture(SDL_Texture* texture, RenderView* view, bool holdingPixels) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _sdlTexture = texture;
    _devicePixels = holdingPixels;
    setRetained(_deviceView, view);
}

SDL_Texture* Texture2D::getSDLTexture(RenderView* view) {
    if (_sdlTexture && view == _deviceView) return _sdlTexture;
    // The texture belongs to another view, or there is none yet. A null view also ends up here, so
    // passing null releases the device texture and returns null.
    releaseDeviceTexture();
    if (!view || _pixels.empty()) return nullptr;
    SDL_Renderer* renderer = view->getSDLRenderer();
    if (holdsPixels(renderer))
        if (SDL_Texture* texture = makeDevicePixels(view)) return texture;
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
    // A static texture is not read back, so `_pixels` stays as the master copy.
    adoptDeviceTexture(texture, view, false);
    return _sdlTexture;
}

// Back into RGBA bytes of our own, before the device texture goes.
bool Texture2D::takePixelsBack() {
    if (!_devicePixels) return true;
    std::vector<uint8_t> rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    bool taken = false;
    {
        // The inner scope ends the Reading, and with it the lock, before the caller drops the
        // texture, which asserts that no reading is open.
        Reading reading(this);
        taken = reading.words() &&
                SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_ARGB8888, reading.words(), reading.pitch() * 4,
                                  SDL_PIXELFORMAT_RGBA32, rgba.data(), _width * 4) == 0;
    }
    if (!taken) {
        logDebug("texture %dx%d: its pixels cannot be taken back: %s", _width, _height, SDL_GetError());
        return false;
    }
    _pixels = std::move(rgba);
    return true;
}

void Texture2D::releaseDeviceTexture() {
    takePixelsBack();
    dropDeviceTexture();
}

void Texture2D::dropDeviceTexture() {
    assert(_readings == 0 && "the device texture goes while its pixels are read");
    // The texture goes before the hold on its view is released, because destroying an SDL renderer
    // also frees its textures.
    if (_sdlTexture) SDL_DestroyTexture(_sdlTexture);
    _sdlTexture = nullptr;
    _devicePixels = false;
    releaseAndNull(_deviceView);
}

} // namespace qe
