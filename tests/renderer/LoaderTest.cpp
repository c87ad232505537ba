// PNG decoding, property lists and sprite sheets: what they read, and that
// damaged input gives a null result with the reason in the debug log.
#include "tests/renderer/RenderTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PlistReader.h"
#include "engine/renderer/Texture2D.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qbtest {
namespace {

using qe::Rect;
using qe::Size;
using qe::SpriteFrameCache;
using qe::Value;
using qe::Vec2;

// Takes the bytes exactly as stored: binary mode stops newline translation, and
// istreambuf_iterator, unlike istream_iterator, does not skip white space. A file that cannot be
// opened gives an empty string rather than an error, so callers that depend on the content have to
// check it.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the code under test can read the whole text straight away. An existing file of that
    // name is overwritten.
    std::ofstream(path, std::ios::binary) << text;
}

// Changes the first occurrence only. If the pattern is not found, the test fails and the text
// comes back unchanged; otherwise an edited fixture could quietly turn a damaged case into an
// intact one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A scratch folder for damaged copies of the fixtures, used as the resource root.
class DamagedFilesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Cases run as parallel processes: one folder each.
        dir = std::string(QB_TEST_OUTPUT) + "/damaged/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        // Set after the base SetUp so that this root is the one in force. The fixtures below are
        // read by full path and do not depend on it.
        qe::FileUtils::getInstance()->setResourceRoot(dir);
        sheetPng = readText(kRenderFixtures + "/sheet.png");
        sheetPlist = readText(kRenderFixtures + "/sheet.plist");
        // A fatal failure here keeps the test body from running. The bodies cut the picture up by
        // byte position, and size() - 16 on an empty string would wrap round to a huge unsigned
        // number.
        ASSERT_FALSE(sheetPng.empty());
        // An intact picture lies beside the damaged property lists, so a sheet that names
        // sheet.png is refused for its own damage and not for a missing texture.
        writeText(dir + "/sheet.png", sheetPng);
    }

    std::string dir, sheetPng, sheetPlist;
};

// --- Images -------------------------------------------------------------------

TEST(ImageTest, EveryColourTypeAndDepthBecomesRgba8) {
    // Each picture is 2x1, with first at x 0 and second at x 1. A colour of -1 means that only the
    // alpha of the first pixel is compared.
    struct Case {
        const char* file;
        RGBA first, second;
    } cases[] = {
        {"gray8.png", {64, 64, 64, 255}, {192, 192, 192, 255}},
        {"gray_alpha8.png", {64, 64, 64, 128}, {192, 192, 192, 255}},
        {"gray1.png", {255, 255, 255, 255}, {0, 0, 0, 255}},
        {"rgb16.png", {128, 0, 255, 255}, {0, 255, 0, 255}},
        {"palette_trns.png", {-1, -1, -1, 0}, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        std::string bytes = readText(kRenderFixtures + "/" + c.file);
        qe::Image image;
        ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), c.file))
            << c.file;
        ASSERT_EQ(image.getWidth(), 2) << c.file;
        ASSERT_EQ(image.getHeight(), 1) << c.file;
        const uint8_t* p0 = image.pixelAt(0, 0);
        const uint8_t* p1 = image.pixelAt(1, 0);
        RGBA first{p0[0], p0[1], p0[2], p0[3]}, second{p1[0], p1[1], p1[2], p1[3]};
        // Both sides then hold -1 for the colour, so the comparison below comes down to alpha
        // alone.
        if (c.first[0] < 0) first = {-1, -1, -1, first[3]};  // colour of a fully transparent pixel is free
        EXPECT_TRUE(colourNear(first, c.first, 1)) << c.file;
        EXPECT_TRUE(colourNear(second, c.second, 1)) << c.file;
    }
}

// --- Where a texture's pixels live --------------------------------------------

