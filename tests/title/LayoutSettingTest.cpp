#include "tests/title/TitleTestSupport.h"

#include "actors/TouchSprite.h"
#include "data/ControlButtonLayout.h"
#include "data/UserData.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Slider.h"
#include "level/LevelData.h"
#include "toolkit/ConfirmClosePopUp.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/HUDNode.h"
#include "ui/LayoutSettingLayer.h"
#include "ui/OpacityAndScaleSettingSlideNode.h"

#include <cmath>
#include <limits>

using namespace titletest;
using qe::Vec2;

namespace {

constexpr int kJump = 2;
constexpr float kQuestionOpensSeconds = 0.4f;
constexpr float kQuestionClosesSeconds = 0.3f;
const HUDNode::Button kHudButtons[] = {HUDNode::BUTTON_LEFT, HUDNode::BUTTON_RIGHT, HUDNode::BUTTON_JUMP,
                                       HUDNode::BUTTON_FIRE};

class EditorTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        LevelData::getInstance()->reset(1, 1);
    }
    void TearDown() override {
        editors.clear();
        TitleTest::TearDown();
    }

    // The editor over the running scene, as the title and the pause pop-up
    // open it; kept alive for the case, to be looked at after it closed.
    LayoutSettingLayer* openEditor() {
        LayoutSettingLayer* editor = LayoutSettingLayer::create();
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        editors.emplace_back(editor);
        scene->addChild(editor, TitleScene::kEditorZ);
        step(1);
        return editor;
    }
    // A level's overlay without a level, under the editor.
    HUDNode* addHud() {
        HUDNode* hud = HUDNode::create(nullptr);
        EXPECT_NE(hud, nullptr);
        if (hud) scene->addChild(hud);
        return hud;
    }
    bool isOpen(LayoutSettingLayer* editor) const { return editor->getParent() != nullptr; }

    // Drags the button by `offset` in five moves, one frame apart.
    void dragBy(qe::Node* button, const Vec2& offset) {
        const Vec2 from = centreOf(button);
        std::vector<Vec2> path;
        for (int i = 0; i <= 5; ++i) path.push_back(from + offset * (static_cast<float>(i) / 5.f));
        drag(path);
    }

    // Leaves through the exit button and answers the question.
    void exitAndAnswer(LayoutSettingLayer* editor, bool save) {
        tap(centreOf(editor->getExitButton()));
        std::vector<ConfirmClosePopUp*> questions = findAll<ConfirmClosePopUp>(scene);
        ASSERT_EQ(questions.size(), 1u) << "leaving with changes asks first";
        EXPECT_TRUE(isOpen(editor));
        wait(kQuestionOpensSeconds);
        tap(centreOf(save ? questions[0]->getSaveButton() : questions[0]->getDontSaveButton()));
        wait(kQuestionClosesSeconds);
        EXPECT_TRUE(findAll<ConfirmClosePopUp>(scene).empty());
    }

    std::vector<qe::RefPtr<LayoutSettingLayer>> editors;

    static qe::Vec2 storedPosition(int index) {
        return UserData::getInstance()->getControlButtonLayout()->positions[static_cast<size_t>(index)];
    }
    static ControlButtonLayout* defaultLayout() {
        ControlButtonLayout* layout = ControlButtonLayout::create();
        layout->initDefault();
        return layout;
    }
    static void storeJumpAt(const Vec2& position) {
        ControlButtonLayout* layout = defaultLayout();
        layout->positions[kJump] = position;
        UserData::getInstance()->setControlButtonLayout(layout);
    }
};

bool inside(const qe::Rect& box, const qe::Rect& area) {
    constexpr float e = 0.01f;
    return box.getMinX() >= area.getMinX() - e && box.getMaxX() <= area.getMaxX() + e &&
           box.getMinY() >= area.getMinY() - e && box.getMaxY() <= area.getMaxY() + e;
}

} // namespace

