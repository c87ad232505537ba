/*
 * Checks the upgrade shop against real game assets: what each row shows, what a purchase changes,
 * and whether the bought level reaches play. Most tests set the gems or the stored level first,
 * open the shop, then press the buy handler of a detached row and compare labels, dots and the
 * save data. The save data is one shared UserData object, so the order matters: a stored level is
 * written and reloaded before gems are set or a row is built. The last suite goes through the real
 * screens by taps instead, from the title to the first stage.
 */
#include "tests/data/SaveFixture.h"
#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameConstants.h"
#include "app/GameScene.h"
#include "engine/2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "level/LevelData.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/HUDNode.h"
#include "ui/MapScene.h"
#include "ui/MapTopUI.h"
#include "ui/TableViewUpgradeCell.h"
#include "ui/UpgradeDotNode.h"
#include "ui/UpgradeShop.h"

#include <limits>
#include <string>

namespace {

using qbtest::RealAssetsTest;

// Rows in display order.
enum Row { kBullet, kLife, kShield, kSpeed, kJump, kMagnet };

class ShopTest : public RealAssetsTest {
protected:
    // The null check is an EXPECT because gtest's ASSERT macros return without a value and so
    // cannot stand in a function that returns one. A test therefore goes on even if the check
    // fails.
    UpgradeShop* openShop() {
        UpgradeShop* shop = UpgradeShop::show(scene);
        EXPECT_NE(shop, nullptr);
        wait(0.5f);  // the pop-in
        return shop;
    }
    // A row as the shop shows it to a player with the stored levels.
    static qe::RefPtr<TableViewUpgradeCell> rowFor(UpgradeShop* shop, Row row) {
        // The enum value is the index into the shop's items, so Row must change together with the
        // order of the shop's list.
        const UpgradeData& item = shop->getItems().at(row);
        // This cell is separate from the ones the table holds, so any row can be checked without
        // scrolling to it. It is given no parent here; the returned RefPtr holds it for the test.
        qe::RefPtr<TableViewUpgradeCell> cell(TableViewUpgradeCell::create(item));
        cell->loadDataToUI(item);
        return cell;
    }
    // Every dot exists from the start and visibility alone marks it lit. The lit count is the
    // level plus one: 1 for a new player, 4 at jump level 3.
    static unsigned litDots(TableViewUpgradeCell* cell) {
        unsigned lit = 0;
        for (qe::Sprite* dot : cell->getDots()->getDots()) lit += dot->isVisible() ? 1 : 0;
        return lit;
    }
    // A hidden label gives a text that no test expects, so a right value on an invisible label
    // still fails the comparison.
    static std::string shown(qe::Label* label) { return label->isVisible() ? label->getString() : "(hidden)"; }
    // Searches the running scene rather than the fixture's scene, and gives null when no popup is
    // found, so callers assert on it before reading its label.
    NotificationPopup* lastMessage() {
        auto popups = findAll<NotificationPopup>(qe::Director::getInstance()->getRunningScene());
        return popups.empty() ? nullptr : popups.back();
    }
    // The save holds these upgrade levels (record key to level); read anew.
    void storeLevels(const std::vector<std::pair<const char*, qe::Value>>& levels) {
        // Works on a copy of the whole tree and replaces just the level inside each named record,
        // so the other saved values go back into the file as they were. Take
        // UserData::getInstance() again after this call.
        qe::ValueMap tree = UserData::getInstance()->getData();
        for (const auto& [record, level] : levels) tree[KEY_C5].asValueMap()[record].asValueMap()[KEY_C7] = level;
        qbtest::writeFile(outputDir / UserData::kSecondFileName, qbtest::masked(JsonValueCodec::getStringFromValueMap(tree)));
        UserData::reloadForTesting();
    }
};

struct FreshRow {
    Row row;
    // Becomes the suffix of the test's name and is not compared with anything on screen. Gtest
    // needs it unique within the suite, without spaces or punctuation.
    const char* name;
    const char* now;
    const char* next;
    const char* price;
    // One dot for each level, level 0 included, so the top level is one less: 4 dots for jump mean
    // a top level of 3.
    unsigned dots;
};

// ShopTest already derives from gtest's Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FreshRowTest : public ShopTest, public ::testing::WithParamInterface<FreshRow> {};

TEST_P(FreshRowTest, ANewPlayerSeesLevelZeroTheNextValueAndItsPrice) {
    const FreshRow c = GetParam();
    UpgradeShop* shop = openShop();
    ASSERT_EQ(shop->numberOfCellsInTableView(shop->getTableView()), 6);
    qe::RefPtr<TableViewUpgradeCell> cell = rowFor(shop, c.row);
    EXPECT_EQ(shown(cell->getValueNowLabel()), c.now);
    EXPECT_EQ(shown(cell->getValueNextLabel()), c.next);
    EXPECT_EQ(shown(cell->getCostLabel()), c.price);
    EXPECT_EQ(cell->getDots()->getDots().size(), c.dots);
    EXPECT_EQ(litDots(cell.get()), 1u);
    EXPECT_TRUE(cell->getBuyButton()->isVisible());
    EXPECT_FALSE(cell->getMaxMark()->isVisible());
    EXPECT_FALSE(cell->getValueMaxLabel()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Rows, FreshRowTest,
                         ::testing::Values(FreshRow{kBullet, "Bullet", "3", "5", "1500", 5},
                                           FreshRow{kLife, "Life", "3", "4", "1500", 6},
                                           FreshRow{kShield, "Shield", "5.0s", "7.0s", "1200", 6},
                                           FreshRow{kSpeed, "MoveSpeed", "5.0s", "8.0s", "500", 4},
                                           FreshRow{kJump, "JumpHigh", "5.0s", "10.0s", "600", 4},
                                           FreshRow{kMagnet, "Magnet", "5.0s", "6.0s", "1200", 6}),
                         [](const ::testing::TestParamInfo<FreshRow>& p) { return std::string(p.param.name); });

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNoGemsAndRaisesTheLevel) {
    UserData* user = UserData::getInstance();
    user->setPlayerDiamond(1200);
    UpgradeShop* shop = openShop();
    int reloads = 0;
    // The lambda holds a reference to the local counter, so the listener must be gone before the
    // test returns. It is removed before the first ASSERT that could leave early.
    auto* listener = qe::EventListenerCustom::create(TableViewUpgradeCell::kReloadEvent, [&reloads](qe::EventCustom*) { ++reloads; });
    scene->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    qe::RefPtr<TableViewUpgradeCell> cell = rowFor(shop, kShield);
    // The handler is called directly because this cell is not on screen to be tapped.
    cell->onBtnUpgradeTouched(cell->getBuyButton());
    scene->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(user->getPlayerDiamonds(), 0u);
    EXPECT_EQ(user->shieldUpgradedLevel(), 1u);
    // The stored figure is in thousandths of a second: 7000 here is the "7.0s" on the label.
    EXPECT_EQ(user->playerShieldForCurrentLevel(), 7000u);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(shown(cell->getValueNowLabel()), "7.0s");
    EXPECT_EQ(shown(cell->getValueNextLabel()), "9.0s");
    EXPECT_EQ(shown(cell->getCostLabel()), "2400");
    EXPECT_EQ(litDots(cell.get()), 2u);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->getLabel()->getString(), TableViewUpgradeCell::kUpgradedMessage);
    wait(1.f);
    EXPECT_EQ(shop->getGemLabel()->getString(), "0");
}

