/*
 * Turns text into AES-128 blocks and back, carried as raw file bytes, hexadecimal or Base64. Each
 * public call copies its C strings, derives a key into a holder that wipes itself, runs the blocks
 * one by one through a cipher context and then wraps or unwraps the result. The two key
 * derivations go with two padding schemes, so text from one family cannot be read by the other. No
 * state is kept between calls.
 */
#include "data/Cryptor.h"

#include "data/MD5.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/platform_util.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Serves as both block and key length, since a 128-bit key is also 16 bytes.
constexpr size_t kBlockBytes = 16;
constexpr unsigned kKeyBits = 128;
constexpr size_t kMaxPadBlock = 255;  // a PKCS#7 pad byte holds the count

using Key = std::array<unsigned char, kBlockBytes>;
using Block = std::array<unsigned char, kBlockBytes>;

std::string safeText(const char* text) { return text ? std::string(text) : std::string(); }

// Keys are wiped when they go out of scope.
struct KeyHolder {
    // Must start zeroed: deriveRawKey copies only the bytes the password has and leaves the rest
    // as they are.
    Key bytes{};
    // A plain memset just before the end of an object's life may be optimised away; this call is
    // not.
    ~KeyHolder() { mbedtls_platform_zeroize(bytes.data(), bytes.size()); }
};

void deriveDigestKey(const char* password, KeyHolder& key) {
    std::string digest = md5(safeText(password));
    std::memcpy(key.bytes.data(), digest.data(), kBlockBytes);
    // The digest string holds the key characters too, so it is wiped as well as the holder.
    mbedtls_platform_zeroize(&digest[0], digest.size());
}

void deriveRawKey(const char* password, KeyHolder& key) {
    std::string raw = safeText(password);
    // A 5-byte password fills 5 bytes and leaves 11 zeros; beyond 16 bytes the rest has no effect
    // on the key.
    std::memcpy(key.bytes.data(), raw.data(), std::min(raw.size(), kBlockBytes));
    if (!raw.empty()) mbedtls_platform_zeroize(&raw[0], raw.size());
}

// One key schedule for one direction. Encryption and decryption need different schedules, so each
// helper builds its own context. Copying is disabled because the destructor frees the context.
class AesContext {
public:
    AesContext(const Key& key, bool encrypt) : _mode(encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT) {
        mbedtls_aes_init(&_ctx);
        int rc = encrypt ? mbedtls_aes_setkey_enc(&_ctx, key.data(), kKeyBits)
                         : mbedtls_aes_setkey_dec(&_ctx, key.data(), kKeyBits);
        // The cast below keeps rc used when asserts are compiled out.
        assert(rc == 0);
        (void)rc;
    }
    ~AesContext() { mbedtls_aes_free(&_ctx); }
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;

    void cryptInPlace(unsigned char* block) { mbedtls_aes_crypt_ecb(&_ctx, _mode, block, block); }

private:
    mbedtls_aes_context _ctx;
    int _mode;
};

