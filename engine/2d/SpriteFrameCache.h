#pragma once
// The named sprite frames of the loaded sheets. A sheet is an XML property
// list (texture packer formats 1 to 3) naming frames inside one texture.
// Lives until the process ends.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qe {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a sheet (relative to the resource root) and its texture: the
    // metadata's texture file next to the plist, or the plist's name with
    // ".png". True when loaded now or before; false, with nothing added, when
    // the plist, a frame or the texture is bad (reason through logDebug).
    bool addSpriteFramesWithFile(const std::string& plistName);
    // The same from the plist's text, with the texture given. `plistName`
    // records which file the frames came from; loading it again replaces them.
    bool addSpriteFramesWithFileContent(const std::string& plistText, Texture2D* texture,
                                        const std::string& plistName);
    bool isSpriteFramesWithFileLoaded(const std::string& plistName) const;

    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // A frame the caller cannot do without: when no loaded sheet holds it,
    // it is reported as missing content (ContentErrors) and null comes back.
    SpriteFrame* requireSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that sheet added (those still under their names).
    void removeSpriteFramesFromFile(const std::string& plistName);
    // Drops the frames nothing but the cache refers to.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    // The sheet's format is known and it has frames (else logs why).
    static bool hasReadableLayout(const ValueMap& dict, const std::string& plistName);
    bool addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture, const std::string& plistName);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    // The names each sheet added and the frame it put there (compared, not
    // dereferenced), to remove them with the sheet.
    std::unordered_map<std::string, std::vector<std::pair<std::string, const SpriteFrame*>>> _namesByFile;
    std::unordered_set<std::string> _loadedFiles;
};

} // namespace qe
