#pragma once
// Sprite sheets painted in memory for the text and widget pixel tests, and
// a reader of where each colour ended up in a rendered frame.

#include "tests/renderer/RenderTestSupport.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <climits>
#include <ostream>
#include <utility>

namespace qbtest {

// A picture as rows of colours, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<RGBA> pixels;

    Picture(int w, int h, const RGBA& fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
    RGBA& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    const RGBA& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    void fill(int x, int y, int w, int h, const RGBA& colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) at(i, j) = colour;
    }
};

class SheetBuilder {
public:
    SheetBuilder(int width, int height, const RGBA& background) : _sheet(width, height, background) {}

    // Copies the picture upright at (x, y) and names it as a frame.
    void place(const std::string& frameName, const Picture& p, int x, int y) {
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i) _sheet.at(x + i, y + j) = p.at(i, j);
        _frames.push_back({frameName, qe::Rect(float(x), float(y), float(p.width), float(p.height)), false});
    }
    // Copies it turned a quarter clockwise, the way packers store rotated frames.
    void placeRotated(const std::string& frameName, const Picture& p, int x, int y) {
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i) _sheet.at(x + p.height - 1 - j, y + i) = p.at(i, j);
        _frames.push_back({frameName, qe::Rect(float(x), float(y), float(p.width), float(p.height)), true});
    }
    Picture& canvas() { return _sheet; }

    // Makes the texture under `key` and puts the frames in the cache.
    qe::Texture2D* build(const std::string& key) {
        qe::Image image;
        std::vector<uint8_t> rgba;
        for (const RGBA& c : _sheet.pixels)
            for (int v : c) rgba.push_back(static_cast<uint8_t>(v));
        EXPECT_TRUE(image.initWithRawData(std::move(rgba), _sheet.width, _sheet.height));
        qe::Texture2D* texture = qe::TextureCache::getInstance()->addImage(key, &image);
        for (const Frame& f : _frames)
            qe::SpriteFrameCache::getInstance()->addSpriteFrame(
                qe::SpriteFrame::createWithTexture(texture, f.rect, f.rotated), f.name);
        return texture;
    }
    bool savePNG(const std::string& path) const {
        qe::Image image;
        std::vector<uint8_t> rgba;
        for (const RGBA& c : _sheet.pixels)
            for (int v : c) rgba.push_back(static_cast<uint8_t>(v));
        return image.initWithRawData(std::move(rgba), _sheet.width, _sheet.height) && image.saveToPNG(path);
    }

private:
    struct Frame {
        std::string name;
        qe::Rect rect;
        bool rotated;
    };
    Picture _sheet;
    std::vector<Frame> _frames;
};

// Where one colour landed: its bounding box in frame pixels (y down) and
// how many pixels carry it.
struct ColourBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
    int count = 0;
    bool operator==(const ColourBox& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom && count == o.count;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ColourBox& b) {
    if (b.count == 0) return out << "(absent)";
    return out << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom << ", " << b.count << " px";
}

// The box a solid w x h rectangle at (left, top) would leave.
inline ColourBox solidBox(int left, int top, int w, int h) { return {left, top, left + w - 1, top + h - 1, w * h}; }

inline ColourBox findColour(const std::vector<uint8_t>& frame, int width, int height, const RGBA& colour,
                            int tolerance = 3) {
    ColourBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
            bool same = true;
            for (int k = 0; k < 4; ++k) same = same && std::abs(p[k] - colour[static_cast<size_t>(k)]) <= tolerance;
            if (!same) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    return box;
}

} // namespace qbtest