// The texture's pixels as RGBA, read from wherever they live.
std::vector<RGBA> texelsOf(const qe::Texture2D* texture) {
    qe::Texture2D::Reading reading(texture);
    std::vector<RGBA> texels;
    // Without readable pixels the list stays empty. Comparing it with a decoded picture then fails
    // the test instead of reading through a null pointer.
    if (!reading.words()) return texels;
    // The word layout depends on where the pixels live: device pixels have red in bits 16 to 23
    // and blue in the lowest byte, the others the reverse. The word 0xFF804020 reads as red 0x80,
    // green 0x40, blue 0x20 in the device and as red 0x20, green 0x40, blue 0x80 elsewhere.
    const bool argb = texture->hasDevicePixels();
    for (int y = 0; y < texture->getPixelsHigh(); ++y)
        for (int x = 0; x < texture->getPixelsWide(); ++x) {
            // The pitch counts words, not bytes, and may differ from the width, so a row start has
            // to be computed from it. The product is formed in size_t.
            const int w = static_cast<int>(reading.words()[static_cast<size_t>(y) * reading.pitch() + x]);
            // An alpha of 128 or more makes w negative, and a right shift then copies the sign bit
            // down. Masking after each shift removes those bits: 0xFF000000 shifted by 24 is -1,
            // and & 0xff makes it 255.
            const int low = w & 0xff, high = (w >> 16) & 0xff;
            texels.push_back({argb ? high : low, (w >> 8) & 0xff, argb ? low : high, (w >> 24) & 0xff});
        }
    return texels;
}

std::vector<RGBA> texelsOf(const qe::Image& image) {
    std::vector<RGBA> texels;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const uint8_t* p = image.pixelAt(x, y);
            texels.push_back({p[0], p[1], p[2], p[3]});
        }
    return texels;
}

// Gives the reference pixels for the texture tests. It reads the fixture directly, bypassing the
// texture cache and the resource root, so the comparison does not rest on the path being tested. A
// failure is recorded but does not stop the caller.
void decode(const std::string& file, qe::Image& image) {
    std::string bytes = readText(kRenderFixtures + "/" + file);
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file)) << file;
}

using TexturePixelsTest = RenderTest;

// On the software view the rows are decoded straight into the device
// texture (as ARGB words): the same pixels as the RGBA decode, every colour type.
TEST_F(TexturePixelsTest, PicturesDecodeIntoTheSoftwareTexture) {
    for (const char* file : {"gray8.png", "gray_alpha8.png", "gray1.png", "rgb16.png", "palette_trns.png", "sheet.png"}) {
        qe::Texture2D* texture = qe::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(texture, nullptr) << file;
        // Checked before anything asks for the device texture: addImage alone must already have
        // put the pixels there.
        EXPECT_TRUE(texture->hasDevicePixels()) << file;
        qe::Image image;
        decode(file, image);
        // This comparison is exact, unlike the one in ImageTest: even the colour behind a fully
        // transparent pixel must be the same on both decoding paths.
        EXPECT_EQ(texelsOf(texture), texelsOf(image)) << file;
        EXPECT_EQ(texture->getAlphaAt(1, 0), image.pixelAt(1, 0)[3]) << file;
    }
}

// The pixels move into the device texture of whichever view draws the
// picture, and back when it leaves: never lost, never doubled.
TEST_F(TexturePixelsTest, PixelsFollowTheTextureFromViewToView) {
    // The same expected list is compared after every move, so a lost row, a swapped channel or a
    // wrong pitch at one step shows up at that step. hasDevicePixels tells which storage texelsOf
    // has just read.
    qe::Image image;
    decode("sheet.png", image);
    const std::vector<RGBA> expected = texelsOf(image);
    qe::RefPtr<qe::Texture2D> texture = qe::Texture2D::createWithImage(&image);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasDevicePixels());
    EXPECT_EQ(texelsOf(texture.get()), expected);

    // Asking for the device texture is what triggers the move; until then the pixels of a texture
    // made from an image stay in ordinary memory.
    ASSERT_NE(texture->getSDLTexture(view), nullptr);
    EXPECT_TRUE(texture->hasDevicePixels());
    EXPECT_EQ(texelsOf(texture.get()), expected);

    qe::RefPtr<qe::RenderView> other = qe::RenderView::createOffscreen(64, 64);
    ASSERT_NE(other, nullptr);
    // The first view still exists here, so the pixels have to be carried from one device texture
    // to another.
    ASSERT_NE(texture->getSDLTexture(other.get()), nullptr);
    EXPECT_TRUE(texture->hasDevicePixels());
    EXPECT_EQ(texelsOf(texture.get()), expected);

    // Releasing the device texture must first bring the pixels back to ordinary memory, or the
    // next comparison would have nothing to read.
    texture->releaseDeviceTexture();
    EXPECT_FALSE(texture->hasDevicePixels());
    EXPECT_EQ(texelsOf(texture.get()), expected);
    EXPECT_TRUE(texture->isOpaque(0, 0, 2, 2) == (expected[0][3] == 255 && expected[1][3] == 255 &&
                                                   expected[32][3] == 255 && expected[33][3] == 255));
}

