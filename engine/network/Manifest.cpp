/*
 * Reads an update manifest from JSON and supplies the checks made on its contents. load fetches
 * the text and passes it to parse, which accepts a manifest whole or not at all. parse looks only
 * at the form of the data: sizes are judged by checkUpdateLimits and names by safeAssetPath, and a
 * caller has to run both itself. compareVersions orders two version strings.
 */
#include "engine/network/Manifest.h"

#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

namespace qe {

namespace {

constexpr size_t kDigestHexLength = 64;

// Leaves out untouched when the key is missing or holds no string, which lets parse treat the two
// URLs as optional.
bool readString(const rapidjson::Value& object, const char* key, std::string& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Changes its argument: the text is lowered even when the result is false. Lower case is also what
// Sha256::finishHex produces, so the two can be compared directly.
bool isHexDigest(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.size() == kDigestHexLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// "1.0.3" gives three parts and "1..2" gives an empty one in the middle. A trailing dot adds no
// part, and an empty string gives none.
std::vector<std::string> splitDots(const std::string& v) {
    std::vector<std::string> parts;
    std::stringstream in(v);
    std::string part;
    while (std::getline(in, part, '.')) parts.push_back(part);
    return parts;
}

// The limit of nine digits keeps std::stol in range even where long has 32 bits: the largest value
// is 999999999.
bool isNumber(const std::string& s) {
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

bool Manifest::parse(const std::string& json, Manifest& out, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    // Filled separately and moved to out at the end, so a failed parse leaves the caller's
    // manifest as it was.
    Manifest m;
    if (!readString(doc, "version", m.version) || m.version.empty()) {
        error = "\"version\" missing or not a string";
        return false;
    }
    readString(doc, "packageUrl", m.packageUrl);
    readString(doc, "remoteManifestUrl", m.remoteManifestUrl);
    auto assets = doc.FindMember("assets");
    if (assets == doc.MemberEnd() || !assets->value.IsObject()) {
        error = "\"assets\" missing or not an object";
        return false;
    }
    for (const auto& entry : assets->value.GetObject()) {
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        ManifestAsset asset;
        if (!entry.value.IsObject() || !readString(entry.value, "sha256", asset.sha256) || !isHexDigest(asset.sha256)) {
            error = "asset '" + name + "' has no valid \"sha256\"";
            return false;
        }
        auto size = entry.value.FindMember("size");
        // Negative and fractional numbers are refused, and so is 12.0, which the parser stores as
        // a double.
        if (size == entry.value.MemberEnd() || !size->value.IsUint64()) {
            error = "asset '" + name + "' has no valid \"size\"";
            return false;
        }
        asset.size = size->value.GetUint64();
        // If the JSON lists a name twice, the later entry replaces the earlier one.
        m.assets[name] = std::move(asset);
    }
    out = std::move(m);
    return true;
}

// raw receives the file's text before it is parsed, so it is set even if parse then fails; it
// stays unchanged when the path can't be resolved.
bool Manifest::load(const std::string& path, Manifest& out, std::string& raw, std::string& error) {
    // Through the engine's file layer: on Android the shipped manifest is an asset of the APK.
    const FileUtils* files = FileUtils::getInstance();
    if (files->fullPathForFilename(path).empty()) {
        error = "cannot read " + path;
        return false;
    }
    raw = files->getStringFromFile(path);
    if (!parse(raw, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Works from the announced sizes alone. A value equal to its limit is accepted.
std::string checkUpdateLimits(const Manifest& manifest, const UpdateLimits& limits) {
    if (manifest.assets.size() > limits.maxAssets) {
        return "the update holds " + std::to_string(manifest.assets.size()) + " files, more than " +
               std::to_string(limits.maxAssets);
    }
    uint64_t total = 0;
    for (const auto& [name, asset] : manifest.assets) {
        if (asset.size > limits.maxAssetBytes) {
            return "file '" + name + "' is announced with " + std::to_string(asset.size) + " bytes, more than " +
                   std::to_string(limits.maxAssetBytes);
        }
        // Subtracting avoids a sum that could overflow, and total never exceeds maxTotalBytes, so
        // the difference can't wrap. With a limit of 256 MiB and 200 MiB counted, 56 MiB remain
        // and a file of 60 MiB is refused.
        if (asset.size > limits.maxTotalBytes - total) {
            return "the update is announced with more than " + std::to_string(limits.maxTotalBytes) + " bytes";
        }
        total += asset.size;
    }
    return {};
}

std::string safeAssetPath(const std::string& name) {
    // The length 3 is needed to get the NUL into the set; without it the string would end after
    // the colon.
    if (name.empty() || name.find_first_of(std::string("\\:\0", 3)) != std::string::npos) return {};
    std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_path()) return {};
    // Works on the text without touching the disk: "a/../b" becomes "b", while "a/../../b" becomes
    // "../b" and is caught by the loop below.
    std::filesystem::path normal = path.lexically_normal();
    // "dir/" has no file name, and "a/.." normalises to ".", so both are refused as directories.
    if (normal.empty() || !normal.has_filename() || normal == ".") return {};
    for (const auto& part : normal) {
        if (part == "..") return {};
    }
    // Forward slashes on every platform.
    return normal.generic_string();
}

int compareVersions(const std::string& a, const std::string& b) {
    std::vector<std::string> pa = splitDots(a), pb = splitDots(b);
    size_t n = std::max(pa.size(), pb.size());
    // A missing part counts as 0, so "1.2" equals "1.2.0".
    for (size_t i = 0; i < n; ++i) {
        std::string x = i < pa.size() ? pa[i] : "0";
        std::string y = i < pb.size() ? pb[i] : "0";
        // Compared as numbers, "01" equals "1". If either part is not a number, both are compared
        // as text.
        if (isNumber(x) && isNumber(y)) {
            long dx = std::stol(x), dy = std::stol(y);
            if (dx != dy) return dx < dy ? -1 : 1;
        } else if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

} // namespace qe
