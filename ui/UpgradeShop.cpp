/*
 * Shows the upgrade shop as a modal pop-up with a scrolling list of abilities, the gem balance and
 * a close button, and serves as the list's own data source. show() creates it, centres it and adds
 * it to a scene. Inside init the items come first, because the list asks for its rows while the
 * elements are being created, and layOut comes last, because it works from finished sizes. Buying
 * happens in the rows; the shop only supplies their items and refits the balance when its text
 * changes.
 */
#include "ui/UpgradeShop.h"

#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/GameEventLogs.h"
#include "toolkit/LayoutHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/TableViewUpgradeCell.h"

#include <string>

namespace {

const char* const kFrontBoardFrame = "images/shop/shop_upgarade_board_bg1_scale.png";
const char* const kBackBoardFrame = "images/shop/shop_upgarade_board_bg2_scale.png";
const char* const kGemsPanelFrame = "images/shop/shop_cell_gems.png";
const char* const kTitleBackgroundFrame = "images/shop/shop_title_bg.png";
const char* const kTitleTextFrame = "images/shop/shop_tittle_text_shopitem.png";
const char* const kCloseFrame = "images/btn/btn_cancel.png";
const char* const kGemFont = "images/font_number_6.fnt";
const char* const kGemPage = "images/font_number_6.png";

// Nine-slice middles: x, y from the top-left, width, height (px).
constexpr float kBoardCaps[] = {65.f, 68.f, 100.f, 110.f};
constexpr float kGemsPanelCaps[] = {37.f, 11.f, 40.f, 13.f};
constexpr float kBoardWidthPx = 492.f, kBoardHeightPx = 435.f;
constexpr float kFrontBoardDropPx = 10.f;
constexpr float kTableWidthPx = 417.f, kTableHeightPx = 350.f;
constexpr float kTableLeftPx = 50.f, kTableBottomPx = 48.f;
constexpr float kTitleDropPx = 17.f;
constexpr float kCloseOutPx = 5.f;
constexpr float kGemsPanelAbovePx = 18.f;
constexpr float kGemLabelInsetPx = 5.f;
constexpr float kGemLabelRaisePx = 1.5f;
constexpr float kGemLabelRoomPx = 30.f;
constexpr float kGemLabelScale = 0.85f;
constexpr float kPressedScale = 1.1f;

float px(float pixels) { return UiMetrics::px(pixels); }

// Takes a reference to an array of exactly four floats, so a cap list with a different length does
// not compile.
qe::Rect caps(const float (&c)[4]) { return qe::Rect(px(c[0]), px(c[1]), px(c[2]), px(c[3])); }

} // namespace

UpgradeShop* UpgradeShop::create() {
    auto* shop = new UpgradeShop();
    return qe::createWith(shop, shop->init());
}

// A null scene stands for the running one. The result is null when there is no scene at all or the
// shop could not be built, and nothing has been added in either case.
UpgradeShop* UpgradeShop::show(qe::Scene* scene) {
    qe::Director* director = qe::Director::getInstance();
    if (!scene) scene = director->getRunningScene();
    if (!scene) return nullptr;
    UpgradeShop* shop = create();
    if (!shop) return nullptr;
    const qe::Size win = director->getWinSize();
    shop->setPosition(win.width * 0.5f, win.height * 0.5f);
    scene->addChild(shop, kShowZOrder);
    return shop;
}

bool UpgradeShop::init() {
    if (!ModalPopUp::init()) return false;
    // The position in this list is the row number in the table, so reordering entries reorders the
    // shop. The order is independent of the enum: the magnet comes last here although its value is
    // 3.
    items = {
        {BOOST_BULLET, "images/shop/shop_item_text_hammer.png", "images/shop/shop_item_icon_bullet.png"},
        {BOOST_LIFE, "images/shop/shop_item_text_life.png", "images/shop/shop_item_icon_life.png"},
        {BOOST_SHIELD, "images/shop/shop_item_text_shield.png", "images/shop/shop_item_icon_shield.png"},
        {BOOST_MOVE_SPEED, "images/shop/shop_item_text_speedupshoes.png", "images/shop/shop_item_icon_speedupshoes.png"},
        {BOOST_JUMP_HIGH, "images/shop/shop_item_text_spiringshoes.png", "images/shop/shop_item_icon_springsgoes.png"},
        {BOOST_MAGNET, "images/shop/shop_item_text_magnet.png", "images/shop/shop_item_icon_magnet.png"},
    };
    // layOut uses the parts without null checks, so it may run only after createElements has
    // succeeded.
    if (!createElements()) return false;
    layOut();
    return true;
}