// Cipher blocks of `text`, the last one zero-filled.
std::string encryptZeroPadded(const Key& key, const std::string& text) {
    AesContext aes(key, true);
    std::string cipher;
    // Rounds up to whole blocks: 20 bytes reserve 35 / 16 * 16 = 32. A text of exactly 16 bytes
    // gets no extra block.
    cipher.reserve((text.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes);
    for (size_t offset = 0; offset < text.size(); offset += kBlockBytes) {
        // Zeroed afresh on each pass, which is what pads a short last block.
        Block block{};
        std::memcpy(block.data(), text.data() + offset, std::min(kBlockBytes, text.size() - offset));
        aes.cryptInPlace(block.data());
        cipher.append(reinterpret_cast<const char*>(block.data()), block.size());
    }
    return cipher;
}

// Each whole block contributes its bytes up to its first zero byte.
std::string decryptZeroDropped(const Key& key, const std::string& cipher) {
    AesContext aes(key, false);
    std::string text;
    // Stops before a partial block: 40 bytes are read at offsets 0 and 16, and the last 8 are left
    // out.
    for (size_t offset = 0; offset + kBlockBytes <= cipher.size(); offset += kBlockBytes) {
        Block block;
        std::memcpy(block.data(), cipher.data() + offset, kBlockBytes);
        aes.cryptInPlace(block.data());
        const char* bytes = reinterpret_cast<const char*>(block.data());
        // Bounded because a full block has no terminator of its own.
        text.append(bytes, strnlen(bytes, kBlockBytes));
    }
    return text;
}

// `data` must be whole blocks.
std::string cryptWholeBlocks(const Key& key, std::string data, bool encrypt) {
    // The data is taken by value, so the caller's string stays unchanged. A length that is not a
    // multiple of 16 would make the last pass run over the end; the callers ensure it by padTo or
    // a size check.
    AesContext aes(key, encrypt);
    for (size_t offset = 0; offset < data.size(); offset += kBlockBytes)
        aes.cryptInPlace(reinterpret_cast<unsigned char*>(&data[offset]));
    return data;
}

std::string toHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 after the shift: 0xa7
    // becomes "a7".
    for (unsigned char b : bytes) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0f]);
    }
    return hex;
}

bool isHexText(const std::string& text) {
    if (text.size() % 2 != 0) return false;
    for (unsigned char c : text)
        if (!std::isxdigit(c)) return false;
    return true;
}

std::string base64Encode(const std::string& bytes) {
    size_t needed = 0;
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    // With no destination this only reports the size needed, terminator included: 25 for 16 bytes,
    // of which 24 are text. The later resize to the written count drops the terminator.
    mbedtls_base64_encode(nullptr, 0, &needed, src, bytes.size());
    std::string out(needed, '\0');  // includes room for the terminator
    size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(&out[0]), out.size(), &written, src, bytes.size()) != 0)
        return std::string();
    out.resize(written);
    return out;
}

bool base64Decode(const std::string& text, std::string& bytes) {
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    size_t needed = 0;
    // The sizing call normally returns a buffer-too-small code, so only an invalid character
    // counts as failure here.
    int rc = mbedtls_base64_decode(nullptr, 0, &needed, src, text.size());
    if (rc == MBEDTLS_ERR_BASE64_INVALID_CHARACTER) return false;
    bytes.assign(needed, '\0');
    size_t written = 0;
    if (needed == 0) return true;
    if (mbedtls_base64_decode(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), &written, src, text.size()) != 0)
        return false;
    bytes.resize(written);
    return true;
}

// Strict PKCS#7 for one cipher block size: 1 to 16 bytes, all equal to the count.
bool stripPkcs7(std::string& text) {
    if (text.empty()) return false;
    // Through unsigned char, since a plain char may be negative. A 20-byte text arrives as 32
    // bytes ending in twelve bytes of value 12; a 16-byte text ends in a whole block of sixteens.
    size_t count = static_cast<unsigned char>(text.back());
    if (count == 0 || count > kBlockBytes || count > text.size()) return false;
    for (size_t i = text.size() - count; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) != count) return false;
    text.resize(text.size() - count);
    return true;
}

// Through the file utilities' atomic write (temporary file, fsync, rename,
// directory sync): a failed or interrupted write never leaves a truncated
// save file behind.
bool replaceFile(const std::string& path, const std::string& bytes) {
    return qe::FileUtils::getInstance()->writeDataToFile(bytes.data(), bytes.size(), path);
}

} // namespace

bool Cryptor::encryptAES128ToFile(const char* password, const char* text, const char* path) {
    std::string plain = safeText(text);
    if (plain.empty() || !path) return false;
    KeyHolder key;
    deriveDigestKey(password, key);
    return replaceFile(path, encryptZeroPadded(key.bytes, plain));
}

std::string Cryptor::decryptAES128FromFile(const char* password, const char* path) {
    return decryptAES128FromFile(password, path, qe::FileUtils::kNoLimit, nullptr);
}

