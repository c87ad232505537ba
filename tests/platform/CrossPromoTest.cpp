/*
 * Follows the promotion list from its JSON text to the panel of apps and the store page a tap
 * opens. A test writes a list into the writable directory, the manager parses it, and the panel
 * makes a tab and a download button for each entry that passes its filters. The manager, the
 * device record and the URL launcher are shared by the whole process, so the fixture resets them
 * before and after each test. Two parameterised suites cover the accepted forms of the list and
 * the two screens with a button that opens the panel.
 */
#include "tests/platform/PlatformUiSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include "app/TitleScene.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Device.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "platform/Base64Sprite.h"
#include "platform/CrossPromoDataMgr.h"
#include "platform/HorizontalCrossPromoTableView.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/MapScene.h"
#include "ui/MapTopUI.h"


namespace {

using qbtest::PlatformUiTest;
using qbtest::operator<<;
namespace fs = std::filesystem;

// The bundle id given to the device record as that of the running game. The panel must leave out a
// list entry with this id.
constexpr const char* kOwnBundle = "com.kelvanto.quimbarra.free";

// A "data" entry of the promotion file.
std::string entry(const std::string& bundle, const std::string& icon, const std::string& name = "App") {
    // The arguments are pasted into the JSON without escaping, so they must hold no quotes or
    // backslashes.
    return R"({"bundle_id": ")" + bundle + R"(", "appName": [")" + name + R"("], "shortDesc": ["Fun."], )" +
           R"("iconUrl": "https://example.invalid/i.png", "iconStoragePath": ")" + icon + R"("})";
}
// Takes the entries as raw JSON, so a test can also put in values that are no objects. No entries
// give an empty "data" array, which is still a valid list.
std::string promoFile(const std::vector<std::string>& entries) {
    std::string data;
    for (const std::string& e : entries) data += (data.empty() ? "" : ", ") + e;
    return R"({"version": "1", "data": [)" + data + "]}";
}

class CrossPromoTest : public PlatformUiTest {
protected:
    void SetUp() override {
        PlatformUiTest::SetUp();
        // The manager is a singleton whose list grows with each successful parse, so entries of an
        // earlier test would show up in this one.
        promo()->resetForTesting();
        Native::Device::getInstance()->bundle_id = kOwnBundle;
        qe::Device::setURLLauncher([this](const std::vector<std::string>& argv) {
            // The address is the last argument of the command. Returning true reports a successful
            // launch, and nothing is really started.
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        // The launcher holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        qe::Device::setURLLauncher(nullptr);
        Native::Device::getInstance()->bundle_id.clear();
        promo()->resetForTesting();
        PlatformUiTest::TearDown();
    }
    static CrossPromoDataMgr* promo() { return CrossPromoDataMgr::getInstance(); }

    // One of the sample icons the build makes, in the writable directory.
    std::string placeIcon(const std::string& relative) {
        // The icon is stored under the writable directory, but the relative path is returned,
        // since that is the form a list entry carries.
        qbtest::writeFile(outputDir / relative, qbtest::readFile(std::string(QB_ASSETS_DIR) + "/update/promo/icons/app1.png"));
        return relative;
    }
    void writePromo(const std::string& text) { qbtest::writeFile(outputDir / CrossPromoDataMgr::kPromoFile, text); }

    // The panel over the list of five: shown, installed, this game, no icon, shown.
    HorizontalCrossPromoTableView* showMixedPanel() {
        services.installed = {"com.maker.installed"};
        // The entries share one real icon except for "none.png", which is never created. So each
        // of the three that are left out fails for a single reason: installed, own bundle or
        // missing icon.
        const std::string icon = placeIcon("update/promo/icons/a.png");
        writePromo(promoFile({entry("com.maker.first", icon, "First"), entry("com.maker.installed", icon),
                              entry(kOwnBundle, icon), entry("com.maker.noicon", "update/promo/icons/none.png"),
                              entry("com.maker.last", icon, "Last")}));
        EXPECT_TRUE(promo()->loadFromLocal());
        return HorizontalCrossPromoTableView::show();
    }
    static std::vector<std::string> downloadNames(const HorizontalCrossPromoTableView* panel) {
        std::vector<std::string> names;
        // Buttons are named after the bundle id of their app, so the names give both the choice of
        // apps and their order.
        for (qe::Node* button : panel->getDownloadMenu()->getChildren()) names.push_back(button->getName());
        return names;
    }

    std::vector<std::string> opened;
};

struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    std::vector<std::string> bundles;  // read, in order
};

class PromoParseTest : public CrossPromoTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(PromoParseTest, ReadsTheListOrRefusesItWhole) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(promo()->parseFromJsonString(c.text), c.ok);
    std::vector<std::string> bundles;
    for (const PromoData& app : promo()->getData()) bundles.push_back(app.bundleId);
    // Compared after a refusal too: a list that is not accepted must add nothing.
    EXPECT_EQ(bundles, c.bundles);
}

// A fault in the frame, such as a version that is a number or "data" that is an object, refuses
// the whole file, while a bad entry costs just itself. An entry needs a bundle id, a first name
// that is a string, and an icon path; "bare" shows that description and icon address may be
// absent. Paths may not be absolute or contain ".." as a component, but "a..b.png" merely has dots
// in its name and stays.
INSTANTIATE_TEST_SUITE_P(
    Promo, PromoParseTest,
    ::testing::Values(
        ParseCase{"TwoApps", promoFile({entry("a", "i/a.png"), entry("b", "i/b.png")}), true, {"a", "b"}},
        ParseCase{"NoApps", promoFile({}), true, {}},
        ParseCase{"VersionANumber", R"({"version": 1, "data": [)" + entry("a", "i/a.png") + "]}", false, {}},
        ParseCase{"NoVersion", R"({"data": [)" + entry("a", "i/a.png") + "]}", false, {}},
        ParseCase{"DataAnObject", R"({"version": "1", "data": {}})", false, {}},
        ParseCase{"NoData", R"({"version": "1"})", false, {}},
        ParseCase{"NotJson", R"({"version": "1", "data": [)", false, {}},
        ParseCase{"AnArray", "[]", false, {}},
        ParseCase{"Empty", "", false, {}},
        // Entries that cannot be shown are left out; the rest is read.
        ParseCase{"EntriesLackingWhatIsShown",
                  promoFile({R"({"appName": ["x"], "iconStoragePath": "i/x.png"})", R"("not an object")",
                             R"({"bundle_id": "noname", "appName": [], "iconStoragePath": "i/x.png"})",
                             R"({"bundle_id": "numbername", "appName": [7], "iconStoragePath": "i/x.png"})",
                             R"({"bundle_id": "noicon", "appName": ["x"]})",
                             R"({"bundle_id": "bare", "appName": ["x"], "iconStoragePath": "i/x.png"})"}),
                  true,
                  {"bare"}},
        ParseCase{"IconPathsOutsideTheWritableDirectory",
                  promoFile({entry("up", "../elsewhere.png"), entry("deep", "update/../../x.png"),
                             entry("absolute", "/etc/icon.png"), entry("inside", "update/promo/a..b.png")}),
                  true,
                  {"inside"}}),
    qbtest::ByName());

TEST_F(CrossPromoTest, ReadsEveryMemberAndAppendsToTheList) {
    // Wrong types in the optional members are tolerated: the number 3 is dropped from between the
    // descriptions, and the numeric icon address does not cost the entry.
    ASSERT_TRUE(promo()->parseFromJsonString(
        R"({"version": "2", "data": [{"bundle_id": "com.a", "appName": ["A", "Ah"], "shortDesc": ["One", 3, "Two"],)"
        R"( "iconUrl": 5, "iconStoragePath": "update/promo/icons/a.png"}]})"));
    // A second parse adds to the list and does not replace it, so "com.b" ends up at index 1.
    ASSERT_TRUE(promo()->parseFromJsonString(promoFile({entry("com.b", "b.png")})));
    ASSERT_EQ(promo()->getData().size(), 2u);
    const PromoData& a = promo()->getData()[0];
    EXPECT_EQ(a.bundleId, "com.a");
    EXPECT_EQ(a.appNames, (std::vector<std::string>{"A", "Ah"}));
    EXPECT_EQ(a.shortDescs, (std::vector<std::string>{"One", "Two"}));
    // The relative path from the file comes out joined to the writable directory.
    EXPECT_EQ(a.iconPath, qe::FileUtils::getInstance()->getWritablePath() + "update/promo/icons/a.png");
    EXPECT_EQ(promo()->getData()[1].bundleId, "com.b");
}

TEST_F(CrossPromoTest, TheLocalCopyIsReadFromTheWritableDirectoryOnly) {
    EXPECT_FALSE(promo()->loadFromLocal()) << "no file";
    writePromo("");
    EXPECT_FALSE(promo()->loadFromLocal()) << "empty file";
    writePromo(R"({"version": 3, "data": []})");
    EXPECT_FALSE(promo()->loadFromLocal()) << "bad file";
    writePromo(promoFile({entry("com.a", "a.png")}));
    EXPECT_TRUE(promo()->loadFromLocal());
    // One entry after three failed attempts: the failures added nothing and did not keep the later
    // load from working.
    EXPECT_EQ(promo()->getData().size(), 1u);
}

TEST_F(CrossPromoTest, ThePanelShowsOnlyTheAppsNotInstalledWithTheirIconsInListOrder) {
    HorizontalCrossPromoTableView* panel = showMixedPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), HorizontalCrossPromoTableView::kShowZOrder);
    EXPECT_EQ(downloadNames(panel), (std::vector<std::string>{"com.maker.first", "com.maker.last"}));

    // Two tabs side by side, 55 px apart and from the ends of the strip.
    std::vector<qe::Rect> tabs;
    // The download menu sits in the same container as the tabs, so it is skipped here to leave
    // tabs alone.
    for (qe::Node* child : panel->getContainer()->getChildren())
        if (child != panel->getDownloadMenu()) tabs.push_back(child->getBoundingBox());
    // Fatal, because the lines below index both tabs.
    ASSERT_EQ(tabs.size(), 2u);
    // Sizes are given in pixels of the artwork and halved for layout units, so 55 px become 27.5.
    const float gap = 55.f / 2.f;
    EXPECT_FLOAT_EQ(tabs[0].getMinX(), gap);
    EXPECT_FLOAT_EQ(tabs[1].getMinX(), tabs[0].getMaxX() + gap);
    // The strip is gap, tab, gap, tab, gap: the last gap belongs to the scrollable width, so the
    // end looks like the start.
    EXPECT_FLOAT_EQ(panel->getContainer()->getContentSize().width, tabs[1].getMaxX() + gap);
    EXPECT_FLOAT_EQ(tabs[0].getMidY(), panel->getScrollView()->getViewSize().height * 0.5f);
    const qe::Node* download = panel->getDownloadMenu()->getChildren().at(0);
    EXPECT_FLOAT_EQ(download->getPositionX(), tabs[0].getMidX());
    // The button is centred under its tab, 17.5 units below the lower edge.
    EXPECT_FLOAT_EQ(download->getPositionY(), tabs[0].getMinY() - 35.f / 2.f);
    // The icon is 124 px high.
    qe::Node* tab = panel->getContainer()->getChildren().at(1);
    // The count is checked before the icon, the second of the tab's three children, is fetched by
    // index; its height must be 62 units.
    ASSERT_EQ(tab->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(tab->getChildren().at(1)->getBoundingBox().size.height, 124.f / 2.f);
}