// Recomputes the checksum of one PNG chunk after its data was edited. A chunk is a 4-byte length,
// a 4-byte type, the data and a 4-byte CRC; the CRC covers type and data but not the length. For
// the header chunk, with start 8 and 13 data bytes, it runs over bytes 12 to 28 and is stored in
// 29 to 32. The caller must pass a start and length that lie inside the string.
std::string withChunkCrc(std::string png, size_t chunkStart, size_t dataLength) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + chunkStart + 4), static_cast<uInt>(4 + dataLength));
    // PNG stores numbers with the highest byte first, hence the shifts 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) png[chunkStart + 8 + dataLength + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

TEST_F(DamagedFilesTest, DamagedPngsGiveNoTextureAndSayWhy) {
    std::string corrupt = sheetPng;
    // The signature and header chunk take 33 bytes and the next chunk's length and type 8 more, so
    // these stay intact. The last 16 bytes, the closing chunk and the CRC before it, are kept too.
    // XOR with a nonzero constant changes every byte it touches, so the damage does not depend on
    // the content.
    for (size_t i = 45; i < corrupt.size() - 16; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    std::string huge = sheetPng;
    // 100000 is 0x000186A0, written highest byte first. The width sits at byte 16: 8 of signature,
    // 4 of length and 4 of type come before it. The explicit length 4 in replace is needed because
    // the first byte is zero and would end a C string.
    const char width100000[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xA0)};
    huge.replace(16, 4, width100000, 4);
    // With a stale CRC the header would be refused as damaged, and the size limit would never be
    // reached.
    huge = withChunkCrc(huge, 8, 13);
    // The cuts are chosen by position: 8 bytes leave the signature alone, 20 end inside the header
    // chunk just after the width, and half the file keeps the header but loses pixel data.
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.png", "", "not a PNG"},
        {"text.png", "this is not a picture", "not a PNG"},
        {"signature_only.png", sheetPng.substr(0, 8), "header"},
        {"cut_header.png", sheetPng.substr(0, 20), "header"},
        {"cut_data.png", sheetPng.substr(0, sheetPng.size() / 2), "corrupt"},
        {"corrupt_data.png", corrupt, "corrupt"},
        {"huge.png", huge, "size"},
    };
    for (const Case& c : cases) {
        writeText(dir + "/" + c.file, c.bytes);
        // The log accumulates, so a reason written for an earlier case could otherwise satisfy
        // this one.
        log.clear();
        EXPECT_EQ(qe::TextureCache::getInstance()->addImage(c.file), nullptr) << c.file;
        // A second attempt at the same file must fail as well, which shows that the first failure
        // left nothing usable behind in the cache.
        EXPECT_EQ(qe::Sprite::create(c.file), nullptr) << c.file;
        EXPECT_NE(log.find(c.file), std::string::npos) << c.file << ": " << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.file << ": " << log;
    }
    log.clear();
    EXPECT_EQ(qe::Sprite::create("absent.png"), nullptr);
    EXPECT_NE(log.find("absent.png: not found"), std::string::npos) << log;
    // Counted after all the failures, so a single half-built texture left in the cache would show.
    EXPECT_EQ(qe::TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(DamagedFilesTest, DamagedSheetsAddNoFrames) {
    // Most rows make one change to the good sheet, so only that change can be the cause of the
    // refusal. The binary row passes its length, 8 + 3 = 11 bytes, explicitly. The bad_rect
    // pattern runs on into the following offset key to pick out the right rectangle among similar
    // texts.
    struct Case {
        const char* file;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty.plist", "", "empty"},
        {"cut.plist", sheetPlist.substr(0, sheetPlist.size() / 2), "line"},
        {"binary.plist", std::string("bplist00\xd1\x01\x02", 11), "binary"},
        {"array_root.plist", "<plist><array><string>a</string></array></plist>", "not a dictionary"},
        {"no_metadata.plist", "<plist><dict><key>frames</key><dict/></dict></plist>", "format 0"},
        {"format9.plist", replaced(sheetPlist, "<integer>2</integer>", "<integer>9</integer>"), "format 9"},
        {"no_frames.plist", replaced(sheetPlist, "<key>frames</key>", "<key>framez</key>"), "\"frames\""},
        {"bad_rect.plist", replaced(sheetPlist, "{{0,0},{16,16}}</string>\n            <key>offset",
                                    "{{0,0},{16}}</string>\n            <key>offset"), "\"frame\""},
        {"bad_offset.plist", replaced(sheetPlist, "<string>{4,6}</string>", "<string>{4;6}</string>"), "\"offset\""},
        {"outside.plist", replaced(sheetPlist, "{{32,0},{8,8}}</string>", "{{60,0},{8,8}}</string>"), "outside"},
        // Rotated, the 16x8 frame covers 8x16 pixels: at y 20 it leaves the 32-pixel-high sheet.
        {"rotated_outside.plist", replaced(sheetPlist, "{{16,0},{16,8}}</string>", "{{16,20},{16,8}}</string>"),
         "outside"},
        {"no_texture.plist", replaced(sheetPlist, "<string>sheet.png</string>", "<string>absent.png</string>"),
         "absent.png"},
    };
    // The cache is not emptied between cases: each must add nothing, so a frame that slipped in
    // would also fail the cases after it.
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        writeText(dir + "/" + c.file, c.text);
        log.clear();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(c.file)) << c.file;
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(c.file)) << c.file;
        // Several cases damage a different frame and leave this one intact. It must be absent all
        // the same: a sheet is taken whole or not at all.
        EXPECT_EQ(cache->getSpriteFrameByName("quad.png"), nullptr) << c.file;
        EXPECT_NE(log.find(c.file), std::string::npos) << c.file << ": " << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.file << ": " << log;
    }
    EXPECT_FALSE(cache->addSpriteFramesWithFile("absent.plist"));
    // The property list itself is good here; the null texture alone must cause the refusal.
    EXPECT_FALSE(cache->addSpriteFramesWithFileContent(sheetPlist, nullptr, "no texture given"));
}

