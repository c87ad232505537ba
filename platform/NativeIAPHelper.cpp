/*
 * Sends purchase and consume requests to the services in use and keeps the list of reported
 * purchases, one entry per product id as long as mergePurchases alone fills it. clearPurchaseToken
 * later empties a token but leaves the entry in the list.
 */
#include "platform/NativeIAPHelper.h"

#include "platform/NativeJson.h"
#include "platform/NativeServices.h"

#include <algorithm>

namespace Native {

IAPHelper* IAPHelper::getInstance() {
    static IAPHelper instance;
    return &instance;
}

void IAPHelper::purchaseItem(const std::string& productId) { services()->purchaseItem(productId); }

void IAPHelper::consumeAsync(const std::string& purchaseToken) { services()->consumeAsync(purchaseToken); }

void IAPHelper::mergePurchases(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        // A fresh record for each text, so no member carries over from the one before.
        Purchase update;
        if (!update.parseFromJSONString(text)) continue;
        auto known = std::find_if(purchases.begin(), purchases.end(),
                                  [&](const Purchase& p) { return p.productId == update.productId; });
        // Two texts for one new product in the same call leave one entry: the first is added, the
        // second updates it.
        if (known == purchases.end()) {
            purchases.push_back(update);
            continue;
        }
        // packageName is not taken over; it stays as first reported.
        known->purchaseToken = update.purchaseToken;
        known->purchaseTime = update.purchaseTime;
        known->orderId = update.orderId;
    }
}

void IAPHelper::clearPurchaseToken(const std::string& purchaseToken) {
    auto it = std::find_if(purchases.begin(), purchases.end(),
                           [&](const Purchase& p) { return p.purchaseToken == purchaseToken; });
    if (it != purchases.end()) it->purchaseToken.clear();
}

std::string IAPHelper::getSkuListAsJSONString() const { return json::writeArray(productIds); }

} // namespace Native
