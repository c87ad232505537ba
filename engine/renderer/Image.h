#pragma once
// A decoded picture: tightly packed RGBA8 rows, top row first, straight
// alpha. Decodes PNG of any colour type and bit depth; encodes PNG for
// screenshots.

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class RenderView;

// Reads a PNG in two steps, so that the rows can go wherever the caller
// chooses once the size is known (a device texture's own memory, say).
class PngDecoder {
public:
    enum class Order {
        RGBA,  // bytes R G B A
        BGRA,  // bytes B G R A: ARGB8888 words on a little-endian processor
    };

    // The bytes must outlive the decoder. `name` only labels log messages.
    PngDecoder(const uint8_t* data, size_t size, std::string name);
    ~PngDecoder();
    // False (and the reason through logDebug) when the bytes are not a PNG
    // of a size we accept.
    [[nodiscard]] bool readHeader();
    int getWidth() const;
    int getHeight() const;
    // After readHeader(): writes the rows top first, `pitch` bytes apart (at
    // least width * 4), straight alpha. False when the data is corrupt.
    [[nodiscard]] bool decode(uint8_t* rows, size_t pitch, Order order);

    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

private:
    struct State;
    std::unique_ptr<State> _state;
    const uint8_t* _data;
    size_t _size;
    std::string _name;
};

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