TEST_F(ShopTest, TooFewGemsChangeNothing) {
    UserData* user = UserData::getInstance();
    // One gem short of the 1500 that the first life upgrade costs.
    user->setPlayerDiamond(1499);
    UpgradeShop* shop = openShop();
    qe::RefPtr<TableViewUpgradeCell> cell = rowFor(shop, kLife);
    cell->onBtnUpgradeTouched(cell->getBuyButton());
    EXPECT_EQ(user->getPlayerDiamonds(), 1499u);
    EXPECT_EQ(user->lifeUpgradedLevel(), 0u);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->getLabel()->getString(), TableViewUpgradeCell::kTooFewGemsMessage);
    EXPECT_EQ(shown(cell->getValueNowLabel()), "3");
    // Reloading shows that the saved gems are unchanged too, not just the object in memory.
    UserData::reloadForTesting();
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 1499u);
}

TEST_F(ShopTest, TheLastJumpLevelShowsItsValueAloneWithTheMaxMark) {
    UserData* user = UserData::getInstance();
    // The three jump prices plus 100 spare, 3200 in all: the purchases leave 2600, 1600 and then
    // 100.
    user->setPlayerDiamond(600 + 1000 + 1500 + 100);
    UpgradeShop* shop = openShop();
    qe::RefPtr<TableViewUpgradeCell> cell = rowFor(shop, kJump);
    // The same cell is pressed each time, so every purchase has to bring its price and level up to
    // date for the next one.
    for (int i = 0; i < 3; ++i) cell->onBtnUpgradeTouched(cell->getBuyButton());
    EXPECT_EQ(user->levelUpgradedForPlayerJumpHigh(), 3u);
    EXPECT_EQ(user->getPlayerDiamonds(), 100u);
    EXPECT_EQ(shown(cell->getValueMaxLabel()), "20.0s");
    EXPECT_TRUE(cell->getMaxMark()->isVisible());
    EXPECT_EQ(litDots(cell.get()), 4u);
    // The list type is spelled out because the parts are pointers to different classes, from which
    // no common element type can be deduced.
    for (qe::Node* part : std::initializer_list<qe::Node*>{cell->getBuyButton(), cell->getArrow(),
                                                           cell->getValueNowLabel(), cell->getValueNextLabel()})
        EXPECT_FALSE(part->isVisible());
    // The button is hidden by now, but calling the handler directly proves that it refuses by
    // itself and does not rely on the hidden button.
    cell->onBtnUpgradeTouched(cell->getBuyButton());
    EXPECT_EQ(user->getPlayerDiamonds(), 100u) << "nothing is sold beyond the top";
}

