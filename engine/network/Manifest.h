#pragma once
// The content-update manifest: where the package and the newest manifest
// live, the content version, and the SHA-256 of every file. JSON form:
//   { "packageUrl": "https://host/pkg/", "remoteManifestUrl": "https://host/project.manifest",
//     "version": "1.0.3",
//     "assets": { "promo/promo.json": { "sha256": "<64 hex>", "size": <bytes> }, ... } }

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace qe {

struct ManifestAsset {
    std::string sha256;  // lower-case hex
    uint64_t size = 0;   // bytes, as announced
};

struct Manifest {
    std::string packageUrl;
    std::string remoteManifestUrl;
    std::string version;
    std::map<std::string, ManifestAsset> assets; // by name as written

    // False with a reason when the text is not such a manifest. Names are
    // kept as written; safeAssetPath decides whether one may be written.
    [[nodiscard]] static bool parse(const std::string& json, Manifest& out, std::string& error);
    // parse() on a file's text; false when it cannot be read.
    [[nodiscard]] static bool load(const std::string& path, Manifest& out, std::string& raw, std::string& error);
};

// How much one update may hold; a remote manifest beyond any of them is
// refused before anything is downloaded.
struct UpdateLimits {
    static constexpr size_t kMaxAssets = 2000;
    static constexpr uint64_t kMaxTotalBytes = uint64_t(256) << 20;
    static constexpr uint64_t kMaxAssetBytes = uint64_t(64) << 20;

    size_t maxAssets = kMaxAssets;
    uint64_t maxTotalBytes = kMaxTotalBytes;  // the announced sizes added up
    uint64_t maxAssetBytes = kMaxAssetBytes;  // one announced size
};

// Why `manifest` exceeds `limits`, or "" when it does not.
std::string checkUpdateLimits(const Manifest& manifest, const UpdateLimits& limits);

// The normalised relative path for a manifest name, or "" when the name is
// empty, absolute, leaves its directory ("..") after normalisation, names a
// directory, or contains a backslash, a colon or a NUL.
std::string safeAssetPath(const std::string& name);

// Dotted versions compared part by part, numerically where both parts are
// numbers ("1.10" > "1.9"); <0, 0 or >0.
int compareVersions(const std::string& a, const std::string& b);

} // namespace qe
