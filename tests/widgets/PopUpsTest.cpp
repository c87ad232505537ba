/*
 * Opens the message box, the busy indicator and the save question over a running scene and checks
 * their layout, touch blocking, buttons and closing. Behaviour common to all three is tested once
 * per kind through a table of show functions; the rest is tested by type. A popup has to finish
 * opening before its buttons are tapped, and it counts as shown until its closing animation is
 * over, so the tests wait between these stages.
 */
#include "tests/widgets/RealAssetsFixture.h"

#include "engine/renderer/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/ConfirmClosePopUp.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/ProcessingNode.h"

namespace {

using qbtest::RealAssetsTest;
using qe::Vec2;

class PopUpTest : public RealAssetsTest {
protected:
    // Searches the scene by the base class, so it counts every kind of popup, including one that
    // is still closing.
    size_t popUpsShown() { return findAll<ModalPopUp>(scene).size(); }
};

// Opening and closing animations take 0.35 s and 0.25 s.
constexpr float kOpened = 0.4f;
// Each wait is 0.05 s longer than its animation, to allow for whole frames.
constexpr float kClosed = 0.3f;

struct PopUpKind {
    const char* name;
    // Returns the base class, so one test body can serve kinds whose show functions take different
    // arguments.
    std::function<ModalPopUp*()> show;
    friend void PrintTo(const PopUpKind& c, std::ostream* os) { *os << c.name; }
};

const PopUpKind kKinds[] = {
    {"Notification", [] { return NotificationPopup::show("Please check your Internet Connection!", ""); }},
    {"Processing", [] { return ProcessingNode::show(); }},
    {"ConfirmClose", [] { return ConfirmClosePopUp::show(nullptr, nullptr); }},
};

class EveryPopUpTest : public PopUpTest, public ::testing::WithParamInterface<PopUpKind> {};

TEST_P(EveryPopUpTest, SwallowsEveryTouchAndDimsTheScreen) {
    // The counting listener lies below the popup, so any finger it counts has passed through.
    addListenerBeneath();
    ModalPopUp* popup = GetParam().show();
    ASSERT_NE(popup, nullptr);
    wait(kOpened);
    // Two opposite corners, the centre and a point near the left edge, so touches beside the panel
    // are tried as well as those on it.
    for (Vec2 p : {Vec2(1, 1), Vec2(479, 319), Vec2(240, 160), Vec2(20, 300)}) tap(p);
    EXPECT_EQ(fingersBeneath, 0);
    EXPECT_EQ(popup->getLocalZOrder(), ModalPopUp::kZOrder);

    // The dimming covers the whole window.
    qe::LayerColor* dim = popup->getDimmingLayer();
    const qe::Rect box = dim->getBoundingBox();
    // The bounding box is given in the parent's space, so the popup converts its corners to the
    // world. The layer may reach beyond the 480 x 320 window but must not stop short of it.
    const Vec2 low = popup->convertToWorldSpace(box.origin);
    const Vec2 high = popup->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    EXPECT_LE(low.x, 0.f);
    EXPECT_LE(low.y, 0.f);
    EXPECT_GE(high.x, 480.f);
    EXPECT_GE(high.y, 320.f);
}

TEST_P(EveryPopUpTest, ShowsNothingWithoutARunningScene) {
    // Drops the running scene; show must then report null instead of building a popup with nowhere
    // to go.
    qe::Director::getInstance()->reset();
    EXPECT_EQ(GetParam().show(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PopUps, EveryPopUpTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<PopUpKind>& p) { return std::string(p.param.name); });

TEST_F(PopUpTest, AShortMessageStillGetsAPanel200PxHigh) {
    NotificationPopup* popup = NotificationPopup::show("Hi", "");
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->getContentSize().height, 100.f);  // 200 px at scale factor 2
    EXPECT_FLOAT_EQ(popup->getBoard()->getContentSize().height, 100.f);
    const float textWidth = popup->getLabel()->getContentSize().width;
    // The width follows the text, with half its width again as margin, while the height is held at
    // its minimum.
    EXPECT_FLOAT_EQ(popup->getContentSize().width, textWidth * 1.5f);
}

// Callers pass their whole message as the title with an empty text; the
// box used to come up empty.
TEST_F(PopUpTest, AnEmptyTextShowsTheTitleInstead) {
    NotificationPopup* popup = NotificationPopup::show("", "Please wait till next reward!");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLabel()->getString(), "Please wait till next reward!");
    // The title stands in only for an empty text; when both are given the text wins.
    EXPECT_EQ(NotificationPopup::show("Saved", "ignored")->getLabel()->getString(), "Saved");
}

TEST_F(PopUpTest, TheCloseButtonClosesTheMessageBox) {
    NotificationPopup* popup = NotificationPopup::show("Gems arrived", "");
    ASSERT_NE(popup, nullptr);
    wait(kOpened);
    // Worked out once while the box is at full size, so the second tap lands on the same spot
    // although the box has begun to close.
    const Vec2 close = centreOf(popup->getCloseButton());
    tap(close);
    tap(close);  // the menu is off once closing
    wait(kClosed);
    EXPECT_EQ(popUpsShown(), 0u);
}

