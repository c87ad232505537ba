/*
 * Builds and runs the pop-up shown when a level is won. init assembles the pieces, with the coin
 * counts from LevelData written into the labels. onEnter does the lasting work: it turns those
 * coins into stars, records them and the unlocked level in UserData, and starts the star show. The
 * buttons stay disabled until the wait for that show is over, and each then opens a scene. The
 * result is stored before they can act, since the next button moves LevelData on to another stage.
 */
#include "ui/LevelCompleteBanner.h"

#include "app/StageNumbers.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/LevelData.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "platform/RateHelper.h"
#include "toolkit/ActionHelper.h"
#include "toolkit/AnimateCreator.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/ModalPopUp.h"
#include "toolkit/UiMetrics.h"
#include "ui/LevelScene.h"
#include "ui/LevelStarResultNode.h"
#include "ui/MapScene.h"
#include "ui/ResultBoard.h"

#include <algorithm>
#include <initializer_list>

namespace {

// More than half the coins gives 2 stars; every coin gives 3.
constexpr float kTwoStarShare = 0.5f;
constexpr float kThreeStarShare = 1.f;

const char* const kEffectPattern = "images/ui_endgame/ui_effect_star_%d.png";
constexpr int kEffectFrames = 2;
constexpr float kEffectFrameSeconds = 0.3f;

// Distances in picture pixels.
constexpr float kBannerBelowTopPx = 55.f;
constexpr float kCoinBoardGapPx = 5.f;
constexpr float kButtonsAboveBottomPx = 55.f;
constexpr float kButtonGapPx = 15.f;
constexpr float kSideButtonRisePx = 20.f;
constexpr float kEffectRisePx = 5.f;

float px(float pixels) { return UiMetrics::px(pixels); }

} // namespace

// One threshold is exclusive and the other inclusive: of 30 coins, 15 are exactly half and give 1
// star, 16 to 29 give 2, and 30 give 3.
unsigned int LevelCompleteBanner::starsForCoins(int collected, int total) {
    // 0 / 0 is not a number and falls through to 1 star.
    const float share = static_cast<float>(collected) / static_cast<float>(total);
    if (share >= kThreeStarShare) return 3;
    if (share > kTwoStarShare) return 2;
    return 1;
}

// A replayed level can only raise its stars: with 3 stored, a new 2 is not written. The next level
// is capped at StageNumbers::LEVELS, so after the last level the check falls on that level itself.
// The unlock is stored and logged only if the level was still locked, so a replay does not log it
// again.
void LevelCompleteBanner::recordResult(int level, unsigned int stars) {
    UserData* user = UserData::getInstance();
    const unsigned number = static_cast<unsigned>(level);
    if (user->getStageStar(number) < static_cast<int>(stars)) user->setStageStar(number, static_cast<int>(stars), true);
    const unsigned next = std::min(number + 1, static_cast<unsigned>(StageNumbers::LEVELS));
    if (!user->isStageUnlocked(next)) {
        user->unlockedStage(next, true);
        GameEventLogs::getInstance()->unlockedLevel(static_cast<int>(next));
    }
}

LevelCompleteBanner* LevelCompleteBanner::create() {
    auto* banner = new LevelCompleteBanner();
    return qe::createWith(banner, banner->init());
}

bool LevelCompleteBanner::init() {
    if (!Node::init()) return false;
    setName(kName);
    setContentSize(ResultBoard::boardSize());
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    if (!createElements()) return false;
    // Runs before addEffect, which reads the banner's position. The effect is added between the
    // board and the other pieces, so the sparkle draws over the board and behind the banner.
    layout();
    panel->addChild(board);
    addEffect();
    for (qe::Node* child : std::initializer_list<qe::Node*>{banner, coinBoard, menu, totalLabel, collectedLabel, starResult})
        panel->addChild(child);
    addChild(dimLayer);
    addChild(panel);
    ModalPopUp::swallowTouches(this);
    return true;
}

bool LevelCompleteBanner::createElements() {
    LevelData* level = LevelData::getInstance();
    starResult = LevelStarResultNode::create();
    dimLayer = ResultBoard::createDimLayer();
    panel = ResultBoard::createPanel();
    banner = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_board_banner_win.png");
    board = ResultBoard::createBoard();
    coinBoard = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_board_bg_coin.png");
    totalLabel = ResultBoard::createCoinLabel("/%d", level->totalCoins);
    collectedLabel = ResultBoard::createCoinLabel("%d", level->coins);
    nextButton = MenuItemSpriteFrame::create("images/ui_endgame/btn/btn_nextlevel.png",
                                             [this](qe::Ref* sender) { onBtnNextTouched(sender); });
    homeButton = MenuItemSpriteFrame::create("images/btn/btn_home.png",
                                             [this](qe::Ref* sender) { onBtnHomeTouched(sender); });
    replayButton = MenuItemSpriteFrame::create("images/btn/btn_replay.png",
                                               [this](qe::Ref* sender) { onBtnRetryTouched(sender); });
    if (!starResult || !dimLayer || !banner || !board || !coinBoard || !totalLabel || !collectedLabel || !nextButton ||
        !homeButton || !replayButton)
        return false;
    menu = qe::Menu::create(nextButton, homeButton, replayButton, nullptr);
    // A menu at the origin lets layout place the buttons in the same coordinates as the board and
    // the banner.
    menu->setPosition(qe::Vec2::ZERO);
    // Anchored at the bottom centre, so the y that layout gives these two is their lower edge.
    banner->setAnchorPoint(qe::Vec2(0.5f, 0.f));
    starResult->setAnchorPoint(qe::Vec2(0.5f, 0.f));
    return true;
}

