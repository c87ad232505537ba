// The file-based entry points of the loaders; everything else loads from memory.
// Files are found through the search paths and read through the one hooked byte read.
#include "engine/renderer/ResourceFiles.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/ContentErrors.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/PlistReader.h"
#include "engine/renderer/TextureCache.h"

namespace qe {

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's texture: the metadata's file name next to the plist, else the
// plist's own name with ".png".
std::string sheetTextureName(const ValueMap& dict, const std::string& plistName) {
    auto meta = dict.find("metadata");
    if (meta != dict.end() && meta->second.getType() == Value::Type::MAP) {
        const ValueMap& m = meta->second.asValueMap();
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            auto it = m.find(key);
            if (it != m.end() && it->second.getType() == Value::Type::STRING && !it->second.asString().empty())
                return directoryOf(plistName) + it->second.asString();
        }
    }
    size_t dot = plistName.find_last_of('.');
    return (dot == std::string::npos ? plistName : plistName.substr(0, dot)) + ".png";
}

Texture2D* loadTexture(TextureCache& cache, const std::string& filename) {
    if (Texture2D* cached = cache.getTextureForKey(filename)) return cached;
    std::vector<uint8_t> bytes;
    if (!readResourceFile(filename, bytes)) return nullptr;
    return cache.addImageFromMemory(filename, bytes.data(), bytes.size());
}

} // namespace

bool readResourceFile(const std::string& name, std::vector<uint8_t>& bytes) {
    // The one hooked byte read: masked sheets come back plain.
    Data data = FileUtils::getInstance()->getDataFromFile(name);
    if (data.isNull()) {
        logDebug("file %s: not found on the search paths or unreadable", name.c_str());
        return false;
    }
    bytes = data.takeBytes();
    return true;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    LogCapture why;
    Texture2D* texture = loadTexture(*this, filename);
    if (!texture) reportContentError(ContentKind::PICTURE, filename, why.first());
    return texture;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    if (isSpriteFramesWithFileLoaded(plistName)) return true;
    LogCapture why;
    auto load = [&] {
        std::vector<uint8_t> bytes;
        if (!readResourceFile(plistName, bytes)) return false;
        ValueMap dict;
        if (!PlistReader::readDictionary(reinterpret_cast<const char*>(bytes.data()), bytes.size(), plistName, dict))
            return false;
        if (!hasReadableLayout(dict, plistName)) return false;
        std::string textureName = sheetTextureName(dict, plistName);
        // The sheet's own report names its texture: no second one for the picture.
        Texture2D* texture = loadTexture(*TextureCache::getInstance(), textureName);
        if (!texture) {
            logDebug("sprite sheet %s: its texture %s cannot be loaded", plistName.c_str(), textureName.c_str());
            return false;
        }
        return addSpriteFramesWithDictionary(dict, texture, plistName);
    };
    if (load()) return true;
    reportContentError(ContentKind::SPRITE_SHEET, plistName, why.first());
    return false;
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return createWith(sprite, sprite->initWithFile(filename));
}

bool Sprite::initWithFile(const std::string& filename) {
    return initWithTexture(TextureCache::getInstance()->addImage(filename));
}

} // namespace qe
