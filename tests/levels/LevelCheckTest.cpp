// levelcheck's checks on copies of committed levels with one fault each:
// the fault is found, in the right layer and cell, and nothing else is.

#include "tests/levels/LevelSources.h"
#include "tools/levelcheck/LevelCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Levels count from 1 and the vector from 0, so level 7 is element 6. The reference points into
// the shared cache, so a test copies xml before editing it.
const levels::LevelSource& level(int n) { return levels::levelSources(QB_LEVELS_DIR)[size_t(n - 1)]; }

// Sets one cell of a CSV layer in the document.
void setCell(std::string& xml, const std::string& layer, int x, int y, int id) {
    const std::string named = "name=\"" + layer + "\" width=\"";  // a tile-set's name is followed by tilewidth
    size_t at = xml.find(named);
    ASSERT_NE(at, std::string::npos) << layer;
    const int width = std::stoi(xml.substr(at + named.size()));
    at = xml.find("<data encoding=\"csv\">", at);
    ASSERT_NE(at, std::string::npos);
    // 21 is the length of the opening data tag, so the search starts right behind it and lands on
    // the first cell.
    at = xml.find_first_of("0123456789", at + 21);
    // Cells are stored row by row, so cell (5,2) of a layer 200 wide is 405 commas on. Looking for
    // the next digit after each comma also steps over the line breaks between rows. x must be
    // below width, or the count runs into the next row.
    for (int i = 0; i < y * width + x; ++i) at = xml.find_first_of("0123456789", xml.find(',', at));
    const size_t end = xml.find_first_not_of("0123456789", at);
    xml.replace(at, end - at, std::to_string(id));
}

// Replaces the first occurrence only. The ASSERT reports a base level that no longer has the text,
// where an edit that did nothing would look like a fault the checker had missed.
void replaceOnce(std::string& xml, const std::string& from, const std::string& to) {
    const size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), to);
}

// The edit is applied to a copy of level base, and the other fields describe the one problem
// expected. x and y are -1 when the problem is not tied to a single cell, and layer is empty when
// it concerns the map as a whole.
struct Fault {
    const char* name;
    int base;  // the committed level the copy starts from
    std::function<void(std::string&)> edit;
    const char* layer;
    int x, y;
    const char* says;  // part of the problem's text
};

