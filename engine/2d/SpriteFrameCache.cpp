/*
 * Parses sprite sheets into named frames and hands those frames out by name. Data runs from plist
 * text to a dictionary, then to one FrameRecord for each entry, then to SpriteFrame objects, and
 * the cache is changed only in that last stage, once every entry has passed its checks. The name
 * table answers lookups, while a second table remembers which frame each sheet put under which
 * name, so that a sheet can be replaced or removed without taking frames that came from elsewhere.
 * Lookups return pointers the cache still owns, so a caller that keeps one across a removal has to
 * retain it.
 */
#include "engine/2d/SpriteFrameCache.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/platform/ContentErrors.h"
#include "engine/renderer/PlistReader.h"
#include "engine/renderer/Texture2D.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace qe {

namespace {

// One frame as the sheet describes it, in texture pixels.
struct FrameRecord {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    // Falls back to the size of rect when the sheet gives no source size.
    Size sourceSize;
    // Further names for the same picture; filled for format 3 only.
    std::vector<std::string> aliases;
};

const char* skipSpaces(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    return p;
}

// Reads numbers laid out as `shape`, where 'n' stands for a number and the
// other characters must appear as written ("{{n,n},{n,n}}"); spaces may
// surround any token. Integers and reals are both accepted.
bool parseShape(const std::string& text, const char* shape, float* out) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (const char* s = shape; *s; ++s) {
        // Runs before every shape character, so "{ 1 , 2 }" matches "{n,n}".
        p = skipSpaces(p, end);
        if (*s != 'n') {
            if (p == end || *p != *s) return false;
            ++p;
            continue;
        }
        // std::from_chars takes a minus sign but not a plus, so a leading plus is stepped over
        // here.
        if (p < end && *p == '+') ++p;
        float value = 0.f;
        auto result = std::from_chars(p, end, value);
        // std::from_chars also accepts "inf" and "nan"; neither may reach the size and bounds
        // arithmetic.
        if (result.ec != std::errc() || !std::isfinite(value)) return false;
        *out++ = value;
        p = result.ptr;
    }
    // Text left over after the shape is an error, so "{1,2}3" fails for "{n,n}".
    return skipSpaces(p, end) == end;
}

