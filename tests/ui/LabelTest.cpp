// Bitmap-font labels: the .fnt reader on its own, then labels laid out and
// drawn from a hand-made font whose page sits inside a painted sheet.
#include "tests/ui/SheetBuilder.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/Label.h"

#include <filesystem>
#include <fstream>

namespace qbtest {
namespace {

using qe::BMFontConfiguration;
using qe::Label;
using qe::TextHAlignment;
using qe::TextVAlignment;
using qe::Vec2;

// A: red 4x6; B: green over yellow 6x8; C: white 4x4; space: advance only.
// The pair A,B is kerned by -1 pixel.
const char* const kFont =
    "info face=\"Quimbarra Test\" size=10 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"font_test.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=67 x=16 y=0 width=4 height=4 xoffset=2 yoffset=4 xadvance=6 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-1\n";

// The font names its page without a folder, and that name is resolved beside the .fnt file. The
// frame name below must therefore be the same folder plus the page name, or labels will not find
// their page.
const char* const kFontFile = "images/font_test.fnt";
const char* const kPageFrame = "images/font_test.png";
// Where the page sits in the sheet (pixels).
const Vec2 kPageOrigin(16.f, 8.f);

const RGBA kTransparent{0, 0, 0, 0};

// Gives each test its own resource root holding a fresh copy of the font. The page picture is not
// made here, so a test that needs a label must first load it as a frame or save it as a file.
class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Cases run as parallel processes: one folder each.
        root = std::string(QB_TEST_OUTPUT) + "/ui_text/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(root + "/images");
        // Read before the root is changed, so that TearDown can put back the earlier value.
        savedRoot = qe::FileUtils::getInstance()->getResourceRoot();
        qe::FileUtils::getInstance()->setResourceRoot(root);
        writeFile(kFontFile, kFont);
    }
    // Parsed fonts are cached by file name, and each test writes the same name in a different
    // folder. Without the purge, a later test in the same process could be handed the font of an
    // earlier one.
    void TearDown() override {
        BMFontConfiguration::purgeCache();
        qe::FileUtils::getInstance()->setResourceRoot(savedRoot);
        RenderTest::TearDown();
    }

    // The temporary stream closes at the end of its statement, so the content is on disk before
    // the file utilities forget their cached lookups. Binary mode keeps line ends and odd bytes as
    // given. The target folder must exist already; SetUp makes only "images".
    std::string writeFile(const std::string& name, const std::string& content) {
        std::string path = root + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        qe::FileUtils::getInstance()->purgeCachedEntries();
        return path;
    }

    // A 64x32 magenta sheet holding the 32x16 font page at kPageOrigin.
    static SheetBuilder fontSheet() {
        // The rectangles repeat those of the font's char lines. B is green over yellow, so a glyph
        // drawn upside down would be noticed.
        Picture page(32, 16, kTransparent);
        page.fill(0, 0, 4, 6, kRed);
        page.fill(8, 0, 6, 4, kGreen);
        page.fill(8, 4, 6, 4, kYellow);
        page.fill(16, 0, 4, 4, kWhite);
        // Everything around the page is magenta, a colour no glyph has, so any magenta in a frame
        // means that a glyph was cut from the wrong place.
        SheetBuilder sheet(64, 32, kMagenta);
        sheet.place(kPageFrame, page, static_cast<int>(kPageOrigin.x), static_cast<int>(kPageOrigin.y));
        return sheet;
    }
    void loadPageAsFrame() { fontSheet().build("sheet_with_font.png"); }

    // Searches the pixels of the frame rendered last, so it is of use only after renderFrame.
    ColourBox box(const RGBA& colour) const { return findColour(pixels, width, height, colour); }

    std::string root;
    std::string savedRoot;
};

// --- Reading .fnt text ---------------------------------------------------------

struct FontVariant {
    const char* name;
    std::string text;
};

