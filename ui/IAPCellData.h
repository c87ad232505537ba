#pragma once
// One offer of the gem shop: a billing product (or, with an empty id, the
// free video), its picture, its price in dollars, its bonus share and gems.

#include <string>

struct IAPCellData {
    std::string productId;  // empty for the free offer
    std::string icon;       // sprite-frame name
    float price = 0.f;
    float bonus = 0.f;      // extra gems as a share of the pack
    int gems = 0;

    IAPCellData() = default;
    IAPCellData(std::string product, std::string iconFrame, int packGems, float dollars, float bonusShare)
        : productId(std::move(product)), icon(std::move(iconFrame)), price(dollars), bonus(bonusShare), gems(packGems) {}

    // The gems a bought pack pays: the pack and its bonus, in 32-bit float, toward zero.
    int grantedGems() const { return static_cast<int>(static_cast<float>(gems) + bonus * static_cast<float>(gems)); }
};
