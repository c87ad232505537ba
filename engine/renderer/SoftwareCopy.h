#pragma once
// Texture rectangles copied and colours blended straight into a 32-bit ARGB
// software surface, with the pixels SDL 2.26's software renderer gives for
// the same copy of an ARGB8888 texture (its nearest-pixel stretch, its
// fixed-point blend (>> 8) for copies of the source size and for stretched
// copies that stick out of the surface, its exact blend (/ 255) for
// stretched copies inside it) or the same blended fill. The renderer takes
// this shortcut for plain quads on offscreen views.

#include <cstdint>
#include <vector>

namespace qe {

// A pixel rectangle, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    PixelRect intersection(const PixelRect& o) const;
};

// The surface drawn on: ARGB8888 words, `pitch` words per row. Not owned.
struct SurfacePixels {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;

    PixelRect bounds() const { return PixelRect{0, 0, width, height}; }
};

// A pixel's four bytes read as one word; may alias the byte buffer.
typedef uint32_t __attribute__((__may_alias__)) PixelWord;

// An ARGB8888 texture's straight-alpha pixels, `pitch` words per row. Not owned.
struct TexturePixels {
    const PixelWord* argb = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

enum class CopyBlend {
    ALPHA,    // SDL_BLENDMODE_BLEND
    REPLACE,  // SDL_BLENDMODE_NONE
};

struct SoftwareCopy {
    PixelRect source;       // texture pixels, inside the texture
    PixelRect destination;  // surface pixels before clipping; may stick out
    CopyBlend blend = CopyBlend::ALPHA;
    // Every source pixel has alpha 255: blending then is a plain copy.
    bool sourceOpaque = false;
};

// Room reused from copy to copy.
struct CopyScratch {
    std::vector<uint32_t> row;     // one stretched source row
    std::vector<int> columns;      // source column of each destination column
};

// False where SDL's result depends on more than the rectangles: a stretched
// copy inside the surface that the clip cuts (SDL then shifts the source
// by its own rounding). Such copies must go through SDL.
bool canCopyLikeSDL(const SoftwareCopy& copy, const PixelRect& clip, const SurfacePixels& target);
// Draws the copy inside the clip.
void drawSoftwareCopy(const SoftwareCopy& copy, const TexturePixels& texture, const PixelRect& clip,
                      const SurfacePixels& target, CopyScratch& scratch);

// A colour blended over a rectangle as SDL's blended fill does: the colour
// premultiplied, then c + d*(255-a)/255 per channel, divisions truncated.
struct SoftwareFill {
    PixelRect destination;  // surface pixels before clipping
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

void drawSoftwareFill(const SoftwareFill& fill, const PixelRect& clip, const SurfacePixels& target);

} // namespace qe
