/*
 * Checks how a key-driven focus moves among menu items: which item a direction reaches, what a
 * pop-up shuts out, and when a press activates. The tests build menus from names and positions,
 * send commands to the one shared MenuFocus instance and compare the name of the focused item.
 * Item callbacks append their name to the fixture's log, which tells an activation apart from mere
 * focus. A first direction command just shows the focus, so tests that count moves call reveal()
 * beforehand. Held keys and fades advance through step() or a direct mainLoop() call.
 */
#include "engine/2d/Transition.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qe;
using Command = MenuFocus::Command;

namespace {

// The callback copies the name but keeps the raw log pointer, so the log must outlive the item.
// Node and log entry share one name, so focus and activation can be checked with the same string.
MenuItem* makeItem(const Vec2& at, std::vector<std::string>* log, const std::string& name,
                   const Size& size = Size(40.f, 20.f)) {
    MenuItem* item = MenuItem::create([log, name](Ref*) { log->push_back(name); });
    item->setContentSize(size);
    item->setPosition(at);
    item->setName(name);
    return item;
}

// Without a focused item this gives "none", so a lost focus shows up as a readable mismatch. No
// test item may use that name.
std::string focusedName() {
    MenuItem* item = MenuFocus::getInstance()->getFocusedItem();
    return item ? item->getName() : "none";
}

// GoogleTest builds a new fixture for each test, so the log starts empty, while `focus` points at
// the instance the tests share.
class MenuFocusTest : public qbtest::WidgetTest {
protected:
    MenuFocus* focus = MenuFocus::getInstance();
    std::vector<std::string> log;

    // A menu of items named by their place, added to `parent`.
    Menu* addMenu(Node* parent, const std::vector<std::pair<std::string, Vec2>>& places, int z = 0) {
        Menu* menu = Menu::create();
        for (const auto& [name, at] : places) menu->addChild(makeItem(at, &log, name));
        parent->addChild(menu, z);
        return menu;
    }
    // The first key shows the focus; the moves after it go somewhere.
    void reveal() { ASSERT_TRUE(focus->command(Command::DOWN)); }
    // Activation comes with the release, so both halves are needed; no frame runs between them.
    void tapFocused() {
        focus->command(Command::PRESS_DOWN);
        focus->command(Command::PRESS_UP);
    }
};

// From s1 at (60, 40), s2 is 75 across and 80 up, about 110 away, while s3 is level but 150 away:
// RIGHT has to pick s2, so being level does not outweigh being near. From "left", nothing stands
// straight above, and UP has to reach "middle", 70 across and 50 up.
TEST_F(MenuFocusTest, ArrowsGoToTheNearestItemThatWay) {
    // A column with a pair beside its last button (like the pause panel),
    // and a zig-zag row (like the map) where "right" is the next stage.
    addMenu(scene, {{"top", {1240, 250}}, {"middle", {1240, 200}}, {"bottom", {1240, 150}},
                    {"left", {1170, 150}}, {"right", {1310, 150}}});
    addMenu(scene, {{"s1", {60, 40}}, {"s2", {135, 120}}, {"s3", {210, 40}}, {"s4", {285, 120}}});
    struct Case {
        const char* from;
        Command command;
        const char* to;
    } cases[] = {
        {"top", Command::DOWN, "middle"},     {"middle", Command::DOWN, "bottom"},
        {"bottom", Command::LEFT, "left"},    {"bottom", Command::RIGHT, "right"},
        {"left", Command::UP, "middle"},      {"top", Command::UP, "top"},
        {"s1", Command::RIGHT, "s2"},         {"s2", Command::RIGHT, "s3"},
        {"s3", Command::LEFT, "s2"},          {"s1", Command::LEFT, "s1"},
    };
    // A failed assertion inside reveal() leaves only the helper; the test body would run on.
    reveal();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        MenuItem* start = nullptr;
        // Finds the start among the current targets of both menus, so a case also depends on its
        // item being reachable.
        for (MenuItem* item : focus->getTargets())
            if (item->getName() == c.from) start = item;
        ASSERT_TRUE(focus->focusItem(start));
        // The result is not checked, because cases with the same start and goal, such as "top"
        // going UP, have nowhere to move.
        focus->command(c.command);
        EXPECT_EQ(focusedName(), c.to);
    }
    EXPECT_TRUE(log.empty());
}