// The editor shows the stored layout; the jump button dragged and saved is
// where the level's overlay has it at once, and again after a restart.
TEST_F(EditorTest, ADraggedAndSavedJumpButtonIsWhereTheHudHasItAlsoAfterARestart) {
    HUDNode* hud = addHud();
    ASSERT_NE(hud, nullptr);
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    qe::Sprite* jump = editor->getButtons()[kJump];
    const Vec2 start = jump->getPosition();
    EXPECT_EQ(start, storedPosition(kJump));
    EXPECT_EQ(hud->getButton(HUDNode::BUTTON_JUMP)->getPosition(), start);

    dragBy(jump, Vec2(-60.f, 40.f));
    const Vec2 moved = start + Vec2(-60.f, 40.f);
    EXPECT_NEAR(jump->getPositionX(), moved.x, 0.01f);
    EXPECT_NEAR(jump->getPositionY(), moved.y, 0.01f);
    EXPECT_TRUE(editor->isChanged());
    EXPECT_EQ(editor->getHolder(), nullptr);
    EXPECT_EQ(storedPosition(kJump), start) << "nothing is stored before the save";

    exitAndAnswer(editor, true);
    EXPECT_FALSE(isOpen(editor));
    EXPECT_EQ(storedPosition(kJump), jump->getPosition());
    EXPECT_EQ(hud->getButton(HUDNode::BUTTON_JUMP)->getPosition(), jump->getPosition()) << "the layout event";
    const Vec2 saved = jump->getPosition();

    UserData::reloadForTesting();  // as a restarted program reads the save files
    HUDNode* afterRestart = addHud();
    ASSERT_NE(afterRestart, nullptr);
    EXPECT_EQ(afterRestart->getButton(HUDNode::BUTTON_JUMP)->getPosition(), saved);
}

TEST_F(EditorTest, NotSavingLeavesTheOldLayout) {
    HUDNode* hud = addHud();
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const Vec2 start = storedPosition(kJump);
    dragBy(editor->getButtons()[kJump], Vec2(-60.f, 40.f));
    exitAndAnswer(editor, false);
    EXPECT_FALSE(isOpen(editor));
    EXPECT_EQ(storedPosition(kJump), start);
    EXPECT_EQ(hud->getButton(HUDNode::BUTTON_JUMP)->getPosition(), start);
    UserData::reloadForTesting();
    EXPECT_EQ(storedPosition(kJump), start);
}

// Reset shows the default arrangement at once and hides the panel; only a
// save stores it.
TEST_F(EditorTest, ResetShowsTheDefaultArrangementAndOnlyASaveStoresIt) {
    const Vec2 moved(200.f, 150.f);
    for (const bool save : {false, true}) {
        storeJumpAt(moved);
        LayoutSettingLayer* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        qe::Sprite* jump = editor->getButtons()[kJump];
        EXPECT_EQ(jump->getPosition(), moved);
        tap(centreOf(jump));
        EXPECT_TRUE(editor->getSlideNode()->isVisible());
        tap(centreOf(editor->getResetButton()));
        const auto standard = defaultLayout()->positions;
        for (size_t i = 0; i < editor->getButtons().size(); ++i)
            EXPECT_EQ(editor->getButtons()[i]->getPosition(), standard[i]) << i;
        EXPECT_FALSE(editor->getSlideNode()->isVisible());
        EXPECT_TRUE(editor->isChanged());
        exitAndAnswer(editor, save);
        EXPECT_EQ(storedPosition(kJump), save ? standard[kJump] : moved) << save;
    }
}

TEST_F(EditorTest, LeavingWithoutAChangeClosesAtOnceAndAMoveBackStillAsks) {
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    tap(centreOf(editor->getExitButton()));
    EXPECT_FALSE(isOpen(editor));
    EXPECT_TRUE(findAll<ConfirmClosePopUp>(scene).empty());

    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    qe::Sprite* jump = editor->getButtons()[kJump];
    const Vec2 start = jump->getPosition();
    dragBy(jump, Vec2(30.f, 0.f));
    dragBy(jump, Vec2(-30.f, 0.f));
    EXPECT_NEAR(jump->getPositionX(), start.x, 0.01f);
    EXPECT_TRUE(editor->isChanged()) << "once set, the flag stays";
    exitAndAnswer(editor, false);
    EXPECT_FALSE(isOpen(editor));
}

// Nothing under the editor hears a finger: not beside its buttons, not in
// its band, not a second finger while one drags.
TEST_F(EditorTest, NoFingerReachesWhatLiesUnderTheEditor) {
    addListenerBeneath();
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const qe::Rect band = editor->getTopBand()->getBoundingBox();
    for (const Vec2& p : {Vec2(kViewWidth * 0.5f, kViewHeight * 0.4f), Vec2(kViewWidth * 0.8f, band.getMinY() + 5.f),
                          Vec2(1.f, 1.f), Vec2(kViewWidth - 1.f, kViewHeight - 1.f)})
        tap(p);
    EXPECT_EQ(fingersBeneath, 0);
    for (size_t i = 0; i < editor->getButtons().size(); ++i)
        EXPECT_EQ(editor->getButtons()[i]->getPosition(), storedPosition(static_cast<int>(i))) << i;

    // One finger holds the jump button; a second one on the left button moves nothing.
    qe::Sprite* jump = editor->getButtons()[kJump];
    qe::Sprite* left = editor->getButtons()[0];
    const Vec2 leftStart = left->getPosition();
    down(centreOf(jump), 1);
    down(centreOf(left), 2);
    move(centreOf(left) + Vec2(30.f, 30.f), 2);
    up(centreOf(left) + Vec2(30.f, 30.f), 2);
    EXPECT_EQ(editor->getHolder(), jump);
    EXPECT_EQ(left->getPosition(), leftStart);
    up(centreOf(jump), 1);
    EXPECT_EQ(editor->getHolder(), nullptr);
    EXPECT_FALSE(editor->isChanged());
    EXPECT_EQ(fingersBeneath, 0);
}

