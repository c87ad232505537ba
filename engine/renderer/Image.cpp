/*
 * Moves pictures between PNG and packed RGBA memory through libpng's simplified API. PngDecoder
 * checks the header first, so the caller can allocate from a size already within limits before
 * decode() fills the rows. Image uses it that way and takes the pixels over through
 * initWithRawData(), the same entry captureFrameToPNG() uses for a frame read back from the view.
 */
#include "engine/renderer/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/RenderView.h"

#include <png.h>

#include <cstring>

namespace qe {

namespace {
constexpr size_t kPngSignatureSize = 8;
} // namespace

struct PngDecoder::State {
    png_image image;

    State() {
        // libpng expects the structure zeroed apart from the version. It also makes the width and
        // height 0 until a header has been read.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    // Safe at any point, also once finish_read has freed libpng's state.
    ~State() { png_image_free(&image); }
};

PngDecoder::PngDecoder(const uint8_t* data, size_t size, std::string name)
    : _state(std::make_unique<State>()), _data(data), _size(size), _name(std::move(name)) {}

PngDecoder::~PngDecoder() = default;

int PngDecoder::getWidth() const { return static_cast<int>(_state->image.width); }
int PngDecoder::getHeight() const { return static_cast<int>(_state->image.height); }

bool PngDecoder::readHeader() {
    if (!_data || _size < kPngSignatureSize || png_sig_cmp(_data, 0, kPngSignatureSize) != 0) {
        logDebug("image %s: not a PNG (%zu bytes)", _name.c_str(), _size);
        return false;
    }
    png_image& image = _state->image;
    if (!png_image_begin_read_from_memory(&image, _data, _size)) {
        logDebug("image %s: bad PNG header: %s", _name.c_str(), image.message);
        return false;
    }
    // Checked before anyone allocates: at the limit of 8192 a side, the pixels take 8192 * 8192 *
    // 4 bytes, or 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > Image::MAX_SIDE || image.height > Image::MAX_SIDE) {
        logDebug("image %s: unsupported size %ux%u", _name.c_str(), image.width, image.height);
        return false;
    }
    return true;
}

// png_image_finish_read releases libpng's reading state, so each decode() needs its own successful
// readHeader().
bool PngDecoder::decode(uint8_t* rows, size_t pitch, Order order) {
    png_image& image = _state->image;
    // The simplified API expands palettes, grey, tRNS and 16-bit samples to
    // 8-bit RGBA. Painting programs write 16-bit samples sRGB-encoded, not linear.
    image.format = order == Order::BGRA ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The pitch is tested first, so rows too short for the width are refused before libpng writes
    // to them.
    if (pitch < PNG_IMAGE_ROW_STRIDE(image) ||
        !png_image_finish_read(&image, nullptr, rows, static_cast<png_int_32>(pitch), nullptr)) {
        logDebug("image %s: corrupt PNG data: %s", _name.c_str(), image.message);
        return false;
    }
    return true;
}

// Pixels are built in a local buffer, so a failed decode leaves the picture this object already
// held.
bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    PngDecoder decoder(data, size, name);
    if (!decoder.readHeader()) return false;
    const size_t pitch = static_cast<size_t>(decoder.getWidth()) * 4;
    std::vector<uint8_t> pixels(pitch * static_cast<size_t>(decoder.getHeight()));
    if (!decoder.decode(pixels.data(), pitch, PngDecoder::Order::RGBA)) return false;
    return initWithRawData(std::move(pixels), decoder.getWidth(), decoder.getHeight());
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
    // The signs are tested before the cast, which would turn a negative side into a huge one. A
    // 2x3 picture must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    _data = std::move(rgba);
    _width = width;
    _height = height;
    return true;
}

bool Image::saveToPNG(const std::string& path) const {
    if (_data.empty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    if (!png_image_write_to_file(&image, path.c_str(), 0, _data.data(), 0, nullptr)) {
        logDebug("image %s: cannot write PNG: %s", path.c_str(), image.message);
        return false;
    }
    return true;
}

bool captureFrameToPNG(RenderView* view, const std::string& path) {
    if (!view) return false;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!view->readPixels(rgba, width, height)) return false;
    Image image;
    return image.initWithRawData(std::move(rgba), width, height) && image.saveToPNG(path);
}

} // namespace qe