TEST(LevelCheck, FindsEachFaultWhereItIs) {
    // The last column is taken from the level itself, so the row for it holds whatever width level
    // 7 has.
    const int cols7 = level(7).cols();
    const Fault kFaults[] = {
        {"ground id without a role", 7, [](std::string& s) { setCell(s, "ground", 5, 2, 140); }, "ground", 5, 2,
         "id 140 has no role"},
        {"item buried in solid ground", 7,
         [](std::string& s) {
             setCell(s, "ground", 10, 2, 51);
             setCell(s, "items", 10, 2, 71);
         },
         "items", 10, 2, "buried in solid ground"},
        {"item in the last column", 7, [cols7](std::string& s) { setCell(s, "items", cols7 - 1, 2, 71); }, "items",
         cols7 - 1, 2, "last column"},
        {"id that is no item", 7, [](std::string& s) { setCell(s, "items", 6, 2, 74); }, "items", 6, 2, "is no item"},
        {"marker inside solid ground", 7,
         [](std::string& s) {
             setCell(s, "ground", 12, 2, 51);
             setCell(s, "enemies", 12, 2, 124);
         },
         "enemies", 12, 2, "inside solid ground"},
        {"id that is no marker", 7, [](std::string& s) { setCell(s, "enemies", 14, 2, 141); }, "enemies", 14, 2,
         "is no marker"},
        {"tutorial point in stage 7", 7, [](std::string& s) { setCell(s, "enemies", 16, 2, 123); }, "enemies", 16, 2,
         "tutorial point"},
        {"second hero start", 7, [](std::string& s) { setCell(s, "enemies", 18, 2, 134); }, "enemies", -1, -1,
         "2 hero starts"},
        {"no level time", 7, [](std::string& s) { replaceOnce(s, "name=\"level_time\"", "name=\"time\""); }, "", -1, -1,
         "no map property level_time"},
        {"level time not an integer", 7,
         [](std::string& s) { replaceOnce(s, "name=\"level_time\" type=\"int\"", "name=\"level_time\""); }, "", -1, -1,
         "positive integer"},
        {"another world's atlas", 7,
         [](std::string& s) {
             // Changes every occurrence, 7 being the length of the searched text. The loop ends
             // because the replacement does not contain that text.
             for (size_t at; (at = s.find("world1/")) != std::string::npos;) s.replace(at, 7, "world2/");
         },
         "", -1, -1, "world2's, the level is in world 1"},
        {"tile-set first id moved", 7, [](std::string& s) { replaceOnce(s, "firstgid=\"191\"", "firstgid=\"192\""); },
         "", -1, -1, "has firstgid 192, not 191"},
        {"a layer renamed", 7, [](std::string& s) { replaceOnce(s, "name=\"back\"", "name=\"behind\""); }, "back", -1,
         -1, "missing or out of place"},
        {"mask numbers with a gap", 6, [](std::string& s) { replaceOnce(s, "name=\"mask1\"", "name=\"mask2\""); },
         "mask2", -1, -1, "should be mask1"},
        {"platform route of one point", 7,
         [](std::string& s) { replaceOnce(s, "points=\"0,0 162,0\"", "points=\"0,0\""); }, "objects", -1, -1,
         "fewer than two points"},
    };
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        std::string xml = level(fault.base).xml;
        fault.edit(xml);
        // The copy is checked under the committed path, since the file name decides whether stage
        // rules apply, as for the tutorial point in stage 7.
        const auto problems = levelcheck::checkLevel(level(fault.base).path, xml);
        std::string all;
        for (const auto& p : problems) all += levelcheck::describe(p) + "\n";
        // This has to be an ASSERT, because problems[0] below needs an entry. The joined text
        // shows what was found when the count is wrong.
        ASSERT_EQ(problems.size(), 1u) << all;
        const levelcheck::Problem& p = problems[0];
        EXPECT_EQ(p.file, level(fault.base).path);
        EXPECT_EQ(p.layer, fault.layer);
        EXPECT_EQ(p.x, fault.x);
        EXPECT_EQ(p.y, fault.y);
        EXPECT_NE(p.what.find(fault.says), std::string::npos) << p.what;
    }
}

// A cell of -1,-1 is left out of the text, and so is an empty layer, each together with its
// separator.
TEST(LevelCheck, ProblemsReadAsFileLayerCellAndWhat) {
    EXPECT_EQ(levelcheck::describe({"a/level3.tmx", "items", 4, 16, "buried"}), "a/level3.tmx: items (4,16): buried");
    EXPECT_EQ(levelcheck::describe({"x.tmx", "enemies", -1, -1, "no check point"}), "x.tmx: enemies: no check point");
    EXPECT_EQ(levelcheck::describe({"x.tmx", "", -1, -1, "no level_time"}), "x.tmx: no level_time");
}

// The number must lie in 1 to 100, without a leading zero or anything after .tmx; 0 means the name
// is not a level's.
TEST(LevelCheck, StageRulesApplyOnlyToFilesNamedAfterALevel) {
    EXPECT_EQ(levelcheck::levelNumberOf("/some/where/level42.tmx"), 42);
    EXPECT_EQ(levelcheck::levelNumberOf("level100.tmx"), 100);
    for (const char* other : {"level0.tmx", "level101.tmx", "level07.tmx", "my-level.tmx", "level3.tmx.bak"})
        EXPECT_EQ(levelcheck::levelNumberOf(other), 0) << other;
    // a copy of stage 7 under another name may carry a tutorial point
    std::string xml = level(7).xml;
    setCell(xml, "enemies", 16, 2, 123);
    EXPECT_TRUE(levelcheck::checkLevel("/tmp/mine.tmx", xml).empty());
}

// Text that cannot be parsed gives a single problem with no follow-on ones, and a file that does
// not exist is told apart from an unreadable one.
TEST(LevelCheck, AFileThatIsNoMapIsOneProblem) {
    const auto problems = levelcheck::checkLevel("broken.tmx", "<map><layer>");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("not a readable TMX map"), std::string::npos);
    const auto missing = levelcheck::checkLevelFile("/nonexistent/level1.tmx");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].what, "no such file");
}

} // namespace
