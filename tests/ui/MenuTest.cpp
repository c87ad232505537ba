/*
 * Sends touches to menus and checks which item reacts, which hooks and callbacks run, and in what
 * order. A recording item writes its hooks to the fixture's log, where a full tap reads selected,
 * unselected, activate, callback; tests compare that list or count its four entries. Other tests
 * use plain items whose callbacks collect names, indices or a call count. Most touches land on a
 * few shared points chosen around one 40 x 20 item. Toggles, image items, scaling and vertical
 * alignment are covered towards the end.
 */
#include "engine/ui/Menu.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qe;

namespace {

using Log = std::vector<std::string>;

// An item that writes every hook the menu calls into a log.
class RecordingItem : public MenuItem {
public:
    // The hooks write through _log without a check, so it is set before anything else happens to
    // the item. The callback captures the same pointer separately.
    static RecordingItem* create(Log* log, const Size& size) {
        auto* item = new RecordingItem();
        item->_log = log;
        bool ok = item->initWithCallback([log](Ref*) { log->push_back("callback"); });
        if (ok) item->setContentSize(size);
        return createWith(item, ok);
    }
    void selected() override {
        MenuItem::selected();
        _log->push_back("selected");
    }
    void unselected() override {
        MenuItem::unselected();
        _log->push_back("unselected");
    }
    // Logs before calling the base, which runs the callback; the other way round, "callback" would
    // come before "activate".
    void activate() override {
        _log->push_back("activate");
        MenuItem::activate();
    }

private:
    Log* _log = nullptr;
};

const Vec2 kOnItem(100.f, 100.f);   // the item spans 80..120 x 90..110
// Inside the item at full size, but outside it at half scale, where the box is 90..110 x 95..105.
const Vec2 kOnItemEdge(118.f, 92.f);
const Vec2 kOffItem(200.f, 200.f);

class MenuTest : public qbtest::WidgetTest {
protected:
    // One recording item of 40 x 20 at (100, 100) in a menu at the origin.
    RecordingItem* addItemMenu() {
        RecordingItem* item = RecordingItem::create(&log, Size(40.f, 20.f));
        item->setPosition(kOnItem);
        // The field follows the newest menu only, so a test that loops has to remove the old menu
        // before calling this again.
        menu = Menu::create(item, nullptr);
        scene->addChild(menu);
        return item;
    }