// A scope cuts the target list at its own depth. With the map menu at z 0, the pop-up at 10 and
// another menu at 20, the targets are "front" and "close", and "map" drops out.
TEST_F(MenuFocusTest, TheFrontMostScopeKeepsTheKeysFromWhatItCovers) {
    addMenu(scene, {{"map", {100, 100}}, {"hidden", {150, 100}}, {"off", {200, 100}}});
    scene->getChildren().at(0)->getChildByName("hidden")->setVisible(false);
    static_cast<MenuItem*>(scene->getChildren().at(0)->getChildByName("off"))->setEnabled(false);
    ASSERT_TRUE(focus->hasTargets());
    // Of the three items only "map" counts: one is invisible and one is disabled.
    EXPECT_EQ(focus->getTargets().size(), 1u);

    Node* popUp = Node::create();
    scene->addChild(popUp, 10);
    MenuFocus::addScope(popUp);
    Menu* inside = addMenu(popUp, {{"close", {300, 200}}});
    // A menu drawn in front of the pop-up, outside it, is still in reach.
    addMenu(scene, {{"front", {400, 300}}}, 20);
    // Comparing whole vectors also fixes the order, front-most menu first.
    std::vector<std::string> names;
    for (MenuItem* item : focus->getTargets()) names.push_back(item->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"front", "close"}));

    // A disabled menu (its handler ran) takes no focus; with nothing left in
    // the scope, nothing behind it is reached either.
    scene->getChildren().back()->removeFromParent();
    // The scope is now empty but still in the scene, so the focus must find nothing instead of
    // falling through to "map".
    inside->setEnabled(false);
    EXPECT_FALSE(focus->hasTargets());
    EXPECT_FALSE(focus->command(Command::PRESS_DOWN));

    // Gone, the scope gives the scene back, and the focus its old place.
    popUp->removeFromParent();
    ASSERT_TRUE(focus->hasTargets());
    EXPECT_EQ(focusedName(), "map");
}

// The preference decides where a focus begins, not where it returns. The bar lies in front at z 5,
// yet the first focus is stage2; once UP has moved it to bar2, closing the pop-up brings back
// bar2.
TEST_F(MenuFocusTest, AFocusStartsOnThePreferredItemAndComesBackWhenAPopUpCloses) {
    Menu* bar = addMenu(scene, {{"bar1", {50, 300}}, {"bar2", {100, 300}}}, 5);
    Menu* stages = addMenu(scene, {{"stage1", {50, 100}}, {"stage2", {100, 100}}});
    static_cast<MenuItem*>(stages->getChildByName("stage2"))->setFocusPreferred(true);
    (void)bar;
    reveal();
    EXPECT_EQ(focusedName(), "stage2");
    // From (100, 100), bar2 at (100, 300) is straight above, while bar1 is 50 to the side.
    focus->command(Command::UP);
    EXPECT_EQ(focusedName(), "bar2");

    Node* popUp = Node::create();
    scene->addChild(popUp, 10);
    MenuFocus::addScope(popUp);
    addMenu(popUp, {{"ok", {240, 160}}});
    ASSERT_TRUE(focus->hasTargets());
    EXPECT_EQ(focusedName(), "ok");
    popUp->removeFromParent();
    ASSERT_TRUE(focus->hasTargets());
    EXPECT_EQ(focusedName(), "bar2");
}

TEST_F(MenuFocusTest, APressActivatesOnReleaseWhenItemAndMenuStillTakeIt) {
    Menu* menu = addMenu(scene, {{"play", {100, 100}}});
    auto* play = static_cast<MenuItem*>(menu->getChildByName("play"));
    // No reveal() is needed: a press acts on the focus even as the first command.
    ASSERT_TRUE(focus->command(Command::PRESS_DOWN));
    EXPECT_TRUE(play->isSelected());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(focus->command(Command::PRESS_UP));
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"play"}));

    // Disabled between down and up (a second press during a fade): no call.
    focus->command(Command::PRESS_DOWN);
    menu->setEnabled(false);
    focus->command(Command::PRESS_UP);
    // The single entry is from the first press. The release still unselects the item, so it does
    // not stay drawn as pressed.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(play->isSelected());
    menu->setEnabled(true);

    // A finger on the menu has it: the key presses nothing.
    down(Vec2(100, 100));
    EXPECT_FALSE(focus->command(Command::PRESS_DOWN));
    up(Vec2(100, 100));
    // The second "play" comes from the finger's release; the refused key press adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"play", "play"}));
}