std::string Cryptor::decryptAES128FromFile(const char* password, const char* path, size_t maxBytes, bool* tooLarge) {
    // Cleared first, so a null path, which never reaches the read, also reports false.
    if (tooLarge) *tooLarge = false;
    std::string cipher;
    if (path) cipher = qe::FileUtils::getInstance()->getStringFromFile(path, maxBytes, tooLarge);
    if (!path || cipher.empty()) {
        qe::logDebug("Cryptor: cannot read %s", path ? path : "(null)");
        return std::string();
    }
    // Only logged; the decryption loop itself leaves the partial block out.
    if (cipher.size() % kBlockBytes != 0)
        qe::logDebug("Cryptor: %s: length %zu is not whole blocks; the last %zu bytes are ignored", path,
                     cipher.size(), cipher.size() % kBlockBytes);
    KeyHolder key;
    deriveDigestKey(password, key);
    return decryptZeroDropped(key.bytes, cipher);
}

std::string Cryptor::encryptAES128(const char* password, const char* text) {
    std::string plain = safeText(text);
    if (plain.empty()) return std::string();
    KeyHolder key;
    deriveDigestKey(password, key);
    return toHex(encryptZeroPadded(key.bytes, plain));
}

std::string Cryptor::decryptAES128(const char* password, const char* hexText) {
    std::string hex = safeText(hexText);
    // Checked beforehand because hexString2byteArray does not report bad characters: strtol would
    // quietly turn a pair such as "zz" into 0.
    if (hex.empty() || !isHexText(hex)) return std::string();
    KeyHolder key;
    deriveDigestKey(password, key);
    return decryptZeroDropped(key.bytes, hexString2byteArray(hex.c_str()));
}

std::string Cryptor::encryptAES128_StandardECB(const char* password, const char* text) {
    std::string plain = safeText(text);
    if (plain.empty()) return std::string();
    KeyHolder key;
    deriveRawKey(password, key);
    return base64Encode(cryptWholeBlocks(key.bytes, padTo(plain, kBlockBytes), true));
}

std::string Cryptor::decryptAES128_StandardECB(const char* password, const char* base64Text) {
    std::string cipher;
    if (!base64Text || !*base64Text || !base64Decode(base64Text, cipher)) return std::string();
    // cryptWholeBlocks relies on this check, and decoded Base64 may have any length.
    if (cipher.empty() || cipher.size() % kBlockBytes != 0) return std::string();
    KeyHolder key;
    deriveRawKey(password, key);
    std::string plain = cryptWholeBlocks(key.bytes, cipher, false);
    if (!stripPkcs7(plain)) return std::string();
    return plain;
}

unsigned char Cryptor::hex2byte(const char* text) {
    if (!text) return 0;
    // Parsing stops at the first character that is not part of the number; "1ff" gives 0xff.
    return static_cast<unsigned char>(std::strtoul(text, nullptr, 16) & 0xffu);
}

std::string Cryptor::hexString2byteArray(const char* text) {
    std::string hex = safeText(text);
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // "abc" yields the single byte 0xab.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        char pair[3] = {hex[i], hex[i + 1], '\0'};
        bytes.push_back(static_cast<char>(std::strtol(pair, nullptr, 16)));
    }
    return bytes;
}

std::string Cryptor::padTo(const std::string& text, std::size_t blockSize) {
    assert(blockSize >= 1 && blockSize <= kMaxPadBlock);
    // Where asserts are compiled out, a block size out of range returns the text unpadded. It also
    // guards the modulo against zero.
    if (blockSize < 1 || blockSize > kMaxPadBlock) return text;
    // Never 0: for blocks of 16, a length of 20 adds 12 bytes and a length of 16 adds 16, so there
    // is always a count to read back.
    size_t count = blockSize - text.size() % blockSize;
    return text + std::string(count, static_cast<char>(count));
}

std::string Cryptor::unpad(const std::string& text) {
    if (text.empty()) return text;
    // Only the last byte is looked at, unlike stripPkcs7, which compares every pad byte. A last
    // byte of 0 removes nothing.
    size_t count = static_cast<unsigned char>(text.back());
    if (count > text.size()) return std::string();
    return text.substr(0, text.size() - count);
}
