#include "engine/renderer/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/RenderView.h"

#include <png.h>

#include <cstring>

namespace qe {

namespace {
constexpr size_t kPngSignatureSize = 8;
} // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size < kPngSignatureSize || png_sig_cmp(data, 0, kPngSignatureSize) != 0) {
        logDebug("image %s: not a PNG (%zu bytes)", name.c_str(), size);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        logDebug("image %s: bad PNG header: %s", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE) {
        logDebug("image %s: unsupported size %ux%u", name.c_str(), image.width, image.height);
        png_image_free(&image);
        return false;
    }
    // The simplified API expands palettes, grey, tRNS and 16-bit samples to
    // RGBA8. Painting programs write 16-bit samples sRGB-encoded, not linear.
    image.format = PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        logDebug("image %s: corrupt PNG data: %s", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return initWithRawData(std::move(pixels), static_cast<int>(image.width), static_cast<int>(image.height));
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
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
