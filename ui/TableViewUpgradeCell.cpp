/*
 * Builds, fills and lays out one row of the upgrade shop, and carries out the purchase behind its
 * buy button. Creating a row only makes its parts; loadDataToUI must follow to give them text,
 * size, positions and visibility, and it runs again when a row is reused for another item. The row
 * keeps its own copy of the item, but that copy holds no level: level, values and price are read
 * from UserData through it at each load. A purchase changes UserData first and then reloads the
 * row from the same copy.
 */
#include "ui/TableViewUpgradeCell.h"

#include "data/UserData.h"
#include "engine/2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/GameAnalytics.h"
#include "platform/GameEventLogs.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"
#include "ui/NumberLabel.h"
#include "ui/UpgradeDotNode.h"

#include <string>

namespace {

const char* const kTabFrame = "images/shop/shop_item_tab_bg.png";
const char* const kMaxFrame = "images/shop/shop_item_text_max.png";
const char* const kArrowFrame = "images/shop/shop_item_arrow.png";
const char* const kBuyFrame = "images/shop/btn/btn_shop_gem.png";
const char* const kCostFont = "images/font_number_6.fnt";
const char* const kCostPage = "images/font_number_6.png";
const char* const kValueFont = "images/font_number_7.fnt";
const char* const kValuePage = "images/font_number_7.png";

// The tab's nine-slice middle: x, y from the top-left, width, height.
constexpr float kTabCapX = 75.f, kTabCapY = 45.f, kTabCapW = 78.f, kTabCapH = 40.f;
// Distances are in pixels before conversion, so layOut passes them through px(); the two scales
// are plain factors and are used as they stand.
constexpr float kTitleBelowTopPx = 10.f;
constexpr float kDotsBelowTitlePx = 2.f;
constexpr float kArrowBelowDotsPx = 1.f;
constexpr float kMaxRightPx = 2.f;
constexpr float kMaxBelowArrowPx = 1.f;
constexpr float kValueGapPx = 5.f;
constexpr float kValueRaisePx = 3.f;
constexpr float kBuyInsetPx = 14.f;
constexpr float kCostRightPx = 1.f;
constexpr float kCostDropPx = 5.f;
constexpr float kCostScale = 0.8f;
constexpr float kValueScale = 0.85f;

float px(float pixels) { return UiMetrics::px(pixels); }

// Starts with empty text, because the value is known only in loadDataToUI. The centred anchor
// matters to layOut, which places the label by adding or subtracting half its width.
qe::Label* valueLabel(float scale) {
    qe::Label* label = NumberLabel::create(kValueFont, kValuePage, "", qe::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    label->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    return label;
}

// Passes null through, so a part that could not be made stays a null member. checkAndRecreateChild
// then tries it again on its next call, and the code that uses the part skips it.
template <typename T>
T* addPart(qe::Node* parent, T* part) {
    if (part) parent->addChild(part);
    return part;
}

void showPart(qe::Node* part, bool visible) {
    if (part) part->setVisible(visible);
}

} // namespace

TableViewUpgradeCell* TableViewUpgradeCell::create(const UpgradeData& item) {
    auto* cell = new TableViewUpgradeCell();
    return qe::createWith(cell, cell->initWithData(item));
}

bool TableViewUpgradeCell::initWithData(const UpgradeData& item) {
    if (!Node::init()) return false;
    // The copy lets the buy button work later without relying on the caller's object still
    // existing.
    data = item;
    checkAndRecreateChild(data);
    return true;
}

// Each part has its own null check, so repeated calls add nothing twice and only fill the gaps.
// The background comes first so that the parts added after it lie on top.
void TableViewUpgradeCell::checkAndRecreateChild(UpgradeData& item) {
    if (!tabBackground)
        tabBackground = addPart(this, qe::Scale9Sprite::createWithSpriteFrameName(
                                          kTabFrame, qe::Rect(px(kTabCapX), px(kTabCapY), px(kTabCapW), px(kTabCapH))));
    if (!title) title = addPart(this, qe::Sprite::createWithSpriteFrameName(item.titleFrame));
    if (!icon) icon = addPart(this, qe::Sprite::createWithSpriteFrameName(item.iconFrame));
    if (!maxMark) maxMark = addPart(this, qe::Sprite::createWithSpriteFrameName(kMaxFrame));
    if (!arrow) arrow = addPart(this, qe::Sprite::createWithSpriteFrameName(kArrowFrame));
    if (!dots) dots = addPart(this, UpgradeDotNode::create(item.maxBoostLevel()));
    // The menu must exist before the button, which is added to it. At position 0, 0 it shares the
    // row's origin, so layOut can place the button in row coordinates.
    if (!menu) {
        menu = qe::Menu::create();
        menu->setPosition(0.f, 0.f);
        addChild(menu);
    }
    if (!buyButton) {
        // Tinted grey while pressed.
        buyButton = MenuItemSpriteFrame::create(kBuyFrame, [this](qe::Ref* sender) { onBtnUpgradeTouched(sender); });
        if (buyButton) menu->addChild(buyButton);
    }
    // The price is a child of the button: it moves and hides with it, and cannot exist without it.
    if (!costLabel && buyButton) {
        costLabel = NumberLabel::create(kCostFont, kCostPage, "", qe::TextHAlignment::CENTER);
        if (costLabel) {
            costLabel->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
            costLabel->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
            costLabel->setScale(kCostScale);
            buyButton->addChild(costLabel);
        }
    }
    if (!valueNowLabel) valueNowLabel = addPart(this, valueLabel(kValueScale));
    if (!valueNextLabel) valueNextLabel = addPart(this, valueLabel(kValueScale));
    if (!valueMaxLabel) valueMaxLabel = addPart(this, valueLabel(1.f));
}

// After the first line only the member is read, so the row may be passed its own data, as the
// purchase does.
void TableViewUpgradeCell::loadDataToUI(const UpgradeData& item) {
    data = item;
    checkAndRecreateChild(data);
    // layOut reads this size back as the row's area, so it has to be set before that call.
    setContentSize(qe::Size(px(kWidthPx), px(kHeightPx)));
    // A reused row may still carry the pictures of another ability, since creation chose them for
    // the first item only.
    if (icon) icon->setSpriteFrame(data.iconFrame);
    if (title) title->setSpriteFrame(data.titleFrame);
    if (dots) {
        // The count goes first: a changed count rebuilds the dots, which would discard a lit state
        // set earlier.
        dots->setCount(data.maxBoostLevel());
        // With 5 levels, level 2 lights 3 dots and level 4 lights all 5; a saved level of 9 also
        // lights 5.
        const unsigned level = data.currentBoostLevel();
        // Lights one dot per level reached, counting level 0; never wraps.
        dots->setEnabledDot(level < data.maxBoostLevel() ? level + 1 : data.maxBoostLevel());
    }
    // At the top level both results are equal, so the label for the maximum can take its text from
    // next.
    unsigned now = 0, next = 0;
    data.upgradeCalculate(now, next);
    if (valueNowLabel) valueNowLabel->setString(data.valueText(now));
    if (valueNextLabel) valueNextLabel->setString(data.valueText(next));
    if (valueMaxLabel) valueMaxLabel->setString(data.valueText(next));
    if (costLabel) costLabel->setString(std::to_string(data.upgradeCost()));
    // Comes after the texts are set, because the value labels are placed by their current widths.
    layOut();

    // The two groups of parts exclude each other: arrow, both values and button below the top
    // level, mark and single value at it. The price needs no entry here because it hides with its
    // button.
    const bool top = data.isMaxLevel();
    for (qe::Node* part : std::initializer_list<qe::Node*>{arrow, valueNowLabel, valueNextLabel, buyButton})
        showPart(part, !top);
    showPart(maxMark, top);
    showPart(valueMaxLabel, top);
}

// Works from the top down, with y growing upwards: each part is placed against the bounding box of
// the one before it, so a part must have its position before its box is read.
void TableViewUpgradeCell::layOut() {
    const qe::Size cell = getContentSize();
    if (!tabBackground) return;
    // Stretched to the row and centred in it, the tab covers the row exactly, and its box serves
    // as the frame for the other parts.
    tabBackground->setContentSize(cell);
    tabBackground->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    tabBackground->setPosition(cell.width * 0.5f, cell.height * 0.5f);
    const qe::Rect tab = tabBackground->getBoundingBox();

    if (icon) icon->setPosition(tab.getMinX() + icon->getBoundingBox().size.width * 0.5f, tab.getMidY());
    // Holds the lower edge of the last part placed. If the title or the dots are absent it keeps
    // its value, and the next part moves up into the gap.
    float below = tab.getMaxY();
    if (title) {
        title->setPosition(tab.getMidX(), tab.getMaxY() - title->getBoundingBox().size.height * 0.5f - px(kTitleBelowTopPx));
        below = title->getBoundingBox().getMinY();
    }
    if (dots) {
        // The dots' anchor is their middle, so this distance runs from the title's lower edge to
        // the middle line of the dots, not to their top.
        dots->setPosition(tab.getMidX(), below - px(kDotsBelowTitlePx));
        below = dots->getBoundingBox().getMinY();
    }
    if (arrow) {
        arrow->setPosition(tab.getMidX(), below - arrow->getBoundingBox().size.height * 0.5f - px(kArrowBelowDotsPx));
        // The arrow is the reference for the mark and all three value labels, even at the top
        // level, where it is hidden itself. Its box is therefore used without regard to
        // visibility.
        const qe::Rect box = arrow->getBoundingBox();
        if (maxMark)
            maxMark->setPosition(tab.size.width * 0.5f + px(kMaxRightPx),
                                 box.getMinY() - maxMark->getBoundingBox().size.height * 0.5f - px(kMaxBelowArrowPx));
        const float y = box.getMidY() + px(kValueRaisePx);
        // Half the label's width plus the gap keeps the near edge at a fixed distance whatever the
        // text. With px() taken as one to one, an arrow starting at x 190 and a label 40 wide give
        // a centre of 165, so the label ends at 185, 5 short of the arrow.
        if (valueNowLabel)
            valueNowLabel->setPosition(box.getMinX() - valueNowLabel->getBoundingBox().size.width * 0.5f - px(kValueGapPx), y);
        if (valueNextLabel)
            valueNextLabel->setPosition(box.getMaxX() + valueNextLabel->getBoundingBox().size.width * 0.5f + px(kValueGapPx),
                                        y);
        if (valueMaxLabel) valueMaxLabel->setPosition(arrow->getPositionX(), arrow->getPositionY() + px(kValueRaisePx));
    }
    if (buyButton) {
        // The price is placed in the button's own coordinates, which needs the unscaled content
        // size; the button itself is placed in the row by its bounding box.
        const qe::Size button = buyButton->getContentSize();
        buyButton->setPosition(tab.getMaxX() - buyButton->getBoundingBox().size.width * 0.5f - px(kBuyInsetPx), tab.getMidY());
        if (costLabel) costLabel->setPosition(button.width * 0.5f + px(kCostRightPx), button.height * 0.5f - px(kCostDropPx));
    }
}

void TableViewUpgradeCell::onBtnUpgradeTouched(qe::Ref*) {
    UserData* user = UserData::getInstance();
    const unsigned gems = user->getPlayerDiamonds();
    // The price depends on the current level, so it has to be read before upgrade() raises that
    // level.
    const int price = data.upgradeCost();
    SoundManager* sound = SoundManager::getInstance();
    // The sign is tested first because a negative price cast to unsigned would become a huge
    // number. With a price of 50, 49 gems are refused and 50 are enough, leaving 0.
    if (price < 0 || gems < static_cast<unsigned>(price)) {
        sound->playSound(kButtonSound);
        NotificationPopup::show(kTooFewGemsMessage, "");
        return;
    }
    // The button is hidden at the top level, but this handler is public and can be called without
    // it.
    if (data.isMaxLevel()) return;
    const unsigned oldLevel = data.currentBoostLevel();
    const std::string name = data.upgrade();
    // Gems go only for a level that was really gained.
    if (data.currentBoostLevel() != oldLevel + 1) return;
    // Cannot wrap below zero, as gems was found to be at least the price above: 120 gems and a
    // price of 50 leave 70.
    user->setPlayerDiamond(gems - static_cast<unsigned>(price));
    getEventDispatcher()->dispatchCustomEvent(kReloadEvent);
    // Passing the same data is enough to show the new level, dots and price, because they are read
    // from UserData again.
    loadDataToUI(data);
    const unsigned newLevel = oldLevel + 1;
    GameAnalytics::Sdk* analytics = GameAnalytics::sdk();
    // One purchase makes two entries: gems going out by the price, and the ability coming in with
    // its new level as the amount.
    analytics->addResourceEvent(GameAnalytics::FlowType::Sink, "Gems", static_cast<float>(price), name, name);
    analytics->addResourceEvent(GameAnalytics::FlowType::Source, name, static_cast<float>(newLevel), "Gems", "Gems");
    // isMaxLevel is asked after the upgrade, so it tells whether this purchase reached the top:
    // with 5 levels, going from 3 to 4 reports true.
    GameEventLogs::getInstance()->upgradeBoostItemInShop(name, static_cast<int>(oldLevel), static_cast<int>(newLevel),
                                                         data.isMaxLevel());
    sound->playSound(kUpgradeSound);
    NotificationPopup::show(kUpgradedMessage, "");
}
