#pragma once
// One row of the upgrade shop: the ability's icon and name, its levels as
// dots, the value now and after the next upgrade (or the top value with a
// MAX mark), and a buy button with the price in gems.

#include "engine/ui/TableView.h"
#include "ui/UpgradeData.h"

namespace qe {
class Label;
class Menu;
class Scale9Sprite;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;
class UpgradeDotNode;

class TableViewUpgradeCell : public qe::TableViewCell {
public:
    static constexpr float kWidthPx = 400.f;
    static constexpr float kHeightPx = 145.f;
    static constexpr const char* kButtonSound = "sound_btnDown.mp3";
    static constexpr const char* kUpgradeSound = "sound_upgrade.mp3";
    static constexpr const char* kReloadEvent = "EVENT_CUSTOM_RELOAD_SHOP_TABLEVIEW";
    static constexpr const char* kTooFewGemsMessage = "Not enough diamonds!";
    static constexpr const char* kUpgradedMessage = "Upgrade successed!";

    static TableViewUpgradeCell* create(const UpgradeData& data);

    // Creates the parts that do not exist yet (a missing picture leaves its part out).
    void checkAndRecreateChild(UpgradeData& data);
    // Shows the row for `data` at the player's current level.
    void loadDataToUI(const UpgradeData& data);
    // Buys the next level with gems when there are enough.
    void onBtnUpgradeTouched(qe::Ref* sender);

    const UpgradeData& getData() const { return data; }
    UpgradeDotNode* getDots() const { return dots; }
    qe::Sprite* getMaxMark() const { return maxMark; }
    qe::Sprite* getArrow() const { return arrow; }
    qe::Label* getValueNowLabel() const { return valueNowLabel; }
    qe::Label* getValueNextLabel() const { return valueNextLabel; }
    qe::Label* getValueMaxLabel() const { return valueMaxLabel; }
    qe::Label* getCostLabel() const { return costLabel; }
    MenuItemSpriteFrame* getBuyButton() const { return buyButton; }

protected:
    TableViewUpgradeCell() = default;
    [[nodiscard]] bool initWithData(const UpgradeData& data);
    void layOut();

    UpgradeDotNode* dots = nullptr;
    qe::Scale9Sprite* tabBackground = nullptr;
    qe::Sprite* title = nullptr;
    qe::Sprite* icon = nullptr;
    qe::Sprite* maxMark = nullptr;
    qe::Sprite* arrow = nullptr;
    qe::Label* valueNowLabel = nullptr;
    qe::Label* valueNextLabel = nullptr;
    qe::Label* valueMaxLabel = nullptr;
    qe::Label* costLabel = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* buyButton = nullptr;
    UpgradeData data;
};