// --- Property lists -----------------------------------------------------------

TEST(PlistReaderTest, ReadsEveryKindOfValue) {
    const std::string text = R"(<?xml version="1.0"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>a &amp; b</string>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>empty</key><string></string>
  <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict><array/></array>
</dict></plist>)";
    qe::PlistReader reader;
    // Fatal, because the lines below look up values that exist only after a successful parse.
    ASSERT_TRUE(reader.parse(text.data(), text.size())) << reader.getError();
    const qe::ValueMap& root = reader.getRoot().asValueMap();
    EXPECT_EQ(root.at("name"), Value("a & b"));
    EXPECT_EQ(root.at("count"), Value(-42));
    EXPECT_EQ(root.at("ratio"), Value(2.5));
    EXPECT_EQ(root.at("on"), Value(true));
    EXPECT_EQ(root.at("off"), Value(false));
    // An empty element is still a value: the key must be present with an empty string.
    EXPECT_EQ(root.at("empty"), Value(""));
    const qe::ValueVector& list = root.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1].asValueMap().at("k"), Value("v"));
    // A self-closing array must give an empty list, not a null value.
    EXPECT_EQ(list[2].getType(), Value::Type::VECTOR);
}

TEST(PlistReaderTest, RefusesMalformedLists) {
    std::string deep = "<plist>";
    // The <= opens MAX_DEPTH + 1 arrays, one more than allowed. None is closed, so the depth has
    // to be reported before the end of the text is noticed.
    for (int i = 0; i <= qe::PlistReader::MAX_DEPTH; ++i) deep += "<array>";
    // Each text breaks one rule, and the reason is a fragment of the expected message. 99999999999
    // is well formed but does not fit in 32 bits, so it checks the range, while 12x checks for
    // characters left after the number.
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"bplist00", "binary"},
        {"<plist><dict><key>a</key>", "line"},
        {"<plist><dict><key>a</key><integer>1</integer></array></plist>", "mismatched"},
        {"<plist><dict><key>a</key><number>1</number></dict></plist>", "<number>"},
        {"<plist><array><key>a</key></array></plist>", "<key> outside a dict"},
        {"<plist><dict><string>v</string></dict></plist>", "without a <key>"},
        {"<plist><dict><key>a</key></dict></plist>", "<key> without a value"},
        {"<plist><integer>12x</integer></plist>", "bad integer"},
        {"<plist><integer>99999999999</integer></plist>", "bad integer"},
        {"<plist><real>one</real></plist>", "bad real"},
        {"<plist><string>a<dict/></string></plist>", "inside a value"},
        {"<plist><true/><false/></plist>", "more than one root"},
        {"<plist></plist>", "no value"},
        {deep, "too deep"},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case keeps an earlier error or a partly built value from
        // affecting the result.
        qe::PlistReader reader;
        EXPECT_FALSE(reader.parse(c.text.data(), c.text.size())) << c.text;
        EXPECT_NE(reader.getError().find(c.reason), std::string::npos) << c.text << ": " << reader.getError();
    }
}