TEST_F(CrossPromoTest, WithEveryAppInstalledThePanelOpensOnAnEmptyStrip) {
    services.installed = {"com.maker.a", "com.maker.b"};
    const std::string icon = placeIcon("icons/a.png");
    writePromo(promoFile({entry("com.maker.a", icon), entry("com.maker.b", icon)}));
    ASSERT_TRUE(promo()->loadFromLocal());
    HorizontalCrossPromoTableView* panel = HorizontalCrossPromoTableView::show();
    // Having nothing to offer is no failure: the panel is still created.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(downloadNames(panel).empty());
    // With no tabs, the width is the one leading gap of 27.5 units.
    EXPECT_FLOAT_EQ(panel->getContainer()->getContentSize().width, 55.f / 2.f);
}

TEST_F(CrossPromoTest, DownloadReportsAndOpensTheStorePageAndCloseRemovesThePanel) {
    HorizontalCrossPromoTableView* panel = showMixedPanel();
    ASSERT_NE(panel, nullptr);
    // Lets the opening run its course, so that the panel has reached its final scale before a
    // button's position is used for a tap.
    wait(0.3f);
    EXPECT_FLOAT_EQ(panel->getScale(), panel->getFittedScale());
    // Index 1 counts the buttons shown, not the entries in the file: it is "com.maker.last", the
    // fifth entry.
    tap(centreOf(panel->getDownloadMenu()->getChildren().at(1)));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.maker.last"});
    // Fatal, because the next line reads the last event, which must exist.
    ASSERT_EQ(services.count("promoOpenApp"), 1);
    EXPECT_EQ(services.events.back().second, (std::map<std::string, std::string>{{"packageName", "com.maker.last"}}));

    // Nothing beneath the panel reacts to a touch.
    int fingers = 0;
    // Adds a touch counter to the scene behind the open panel. The tap near the corner misses the
    // panel's buttons and would raise the count if the panel let touches through.
    qbtest::addCountingFloor(qe::Director::getInstance()->getRunningScene(), fingers);
    tap(qe::Vec2(5.f, 5.f));
    EXPECT_EQ(fingers, 0);

    tap(centreOf(panel->getCloseButton()));
    EXPECT_TRUE(shown<HorizontalCrossPromoTableView>().empty());
    // Runs two more frames after the removal, so that anything still tied to the closed panel
    // would come to light here.
    step(2);
}

