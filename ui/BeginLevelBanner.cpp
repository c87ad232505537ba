/*
 * Builds a panel of pictures and number labels from the level state, places it, and takes it away
 * again on a timer. init() creates all parts first, lays them out and only then adds them as
 * children; a window resize runs the same layout again. The layout is a chain in which each part
 * is placed from the bounding box of an earlier one, so its order matters. Entering the scene
 * starts the wait, after which hide() fades the node and removes it, 2.5 seconds after entry in
 * total.
 */
#include "ui/BeginLevelBanner.h"

#include "app/StageNumbers.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "level/LevelData.h"
#include "toolkit/ModalPopUp.h"
#include "ui/NumberLabel.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t kShadeOpacity = 128;
constexpr float kBulletIconScale = 0.65f;
// Distances in device pixels (divided by the content scale factor).
constexpr float kTopShadePx = 100.f;
// This gap and the next are both subtracted, so together they leave 165 pixels between the two
// shades.
constexpr float kGapAboveBottomShadePx = 150.f;
constexpr float kGapBelowBottomShadePx = 15.f;
constexpr float kTitleDropPx = 10.f;
constexpr float kLevelTitleGapPx = 65.f;
constexpr float kMarkGapPx = 2.f;
constexpr float kIconDropPx = 25.f;
constexpr float kHeartLeftOfCentrePx = 55.f;
constexpr float kBulletRightOfCentrePx = 75.f;
constexpr float kLevelLabelGapPx = 2.f;
constexpr float kTimeLabelGapPx = 10.f;
constexpr float kTimeLabelRisePx = 2.f;
constexpr float kCountLabelGapPx = 5.f;
// Kept between the level and time line and the window's sides.
constexpr float kSideMarginPx = 10.f;

const char* const kBigFont = "images/font_number_11.fnt";
const char* const kBigFontPage = "images/font_number_11.png";
const char* const kSmallFont = "images/font_number_2.fnt";
const char* const kSmallFontPage = "images/font_number_2.png";

// Turns device pixels into layout units: with a content scale factor of 2, 100 pixels become 50
// units. The factor is read on each call, so a layout after a change uses the new one.
float px(float pixels) { return pixels / qe::Director::getInstance()->getContentScaleFactor(); }

// The format must hold exactly one int conversion; longer results are cut to 31 characters.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

BeginLevelBanner* BeginLevelBanner::create() {
    auto* banner = new BeginLevelBanner();
    return qe::createWith(banner, banner->init());
}

bool BeginLevelBanner::init() {
    if (!Node::init()) return false;
    // Has to come before createElements() and layout(), which both take the window size from this
    // node's content size.
    setContentSize(qe::Director::getInstance()->getWinSize());
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    if (!createElements()) return false;
    layout();
    ModalPopUp::swallowTouches(this);
    // Both shades are as large as the window and must be resized before layout(), which reads the
    // bottom one's height. layout() sets every position anew, so repeated resizes do not add up.
    qe::Director::onResized(this, [this] {
        const qe::Size win = qe::Director::getInstance()->getWinSize();
        setContentSize(win);
        topShade->setContentSize(win);
        bottomShade->setContentSize(win);
        layout();
    });
    for (qe::Node* child : std::initializer_list<qe::Node*>{topShade, bottomShade, timeTitle, levelTitle, levelMark,
                                                           heartIcon, bulletIcon, levelLabel, timeLabel, livesLabel,
                                                           bulletsLabel})
        addChild(child);
    return true;
}

bool BeginLevelBanner::createElements() {
    const qe::Size win = getContentSize();
    const qe::Color4B shade(0, 0, 0, kShadeOpacity);
    // The values are read once, here. Labels keep these numbers even if the level state changes
    // while the banner is up.
    LevelData* level = LevelData::getInstance();
    topShade = qe::LayerColor::create(shade, win.width, win.height);
    bottomShade = qe::LayerColor::create(shade, win.width, win.height);
    levelTitle = qe::Sprite::createWithSpriteFrameName("images/text_level.png");
    levelMark = qe::Sprite::createWithSpriteFrameName("images/text_1.png");
    timeTitle = qe::Sprite::createWithSpriteFrameName("images/text_time.png");
    heartIcon = qe::Sprite::createWithSpriteFrameName("images/top_ui_icon_heart.png");
    bulletIcon = qe::Sprite::createWithSpriteFrameName("images/top_ui_icon_bullet.png");
    int number = StageNumbers::levelFor(level->world, level->stage);
    char clock[32];
    // Minutes and seconds from a time in seconds: 125 gives "02 : 05".
    std::snprintf(clock, sizeof clock, "%02d : %02d", level->levelTime / 60, level->levelTime % 60);
    levelLabel = NumberLabel::create(kBigFont, kBigFontPage, formatInt("%d", number), qe::TextHAlignment::RIGHT);
    timeLabel = NumberLabel::create(kBigFont, kBigFontPage, clock, qe::TextHAlignment::LEFT);
    livesLabel = NumberLabel::create(kSmallFont, kSmallFontPage, formatInt("%d", level->lives), qe::TextHAlignment::RIGHT);
    bulletsLabel =
        NumberLabel::create(kSmallFont, kSmallFontPage, formatInt("%d", level->bullets), qe::TextHAlignment::RIGHT);
    // One check for all parts, placed before the first use of any of them below; init() then fails
    // before a child is added.
    if (!topShade || !bottomShade || !levelTitle || !levelMark || !timeTitle || !heartIcon || !bulletIcon ||
        !levelLabel || !timeLabel || !livesLabel || !bulletsLabel)
        return false;
    // Set before layout() runs, because the bounding boxes it measures include the scale.
    bulletIcon->setScale(kBulletIconScale);
    // The level and time labels are anchored at their left edge and grow to the right of what they
    // follow. The two counts are anchored at their right edge and grow leftwards, away from their
    // icons, however many digits they have.
    levelLabel->setAnchorPoint(qe::Vec2(0.f, 0.5f));
    timeLabel->setAnchorPoint(qe::Vec2(0.f, 0.5f));
    livesLabel->setAnchorPoint(qe::Vec2(1.f, 0.5f));
    bulletsLabel->setAnchorPoint(qe::Vec2(1.f, 0.5f));
    return true;
}

