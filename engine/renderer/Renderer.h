#pragma once
// The per-frame draw list. Nodes add textured quads and triangles in world
// (design) points while the scene is visited; render() turns the list into
// pixels on the view's SDL renderer, batching consecutive geometry that
// shares a texture and blend mode.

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
        size_t triangles = 0;
        size_t drawCalls = 0;
        size_t textureSwitches = 0;
    };

    Renderer();
    ~Renderer();

    // Starts a new draw list; called by the director before the scene is visited.
    void beginFrame();
    // A null texture draws the quad in its vertex colours.
    void addQuad(Texture2D* texture, const V2F_C4B_T2F_Quad& quad, BlendMode blend = BlendMode::ALPHA);
    void addQuads(Texture2D* texture, const V2F_C4B_T2F_Quad* quads, size_t count, BlendMode blend = BlendMode::ALPHA);
    void addTriangles(Texture2D* texture, const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount, BlendMode blend = BlendMode::ALPHA);
    // Clips what follows to a rectangle in world points until the matching pop.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();

    void setClearColor(const Color4B& color);
    // Clears the view's target and draws the list onto it.
    void render(RenderView* view);
    const Stats& getLastFrameStats() const;

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace qe