// Each variant carries the same font as the canonical text, so one set of expectations serves them
// all. The face and page names contain spaces, which makes a reader that splits on blanks without
// minding quotes fail.
TEST_F(LabelTest, TextFontsReadAlikeWhateverTheirSpacingLineEndsAndQuoting) {
    const std::string canonical =
        "info face=\"Quimbarra Test Bold\" size=10\n"
        "common lineHeight=10 base=8 pages=1\n"
        "page id=0 file=\"font test.png\"\n"
        "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6\n"
        "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=-3 xadvance=8\n"
        "kerning first=65 second=66 amount=-1\n";
    const std::vector<FontVariant> variants = {
        {"single spaces", canonical},
        {"runs of spaces and a trailing blank",
         "info   face=\"Quimbarra Test Bold\"   size=10  \n"
         "common  lineHeight=10    base=8 pages=1\n"
         "page id=0   file=\"font test.png\"\n"
         "char   id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6   \n"
         "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=-3 xadvance=8\n"
         "\n"
         "kerning first=65  second=66 amount=-1"},
        {"tabs",
         "info\tface=\"Quimbarra Test Bold\"\tsize=10\n"
         "common\tlineHeight=10\tbase=8\tpages=1\n"
         "page\tid=0\tfile=\"font test.png\"\n"
         "char\tid=65\tx=0\ty=0\twidth=4\theight=6\txoffset=1\tyoffset=2\txadvance=6\n"
         "char\tid=66\tx=8\ty=0\twidth=6\theight=8\txoffset=0\tyoffset=-3\txadvance=8\n"
         "kerning\tfirst=65\tsecond=66\tamount=-1\n"},
        {"CRLF line ends",
         "info face=\"Quimbarra Test Bold\" size=10\r\n"
         "common lineHeight=10 base=8 pages=1\r\n"
         "page id=0 file=\"font test.png\"\r\n"
         "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6\r\n"
         "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=-3 xadvance=8\r\n"
         "kerning first=65 second=66 amount=-1\r\n"},
        {"byte-order mark, blanks around '=' and unknown tags",
         "\xEF\xBB\xBFinfo face = \"Quimbarra Test Bold\" size=10\n"
         "common lineHeight= 10 base =8 pages=1\n"
         "page id=0 file=\"font test.png\"\n"
         "chars count=2\n"
         "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6\n"
         "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=-3 xadvance=8\n"
         "kernings count=1\n"
         "kerning first=65 second=66 amount=-1\n"},
    };
    for (const FontVariant& v : variants) {
        SCOPED_TRACE(v.name);
        // Emptied for each variant so that a failure prints only the messages belonging to it.
        log.clear();
        qe::RefPtr<BMFontConfiguration> font = BMFontConfiguration::createWithContent(v.text, "fonts/test.fnt");
        ASSERT_TRUE(font) << log;
        EXPECT_EQ(font->getFace(), "Quimbarra Test Bold");
        EXPECT_EQ(font->getLineHeight(), 10);
        EXPECT_EQ(font->getBase(), 8);
        EXPECT_EQ(font->getPageFile(), "font test.png");
        // The page path is the folder of the given font name joined to the page's file name. The
        // text itself is passed in directly, so no such font file is needed.
        EXPECT_EQ(font->getPagePath(), "fonts/font test.png");
        EXPECT_EQ(font->getGlyphCount(), 2u);
        const qe::BMFontGlyph* a = font->getGlyph('A');
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(std::vector<int>({a->x, a->y, a->width, a->height, a->xOffset, a->yOffset, a->xAdvance}),
                  std::vector<int>({0, 0, 4, 6, 1, 2, 6}));
        const qe::BMFontGlyph* b = font->getGlyph('B');
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->yOffset, -3);
        EXPECT_EQ(font->getGlyph('C'), nullptr);
        // Kerning depends on the order of the pair: only A followed by B has an entry, and the
        // reverse falls back to 0.
        EXPECT_EQ(font->getKerning('A', 'B'), -1);
        EXPECT_EQ(font->getKerning('B', 'A'), 0);
    }
}

struct RefusedFont {
    const char* name;
    std::string text;
    const char* reason;  // expected in the log line
};