// The rectangle is mandatory: an absent key, a value that is not a string and bad text all fail,
// and `out` is then left as it was.
bool readRect(const ValueMap& dict, const char* key, Rect& out) {
    auto it = dict.find(key);
    float v[4];
    if (it == dict.end() || it->second.getType() != Value::Type::STRING ||
        !parseShape(it->second.asString(), "{{n,n},{n,n}}", v))
        return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// Points and sizes share the "{a,b}" form. Absent keys keep `out` and succeed.
bool readPair(const ValueMap& dict, const char* key, float& a, float& b) {
    auto it = dict.find(key);
    if (it == dict.end()) return true;
    // Parsed into a local first, because parseShape may store one number before it fails on the
    // next; a and b change only on full success.
    float v[2];
    if (it->second.getType() != Value::Type::STRING || !parseShape(it->second.asString(), "{n,n}", v)) return false;
    a = v[0];
    b = v[1];
    return true;
}

// An absent flag counts as false, so sheets may leave it out.
bool readBool(const ValueMap& dict, const char* key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second.asBool();
}

// Fills `record` from a frame entry; returns the key that was bad, or null.
const char* readFrame(const ValueMap& entry, int format, FrameRecord& record) {
    // Formats 1 and 2 share one set of key names, and format 3 uses another for the same values.
    bool modern = format == 3;
    const char* rectKey = modern ? "textureRect" : "frame";
    if (!readRect(entry, rectKey, record.rect)) return rectKey;
    record.rotated = readBool(entry, modern ? "textureRotated" : "rotated");
    const char* offsetKey = modern ? "spriteOffset" : "offset";
    if (!readPair(entry, offsetKey, record.offset.x, record.offset.y)) return offsetKey;
    // Has to be set before readPair, which leaves the size alone when the key is absent.
    record.sourceSize = record.rect.size;
    const char* sizeKey = modern ? "spriteSourceSize" : "sourceSize";
    if (!readPair(entry, sizeKey, record.sourceSize.width, record.sourceSize.height)) return sizeKey;
    // Aliases are optional, and a list item that is not a string is passed over without failing
    // the frame.
    if (modern) {
        auto it = entry.find("aliases");
        if (it != entry.end() && it->second.getType() == Value::Type::VECTOR)
            for (const Value& alias : it->second.asValueVector())
                if (alias.getType() == Value::Type::STRING) record.aliases.push_back(alias.asString());
    }
    return nullptr;
}

// The frame must lie inside the texture, turned when rotated.
bool fitsTexture(const FrameRecord& r, const Texture2D* texture) {
    // The bounds test needs the area covered in the atlas. A rotated 30x50 frame at x = 100 covers
    // 50x30, so the texture must be at least 150 pixels wide.
    float w = r.rotated ? r.rect.size.height : r.rect.size.width;
    float h = r.rotated ? r.rect.size.width : r.rect.size.height;
    return r.rect.size.width > 0.f && r.rect.size.height > 0.f && r.rect.origin.x >= 0.f && r.rect.origin.y >= 0.f &&
           r.rect.origin.x + w <= texture->getPixelsWide() && r.rect.origin.y + h <= texture->getPixelsHigh() &&
           r.sourceSize.width > 0.f && r.sourceSize.height > 0.f;
}

// Gives 0 for missing or malformed metadata, which hasReadableLayout then refuses as being below
// 1.
int sheetFormat(const ValueMap& dict) {
    auto meta = dict.find("metadata");
    if (meta == dict.end() || meta->second.getType() != Value::Type::MAP) return 0;
    const ValueMap& m = meta->second.asValueMap();
    auto format = m.find("format");
    return format == m.end() || !format->second.isNumber() ? 0 : format->second.asInt();
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never destroyed, like the texture cache its frames point into.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistText, Texture2D* texture,
                                                      const std::string& plistName) {
    // Checked here because fitsTexture later reads the texture's size without a null test.
    if (!texture) {
        logDebug("sprite sheet %s: no texture", plistName.c_str());
        return false;
    }
    ValueMap dict;
    if (!PlistReader::readDictionary(plistText.data(), plistText.size(), plistName, dict)) return false;
    return addSpriteFramesWithDictionary(dict, texture, plistName);
}

bool SpriteFrameCache::hasReadableLayout(const ValueMap& dict, const std::string& plistName) {
    int format = sheetFormat(dict);
    if (format < 1 || format > 3) {
        logDebug("sprite sheet %s: unsupported format %d (1 to 3 are read)", plistName.c_str(), format);
        return false;
    }
    auto frames = dict.find("frames");
    if (frames == dict.end() || frames->second.getType() != Value::Type::MAP) {
        logDebug("sprite sheet %s: no \"frames\" dictionary", plistName.c_str());
        return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& plistName) {
    // Once this passes, "frames" is known to exist and to be a dictionary, so it is used below
    // without another test.
    if (!hasReadableLayout(dict, plistName)) return false;
    int format = sheetFormat(dict);
    auto framesIt = dict.find("frames");
    // Read everything first: a bad sheet adds nothing.
    std::vector<FrameRecord> records;
    for (const auto& entry : framesIt->second.asValueMap()) {
        FrameRecord record;
        record.name = entry.first;
        // An entry that is not a dictionary has no key to blame, so a fixed label takes the key's
        // place in the log line.
        const char* badKey = entry.second.getType() == Value::Type::MAP
                                 ? readFrame(entry.second.asValueMap(), format, record)
                                 : "frame entry";
        if (badKey) {
            logDebug("sprite sheet %s: frame \"%s\": missing or bad \"%s\"", plistName.c_str(), record.name.c_str(),
                     badKey);
            // Only the local records are lost here; frames from an earlier load of the same sheet
            // stay in place.
            return false;
        }
        if (!fitsTexture(record, texture)) {
            logDebug("sprite sheet %s: frame \"%s\" {{%g,%g},{%g,%g}} lies outside the %dx%d texture",
                     plistName.c_str(), record.name.c_str(), record.rect.origin.x, record.rect.origin.y,
                     record.rect.size.width, record.rect.size.height, texture->getPixelsWide(),
                     texture->getPixelsHigh());
            return false;
        }
        records.push_back(std::move(record));
    }
    // Comes after all checks, so a failed reload keeps the old frames, and before `names` is
    // taken, because it erases the map entry that reference would point to.
    removeSpriteFramesFromFile(plistName);
    auto& names = _namesByFile[plistName];
    for (const FrameRecord& r : records) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, r.rect, r.rotated, r.offset, r.sourceSize);
        addSpriteFrame(frame, r.name);
        names.emplace_back(r.name, frame);
        // An alias stores the same SpriteFrame object under another name and is recorded too, so
        // that it leaves with the sheet.
        for (const std::string& alias : r.aliases) {
            addSpriteFrame(frame, alias);
            names.emplace_back(alias, frame);
        }
    }
    _loadedFiles.insert(plistName);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistName) const {
    return _loadedFiles.count(plistName) != 0;
}

// A null frame is ignored, and a frame already stored under the name then stays.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::requireSpriteFrame(const std::string& name) const {
    SpriteFrame* frame = getSpriteFrameByName(name);
    if (!frame) reportContentError(ContentKind::SPRITE_FRAME, name, "not in any loaded sprite sheet");
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

// Does nothing for a sheet that was never loaded, which lets the loading code call it every time.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    auto it = _namesByFile.find(plistName);
    if (it != _namesByFile.end()) {
        for (const auto& added : it->second) {
            auto frame = _frames.find(added.first);
            // The name may have been taken over since. If sheets A and B both add "coin" and B
            // came later, removing A finds B's frame here and leaves it.
            if (frame != _frames.end() && frame->second.get() == added.second) _frames.erase(frame);
        }
        _namesByFile.erase(it);
    }
    _loadedFiles.erase(plistName);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the reference held by this map entry itself. Erasing yields the next
        // iterator, so the loop advances by hand only when the entry stays.
        if (it->second->getReferenceCount() == 1)
            it = _frames.erase(it);
        else
            ++it;
    }
}

// The three containers are emptied together, so no sheet still counts as loaded once its frames
// are gone.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _namesByFile.clear();
    _loadedFiles.clear();
}

} // namespace qe
