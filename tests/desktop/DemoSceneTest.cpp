/*
 * Builds the demo scene in an offscreen view, finds its widgets by walking the node tree and
 * drives them with touches handed straight to a TouchInput. The status label tells what a touch
 * did, so the test runs one frame after each tap before it reads the text.
 */
#include "desktop/DemoScene.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace qe;

namespace {

// Parents come before their children and siblings keep their order, so an index into the result
// stands for a place in the tree: labels[1] is the status label because the title is met first.
template <typename T>
std::vector<T*> findAll(Node* root) {
    std::vector<T*> found;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
        for (Node* child : n->getChildren()) walk(child);
    };
    walk(root);
    return found;
}

// The move is sent even when both points are equal; with a different releaseAt the same call is a
// drag.
void tap(TouchInput& input, const Vec2& p, const Vec2& releaseAt) {
    int id = 0;
    float x = p.x, y = p.y;
    input.handleTouchesBeginInPoints(1, &id, &x, &y);
    x = releaseAt.x;
    y = releaseAt.y;
    input.handleTouchesMoveInPoints(1, &id, &x, &y);
    input.handleTouchesEndInPoints(1, &id, &x, &y);
}

Vec2 centreOf(Node* n) {
    return n->convertToWorldSpace(Vec2(n->getContentSize().width * 0.5f, n->getContentSize().height * 0.5f));
}

} // namespace

TEST(DemoSceneTest, TheMenuAndTheSliderOnTheBoardReactToTouches) {
    Director* d = Director::getInstance();
    d->reset();
    FileUtils::getInstance()->setResourceRoot(QB_ASSETS_DIR);
    RenderView* view = RenderView::createOffscreen(960, 640);
    ASSERT_NE(view, nullptr);
    d->setRenderView(view);
    d->setContentScaleFactor(2.f);
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::FIXED_HEIGHT);
    d->runWithScene(desktop::createDemoScene());
    d->mainLoop(1.f / 60.f);

    Scene* scene = d->getRunningScene();
    auto labels = findAll<Label>(scene);
    auto sliders = findAll<Slider>(scene);
    auto items = findAll<MenuItemSprite>(scene);
    ASSERT_EQ(labels.size(), 2u) << "the board's title and status labels, from the real font";
    ASSERT_EQ(sliders.size(), 1u);
    ASSERT_GE(items.size(), 1u);
    Label* status = labels[1];
    EXPECT_EQ(status->getString(), "Volume 50%");

    TouchInput input;
    tap(input, centreOf(items[0]), centreOf(items[0]));
    d->mainLoop(1.f / 60.f);
    EXPECT_EQ(status->getString(), "Play pressed 1x");

    Slider* slider = sliders[0];
    // The middle of the right edge is the slider's far end, so a drag to it from the centre takes
    // the volume from 50% to 100%.
    Vec2 right = slider->convertToWorldSpace(Vec2(slider->getContentSize().width, slider->getContentSize().height * 0.5f));
    tap(input, centreOf(slider), right);
    d->mainLoop(1.f / 60.f);
    EXPECT_EQ(status->getString(), "Volume 100%");

    d->end();
    TextureCache::getInstance()->removeAllTextures();
}