void BeginLevelBanner::layout() {
    const qe::Size win = getContentSize();
    topShade->setPosition(0.f, win.height - px(kTopShadePx));
    float shadeHeight = bottomShade->getContentSize().height;
    // Both shades have the full window height and run off the screen above and below, leaving a
    // clear strip between them. With positions as lower left corners, a window height of 320 and a
    // scale factor of 2, the top shade starts at 270 and the bottom one at 270 - 75 - 320 - 7.5 =
    // -132.5, so its upper edge is at 187.5.
    bottomShade->setPosition(
        0.f, topShade->getBoundingBox().getMinY() - px(kGapAboveBottomShadePx) - shadeHeight - px(kGapBelowBottomShadePx));
    const float bandTop = bottomShade->getBoundingBox().getMaxY();
    const qe::Size titleSize = timeTitle->getBoundingBox().size;
    // Half its own width left of the middle, so a centre-anchored title ends at the window's
    // middle and the time follows to the right of it.
    timeTitle->setPosition(win.width * 0.5f - titleSize.width * 0.5f, bandTop - titleSize.height * 0.5f - px(kTitleDropPx));
    const qe::Rect timeBox = timeTitle->getBoundingBox();
    // Uses the time title's height as well, which puts both titles on one line even if their
    // pictures differ in height.
    levelTitle->setPosition(timeBox.getMinX() - levelTitle->getBoundingBox().size.width * 0.5f - px(kLevelTitleGapPx),
                            bandTop - titleSize.height * 0.5f - px(kTitleDropPx));
    const qe::Rect levelBox = levelTitle->getBoundingBox();
    levelMark->setPosition(levelBox.getMaxX() + levelMark->getBoundingBox().size.width * 0.5f + px(kMarkGapPx),
                           levelBox.getMidY());
    float iconY = timeBox.getMinY() - px(kIconDropPx);
    heartIcon->setPosition(win.width * 0.5f - px(kHeartLeftOfCentrePx), iconY);
    bulletIcon->setPosition(win.width * 0.5f + px(kBulletRightOfCentrePx), iconY);
    const qe::Rect markBox = levelMark->getBoundingBox();
    levelLabel->setPosition(markBox.getMaxX() + px(kLevelLabelGapPx), markBox.getMidY());
    timeLabel->setPosition(timeBox.getMaxX() + px(kTimeLabelGapPx), timeBox.getMidY() + px(kTimeLabelRisePx));
    const qe::Rect heartBox = heartIcon->getBoundingBox();
    livesLabel->setPosition(heartBox.getMinX() - px(kCountLabelGapPx), heartBox.getMidY());
    const qe::Rect bulletBox = bulletIcon->getBoundingBox();
    bulletsLabel->setPosition(bulletBox.getMinX() - px(kCountLabelGapPx), bulletBox.getMidY());
    // Comes last because it measures the finished line. The icons and counts were placed from the
    // unshifted title and stay around the window's middle.
    keepTitleLineInView();
}

// With limits 10 and 310, a line from -20 to 250 fits and moves by 30 to start at 10. One from -30
// to 310 is 340 wide, more than the 300 available, and moves by 160 - 140 = 20, sticking out
// equally on both sides.
void BeginLevelBanner::keepTitleLineInView() {
    const qe::Rect safe = qe::Director::getInstance()->getSafeAreaRect();
    const float lo = safe.getMinX() + px(kSideMarginPx);
    const float hi = safe.getMaxX() - px(kSideMarginPx);
    const float left = levelTitle->getBoundingBox().getMinX();
    const float right = std::max(timeLabel->getBoundingBox().getMaxX(), levelLabel->getBoundingBox().getMaxX());
    float shift = 0.f;
    if (right - left > hi - lo) shift = (lo + hi) * 0.5f - (left + right) * 0.5f;
    else if (left < lo) shift = lo - left;
    else if (right > hi) shift = hi - right;
    if (shift == 0.f) return;
    for (qe::Node* node : std::initializer_list<qe::Node*>{levelTitle, levelMark, levelLabel, timeTitle, timeLabel})
        node->setPositionX(node->getPositionX() + shift);
}

// The wait starts when the node enters a scene, not when it is created, so a banner may be
// prepared ahead of time.
void BeginLevelBanner::onEnter() {
    Node::onEnter();
    runAction(qe::Sequence::create(qe::DelayTime::create(kShowSeconds), qe::CallFunc::create([this] { hide(); }),
                                   nullptr));
}

void BeginLevelBanner::hide() {
    // The fade acts on this node's own opacity, and cascading passes it on to the children that
    // make up the picture. Removal follows in the same sequence, so it cannot cut the fade short.
    setCascadeOpacityEnabled(true);
    runAction(qe::Sequence::create(qe::FadeOut::create(kFadeSeconds), qe::RemoveSelf::create(), nullptr));
}
