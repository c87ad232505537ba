// The in-level interface on the screens the game meets: every part of the
// status row, the pause pop-up and the result pop-ups in view, and no two
// parts drawn over each other. Pictures count by their visible pixels (the
// frames carry transparent margins the layout rules rely on), labels by
// their boxes.

#include "tests/play/PlayTestSupport.h"

#include "actors/TouchSprite.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "engine/ui/Scale9Sprite.h"
#include "data/ControlButtonLayout.h"
#include "data/UserData.h"
#include "ui/BeginLevelBanner.h"
#include "ui/BoostItemUINode.h"
#include "ui/GameOverNode.h"
#include "ui/HUDNode.h"
#include "ui/LevelCompleteBanner.h"
#include "ui/LevelStarResultNode.h"
#include "ui/PauseNode.h"

#include <algorithm>
#include <sstream>
#include <vector>

using namespace playtest;

namespace {

struct Screen {
    const char* name;
    int width, height;
};
using qbtest::operator<<;

// 3:2 (the design), 16:9, 4:3 and a tall phone.
const Screen kScreens[] = {{"w960x640", 960, 640}, {"w1280x720", 1280, 720}, {"w1024x768", 1024, 768},
                           {"w2340x1080", 2340, 1080}};

// Alpha above this counts as drawn (anti-aliased fringes do not).
constexpr int kDrawnAlpha = 40;
// A hair of float slack on box comparisons.
constexpr float kSlack = 0.01f;
// Where two drawings' boxes meet, they are compared point by point this far
// apart (a quarter of a picture pixel).
constexpr float kProbeStep = 0.125f;

// A texture rectangle (pixels, y down) shown over a box of a node (points, y up).
struct Piece {
    const qe::Node* node = nullptr;
    const qe::Texture2D* texture = nullptr;  // none: the whole box counts as drawn
    int x0 = 0, y0 = 0, w = 0, h = 0;
    qe::Rect local;
};

qe::Rect worldBox(const qe::Node* node, const qe::Rect& local) {
    const qe::Vec2 a = node->convertToWorldSpace(local.origin);
    const qe::Vec2 b = node->convertToWorldSpace(qe::Vec2(local.getMaxX(), local.getMaxY()));
    return qe::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool isEmpty(const qe::Rect& r) { return r.size.width <= 0.f || r.size.height <= 0.f; }

qe::Rect unite(const qe::Rect& a, const qe::Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return qe::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool drawnTexel(const Piece& p, int x, int y) {
    if (!p.texture) return true;
    return p.texture->getAlphaAt(p.x0 + x, p.y0 + y) > kDrawnAlpha;
}

// The world box of a piece's drawn texels; empty when none is drawn.
qe::Rect drawnBox(const Piece& p) {
    int minX = p.w, maxX = -1, minY = p.h, maxY = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (drawnTexel(p, x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    const float sx = p.local.size.width / static_cast<float>(p.w), sy = p.local.size.height / static_cast<float>(p.h);
    return worldBox(p.node, qe::Rect(p.local.getMinX() + static_cast<float>(minX) * sx,
                                     p.local.getMaxY() - static_cast<float>(maxY + 1) * sy,
                                     static_cast<float>(maxX - minX + 1) * sx, static_cast<float>(maxY - minY + 1) * sy));
}

bool drawnAt(const Piece& p, const qe::Vec2& world) {
    const qe::Vec2 at = p.node->convertToNodeSpace(world);
    if (at.x < p.local.getMinX() || at.x >= p.local.getMaxX() || at.y < p.local.getMinY() || at.y >= p.local.getMaxY())
        return false;
    const int x = static_cast<int>((at.x - p.local.getMinX()) / p.local.size.width * static_cast<float>(p.w));
    const int y = static_cast<int>((p.local.getMaxY() - at.y) / p.local.size.height * static_cast<float>(p.h));
    return drawnTexel(p, std::min(x, p.w - 1), std::min(y, p.h - 1));
}

// What one part of the screen draws, and the world box of it.
struct Drawing {
    std::string name;
    std::vector<Piece> pieces;
    qe::Rect box;

    Drawing& add(const Piece& p) {
        pieces.push_back(p);
        box = unite(box, drawnBox(p));
        return *this;
    }
    Drawing& add(const Drawing& other) {
        for (const Piece& p : other.pieces) add(p);
        return *this;
    }
    bool drawnAt(const qe::Vec2& world) const {
        for (const Piece& p : pieces)
            if (::drawnAt(p, world)) return true;
        return false;
    }
};

// A sprite's frame (upright in its atlas); a nine-slice sprite, stretched
// over its whole box, counts as drawn all over it.
Drawing picture(const std::string& name, const qe::Sprite* sprite) {
    Drawing d{name, {}, {}};
    Piece p;
    p.node = sprite;
    if (dynamic_cast<const qe::Scale9Sprite*>(sprite)) {
        p.w = p.h = 1;
        p.local = qe::Rect(qe::Vec2::ZERO, sprite->getContentSize());
        return d.add(p);
    }
    EXPECT_TRUE(sprite->getTexture() && !sprite->isTextureRectRotated()) << name;
    if (!sprite->getTexture() || sprite->isTextureRectRotated()) return d;
    const qe::Rect rect = sprite->getTextureRect();
    const auto pixels = [](float points) { return static_cast<int>(points * kContentScale + 0.5f); };
    p.texture = sprite->getTexture();
    p.x0 = pixels(rect.getMinX());
    p.y0 = pixels(rect.getMinY());
    p.w = pixels(rect.size.width);
    p.h = pixels(rect.size.height);
    p.local = qe::Rect(sprite->getOffsetPosition(), rect.size);
    return d.add(p);
}

// A label glyph by glyph, from its font's page frame.
Drawing text(const std::string& name, const qe::Label* label) {
    Drawing d{name, {}, {}};
    const std::string& font = label->getBMFontFilePath();
    const qe::BMFontConfiguration* config = qe::BMFontConfiguration::getOrLoad(font);
    const qe::SpriteFrame* page =
        qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(font.substr(0, font.size() - 4) + ".png");
    EXPECT_TRUE(config && page) << font;
    if (!config || !page) return d;
    const qe::Vec2 origin = page->getRectInPixels().origin;
    int letter = 0;
    for (unsigned char c : label->getString()) {
        const qe::BMFontGlyph* g = config->getGlyph(c);
        if (!g || g->width <= 0 || g->height <= 0) continue;
        d.add(Piece{label, page->getTexture(), static_cast<int>(origin.x) + g->x, static_cast<int>(origin.y) + g->y,
                    g->width, g->height, label->getLetterRect(letter++)});
    }
    return d;
}

// A menu item by the picture it shows.
Drawing button(const std::string& name, const qe::MenuItem* item) {
    auto* withPicture = dynamic_cast<const qe::MenuItemSprite*>(item);
    auto* sprite = withPicture ? dynamic_cast<const qe::Sprite*>(withPicture->getNormalImage()) : nullptr;
    EXPECT_NE(sprite, nullptr) << name;
    return sprite ? picture(name, sprite) : Drawing{name, {}, {}};
}

std::string describe(const qe::Rect& r) {
    std::ostringstream s;
    s << "[" << r.getMinX() << ".." << r.getMaxX() << " x " << r.getMinY() << ".." << r.getMaxY() << "]";
    return s.str();
}

// The first world point both draw, if any.
bool drawnByBoth(const Drawing& a, const Drawing& b, qe::Vec2& where) {
    const float x0 = std::max(a.box.getMinX(), b.box.getMinX()), x1 = std::min(a.box.getMaxX(), b.box.getMaxX());
    const float y0 = std::max(a.box.getMinY(), b.box.getMinY()), y1 = std::min(a.box.getMaxY(), b.box.getMaxY());
    for (float y = y0 + kProbeStep * 0.5f; y < y1; y += kProbeStep)
        for (float x = x0 + kProbeStep * 0.5f; x < x1; x += kProbeStep)
            if (a.drawnAt(qe::Vec2(x, y)) && b.drawnAt(qe::Vec2(x, y))) {
                where = qe::Vec2(x, y);
                return true;
            }
    return false;
}

void expectApart(const std::vector<Drawing>& parts) {
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            qe::Vec2 where;
            EXPECT_FALSE(drawnByBoth(parts[i], parts[j], where))
                << parts[i].name << " " << describe(parts[i].box) << " and " << parts[j].name << " "
                << describe(parts[j].box) << " both draw (" << where.x << ", " << where.y << ")";
        }
}

class ScreenLayoutTest : public PlayTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // As the program opens a window of this size.
        view = qe::RenderView::createOffscreen(GetParam().width, GetParam().height);
        ASSERT_NE(view, nullptr) << qe::RenderView::getLastError();
        view->setDesignResolutionSize(kViewWidth, kViewHeight, qe::ResolutionPolicy::FIXED_HEIGHT);
        qe::Director::getInstance()->setRenderView(view);
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        step(1);
    }

    static qe::Rect visibleArea() {
        qe::Director* director = qe::Director::getInstance();
        return qe::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    }
    static qe::Vec2 screenCentre() {
        const qe::Rect area = visibleArea();
        return qe::Vec2(area.getMidX(), area.getMidY());
    }

    void expectInView(const std::vector<Drawing>& parts) {
        const qe::Rect area = visibleArea();
        for (const Drawing& p : parts)
            EXPECT_TRUE(p.box.getMinX() >= area.getMinX() - kSlack && p.box.getMaxX() <= area.getMaxX() + kSlack &&
                        p.box.getMinY() >= area.getMinY() - kSlack && p.box.getMaxY() <= area.getMaxY() + kSlack)
                << p.name << " " << describe(p.box) << " leaves the screen " << describe(area);
    }

    HUDNode* addHud(int totalCoins) {
        LevelData::getInstance()->reset(1, 1);
        LevelData::getInstance()->totalCoins = totalCoins;
        HUDNode* hud = HUDNode::create(nullptr);
        if (hud) scene->addChild(hud);
        return hud;
    }

    // The status row, an icon and its count together (they are meant to touch).
    static std::vector<Drawing> statusRow(const HUDNode* hud) {
        std::vector<Drawing> row;
        row.push_back(picture("lives", hud->getHeartIcon()).add(text("", hud->getLifeLabel())));
        row.push_back(picture("projectiles", hud->getBulletIcon()).add(text("", hud->getBulletLabel())));
        row.push_back(picture("coins", hud->getCoinPanel())
                          .add(picture("", hud->getCoinIcon()))
                          .add(text("", hud->getCoinLabel())));
        row.push_back(picture("pause", hud->getButton(HUDNode::BUTTON_PAUSE)));
        row.push_back(text("clock", hud->getTimeLabel()));
        for (int kind = 0; kind < 4; ++kind)
            row.push_back(picture("boost " + std::to_string(kind), hud->getIndicator(kind)->getIcon()));
        return row;
    }

    qe::Scene* scene = nullptr;
};

} // namespace

TEST_P(ScreenLayoutTest, TheStatusRowStaysInViewWithItsPartsApart) {
    // The fewest and the most coins of any level, and more than any has.
    for (int totalCoins : {0, 19, 124, 148, 999}) {
        SCOPED_TRACE(totalCoins);
        HUDNode* hud = addHud(totalCoins);
        ASSERT_NE(hud, nullptr);
        const std::vector<Drawing> row = statusRow(hud);
        expectInView(row);
        expectApart(row);
        hud->removeFromParent();
    }
}

// Coins picked up in a quick run each pulse the coin icon; a count laid out
// while the icon is still swollen must not widen the panel.
TEST_P(ScreenLayoutTest, CoinsTakenInQuickSuccessionKeepTheCoinPanelsWidth) {
    HUDNode* hud = addHud(124);
    ASSERT_NE(hud, nullptr);
    const float width = hud->getCoinPanel()->getContentSize().width;
    for (int coin = 0; coin < 40; ++coin) {
        LevelData::getInstance()->addCoins(1);
        step(3);
    }
    EXPECT_EQ(hud->getCoinLabel()->getString(), "40/124");
    EXPECT_FLOAT_EQ(hud->getCoinPanel()->getContentSize().width, width);
    expectInView(statusRow(hud));
}

TEST_P(ScreenLayoutTest, ThePauseTitleStandsClearOfItsButtons) {
    ASSERT_NE(addHud(30), nullptr);
    PauseNode* pause = PauseNode::create();
    ASSERT_NE(pause, nullptr);
    // Where the HUD opens it: the window centre, raised by 50 px.
    pause->setPosition(screenCentre() + qe::Vec2(0.f, 25.f));
    scene->addChild(pause, 99999);
    step(30);
    std::vector<Drawing> parts = {picture("title", pause->getTitle()),
                                  button("continue", pause->getContinueButton()),
                                  button("replay", pause->getReplayButton()),
                                  button("home", pause->getHomeButton()),
                                  button("control", pause->getControlButton())};
    expectApart(parts);
    parts.push_back(picture("board", pause->getBoard()));
    expectInView(parts);
}

TEST_P(ScreenLayoutTest, TheResultPopUpsLeaveTheClockAndPauseButtonClear) {
    HUDNode* hud = addHud(10);
    ASSERT_NE(hud, nullptr);
    const std::vector<Drawing> hudParts = {text("clock", hud->getTimeLabel()),
                                           picture("pause", hud->getButton(HUDNode::BUTTON_PAUSE))};
    LevelData::getInstance()->coins = 10;  // three stars: every star shows
    LevelCompleteBanner* complete = LevelCompleteBanner::create();
    ASSERT_NE(complete, nullptr);
    complete->setPosition(screenCentre());
    scene->addChild(complete, 99999);
    step(6 * 60);  // the pop-in and the last star's flight are over
    Drawing stars{"stars", {}, {}};
    for (qe::Node* child : complete->getStarResult()->getChildren())
        if (auto* sprite = dynamic_cast<qe::Sprite*>(child)) stars.add(picture("", sprite));
    // The ribbon and the burst behind it.
    Drawing ribbon{"ribbon", {}, {}};
    for (qe::Node* child : complete->getChildren().at(1)->getChildren())
        if (auto* sprite = dynamic_cast<qe::Sprite*>(child);
            sprite && sprite != complete->getCoinBoard() && !dynamic_cast<qe::Scale9Sprite*>(sprite))
            ribbon.add(picture("", sprite));
    std::vector<Drawing> parts = hudParts;
    parts.push_back(stars);
    parts.push_back(button("next", complete->getNextButton()));
    parts.push_back(picture("coin board", complete->getCoinBoard())
                        .add(text("", complete->getTotalLabel()))
                        .add(text("", complete->getCollectedLabel())));
    parts.push_back(button("home", complete->getHomeButton()));
    parts.push_back(button("replay", complete->getReplayButton()));
    expectApart(parts);
    parts.push_back(ribbon);
    expectInView(parts);
    for (const Drawing& beside : hudParts) expectApart({ribbon, beside});
    complete->removeFromParent();

    GameOverNode* over = GameOverNode::create();
    ASSERT_NE(over, nullptr);
    over->setPosition(screenCentre());
    scene->addChild(over, 99999);
    step(30);
    Drawing banner{"game over", {}, {}};
    for (qe::Node* child : over->getChildren().at(1)->getChildren())
        if (auto* sprite = dynamic_cast<qe::Sprite*>(child)) banner.add(picture("", sprite));
    std::vector<Drawing> overParts = hudParts;
    overParts.push_back(banner);
    expectApart(overParts);
}

// Every part of the line, one- to three-digit level numbers and a long time limit.
TEST_P(ScreenLayoutTest, TheLevelStartBannerStaysInViewWithItsPartsApart) {
    for (int stage : {1, 20, 100}) {
        SCOPED_TRACE(stage);
        LevelData* level = LevelData::getInstance();
        level->reset((stage - 1) / 20 + 1, (stage - 1) % 20 + 1);
        level->levelTime = 600;
        BeginLevelBanner* banner = BeginLevelBanner::create();
        ASSERT_NE(banner, nullptr);
        banner->setPosition(screenCentre());
        scene->addChild(banner, 99999);
        const std::vector<Drawing> parts = {
            picture("LEVEL", banner->getLevelTitle()), picture("level mark", banner->getLevelMark()),
            text("level number", banner->getLevelLabel()), picture("TIME", banner->getTimeTitle()),
            text("time limit", banner->getTimeLabel()),   picture("heart", banner->getHeartIcon()),
            text("lives", banner->getLivesLabel()),       picture("projectile", banner->getBulletIcon()),
            text("projectiles", banner->getBulletsLabel())};
        expectInView(parts);
        expectApart(parts);
        banner->removeFromParent();
    }
}

// The stored layout of a first start on a 3:2 window is the default of that
// window; on this one the buttons take this window's default places.
TEST_P(ScreenLayoutTest, TheControlButtonsOfAStoredDefaultFitThisWindow) {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size here = director->getWinSizeInPixels();
    director->resizeFrame(960.f, 640.f);
    ControlButtonLayout* firstStart = ControlButtonLayout::create();
    firstStart->initDefault();
    UserData::getInstance()->setControlButtonLayout(firstStart);
    director->resizeFrame(here.width, here.height);
    HUDNode* hud = addHud(30);
    ASSERT_NE(hud, nullptr);
    ControlButtonLayout* expected = ControlButtonLayout::create();
    expected->initDefault();
    const HUDNode::Button kinds[] = {HUDNode::BUTTON_LEFT, HUDNode::BUTTON_RIGHT, HUDNode::BUTTON_JUMP, HUDNode::BUTTON_FIRE};
    std::vector<Drawing> controls;
    for (int i = 0; i < ControlButtonLayout::kButtonCount; ++i) {
        const qe::Sprite* button = hud->getButton(kinds[i]);
        EXPECT_NEAR(button->getPositionX(), expected->positions[static_cast<size_t>(i)].x, kSlack) << i;
        EXPECT_NEAR(button->getPositionY(), expected->positions[static_cast<size_t>(i)].y, kSlack) << i;
        controls.push_back(picture("button " + std::to_string(i), button));
    }
    expectInView(controls);
    expectApart(controls);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens), qbtest::ByName());
