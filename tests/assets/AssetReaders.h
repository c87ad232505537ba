#pragma once
// Small readers for the asset checks: plist atlases (expat), AngelCode text
// fonts, PNG headers and pixels, and the game's search-path resolution. The
// engine's own loaders will be checked by their own tests; these only look.

#include <map>
#include <string>
#include <vector>

namespace assettest {

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
};

struct Atlas {
    std::string texture;  // textureFileName, relative to the plist's folder
    int width = 0, height = 0;
    std::map<std::string, FrameRect> frames;
};

struct FontChar {
    int id = 0, x = 0, y = 0, w = 0, h = 0;
};

struct Font {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::string pageFile;
    std::map<int, FontChar> chars;
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

bool readFile(const std::string& path, std::string& out);
bool parseAtlas(const std::string& text, Atlas& out);
bool parseFont(const std::string& text, Font& out);
bool decodePng(const std::string& bytes, Image& out);

// The game's resource search paths, tried in order, then the root itself.
const std::vector<std::string>& searchPaths();
std::string resolve(const std::string& root, const std::string& name);

// The encrypt-data password from the deployment settings.
std::string maskPassword();

} // namespace assettest
