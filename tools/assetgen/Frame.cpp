/*
 * Paints frames into cairo surfaces, sharing a list between threads, and frees the surfaces again.
 */
#include "tools/assetgen/Frame.h"

#include <atomic>
#include <thread>

namespace assetgen {

Picture paintOne(const Frame& frame) {
    Picture p;
    p.name = frame.name;
    p.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.w, frame.h);
    cairo_t* cr = cairo_create(p.surface);
    frame.paint(cr, frame.w, frame.h);
    cairo_destroy(cr);
    cairo_surface_flush(p.surface);
    return p;
}

std::vector<Picture> paintAll(const FrameList& frames, int threads) {
    std::vector<Picture> out(frames.size());
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        // The atomic counter gives an index to one worker alone, which writes its own slot of a
        // vector that no longer grows, so no lock is needed.
        for (size_t i = next++; i < frames.size(); i = next++) out[i] = paintOne(frames[i]);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    return out;
}

void release(std::vector<Picture>& pictures) {
    for (auto& p : pictures) {
        if (p.surface) cairo_surface_destroy(p.surface);
        p.surface = nullptr;
    }
    pictures.clear();
}

} // namespace assetgen
