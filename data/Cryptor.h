#pragma once
// AES-128 in ECB mode for the legacy save file and a few string forms.
//
// Every operation takes NUL-terminated strings (null reads as empty) and
// the password first. All but the "StandardECB" pair key the cipher with the
// first 16 characters of the lowercase MD5 hex digest of the password and
// zero-pad the last block; decrypting keeps each block's bytes up to its
// first zero byte, so a text must not contain zero bytes to survive a round
// trip. The "StandardECB" pair keys with the password's first 16 bytes
// (zero-filled) and pads with PKCS#7. Nothing throws; failures give an empty
// text (or false).

#include <cstddef>
#include <string>

class Cryptor {
public:
    // --- Legacy save file: raw cipher blocks, nothing else ----------------
    // Replaces the file with the cipher text of `text`; an empty text leaves
    // the file alone. The old file survives a failed write. True when written.
    static bool encryptAES128ToFile(const char* password, const char* text, const char* path);
    // The plain text of the file; empty when it cannot be read or is empty.
    // Trailing bytes after the last whole block are ignored. A file found
    // longer than `maxBytes` is not read (`tooLarge` set, when given).
    static std::string decryptAES128FromFile(const char* password, const char* path);
    static std::string decryptAES128FromFile(const char* password, const char* path, size_t maxBytes,
                                             bool* tooLarge);

    // --- Hexadecimal form -------------------------------------------------
    // Lowercase hex of the cipher blocks; empty for an empty text.
    static std::string encryptAES128(const char* password, const char* text);
    // Accepts either case; empty for an empty input, an odd length or a
    // character that is not a hex digit. A trailing partial block is ignored.
    static std::string decryptAES128(const char* password, const char* hexText);

    // --- Base64 form with PKCS#7 padding ------------------------------------
    // Base64 (standard alphabet, "=" padded); empty for a null or empty text.
    static std::string encryptAES128_StandardECB(const char* password, const char* text);
    // Empty for a null or empty input, malformed Base64, a cipher text that
    // is not whole blocks, or padding that is not valid PKCS#7 (which is
    // also what a wrong password usually gives).
    static std::string decryptAES128_StandardECB(const char* password, const char* base64Text);

    // --- Helpers ------------------------------------------------------------
    // The text read as a hexadecimal number, low 8 bits.
    static unsigned char hex2byte(const char* text);
    // Each pair of hex characters as one byte (strtol base 16); a lone last
    // character is ignored.
    static std::string hexString2byteArray(const char* text);
    // Appends k bytes of value k, k = blockSize - (length mod blockSize);
    // blockSize must be 1 to 255.
    static std::string padTo(const std::string& text, std::size_t blockSize);
    // Removes as many trailing bytes as the value of the last byte; empty
    // when that count exceeds the length.
    static std::string unpad(const std::string& text);
};
