// Placeholder until the renderer lands: clears the view to its colour.
#include "engine/renderer/Renderer.h"

#include "engine/platform/RenderView.h"

#include <SDL.h>

namespace qe {

struct Renderer::Impl {
    Color4B clear{0, 0, 0, 255};
    Stats stats;
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
void Renderer::beginFrame() {}
void Renderer::addQuad(Texture2D*, const V2F_C4B_T2F_Quad&, BlendMode) {}
void Renderer::addQuads(Texture2D*, const V2F_C4B_T2F_Quad*, size_t, BlendMode) {}
void Renderer::addTriangles(Texture2D*, const V2F_C4B_T2F*, size_t, const uint16_t*, size_t, BlendMode) {}
void Renderer::pushClipRect(const Rect&) {}
void Renderer::popClipRect() {}
void Renderer::setClearColor(const Color4B& color) { _impl->clear = color; }
void Renderer::render(RenderView* view) {
    SDL_Renderer* r = view->getSDLRenderer();
    SDL_SetRenderDrawColor(r, _impl->clear.r, _impl->clear.g, _impl->clear.b, _impl->clear.a);
    SDL_RenderClear(r);
}
const Renderer::Stats& Renderer::getLastFrameStats() const { return _impl->stats; }

} // namespace qe