struct StoredLevel {
    const char* name;
    qe::Value level;
};

class StoredLevelTest : public ShopTest, public ::testing::WithParamInterface<StoredLevel> {};

// A level at or beyond the top (a save can hold 4294967295, whose + 1 is 0)
// is nothing more to buy: no wrap to a free level, no gems taken.
TEST_P(StoredLevelTest, ALifeLevelAtOrBeyondTheTopSellsNothing) {
    storeLevels({{KEY_C10, GetParam().level}});
    UserData* user = UserData::getInstance();
    user->setPlayerDiamond(100000);
    // Taken as the game reports it, not from the parameter, so the last check asks only that the
    // refused purchase leaves it alone.
    const unsigned level = user->lifeUpgradedLevel();
    UpgradeShop* shop = openShop();
    qe::RefPtr<TableViewUpgradeCell> cell = rowFor(shop, kLife);
    EXPECT_FALSE(cell->getBuyButton()->isVisible());
    EXPECT_TRUE(cell->getMaxMark()->isVisible());
    // Read without shown(), so the check covers the text whether or not the label is visible.
    EXPECT_EQ(cell->getCostLabel()->getString(), "9500") << "the top level's price, not level 0's";
    EXPECT_LE(litDots(cell.get()), 6u);
    // What play gives at that level.
    EXPECT_EQ(shown(cell->getValueMaxLabel()), std::to_string(user->playerLifeForCurrentLevel()));
    cell->onBtnUpgradeTouched(cell->getBuyButton());
    EXPECT_EQ(user->getPlayerDiamonds(), 100000u);
    EXPECT_EQ(user->lifeUpgradedLevel(), level);
}

// Life has six levels, 0 to 5: 5 is the top, 6 the first value past it, and the largest unsigned
// is the one that wraps to 0 when 1 is added.
INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelTest,
                         ::testing::Values(StoredLevel{"Top", qe::Value(5u)}, StoredLevel{"PastTheTable", qe::Value(6u)},
                                           StoredLevel{"Largest", qe::Value(std::numeric_limits<unsigned>::max())}),
                         [](const ::testing::TestParamInfo<StoredLevel>& p) { return std::string(p.param.name); });

