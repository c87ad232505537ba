/*
 * Builds a shop row, fills it from an offer and starts the purchase of a priced one.
 * initWithData() and every later loadDataToUI() go through checkAndRecreateChild(), which makes
 * only the parts that are still null, so a row can be loaded again with another offer. A price of
 * 0 marks the free offer and decides which of the two menus is visible: the buy button's or the
 * one holding the row item. Advert events change only the icon's colour, and a purchase passes its
 * product id on through the string shared by BuyGemsShop.
 */
#include "ui/TableViewPriceCell.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventPayload.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/ProcessingNode.h"
#include "toolkit/UiMetrics.h"
#include "ui/BuyGemsShop.h"
#include "ui/NumberLabel.h"

#include <cstdio>

namespace {

const char* const kBackgroundFrame = "images/shop/shop_gem_tab_bg.png";
const char* const kBuyFrame = "images/shop/btn/btn_buy_gems_bg.png";
const char* const kGemsFont = "images/font_number_9.fnt";
const char* const kGemsPage = "images/font_number_9.png";
const char* const kPriceFont = "images/font_number_10.fnt";
const char* const kPricePage = "images/font_number_10.png";

constexpr float kLabelScale = 0.95f;
constexpr float kIconLeftPx = 10.f;
constexpr float kFreeIconRightPx = 2.f;
constexpr float kGemsLeftPx = 25.f, kGemsDropPx = 5.f;
constexpr float kIconOverlapPx = 5.f, kButtonGapPx = 1.f;
constexpr float kBuyInsetPx = 12.f;
constexpr float kPriceHeightShare = 0.54f;
constexpr float kFitStep = 0.01f, kFitFloor = 0.1f;

float px(float pixels) { return UiMetrics::px(pixels); }

// Starts with empty text; loadDataToUI() fills it in. The scale set here lasts for the price
// label, while fitGemsLabel() replaces it on the gem count.
qe::Label* centredLabel(const char* font, const char* page) {
    qe::Label* label = NumberLabel::create(font, page, "", qe::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    label->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    label->setScale(kLabelScale);
    return label;
}

std::string format(const char* pattern, double value) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A menu for keys alone: fingers go past it to the table, which highlights
// and touches its rows itself.
class KeysOnlyMenu : public qe::Menu {
public:
    static KeysOnlyMenu* create() {
        auto* menu = new KeysOnlyMenu();
        return qe::createWith(menu, menu->init());
    }

protected:
    // Returning false leaves the touch unclaimed, so it can go on to the table beneath.
    bool onTouchBegan(qe::Touch*) override { return false; }
};

// The whole row under the focus: pressing it highlights the row, letting go
// unhighlights and touches it, through the table's delegate as a finger does.
class RowItem : public qe::MenuItem {
public:
    static RowItem* create(qe::TableViewCell* row) {
        auto* item = new RowItem();
        item->cell = row;
        return qe::createWith(item, item->init());
    }
    void selected() override {
        MenuItem::selected();
        if (qe::TableView* table = tableOf()) table->getDelegate()->tableCellHighlight(table, cell);
    }
    void unselected() override {
        MenuItem::unselected();
        if (qe::TableView* table = tableOf()) table->getDelegate()->tableCellUnhighlight(table, cell);
    }
    // A disabled item must not reach the delegate, so the test comes before both the base call and
    // the table call.
    void activate() override {
        if (!isEnabled()) return;
        MenuItem::activate();
        if (qe::TableView* table = tableOf()) table->getDelegate()->tableCellTouched(table, cell);
    }

private:
    // Looked up on each call, because the row has no parent yet when the item is made. The search
    // ends at the nearest table; without a delegate there, or without a table, the result is null
    // and the callers skip the delegate call.
    qe::TableView* tableOf() const {
        for (qe::Node* n = cell->getParent(); n; n = n->getParent())
            if (auto* table = dynamic_cast<qe::TableView*>(n)) return table->getDelegate() ? table : nullptr;
        return nullptr;
    }
    qe::TableViewCell* cell = nullptr;  // the item's grandparent
};

} // namespace

TableViewPriceCell* TableViewPriceCell::create(const IAPCellData& offer) {
    auto* cell = new TableViewPriceCell();
    return qe::createWith(cell, cell->initWithData(offer));
}

bool TableViewPriceCell::initWithData(const IAPCellData& offer) {
    if (!Node::init()) return false;
    // Stored before the parts are made, because the icon is created from data.icon.
    data = offer;
    checkAndRecreateChild();
    loadDataToUI(data);
    statusListener = qe::EventListenerCustom::create(kAdStatusEvent, [this](qe::EventCustom* event) {
        // The listener goes with the cell, so the cell outlives every call.
        onUnityAdsVideoEvent(event);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(statusListener, this);
    return true;
}

void TableViewPriceCell::checkAndRecreateChild() {
    if (!background) {
        background = qe::Sprite::createWithSpriteFrameName(kBackgroundFrame);
        if (background) addChild(background);
    }
    if (!icon) {
        icon = qe::Sprite::createWithSpriteFrameName(data.icon);
        if (icon) addChild(icon);
    }
    if (!menu) {
        menu = qe::Menu::create();
        menu->setPosition(0.f, 0.f);
        addChild(menu);
    }
    if (!buyButton) {
        buyButton = MenuItemSpriteFrame::create(kBuyFrame, [this](qe::Ref* sender) { onBtnBuyTouched(sender); });
        if (buyButton) menu->addChild(buyButton);
    }
    if (!gemsLabel) {
        gemsLabel = centredLabel(kGemsFont, kGemsPage);
        if (gemsLabel) addChild(gemsLabel);
    }
    // The price is a child of the button, so it needs the button first, moves with it and is
    // placed in the button's own coordinates.
    if (!priceLabel && buyButton) {
        priceLabel = centredLabel(kPriceFont, kPricePage);
        if (priceLabel) buyButton->addChild(priceLabel);
    }
    if (!rowMenu) {
        rowMenu = KeysOnlyMenu::create();
        // At the origin, so that the row item's position inside the menu equals its position in
        // the row.
        rowMenu->setPosition(0.f, 0.f);
        addChild(rowMenu);
    }
    if (!rowItem) {
        rowItem = RowItem::create(this);
        if (rowItem) rowMenu->addChild(rowItem);
    }
}

void TableViewPriceCell::setIconColorForVideoReady(bool ready) {
    if (!icon) return;
    // A priced offer stays white whatever the advert status is; only price 0 with no video ready
    // gives grey.
    icon->setColor(data.price != 0.f || ready ? qe::Color3B::WHITE : qe::Color3B::GRAY);
}

void TableViewPriceCell::loadDataToUI(const IAPCellData& offer) {
    data = offer;
    checkAndRecreateChild();
    const bool priced = data.price != 0.f;
    // Any of these may be null when a picture or font is missing, hence the test for each part.
    for (qe::Node* part : std::initializer_list<qe::Node*>{gemsLabel, priceLabel, menu, buyButton})
        if (part) part->setVisible(priced);

    const qe::Size size(px(kWidthPx), px(kHeightPx));
    setContentSize(size);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    // The opposite of the buy menu's visibility, so a row offers keys either the button or the
    // whole row, not both.
    rowMenu->setVisible(!priced);
    if (rowItem) {
        rowItem->setContentSize(size);
        rowItem->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    // Everything below is placed from the background's box, so without it the layout stops here,
    // with the size and the row item already set.
    if (!background) return;
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    const qe::Rect row = background->getBoundingBox();
    if (icon) {
        // The icon may have been created for an earlier offer, so its frame is set on every load.
        icon->setSpriteFrame(data.icon);
        // An offer with a price or gems has its icon at the left end; only one with neither has it
        // near the middle.
        if (priced || data.gems != 0)
            icon->setPosition(row.getMinX() + px(kIconLeftPx) + icon->getBoundingBox().size.width * 0.5f, row.getMidY());
        else
            icon->setPosition(row.getMidX() + px(kFreeIconRightPx), row.getMidY());
        // Asks for the present status, since the event only reports later changes.
        setIconColorForVideoReady(Native::ApplovinAds::getInstance()->isRewardedVideoReady());
    }
    if (buyButton)
        buyButton->setPosition(row.getMaxX() - px(kBuyInsetPx) - buyButton->getContentSize().width * 0.5f, row.getMidY());
    if (gemsLabel) {
        gemsLabel->setString("+" + std::to_string(data.gems));
        gemsLabel->setPosition(row.getMidX() - px(kGemsLeftPx), row.getMidY() - px(kGemsDropPx));
        // Comes after the text, the position and the neighbours are set, because the fit measures
        // all of them.
        fitGemsLabel();
    }
    if (priceLabel && buyButton) {
        priceLabel->setString(format("$%.2f", static_cast<double>(data.price)));
        const qe::Size button = buyButton->getContentSize();
        priceLabel->setPosition(button.width * 0.5f, button.height * kPriceHeightShare);
    }
}

void TableViewPriceCell::fitGemsLabel() {
    // The largest scale, in hundredths, at which the count clears the icon and the button.
    const float left = icon ? icon->getBoundingBox().getMaxX() - px(kIconOverlapPx) : -1e9f;
    // A missing icon or button gives a limit so far away that it never restricts the count.
    const float right = buyButton ? buyButton->getBoundingBox().getMinX() - px(kButtonGapPx) : 1e9f;
    // Each scale is worked out from the step number, so rounding does not add up. Example: limits
    // 100 and 200, a label centred at 140 and 90 wide at scale 1. At 0.89 it starts at 99.95 and
    // fails, at 0.88 it starts at 100.4 and fits. If nothing fits, the label keeps the last scale
    // tried, near 0.1.
    for (int step = 0;; ++step) {
        const float scale = 1.f - kFitStep * static_cast<float>(step);
        if (scale <= kFitFloor) break;
        gemsLabel->setScale(scale);
        const qe::Rect box = gemsLabel->getBoundingBox();
        if (box.getMinX() > left && box.getMaxX() < right) break;
    }
}

void TableViewPriceCell::onUnityAdsVideoEvent(qe::EventCustom* event) {
    const qe::ValueMap* fields = qe::payloadMap(event);
    if (!fields) return;
    auto it = fields->find(kIsReadyKey);
    // An event without a boolean under this key is ignored, and the icon keeps its colour.
    if (it == fields->end() || it->second.getType() != qe::Value::Type::BOOLEAN) return;
    setIconColorForVideoReady(it->second.asBool());
}

// The order matters: the offline test comes before the processing display, so a message never
// leaves that display open. The shared id is written only after show() succeeds, so a tap refused
// there cannot overwrite the id of a purchase under way.
void TableViewPriceCell::onBtnBuyTouched(qe::Ref*) {
    if (!Native::Device::isOnline()) {
        NotificationPopup::show(kOfflineMessage, "");
        return;
    }
    if (!ProcessingNode::show()) return;
    std::string& pending = BuyGemsShop::pendingProductId();
    // Stored before the purchase starts, so the id is already in place for whatever reads it once
    // purchaseItem() is called.
    pending = data.productId;
    GameEventLogs::getInstance()->beginPurchase(pending);
    Native::IAPHelper::purchaseItem(pending);
}