TEST_F(MenuFocusTest, BackRunsTheScopesHandlerElseTheBackItem) {
    Menu* behind = addMenu(scene, {{"behind", {100, 100}}});
    static_cast<MenuItem*>(behind->getChildByName("behind"))->setBackItem(true);
    Node* popUp = Node::create();
    scene->addChild(popUp, 10);
    bool handled = false;
    // The assignment yields true, which tells the focus that the handler took the command. The
    // flag is a local captured by reference, so the handler must not run after the test body ends.
    MenuFocus::addScope(popUp, [&handled] { return handled = true; });
    Menu* panel = addMenu(popUp, {{"yes", {200, 160}}, {"close", {300, 160}}});
    EXPECT_TRUE(focus->command(Command::BACK));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(log.empty());

    // A pop-up without a handler: its back item; never the one behind it.
    Node* second = Node::create();
    scene->addChild(second, 20);
    MenuFocus::addScope(second);
    Menu* question = addMenu(second, {{"no", {240, 100}}});
    // The second scope has neither handler nor back item yet, so the command fails, even though
    // the first pop-up has a handler and "behind" is a back item.
    EXPECT_FALSE(focus->command(Command::BACK));
    static_cast<MenuItem*>(question->getChildByName("no"))->setBackItem(true);
    EXPECT_TRUE(focus->command(Command::BACK));
    EXPECT_EQ(log, (std::vector<std::string>{"no"}));
    (void)panel;
}

// The item s5 is centred at x 850 and ends at 870. In a view 400 wide, the content has to scroll
// by at least 470 plus the margin to pass the last check.
TEST_F(MenuFocusTest, FocusScrollsItsItemIntoTheView) {
    Node* content = Node::create();
    content->setContentSize(Size(2000, 200));
    ScrollView* view = ScrollView::create(Size(400, 200), content);
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    scene->addChild(view);
    std::vector<std::pair<std::string, Vec2>> stages;
    for (int i = 0; i < 10; ++i) stages.push_back({"s" + std::to_string(i), Vec2(100.f + 150.f * i, 100.f)});
    addMenu(content, stages);
    reveal();
    for (int i = 0; i < 5; ++i) focus->command(Command::RIGHT);
    EXPECT_EQ(focusedName(), "s5");
    EXPECT_TRUE(view->isNodeVisible(focus->getFocusedItem()));
    // Takes the item's box from its menu's space to the world and then into the view's space,
    // where its right edge can be compared with the view's width at any scroll offset. The 0.01
    // allows for float rounding.
    const Rect box = view->getNodeToWorldTransform().inverse().apply(
        focus->getFocusedItem()->getParent()->getNodeToWorldTransform().apply(focus->getFocusedItem()->getBoundingBox()));
    EXPECT_LE(box.getMaxX(), 400.f - MenuFocus::kScrollMargin + 0.01f);
}

// Rows with one button each; only the rows in view exist.
class ButtonRows : public TableViewDataSource {
public:
    explicit ButtonRows(std::vector<std::string>* log) : _log(log) {}
    ssize_t numberOfCellsInTableView(TableView*) override { return 8; }
    Size cellSizeForTable(TableView*) override { return Size(200.f, 50.f); }
    // A reused cell still holds the button of the row it showed before, so the menu is emptied and
    // refilled on each call; otherwise the name and the callback would belong to the old row.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            Menu* menu = Menu::create();
            menu->setName("menu");
            cell->addChild(menu);
        }
        Menu* menu = static_cast<Menu*>(cell->getChildByName("menu"));
        menu->removeAllChildren();
        menu->addChild(makeItem(Vec2(100, 25), _log, "row" + std::to_string(idx)));
        return cell;
    }

private:
    std::vector<std::string>* _log;
};