TEST_F(PopUpTest, OneBusyIndicatorPerSceneClosedByRequest) {
    ProcessingNode::close();  // none open: nothing happens
    ProcessingNode* busy = ProcessingNode::show();
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->getName(), "ProcessingNode");
    EXPECT_EQ(ProcessingNode::show(), nullptr) << "a second one is refused";
    wait(1.f);
    EXPECT_NE(busy->getSpinner()->getRotation(), 0.f) << "the wheel turns";
    ProcessingNode::close();
    ProcessingNode::close();  // a second request while closing changes nothing
    wait(kClosed);
    EXPECT_EQ(popUpsShown(), 0u);
    EXPECT_NE(ProcessingNode::show(), nullptr) << "a new one may open once it is gone";
}

TEST_F(PopUpTest, ABusyIndicatorLeftOpenClosesItselfAfter30Seconds) {
    ASSERT_NE(ProcessingNode::show(), nullptr);
    wait(29.5f);
    EXPECT_EQ(popUpsShown(), 1u);
    // This reaches 30.3 s in all: the limit at 30 s plus the 0.25 s closing animation, with a
    // little to spare.
    wait(0.5f + kClosed);
    EXPECT_EQ(popUpsShown(), 0u);
}

struct Answer {
    const char* name;
    bool save;
    friend void PrintTo(const Answer& c, std::ostream* os) { *os << c.name; }
};

class ConfirmCloseTest : public PopUpTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ConfirmCloseTest, EachButtonRunsItsOwnCallbackOnceAndCloses) {
    int saved = 0, discarded = 0;
    // The callbacks write to locals by reference; the popup is gone before the test returns, so
    // they cannot run after those are destroyed.
    ConfirmClosePopUp* popup = ConfirmClosePopUp::show([&] { ++saved; }, [&] { ++discarded; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLabel()->getString(), "Settings not saved yet. Save and exit?");
    wait(kOpened);
    const Vec2 button = centreOf(GetParam().save ? popup->getSaveButton() : popup->getDontSaveButton());
    tap(button);
    // The second tap comes while the popup is closing and must not run the callback again.
    tap(button);
    EXPECT_EQ(saved, GetParam().save ? 1 : 0);
    EXPECT_EQ(discarded, GetParam().save ? 0 : 1);
    wait(kClosed);
    EXPECT_EQ(popUpsShown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmCloseTest, ::testing::Values(Answer{"Save", true}, Answer{"DontSave", false}),
                         [](const ::testing::TestParamInfo<Answer>& p) { return std::string(p.param.name); });

// The question used to open and close about its lower-left corner, so the
// panel swept in from the side instead of growing in place.
TEST_F(PopUpTest, TheSaveQuestionOpensAndClosesAboutItsCentre) {
    ConfirmClosePopUp* popup = ConfirmClosePopUp::show(nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    // At 60 frames a second, 20 frames last 0.33 s, so each check falls within the 0.35 s opening,
    // while the board's scale is still changing.
    for (int frame = 0; frame < 20; ++frame) {
        step(1);
        const Vec2 centre = centreOf(popup->getBoard());
        EXPECT_NEAR(centre.x, 240.f, 0.01f) << "frame " << frame;
        EXPECT_NEAR(centre.y, 160.f, 0.01f) << "frame " << frame;
    }
    // Both buttons on the board, side by side.
    const qe::Rect board = popup->getBoard()->getBoundingBox();
    EXPECT_LT(popup->getDontSaveButton()->getPositionX(), popup->getSaveButton()->getPositionX());
    for (qe::Node* b : {static_cast<qe::Node*>(popup->getSaveButton()), static_cast<qe::Node*>(popup->getDontSaveButton())}) {
        EXPECT_GE(b->getBoundingBox().getMinX(), board.getMinX());
        EXPECT_LE(b->getBoundingBox().getMaxX(), board.getMaxX());
    }
}

TEST_F(PopUpTest, ScreenshotOfTheMessageBoxAndTheQuestion) {
    NotificationPopup::show("Please wait till next reward!", "");
    wait(kOpened);
    qe::Director::getInstance()->mainLoop(1.f / 60.f);
    // Only the writing of the picture is checked, not its contents; the images are there to be
    // looked at.
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "notification.png").string()));
    // Starts over with an empty scene so the message box is not in the second picture. The
    // fixture's scene pointer has to be fetched again, as it refers to the scene that was dropped.
    qe::Director::getInstance()->reset();
    runScene();
    scene = qe::Director::getInstance()->getRunningScene();
    ConfirmClosePopUp::show(nullptr, nullptr);
    wait(kOpened);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "confirm.png").string()));
}

} // namespace