// --- Sprite sheets --------------------------------------------------------------

class SheetTest : public RenderTest {};

// Takes all measures in pixels and derives the expected points by dividing by kContentScale, so
// both sets of getters are checked. ASSERT_NE leaves only this function when the frame is missing;
// the caller goes on to its next frame.
void expectFrame(const char* name, const Rect& rectPx, bool rotated, const Vec2& offsetPx, const Size& originalPx) {
    qe::SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->getRectInPixels(), rectPx) << name;
    EXPECT_EQ(f->isRotated(), rotated) << name;
    EXPECT_EQ(f->getOffsetInPixels(), offsetPx) << name;
    EXPECT_EQ(f->getOriginalSizeInPixels(), originalPx) << name;
    EXPECT_EQ(f->getRect(), Rect(rectPx.origin / kContentScale, rectPx.size / kContentScale)) << name;
    EXPECT_EQ(f->getOriginalSize(), originalPx / kContentScale) << name;
}

TEST_F(SheetTest, ReadsFormatsTwoAndThree) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist")) << log;
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet3.plist")) << log;
    expectFrame("quad.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16));
    // A rotated frame keeps its upright size of 16x8 although it covers 8x16 pixels in the sheet.
    // It therefore ends at x 16 + 8 = 24, just where trim.png begins.
    expectFrame("rot.png", Rect(16, 0, 16, 8), true, Vec2(0, 0), Size(16, 8));
    expectFrame("trim.png", Rect(24, 0, 8, 8), false, Vec2(4, 6), Size(32, 32));
    expectFrame("v3/rot.png", Rect(16, 0, 16, 8), true, Vec2(0, 0), Size(16, 8));
    expectFrame("v3/trim.png", Rect(24, 0, 8, 8), false, Vec2(4, 6), Size(32, 32));
    // Pointers are compared: an alias must lead to the same frame object, not to an equal copy.
    EXPECT_EQ(cache->getSpriteFrameByName("v3/rot_alias.png"), cache->getSpriteFrameByName("v3/rot.png"));
    // Both sheets name the same picture file: one texture.
    EXPECT_EQ(cache->getSpriteFrameByName("v3/rot.png")->getTexture(),
              cache->getSpriteFrameByName("rot.png")->getTexture());
    EXPECT_EQ(qe::TextureCache::getInstance()->getTextureCount(), 1u);
}

