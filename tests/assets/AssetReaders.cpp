/*
 * Reads game assets into plain structures for tests: plist atlases through expat, text bitmap
 * fonts line by line and PNG images through libpng. The parsers take bytes already in memory, so a
 * caller normally finds a file with resolve, loads it with readFile and passes the text on.
 * Failure is reported by a false or empty result, and an output object may then be partly filled,
 * so it should be used only after success.
 */
#include "tests/assets/AssetReaders.h"

#include "app/DeploymentSettings.h"
#include "tests/support/GameSearchPaths.h"

#include <expat.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assettest {

bool readFile(const std::string& path, std::string& out) {
    // Binary mode keeps line endings and image bytes unchanged. An empty file still counts as read
    // and gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

namespace {

// Plist as a tree of dictionaries with string leaves (enough for atlases).
struct Node {
    std::string kind;  // dict, string, integer, true, false
    std::string text;
    std::vector<std::pair<std::string, Node>> entries;
};

struct PlistParser {
    // The open elements, from the root down, as pointers into the tree. They stay valid because a
    // node's entries grow only while that node is on top, when none of its children is on the
    // stack.
    std::vector<Node*> stack;
    std::vector<std::string> pendingKey;
    Node root;
    std::string text;
    bool inKey = false;

    static void start(void* data, const char* name, const char**) {
        auto* p = static_cast<PlistParser*>(data);
        p->text.clear();
        if (std::strcmp(name, "key") == 0) {
            p->inKey = true;
            return;
        }
        if (std::strcmp(name, "plist") == 0) return;
        Node n;
        n.kind = name;
        if (p->stack.empty()) {
            p->root = n;
            p->stack.push_back(&p->root);
            return;
        }
        Node* parent = p->stack.back();
        // The key was read just before its value and is used up here. An element without one is
        // stored under an empty key.
        std::string key = p->pendingKey.empty() ? std::string() : p->pendingKey.back();
        if (!p->pendingKey.empty()) p->pendingKey.pop_back();
        parent->entries.emplace_back(key, n);
        p->stack.push_back(&parent->entries.back().second);
    }
    static void end(void* data, const char* name) {
        auto* p = static_cast<PlistParser*>(data);
        if (std::strcmp(name, "key") == 0) {
            p->pendingKey.push_back(p->text);
            p->inKey = false;
            return;
        }
        if (std::strcmp(name, "plist") == 0 || p->stack.empty()) return;
        p->stack.back()->text = p->text;
        p->stack.pop_back();
    }
    // Expat may deliver one text in several pieces, so they are appended; start clears the buffer.
    static void chars(void* data, const char* s, int len) { static_cast<PlistParser*>(data)->text.append(s, static_cast<size_t>(len)); }
};

const Node* find(const Node& dict, const std::string& key) {
    for (const auto& e : dict.entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

} // namespace

bool parseAtlas(const std::string& text, Atlas& out) {
    PlistParser p;
    XML_Parser x = XML_ParserCreate("UTF-8");
    XML_SetUserData(x, &p);
    XML_SetElementHandler(x, PlistParser::start, PlistParser::end);
    XML_SetCharacterDataHandler(x, PlistParser::chars);
    const bool ok = XML_Parse(x, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    // The tree owns copies of the names and texts, so the parser can be freed before the tree is
    // read.
    XML_ParserFree(x);
    if (!ok || p.root.kind != "dict") return false;
    const Node* frames = find(p.root, "frames");
    const Node* meta = find(p.root, "metadata");
    if (!frames || !meta) return false;
    const Node* tex = find(*meta, "textureFileName");
    const Node* size = find(*meta, "size");
    const Node* format = find(*meta, "format");
    if (!tex || !size || !format || format->text != "2") return false;
    out.texture = tex->text;
    if (std::sscanf(size->text.c_str(), "{%d,%d}", &out.width, &out.height) != 2) return false;
    for (const auto& e : frames->entries) {
        const Node* f = find(e.second, "frame");
        const Node* rot = find(e.second, "rotated");
        FrameRect r;
        // A text of {{2,4},{30,40}} gives x 2, y 4, w 30 and h 40. Fewer than four numbers rejects
        // the whole atlas.
        if (!f || std::sscanf(f->text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4) return false;
        // Plist booleans are elements, so the value is in the kind, not the text. A missing entry
        // means not rotated.
        r.rotated = rot && rot->kind == "true";
        out.frames[e.first] = r;
    }
    return true;
}

namespace {

int intField(const std::string& line, const std::string& key, bool& ok) {
    // The leading space and the equals sign make the key match whole, so "x" does not find
    // "xoffset=". In "char id=65" the match is at 4, and 4 + 2 + 2 = 8 is where the digits start.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        ok = false;
        return 0;
    }
    return std::atoi(line.c_str() + at + key.size() + 2);
}

} // namespace

bool parseFont(const std::string& text, Font& out) {
    std::istringstream in(text);
    std::string line;
    // ok is only ever cleared by intField, so one missing field anywhere fails the font at the
    // end.
    bool ok = true, sawCommon = false;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            sawCommon = true;
            out.lineHeight = intField(line, "lineHeight", ok);
            out.base = intField(line, "base", ok);
            out.scaleW = intField(line, "scaleW", ok);
            out.scaleH = intField(line, "scaleH", ok);
            out.pages = intField(line, "pages", ok);
        } else if (line.rfind("page ", 0) == 0) {
            const size_t a = line.find("file=\"");
            if (a == std::string::npos) return false;
            const size_t b = line.find('"', a + 6);
            out.pageFile = line.substr(a + 6, b - a - 6);
        } else if (line.rfind("char ", 0) == 0) {
            FontChar c;
            c.id = intField(line, "id", ok);
            c.x = intField(line, "x", ok);
            c.y = intField(line, "y", ok);
            c.w = intField(line, "width", ok);
            c.h = intField(line, "height", ok);
            out.chars[c.id] = c;
        }
    }
    return ok && sawCommon && !out.pageFile.empty();
}

namespace {

struct PngSource {
    const std::string* bytes;
    size_t at;
};

void readFromString(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in decodePng, so nothing is copied
    // past the end of the bytes.
    if (s->at + length > s->bytes->size()) png_error(png, "truncated");
    std::memcpy(data, s->bytes->data() + s->at, length);
    s->at += length;
}

} // namespace

bool decodePng(const std::string& bytes, Image& out) {
    // The length test must come first, since the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource src{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, readFromString);
    png_read_info(png, info);
    // These transforms bring palette, gray and 16-bit images to four 8-bit channels, with alpha
    // 255 where the file has none. The info must be updated afterwards so that the row layout
    // matches.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    std::vector<png_bytep> rows(static_cast<size_t>(out.height));
    // The rows point into one packed buffer, top row first: in an image 10 pixels wide, row 2
    // starts at byte 80.
    for (int y = 0; y < out.height; ++y) rows[static_cast<size_t>(y)] = out.rgba.data() + static_cast<size_t>(y) * out.width * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

const std::vector<std::string>& searchPaths() {
    return qbtest::gameSearchPaths();
}

std::string resolve(const std::string& root, const std::string& name) {
    // Search paths are tried in order and the first regular file wins; the root itself comes last.
    for (const auto& sp : searchPaths()) {
        const std::string p = root + "/" + sp + "/" + name;
        if (std::filesystem::is_regular_file(p)) return p;
    }
    const std::string p = root + "/" + name;
    return std::filesystem::is_regular_file(p) ? p : std::string();
}

std::string maskPassword() {
    DeploymentSettings s;
    if (!load(std::string(QB_CONTENT_DIR) + "/settings/deployment.json", s)) return std::string();
    return buildFromPositions(s.charset, s.encryptDataPassword);
}

} // namespace assettest
