#include "engine/renderer/SoftwareCopy.h"

#include <algorithm>

// The row loops are written for the compiler to vectorise (this file is
// built with -O3); on x86-64 Linux they get an AVX2 clone picked at load time.
#if defined(__x86_64__) && defined(__linux__) && !defined(__ANDROID__) && defined(__GNUC__)
#define QE_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define QE_ROW_KERNEL
#endif

namespace qe {

namespace {

// Source stretch steps are 16.16 fixed point, as SDL's.
constexpr int kStepShift = 16;

// SDL's blend for unscaled ARGB copies, a source alpha of 0 keeping the pixel
// and 255 replacing it. SDL blends them with its MMX code on x86 and with its
// portable C code elsewhere (ARM64), whose roundings differ: the shortcut
// must give the pixels SDL would give on the same processor.
#if defined(__x86_64__) || defined(__i386__)
// Each channel c*a/256 + d*(255-a)/256; alpha a*255/256 + d*(255-a)/256.
inline uint32_t blendFixedPoint(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24, na = 255u - a;
    uint32_t rb = ((((s & 0xff00ffu) * a) >> 8) & 0xff00ffu) + ((((d & 0xff00ffu) * na) >> 8) & 0xff00ffu);
    uint32_t g = ((((s >> 8) & 0xffu) * a) >> 8) + ((((d >> 8) & 0xffu) * na) >> 8);
    uint32_t alpha = ((a * 255u) >> 8) + (((d >> 24) * na) >> 8);
    uint32_t mixed = rb | (g << 8) | (alpha << 24);
    uint32_t out = a == 255u ? s : mixed;
    return a == 0u ? d : out;
}
#else
// Each channel d + (c - d)*a/256, red and blue side by side in one word
// (their wrap-around included); alpha a + d*(255-a)/256.
inline uint32_t blendFixedPoint(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    uint32_t rb = ((d & 0xff00ffu) + ((((s & 0xff00ffu) - (d & 0xff00ffu)) * a) >> 8)) & 0xff00ffu;
    uint32_t g = ((d & 0xff00u) + ((((s & 0xff00u) - (d & 0xff00u)) * a) >> 8)) & 0xff00u;
    uint32_t alpha = a + (((d >> 24) * (a ^ 0xffu)) >> 8);
    uint32_t mixed = rb | g | (alpha << 24);
    uint32_t out = a == 255u ? s : mixed;
    return a == 0u ? d : out;
}
#endif

// Pictures are mostly wholly clear or wholly opaque (sky above hills, tile
// bodies inside an antialiased rim): chunks of those skip the blend, which
// leaves such pixels as they are or copies them in both of SDL's blends.
constexpr int kChunkPixels = 16;

enum class Chunk { CLEAR, OPAQUE, MIXED };

inline Chunk classify(const PixelWord* argb) {
    uint32_t any = 0, all = ~0u;
    for (int k = 0; k < kChunkPixels; ++k) {
        any |= argb[k];
        all &= argb[k];
    }
    if (any >> 24 == 0u) return Chunk::CLEAR;
    return all >> 24 == 255u ? Chunk::OPAQUE : Chunk::MIXED;
}


// SDL's blend for stretched copies inside the surface: the source
// premultiplied, then c + d*(255-a)/255 per channel, divisions truncated.
inline uint32_t blendExact(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24, na = 255u - a;
    uint32_t r = ((s >> 16) & 0xffu) * a / 255u + na * ((d >> 16) & 0xffu) / 255u;
    uint32_t g = ((s >> 8) & 0xffu) * a / 255u + na * ((d >> 8) & 0xffu) / 255u;
    uint32_t b = (s & 0xffu) * a / 255u + na * (d & 0xffu) / 255u;
    uint32_t alpha = a + na * (d >> 24) / 255u;
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

// One row blended with `Blend`, in chunks: wholly clear chunks are skipped
// and wholly opaque ones copied. Inlined into each kernel below, so every
// target clone vectorises it for its own instruction set.
template <uint32_t (*Blend)(uint32_t, uint32_t)>
__attribute__((always_inline)) inline void blendRowWith(uint32_t* __restrict dst, const PixelWord* __restrict argb,
                                                        int n) {
    int i = 0;
    for (; i + kChunkPixels <= n; i += kChunkPixels) {
        Chunk chunk = classify(argb + i);
        if (chunk == Chunk::CLEAR) continue;
        if (chunk == Chunk::OPAQUE) {
            for (int k = 0; k < kChunkPixels; ++k) dst[i + k] = argb[i + k];
            continue;
        }
        for (int k = 0; k < kChunkPixels; ++k) dst[i + k] = Blend(argb[i + k], dst[i + k]);
    }
    for (; i < n; ++i) dst[i] = Blend(argb[i], dst[i]);
}

QE_ROW_KERNEL void blendRowFixedPoint(uint32_t* __restrict dst, const PixelWord* __restrict argb, int n) {
    blendRowWith<blendFixedPoint>(dst, argb, n);
}

QE_ROW_KERNEL void blendRowExact(uint32_t* __restrict dst, const PixelWord* __restrict argb, int n) {
    blendRowWith<blendExact>(dst, argb, n);
}

QE_ROW_KERNEL void copyRow(uint32_t* __restrict dst, const PixelWord* __restrict argb, int n) {
    for (int i = 0; i < n; ++i) dst[i] = argb[i];
}

// `premultiplied` is the fill colour as ARGB with its channels already times alpha / 255.
QE_ROW_KERNEL void blendFillRow(uint32_t* __restrict dst, uint32_t premultiplied, int n) {
    uint32_t a = premultiplied >> 24, na = 255u - a;
    uint32_t r = (premultiplied >> 16) & 0xffu, g = (premultiplied >> 8) & 0xffu, b = premultiplied & 0xffu;
    for (int i = 0; i < n; ++i) {
        uint32_t d = dst[i];
        uint32_t dr = r + na * ((d >> 16) & 0xffu) / 255u;
        uint32_t dg = g + na * ((d >> 8) & 0xffu) / 255u;
        uint32_t db = b + na * (d & 0xffu) / 255u;
        uint32_t da = a + na * (d >> 24) / 255u;
        dst[i] = (da << 24) | (dr << 16) | (dg << 8) | db;
    }
}

using RowKernel = void (*)(uint32_t*, const PixelWord*, int);

bool stretched(const SoftwareCopy& copy) {
    return copy.source.w != copy.destination.w || copy.source.h != copy.destination.h;
}

// SDL blends a stretched copy that sticks out of the surface in two steps:
// a plain stretch into a surface of the destination's size, then an
// unscaled blend of that; one inside the surface in one exact step.
RowKernel kernelFor(const SoftwareCopy& copy, const SurfacePixels& target) {
    if (copy.blend == CopyBlend::REPLACE || copy.sourceOpaque) return copyRow;
    if (stretched(copy) && target.bounds().contains(copy.destination)) return blendRowExact;
    return blendRowFixedPoint;
}

// Source offset of destination pixel `i` of a stretch: SDL steps from half a step in.
inline int stretchedOffset(uint32_t step, int i) {
    return static_cast<int>((step / 2u + static_cast<uint64_t>(i) * step) >> kStepShift);
}

uint32_t stretchStep(int sourceLength, int destinationLength) {
    return static_cast<uint32_t>((static_cast<uint64_t>(sourceLength) << kStepShift) /
                                 static_cast<uint64_t>(destinationLength));
}

// Doubling (half-size pictures at a content scale of 2) repeats each source pixel.
constexpr uint32_t kDoublingStep = 1u << (kStepShift - 1);

// The source column of each destination column, unless doubling.
void prepareStretch(CopyScratch& scratch, int sourceX, int firstColumn, int n, uint32_t step) {
    scratch.row.resize(static_cast<size_t>(n) + 1);
    if (step == kDoublingStep) return;
    scratch.columns.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        scratch.columns[static_cast<size_t>(i)] = sourceX + stretchedOffset(step, firstColumn + i);
}

QE_ROW_KERNEL void doubleRow(uint32_t* __restrict out, const PixelWord* __restrict row, int pairs) {
    for (int j = 0; j < pairs; ++j) {
        uint32_t p = row[j];
        out[2 * j] = p;
        out[2 * j + 1] = p;
    }
}

QE_ROW_KERNEL void gatherRow(uint32_t* __restrict out, const PixelWord* __restrict row, const int* __restrict columns,
                             int n) {
    for (int i = 0; i < n; ++i) out[i] = row[columns[i]];
}

// Fills scratch.row with the n source pixels from destination column
// `firstColumn` on (counted from the destination's left edge).
void stretchRow(CopyScratch& scratch, const PixelWord* sourceRow, int sourceX, int firstColumn, int n, uint32_t step) {
    uint32_t* out = scratch.row.data();
    if (step != kDoublingStep) {
        gatherRow(out, sourceRow, scratch.columns.data(), n);
        return;
    }
    // An odd first column starts halfway through a pair.
    const PixelWord* from = sourceRow + sourceX + firstColumn / 2;
    int skip = firstColumn % 2;
    if (skip) *out = *from++;
    doubleRow(out + skip, from, (n - skip + 1) / 2);
}

} // namespace

PixelRect PixelRect::intersection(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool canCopyLikeSDL(const SoftwareCopy& copy, const PixelRect& clip, const SurfacePixels& target) {
    if (copy.source.empty() || copy.destination.empty()) return false;
    if (!stretched(copy) || !target.bounds().contains(copy.destination)) return true;
    return clip.contains(copy.destination);
}

void drawSoftwareCopy(const SoftwareCopy& copy, const TexturePixels& texture, const PixelRect& clip,
                      const SurfacePixels& target, CopyScratch& scratch) {
    const PixelRect& src = copy.source;
    const PixelRect& dst = copy.destination;
    PixelRect visible = dst.intersection(clip).intersection(target.bounds());
    if (visible.empty()) return;
    RowKernel kernel = kernelFor(copy, target);
    uint32_t stepX = stretchStep(src.w, dst.w), stepY = stretchStep(src.h, dst.h);
    bool stretchedRows = src.w != dst.w;
    int firstColumn = visible.x - dst.x;
    if (stretchedRows) prepareStretch(scratch, src.x, firstColumn, visible.w, stepX);
    int stretchedRow = -1;  // source row now in scratch.row
    for (int y = visible.y; y < visible.bottom(); ++y) {
        int sy = src.y + stretchedOffset(stepY, y - dst.y);
        const PixelWord* sourceRow = texture.argb + static_cast<size_t>(sy) * static_cast<size_t>(texture.pitch);
        uint32_t* out = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch) + visible.x;
        if (!stretchedRows) {
            kernel(out, sourceRow + src.x + firstColumn, visible.w);
            continue;
        }
        if (sy != stretchedRow) {
            stretchRow(scratch, sourceRow, src.x, firstColumn, visible.w, stepX);
            stretchedRow = sy;
        }
        kernel(out, scratch.row.data(), visible.w);
    }
}

void drawSoftwareFill(const SoftwareFill& fill, const PixelRect& clip, const SurfacePixels& target) {
    PixelRect visible = fill.destination.intersection(clip).intersection(target.bounds());
    if (visible.empty()) return;
    uint32_t a = fill.a;
    uint32_t premultiplied = (a << 24) | (fill.r * a / 255u << 16) | (fill.g * a / 255u << 8) | fill.b * a / 255u;
    for (int y = visible.y; y < visible.bottom(); ++y)
        blendFillRow(target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch) + visible.x,
                     premultiplied, visible.w);
}

} // namespace qe
