#pragma once
// The desktop's sandbox purchase: asks "Test purchase: no money is charged"
// for a product, then runs the buy or the cancel callback and closes.

#include "toolkit/ModalPopUp.h"

#include <functional>
#include <string>

namespace qe {
class Label;
class Scale9Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class TestPurchasePopUp : public ModalPopUp {
public:
    static constexpr const char* kQuestion = "Test purchase: no money is charged";
    static constexpr const char* kName = "DesktopTestPurchase";

    // On the running scene; null when no scene runs.
    static TestPurchasePopUp* show(const std::string& productId);

    void onBtnBuyTouched(qe::Ref* sender);
    void onBtnCancelTouched(qe::Ref* sender);

    std::function<void()> onBuy;
    std::function<void()> onCancel;

    qe::Label* getLabel() const { return _label; }
    MenuItemSpriteFrame* getBuyButton() const { return _buyButton; }
    MenuItemSpriteFrame* getCancelButton() const { return _cancelButton; }

protected:
    TestPurchasePopUp() = default;
    bool initWithProduct(const std::string& productId);

private:
    void answer(qe::Ref* sender, const std::function<void()>& callback);

    qe::Scale9Sprite* _board = nullptr;            // in the container
    qe::Label* _label = nullptr;                   // in the container
    MenuItemSpriteFrame* _buyButton = nullptr;     // in the menu
    MenuItemSpriteFrame* _cancelButton = nullptr;  // in the menu
    bool _answered = false;
};
