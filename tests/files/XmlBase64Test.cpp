/*
 * Exercises Base64 coding and SAX parsing, mostly on strings in memory and at the end on a file
 * read through FileUtils. Parser events go to Recorder, which flattens them into a list of
 * strings, so a whole document is checked with one comparison. Only the last test touches shared
 * state: it sets the singleton's resource root and byte hook and has to put both back itself, as
 * there is no fixture.
 */
#include "engine/base/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/xml/SAXParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qe;

namespace {

// Returns whatever the decoder left in the buffer, also after a failure; pass ok to tell a failure
// from empty input.
std::string decoded(const std::string& text, bool* ok = nullptr) {
    std::vector<unsigned char> out;
    bool result = base64Decode(text, out);
    if (ok) *ok = result;
    return std::string(out.begin(), out.end());
}

TEST(Base64Test, KnownVectorsRoundTrip) {
    // One byte left over gives "==", two give "=", a full group of three gives none. The last case
    // has a zero byte, hence the explicit length, and yields both "/" and "+".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(plain.data(), plain.size()), encoded) << encoded;
        bool ok = false;
        EXPECT_EQ(decoded(encoded, &ok), plain) << encoded;
        EXPECT_TRUE(ok) << encoded;
    }
}

TEST(Base64Test, DecodeSkipsWhitespaceAsInTmxData) {
    bool ok = false;
    EXPECT_EQ(decoded("\n   Zm9v\r\n\tYmFy\n  ", &ok), "foobar");
    EXPECT_TRUE(ok);
    EXPECT_EQ(decoded("Zm 8 =", &ok), "fo");
    EXPECT_TRUE(ok);
}

TEST(Base64Test, DecodeRejectsInvalidInput) {
    // Covers foreign characters, incomplete groups of four, and padding that is misplaced or
    // followed by data. "Zm9" shows that padding may not be left out.
    for (const char* bad : {"Zm9v!", "Zm9", "Zg=", "=Zm9", "Zg==Zm9v", "Z===", "Zm=v", "Zm9vY", "Zm-v", "===="}) {
        // Starts filled, so a failing decode has to clear it and not merely leave it alone.
        std::vector<unsigned char> out{1, 2, 3};
        EXPECT_FALSE(base64Decode(std::string(bad), out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

// Records events as one string per event.
struct Recorder : SAXDelegator {
    void startElement(const char* name, const char** attributes) override {
        flushText();
        std::string e = std::string("<") + name;
        // Names and values alternate, and a null name ends the array.
        for (const char** a = attributes; a[0]; a += 2) e += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(e);
    }
    void endElement(const char* name) override {
        flushText();
        events.push_back(std::string("/") + name);
    }
    // A parser may hand over one run of text in several calls, so the parts are collected and
    // become a single event at the next tag.
    void textHandler(const char* t, size_t n) override { text.append(t, n); }
    void flushText() {
        if (!text.empty()) events.push_back("'" + text + "'");
        text.clear();
    }
    std::vector<std::string> events;
    std::string text;
};

TEST(SAXParserTest, DeliversElementsAttributesAndText) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<map w=\"3\" name=\"a&amp;b\"><data enc=\"csv\">1,2,\n3</data><e/></map>";
    Recorder r;
    SAXParser parser;
    parser.setDelegator(&r);
    ASSERT_TRUE(parser.parse(xml));
    EXPECT_EQ(parser.getError(), "");
    EXPECT_EQ(r.events, (std::vector<std::string>{"<map w=3 name=a&b", "<data enc=csv", "'1,2,\n3'", "/data",
                                                  "<e", "/e", "/map"}));
}

TEST(SAXParserTest, FindAttributeLooksUpByName) {
    const char* attributes[] = {"spacing", "0", "name", "tiles", nullptr};
    EXPECT_STREQ(SAXParser::findAttribute(attributes, "name"), "tiles");
    EXPECT_STREQ(SAXParser::findAttribute(attributes, "spacing"), "0");
    EXPECT_EQ(SAXParser::findAttribute(attributes, "margin"), nullptr);
}

TEST(SAXParserTest, MalformedDocumentsFail) {
    // In order: no content, an unclosed element, a wrong end tag, two roots, an unquoted value, an
    // unknown entity and text without a root.
    for (const char* bad : {"", "<a>", "<a></b>", "<a/><b/>", "<a x=1/>", "<a>&bogus;</a>", "text only"}) {
        Recorder r;
        SAXParser parser;
        parser.setDelegator(&r);
        EXPECT_FALSE(parser.parse(std::string(bad))) << bad;
        EXPECT_NE(parser.getError(), "") << bad;
    }
}

TEST(SAXParserTest, ParseFileReadsThroughTheByteHookSoMaskedFilesParse) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(QB_TEST_OUTPUT) / "files" / "sax";
    fs::create_directories(root);
    std::string plain = "<level n=\"7\"/>";
    std::string masked = plain;
    // XOR is its own inverse: '<' is 0x3C, stored as 0x66, and the hook's second XOR gives 0x3C
    // back.
    for (char& c : masked) c ^= 0x5A;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the parser asks for them.
    std::ofstream(root / "masked.xml", std::ios::binary) << masked;

    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(root.string());
    files->setDataReadHook([](const std::string& name, Data& data) {
        if (name != "masked.xml") return;
        for (size_t i = 0; i < data.getSize(); ++i) data.getBytes()[i] ^= 0x5A;
    });
    Recorder r;
    SAXParser parser;
    parser.setDelegator(&r);
    EXPECT_TRUE(parser.parseFile("masked.xml"));
    EXPECT_EQ(r.events, (std::vector<std::string>{"<level n=7", "/level"}));
    EXPECT_FALSE(parser.parseFile("absent.xml"));
    // The checks above are EXPECTs, so these resets are reached even when one fails.
    files->setDataReadHook(nullptr);
    files->setResourceRoot("");
}

} // namespace