// Rows are 50 high in a view of 150, so three fit. From row2 at the latest, a move has to bring in
// a row whose button does not exist yet.
TEST_F(MenuFocusTest, MovingPastTheLastRowInViewScrollsTheTableToTheNext) {
    ButtonRows rows(&log);
    TableView* table = TableView::create(&rows, Size(200, 150));
    // With row0 at the top, DOWN raises the index, as the loop expects. The order is set before
    // reloadData() so that the cells are laid out with it.
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    scene->addChild(table);
    table->reloadData();
    reveal();
    EXPECT_EQ(focusedName(), "row0");
    for (int i = 1; i < 8; ++i) {
        ASSERT_TRUE(focus->command(Command::DOWN)) << "at row " << i;
        EXPECT_EQ(focusedName(), "row" + std::to_string(i));
    }
    EXPECT_FALSE(focus->command(Command::DOWN));
    tapFocused();
    EXPECT_EQ(log, (std::vector<std::string>{"row7"}));
}

TEST_F(MenuFocusTest, NothingTakesFocusDuringATransitionAndTheMarkerHidesForThePointer) {
    addMenu(scene, {{"play", {100, 100}}});
    reveal();
    EXPECT_TRUE(focus->isMarkerShown());
    focus->pointerUsed();
    EXPECT_FALSE(focus->isMarkerShown());

    Scene* next = Scene::create();
    addMenu(next, {{"map", {100, 100}}});
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    EXPECT_FALSE(focus->hasTargets());  // the change is pending
    step(2);
    EXPECT_FALSE(focus->hasTargets());  // the fade runs
    // At 60 frames a second this is about one second, longer than the fade of 0.5.
    step(60);
    ASSERT_TRUE(focus->hasTargets());
    EXPECT_EQ(focusedName(), "map");
}

// A held direction: one move at once, the next after the delay, then one
// per interval; the newest hold wins; letting go stops it.
TEST_F(MenuFocusTest, AHeldDirectionRepeatsAfterADelayAtASteadyRate) {
    std::vector<std::pair<std::string, Vec2>> row;
    for (int i = 0; i < 12; ++i) row.emplace_back("r" + std::to_string(i), Vec2(30.f + 36.f * i, 100.f));
    addMenu(scene, row);
    reveal();
    ASSERT_EQ(focusedName(), "r0");
    const float frame = 1.f / 60.f;
    // Converts seconds to whole frames; adding a half rounds to the nearest, so 0.1 s gives 6
    // frames.
    auto hold = [&](float seconds) { step(static_cast<int>(seconds / frame + 0.5f)); };

    // The number identifies the hold, so that releaseDirection() can tell one key from another.
    EXPECT_TRUE(focus->holdDirection(Command::RIGHT, 7));
    EXPECT_EQ(focusedName(), "r1") << "the press itself moves";
    // Stops three frames short of the delay. The next 0.1 s ends three frames past it, leaving
    // room for one repeat.
    hold(MenuFocus::kRepeatDelay - 0.05f);
    EXPECT_EQ(focusedName(), "r1") << "no repeat before the delay";
    hold(0.1f);
    EXPECT_EQ(focusedName(), "r2");
    hold(3 * MenuFocus::kRepeatInterval);
    EXPECT_EQ(focusedName(), "r5") << "one step per interval";

    // A second key takes over; letting go of the first does not stop it.
    focus->holdDirection(Command::LEFT, 8);
    EXPECT_EQ(focusedName(), "r4");
    focus->releaseDirection(7);
    // The newer hold waits out a delay of its own: r5 to r4 on the press, then r3 after the delay.
    hold(MenuFocus::kRepeatDelay + 0.05f);
    EXPECT_EQ(focusedName(), "r3");
    focus->releaseDirection(8);
    EXPECT_FALSE(focus->isDirectionHeld());
    hold(1.f);
    EXPECT_EQ(focusedName(), "r3") << "let go, it stands";

    // A long frame is one step, not a burst; a press is never held.
    focus->holdDirection(Command::RIGHT, 9);
    // The press moves r3 to r4; the single frame of 2 s then adds one repeat, to r5.
    Director::getInstance()->mainLoop(2.f);
    EXPECT_EQ(focusedName(), "r5");
    focus->releaseDirection(9);
    // PRESS_DOWN still goes through as a plain command, so the PRESS_UP below completes it and
    // logs "r5".
    focus->holdDirection(Command::PRESS_DOWN, 10);
    EXPECT_FALSE(focus->isDirectionHeld());
    focus->command(Command::PRESS_UP);
    EXPECT_EQ(log, (std::vector<std::string>{"r5"}));
}

} // namespace
