/*
 * Checks the gem counter label and the action that counts its text from one number to another.
 * Some tests run the action directly; the others change the gem count in UserData, whose event the
 * label hears after registering, and then read the number shown. Stepping single frames exposes
 * the values in between, and longer waits let a count finish.
 */
#include "tests/widgets/RealAssetsFixture.h"

#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "toolkit/LabelNumberAction.h"
#include "toolkit/UiMetrics.h"
#include "toolkit/UserDiamondLabel.h"

#include <cstdlib>

namespace {

using qbtest::RealAssetsTest;

class CounterTest : public RealAssetsTest {
protected:
    void SetUp() override {
        RealAssetsTest::SetUp();
        label = UserDiamondLabel::createWithBMFont("images/font_number_5.fnt", "0", qe::TextHAlignment::RIGHT, 0.f,
                                                   UiMetrics::imageOffsetOf("images/font_number_5.png"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // label without checking it.
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
    }
    // Works only while the text begins with the number; std::atoi gives 0 for text such as "x007".
    int shown() const { return std::atoi(label->getString().c_str()); }

    UserDiamondLabel* label = nullptr;
};

struct Count {
    int from, to;
};

TEST_F(CounterTest, CountsInWholeStepsTowardTheEndAndEndsOnIt) {
    // Covers counting up, counting down and a count with nothing to do. At 60 frames a second the
    // 0.5 s take 30 frames, so the 40 below run past the end.
    for (Count c : {Count{100, 250}, Count{250, 100}, Count{40, 40}}) {
        label->runAction(LabelNumberAction<int>::create(0.5f, c.from, c.to, "", "", 1));
        EXPECT_EQ(shown(), c.from) << c.from << " -> " << c.to << ": the start value at once";
        int previous = c.from;
        for (int frame = 0; frame < 40; ++frame) {
            step(1);
            const int now = shown();
            EXPECT_GE(now, std::min(c.from, c.to));
            EXPECT_LE(now, std::max(c.from, c.to));
            EXPECT_LE(std::abs(now - c.to), std::abs(previous - c.to)) << "never moves away from the end";
            previous = now;
        }
        EXPECT_EQ(shown(), c.to) << c.from << " -> " << c.to;
        // The finished action must be gone, or it would still be writing to the label when the
        // next case starts.
        EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(CounterTest, TextHasTheDigitsPrefixAndSuffixAndCopiesDropTheFormatter) {
    // In printf the precision of an integer is its least number of digits, so 7 becomes 007.
    EXPECT_EQ(diff::DataType::getValueSignal<int>(0, 3), "%.03d");
    auto* count = LabelNumberAction<int>::create(0.2f, 0, 7, "x", " gems", 3);
    EXPECT_EQ(count->textFor(7, label), "x007 gems");
    count->formatter = [](int v, qe::Node*) { return "<" + std::to_string(v) + ">"; };
    // The formatter replaces the digits only; prefix and suffix are still put around its result.
    EXPECT_EQ(count->textFor(7, label), "x<7> gems");
    auto* copy = count->clone();
    EXPECT_EQ(copy->textFor(7, label), "x007 gems");
    EXPECT_EQ(copy->getDuration(), 0.2f);

    qe::Node* notALabel = qe::Node::create();
    scene->addChild(notALabel);
    notALabel->runAction(copy);
    step(20);  // nothing to show it on, nothing breaks
}

TEST_F(CounterTest, TwoQuickGemChangesFinishTheFirstCountAndCountOnFromTheSecondOld) {
    label->registerUserDataChangedDiamond();
    int callbacks = 0;
    label->setOnChangedStringCallBack([&](qe::Node* n) {
        EXPECT_EQ(n, label);
        ++callbacks;
    });
    UserData* user = UserData::getInstance();
    // The range checks below rely on this start value.
    ASSERT_EQ(user->getPlayerDiamonds(), 100u);
    user->setPlayerDiamond(250);
    step(3);
    EXPECT_GT(shown(), 100);
    EXPECT_LT(shown(), 250) << "still counting";
    user->setPlayerDiamond(400);
    EXPECT_EQ(shown(), 250) << "the first count landed on its end, the second starts from its old value";
    wait(0.6f);
    EXPECT_EQ(shown(), 400);
    EXPECT_GT(callbacks, 2) << "the on-changed callback runs at the start and on the steps";
}

TEST_F(CounterTest, ThreeGemChangesInOneFrameEndOnTheLast) {
    label->registerUserDataChangedDiamond();
    UserData* user = UserData::getInstance();
    user->setPlayerDiamond(250);
    user->setPlayerDiamond(400);
    user->setPlayerDiamond(50);
    // Each change lands the count before it: 100 to 250, then 250 to 400, then a count from 400 to
    // 50 that has shown only its start.
    EXPECT_EQ(shown(), 400);
    EXPECT_EQ(label->getNumberOfRunningActionsByTag(UserDiamondLabel::kCountActionTag), 1u);
    wait(0.6f);
    EXPECT_EQ(shown(), 50);
}

TEST_F(CounterTest, AChangeEventWithoutBothCountsInAMapIsIgnored) {
    label->registerUserDataChangedDiamond();
    qe::Value onlyOld(qe::ValueMap{{"d7", qe::Value(5)}});
    qe::Value notAMap(5);
    // Both keys are present here, but the map sits inside a list, so the payload itself is not a
    // map.
    qe::Value listOfTheMap(qe::ValueVector{qe::Value(qe::ValueMap{{"d7", qe::Value(5)}, {"d8", qe::Value(9)}})});
    // The cast gives the null the same type as the other entries, which a braced list in a
    // range-for needs.
    for (qe::Value* payload : {&onlyOld, &notAMap, &listOfTheMap, static_cast<qe::Value*>(nullptr)})
        scene->getEventDispatcher()->dispatchCustomEvent(UserData::EVENT_UPDATE_DIAMOND, payload);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(label->getString(), "0");
}

TEST_F(CounterTest, ALabelThatLeftTheSceneNoLongerCounts) {
    label->registerUserDataChangedDiamond();
    // Keeps the label alive once its parent lets go of it, so its text can still be read; the
    // release at the end balances this.
    label->retain();
    label->removeFromParent();
    UserData::getInstance()->setPlayerDiamond(300);
    EXPECT_EQ(label->getString(), "0");
    label->release();
}

} // namespace
