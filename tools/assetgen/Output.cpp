/*
 * Turns cairo surfaces into PNG bytes and stores files under one root folder. Pictures are encoded
 * into a string and then take the same write path as other bytes, which notes the name after a
 * successful write. Masking is a second pass that reads a stored file back, changes it in memory
 * and overwrites it, so the file has to be written first. A failed write, a failed encoding or a
 * missing file to mask clears a flag that nothing here sets again.
 */
#include "tools/assetgen/Output.h"

#include "data/FileMask.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

constexpr int kPngCompression = 6;

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Output goes to a string, so there is nothing to flush. A null here would make libpng fall back
// to its stdio flush, which takes the string pointer for a FILE.
void flushNothing(png_structp) {}

} // namespace

std::string encodePng(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);

    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The empty string returned is the failure sign
    // that writePng tests for.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_compression_level(png, kPngCompression);
    // Flat colour art: unfiltered rows compress smaller than the adaptive
    // filters do here and decode without a filter pass (a third of the preload).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = px[x];
            const unsigned a = v >> 24;
            unsigned r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
            // Undoes cairo's premultiplied alpha, rounding to nearest: a 128 with r 64 gives
            // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, and 255 needs no change.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            unsigned char* d = &row[static_cast<size_t>(x) * 4];
            // A colour value above its alpha would come out over 255 and wrap in the cast, so it
            // is capped.
            d[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            d[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            d[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

Output::Output(std::string root) : root_(std::move(root)) {}

bool Output::write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(root_) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test pushes out buffered data, so a late failure such as a full disk is
    // seen too.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        std::lock_guard<std::mutex> lock(mutex_);
        ok_ = false;
        return false;
    }
    // The lock covers the list alone, so file writes from several threads can overlap.
    std::lock_guard<std::mutex> lock(mutex_);
    written_.push_back(name);
    return true;
}

bool Output::writePng(const std::string& name, cairo_surface_t* surface) {
    const std::string bytes = encodePng(surface);
    if (bytes.empty()) {
        std::fprintf(stderr, "assetgen: PNG encoding failed for %s\n", name.c_str());
        ok_ = false;
        return false;
    }
    return write(name, bytes);
}

bool Output::mask(const std::string& name, const std::string& password) {
    const std::string path = root_ + "/" + name;
    std::string bytes;
    if (!readFile(path, bytes)) {
        std::fprintf(stderr, "assetgen: cannot mask missing file %s\n", name.c_str());
        ok_ = false;
        return false;
    }
    applyFileMask(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), password);
    // Written directly, not through write(), so the name is not listed twice.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace assetgen