TEST_F(ShopTest, ScreenshotOfTheShop) {
    UserData* user = UserData::getInstance();
    user->setPlayerDiamond(12345);
    user->upgradeBoomerangLevel(false);
    user->upgradeLifeLevel(false);
    user->upgradeLifeLevel(false);
    for (int i = 0; i < 3; ++i) user->upgradeJumpHighLevel(false);
    MapScene* map = MapScene::create();
    qe::Director::getInstance()->replaceScene(map);
    step(1);
    // openShop() shows the shop on the fixture's scene, so that has to point at the map first.
    scene = map;
    UpgradeShop* shop = openShop();
    wait(1.f);
    // Only the writing of the picture is checked; its content is not compared with anything.
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "shop.png").string()));
    // The last rows, the jump row at its top level.
    shop->getTableView()->setContentOffset(shop->getTableView()->maxContainerOffset());
    // Runs a frame after the scroll so that the second picture shows the new offset.
    step(1);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "shop_last_rows.png").string()));
}

// --- The whole road: map, shop, the next level ---------------------------------------------

struct RoadCase {
    const char* name;
    unsigned gems;       // before the shop
    unsigned gemsAfter;  // after buying
    unsigned level;      // the lives level after buying
    int lives;           // the next level starts with
};

class ShopToLevelTest : public ShopTest, public ::testing::WithParamInterface<RoadCase> {};

// From the title to the map, and from its top bar: open the shop, press the lives row's buy button,
// close the shop, start stage 1.
TEST_P(ShopToLevelTest, TheNextLevelStartsWithTheLivesOfTheLevelBought) {
    const RoadCase c = GetParam();
    UserData::getInstance()->setPlayerDiamond(c.gems);
    startUp();
    auto* map = dynamic_cast<MapScene*>(playFromTitle());
    ASSERT_NE(map, nullptr);
    auto* bar = dynamic_cast<MapTopUI*>(map->getChildByName(NODE_SELECT_WORLD_TOP_UI));
    ASSERT_NE(bar, nullptr);
    tap(centreOf(bar->getShopButton()));
    wait(0.5f);
    auto shops = findAll<UpgradeShop>(map);
    ASSERT_EQ(shops.size(), 1u);
    UpgradeShop* shop = shops[0];
    // Here the table's own cell is needed, since a tap must land on a button that is really on
    // screen; a cell from rowFor() would not do.
    auto* row = dynamic_cast<TableViewUpgradeCell*>(shop->getTableView()->cellAtIndex(kLife));
    ASSERT_NE(row, nullptr);
    tap(centreOf(row->getBuyButton()));
    // Both outcomes, bought or too few gems, leave a message, and it is closed before the shop's
    // own close button is tapped.
    for (NotificationPopup* message : findAll<NotificationPopup>(map)) {
        wait(0.5f);
        tap(centreOf(message->getCloseButton()));
    }
    wait(0.5f);
    tap(centreOf(shop->getCloseButton()));
    wait(0.5f);
    ASSERT_TRUE(findAll<UpgradeShop>(map).empty());
    tap(centreOf(map->getStageMenu()->getChildByTag(1)));
    wait(1.5f);

    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), c.gemsAfter);
    EXPECT_EQ(UserData::getInstance()->lifeUpgradedLevel(), c.level);
    // Asked for again because starting the stage replaces the map as the running scene.
    qe::Scene* game = qe::Director::getInstance()->getRunningScene();
    ASSERT_NE(dynamic_cast<GameScene*>(game), nullptr);
    // The lives are checked twice, in the level's data and in the text the player sees, such as
    // "x4" for 4.
    EXPECT_EQ(LevelData::getInstance()->lives, c.lives);
    auto huds = findAll<HUDNode>(game);
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(huds[0]->getLifeLabel()->getString(), "x" + std::to_string(c.lives));
}

// With 2000 gems the 1500 upgrade leaves 500 and raises the lives from 3 to 4; with 1499 nothing
// is bought and the stage starts with 3.
INSTANTIATE_TEST_SUITE_P(Gems, ShopToLevelTest,
                         ::testing::Values(RoadCase{"Enough", 2000, 500, 1, 4}, RoadCase{"TooFew", 1499, 1499, 0, 3}),
                         [](const ::testing::TestParamInfo<RoadCase>& p) { return std::string(p.param.name); });

} // namespace
