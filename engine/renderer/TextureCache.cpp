/*
 * Holds one retained texture per key, so a picture asked for again under the same key comes back
 * without being made again. Both add methods look the key up first and hand anything new to
 * insert(), the one place that writes an entry. The remove methods only give up the map's own
 * reference, so a texture retained elsewhere lives on.
 */
#include "engine/renderer/TextureCache.h"

#include "engine/2d/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

namespace qe {

TextureCache* TextureCache::getInstance() {
    // Never destroyed: textures may hold views whose renderers must not be
    // torn down after SDL has shut down at exit.
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::insert(const std::string& key, Texture2D* texture) {
    // A null texture is passed back but not stored, so a failed attempt leaves the key free and
    // the next call tries again.
    if (texture) _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& key, const Image* image) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    return insert(key, Texture2D::createWithImage(image));
}

Texture2D* TextureCache::addImageFromMemory(const std::string& key, const uint8_t* data, size_t size) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    // Decoded for the view the game draws on: a large sheet is never held twice.
    return insert(key, Texture2D::createWithPNG(data, size, key, Director::getInstance()->getRenderView()));
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& entry : _textures)
        if (entry.second.get() == texture) return entry.first;
    return std::string();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Goes on after a match, since one texture can stand under several keys; erase() returns the
    // next valid iterator.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeAllTextures() { _textures.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

} // namespace qe
