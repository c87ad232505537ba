#include "engine/renderer/Renderer.h"

#include "engine/math/StableMath.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/SoftwareCopy.h"
#include "engine/renderer/Texture2D.h"

#include <SDL.h>

#include <cassert>
#include <cmath>
#include <optional>
#include <vector>

namespace qe {

namespace {

static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as SDL_Color");
static_assert(sizeof(V2F_C4B_T2F) == 20, "vertices must stay packed for the interleaved strides");

// Room for a busy level without regrowing during the first frames.
constexpr size_t kInitialQuadCapacity = 8192;
// A rotated quad counts as a rectangle when its corner is off by less than
// this share of its edge lengths (float error of the node transforms).
constexpr float kRectangleTolerance = 1e-3f;
constexpr float kRadiansToDegrees = static_cast<float>(180.0 / M_PI);
constexpr int kNoClip = -1;
// Adding then subtracting 1.5 * 2^17 rounds a float to the nearest 1/64
// (the spacing of floats at that magnitude), for |x| well below 2^16.
constexpr float kSnapToSixtyFourths = 196608.f;

// How a command reaches SDL.
enum class Path : uint8_t {
    // Triangles in one SDL_RenderGeometryRaw call. The software renderer
    // turns axis-aligned quads (two triangles sharing a diagonal, flipped
    // or not) into copies; anything else goes through its rasteriser.
    GEOMETRY,
    // One rotated (or atlas-rotated), evenly coloured textured rectangle as
    // SDL_RenderCopyExF: several times faster than rasterising its triangles.
    ROTATED_COPY,
};

struct Command {
    Texture2D* texture;  // not owned; alive until render()
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndex;  // unused while quadsOnly
    uint32_t indexCount;
    int clip;
    BlendMode blend;
    Path path;
    // Only quads so far: the indices are the shared quad pattern, not stored.
    bool quadsOnly;
};

SDL_BlendMode toSDL(BlendMode blend) {
    switch (blend) {
    case BlendMode::ALPHA: return SDL_BLENDMODE_BLEND;
    case BlendMode::ADDITIVE: return SDL_BLENDMODE_ADD;
    case BlendMode::NONE: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// True when the corners lie on two x and two y values (upright or turned a quarter).
bool isAxisAlignedRectangle(const V2F_C4B_T2F_Quad& q) {
    const Vec2 &bl = q.bl.position, &br = q.br.position, &tl = q.tl.position, &tr = q.tr.position;
    return (bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x) ||
           (bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y);
}

bool sameColor(const V2F_C4B_T2F_Quad& q) {
    return q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color;
}

// True when the quad is an axis-aligned rectangle whose texture runs along
// the screen axes (plain or mirrored). SDL 2.26 copies such quads directly,
// but transposes quads whose texture is turned a quarter (rotated atlas
// frames), so those must not take this path.
bool isAxisAlignedCopy(const V2F_C4B_T2F_Quad& q) {
    const Vec2 &bl = q.bl.position, &br = q.br.position, &tl = q.tl.position, &tr = q.tr.position;
    const Tex2F &tbl = q.bl.texCoord, &tbr = q.br.texCoord, &ttl = q.tl.texCoord, &ttr = q.tr.texCoord;
    if (bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x)
        return tbl.v == tbr.v && ttl.v == ttr.v && tbl.u == ttl.u && tbr.u == ttr.u;
    if (bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y)
        return tbl.u == tbr.u && ttl.u == ttr.u && tbl.v == ttl.v && tbr.v == ttr.v;
    return false;
}

// True when the corners form a rectangle (any rotation).
bool isRectangle(const V2F_C4B_T2F_Quad& q) {
    Vec2 e1 = q.br.position - q.bl.position;
    Vec2 e2 = q.tl.position - q.bl.position;
    float l1 = e1.length(), l2 = e2.length();
    if (l1 <= 0.f || l2 <= 0.f) return false;
    Vec2 corner = q.bl.position + e1 + e2 - q.tr.position;
    float tolerance = kRectangleTolerance * (l1 + l2);
    return corner.length() <= tolerance && std::fabs(e1.dot(e2)) <= tolerance * (l1 + l2);
}

// True when the texture coordinates sit on the corners of a box with
// opposite quad corners on opposite box corners (plain, flipped or
// rotated-in-atlas frames all qualify).
bool texCoordsFormBox(const V2F_C4B_T2F_Quad& q) {
    const Tex2F &bl = q.bl.texCoord, &br = q.br.texCoord, &tl = q.tl.texCoord, &tr = q.tr.texCoord;
    bool diagonalsOpposite = bl.u != tr.u && bl.v != tr.v && br.u != tl.u && br.v != tl.v;
    bool shareEdges = (bl.u == br.u && tl.u == tr.u && bl.v == tl.v && br.v == tr.v) ||
                      (bl.v == br.v && tl.v == tr.v && bl.u == tl.u && br.u == tr.u);
    return diagonalsOpposite && shareEdges;
}

Path choosePath(Texture2D* texture, const V2F_C4B_T2F_Quad& q) {
    if (!texture || isAxisAlignedCopy(q)) return Path::GEOMETRY;
    if (sameColor(q) && texCoordsFormBox(q) && isRectangle(q)) return Path::ROTATED_COPY;
    return Path::GEOMETRY;
}

// How one quad of a quads-only command is drawn.
enum class Route : uint8_t {
    SDL,
    DIRECT,  // straight into the offscreen surface
    CULLED,  // nothing of it can show
};

// What a command may draw straight into the surface.
enum class DirectKind : uint8_t { NOTHING, COPIES, FILLS };

// A quad drawn straight into the surface: a texture copy or a colour fill.
struct DirectDraw {
    bool isFill = false;
    SoftwareCopy copy;
    SoftwareFill fill;
};

const Color4B kUntinted{255, 255, 255, 255};

bool sameColor(const V2F_C4B_T2F* q) {
    return q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
}

// An axis-aligned rectangle with bl left of br and tl above bl (in pixels, y down).
bool isUpright(const V2F_C4B_T2F* q) {
    const Vec2 &bl = q[0].position, &br = q[1].position, &tl = q[2].position, &tr = q[3].position;
    return bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x && bl.x < br.x && tl.y < bl.y;
}

// True for the quads SDL's software renderer turns into a plain copy: upright,
// with their texture upright and inside the picture, untinted and opaque.
bool isPlainCopy(const V2F_C4B_T2F* q) {
    const Tex2F &bl = q[0].texCoord, &br = q[1].texCoord, &tl = q[2].texCoord, &tr = q[3].texCoord;
    bool textureUpright =
        bl.v == br.v && tl.v == tr.v && bl.u == tl.u && br.u == tr.u && bl.u < br.u && tl.v < bl.v;
    bool insidePicture = bl.u >= 0.f && br.u <= 1.f && tl.v >= 0.f && bl.v <= 1.f;
    return q[0].color == kUntinted && sameColor(q) && isUpright(q) && textureUpright && insidePicture;
}

// True for the untextured quads SDL turns into a fill.
bool isPlainFill(const V2F_C4B_T2F* q) { return sameColor(q) && isUpright(q); }

// SDL 2.26's rectangle for an upright quad in frame pixels: the corner
// position truncated toward zero, width and height truncated on their own.
PixelRect truncatedRect(const V2F_C4B_T2F* q) {
    const Vec2 &bl = q[0].position, &tr = q[3].position;
    return PixelRect{static_cast<int>(bl.x), static_cast<int>(tr.y), static_cast<int>(tr.x - bl.x),
                     static_cast<int>(bl.y - tr.y)};
}

// SDL's source extent of a quad, (int)(end * size - start). Debian's ARM64
// build of SDL fuses the multiply and the subtraction into one rounding
// (fmsub), which truncates to one less when the product falls just short of
// a whole number: the shortcut rounds as the SDL of its processor does.
int sdlExtent(float end, float size, int start) {
#if defined(__aarch64__)
    return static_cast<int>(std::fma(end, size, -static_cast<float>(start)));
#else
    return static_cast<int>(end * size - static_cast<float>(start));
#endif
}

// The copy SDL makes of a plain quad: texture coordinates times the texture
// size, truncated. A quad less than a pixel wide or high gets an empty
// destination (SDL draws none of it).
SoftwareCopy plainCopyOf(const V2F_C4B_T2F* q, int textureWidth, int textureHeight) {
    const Tex2F &bl = q[0].texCoord, &tr = q[3].texCoord;
    float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    int sx = static_cast<int>(bl.u * tw), sy = static_cast<int>(tr.v * th);
    SoftwareCopy copy;
    copy.source = PixelRect{sx, sy, sdlExtent(tr.u, tw, sx), sdlExtent(bl.v, th, sy)};
    copy.destination = truncatedRect(q);
    return copy;
}

// The fill SDL makes of a plain untextured quad: at least a pixel each way.
SoftwareFill plainFillOf(const V2F_C4B_T2F* q) {
    SoftwareFill fill;
    fill.destination = truncatedRect(q);
    fill.destination.w = std::max(1, fill.destination.w);
    fill.destination.h = std::max(1, fill.destination.h);
    const Color4B& c = q[0].color;
    fill.r = c.r;
    fill.g = c.g;
    fill.b = c.b;
    fill.a = c.a;
    return fill;
}

// False when the quad's bounds in pixels miss the area (edges touching
// count as missing, as for SDL's own culling of copies).
bool boundsMeet(const V2F_C4B_T2F* q, const PixelRect& area) {
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].position.x);
        x1 = std::max(x1, q[i].position.x);
        y0 = std::min(y0, q[i].position.y);
        y1 = std::max(y1, q[i].position.y);
    }
    return x1 > x0 && y1 > y0 && x1 > static_cast<float>(area.x) && x0 < static_cast<float>(area.right()) &&
           y1 > static_cast<float>(area.y) && y0 < static_cast<float>(area.bottom());
}

SDL_Rect toPixelClip(const Rect& world, float scaleX, float scaleY, float frameHeight) {
    int x0 = static_cast<int>(std::lround(world.getMinX() * scaleX));
    int x1 = static_cast<int>(std::lround(world.getMaxX() * scaleX));
    int y0 = static_cast<int>(std::lround(frameHeight - world.getMaxY() * scaleY));
    int y1 = static_cast<int>(std::lround(frameHeight - world.getMinY() * scaleY));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

struct Renderer::Impl {
    // World points while the list is built; frame pixels once render() converted them.
    std::vector<V2F_C4B_T2F> vertices;
    bool verticesInPixels = false;
    std::vector<int> indices;  // relative to their command's first vertex
    // 0 1 2 1 3 2, then the same for each following quad: the indices of any
    // quads-only command, since its indices start from its first vertex.
    std::vector<int> quadPattern;
    std::vector<Command> commands;
    // First vertex of each axis-aligned quad, whose edges go to whole pixels.
    std::vector<uint32_t> pixelSnapped;
    std::vector<Rect> clips;  // already intersected with their enclosing clip
    std::vector<int> clipStack;
    Color4B clearColor{0, 0, 0, 255};
    Stats building;
    Stats last;
    bool directCopies = true;

    // State of one render() call.
    struct Pass {
        SDL_Renderer* sdl = nullptr;
        SurfacePixels surface;  // no pixels: every quad goes through SDL
        PixelRect clip;         // the current command's, in frame pixels
        bool sdlQueued = false; // SDL holds commands not yet run on the surface
        Stats stats;
    };
    CopyScratch copyScratch;

    Impl() {
        vertices.reserve(kInitialQuadCapacity * 4);
        growQuadPattern(kInitialQuadCapacity * 6);
        commands.reserve(kInitialQuadCapacity / 8);
    }

    int currentClip() const { return clipStack.empty() ? kNoClip : clipStack.back(); }

    Command& openCommand(Texture2D* texture, BlendMode blend, Path path) {
        int clip = currentClip();
        if (path == Path::GEOMETRY && !commands.empty()) {
            Command& back = commands.back();
            if (back.path == Path::GEOMETRY && back.texture == texture && back.blend == blend && back.clip == clip)
                return back;
        }
        commands.push_back(Command{texture, static_cast<uint32_t>(vertices.size()), 0,
                                   static_cast<uint32_t>(indices.size()), 0, clip, blend, path, true});
        return commands.back();
    }

    void growQuadPattern(size_t indexCount) {
        while (quadPattern.size() < indexCount) {
            int base = static_cast<int>(quadPattern.size() / 6 * 4);
            // bl br tl, br tr tl: the shared diagonal SDL's quad detection expects.
            for (int k : {0, 1, 2, 1, 3, 2}) quadPattern.push_back(base + k);
        }
    }

    // Stores the pattern indices of a quads-only command (the last one) so
    // that triangles can follow them.
    void storeQuadIndices(Command& cmd) {
        cmd.firstIndex = static_cast<uint32_t>(indices.size());
        indices.insert(indices.end(), quadPattern.begin(), quadPattern.begin() + cmd.indexCount);
        cmd.quadsOnly = false;
    }

    void addQuad(Texture2D* texture, const V2F_C4B_T2F_Quad& q, BlendMode blend) {
        Path path = choosePath(texture, q);
        Command& cmd = openCommand(texture, blend, path);
        int base = static_cast<int>(cmd.vertexCount);
        size_t at = vertices.size();
        vertices.resize(at + 4);
        V2F_C4B_T2F* v = &vertices[at];
        v[0] = q.bl;
        v[1] = q.br;
        v[2] = q.tl;
        v[3] = q.tr;
        if (isAxisAlignedRectangle(q)) pixelSnapped.push_back(static_cast<uint32_t>(at));
        cmd.vertexCount += 4;
        if (path == Path::GEOMETRY) {
            if (!cmd.quadsOnly) {
                const int quadIndices[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
                indices.insert(indices.end(), quadIndices, quadIndices + 6);
            }
            cmd.indexCount += 6;
            if (cmd.quadsOnly && quadPattern.size() < cmd.indexCount) growQuadPattern(cmd.indexCount * 2);
        }
        ++building.quads;
        building.triangles += 2;
    }

    void render(RenderView* view);
    void toPixels(const RenderView* view);
    bool applyClip(SDL_Renderer* r, int clip, const RenderView* view, int& appliedClip) const;
    PixelRect pixelClip(int clip, const RenderView* view) const;
    bool directCopiesOn(const RenderView* view, SurfacePixels& surface) const;
    DirectKind directKind(const Command& cmd, SDL_Texture* sdlTexture, const Pass& pass) const;
    Route routeOf(const Command& cmd, size_t quad, DirectKind kind, const Pass& pass, DirectDraw& draw) const;
    bool firstQuadCoversFrame(RenderView* view, const Pass& pass) const;
    void drawQuads(Pass& pass, SDL_Texture* sdlTexture, const Command& cmd);
    void drawGeometry(SDL_Renderer* r, SDL_Texture* texture, const Command& cmd) const;
    void drawQuadRange(SDL_Renderer* r, SDL_Texture* texture, const Command& cmd, size_t firstQuad, size_t count) const;
    void drawRotatedCopy(SDL_Renderer* r, Texture2D* texture, SDL_Texture* sdlTexture, const Command& cmd) const;
};

void Renderer::Impl::toPixels(const RenderView* view) {
    if (verticesInPixels) return;
    // Snapped to 1/64 pixel: a 64-pixel sprite then spans exactly 64 pixels.
    // A width a hair short makes SDL's software renderer stretch the copy,
    // which is slower and blends differently.
    float sx = view->getScaleX(), sy = view->getScaleY(), h = view->getFrameSize().height;
    for (V2F_C4B_T2F& v : vertices) {
        v.position.x = (v.position.x * sx + kSnapToSixtyFourths) - kSnapToSixtyFourths;
        v.position.y = ((h - v.position.y * sy) + kSnapToSixtyFourths) - kSnapToSixtyFourths;
    }
    // Under a fractional scale SDL's software renderer truncates a copy's
    // corner and its size separately, which leaves a pixel column free
    // between abutting quads (tiles, nine-slice parts). Rounding each edge
    // to the pixel whose centre it passes makes neighbours share it, as a
    // GPU's coverage rule would.
    for (uint32_t first : pixelSnapped)
        for (uint32_t i = first; i < first + 4; ++i) {
            V2F_C4B_T2F& v = vertices[i];
            v.position.x = std::floor(v.position.x + 0.5f);
            v.position.y = std::floor(v.position.y + 0.5f);
        }
    verticesInPixels = true;
}

// Returns false when the clip is empty and the command draws nothing.
bool Renderer::Impl::applyClip(SDL_Renderer* r, int clip, const RenderView* view, int& appliedClip) const {
    if (clip == kNoClip) {
        if (appliedClip != kNoClip) SDL_RenderSetClipRect(r, nullptr);
        appliedClip = kNoClip;
        return true;
    }
    SDL_Rect rect = toPixelClip(clips[static_cast<size_t>(clip)], view->getScaleX(), view->getScaleY(),
                                view->getFrameSize().height);
    // SDL reads an empty clip rectangle as "no clipping".
    if (rect.w <= 0 || rect.h <= 0) return false;
    if (appliedClip != clip) SDL_RenderSetClipRect(r, &rect);
    appliedClip = clip;
    return true;
}

// Rotated copies drawn as triangles (see render()) are quads-only too.
void Renderer::Impl::drawGeometry(SDL_Renderer* r, SDL_Texture* texture, const Command& cmd) const {
    const V2F_C4B_T2F* first = &vertices[cmd.firstVertex];
    const int* idx = cmd.quadsOnly ? quadPattern.data() : &indices[cmd.firstIndex];
    int count = cmd.path == Path::ROTATED_COPY ? 6 : static_cast<int>(cmd.indexCount);
    constexpr int stride = static_cast<int>(sizeof(V2F_C4B_T2F));
    SDL_RenderGeometryRaw(r, texture, &first->position.x, stride, reinterpret_cast<const SDL_Color*>(&first->color),
                          stride, &first->texCoord.u, stride, static_cast<int>(cmd.vertexCount), idx, count,
                          sizeof(int));
}

// The quad's corners map onto SDL's copy: the corner holding the texture
// box's top-left is the destination's top-left before rotation; a mirrored
// winding becomes a vertical flip.
void Renderer::Impl::drawRotatedCopy(SDL_Renderer* r, Texture2D* texture, SDL_Texture* sdlTexture,
                                     const Command& cmd) const {
    const V2F_C4B_T2F* q = &vertices[cmd.firstVertex];
    float u0 = q[0].texCoord.u, u1 = u0, v0 = q[0].texCoord.v, v1 = v0;
    for (int i = 1; i < 4; ++i) {
        u0 = std::min(u0, q[i].texCoord.u);
        u1 = std::max(u1, q[i].texCoord.u);
        v0 = std::min(v0, q[i].texCoord.v);
        v1 = std::max(v1, q[i].texCoord.v);
    }
    Vec2 a, b, c;
    for (int i = 0; i < 4; ++i) {
        bool left = q[i].texCoord.u == u0, top = q[i].texCoord.v == v0;
        if (left && top) a = q[i].position;
        if (!left && top) b = q[i].position;
        if (left && !top) c = q[i].position;
    }
    Vec2 uAxis = b - a, vAxis = c - a;
    float w = uAxis.length(), h = vAxis.length();
    Vec2 centre = a + (uAxis + vAxis) * 0.5f;
    double angle = stableAtan2(uAxis.y, uAxis.x) * kRadiansToDegrees;
    SDL_RendererFlip flip = uAxis.cross(vAxis) < 0.f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    int sx0 = static_cast<int>(std::lround(u0 * tw)), sx1 = static_cast<int>(std::lround(u1 * tw));
    int sy0 = static_cast<int>(std::lround(v0 * th)), sy1 = static_cast<int>(std::lround(v1 * th));
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const Color4B& col = q[0].color;
    SDL_SetTextureColorMod(sdlTexture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(sdlTexture, col.a);
    SDL_RenderCopyExF(r, sdlTexture, &src, &dst, angle, nullptr, flip);
    // Geometry drawn later with this texture must not pick up the modulation.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
}

PixelRect Renderer::Impl::pixelClip(int clip, const RenderView* view) const {
    Size frame = view->getFrameSize();
    PixelRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
    if (clip == kNoClip) return whole;
    SDL_Rect r = toPixelClip(clips[static_cast<size_t>(clip)], view->getScaleX(), view->getScaleY(), frame.height);
    return PixelRect{r.x, r.y, r.w, r.h}.intersection(whole);
}

// Only an offscreen surface of our own, in the one format the copies write.
bool Renderer::Impl::directCopiesOn(const RenderView* view, SurfacePixels& surface) const {
    SDL_Surface* target = view->getOffscreenSurface();
    if (!directCopies || !target || target->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(target))
        return false;
    surface = SurfacePixels{static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
    return true;
}

// SDL's blends are matched for ARGB8888 textures in alpha and opaque modes
// and for fills in alpha mode only.
DirectKind Renderer::Impl::directKind(const Command& cmd, SDL_Texture* sdlTexture, const Pass& pass) const {
    if (!pass.surface.pixels || cmd.path != Path::GEOMETRY || !cmd.quadsOnly) return DirectKind::NOTHING;
    if (!cmd.texture) return cmd.blend == BlendMode::ALPHA ? DirectKind::FILLS : DirectKind::NOTHING;
    if (!sdlTexture || (cmd.blend != BlendMode::ALPHA && cmd.blend != BlendMode::NONE)) return DirectKind::NOTHING;
    return cmd.texture->hasDevicePixels() ? DirectKind::COPIES : DirectKind::NOTHING;
}

Route Renderer::Impl::routeOf(const Command& cmd, size_t quad, DirectKind kind, const Pass& pass,
                              DirectDraw& draw) const {
    const V2F_C4B_T2F* q = &vertices[cmd.firstVertex + quad * 4];
    if (!boundsMeet(q, pass.clip)) return Route::CULLED;
    if (kind == DirectKind::FILLS && isPlainFill(q)) {
        draw.isFill = true;
        draw.fill = plainFillOf(q);
        return Route::DIRECT;
    }
    if (kind != DirectKind::COPIES || !isPlainCopy(q)) return Route::SDL;
    Texture2D* texture = cmd.texture;
    SoftwareCopy& copy = draw.copy;
    copy = plainCopyOf(q, texture->getPixelsWide(), texture->getPixelsHigh());
    copy.blend = cmd.blend == BlendMode::NONE ? CopyBlend::REPLACE : CopyBlend::ALPHA;
    if (!canCopyLikeSDL(copy, pass.clip, pass.surface)) return Route::SDL;
    const PixelRect& src = copy.source;
    if (src.right() > texture->getPixelsWide() || src.bottom() > texture->getPixelsHigh()) return Route::SDL;
    copy.sourceOpaque = copy.blend == CopyBlend::ALPHA && texture->isOpaque(src.x, src.y, src.w, src.h);
    return Route::DIRECT;
}

// A first quad that replaces every pixel of the frame makes the clear pointless.
bool Renderer::Impl::firstQuadCoversFrame(RenderView* view, const Pass& pass) const {
    if (commands.empty() || !pass.surface.pixels) return false;
    const Command& cmd = commands.front();
    if (cmd.clip != kNoClip || cmd.vertexCount == 0) return false;
    SDL_Texture* sdlTexture = cmd.texture ? cmd.texture->getSDLTexture(view) : nullptr;
    DirectDraw draw;
    if (routeOf(cmd, 0, directKind(cmd, sdlTexture, pass), pass, draw) != Route::DIRECT) return false;
    if (draw.isFill) return draw.fill.a == 255 && draw.fill.destination.contains(pass.surface.bounds());
    const SoftwareCopy& copy = draw.copy;
    return (copy.sourceOpaque || copy.blend == CopyBlend::REPLACE) && copy.destination.contains(pass.surface.bounds());
}

// Runs of quads SDL draws go in one call each; direct draws wait until SDL
// has drawn what came before them. The texture's pixels are read in the
// device texture itself, never while SDL draws from it.
void Renderer::Impl::drawQuads(Pass& pass, SDL_Texture* sdlTexture, const Command& cmd) {
    DirectKind kind = directKind(cmd, sdlTexture, pass);
    size_t quads = cmd.vertexCount / 4;
    std::optional<Texture2D::Reading> reading;
    size_t runStart = 0, runLength = 0;
    auto drawRun = [&]() {
        if (runLength > 0) {
            reading.reset();
            drawQuadRange(pass.sdl, sdlTexture, cmd, runStart, runLength);
        }
        pass.sdlQueued = pass.sdlQueued || runLength > 0;
        runLength = 0;
    };
    for (size_t i = 0; i < quads; ++i) {
        DirectDraw draw;
        Route route = routeOf(cmd, i, kind, pass, draw);
        if (route == Route::SDL) {
            if (runLength == 0) runStart = i;
            ++runLength;
            continue;
        }
        drawRun();
        if (route == Route::CULLED) {
            ++pass.stats.culledQuads;
            continue;
        }
        if (pass.sdlQueued) SDL_RenderFlush(pass.sdl);
        pass.sdlQueued = false;
        if (draw.isFill) {
            drawSoftwareFill(draw.fill, pass.clip, pass.surface);
        } else {
            if (!reading) reading.emplace(cmd.texture);
            if (!reading->words()) {
                runStart = i;
                runLength = 1;
                continue;
            }
            TexturePixels pixels{reading->words(), reading->pitch(), cmd.texture->getPixelsWide(),
                                 cmd.texture->getPixelsHigh()};
            drawSoftwareCopy(draw.copy, pixels, pass.clip, pass.surface, copyScratch);
        }
        ++pass.stats.directQuads;
    }
    drawRun();
}

void Renderer::Impl::drawQuadRange(SDL_Renderer* r, SDL_Texture* texture, const Command& cmd, size_t firstQuad,
                                   size_t count) const {
    const V2F_C4B_T2F* first = &vertices[cmd.firstVertex + firstQuad * 4];
    constexpr int stride = static_cast<int>(sizeof(V2F_C4B_T2F));
    SDL_RenderGeometryRaw(r, texture, &first->position.x, stride, reinterpret_cast<const SDL_Color*>(&first->color),
                          stride, &first->texCoord.u, stride, static_cast<int>(count * 4), quadPattern.data(),
                          static_cast<int>(count * 6), sizeof(int));
}

void Renderer::Impl::render(RenderView* view) {
    Pass pass;
    pass.sdl = view->getSDLRenderer();
    SDL_Renderer* r = pass.sdl;
    toPixels(view);
    growQuadPattern(6);
    directCopiesOn(view, pass.surface);
    pass.clip = pixelClip(kNoClip, view);
    SDL_RenderSetClipRect(r, nullptr);
    if (!firstQuadCoversFrame(view, pass)) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(r);
        pass.sdlQueued = true;
    }
    // A non-uniform view scale shears rotated rectangles: draw those as triangles.
    bool copiesKeepShape = view->getScaleX() == view->getScaleY();
    pass.stats = building;
    Texture2D* bound = nullptr;
    bool anyBound = false;
    int appliedClip = kNoClip;
    for (const Command& cmd : commands) {
        if (!applyClip(r, cmd.clip, view, appliedClip)) continue;
        pass.clip = pixelClip(cmd.clip, view);
        SDL_Texture* sdlTexture = cmd.texture ? cmd.texture->getSDLTexture(view) : nullptr;
        if (cmd.texture && !sdlTexture) continue;
        if (!anyBound || bound != cmd.texture) ++pass.stats.textureSwitches;
        bound = cmd.texture;
        anyBound = true;
        ++pass.stats.drawCalls;
        SDL_BlendMode mode = toSDL(cmd.blend);
        if (sdlTexture)
            SDL_SetTextureBlendMode(sdlTexture, mode);
        else
            SDL_SetRenderDrawBlendMode(r, mode);
        if (cmd.path == Path::ROTATED_COPY && copiesKeepShape) {
            if (!boundsMeet(&vertices[cmd.firstVertex], pass.clip)) {
                ++pass.stats.culledQuads;
                continue;
            }
            drawRotatedCopy(r, cmd.texture, sdlTexture, cmd);
            pass.sdlQueued = true;
        } else if (cmd.quadsOnly) {
            drawQuads(pass, sdlTexture, cmd);
        } else {
            drawGeometry(r, sdlTexture, cmd);
            pass.sdlQueued = true;
        }
    }
    if (appliedClip != kNoClip) SDL_RenderSetClipRect(r, nullptr);
    // An offscreen view is never presented: run SDL's queued commands now so
    // they neither pile up across frames nor land in a later frame's timing.
    SDL_RenderFlush(r);
    last = pass.stats;
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::beginFrame() {
    Impl& m = *_impl;
    m.vertices.clear();
    m.verticesInPixels = false;
    m.indices.clear();
    m.commands.clear();
    m.pixelSnapped.clear();
    m.clips.clear();
    m.clipStack.clear();
    m.building = Stats();
}

void Renderer::addQuad(Texture2D* texture, const V2F_C4B_T2F_Quad& quad, BlendMode blend) {
    assert(!_impl->verticesInPixels && "beginFrame() must start a new list after render()");
    _impl->addQuad(texture, quad, blend);
}

void Renderer::addQuads(Texture2D* texture, const V2F_C4B_T2F_Quad* quads, size_t count, BlendMode blend) {
    for (size_t i = 0; i < count; ++i) addQuad(texture, quads[i], blend);
}

void Renderer::addTriangles(Texture2D* texture, const V2F_C4B_T2F* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount, BlendMode blend) {
    assert(indexCount % 3 == 0);
    Impl& m = *_impl;
    for (size_t i = 0; i < indexCount; ++i) {
        assert(indices[i] < vertexCount && "triangle index past the vertices");
        if (indices[i] >= vertexCount) return;
    }
    Command& cmd = m.openCommand(texture, blend, Path::GEOMETRY);
    if (cmd.quadsOnly) m.storeQuadIndices(cmd);
    int base = static_cast<int>(cmd.vertexCount);
    m.vertices.insert(m.vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) m.indices.push_back(base + indices[i]);
    cmd.vertexCount += static_cast<uint32_t>(vertexCount);
    cmd.indexCount += static_cast<uint32_t>(indexCount);
    m.building.triangles += indexCount / 3;
}

void Renderer::pushClipRect(const Rect& worldRect) {
    Impl& m = *_impl;
    Rect clip = worldRect;
    if (!m.clipStack.empty()) clip = m.clips[static_cast<size_t>(m.clipStack.back())].intersection(worldRect);
    m.clips.push_back(clip);
    m.clipStack.push_back(static_cast<int>(m.clips.size() - 1));
}

void Renderer::popClipRect() {
    assert(!_impl->clipStack.empty() && "popClipRect without pushClipRect");
    if (!_impl->clipStack.empty()) _impl->clipStack.pop_back();
}

void Renderer::setClearColor(const Color4B& color) { _impl->clearColor = color; }
const Color4B& Renderer::getClearColor() const { return _impl->clearColor; }

void Renderer::render(RenderView* view) {
    if (view) _impl->render(view);
}

const Renderer::Stats& Renderer::getLastFrameStats() const { return _impl->last; }

void Renderer::setDirectCopies(bool enabled) { _impl->directCopies = enabled; }

} // namespace qe
