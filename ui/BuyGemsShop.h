#pragma once
// The gem shop: a pop-up over the world map listing a free offer (a
// rewarded video for 100 gems) and six gem packs sold through the billing
// service. It runs a purchase through the bridge (buy, then consume) and
// grants the gems through the gift effect; it never writes the count itself.
//
// A purchase token pays its gems once: the effect credits a pack together
// with its token in the user data, and a token found there is never paid
// again, whether the billing service repeats its answer in this run or
// replays it after a restart.

#include "engine/ui/TableView.h"
#include "ui/IAPCellData.h"

#include <string>
#include <vector>

namespace qe {
class EventCustom;
class LayerColor;
class Menu;
class Scale9Sprite;
class Scene;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;
class TableViewPriceCell;
class UserDiamondLabel;

class BuyGemsShop : public qe::Node, public qe::TableViewDataSource, public qe::TableViewDelegate {
public:
    static constexpr const char* kName = "BuyGemsShop";
    static constexpr int kShowZOrder = 99999;
    static constexpr int kVideoGems = 100;
    static constexpr int kIconPressTag = 123;
    static constexpr const char* kBillingErrorMessage = "Error: 1! Please try again later!";
    static constexpr const char* kConsumeErrorMessage = "Error: 2! Please try again later!";
    static constexpr const char* kIsCompletedKey = "isCompleted";

    // The seven offers, in display order.
    static std::vector<IAPCellData> offers();
    // The product being bought: set by a buy button, read and cleared by
    // the purchase events; empty while no purchase runs. One per process.
    static std::string& pendingProductId();
    // Packs bought but not paid by an open shop (reported at start-up, or
    // answered after the shop closed) are consumed and paid from then on:
    // with the gift effect over the world map, else credited directly.
    static void payPurchasesWhileClosed();

    // Null when a picture or font is missing.
    static BuyGemsShop* create();
    // Created, placed at the window's centre raised by 15 px and added to the
    // scene (the running scene when null); null when there is neither.
    static BuyGemsShop* show(qe::Scene* scene);

    // Remembers the video status, listens for the ad and billing events and counts the gems up.
    void onEnter() override;
    // Off stage, the process-wide payer takes the billing events.
    void onExit() override;
    // The video status, every frame.
    void update(float delta) override;
    void onBtnCloseTouched(qe::Ref* sender);
    // Tells the rows whether a rewarded video is ready (the remembered flag).
    void dispatchAdStatusChanged();
    void onEventCustomFired(qe::EventCustom* event);
    // A rewarded video's finish event: watched to its end, 100 gems and a
    // finished log; otherwise a skipped log; nothing without a payload.
    // The map's top bar pays the videos watched from it the same way.
    static void payWatchedVideo(const qe::EventCustom* event);

    ssize_t numberOfCellsInTableView(qe::TableView* table) override;
    qe::Size cellSizeForTable(qe::TableView* table) override;
    qe::Size tableCellSizeForIndex(qe::TableView* table, ssize_t idx) override;
    qe::TableViewCell* tableCellAtIndex(qe::TableView* table, ssize_t idx) override;
    void tableCellTouched(qe::TableView* table, qe::TableViewCell* cell) override;
    void tableCellHighlight(qe::TableView* table, qe::TableViewCell* cell) override;
    void tableCellUnhighlight(qe::TableView* table, qe::TableViewCell* cell) override;
    static qe::Sprite* getCellIconSprite(qe::TableViewCell* cell);

    const std::vector<IAPCellData>& getOffers() const { return cellData; }
    qe::TableView* getTableView() const { return tableView; }
    UserDiamondLabel* getGemLabel() const { return gemLabel; }
    qe::Scale9Sprite* getGemPlate() const { return gemPlate; }
    MenuItemSpriteFrame* getCloseButton() const { return closeButton; }
    qe::Node* getContainer() const { return container; }
    bool isVideoReadyRemembered() const { return videoReady; }

protected:
    BuyGemsShop() = default;
    [[nodiscard]] bool init() override;
    bool createElements();
    void layOut();
    // The counter's on-changed callback: the plate widens (up to 160 px), then the counter shrinks.
    void fitPlate();
    void checkAdStatus();
    void onPurchaseUpdated();
    void onConsumeFinished(qe::EventCustom* event);
    void onVideoFinished(qe::EventCustom* event);
    void watchVideo(TableViewPriceCell* cell);
    const IAPCellData* offerFor(const std::string& productId) const;

    bool videoReady = false;
    bool listening = false;
    qe::LayerColor* dimLayer = nullptr;
    qe::Node* container = nullptr;
    qe::Scale9Sprite* backBoard = nullptr;
    qe::Scale9Sprite* frontBoard = nullptr;
    qe::Scale9Sprite* gemPlate = nullptr;
    qe::Sprite* titleBackground = nullptr;
    qe::Sprite* title = nullptr;
    UserDiamondLabel* gemLabel = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* closeButton = nullptr;
    qe::TableView* tableView = nullptr;
    std::vector<IAPCellData> cellData;
};
