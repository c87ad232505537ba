#include "engine/tmx/TMXLayerData.h"

#include "engine/base/Base64.h"
#include "engine/tmx/TMXTypes.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>

namespace qe {

namespace {

constexpr size_t kBytesPerCell = 4;  // little-endian uint32 per cell in binary data
constexpr int kZlibWindowBits = 15;
constexpr int kGzipWindowBits = 15 + 16;  // zlib's marker for a gzip wrapper

std::string countMismatch(size_t found, size_t expected) {
    return "data holds " + std::to_string(found) + " tiles, width x height is " + std::to_string(expected);
}

// Inflates into exactly `expected` bytes; more or fewer is an error.
std::string inflateExactly(const std::vector<unsigned char>& in, int windowBits, size_t expected,
                           std::vector<unsigned char>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return "cannot start decompression";
    // One spare byte shows whether the stream holds more than expected.
    out.assign(expected + 1, 0);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (produced > expected) return "data holds more than width x height tiles";
        return status == Z_DATA_ERROR ? "compressed data is corrupt" : "compressed data is truncated";
    }
    if (produced != expected) return countMismatch(produced / kBytesPerCell, expected / kBytesPerCell);
    out.resize(expected);
    return "";
}

std::string decodeBase64(const std::string& text, const std::string& compression, size_t cellCount,
                         std::vector<uint32_t>& ids) {
    std::vector<unsigned char> raw;
    if (!base64Decode(text, raw)) return "layer data is not valid base64";
    std::vector<unsigned char> bytes;
    const size_t expected = cellCount * kBytesPerCell;
    if (compression.empty()) {
        if (raw.size() != expected) {
            if (raw.size() % kBytesPerCell != 0) return "layer data is not a whole number of tiles";
            return countMismatch(raw.size() / kBytesPerCell, cellCount);
        }
        bytes.swap(raw);
    } else {
        std::string error = inflateExactly(raw, compression == "gzip" ? kGzipWindowBits : kZlibWindowBits,
                                           expected, bytes);
        if (!error.empty()) return error;
    }
    ids.resize(cellCount);
    for (size_t i = 0; i < cellCount; ++i) {
        const unsigned char* b = &bytes[i * kBytesPerCell];
        ids[i] = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    return "";
}

bool isCsvSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// By hand, without a locale lookup per character: a level holds some 10,000
// ids, most of them a single digit.
std::string decodeCsv(const std::string& text, size_t cellCount, std::vector<uint32_t>& ids) {
    constexpr uint64_t kLargestId = 0xFFFFFFFFu;
    ids.clear();
    ids.reserve(cellCount);
    const char* p = text.data();
    const char* end = p + text.size();
    auto skipSpace = [&] {
        while (p < end && isCsvSpace(*p)) ++p;
    };
    auto badId = [&] {
        return "CSV layer data has a bad tile id near \"" + std::string(p, std::min<size_t>(12, size_t(end - p))) + "\"";
    };
    skipSpace();
    while (p < end) {
        if (*p < '0' || *p > '9') return badId();
        const char* start = p;
        uint64_t id = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            id = id * 10 + uint64_t(*p - '0');
            if (id > kLargestId) {
                p = start;
                return badId();
            }
            ++p;
        }
        if (ids.size() == cellCount) return "data holds more than width x height tiles";
        ids.push_back(uint32_t(id));
        skipSpace();
        if (p < end && *p == ',') {
            ++p;
            skipSpace();
        } else if (p < end) {
            return "CSV layer data has a bad separator";
        }
    }
    if (ids.size() != cellCount) return countMismatch(ids.size(), cellCount);
    return "";
}

} // namespace

std::string decodeTMXLayerData(const std::string& text, const std::string& encoding,
                               const std::string& compression, size_t cellCount, std::vector<uint32_t>& ids) {
    if (compression == "zstd") return "zstd compression is not supported";
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        return "unknown compression \"" + compression + "\"";
    }
    if (encoding == "csv") {
        if (!compression.empty()) return "CSV layer data cannot be compressed";
        return decodeCsv(text, cellCount, ids);
    }
    if (encoding == "base64") return decodeBase64(text, compression, cellCount, ids);
    return "unknown encoding \"" + encoding + "\"";
}

void splitTMXTileFlags(const std::vector<uint32_t>& stored, std::vector<uint32_t>& gids,
                       std::vector<uint32_t>& flags) {
    gids.resize(stored.size());
    flags.resize(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        gids[i] = stored[i] & ~TMXTileFlag::All;
        flags[i] = stored[i] & TMXTileFlag::All;
    }
}

} // namespace qe
