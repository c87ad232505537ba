#pragma once
// A decoded picture: tightly packed RGBA8 rows, top row first, straight
// alpha. Decodes PNG of any colour type and bit depth; encodes PNG for
// screenshots.

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qe {

class RenderView;

class Image : public Ref {
public:
    // Pictures larger than this on either side are refused as corrupt
    // (pixels); it bounds what a damaged header can make us allocate.
    static constexpr uint32_t MAX_SIDE = 8192;

    Image() = default;

    // Decodes PNG bytes; false (and the reason through logDebug) when they are
    // not a complete, valid PNG. `name` only labels the log message.
    [[nodiscard]] bool initWithImageData(const uint8_t* data, size_t size, const std::string& name = "<memory>");
    // Takes `width * height * 4` RGBA bytes.
    [[nodiscard]] bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _data; }
    std::vector<uint8_t>& getData() { return _data; }
    // The RGBA bytes of one pixel, (0,0) being the top-left one.
    const uint8_t* pixelAt(int x, int y) const { return &_data[(static_cast<size_t>(y) * _width + x) * 4]; }

    // Writes the picture as an RGBA PNG file; false when the file cannot be written.
    [[nodiscard]] bool saveToPNG(const std::string& path) const;

private:
    std::vector<uint8_t> _data;
    int _width = 0;
    int _height = 0;
};

// Saves what the view shows now (the last rendered frame) as a PNG file.
bool captureFrameToPNG(RenderView* view, const std::string& path);

} // namespace qe
