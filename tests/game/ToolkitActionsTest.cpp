/*
 * Runs the toolkit's action, animation and menu helpers on real engine nodes. The action cases
 * advance the scene in frames, because both the popup and a finished action are cleared away by
 * the frame step and not by the helper call. The animation case fills the shared sprite frame
 * cache and empties it again at the end.
 */
#include "toolkit/ActionHelper.h"
#include "toolkit/AnimateCreator.h"
#include "toolkit/MenuHelper.h"

#include "engine/2d/Animation.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionMove.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/EngineFixture.h"

using namespace qe;
using qbtest::EngineTest;

TEST_F(EngineTest, PopUpClosesInAQuarterSecondAndItsRootLeaves) {
    Scene* scene = runScene();
    Node* root = Node::create();
    Node* panel = Node::create();
    root->addChild(panel);
    scene->addChild(root);
    ActionHelper::actionHideForPopUp(root, panel);
    ActionHelper::actionHideForPopUp(nullptr, panel);  // harmless
    // The two checks enclose the quarter second: after 14 frames the popup must still be there,
    // after 16 it must be gone.
    step(14, 1.f / 60.f);  // 0.233 s
    EXPECT_EQ(root->getParent(), scene);
    step(2, 1.f / 60.f);  // 0.267 s
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, StepActionForNodeFinishesTheTaggedAction) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    Action* move = MoveTo::create(3.f, Vec2(30, 0));
    move->setTag(5);
    n->runAction(move);
    ActionHelper::stepActionForNode(n, 4);  // no such tag
    EXPECT_EQ(n->getPosition(), Vec2::ZERO);
    // Carries the three-second move to its end at once, without a frame passing.
    ActionHelper::stepActionForNode(n, 5);
    EXPECT_EQ(n->getPosition(), Vec2(30, 0));
    // The action is complete but still listed until the next frame clears it.
    step(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, AnimateCreatorCollectsNumberedFramesUpOrDownSkippingMissingOnes) {
    Image image;
    ASSERT_TRUE(image.initWithRawData(std::vector<uint8_t>(8 * 2 * 4, 255), 8, 2));
    Texture2D* texture = Texture2D::createWithImage(&image);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Number 3 is left out, so the range 1 to 4 has a gap and gives three frames.
    for (int i : {1, 2, 4})
        cache->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(i * 1.f, 0, 1, 2)), "t/f_" + std::to_string(i) + ".png");
    Animation* up = AnimateCreator::createAnimation("t/f_%d.png", 1, 4, 0.1f);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getFrames().size(), 3u);
    EXPECT_FALSE(up->getRestoreOriginalFrame());
    // A start above the end counts downwards, so frame 4 comes first.
    Animation* down = AnimateCreator::createAnimation("t/f_%d.png", 4, 1, 0.1f);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->getFrames().at(0)->getSpriteFrame(), cache->getSpriteFrameByName("t/f_4.png"));
    // When no frame matches, the result is null and not an empty animation, so callers have to
    // check it.
    EXPECT_EQ(AnimateCreator::createAnimate("t/none_%d.png", 1, 3, 0.1f), nullptr);
    EXPECT_NE(AnimateCreator::createAnimate({"t/f_2.png", "t/f_1.png"}, 0.1f), nullptr);
    // The cache is shared by the whole process, so these names would otherwise remain for later
    // cases.
    for (int i : {1, 2, 4}) cache->removeSpriteFrameByName("t/f_" + std::to_string(i) + ".png");
}

TEST_F(EngineTest, MenuHelperSwitchesTheWholeMenuOfTheSender) {
    MenuItem* item = MenuItem::create();
    Menu* menu = Menu::create(item, nullptr);
    // Only the item is passed in; the helper finds the menu that holds it and switches that.
    MenuHelper::setMenuEnabledForRef(item, false);
    EXPECT_FALSE(menu->isEnabled());
    MenuHelper::setMenuEnabledForRef(item, true);
    EXPECT_TRUE(menu->isEnabled());
    MenuHelper::setMenuEnabledForRef(menu, false);  // not an item: ignored
    EXPECT_TRUE(menu->isEnabled());
}
