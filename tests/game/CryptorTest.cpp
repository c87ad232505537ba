/*
 * Checks the MD5 class and the two AES-128-ECB text forms of Cryptor against standard vectors,
 * OpenSSL results and blocks built directly with mbedTLS. The legacy form takes its key from the
 * password's MD5, fills the last block with zeros and yields hex or raw file blocks; the
 * StandardECB form uses the password's bytes, PKCS#7 padding and Base64. The local helpers take
 * results apart down to single blocks and forge blocks with chosen contents. Texts enter Cryptor
 * as C strings, so a zero byte would end them early.
 */
#include "data/Cryptor.h"
#include "data/MD5.h"
#include "tests/support/TestFiles.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Goes through Cryptor's own converter, so a test built on it depends on that code too. toHex
// below is written independently.
std::string fromHex(const std::string& hex) { return Cryptor::hexString2byteArray(hex.c_str()); }

std::string toHex(const std::string& bytes) {
    std::string hex;
    char pair[3];
    // The bytes must be unsigned: a negative char would be widened to something like ffffff80, and
    // the three-byte buffer would keep just "ff".
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", b);
        hex += pair;
    }
    return hex;
}

// Callers must keep the decoded data within 512 bytes; the longest one here has 112.
std::string base64Decode(const std::string& text) {
    unsigned char out[512];
    size_t n = 0;
    EXPECT_EQ(mbedtls_base64_decode(out, sizeof(out), &n, reinterpret_cast<const unsigned char*>(text.data()),
                                    text.size()),
              0);
    return std::string(reinterpret_cast<char*>(out), n);
}

// mbedTLS also needs room for a terminating zero, which n does not count.
std::string base64Encode(const std::string& bytes) {
    unsigned char out[512];
    size_t n = 0;
    EXPECT_EQ(mbedtls_base64_encode(out, sizeof(out), &n, reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size()),
              0);
    return std::string(reinterpret_cast<char*>(out), n);
}

// Plain AES-128-ECB over whole blocks with an explicit key, to build inputs
// that the API cannot produce (zero bytes inside, broken padding).
std::string aesEcb(const std::string& key16, std::string data, bool encrypt) {
    mbedtls_aes_context ctx;
    mbedtls_aes_init(&ctx);
    // Exactly 16 bytes are read from this pointer, so the key string must be at least that long.
    const auto* key = reinterpret_cast<const unsigned char*>(key16.data());
    // mbedTLS has separate key schedules for the two directions, and the one set here must match
    // the mode used in the loop.
    if (encrypt)
        mbedtls_aes_setkey_enc(&ctx, key, 128);
    else
        mbedtls_aes_setkey_dec(&ctx, key, 128);
    // Bytes after the last whole block stay as they are, so callers pass multiples of 16.
    for (size_t i = 0; i + 16 <= data.size(); i += 16) {
        auto* block = reinterpret_cast<unsigned char*>(&data[i]);
        // Each block is replaced in place and independently of the others. That is why a test can
        // decrypt the last block alone.
        mbedtls_aes_crypt_ecb(&ctx, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, block, block);
    }
    mbedtls_aes_free(&ctx);
    return data;
}

// Creates the folder first, so a test can run on its own in a fresh tree.
std::string outputPath(const std::string& name) {
    std::filesystem::create_directories(QB_TEST_OUTPUT);
    return std::string(QB_TEST_OUTPUT) + "/" + name;
}

using qbtest::readFile;

// 14 bytes long, so as a StandardECB key it is filled up with two zero bytes.
const char* const kPassword = "quimbarra-test";

} // namespace

TEST(MD5Test, MatchesTheRfc1321TestSuiteOneShotAndInPieces) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(md5(c.text), c.digest) << c.text;
        // The same text again in pieces of 7. For the 80-character one the piece at offset 63
        // crosses MD5's 64-byte block boundary and the last piece has 3 bytes. The empty text
        // makes no update call at all.
        MD5 pieces;
        for (size_t i = 0; i < c.text.size(); i += 7)
            pieces.update(c.text.data() + i, std::min<size_t>(7, c.text.size() - i));
        EXPECT_EQ(pieces.hexdigest(), "") << "no digest before finalize";
        pieces.finalize();
        std::ostringstream streamed;
        streamed << pieces;
        EXPECT_EQ(streamed.str(), c.digest) << c.text;
    }
}

