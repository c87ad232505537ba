#pragma once
// One picture to draw: its name (the sprite-frame name or file name), its size
// in pixels (twice the design size) and the routine that paints it.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

using Painter = std::function<void(cairo_t*, int w, int h)>;

struct Frame {
    std::string name;
    int w = 0;
    int h = 0;
    Painter paint;
};

using FrameList = std::vector<Frame>;

// A painted frame, ready to pack or write.
struct Picture {
    std::string name;
    cairo_surface_t* surface = nullptr;  // ARGB32, owned
    int w() const { return cairo_image_surface_get_width(surface); }
    int h() const { return cairo_image_surface_get_height(surface); }
};

// Paints every frame, spread over `threads` workers; the result keeps the
// order of the input, so the output does not depend on scheduling.
std::vector<Picture> paintAll(const FrameList& frames, int threads);
Picture paintOne(const Frame& frame);
void release(std::vector<Picture>& pictures);

} // namespace assetgen