    Log log;
    Menu* menu = nullptr;
};

struct Gesture {
    enum Phase { DOWN, MOVE, UP, CANCEL } phase;
    Vec2 at;
};

// `expected` is the whole log of the gesture, so an extra, missing or repeated hook fails the
// case.
struct HookCase {
    const char* name;
    std::vector<Gesture> gestures;
    bool itemEnabled;
    Log expected;
};

// An item follows only a finger that landed on it. Sliding off unselects and sliding back selects
// again, so that case logs the pair twice but activates once. Moving to the edge point stays
// inside the item and adds no hook.
TEST_F(MenuTest, TouchesDriveTheItemHooksInOrder) {
    const HookCase cases[] = {
        {"tap", {{Gesture::DOWN, kOnItem}, {Gesture::UP, kOnItem}}, true,
         {"selected", "unselected", "activate", "callback"}},
        {"release elsewhere on the item",
         {{Gesture::DOWN, kOnItem}, {Gesture::MOVE, kOnItemEdge}, {Gesture::UP, kOnItemEdge}}, true,
         {"selected", "unselected", "activate", "callback"}},
        {"release off the item", {{Gesture::DOWN, kOnItem}, {Gesture::MOVE, kOffItem}, {Gesture::UP, kOffItem}}, true,
         {"selected", "unselected"}},
        {"slide off and back",
         {{Gesture::DOWN, kOnItem}, {Gesture::MOVE, kOffItem}, {Gesture::MOVE, kOnItem}, {Gesture::UP, kOnItem}},
         true, {"selected", "unselected", "selected", "unselected", "activate", "callback"}},
        {"cancelled", {{Gesture::DOWN, kOnItem}, {Gesture::CANCEL, kOnItem}}, true, {"selected", "unselected"}},
        {"landing off the item", {{Gesture::DOWN, kOffItem}, {Gesture::MOVE, kOnItem}, {Gesture::UP, kOnItem}}, true,
         {}},
        {"disabled item", {{Gesture::DOWN, kOnItem}, {Gesture::UP, kOnItem}}, false, {}},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one log and one scene, so the log is cleared here and the menu removed
        // at the end; a leftover menu could take the next case's touches.
        log.clear();
        addItemMenu()->setEnabled(c.itemEnabled);
        for (const Gesture& g : c.gestures) {
            switch (g.phase) {
            case Gesture::DOWN: down(g.at); break;
            case Gesture::MOVE: move(g.at); break;
            case Gesture::UP: up(g.at); break;
            case Gesture::CANCEL: cancel(g.at); break;
            }
        }
        EXPECT_EQ(log, c.expected);
        menu->removeFromParent();
    }
}

// The listener beneath counts the fingers the menu lets through: those off the item, on an
// invisible item, or on a disabled menu.
TEST_F(MenuTest, ClaimedFingersAreSwallowedOthersPassBelow) {
    addListenerBeneath();
    RecordingItem* item = addItemMenu();
    tap(kOnItem);
    EXPECT_EQ(fingersBeneath, 0);
    tap(kOffItem);
    EXPECT_EQ(fingersBeneath, 1);
    item->setVisible(false);
    tap(kOnItem);
    EXPECT_EQ(fingersBeneath, 2);
    item->setVisible(true);
    menu->setEnabled(false);
    tap(kOnItem);
    EXPECT_EQ(fingersBeneath, 3);
    EXPECT_EQ(log.size(), 4u);  // only the first tap reached the item
}

TEST_F(MenuTest, OverlappingMenusFrontMostFirst) {
    struct Case {
        const char* name;
        bool frontItemEnabled, frontMenuEnabled;
        int frontZOrder;  // the back menu is at 0 and added first
        const char* expected;
    };
    const Case cases[] = {
        {"front menu on top", true, true, 0, "front"},
        {"front item disabled", false, true, 0, "back"},
        {"front menu disabled", true, false, 0, "back"},
        {"front menu drawn below", true, true, -1, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Callbacks append to the string, so if both menus reacted it would hold two names and
        // match neither expectation.
        std::string heard;
        // The lambda keeps the pointer to the name, not a copy of the text, which works because
        // the names are string literals.
        auto makeMenu = [&heard](const char* name) {
            MenuItem* item = MenuItem::create([&heard, name](Ref*) { heard += name; });
            item->setContentSize(Size(40.f, 20.f));
            item->setPosition(kOnItem);
            return Menu::create(item, nullptr);
        };
        Menu* back = makeMenu("back");
        Menu* front = makeMenu("front");
        scene->addChild(back, 0);
        // At equal z the menu added later lies in front; at -1 it goes behind although it was
        // added last.
        scene->addChild(front, c.frontZOrder);
        static_cast<MenuItem*>(front->getChildren().at(0))->setEnabled(c.frontItemEnabled);
        front->setEnabled(c.frontMenuEnabled);
        tap(kOnItem);
        EXPECT_EQ(heard, c.expected);
        back->removeFromParent();
        front->removeFromParent();
    }
}

TEST_F(MenuTest, FrontMostItemOfOneMenuWins) {
    std::string heard;
    MenuItem* lower = MenuItem::create([&heard](Ref*) { heard += "lower"; });
    MenuItem* upper = MenuItem::create([&heard](Ref*) { heard += "upper"; });
    for (MenuItem* item : {lower, upper}) {
        item->setContentSize(Size(40.f, 20.f));
        item->setPosition(kOnItem);
    }
    Menu* m = Menu::create();
    // The upper item is added first, so that z order, not the order of adding, has to decide.
    m->addChild(upper, 1);
    m->addChild(lower, 0);
    scene->addChild(m);
    tap(kOnItem);
    EXPECT_EQ(heard, "upper");
}

TEST_F(MenuTest, CallbackThatDisablesAndRemovesItsMenuEndsTheTap) {
    int calls = 0;
    // Runs while the menu is still handling the release, so the menu has to survive being disabled
    // and taken out of the scene by its own item. The second tap and the extra frame must then
    // find nothing left to call.
    MenuItem* item = MenuItem::create([&calls](Ref* sender) {
        ++calls;
        auto* m = static_cast<Menu*>(static_cast<Node*>(sender)->getParent());
        m->setEnabled(false);
        m->removeFromParent();
    });
    item->setContentSize(Size(40.f, 20.f));
    item->setPosition(kOnItem);
    scene->addChild(Menu::create(item, nullptr));
    tap(kOnItem);
    tap(kOnItem);
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The first finger owns the press. The second one lands and lifts on the same item without adding
// a hook, and the item activates once, when finger 0 lifts.
TEST_F(MenuTest, SecondFingerDoesNotStealThePress) {
    RecordingItem* item = addItemMenu();
    down(kOnItem, 0);
    down(kOnItemEdge, 1);
    up(kOnItemEdge, 1);
    up(kOnItem, 0);
    EXPECT_EQ(log, (Log{"selected", "unselected", "activate", "callback"}));
    EXPECT_FALSE(item->isSelected());
}

// The index starts at 0 and moves on before the callback reads it. Four taps on three sub-items
// therefore give 1, 2, 0, 1, wrapping after the last.
TEST_F(MenuTest, ToggleStepsToTheNextItemBeforeItsCallback) {
    std::vector<unsigned> seen;
    MenuItem* subItems[3];
    // Looping by reference stores the new pointers in the array itself.
    for (MenuItem*& sub : subItems) {
        sub = MenuItem::create();
        sub->setContentSize(Size(40.f, 20.f));
    }
    // The different size makes it visible that the toggle takes its size from the sub-item it
    // shows.
    subItems[1]->setContentSize(Size(30.f, 30.f));
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        subItems[0], subItems[1], subItems[2], nullptr);
    ASSERT_EQ(toggle->getSubItems().size(), 3u);
    toggle->setPosition(kOnItem);
    scene->addChild(Menu::create(toggle, nullptr));

    down(kOnItem);
    EXPECT_TRUE(subItems[0]->isSelected());  // the press reaches the shown sub-item
    up(kOnItem);
    for (int i = 0; i < 3; ++i) tap(kOnItem);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    // Only the selected sub-item is shown, and the toggle takes its size.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(toggle->getChildren().at(0), subItems[1]);
    EXPECT_EQ(toggle->getContentSize(), Size(30.f, 30.f));

    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setEnabled(false);
    // Sub-item 2 is not shown at this point, so the enabled state has to reach the hidden ones
    // too.
    EXPECT_FALSE(subItems[2]->isEnabled());
    tap(kOnItem);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    auto image = [](float w) {
        Node* n = Node::create();
        n->setContentSize(Size(w, 20.f));
        return n;
    };
    Node* normal = image(40.f);
    Node* selected = image(44.f);
    Node* disabled = image(36.f);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    // The three images differ in width, so this shows that the item takes its size from the normal
    // one.
    EXPECT_EQ(item->getContentSize(), Size(40.f, 20.f));
    item->setPosition(kOnItem);
    scene->addChild(Menu::create(item, nullptr));

    // Joins the names of all images on show, so two at once would give "normalselected" and fail.
    auto shown = [&] {
        std::string s;
        // An image counts only as a visible child of the item, so the test accepts hiding by
        // removal as well as by visibility.
        auto showing = [&](Node* n) { return n->getParent() == item && n->isVisible(); };
        if (showing(normal)) s += "normal";
        if (showing(selected)) s += "selected";
        if (showing(disabled)) s += "disabled";
        return s;
    };
    EXPECT_EQ(shown(), "normal");
    down(kOnItem);
    EXPECT_EQ(shown(), "selected");
    up(kOnItem);
    EXPECT_EQ(shown(), "normal");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");
    item->setDisabledImage(nullptr);
    EXPECT_EQ(shown(), "normal");
    // The normal image is required: without it no item is created, even when a selected image is
    // given.
    EXPECT_EQ(MenuItemSprite::create(nullptr, selected), nullptr);
}

TEST_F(MenuTest, ItemsHitByTheirScaledBox) {
    RecordingItem* item = addItemMenu();
    item->setScale(2.f);  // now 60..140 x 80..120
    // This point lies outside the unscaled box of 80..120 x 90..110, so only the scaled one can
    // catch the tap.
    tap(Vec2(135.f, 115.f));
    EXPECT_EQ(log.size(), 4u);
    item->setScale(0.5f);  // now 90..110 x 95..105
    log.clear();
    tap(kOnItemEdge);
    EXPECT_TRUE(log.empty());
}

// Heights 10, 20 and 30 plus two gaps of 5 make 70, so the stack runs from 35 down to -35. The
// first item takes 25..35, the second 0..20 and the third -35..-5, in the order they were added.
TEST_F(MenuTest, AlignVerticallyStacksItemsCentredOnTheOrigin) {
    Menu* m = Menu::create();
    for (float h : {10.f, 20.f, 30.f}) {
        MenuItem* item = MenuItem::create();
        item->setContentSize(Size(50.f, h));
        m->addChild(item);
    }
    m->alignItemsVerticallyWithPadding(5.f);  // 70 points in all
    const auto& items = m->getChildren();
    EXPECT_FLOAT_EQ(items.at(0)->getBoundingBox().getMaxY(), 35.f);
    EXPECT_FLOAT_EQ(items.at(1)->getBoundingBox().getMaxY(), items.at(0)->getBoundingBox().getMinY() - 5.f);
    EXPECT_FLOAT_EQ(items.at(2)->getBoundingBox().getMinY(), -35.f);
    EXPECT_FLOAT_EQ(items.at(2)->getPositionX(), 0.f);
}

} // namespace