bool UpgradeShop::createElements() {
    frontBoard = qe::Scale9Sprite::createWithSpriteFrameName(kFrontBoardFrame, caps(kBoardCaps));
    backBoard = qe::Scale9Sprite::createWithSpriteFrameName(kBackBoardFrame, caps(kBoardCaps));
    gemsPanel = qe::Scale9Sprite::createWithSpriteFrameName(kGemsPanelFrame, caps(kGemsPanelCaps));
    titleBackground = qe::Sprite::createWithSpriteFrameName(kTitleBackgroundFrame);
    titleText = qe::Sprite::createWithSpriteFrameName(kTitleTextFrame);
    // The label starts with the present balance, so it is right before any change is reported.
    gemLabel = UserDiamondLabel::createWithBMFont(kGemFont, std::to_string(UserData::getInstance()->getPlayerDiamonds()),
                                                  qe::TextHAlignment::RIGHT, 0.f, UiMetrics::imageOffsetOf(kGemPage));
    // The same picture is given three times, so the button's look while pressed has to come from
    // the scale and the grey tint.
    closeButton = MenuItemSpriteFrame::create(kCloseFrame, kCloseFrame, kCloseFrame,
                                              [this](qe::Ref* sender) { onBtnCloseTouched(sender); }, kPressedScale,
                                              qe::Color3B::GRAY);
    tableView = qe::TableView::create(this, qe::Size(px(kTableWidthPx), px(kTableHeightPx)));
    // All or nothing: unlike a row, which leaves out a missing picture, the shop is not built
    // unless every one of these parts exists. The code after this point relies on that.
    if (!frontBoard || !backBoard || !gemsPanel || !titleBackground || !titleText || !gemLabel || !closeButton ||
        !tableView)
        return false;
    closeButton->setBackItem(true);

    // Both boards and the panel share one size; the boards differ only in the offset that layOut
    // gives them.
    const qe::Size board(px(kBoardWidthPx), px(kBoardHeightPx));
    frontBoard->setContentSize(board);
    backBoard->setContentSize(board);
    setPanelSize(board);

    gemLabel->setAlignment(qe::TextHAlignment::RIGHT, qe::TextVAlignment::CENTER);
    // Anchored at its right edge, the balance grows to the left as digits are added, which is why
    // fitGemLabel watches the left side.
    gemLabel->setAnchorPoint(qe::Vec2(1.f, 0.5f));
    gemLabel->setScale(kGemLabelScale);
    // A new text has a new width, so the fit is repeated on each change. The callback uses
    // gemsPanel, which the check above has shown to exist.
    gemLabel->setOnChangedStringCallBack([this](qe::Node*) { fitGemLabel(); });
    gemLabel->registerUserDataChangedDiamond();

    // Direction and fill order are set before reloadData so that the rows are laid out by them
    // from the start.
    tableView->setDirection(qe::ScrollView::Direction::VERTICAL);
    tableView->setVerticalFillOrder(qe::TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setBounceable(true);
    tableView->setTouchEnabled(true);
    tableView->reloadData();

    // At position 0, 0 the menu shares the container's origin, so layOut can place the close
    // button in the same coordinates as the boards.
    menu = qe::Menu::create(closeButton, nullptr);
    menu->setPosition(0.f, 0.f);
    // The back board is drawn over the list: its rim frames the rows.
    for (qe::Node* part : std::initializer_list<qe::Node*>{frontBoard, tableView, backBoard, titleBackground, titleText,
                                                           gemsPanel, gemLabel, menu})
        _container->addChild(part);
    return true;
}

// The boards go first, since the other parts are placed against their boxes. With px() taken as
// one to one, the back board covers y 0 to 435 and the front board, 10 lower, covers -10 to 425.
void UpgradeShop::layOut() {
    const qe::Size board = frontBoard->getContentSize();
    frontBoard->setPosition(board.width * 0.5f, board.height * 0.5f - px(kFrontBoardDropPx));
    backBoard->setPosition(board.width * 0.5f, board.height * 0.5f);
    const qe::Rect back = backBoard->getBoundingBox();
    tableView->setPosition(back.getMinX() + px(kTableLeftPx), back.getMinY() + px(kTableBottomPx));
    const qe::Rect front = frontBoard->getBoundingBox();
    // Half the height puts the lower edge in a fixed place whatever the picture's size: with the
    // front board's top at 425, the title background starts at 408 and rises above the board.
    titleBackground->setPosition(front.getMidX(),
                                 front.getMaxY() + titleBackground->getBoundingBox().size.height * 0.5f - px(kTitleDropPx));
    titleText->setPosition(titleBackground->getPosition());
    // The button's right edge stands 5 px beyond the front board, at 497 for a board 492 wide, and
    // its middle lies 5 px above the board's top.
    closeButton->setPosition(front.getMaxX() - closeButton->getBoundingBox().size.width * 0.5f + px(kCloseOutPx),
                             front.getMaxY() + px(kCloseOutPx));
    gemsPanel->setPosition(back.getMidX(), back.getMinY() + gemsPanel->getBoundingBox().size.height * 0.5f +
                                               px(kGemsPanelAbovePx));
    // Read after the panel has been moved, because the label is placed against the panel's final
    // box.
    const qe::Rect panel = gemsPanel->getBoundingBox();
    gemLabel->setPosition(panel.getMaxX() - px(kGemLabelInsetPx), panel.getMidY() + px(kGemLabelRaisePx));
    // Has to come last: the fit depends on where both the panel and the label now stand.
    fitGemLabel();
}

// The limit lies 30 px inside the panel's left edge, measured from the panel's current box, so
// this needs the panel to be in place.
void UpgradeShop::fitGemLabel() {
    LayoutHelper::shrinkUntilStartsAt(gemLabel, gemsPanel->getBoundingBox().getMinX() + px(kGemLabelRoomPx));
}

// Logging is tied to entering and leaving the scene rather than to creation, so a shop that is
// made but never added logs nothing.
void UpgradeShop::onEnter() {
    ModalPopUp::onEnter();
    GameEventLogs::getInstance()->openShop();
}

void UpgradeShop::onExit() {
    // Logged before the base class handles the exit, mirroring onEnter, where the base class goes
    // first.
    GameEventLogs::getInstance()->leaveShop();
    ModalPopUp::onExit();
}

void UpgradeShop::onBtnCloseTouched(qe::Ref* sender) {
    SoundManager::getInstance()->playSound(kButtonSound);
    closePopUp(sender);
}

ssize_t UpgradeShop::numberOfCellsInTableView(qe::TableView*) { return static_cast<ssize_t>(items.size()); }

// Uses the same constants as loadDataToUI does for the row's content size, so the spacing of the
// list and the size of the rows stay equal.
qe::Size UpgradeShop::cellSizeForTable(qe::TableView*) {
    return qe::Size(px(TableViewUpgradeCell::kWidthPx), px(TableViewUpgradeCell::kHeightPx));
}

// All rows have the same size, so the index is ignored.
qe::Size UpgradeShop::tableCellSizeForIndex(qe::TableView* table, ssize_t) { return cellSizeForTable(table); }

qe::TableViewCell* UpgradeShop::tableCellAtIndex(qe::TableView* table, ssize_t idx) {
    // The negative test must come before the cast, which would turn -1 into a huge number. With
    // six items, 0 to 5 are valid, and -1 or 6 gives null.
    if (idx < 0 || static_cast<size_t>(idx) >= items.size()) return nullptr;
    const UpgradeData& item = items[static_cast<size_t>(idx)];
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new row is made.
    auto* cell = dynamic_cast<TableViewUpgradeCell*>(table->dequeueCell());
    if (!cell) cell = TableViewUpgradeCell::create(item);
    if (!cell) return nullptr;
    // Needed for new and reused rows alike: a new one has no texts or positions yet, and a reused
    // one still shows its previous item.
    cell->loadDataToUI(item);
    return cell;
}
