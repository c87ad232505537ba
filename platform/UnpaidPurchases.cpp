#include "platform/UnpaidPurchases.h"

#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "platform/GameEventLogs.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativeIAPHelper.h"

#include <algorithm>
#include <utility>

UnpaidPurchases* UnpaidPurchases::getInstance() {
    static UnpaidPurchases instance;
    return &instance;
}

void UnpaidPurchases::start(GemsOf gemsOf, Pay pay) {
    _gemsOf = std::move(gemsOf);
    _pay = std::move(pay);
    qe::EventDispatcher* dispatcher = qe::Director::getInstance()->getEventDispatcher();
    // Fixed priority: heard whatever scene runs, after the shop's own listeners.
    if (!_updated || !_updated->isRegistered())
        _updated = dispatcher->addCustomEventListener(Native::IAP_EVENT_PURCHASE_UPDATED,
                                                      [this](qe::EventCustom*) { onPurchasesUpdated(); });
    if (!_consumed || !_consumed->isRegistered())
        _consumed = dispatcher->addCustomEventListener(Native::IAP_EVENT_CONSUME_FINISHED,
                                                       [this](qe::EventCustom* event) { onConsumeFinished(event); });
}

void UnpaidPurchases::resetForTesting() {
    _shopsOnStage = 0;
    _consuming.clear();
}

void UnpaidPurchases::onPurchasesUpdated() {
    if (isShopOnStage() || !_gemsOf) return;
    // A paid token the store still owns is consumed too: it pays nothing
    // more, and the pack can be bought again.
    for (const Native::Purchase& purchase : Native::IAPHelper::getInstance()->purchases) {
        if (purchase.purchaseToken.empty() || _gemsOf(purchase.productId) == 0) continue;
        if (!_consuming.insert(purchase.purchaseToken).second) continue;
        Native::IAPHelper::consumeAsync(purchase.purchaseToken);
    }
}

void UnpaidPurchases::onConsumeFinished(qe::EventCustom* event) {
    std::string token;
    bool consumed = false;
    if (!Native::readConsumeFinished(event, token, consumed)) return;
    _consuming.erase(token);
    // A failed consumption stays owned: the store reports it again later.
    if (isShopOnStage() || !consumed || token.empty() || !_gemsOf || !_pay) return;
    if (UserData::getInstance()->isPurchaseCredited(token)) return;
    // The bridge forgets the token right after this event.
    const std::vector<Native::Purchase>& purchases = Native::IAPHelper::getInstance()->purchases;
    auto purchase = std::find_if(purchases.begin(), purchases.end(),
                                 [&](const Native::Purchase& p) { return p.purchaseToken == token; });
    if (purchase == purchases.end()) return;
    const std::string productId = purchase->productId;
    const unsigned gems = _gemsOf(productId);
    if (gems == 0) return;
    _pay(token, gems);
    GameEventLogs::getInstance()->finishedPurchase(productId);
}
