#pragma once
// The root of a drawn tree; fills the visible area.

#include "engine/2d/Node.h"

namespace qe {

class Scene : public Node {
public:
    static Scene* create();
    [[nodiscard]] bool init() override;

protected:
    Scene();
};

// A full-screen container for a scene's content.
class Layer : public Node {
public:
    static Layer* create();
    [[nodiscard]] bool init() override;

protected:
    Layer();
};

// A layer filled with one colour (and opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    [[nodiscard]] bool initWithColor(const Color4B& color, float width, float height);
    [[nodiscard]] bool initWithColor(const Color4B& color);

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
};

} // namespace qe