struct ButtonCase {
    const char* name;
    bool title;  // else the map's top bar
};

class MoreGamesButtonTest : public CrossPromoTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Opens the screen and returns its more-games button.
    qe::MenuItem* openScreen() {
        qe::Director* director = qe::Director::getInstance();
        if (GetParam().title) {
            // The password for the sheet texture is registered before the scene is created, so
            // that it is known by the time the scene needs the picture.
            FilePasswordManager::getInstance()->setPasswordForFile(
                TitleScene::kSheetTexture, GameConfigure::getInstance()->getEncryptDataPassword().c_str());
            TitleScene* title = TitleScene::create();
            // A null result on this or the other path reaches the caller, which stops its test on
            // a missing button.
            if (!title) return nullptr;
            director->replaceScene(title);
            return title->getMoreGameButton();
        }
        MapScene* map = MapScene::create();
        if (!map) return nullptr;
        director->replaceScene(map);
        step(1);  // the bar joins the map as it is entered
        std::vector<MapTopUI*> bars = findAll<MapTopUI>(map);
        return bars.empty() ? nullptr : bars.front()->getMoreGamesButton();
    }
    void press(qe::MenuItem* button) {
        // Triggers the button directly and not through a touch, so it also works while an open
        // panel covers it.
        button->activate();
        step(1);
    }
};