// Works from boxes that earlier steps have placed, so the order is fixed: board, banner, stars,
// coin board, then the next button before its neighbours. With the stars' lower edge at 200, a
// coin board 40 high and a gap of 5, the coin board's centre lands at 175.
void LevelCompleteBanner::layout() {
    const qe::Rect boardBox = board->getBoundingBox();
    banner->setPosition(boardBox.getMidX(), boardBox.getMaxY() - px(kBannerBelowTopPx));
    starResult->setPosition(boardBox.getMidX(), banner->getBoundingBox().getMinY());
    const float coinHeight = coinBoard->getBoundingBox().size.height;
    coinBoard->setPosition(boardBox.getMidX(),
                           starResult->getBoundingBox().getMinY() - coinHeight * 0.5f - px(kCoinBoardGapPx));
    ResultBoard::placeCoinLabels(coinBoard, totalLabel, collectedLabel);

    nextButton->setPosition(boardBox.getMidX(), boardBox.getMinY() + px(kButtonsAboveBottomPx));
    const qe::Rect nextBox = nextButton->getBoundingBox();
    const float sideY = nextButton->getPositionY() + px(kSideButtonRisePx);
    homeButton->setPosition(nextBox.getMinX() - homeButton->getBoundingBox().size.width * 0.5f - px(kButtonGapPx), sideY);
    replayButton->setPosition(nextBox.getMaxX() + replayButton->getBoundingBox().size.width * 0.5f + px(kButtonGapPx),
                              sideY);
}

void LevelCompleteBanner::addEffect() {
    // Without its frames the banner simply shows no sparkle.
    qe::Sprite* effect = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_effect_star_1.png");
    qe::Animate* sparkle = AnimateCreator::createAnimate(kEffectPattern, 1, kEffectFrames, kEffectFrameSeconds);
    if (!effect || !sparkle) return;
    effect->setAnchorPoint(qe::Vec2(0.5f, 0.f));
    effect->setPosition(banner->getPositionX(), banner->getPositionY() + px(kEffectRisePx));
    effect->runAction(qe::RepeatForever::create(sparkle));
    panel->addChild(effect);
}

void LevelCompleteBanner::setButtonsEnabled(bool enabled) {
    for (qe::MenuItem* button : {nextButton, homeButton, replayButton}) button->setEnabled(enabled);
}

void LevelCompleteBanner::onEnter() {
    Node::onEnter();
    ResultBoard::popIn(panel, [] { RateHelper::getInstance()->addCount(); });
    LevelData* level = LevelData::getInstance();
    const unsigned int stars = starsForCoins(level->coins, level->totalCoins);
    recordResult(StageNumbers::levelFor(level->world, level->stage), stars);
    Native::ApplovinAds::getInstance()->showBannerWhen(AdsRemoteConfig::getInstance()->isAdsEnabled());
    setButtonsEnabled(false);
    // The longer time wins, so a short star show still holds the buttons for
    // kMinButtonDelaySeconds. A show of 3 seconds against a minimum of 2 would give 3.
    const float wait = std::max(starResult->actionShow(stars), kMinButtonDelaySeconds);
    runAction(qe::Sequence::create(qe::DelayTime::create(wait), qe::CallFunc::create([this] {
                                       setButtonsEnabled(true);
                                       // The ads flag is read afresh here, so a value that changed
                                       // during the wait is the one used.
                                       Native::ApplovinAds::getInstance()->showBannerWhen(
                                           AdsRemoteConfig::getInstance()->isAdsEnabled());
                                   }),
                                   nullptr));
}

void LevelCompleteBanner::onBtnNextTouched(qe::Ref* sender) {
    // Comes first, so that a second tap does not start the scene change twice.
    MenuHelper::setMenuEnabledForRef(sender, false);
    ActionHelper::actionHideForPopUp(this, panel);
    LevelData* level = LevelData::getInstance();
    int world = level->world;
    int stage = level->stage;
    // advance changes its arguments, which are copies here; LevelData takes the new pair through
    // reset, before the level scene opens.
    StageNumbers::advance(world, stage);
    level->reset(world, stage);
    LevelScene::open();
}

void LevelCompleteBanner::onBtnRetryTouched(qe::Ref* sender) {
    MenuHelper::setMenuEnabledForRef(sender, false);
    LevelData* level = LevelData::getInstance();
    // The same world and stage are reset before the scene opens. The stars recorded in onEnter are
    // kept in UserData, apart from this.
    level->reset(level->world, level->stage);
    LevelScene::open();
}

// Opens the map without resetting LevelData; the stars were already recorded in onEnter.
void LevelCompleteBanner::onBtnHomeTouched(qe::Ref* sender) {
    MenuHelper::setMenuEnabledForRef(sender, false);
    ActionHelper::actionHideForPopUp(this, panel);
    MapScene::openFromLevel();
}