// Whole boxes stay in the movable area: under the grey band, inside the sides and the bottom.
TEST_F(EditorTest, AButtonCannotBeDraggedIntoTheBandOrOffTheScreen) {
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    qe::Sprite* jump = editor->getButtons()[kJump];
    const float bandBottom = editor->getTopBand()->getBoundingBox().getMinY();
    EXPECT_FLOAT_EQ(bandBottom, kViewHeight * 2.f / 3.f);
    dragBy(jump, Vec2(0.f, 400.f));
    EXPECT_FLOAT_EQ(jump->getBoundingBox().getMaxY(), bandBottom);
    dragBy(jump, Vec2(600.f, 0.f));
    EXPECT_FLOAT_EQ(jump->getBoundingBox().getMaxX(), kViewWidth);
    dragBy(jump, Vec2(0.f, -400.f));
    EXPECT_FLOAT_EQ(jump->getBoundingBox().getMinY(), 0.f);
    dragBy(jump, Vec2(-900.f, 0.f));
    EXPECT_FLOAT_EQ(jump->getBoundingBox().getMinX(), 0.f);
}

// Positions are stored in absolute points: one saved on another window may
// lie outside this one. The overlay and the editor bring each button back
// into view (the editor under its band) without storing anything.
TEST_F(EditorTest, StoredPositionsOutsideTheVisibleAreaAreBroughtBackIn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec2 cases[] = {{900.f, 95.f}, {-300.f, -300.f}, {240.f, 5000.f}, {nan, 100.f}, {1e30f, -1e30f}};
    const qe::Rect visible(0.f, 0.f, kViewWidth, kViewHeight);
    for (const Vec2& stored : cases) {
        ControlButtonLayout* layout = defaultLayout();
        for (auto& position : layout->positions) position = stored;
        UserData::getInstance()->setControlButtonLayout(layout);
        HUDNode* hud = addHud();
        ASSERT_NE(hud, nullptr);
        for (HUDNode::Button b : kHudButtons)
            EXPECT_TRUE(inside(hud->getButton(b)->getBoundingBox(), visible)) << stored.x << "," << stored.y << " " << b;
        LayoutSettingLayer* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        qe::Rect allowed = editor->getMovableArea();
        allowed.size.height = editor->getTopBand()->getBoundingBox().getMinY() - allowed.getMinY();
        for (qe::Sprite* button : editor->getButtons())
            EXPECT_TRUE(inside(button->getBoundingBox(), allowed)) << stored.x << "," << stored.y;
        EXPECT_FALSE(editor->isChanged());
        tap(centreOf(editor->getExitButton()));
        EXPECT_FALSE(isOpen(editor));
        hud->removeFromParent();
        const Vec2 kept = storedPosition(kJump);
        EXPECT_TRUE((std::isnan(stored.x) && std::isnan(kept.x)) || kept.x == stored.x) << "the stored layout stays";
    }
}

