#pragma once
// Bought gem packs that no open gem shop pays. The shop pays what it buys
// while it is on stage; this takes the billing events when it is not:
// - a purchase the store reports (owned, not consumed: at start-up, or one
//   whose shop has closed meanwhile) is consumed, once per token and run;
// - a consume answer that succeeded pays the purchase's gems through the
//   paying hook, which credits them with the token, so a token already paid
//   (in this run or an earlier one) pays nothing.
// Main thread only; one per process.

#include "engine/base/Ref.h"

#include <functional>
#include <set>
#include <string>

namespace qe {
class EventCustom;
class EventListenerCustom;
} // namespace qe

class UnpaidPurchases {
public:
    // The gems a product pays; 0 for one that is not a gem pack.
    using GemsOf = std::function<unsigned(const std::string& productId)>;
    // Pays a consumed purchase: credits `gems` with the token (UserData::creditPurchase).
    using Pay = std::function<void(const std::string& purchaseToken, unsigned gems)>;

    static UnpaidPurchases* getInstance();
    UnpaidPurchases(const UnpaidPurchases&) = delete;
    UnpaidPurchases& operator=(const UnpaidPurchases&) = delete;

    // Listens for the bridge's purchase and consume events (again, when the
    // director's reset has dropped the listeners).
    void start(GemsOf gemsOf, Pay pay);
    // The gem shop entering and leaving the stage: while one is on it, it
    // alone answers the billing events.
    void shopEntered() { ++_shopsOnStage; }
    void shopLeft() {
        if (_shopsOnStage > 0) --_shopsOnStage;
    }
    bool isShopOnStage() const { return _shopsOnStage > 0; }
    // A new process, as far as this knows: no consume asked for yet.
    void resetForTesting();

private:
    UnpaidPurchases() = default;
    void onPurchasesUpdated();
    void onConsumeFinished(qe::EventCustom* event);

    GemsOf _gemsOf;
    Pay _pay;
    int _shopsOnStage = 0;
    std::set<std::string> _consuming;  // tokens this asked to consume, not answered yet
    qe::RefPtr<qe::EventListenerCustom> _updated, _consumed;
};