TEST_P(MoreGamesButtonTest, OpensThePanelOnlyOnceAGoodListIsThere) {
    qe::MenuItem* button = openScreen();
    ASSERT_NE(button, nullptr);
    press(button);
    EXPECT_TRUE(shown<HorizontalCrossPromoTableView>().empty()) << "no list";
    // Ends in the middle of an entry, so the parse fails. hasData must stay false, which lets the
    // next press try the file again.
    writePromo(R"({"version": "1", "data": [{"bundle_id": )");
    press(button);
    EXPECT_TRUE(shown<HorizontalCrossPromoTableView>().empty()) << "a broken list";
    EXPECT_FALSE(promo()->hasData);
    writePromo(promoFile({entry("com.maker.a", placeIcon("icons/a.png"))}));
    press(button);
    ASSERT_EQ(shown<HorizontalCrossPromoTableView>().size(), 1u);
    EXPECT_TRUE(promo()->hasData);
    // Opened fresh each time, from the list already read.
    fs::remove(outputDir / CrossPromoDataMgr::kPromoFile);
    // The file is gone, so this press can succeed only with the list in memory. The first panel
    // was never closed, hence two panels, and the single entry shows that the list was not read
    // and appended again.
    press(button);
    EXPECT_EQ(shown<HorizontalCrossPromoTableView>().size(), 2u);
    EXPECT_EQ(promo()->getData().size(), 1u);
}

// Runs every test of the suite once from the title screen and once from the map's top bar.
INSTANTIATE_TEST_SUITE_P(Promo, MoreGamesButtonTest,
                         ::testing::Values(ButtonCase{"Title", true}, ButtonCase{"MapTopBar", false}),
                         qbtest::ByName());

TEST_P(MoreGamesButtonTest, ScreenshotOfThePanelWithTheSampleUpdate) {
    // The parent directory has to exist before the recursive copy can create "promo" inside it.
    fs::create_directories(outputDir / "update");
    fs::copy(std::string(QB_ASSETS_DIR) + "/update/promo", outputDir / "update" / "promo", fs::copy_options::recursive);
    qe::MenuItem* button = openScreen();
    ASSERT_NE(button, nullptr);
    wait(2.f);
    press(button);
    wait(0.3f);
    ASSERT_EQ(shown<HorizontalCrossPromoTableView>().size(), 1u);
    EXPECT_EQ(downloadNames(shown<HorizontalCrossPromoTableView>().front()).size(), 3u);
    // The picture is written to the output directory for people to look at; the test itself checks
    // only that it could be captured.
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "promo.png").string()));
}

TEST(Base64SpriteTest, MakesASpriteOfAPictureAndNothingOfAnythingElse) {
    // A 2 x 1 PNG.
    const char* png = "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAADklEQVR4nGP4z8DwHwQBEPgD/U6VwW8AAAAASUVORK5CYII=";
    // The holder keeps the sprite alive for the checks and lets go of it at the end of the test.
    qe::RefPtr<Base64Sprite> sprite(Base64Sprite::create(png));
    ASSERT_NE(sprite.get(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getContentSizeInPixels().width, 2.f);
    // Covers empty text, characters outside the Base64 alphabet, and well-formed Base64 whose
    // bytes are no complete picture. The result is null in each case, so callers must check it
    // before use.
    for (const char* bad : {"", "not base64!", "aGVsbG8=" /* "hello" */, "iVBORw0KGgo="})
        EXPECT_EQ(Base64Sprite::create(bad), nullptr) << bad;
}

} // namespace
