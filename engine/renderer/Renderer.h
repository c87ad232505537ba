#pragma once
// The per-frame draw list. Nodes add textured quads and triangles in world
// (design) points while the scene is visited; render() turns the list into
// pixels on the view's SDL renderer, batching consecutive geometry that
// shares a texture, blend mode and clip rectangle.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qe {

class Texture2D;
class RenderView;

struct Tex2F {
    float u = 0.f;
    float v = 0.f;
};

// Position, colour and texture coordinate interleaved: the layout is handed
// to SDL as is (equal strides), so keep it packed.
struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    Tex2F texCoord;
};

// Corners of a quad in world points. Texture coordinates are normalised, v down.
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

enum class BlendMode {
    ALPHA,     // straight alpha, the default for sprites
    ADDITIVE,  // glows and flashes
    NONE,      // opaque copy
};

class Renderer {
public:
    struct Stats {
        size_t quads = 0;
        size_t triangles = 0;  // including the two of each quad
        // Calls into SDL that draw (geometry batches and single copies).
        size_t drawCalls = 0;
        // Draw calls whose texture differs from the previous call's (the first counts).
        size_t textureSwitches = 0;
        // Quads written straight into an offscreen software surface, not through SDL.
        size_t directQuads = 0;
        // Quads wholly outside the frame or their clip rectangle, never drawn.
        size_t culledQuads = 0;
    };

    Renderer();
    ~Renderer();

    // Starts a new draw list; called by the director before the scene is visited.
    void beginFrame();
    // A null texture draws the quad in its vertex colours. The texture must
    // stay alive until render() (the drawing node holds it).
    void addQuad(Texture2D* texture, const V2F_C4B_T2F_Quad& quad, BlendMode blend = BlendMode::ALPHA);
    void addQuads(Texture2D* texture, const V2F_C4B_T2F_Quad* quads, size_t count, BlendMode blend = BlendMode::ALPHA);
    void addTriangles(Texture2D* texture, const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount, BlendMode blend = BlendMode::ALPHA);
    // Clips what follows to a rectangle in world points (inside any enclosing
    // clip) until the matching pop.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();

    void setClearColor(const Color4B& color);
    const Color4B& getClearColor() const;
    // Clears the view's target and draws the list onto it.
    void render(RenderView* view);
    const Stats& getLastFrameStats() const;
    // On an offscreen view, plain quads (upright, untinted, alpha or opaque
    // blending) and upright evenly coloured rectangles in alpha blending are
    // drawn straight into its software surface, giving the pixels SDL would.
    // On by default; off sends everything through SDL.
    void setDirectCopies(bool enabled);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace qe
