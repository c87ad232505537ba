/*
 * Turns bytes into Base64 text and back, six bits per character. Encoding takes three bytes at a
 * time and pads the tail. Decoding first maps the whole text to codes through a table built from
 * the encoder's alphabet, then checks and unpacks those codes four at a time.
 */
#include "engine/base/Base64.h"

#include <array>
#include <cstdint>

namespace qe {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;
constexpr int8_t kPadding = -2;
constexpr int8_t kSpace = -3;

// Built at compile time. Real digits are 0 to 63 and the three markers are negative, so one sign
// test later tells digits from the rest.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['='] = kPadding;
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[c] = kSpace;
    return table;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

} // namespace

std::string base64Encode(const void* bytes, size_t size) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = size - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. The single byte 0x4D gives v = 0x4D0000, whose top
        // two groups are 19 and 16, so the output is "TQ==".
        uint32_t v = uint32_t(in[i]) << 16;
        if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool base64Decode(const char* text, size_t length, std::vector<unsigned char>& out) {
    out.clear();
    std::vector<int8_t> codes;
    codes.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        int8_t code = kDecode[static_cast<unsigned char>(text[i])];
        if (code == kInvalid) return false;
        if (code != kSpace) codes.push_back(code);
    }
    if (codes.size() % 4 != 0) return false;
    out.reserve(codes.size() / 4 * 3);
    for (size_t q = 0; q < codes.size(); q += 4) {
        const int8_t* c = &codes[q];
        bool last = q + 4 == codes.size();
        // Padding may only fill the last one or two places of the final quartet.
        bool pad2 = c[2] == kPadding, pad3 = c[3] == kPadding;
        // Only digits and padding are left here, so a negative code in the first two places is
        // padding. "TQ=A" fails because a digit follows the padding.
        if (c[0] < 0 || c[1] < 0 || (pad2 && !pad3) || ((pad2 || pad3) && !last)) {
            // Earlier quartets may already have been written.
            out.clear();
            return false;
        }
        uint32_t v = (uint32_t(c[0]) << 18) | (uint32_t(c[1]) << 12) | (pad2 ? 0u : uint32_t(c[2]) << 6) |
                     (pad3 ? 0u : uint32_t(c[3]));
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (!pad2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (!pad3) out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

} // namespace qe
