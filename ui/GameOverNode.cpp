/*
 * Builds the pop-up in one pass from the level state, then acts on one of two buttons. Creation
 * makes the elements first, places them against the board's box and attaches them to a panel,
 * which pops in when the node enters a scene. Try again either resets the level and opens its
 * scene anew, or loads the check-point data, closes the panel and calls the owner back. Home logs
 * the exit, hides the pop-up and opens the map. Both handlers first disable the tapped item's menu
 * or do so before the closing animation starts, so one choice is acted on.
 */
#include "ui/GameOverNode.h"

#include "app/StageNumbers.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/LevelData.h"
#include "platform/GameEventLogs.h"
#include "toolkit/ActionHelper.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/ModalPopUp.h"
#include "toolkit/UiMetrics.h"
#include "ui/LevelScene.h"
#include "ui/MapScene.h"
#include "ui/ResultBoard.h"

#include <initializer_list>

namespace {

// Distances in picture pixels.
constexpr float kBannerBelowTopPx = 55.f;
constexpr float kCoinBoardRisePx = 30.f;
constexpr float kTryAgainAboveBottomPx = 20.f;
constexpr float kCancelInsetPx = 20.f;
// The closing animation of every pop-up (ActionHelper::actionHideForPopUp).
constexpr float kSwellScale = 1.1f;
constexpr float kSwellSeconds = 0.1f;
constexpr float kShrinkScale = 0.1f;
constexpr float kShrinkSeconds = 0.15f;

float px(float pixels) { return UiMetrics::px(pixels); }

} // namespace

GameOverNode* GameOverNode::create() {
    auto* node = new GameOverNode();
    return qe::createWith(node, node->init());
}

// A missing element makes init() return false, and with it the creation fails. createElements()
// has to run before layout(), which reads the sizes of the pictures it made.
bool GameOverNode::init() {
    if (!Node::init()) return false;
    setName(kName);
    setContentSize(ResultBoard::boardSize());
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    if (!createElements()) return false;
    layout();
    // The board is added first because siblings of equal z-order are drawn in the order they were
    // added, and the other elements lie on it.
    for (qe::Node* child : std::initializer_list<qe::Node*>{board, banner, coinBoard, menu, totalLabel, collectedLabel})
        panel->addChild(child);
    // The dim layer hangs on the node and not on the panel, so it is not scaled when the panel
    // pops in or closes.
    addChild(dimLayer);
    addChild(panel);
    ModalPopUp::swallowTouches(this);
    GameEventLogs::getInstance()->checkAndShowInterstitial();
    return true;
}

bool GameOverNode::createElements() {
    LevelData* level = LevelData::getInstance();
    dimLayer = ResultBoard::createDimLayer();
    panel = ResultBoard::createPanel();
    board = ResultBoard::createBoard();
    banner = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_board_banner_gameover.png");
    coinBoard = qe::Sprite::createWithSpriteFrameName("images/ui_endgame/ui_board_bg_coin.png");
    // The two labels read as one text: with 35 of 120 coins this one shows "/120" and the next one
    // "35".
    totalLabel = ResultBoard::createCoinLabel("/%d", level->totalCoins);
    collectedLabel = ResultBoard::createCoinLabel("%d", level->coins);
    cancelButton = MenuItemSpriteFrame::create("images/btn/btn_cancel.png",
                                               [this](qe::Ref* sender) { onBtnHomeTouched(sender); });
    tryAgainButton = MenuItemSpriteFrame::create("images/ui_endgame/btn/btn_tryagain.png",
                                                 [this](qe::Ref* sender) { onBtnTryAgainTouhed(sender); });
    if (!dimLayer || !board || !banner || !coinBoard || !totalLabel || !collectedLabel || !cancelButton ||
        !tryAgainButton)
        return false;
    cancelButton->setBackItem(true);
    menu = qe::Menu::create(cancelButton, tryAgainButton, nullptr);
    // With the menu at the origin, button positions worked out from the board's box hold without
    // any offset.
    menu->setPosition(qe::Vec2::ZERO);
    // Anchored at its lower edge, so layout() sets where the banner's bottom lies and its height
    // grows upwards over the board's rim.
    banner->setAnchorPoint(qe::Vec2(0.5f, 0.f));
    return true;
}

void GameOverNode::layout() {
    const qe::Rect boardBox = board->getBoundingBox();
    banner->setPosition(boardBox.getMidX(), boardBox.getMaxY() - px(kBannerBelowTopPx));
    coinBoard->setPosition(boardBox.getMidX(), boardBox.getMidY() + px(kCoinBoardRisePx));
    ResultBoard::placeCoinLabels(coinBoard, totalLabel, collectedLabel);
    // The position is the button's centre: a button 60 units high sits 30 units plus the converted
    // 20 pixels above the board's lower edge.
    tryAgainButton->setPosition(boardBox.getMidX(), boardBox.getMinY() +
                                                        tryAgainButton->getBoundingBox().size.height * 0.5f +
                                                        px(kTryAgainAboveBottomPx));
    cancelButton->setPosition(boardBox.getMaxX() - px(kCancelInsetPx), boardBox.getMaxY() - px(kCancelInsetPx));
}

void GameOverNode::onEnter() {
    Node::onEnter();
    ResultBoard::popIn(panel);
}

// Both values are needed: two lives with 0 seconds left give false, and so does a full clock
// without a life.
bool GameOverNode::canContinue() {
    const LevelData* level = LevelData::getInstance();
    return level->lives >= 1 && level->timeRemaining >= 1;
}

void GameOverNode::onBtnTryAgainTouhed(qe::Ref* sender) {
    MenuHelper::setMenuEnabledForRef(sender, false);
    LevelData* level = LevelData::getInstance();
    if (!canContinue()) {
        // World and stage are passed back unchanged, so the same level starts over.
        level->reset(level->world, level->stage);
        GameEventLogs::getInstance()->tryAgainFromStartLevel(StageNumbers::levelFor(level->world, level->stage));
        LevelScene::open();
        return;
    }
    // The level data is restored before the closing starts, so the callback finds it ready.
    level->loadDataAtCheckLastPoint();
    continueFromCheckPoint();
}

void GameOverNode::continueFromCheckPoint() {
    // The panel closes as every pop-up does, but the node itself calls the
    // hero back before it leaves.
    auto* close = qe::Sequence::create(
        qe::ScaleTo::create(kSwellSeconds, kSwellScale),
        qe::Spawn::create(qe::ScaleTo::create(kShrinkSeconds, kShrinkScale), qe::FadeOut::create(kShrinkSeconds), nullptr),
        nullptr);
    panel->runAction(close);
    // Waits as long as the panel's closing takes, 0.1 s + 0.15 s = 0.25 s. The callback must come
    // before the removal, since it is a member of the node that the removal may destroy.
    runAction(qe::Sequence::create(qe::DelayTime::create(close->getDuration()), qe::CallFunc::create([this] {
                                       if (continueCallback) continueCallback();
                                   }),
                                   qe::RemoveSelf::create(true), nullptr));
}

void GameOverNode::onBtnHomeTouched(qe::Ref* sender) {
    const LevelData* level = LevelData::getInstance();
    GameEventLogs::getInstance()->backHomeFromLevel(StageNumbers::levelFor(level->world, level->stage));
    MenuHelper::setMenuEnabledForRef(sender, false);
    ActionHelper::actionHideForPopUp(this, panel);
    MapScene::openFromLevel();
}
