/*
 * Turns the text of a layer's data element into two parallel arrays, one of global ids and one of
 * flip bits, with one entry per cell in each. decodeTMXLayerData checks the compression and
 * encoding names, then hands the text to decodeCsv or decodeBase64. Cells go through startCells
 * and appendCell on both paths and in splitTMXTileFlags, except for runs of empty CSV cells, which
 * are inserted directly. Errors travel back as text, and an empty string means success.
 */
#include "engine/tmx/TMXLayerData.h"

#include "engine/base/Base64.h"
#include "engine/tmx/TMXTypes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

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
    // Zeroed fields make zlib use its own allocator; inflateInit2 reads them, so they must be set
    // before it.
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
    // For 400 expected bytes the buffer has 401. A longer stream fills the spare byte before it
    // ends, while one that stops short stays at 400 or fewer.
    if (status != Z_STREAM_END) {
        if (produced > expected) return "data holds more than width x height tiles";
        return status == Z_DATA_ERROR ? "compressed data is corrupt" : "compressed data is truncated";
    }
    if (produced != expected) return countMismatch(produced / kBytesPerCell, expected / kBytesPerCell);
    out.resize(expected);
    return "";
}

// A stored id split as it is read: the cell's global id and its flip bits.
void appendCell(uint32_t stored, std::vector<uint32_t>& gids, std::vector<uint32_t>& flags) {
    // Both arrays grow together, so one index reaches a cell's id and its flip bits.
    gids.push_back(stored & ~TMXTileFlag::All);
    flags.push_back(stored & TMXTileFlag::All);
}

void startCells(size_t cellCount, std::vector<uint32_t>& gids, std::vector<uint32_t>& flags) {
    gids.clear();
    flags.clear();
    gids.reserve(cellCount);
    flags.reserve(cellCount);
}

// The byte count is settled before startCells, so a refused text leaves the caller's arrays as
// they were.
std::string decodeBase64(const std::string& text, const std::string& compression, size_t cellCount,
                         std::vector<uint32_t>& gids, std::vector<uint32_t>& flags) {
    std::vector<unsigned char> raw;
    if (!base64Decode(text, raw)) return "layer data is not valid base64";
    std::vector<unsigned char> inflated;
    const std::vector<unsigned char>* bytes = &raw;
    const size_t expected = cellCount * kBytesPerCell;
    if (compression.empty()) {
        // A 10 x 10 layer needs 400 bytes: 396 are reported as 99 tiles, 398 as not a whole
        // number.
        if (raw.size() != expected) {
            if (raw.size() % kBytesPerCell != 0) return "layer data is not a whole number of tiles";
            return countMismatch(raw.size() / kBytesPerCell, cellCount);
        }
    } else {
        std::string error = inflateExactly(raw, compression == "gzip" ? kGzipWindowBits : kZlibWindowBits,
                                           expected, inflated);
        if (!error.empty()) return error;
        bytes = &inflated;
    }
    startCells(cellCount, gids, flags);
    for (size_t i = 0; i < cellCount; ++i) {
        const unsigned char* b = &(*bytes)[i * kBytesPerCell];
        // Assembled byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 1 +
        // 512 = 513. The casts come before the shifts because b[3] << 24 on a plain int could run
        // into the sign bit.
        appendCell(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24), gids, flags);
    }
    return "";
}

bool isCsvSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// By hand, without a locale lookup per character, straight into the final
// arrays: a level holds some 10,000 ids, most of them a single digit.
std::string decodeCsv(const std::string& text, size_t cellCount, std::vector<uint32_t>& gids,
                      std::vector<uint32_t>& flags) {
    constexpr uint64_t kLargestId = 0xFFFFFFFFu;
    // Reserved, not filled: a layer that claims more cells than its text
    // holds takes no memory for them.
    startCells(cellCount, gids, flags);
    size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    auto skipSpace = [&] {
        while (p < end && isCsvSpace(*p)) ++p;
    };
    // Earlier cells have already gone into the caller's arrays, so a refusal empties them.
    auto fail = [&](std::string reason) {
        gids.clear();
        flags.clear();
        return reason;
    };
    auto badId = [&] {
        return fail("CSV layer data has a bad tile id near \"" + std::string(p, std::min<size_t>(12, size_t(end - p))) +
                    "\"");
    };
    skipSpace();
    while (p < end) {
        // Takes four empty cells at once. p stands at the start of an id here, so the match cannot
        // begin inside a number such as 10. count never passes cellCount, so the subtraction
        // cannot wrap.
        if (end - p >= 8 && cellCount - count >= 4 && std::memcmp(p, "0,0,0,0,", 8) == 0) {
            p += 8;
            count += 4;
            gids.insert(gids.end(), 4, 0u);
            flags.insert(flags.end(), 4, 0u);
            skipSpace();
            continue;
        }
        const char* start = p;
        uint64_t id = 0;
        // The common cell, one digit and a comma, without the general loop.
        if (end - p >= 2 && isDigit(p[0]) && p[1] == ',') {
            id = uint64_t(p[0] - '0');
            p += 1;
        } else {
            if (!isDigit(*p)) return badId();
            while (p < end && isDigit(*p)) {
                id = id * 10 + uint64_t(*p - '0');
                // Checked after each digit, so id stays far below the 64-bit limit: 4294967295
                // passes, 4294967296 is refused at its tenth digit. p goes back so that the
                // message quotes the number from its start.
                if (id > kLargestId) {
                    p = start;
                    return badId();
                }
                ++p;
            }
        }
        // Tested only once another id has been read, so a trailing comma after the last cell is
        // accepted.
        if (count == cellCount) return fail("data holds more than width x height tiles");
        appendCell(uint32_t(id), gids, flags);
        ++count;
        if (p < end && *p == ',') {
            ++p;
            skipSpace();
            continue;
        }
        // Blanks may stand before a comma or after the last id, but two ids parted only by blanks
        // are refused.
        skipSpace();
        if (p < end && *p == ',') {
            ++p;
            skipSpace();
        } else if (p < end) {
            return fail("CSV layer data has a bad separator");
        }
    }
    if (count != cellCount) return fail(countMismatch(count, cellCount));
    return "";
}

} // namespace

std::string decodeTMXLayerData(const std::string& text, const std::string& encoding,
                               const std::string& compression, size_t cellCount, std::vector<uint32_t>& gids,
                               std::vector<uint32_t>& flags) {
    if (compression == "zstd") return "zstd compression is not supported";
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        return "unknown compression \"" + compression + "\"";
    }
    if (encoding == "csv") {
        if (!compression.empty()) return "CSV layer data cannot be compressed";
        return decodeCsv(text, cellCount, gids, flags);
    }
    if (encoding == "base64") return decodeBase64(text, compression, cellCount, gids, flags);
    return "unknown encoding \"" + encoding + "\"";
}

// `stored` must not be one of the output arrays: startCells empties those before the loop reads
// it.
void splitTMXTileFlags(const std::vector<uint32_t>& stored, std::vector<uint32_t>& gids,
                       std::vector<uint32_t>& flags) {
    startCells(stored.size(), gids, flags);
    for (uint32_t id : stored) appendCell(id, gids, flags);
}

} // namespace qe
