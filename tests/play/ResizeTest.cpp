// A window resized while a level plays (a phone turned, a split screen):
// the camera follows inside the limits of the new view, nothing on the new
// screen stays culled, and both parallax strips still span the view.

#include "tests/play/PlayTestSupport.h"

#include "actors/StaticItemSprite.h"
#include "level/ParalaxBackgroundNode.h"
#include "level/PlayerCameraRef.h"
#include "map/TiledMap.h"
#include "ui/HUDNode.h"

#include <string>

using namespace playtest;

namespace {

struct Window {
    const char* name;
    int width, height;
};

// Wider than the design, 4:3, a tall phone, and back to the design.
const Window kWindows[] = {{"w1280x640", 1280, 640}, {"w1024x768", 1024, 768}, {"w2340x1080", 2340, 1080},
                           {"w960x640", 960, 640}};

void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

constexpr float kSlack = 0.01f;

class ResizeTest : public PlayTest, public ::testing::WithParamInterface<Window> {
protected:
    // The long benchmark level: coins in every column, no goal, no pits.
    GameLayer* startDense() {
        GameLayer* layer = playLevel("dense.tmx");
        if (!layer || !startPlay(layer)) return nullptr;
        return layer;
    }
    // The hero put down in column `col`, then frames enough for the camera to settle.
    void putHeroAt(GameLayer* layer, int col) {
        Player* hero = layer->getPlayer();
        hero->position.x = static_cast<float>(col) * kTile;
        hero->syncPosition();
        step(30);
    }
    static qe::Size resize(const Window& w) {
        qe::Director::getInstance()->resizeFrame(static_cast<float>(w.width), static_cast<float>(w.height));
        return qe::Director::getInstance()->getWinSize();
    }
    static float heroScreenX(const GameLayer* layer) {
        return layer->getPlayer()->getPlatformCollisionBound().getMidX() + layer->getPositionX();
    }

    // The layer shows nothing outside the map for a view of `win`.
    static void expectInsideTheMap(const GameLayer* layer, const qe::Size& win) {
        const qe::Rect map = layer->getTiledMap()->getBoundingBox();
        EXPECT_LE(layer->getPositionX(), map.getMinX() + kSlack);
        EXPECT_GE(layer->getPositionX(), -(map.getMaxX() - win.width) - kSlack) << "past the map's right end";
        EXPECT_LE(layer->getPositionY(), map.getMinY() + kSlack);
        EXPECT_GE(layer->getPositionY(), -(map.getMaxY() - win.height) - kSlack) << "past the map's top";
    }
    // Every placed item on the screen is drawn; at least one is there to check.
    static void expectNothingOnScreenCulled(const GameLayer* layer, const qe::Size& win) {
        const qe::Rect screen(-layer->getPositionX(), -layer->getPositionY(), win.width, win.height);
        int onScreen = 0;
        for (const StaticItemSprite* item : layer->getStaticItems()) {
            if (!item->getBoundingBox().intersectsRect(screen)) continue;
            ++onScreen;
            EXPECT_TRUE(item->isVisible()) << "an item at " << item->getPositionX() << " is on the screen "
                                           << screen.getMinX() << ".." << screen.getMaxX() << " but culled";
        }
        EXPECT_GT(onScreen, 0);
    }
    // Each strip spans the screen from side to side.
    static void expectStripsSpanTheView(const GameLayer* layer, const qe::Size& win) {
        for (const ParalaxBackgroundNode* strip : {layer->getBackgroundStrip1(), layer->getBackgroundStrip2()}) {
            ASSERT_NE(strip, nullptr);
            ASSERT_FALSE(strip->getStrips().empty());
            const qe::Rect first = strip->getStrips().front()->getBoundingBox();
            const qe::Rect last = strip->getStrips().back()->getBoundingBox();
            const float left = strip->convertToWorldSpace(first.origin).x;
            const float right = strip->convertToWorldSpace(qe::Vec2(last.getMaxX(), 0.f)).x;
            EXPECT_LE(left, kSlack) << "factor " << strip->getFactorX();
            EXPECT_GE(right, win.width - kSlack) << "factor " << strip->getFactorX();
        }
    }
};

} // namespace

// In the middle of the map the hero comes onto the new window's anchor; at
// the right end the view stops at the map's end for the new width.
TEST_P(ResizeTest, TheCameraFollowsInsideTheNewViewAndNothingOnScreenIsCulled) {
    GameLayer* layer = startDense();
    ASSERT_NE(layer, nullptr);
    putHeroAt(layer, 100);
    const qe::Size win = resize(GetParam());
    step(2);
    EXPECT_NEAR(heroScreenX(layer), PlayerCameraRef::kAnchorRightShare * win.width, 0.01f);
    expectInsideTheMap(layer, win);
    expectNothingOnScreenCulled(layer, win);
    expectStripsSpanTheView(layer, win);

    putHeroAt(layer, 195);
    expectInsideTheMap(layer, win);
    const qe::Rect map = layer->getTiledMap()->getBoundingBox();
    EXPECT_NEAR(layer->getPositionX(), -(map.getMaxX() - win.width), kSlack) << "the map's end on the screen's edge";
    expectNothingOnScreenCulled(layer, win);
    expectStripsSpanTheView(layer, win);
}

// While paused the level loop and the camera stand still: the resize itself
// puts the view inside the map and uncovers what the wider screen shows.
TEST_P(ResizeTest, APausedLevelIsLaidOutAtOnce) {
    GameLayer* layer = startDense();
    ASSERT_NE(layer, nullptr);
    putHeroAt(layer, 195);
    layer->paused = true;
    const qe::Size win = resize(GetParam());
    step(1);
    expectInsideTheMap(layer, win);
    expectNothingOnScreenCulled(layer, win);
    expectStripsSpanTheView(layer, win);
    EXPECT_NEAR(layer->getHud()->getPositionX(), -layer->getPositionX(), kSlack) << "the HUD stays on the screen";
}

INSTANTIATE_TEST_SUITE_P(Windows, ResizeTest, ::testing::ValuesIn(kWindows), qbtest::ByName());
