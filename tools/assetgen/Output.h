#pragma once
// The resource tree being written: files at their names under the root,
// PNG encoding with fixed settings (no time or text chunks), and the mask
// applied to the files of the registration list.

#include <cairo.h>

#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class Output {
public:
    explicit Output(std::string root);

    const std::string& root() const { return root_; }
    // Writes bytes to root/name, creating folders; false on an I/O error.
    bool write(const std::string& name, const std::string& bytes);
    bool writePng(const std::string& name, cairo_surface_t* surface);
    // XORs root/name in place with the password; false when the file is missing.
    bool mask(const std::string& name, const std::string& password);

    const std::vector<std::string>& written() const { return written_; }
    bool ok() const { return ok_; }

private:
    std::string root_;
    std::mutex mutex_;  // sounds are written from their own thread
    std::vector<std::string> written_;
    bool ok_ = true;
};

// Straight-alpha RGBA PNG of an ARGB32 (premultiplied) surface.
std::string encodePng(cairo_surface_t* surface);
bool readFile(const std::string& path, std::string& out);

} // namespace assetgen