TEST(MD5Test, FinalizeIsFinalAndInitStartsOver) {
    MD5 digest("abc");
    // The constructor that takes a text has already finalized, so this update and the finalize
    // after it change nothing. Only init makes the object usable again.
    digest.update("more", 4);
    EXPECT_EQ(digest.finalize().hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    digest.init();
    digest.update("a", 1);
    EXPECT_EQ(digest.finalize().hexdigest(), "0cc175b9c0f1b6a831c399e269772661");
}

// NIST SP 800-38A F.1.1 (ECB-AES128). Its key has no zero byte, so it can be
// passed as the "StandardECB" password, whose key is the password's bytes.
TEST(CryptorTest, StandardEcbMatchesTheNistEcbAes128Vector) {
    const std::string key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    // The text is passed as a C string like the key, so it must be free of zero bytes too, and
    // these four blocks are.
    const std::string plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipher = base64Decode(Cryptor::encryptAES128_StandardECB(key.c_str(), plain.c_str()));
    ASSERT_EQ(cipher.size(), 80u) << "64 bytes of text plus one full padding block";
    // Only the first four blocks belong to the vector. The padding block after them is covered by
    // the decryption below.
    EXPECT_EQ(toHex(cipher.substr(0, 64)),
              "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
              "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
    EXPECT_EQ(Cryptor::decryptAES128_StandardECB(key.c_str(), base64Encode(cipher).c_str()), plain);
}

// Answers computed with OpenSSL (`openssl enc -aes-128-ecb`), an independent
// implementation: the legacy key is the ASCII of the first 16 lowercase hex
// characters of MD5(password); the StandardECB key zero-fills a short password.
TEST(CryptorTest, MatchesAnIndependentImplementationForBothKeyForms) {
    EXPECT_EQ(md5(kPassword).substr(0, 16), "7f2e96d8cfe512c2");
    // 21 bytes of text fill two blocks, which gives 64 hex digits.
    EXPECT_EQ(Cryptor::encryptAES128(kPassword, "{\"a6\":100,\"c1\":false}"),
              "8042e12aa35b7575a116dcfe5ba585653e580949a827da48cf6aa9560fe40420");
    // Encryption writes lowercase hex, but decryption has to accept uppercase as well.
    EXPECT_EQ(Cryptor::decryptAES128(kPassword, "8040FCD22602627EBA0626DC079440F9C6BA701A5CF4548C7B11BA587C4F2115"),
              "{\"a6\":100,\"c1\":false}");
    EXPECT_EQ(Cryptor::encryptAES128_StandardECB("secret", "hello world"), "+mCFOip5cyCFHu4Zk+FxRt==");
    EXPECT_EQ(Cryptor::decryptAES128_StandardECB("secret", "+mCFOip5cyCFHu4Zk+FxRt=="), "hello world");
}

TEST(CryptorTest, ZeroPaddedBlockCountsAndRoundTrips) {
    const std::string key = md5(kPassword).substr(0, 16);
    for (size_t length : {1u, 15u, 16u, 17u, 32u, 33u, 1000u}) {
        std::string text;
        // Cycles through '!' to 'z', so no zero byte can cut the text short.
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('!' + i % 90));
        std::string hex = Cryptor::encryptAES128(kPassword, text.c_str());
        // Rounds up without adding a block to a full one: 16 gives 1 and 17 gives 2, unlike the
        // PKCS#7 form.
        size_t blocks = (length + 15) / 16;
        EXPECT_EQ(hex.size(), blocks * 32) << length;
        EXPECT_EQ(Cryptor::decryptAES128(kPassword, hex.c_str()), text) << length;
        // The last block holds the tail of the text and zeros.
        std::string last = aesEcb(key, fromHex(hex.substr(hex.size() - 32)), false);
        // For length 17 there are 2 blocks and a tail of 1, followed by 15 zeros; for 16 the tail
        // is the whole block and no zero follows.
        size_t tail = length - (blocks - 1) * 16;
        EXPECT_EQ(last, text.substr(length - tail) + std::string(16 - tail, '\0')) << length;
    }
}

TEST(CryptorTest, DecryptKeepsEachBlockUpToItsFirstZeroByte) {
    const std::string key = md5(kPassword).substr(0, 16);
    // The explicit lengths keep the zero bytes inside the literals.
    std::string plain = std::string("abc\0defghijklmno", 16) + std::string("pq\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16) +
                        "0123456789abcdef";
    std::string hex = toHex(aesEcb(key, plain, true));
    // A zero ends only its own block: "abc" and "pq" are kept from the first two, then reading
    // goes on with the full third one. What follows a zero within a block is lost.
    EXPECT_EQ(Cryptor::decryptAES128(kPassword, hex.c_str()), "abcpq0123456789abcdef");
}

TEST(CryptorTest, EmptyAndMalformedInputsGiveEmptyText) {
    EXPECT_EQ(Cryptor::encryptAES128(kPassword, ""), "");
    EXPECT_EQ(Cryptor::encryptAES128(kPassword, nullptr), "");
    // Empty text gives no output at all here, although PKCS#7 could express it as one block of
    // padding.
    EXPECT_EQ(Cryptor::encryptAES128_StandardECB(kPassword, ""), "");
    EXPECT_EQ(Cryptor::encryptAES128_StandardECB(kPassword, nullptr), "");
    // Nothing, an odd number of digits, and a full block's worth of digits with two that are not
    // hex.
    const char* badHex[] = {"", "abc", "zz00112233445566778899aabbccddee"};
    for (const char* hex : badHex) EXPECT_EQ(Cryptor::decryptAES128(kPassword, hex), "") << hex;
    EXPECT_EQ(Cryptor::decryptAES128(kPassword, nullptr), "");
}

TEST(CryptorTest, StandardEcbPadsWithPkcs7AndRoundTrips) {
    const std::string key = std::string(kPassword) + std::string(2, '\0');
    for (size_t length : {1u, 15u, 16u, 17u, 100u}) {
        std::string text(length, 'x');
        std::string encoded = Cryptor::encryptAES128_StandardECB(kPassword, text.c_str());
        std::string cipher = base64Decode(encoded);
        // Padding is always added: 15 bytes give 16, but 16 bytes give 32.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        std::string padded = aesEcb(key, cipher, false);
        // The number of pad bytes is also their value: 1 for length 15 and 16 for length 16.
        size_t count = 16 - length % 16;
        EXPECT_EQ(padded, text + std::string(count, static_cast<char>(count))) << length;
        EXPECT_EQ(Cryptor::decryptAES128_StandardECB(kPassword, encoded.c_str()), text) << length;
    }
    // 32 cipher bytes make 44 Base64 characters.
    EXPECT_EQ(Cryptor::encryptAES128_StandardECB(kPassword, "0123456789abcdef").size(), 44u);
}

TEST(CryptorTest, StandardEcbRejectsBadBase64AndBadPadding) {
    const std::string key = std::string(kPassword) + std::string(2, '\0');
    // Encrypts a block with the right key and without adding padding, so the chosen last bytes
    // reach the padding check.
    auto sealed = [&key](const std::string& block) { return base64Encode(aesEcb(key, block, true)); };
    struct Case {
        const char* what;
        std::string input;
    };
    // "QUJD" is valid Base64 but only 3 bytes. 0x11 asks for 17 pad bytes in a block of 16, and a
    // final 0x02 needs another 0x02 before it. The wrong password is caught by its broken padding,
    // which holds for this pair; another wrong password could by chance leave padding that looks
    // valid.
    const Case cases[] = {
        {"not Base64", "not base64!"},
        {"bad Base64 padding", "QUJD="},
        {"not whole blocks", "QUJD"},
        {"pad byte zero", sealed(std::string(16, '\0'))},
        {"pad byte above the block size", sealed(std::string(15, 'a') + "\x11")},
        {"pad bytes disagree", sealed(std::string(14, 'a') + "\x01\x02")},
        {"wrong password", Cryptor::encryptAES128_StandardECB("other", "0123456789abcdef")},
    };
    for (const Case& c : cases) EXPECT_EQ(Cryptor::decryptAES128_StandardECB(kPassword, c.input.c_str()), "") << c.what;
    EXPECT_EQ(Cryptor::decryptAES128_StandardECB(kPassword, nullptr), "");
    EXPECT_EQ(Cryptor::decryptAES128_StandardECB(kPassword, ""), "");
    // Sixteen bytes of 0x10 are valid padding around no text. The result equals that of a failure,
    // so a caller cannot tell the two apart.
    EXPECT_EQ(Cryptor::decryptAES128_StandardECB(kPassword, sealed(std::string(16, '\x10')).c_str()), "")
        << "a lone padding block is the empty text";
}

TEST(CryptorTest, LegacyFileHoldsRawBlocksAndReadsBack) {
    const std::string path = outputPath("legacy_roundtrip.dat");
    const std::string text = "{\"a6\":100,\"a7\":{\"1\":{\"a8\":1,\"a9\":0}},\"c1\":false}";
    ASSERT_TRUE(Cryptor::encryptAES128ToFile(kPassword, text.c_str(), path.c_str()));
    std::string raw = readFile(path);
    // The text is exactly 48 bytes, so the file has three full blocks and no zero fill.
    EXPECT_EQ(raw.size(), (text.size() + 15) / 16 * 16);
    // The file holds the same cipher bytes as the hex form, with no header or length before them.
    EXPECT_EQ(toHex(raw), Cryptor::encryptAES128(kPassword, text.c_str()));
    EXPECT_EQ(Cryptor::decryptAES128FromFile(kPassword, path.c_str()), text);
    // The legacy form has no padding to check, so a wrong password yields other text and not
    // necessarily an empty one.
    EXPECT_NE(Cryptor::decryptAES128FromFile("wrong", path.c_str()), text);
}

TEST(CryptorTest, EmptyTextLeavesAnExistingLegacyFileUnchanged) {
    const std::string path = outputPath("legacy_keep.dat");
    ASSERT_TRUE(Cryptor::encryptAES128ToFile(kPassword, "kept", path.c_str()));
    // The empty text has to be turned down before the file is opened for writing, or the old
    // contents would be gone.
    EXPECT_FALSE(Cryptor::encryptAES128ToFile(kPassword, "", path.c_str()));
    EXPECT_EQ(Cryptor::decryptAES128FromFile(kPassword, path.c_str()), "kept");
}

TEST(CryptorTest, UnreadableOrUnwritableFilesGiveEmptyOrFalse) {
    // outputPath creates only the output folder itself, so no_such_dir must never be made by
    // another test.
    const std::string missingDir = outputPath("no_such_dir") + "/file.dat";
    EXPECT_FALSE(Cryptor::encryptAES128ToFile(kPassword, "text", missingDir.c_str()));
    EXPECT_EQ(Cryptor::decryptAES128FromFile(kPassword, missingDir.c_str()), "");
    const std::string empty = outputPath("legacy_empty.dat");
    std::ofstream(empty, std::ios::binary).close();
    EXPECT_EQ(Cryptor::decryptAES128FromFile(kPassword, empty.c_str()), "");
}

TEST(CryptorTest, TruncatedLegacyFileKeepsItsWholeBlocks) {
    const std::string path = outputPath("legacy_truncated.dat");
    ASSERT_TRUE(Cryptor::encryptAES128ToFile(kPassword, "0123456789abcdefTAIL", path.c_str()));
    // 20 characters were stored as 32 bytes. Cutting the file to 20 leaves one whole block and 4
    // stray bytes, which are ignored.
    std::filesystem::resize_file(path, 20);
    EXPECT_EQ(Cryptor::decryptAES128FromFile(kPassword, path.c_str()), "0123456789abcdef");
}

TEST(CryptorTest, PaddingAndHexHelpers) {
    EXPECT_EQ(Cryptor::padTo("abc", 4), "abc\x01");
    // A length that is already a multiple gets a whole extra block, so unpad can always read the
    // count from the last byte.
    EXPECT_EQ(Cryptor::padTo("abcd", 4), "abcd\x04\x04\x04\x04");
    EXPECT_EQ(Cryptor::padTo("", 16), std::string(16, '\x10'));
    EXPECT_EQ(Cryptor::unpad("abc\x01"), "abc");
    EXPECT_EQ(Cryptor::unpad(Cryptor::padTo("abcd", 4)), "abcd");
    EXPECT_EQ(Cryptor::unpad(""), "");
    // Three digits do not fit a byte: 0x1ff comes back as 0xff.
    EXPECT_EQ(Cryptor::hex2byte("1ff"), 0xff);
    EXPECT_EQ(Cryptor::hex2byte("41"), 0x41);
    // The unpaired last digit is dropped.
    EXPECT_EQ(Cryptor::hexString2byteArray("41424"), "AB");
}

TEST(CryptorTest, RegressionUnpadCountBeyondTheLengthGivesEmpty) {
    // The last byte claims 9 pad bytes in a string of 3. The count has to be compared with the
    // length first, since 3 - 9 in size_t wraps to a huge value.
    EXPECT_EQ(Cryptor::unpad("ab\x09"), "");
}