TEST_F(SheetTest, RectanglesWithSpacesRealsAndSigns) {
    const std::string sheet = readText(kRenderFixtures + "/sheet.plist");
    qe::Texture2D* texture = qe::TextureCache::getInstance()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    // Spaces between the parts, fractions, exponents (6e0 is 6) and a plus sign are accepted. A
    // missing number or brace, text after the last brace, letters and nan are refused.
    struct Case {
        const char* text;
        bool ok;
        Rect rect;
    } cases[] = {
        {"{{2,4},{6,8}}", true, Rect(2, 4, 6, 8)},
        {" { { 2 , 4 } , { 6 , 8 } } ", true, Rect(2, 4, 6, 8)},
        {"{{2.0,4.5},{6e0,+8}}", true, Rect(2, 4.5f, 6, 8)},
        {"{{2,4},{6}}", false, {}},
        {"{{2,4},{6,8}", false, {}},
        {"{{2,4},{6,8}}x", false, {}},
        {"{{a,4},{6,8}}", false, {}},
        {"{{2,4},{nan,8}}", false, {}},
        {"2,4,6,8", false, {}},
    };
    for (const Case& c : cases) {
        std::string text = replaced(sheet, "{{0,0},{16,16}}</string>\n            <key>offset",
                                    std::string(c.text) + "</string>\n            <key>offset");
        // Every case uses the name quad.png, so a frame left from the case before would be found
        // in place of the new one.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(text, texture, "case.plist"), c.ok)
            << c.text;
        qe::SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("quad.png");
        if (c.ok && f) {
            EXPECT_EQ(f->getRectInPixels(), c.rect) << c.text;
        }
    }
}

TEST_F(SheetTest, RemovingASheetKeepsFramesOthersReplaced) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet3.plist"));
    qe::SpriteFrame* replacement =
        qe::SpriteFrame::createWithTexture(cache->getSpriteFrameByName("quad.png")->getTexture(), Rect(0, 0, 4, 4));
    // Put in by hand after both sheets are loaded, so this entry no longer belongs to sheet.plist.
    // Removing that sheet has to go by who owns the entry now, not by the name alone.
    cache->addSpriteFrame(replacement, "white.png");

    cache->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheet3.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("quad.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("white.png"), replacement);
    EXPECT_NE(cache->getSpriteFrameByName("v3/rot_alias.png"), nullptr);
    // The alias and this name share one frame, but they are separate entries: removing one must
    // leave the other usable.
    cache->removeSpriteFrameByName("v3/rot.png");
    EXPECT_EQ(cache->getSpriteFrameByName("v3/rot.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("v3/rot_alias.png"), nullptr);
}

TEST_F(SheetTest, TextureCacheSharesAndDropsUnusedTextures) {
    qe::TextureCache* textures = qe::TextureCache::getInstance();
    qe::Texture2D* sheet = textures->addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(textures->addImage("sheet.png"), sheet);
    EXPECT_EQ(sheet->getContentSize(), Size(32, 16));
    // The RefPtr has to take hold of the sprite before the pool is cleared below. The sprite in
    // turn keeps gray8.png in use.
    qe::RefPtr<qe::Sprite> user = qe::Sprite::createWithTexture(textures->addImage("gray8.png"));
    // References still waiting in the pool would make textures look used. They have to go before
    // removeUnusedTextures, or sheet.png could survive it. The plain pointer sheet must not be
    // used after that call.
    qe::AutoreleasePool::getInstance()->clear();
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("sheet.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("gray8.png"), nullptr);
    // Removing by key drops the cache's entry even while a sprite uses the texture, unlike
    // removeUnusedTextures, which spared it above.
    textures->removeTextureForKey("gray8.png");
    EXPECT_EQ(textures->getTextureCount(), 0u);
    EXPECT_EQ(user->getTexture()->getPixelsWide(), 2);  // the sprite still holds its texture
}

} // namespace
} // namespace qbtest
