/*
 * Builds a folder of levels and loose pictures from the level sources and an asset tree. Level
 * files are copied byte for byte, then each world's atlas is unmasked and its decoration sheet cut
 * into frames, and last the shared sheet of enemies and spikes is cut. A sheet is loaded as a
 * frame dictionary plus a decoded texture, from which rectangles are copied out into PNG files.
 * The first failure ends the run with a reason in the error string, and files written before it
 * stay.
 */
#include "tools/levelgen/TiledFolder.h"

#include "data/FileMask.h"
#include "engine/base/Value.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PlistReader.h"
#include "tools/levelgen/Contract.h"
#include "tools/levelgen/Scenery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace levelgen {

// Binary mode keeps the bytes exact, which masked pictures need. When the file cannot be opened
// `out` is left as it was; an empty file counts as read.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Works on its own copy of the bytes. Data that already starts with the signature is returned
// unchanged even when a password is given, so plain and masked trees take the same path. Without a
// password masked data also comes back as it is, and loadSheet then reports it when decoding
// fails.
std::string plainPicture(std::string bytes, const std::string& password) {
    static const char kSignature[] = "\x89PNG";
    if (bytes.compare(0, 4, kSignature) != 0 && !password.empty())
        applyFileMask(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), password);
    return bytes;
}

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
    // Names can carry folders, and the stream does not create them.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both steps.
    return bool(f);
}

struct Sheet {
    qe::ValueMap frames;
    qe::Image texture;
};

// Reads the property list as plain text; only the texture goes through plainPicture.
bool loadSheet(const std::string& plistPath, const std::string& password, Sheet& sheet, std::string& error) {
    std::string text;
    if (!readFile(plistPath, text)) {
        error = "cannot read " + plistPath;
        return false;
    }
    qe::ValueMap root;
    if (!qe::PlistReader::readDictionary(text.data(), text.size(), plistPath, root)) {
        error = "not a property list: " + plistPath;
        return false;
    }
    sheet.frames = root["frames"].asValueMap();
    const std::string textureName = root["metadata"].asValueMap()["textureFileName"].asString();
    // The texture name is taken relative to the property list's own folder.
    const std::string texturePath = (fs::path(plistPath).parent_path() / textureName).string();
    std::string png;
    if (!readFile(texturePath, png)) {
        error = "cannot read " + texturePath;
        return false;
    }
    png = plainPicture(png, password);
    if (!sheet.texture.initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size(), texturePath)) {
        error = "not a picture: " + texturePath + " (masked assets need the password)";
        return false;
    }
    return true;
}

// Writes frame `name` of the sheet as out/name.
bool cutFrame(const Sheet& sheet, const std::string& name, const std::string& out, std::string& error) {
    auto it = sheet.frames.find(name);
    if (it == sheet.frames.end()) {
        error = "no frame " + name;
        return false;
    }
    qe::ValueMap frame = it->second.asValueMap();
    int x = 0, y = 0, w = 0, h = 0;
    // The rectangle is text: "{{2,4},{54,70}}" gives x 2, y 4, w 54, h 70. Fewer than four
    // numbers, an empty size or a right or bottom edge beyond the texture is refused before pixels
    // are copied.
    if (std::sscanf(frame["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4 || w <= 0 ||
        h <= 0 || x + w > sheet.texture.getWidth() || y + h > sheet.texture.getHeight()) {
        error = "bad rectangle for frame " + name;
        return false;
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    // Goes row by row because the sheet is wider than the frame. At four bytes a pixel, a frame 54
    // wide copies 216 bytes a row, and row 2 lands at offset 432.
    for (int row = 0; row < h; ++row)
        std::copy_n(sheet.texture.pixelAt(x, y + row), size_t(w) * 4, &rgba[size_t(row) * w * 4]);
    qe::Image picture;
    const std::string path = out + "/" + name;
    if (!picture.initWithRawData(std::move(rgba), w, h)) {
        error = "cannot make the picture " + path;
        return false;
    }
    // The frame name holds folders, such as images/enemies/gear.png, which have to exist before
    // saving.
    fs::create_directories(fs::path(path).parent_path());
    if (!picture.saveToPNG(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

bool prepareTiledFolder(const TiledFolderInputs& in, std::string& error) {
    fs::create_directories(in.out);
    int copied = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = "level" + std::to_string(n) + ".tmx";
        std::string bytes;
        // A level that cannot be read is skipped, so a partly filled levels folder still works;
        // only finding none at all is an error.
        if (!readFile(in.levels + "/" + name, bytes)) continue;
        if (!writeFile(in.out + "/" + name, bytes)) {
            error = "cannot write " + in.out + "/" + name;
            return false;
        }
        ++copied;
    }
    if (copied == 0) {
        error = "no level sources in " + in.levels;
        return false;
    }
    for (int w = 1; w <= kWorldCount; ++w) {
        const std::string atlas = worldAtlasSource(w);
        std::string png;
        if (!readFile(in.assets + "/tmx/" + atlas, png)) {
            error = "cannot read " + in.assets + "/tmx/" + atlas;
            return false;
        }
        // The atlas is written out whole, since it is used as one tile-set picture and needs no
        // cutting.
        if (!writeFile(in.out + "/" + atlas, plainPicture(png, in.password))) {
            error = "cannot write " + in.out + "/" + atlas;
            return false;
        }
        Sheet decoration;
        const std::string plist = in.assets + "/tmx/world" + std::to_string(w) + "/decoration" + std::to_string(w) + ".plist";
        if (!loadSheet(plist, in.password, decoration, error)) return false;
        // Asks only for the kinds this world has, because cutFrame treats a frame absent from the
        // sheet as an error.
        for (const auto& tile : decorationPictures(w))
            if (!cutFrame(decoration, tile.frame, in.out, error)) return false;
    }
    Sheet actors;
    if (!loadSheet(in.assets + "/images/images.plist", in.password, actors, error)) return false;
    // The spike frames are in both lists. insert().second is false for a name seen before, and the
    // && then skips the cut, so each frame is written once.
    std::set<std::string> done;
    for (const auto* list : {&enemyPictures(), &spikePictures()})
        for (const auto& tile : *list)
            if (done.insert(tile.frame).second && !cutFrame(actors, tile.frame, in.out, error)) return false;
    return true;
}

} // namespace levelgen