// A touched button is shown in its own colours with the panel at its
// top-right corner; the sliders change its size and opacity, never below a tenth.
TEST_F(EditorTest, ThePanelFollowsTheTouchedButtonAndItsSlidersStopAtATenth) {
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    OpacityAndScaleSettingSlideNode* panel = editor->getSlideNode();
    EXPECT_FALSE(panel->isVisible());
    qe::Sprite* jump = editor->getButtons()[kJump];
    qe::Sprite* left = editor->getButtons()[0];
    EXPECT_EQ(jump->getColor(), qe::Color3B::GRAY);
    tap(centreOf(jump));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getButton(), jump);
    EXPECT_EQ(jump->getColor(), qe::Color3B::WHITE);
    EXPECT_EQ(panel->getSizeSlider()->getPercent(), 100);
    EXPECT_EQ(panel->getOpacitySlider()->getPercent(), 100);
    const qe::Rect panelBox = panel->getBoundingBox();
    EXPECT_LT(panelBox.getMaxX(), editor->getMovableArea().getMaxX());
    EXPECT_GT(panelBox.getMinX(), editor->getMovableArea().getMinX());
    EXPECT_FLOAT_EQ(panelBox.getMinY(), jump->getBoundingBox().getMaxY() - 8.5f);

    // The far left of each bar: 0 %, snapped back to 10 %.
    for (qe::Slider* slider : {panel->getSizeSlider(), panel->getOpacitySlider()}) {
        const qe::Rect bar = slider->getBoundingBox();
        const Vec2 lowEnd = panel->convertToWorldSpace(Vec2(bar.getMinX() + 1.f, bar.getMidY()));
        tap(lowEnd);
        EXPECT_EQ(slider->getPercent(), 10);
    }
    EXPECT_FLOAT_EQ(jump->getScale(), 0.1f);
    EXPECT_EQ(jump->getOpacity(), 25);
    EXPECT_EQ(panel->getSizeLabel()->getString(), "10%");
    EXPECT_EQ(panel->getOpacityLabel()->getString(), "10%");
    EXPECT_TRUE(editor->isChanged());
    EXPECT_EQ(jump->getPosition(), storedPosition(kJump)) << "the sliders' fingers do not drag the button";

    tap(centreOf(left));
    EXPECT_EQ(panel->getButton(), left);
    EXPECT_EQ(jump->getColor(), qe::Color3B::GRAY);
    EXPECT_EQ(panel->getSizeSlider()->getPercent(), 100);
    EXPECT_EQ(panel->getSizeLabel()->getString(), "100%");

    exitAndAnswer(editor, true);
    ControlButtonLayout* stored = UserData::getInstance()->getControlButtonLayout();
    EXPECT_FLOAT_EQ(stored->scales[kJump], 0.1f);
    EXPECT_FLOAT_EQ(stored->opacities[kJump], 25.f);
}

// The window resized with the editor open: the band spans the new width
// with its buttons and picture inside the window, every button inside the
// new area; a button given a place the smaller window cannot hold goes back
// there when the window grows again, dragged or stored alike.
TEST_F(EditorTest, AResizedWindowLaysTheEditorOutAgainKeepingTheGivenPlaces) {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size design = director->getWinSizeInPixels();
    storeJumpAt(Vec2(kViewWidth - 40.f, 95.f));
    LayoutSettingLayer* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    qe::Sprite* fire = editor->getButtons()[3];
    dragBy(fire, Vec2(100.f, 0.f));  // against the right edge
    const Vec2 dragged = fire->getPosition();
    const Vec2 jump = editor->getButtons()[kJump]->getPosition();

    struct Size {
        float width, height;
    };
    for (Size window : {Size{1280.f, 720.f}, Size{1024.f, 768.f}, Size{2340.f, 1080.f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + "x" + std::to_string(static_cast<int>(window.height)));
        director->resizeFrame(window.width, window.height);
        step(1);
        const qe::Size win = director->getWinSize();
        EXPECT_FLOAT_EQ(editor->getTopBand()->getContentSize().width, win.width);
        EXPECT_FLOAT_EQ(editor->getMovableArea().size.width, win.width);
        qe::Rect allowed = editor->getMovableArea();
        allowed.size.height = editor->getTopBand()->getBoundingBox().getMinY() - allowed.getMinY();
        for (qe::Sprite* button : editor->getButtons()) EXPECT_TRUE(inside(button->getBoundingBox(), allowed));
        // Side to side (the pause picture stands half a point over the top by its rule).
        for (qe::Node* child : editor->getChildren()) {
            if (dynamic_cast<qe::LayerColor*>(child) || dynamic_cast<qe::Menu*>(child) || !child->isVisible()) continue;
            const qe::Rect box = child->getBoundingBox();
            EXPECT_TRUE(box.getMinX() >= -0.01f && box.getMaxX() <= win.width + 0.01f)
                << "a part of the editor leaves the window: " << box.getMinX() << ".." << box.getMaxX();
        }
        EXPECT_TRUE(inside(editor->getExitButton()->getBoundingBox(), editor->getTopBand()->getBoundingBox()));
    }
    director->resizeFrame(design.width, design.height);
    step(1);
    EXPECT_EQ(fire->getPosition(), dragged) << "the dragged button is where the finger left it";
    EXPECT_EQ(editor->getButtons()[kJump]->getPosition(), jump) << "the stored place comes back";
}
