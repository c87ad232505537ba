#pragma once
// The upgrade shop: a modal pop-up listing the six abilities gems can raise
// (throwing stars, lives, and the durations of the shield, speed shoes,
// spring shoes and magnet), each with its level, the value now and next,
// and a buy button. Purchases take effect in UserData at once.

#include "engine/ui/TableView.h"
#include "toolkit/ModalPopUp.h"
#include "ui/UpgradeData.h"

#include <vector>

namespace qe {
class Menu;
class Scale9Sprite;
class Scene;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;
class UserDiamondLabel;

class UpgradeShop : public ModalPopUp, public qe::TableViewDataSource {
public:
    static constexpr int kShowZOrder = 99999;
    static constexpr const char* kButtonSound = "sound_btnDown.mp3";

    // Null when a picture or font is missing.
    static UpgradeShop* create();
    // Created, centred on the window and added to the scene (the running
    // scene when null); null when there is no scene or creation fails.
    static UpgradeShop* show(qe::Scene* scene);

    // Opens with the common pop-in.
    void onEnter() override;
    void onExit() override;
    // Closes with a click.
    void onBtnCloseTouched(qe::Ref* sender);

    ssize_t numberOfCellsInTableView(qe::TableView* table) override;
    qe::Size cellSizeForTable(qe::TableView* table) override;
    qe::Size tableCellSizeForIndex(qe::TableView* table, ssize_t idx) override;
    qe::TableViewCell* tableCellAtIndex(qe::TableView* table, ssize_t idx) override;

    qe::TableView* getTableView() const { return tableView; }
    UserDiamondLabel* getGemLabel() const { return gemLabel; }
    MenuItemSpriteFrame* getCloseButton() const { return closeButton; }
    const std::vector<UpgradeData>& getItems() const { return items; }

protected:
    UpgradeShop() = default;
    [[nodiscard]] bool init() override;
    bool createElements();
    void layOut();
    void fitGemLabel();

    qe::Scale9Sprite* frontBoard = nullptr;
    qe::Scale9Sprite* backBoard = nullptr;
    qe::Scale9Sprite* gemsPanel = nullptr;
    qe::Sprite* titleBackground = nullptr;
    qe::Sprite* titleText = nullptr;
    UserDiamondLabel* gemLabel = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* closeButton = nullptr;
    qe::TableView* tableView = nullptr;
    std::vector<UpgradeData> items;
};
