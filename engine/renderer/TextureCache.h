#pragma once
// The textures in use, by key (the picture's file name, or any name chosen
// for pictures made from memory). Lives until the process ends.

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace qe {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // Loads the PNG file (relative to the resource root) once; later calls
    // return the cached texture. Null when the file is missing or not a PNG.
    Texture2D* addImage(const std::string& filename);
    // Makes a texture of the image under `key`, or returns the one already there.
    Texture2D* addImage(const std::string& key, const Image* image);
    // Decodes PNG bytes into a texture under `key`, or returns the one already there.
    Texture2D* addImageFromMemory(const std::string& key, const uint8_t* data, size_t size);

    Texture2D* getTextureForKey(const std::string& key) const;
    std::string getKeyForTexture(const Texture2D* texture) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nothing but the cache refers to.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    Texture2D* insert(const std::string& key, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
};

} // namespace qe
