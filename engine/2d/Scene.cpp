/*
 * Provides window-sized container nodes and a rectangle of one colour that draws itself. Each
 * factory allocates the object, runs its init and passes both the object and the result to
 * createWith. The window size is read from the Director once, during init.
 */
#include "engine/2d/Scene.h"

#include "engine/2d/Director.h"
#include "engine/renderer/Renderer.h"

namespace qe {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene* Scene::create() {
    auto* scene = new Scene();
    return createWith(scene, scene->init());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Layer* Layer::create() {
    auto* layer = new Layer();
    return createWith(layer, layer->init());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() { return create(Color4B::TRANSPARENT); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return createWith(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return createWith(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sizes the layer to the window, so the requested width and height must be set
    // after it.
    if (!Layer::init()) return false;
    // Fills the displayed values along with the real ones because draw reads only the displayed
    // pair. A colour of (255, 0, 0, 128) gives red with opacity 128.
    _realColor = _displayedColor = Color3B(color.r, color.g, color.b);
    _realOpacity = _displayedOpacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    if (_displayedOpacity == 0) return;
    Color4B c(_displayedColor, _displayedOpacity);
    V2F_C4B_T2F_Quad quad;
    // The corners come from the current content size at each draw, so no cached quad has to be
    // refreshed after a resize.
    quad.bl = {transform.apply(Vec2(0.f, 0.f)), c, {0.f, 1.f}};
    quad.br = {transform.apply(Vec2(_contentSize.width, 0.f)), c, {1.f, 1.f}};
    quad.tl = {transform.apply(Vec2(0.f, _contentSize.height)), c, {0.f, 0.f}};
    quad.tr = {transform.apply(Vec2(_contentSize.width, _contentSize.height)), c, {1.f, 0.f}};
    renderer->addQuad(nullptr, quad);
}

} // namespace qe