TEST_F(LabelTest, BinaryXmlAndMalformedFontsAreRefusedWithTheFileAndReason) {
    const std::string common = "common lineHeight=10 base=8 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    // The binary text is given with its length of 9 because it contains zero bytes, and a plain
    // literal would end at the first. The second XML case starts with a line break and blanks, so
    // the format check has to look past leading whitespace.
    const std::vector<RefusedFont> cases = {
        {"binary", std::string("BMF\x03\x01\x14\x00\x00\x00", 9), "binary"},
        {"XML with declaration", "<?xml version=\"1.0\"?>\n<font><info face=\"x\"/></font>", "XML"},
        {"XML without declaration", "\r\n  <font>\n<info face=\"x\"/>\n</font>", "XML"},
        {"no common line", page + "char id=65 x=0 y=0 width=1 height=1\n", "no \"common\""},
        {"no page line", common + "char id=65 x=0 y=0 width=1 height=1\n", "no \"page\""},
        {"zero line height", "common lineHeight=0 base=0\n" + page, "lineHeight 0"},
        {"two pages", "common lineHeight=10 base=8 pages=2\n" + page, "2 pages"},
        {"number that is not one", common + page + "char id=65 x=1a y=0\n", "x=\"1a\" is not a whole number"},
        {"unterminated quote", "info face=\"Broken\n" + common + page, "unterminated quote"},
        {"negative glyph size", common + page + "char id=65 x=0 y=0 width=-4 height=6\n", "bad rectangle"},
        {"kerning without amount", common + page + "kerning first=65 second=66\n", "has no amount"},
    };
    for (const RefusedFont& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(BMFontConfiguration::createWithContent(c.text, "fonts/bad.fnt"), nullptr);
        // The message must name both the file and the cause, since the null result alone does not
        // tell which font was refused or why.
        EXPECT_NE(log.find("fonts/bad.fnt"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

TEST_F(LabelTest, FontFilesAreParsedOnceUntilTheCacheIsPurged) {
    BMFontConfiguration* first = BMFontConfiguration::getOrLoad(kFontFile);
    ASSERT_NE(first, nullptr) << log;
    // Adds a glyph for D to the file while the parsed font is cached. writeFile clears the file
    // lookups but not the font cache, so the next request must still give the old object without
    // D.
    writeFile(kFontFile, std::string(kFont) + "char id=68 x=0 y=0 width=1 height=1 xadvance=1\n");
    EXPECT_EQ(BMFontConfiguration::getOrLoad(kFontFile), first);
    EXPECT_EQ(first->getGlyph('D'), nullptr);

    // The test holds only a plain pointer to the first font, so that pointer must not be used once
    // the cache has let go of it.
    BMFontConfiguration::purgeCache();
    BMFontConfiguration* reread = BMFontConfiguration::getOrLoad(kFontFile);
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread->getGlyph('D'), nullptr);
}

TEST_F(LabelTest, LabelsOfMissingOrRefusedFontsOrPagesAreNull) {
    loadPageAsFrame();
    writeFile("images/binary.fnt", std::string("BMF\x03", 4));
    // This font is well formed and fails later, when its page picture is looked for. The expected
    // message has the folder in front of the name, showing that the page was sought beside the
    // font.
    writeFile("images/no_page.fnt", "common lineHeight=10 base=8\npage id=0 file=\"nowhere.png\"\n");
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"images/missing.fnt", "not found"}, Case{"images/binary.fnt", "binary"},
                          Case{"images/no_page.fnt", "images/nowhere.png"}}) {
        SCOPED_TRACE(c.file);
        log.clear();
        EXPECT_EQ(Label::createWithBMFont(c.file, "AB"), nullptr);
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
    // A failed switch keeps the font the label has.
    Label* label = Label::createWithBMFont(kFontFile, "AB");
    ASSERT_NE(label, nullptr);
    // The refused font must leave path and letters untouched, which is why both are read again
    // after the failed call.
    EXPECT_FALSE(label->setBMFontFilePath("images/binary.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), kFontFile);
    EXPECT_EQ(label->getLetterCount(), 2);
}

// --- Drawing -----------------------------------------------------------------------

struct PageSource {
    const char* name;
    bool asFrame;     // the page is a frame of a loaded sheet
    Vec2 imageOffset;  // passed to createWithBMFont
};

TEST_F(LabelTest, GlyphPixelsLandWhereTheFontPlacesThemInOneBatch) {
    // The same glyph pixels are reached in three ways: through a frame that knows its place in the
    // sheet, through that frame with its origin repeated, and through a whole picture plus an
    // offset. The second case would be wrong if the two offsets were added together.
    const std::vector<PageSource> sources = {
        {"sheet frame, offset taken from the frame", true, Vec2::ZERO},
        {"sheet frame, offset given as the frame's origin", true, kPageOrigin},
        {"sheet picture beside the font, offset given", false, kPageOrigin},
    };
    for (const PageSource& source : sources) {
        SCOPED_TRACE(source.name);
        // The same name stands for a frame in one case and for a picture file in another, so
        // anything kept from the previous round would hide what this one is meant to test.
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        if (source.asFrame)
            loadPageAsFrame();
        else
            ASSERT_TRUE(fontSheet().savePNG(root + "/" + kPageFrame));

        Label* label = Label::createWithBMFont(kFontFile, "AB C", TextHAlignment::LEFT, 0.f, source.imageOffset);
        ASSERT_NE(label, nullptr) << log;
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(100.f, 100.f);  // frame pixel (200, 440) is the box's bottom-left
        qe::Scene* scene = qe::Scene::create();
        scene->addChild(label);
        renderFrame(scene);

        // Text widths: A 6, kerned -1 before B, B 8, space 4, C 6 = 23 px; one 10 px line.
        EXPECT_EQ(label->getContentSize(), qe::Size(11.5f, 5.f));
        // The line's top is 10 pixels above the box's bottom, at 440 - 10 = 430. A starts at pen
        // 0, so its offsets of 1 and 2 put it at (201, 432).
        EXPECT_EQ(box(kRed), solidBox(201, 432, 4, 6)) << "A: xoffset 1, yoffset 2";
        EXPECT_EQ(box(kGreen), solidBox(205, 430, 6, 4)) << "B's top half, pen 5 after the kerning";
        EXPECT_EQ(box(kYellow), solidBox(205, 434, 6, 4)) << "B's bottom half";
        // The pen stands at 5 + 8 + 4 = 17 after B and the space. C adds its offsets of 2 and 4,
        // giving (219, 434).
        EXPECT_EQ(box(kWhite), solidBox(219, 434, 4, 4)) << "C after the space";
        EXPECT_EQ(box(kMagenta).count, 0) << "sheet pixels outside the page were drawn";
        const qe::Renderer::Stats& stats = qe::Director::getInstance()->getRenderer()->getLastFrameStats();
        // The space moves the pen but has no pixels, so four characters make three quads.
        EXPECT_EQ(stats.quads, 3u);
        EXPECT_EQ(stats.drawCalls, 1u);
    }
}

TEST_F(LabelTest, ColourAndCascadedOpacityTintEveryGlyph) {
    loadPageAsFrame();
    qe::Node* parent = qe::Node::create();
    // Opacity reaches the label only because the parent passes it on; without this line the glyphs
    // would be drawn at full strength.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Label* label = Label::createWithBMFont(kFontFile, "CC");
    ASSERT_NE(label, nullptr) << log;
    label->setColor(qe::Color3B(255, 128, 0));
    label->setPosition(100.f, 100.f);
    parent->addChild(label);
    qe::Scene* scene = qe::Scene::create();
    scene->addChild(parent);
    renderFrame(scene);

    // The tint turns the white glyphs into (255, 128, 0), and opacity 128 of 255 over black halves
    // that to (128, 64, 0). Each C is 4 by 4 pixels, hence 16 per letter.
    EXPECT_EQ(box(RGBA{128, 64, 0, 255}).count, 2 * 16);
    EXPECT_EQ(box(kWhite).count, 0);
}

// --- Layout ------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::string text;
    TextHAlignment hAlignment;
    float maxLineWidth;   // points
    qe::Size dimensions;  // points
    TextVAlignment vAlignment;
    float lineHeight;  // points; 0 = the font's
    int lines;
    qe::Size size;  // pixels
    std::vector<Vec2> letters;  // bottom-left corners, pixels
};

TEST_F(LabelTest, LinesBreakAlignAndSkipMissingCharacters) {
    loadPageAsFrame();
    const auto L = TextHAlignment::LEFT, C = TextHAlignment::CENTER, R = TextHAlignment::RIGHT;
    const auto TOP = TextVAlignment::TOP, MID = TextVAlignment::CENTER, LOW = TextVAlignment::BOTTOM;
    // A size of zero means no fixed box, so the label takes the size of its text.
    const qe::Size none;
    // In the first case A, kerning and B make 6 - 1 + 8 = 13 pixels, and two lines make 20. A's
    // bottom is 20 - 2 - 6 = 12. Centring C, 6 wide, shifts it by 3.5, and its offset of 2 gives
    // 5.5. Widths to wrap at are in points, so 10 allows 20 pixels: "A A" takes 16 and a third A
    // would need 26. The literal "ZA\xFF" "C" is split because C would otherwise be read as
    // another hex digit.
    const std::vector<LayoutCase> cases = {
        {"explicit break, left", "AB\nC", L, 0, none, TOP, 0, 2, {13, 20}, {{1, 12}, {5, 12}, {2, 2}}},
        {"explicit break, centred", "AB\nC", C, 0, none, TOP, 0, 2, {13, 20}, {{1, 12}, {5, 12}, {5.5f, 2}}},
        {"explicit break, right", "AB\nC", R, 0, none, TOP, 0, 2, {13, 20}, {{1, 12}, {5, 12}, {9, 2}}},
        {"wrap at a space", "A A A", L, 10, none, TOP, 0, 2, {16, 20}, {{1, 12}, {11, 12}, {1, 2}}},
        {"word longer than the line is cut", "AAAA", L, 7, none, TOP, 0, 2, {12, 20},
         {{1, 12}, {7, 12}, {1, 2}, {7, 2}}},
        {"wrapped lines centred", "AAA C", C, 10, none, TOP, 0, 2, {18, 20}, {{1, 12}, {7, 12}, {13, 12}, {8, 2}}},
        {"trailing spaces do not widen", "A   ", L, 0, none, TOP, 0, 1, {6, 10}, {{1, 2}}},
        {"missing and invalid characters skipped", "ZA\xFF" "C", L, 0, none, TOP, 0, 1, {12, 10}, {{1, 2}, {8, 2}}},
        {"empty text", "", L, 0, none, TOP, 0, 0, {0, 0}, {}},
        {"box, centred both ways", "C", C, 0, {20, 20}, MID, 0, 1, {40, 40}, {{19, 17}}},
        {"box, right and bottom", "C", R, 0, {20, 20}, LOW, 0, 1, {40, 40}, {{36, 2}}},
        {"box width wraps", "A A", L, 0, {6, 0}, TOP, 0, 2, {12, 20}, {{1, 12}, {1, 2}}},
        {"own line height", "A\nA", L, 0, none, TOP, 8, 2, {6, 32}, {{1, 24}, {1, 8}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with no text and sets the string last, so the layout is judged with the box,
        // alignment and line height already in place.
        Label* label = Label::createWithBMFont(kFontFile, "", c.hAlignment, c.maxLineWidth);
        ASSERT_NE(label, nullptr) << log;
        label->setDimensions(c.dimensions.width, c.dimensions.height);
        label->setVerticalAlignment(c.vAlignment);
        if (c.lineHeight > 0) label->setLineHeight(c.lineHeight);
        label->setString(c.text);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        // The table is in pixels and the label answers in points, so sizes and corners are halved
        // at content scale 2.
        EXPECT_EQ(label->getContentSize(), qe::Size(c.size.width / 2, c.size.height / 2));
        // Only characters with something to draw count as letters: blanks, line breaks and missing
        // characters do not. This has to stop the test on a mismatch, as the loop below uses the
        // expected count as its index range.
        ASSERT_EQ(label->getLetterCount(), static_cast<int>(c.letters.size()));
        for (size_t i = 0; i < c.letters.size(); ++i)
            EXPECT_EQ(label->getLetterRect(static_cast<int>(i)).origin, c.letters[i] / 2) << "letter " << i;
    }
}

TEST_F(LabelTest, SetStringRelaysOutAndKeepsTheText) {
    loadPageAsFrame();
    Label* label = Label::createWithBMFont(kFontFile, "A", TextHAlignment::RIGHT);
    ASSERT_NE(label, nullptr) << log;
    EXPECT_EQ(label->getContentSize(), qe::Size(3, 5));
    label->setString("AB\nC");
    EXPECT_EQ(label->getString(), "AB\nC");
    // The string length counts the line break, so "AB\nC" has four characters although only three
    // of them are drawn.
    EXPECT_EQ(label->getStringLength(), 4);
    // The wider first line is 13 pixels, or 6.5 points, and two lines of 10 pixels make 10 points.
    EXPECT_EQ(label->getContentSize(), qe::Size(6.5f, 10));
    EXPECT_FLOAT_EQ(label->getLineHeight(), 5.f);
    // Empty text must shrink the label to nothing and leave no letters from the previous string
    // behind.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), qe::Size(0, 0));
    EXPECT_EQ(label->getLetterCount(), 0);
}

} // namespace
} // namespace qbtest
