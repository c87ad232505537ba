/*
 * Renders a scroll view and a slider into a frame and samples single pixels on either side of the
 * edges that matter. Each test builds its own scene, draws it and compares the colours at chosen
 * design points.
 */
#include "engine/2d/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "tests/renderer/RenderTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace qe;
using namespace qbtest;

namespace {

TEST_F(RenderTest, ScrollViewShowsItsContentOnlyInsideTheView) {
    Scene* scene = Scene::create();
    Node* content = LayerColor::create(Color4B(255, 0, 0, 255), 400.f, 100.f);
    ScrollView* scrollView = ScrollView::create(Size(200.f, 100.f), content);
    scrollView->setPosition(40.f, 20.f);
    scene->addChild(scrollView);
    renderFrame(scene);
    // The view covers x 40 to 240, while the red layer runs on to 440. So 100 is inside the view,
    // and 300 is outside it but still over the layer.
    EXPECT_TRUE(colourNear(pixelAtPoint(100.f, 70.f), kRed));
    EXPECT_TRUE(colourNear(pixelAtPoint(300.f, 70.f), kBlack));  // the container goes on, clipped

    scrollView->setClippingToBounds(false);
    renderFrame(scene);
    EXPECT_TRUE(colourNear(pixelAtPoint(300.f, 70.f), kRed));
}

TEST_F(RenderTest, SliderProgressFillsTheBarUpToTheBall) {
    addSolidFrame("bar", 400, 20);  // 200 x 10 points
    addSolidFrame("ball", 20, 20);
    Slider* slider = Slider::create("bar", "ball", "bar");
    ASSERT_NE(slider, nullptr);
    // The solid frames are white, so the tint alone decides the colour and tells the two bars
    // apart.
    slider->getBar()->setColor(Color3B::BLUE);
    slider->getProgressBar()->setColor(Color3B::GREEN);
    slider->setPosition(240.f, 160.f);  // x 140..340
    slider->setPercent(50);
    Scene* scene = Scene::create();
    scene->addChild(slider);
    renderFrame(scene);
    // Half of 140 to 340 ends at 240, under the ball, so 190 and 290 sample the middle of each
    // half.
    EXPECT_TRUE(colourNear(pixelAtPoint(190.f, 160.f), kGreen));
    EXPECT_TRUE(colourNear(pixelAtPoint(240.f, 160.f), kWhite));  // the ball
    EXPECT_TRUE(colourNear(pixelAtPoint(290.f, 160.f), kBlue));
}

} // namespace
