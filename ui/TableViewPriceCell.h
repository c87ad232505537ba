#pragma once
// One row of the gem shop: the offer's picture, and for a gem pack the gems
// it pays and a buy button with its price. The free offer (price 0) shows
// its picture alone, grey while no rewarded video is ready; keys reach it
// through an item over the whole row that fingers pass through (a press key
// on it does what a finger on the row does).

#include "engine/ui/TableView.h"
#include "ui/IAPCellData.h"

namespace qe {
class EventCustom;
class EventListenerCustom;
class Label;
class Menu;
class MenuItem;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class TableViewPriceCell : public qe::TableViewCell {
public:
    static constexpr float kWidthPx = 395.f;
    static constexpr float kHeightPx = 115.f;
    static constexpr const char* kAdStatusEvent = "RewardedVideoAdStatusChanged";
    static constexpr const char* kIsReadyKey = "isReady";
    static constexpr const char* kOfflineMessage = "No internet connection!";

    // Null when the engine cell cannot be made.
    static TableViewPriceCell* create(const IAPCellData& data);

    // Creates the parts that do not exist yet (a missing picture or font leaves its part out).
    void checkAndRecreateChild();
    // Shows `data`: its picture, gems and price, laid out in the row.
    void loadDataToUI(const IAPCellData& data);
    // Starts buying the row's pack: offline, a message; busy, nothing.
    void onBtnBuyTouched(qe::Ref* sender);
    // The free offer's picture follows the shop's rewarded-video status.
    void onUnityAdsVideoEvent(qe::EventCustom* event);
    // White for a priced offer; for the free one white only while a video is ready.
    void setIconColorForVideoReady(bool ready);

    const IAPCellData& getData() const { return data; }
    qe::Sprite* getBackground() const { return background; }
    qe::Sprite* getIcon() const { return icon; }
    qe::Label* getGemsLabel() const { return gemsLabel; }
    qe::Label* getPriceLabel() const { return priceLabel; }
    qe::Menu* getMenu() const { return menu; }
    MenuItemSpriteFrame* getBuyButton() const { return buyButton; }
    // The free offer's stand-in for keys; hidden on a priced row.
    qe::MenuItem* getRowItem() const { return rowItem; }

protected:
    TableViewPriceCell() = default;
    [[nodiscard]] bool initWithData(const IAPCellData& data);
    void fitGemsLabel();

    qe::Sprite* background = nullptr;
    qe::Sprite* icon = nullptr;
    qe::Label* gemsLabel = nullptr;
    qe::Label* priceLabel = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* buyButton = nullptr;
    qe::Menu* rowMenu = nullptr;
    qe::MenuItem* rowItem = nullptr;
    qe::EventListenerCustom* statusListener = nullptr;
    IAPCellData data;
};
