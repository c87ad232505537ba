/*
 * Presses toolkit buttons and switches with simulated touches and checks their scale, tint, state
 * and callbacks. Each touched item sits in its own menu at the middle of the screen, so the tests
 * can aim at one fixed point. The check box and the slide switch run through the same
 * parameterised test, which reaches them through a small table of functions. Waits let the press
 * and slide animations finish before resting values are read.
 */
#include "tests/widgets/RealAssetsFixture.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/Menu.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemCheckBox.h"
#include "toolkit/MenuItemSlideNode.h"
#include "toolkit/MenuItemSpriteFrame.h"

#include <algorithm>

namespace {

using qbtest::RealAssetsTest;
using qe::Vec2;

const char* const kButton = "images/btn/btn_cancel.png";

class ButtonTest : public RealAssetsTest {
protected:
    // The item in a menu of its own in the middle of the screen.
    template <typename Item>
    Item* place(Item* item) {
        // The menu is moved to the origin so that the item's position is also its screen position,
        // the (240, 160) that the tests press. Being a template, this hands back the concrete type
        // and callers keep its own getters.
        EXPECT_NE(item, nullptr);
        auto* menu = qe::Menu::create(item, nullptr);
        menu->setPosition(0.f, 0.f);
        item->setPosition(240.f, 160.f);
        scene->addChild(menu);
        return item;
    }
    int taps = 0;
};

TEST_F(ButtonTest, PressGrowsAndTintsThenTheTapRestoresBeforeTheCallback) {
    float scaleInCallback = 0.f;
    MenuItemSpriteFrame* button = place(MenuItemSpriteFrame::create(kButton, [&](qe::Ref* sender) {
        ++taps;
        // Read inside the callback, because a check after up() could not tell whether the size was
        // restored before or after the call.
        scaleInCallback = static_cast<qe::Node*>(sender)->getScale();
    }));
    down(Vec2(240, 160));
    wait(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    EXPECT_EQ(button->getColor(), qe::Color3B::GRAY);
    up(Vec2(240, 160));
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(scaleInCallback, 1.f);
    EXPECT_EQ(button->getColor(), qe::Color3B::WHITE);
}

// Each press restarted while the grow or shrink runs must grow from the
// resting size, not from the size the last press left.
TEST_F(ButtonTest, PressedRepeatedlyNeverGrowsStepByStep) {
    MenuItemSpriteFrame* button = place(MenuItemSpriteFrame::create(kButton, [&](qe::Ref*) { ++taps; }));
    button->setScale(0.8f);
    float largest = 0.f;
    for (int press = 0; press < 8; ++press) {
        down(Vec2(240, 160));
        // Too short for the grow to finish, so the next move interrupts it; the later steps
        // likewise interrupt the shrink.
        step(4);  // part-way through the grow
        largest = std::max(largest, button->getScale());
        move(Vec2(400, 300));  // off the button: shrinking
        step(2);
        move(Vec2(240, 160));  // back on while it shrinks
        step(3);
        largest = std::max(largest, button->getScale());
        up(Vec2(240, 160));
        step(1);
    }
    // The bound is one growth from the resting size, 0.88. Growth that built on the last size
    // would reach 0.968 on the second round.
    EXPECT_LE(largest, 0.8f * 1.1f + 1e-4f);
    // A finger that slides off and comes back before lifting still counts as a tap.
    EXPECT_EQ(taps, 8);
    wait(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
    EXPECT_EQ(button->getColor(), qe::Color3B::WHITE);
}

TEST_F(ButtonTest, SelectedActionAppliesToPressEffectButtonsOnly) {
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(kButton, kButton, nullptr, 1.f, qe::Color3B::WHITE);
    ASSERT_NE(button, nullptr);
    qe::MenuItem* plain = qe::MenuItem::create();
    // The list holds a plain item and a null on purpose: both must be passed over while the button
    // takes the new ratio and colour.
    MenuHelper::applySelectedAction({button, plain, nullptr}, 1.3f, qe::Color3B::RED);
    EXPECT_FLOAT_EQ(button->getSelectedScaleRatio(), 1.3f);
    EXPECT_EQ(button->getSelectedColor(), qe::Color3B::RED);
    EXPECT_EQ(MenuItemSpriteFrame::create("no/such/frame.png", nullptr), nullptr);
}

// Check box and slide switch share the switching contract.
struct SwitchCase {
    const char* name;
    std::function<qe::MenuItem*(const qe::MenuItem::Callback&)> make;
    std::function<bool(qe::MenuItem*)> isOn;
    std::function<bool(qe::MenuItem*)> shownOn;  // what the picture says
    // GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of
    // the struct.
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

const SwitchCase kSwitches[] = {
    {"CheckBox",
     [](const qe::MenuItem::Callback& cb) {
         return MenuItemCheckBox::create("images/control/ui_setting_bar_bg.png", "images/btn/btn_cancel.png", cb);
     },
     [](qe::MenuItem* i) { return static_cast<MenuItemCheckBox*>(i)->isChecked(); },
     [](qe::MenuItem* i) { return static_cast<MenuItemCheckBox*>(i)->getCheckMark()->isVisible(); }},
    {"SlideNode",
     [](const qe::MenuItem::Callback& cb) {
         return MenuItemSlideNode::create("images/control/ui_setting_bar_bg.png", "images/btn/btn_sound.png",
                                          "images/btn/btn_nosound.png", cb);
     },
     [](qe::MenuItem* i) { return static_cast<MenuItemSlideNode*>(i)->isOn(); },
     [](qe::MenuItem* i) {
         auto* s = static_cast<MenuItemSlideNode*>(i);
         // The thumb's side is the picture: right of the middle means on. While the thumb slides
         // this can lag behind the flag, so the test waits before asking.
         return s->getThumb()->getPositionX() > s->getContentSize().width * 0.5f;
     }},
};

// ButtonTest already derives from the GoogleTest base class, so only the parameter interface is
// added here.
class SwitchTest : public ButtonTest, public ::testing::WithParamInterface<SwitchCase> {};

// A finger that slid off used to flip the flag without a callback or a
// change of the picture, so the next tap seemed to do nothing.
TEST_P(SwitchTest, SlidingOffLeavesTheFlagAndATapFlipsIt) {
    const SwitchCase& c = GetParam();
    qe::MenuItem* item = place(c.make([&](qe::Ref*) { ++taps; }));
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(c.isOn(item));

    down(Vec2(240, 160));
    // The finger leaves the item and lifts far away, which must change neither flag nor picture
    // and make no call.
    move(Vec2(470, 310));
    up(Vec2(470, 310));
    wait(0.2f);
    EXPECT_FALSE(c.isOn(item));
    EXPECT_FALSE(c.shownOn(item));
    EXPECT_EQ(taps, 0);

    // Three taps in a row show that the state alternates, and that the slide-off before them left
    // nothing behind to swallow the first.
    for (bool expected : {true, false, true}) {
        tap(Vec2(240, 160));
        wait(0.2f);
        EXPECT_EQ(c.isOn(item), expected);
        EXPECT_EQ(c.shownOn(item), expected);
    }
    EXPECT_EQ(taps, 3);
}

// The name function puts CheckBox or SlideNode in the test name instead of an index; such names
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, SettingASwitchCallsBackAndShowsIt) {
    MenuItemSlideNode* slide = place(MenuItemSlideNode::create(
        "images/control/ui_setting_bar_bg.png", "images/btn/btn_sound.png", "images/btn/btn_nosound.png",
        [&](qe::Ref*) { ++taps; }));
    slide->setOn(true);
    wait(0.2f);
    // Taken after the slide has ended, since a position read on the way would be a poor mark to
    // compare the other side with.
    const float right = slide->getThumb()->getPositionX();
    slide->setOffOnLeft(false);  // "on" now lives on the left
    wait(0.2f);
    EXPECT_LT(slide->getThumb()->getPositionX(), right);
    EXPECT_EQ(taps, 1) << "changing the side moves the thumb without a callback";

    MenuItemCheckBox* box = MenuItemCheckBox::create("images/control/ui_setting_bar_bg.png", kButton,
                                                     [&](qe::Ref*) { ++taps; });
    box->setIsChecked(true);
    // No wait is needed here: the mark is shown or hidden at once, unlike the sliding thumb.
    EXPECT_TRUE(box->getCheckMark()->isVisible());
    // One call from setOn and one from setIsChecked; both setters call back just as a tap does.
    EXPECT_EQ(taps, 2);
}

} // namespace
