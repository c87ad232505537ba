#pragma once
// The billing side of the bridge: the product ids the Java side asks for,
// the purchases it has reported (merged by product id), and the purchase
// and consume requests.

#include "platform/NativePurchase.h"

#include <string>
#include <vector>

namespace Native {

class IAPHelper {
public:
    static IAPHelper* getInstance();
    IAPHelper(const IAPHelper&) = delete;
    IAPHelper& operator=(const IAPHelper&) = delete;

    // Later callbacks say how it went.
    static void purchaseItem(const std::string& productId);
    static void consumeAsync(const std::string& purchaseToken);

    // Main thread. Each text that parses as a purchase replaces the token,
    // time and order id of the known purchase with its product id, or joins
    // the list when none has it.
    void mergePurchases(const std::vector<std::string>& texts);
    // Main thread: the first purchase with this token gets an empty token.
    void clearPurchaseToken(const std::string& purchaseToken);
    // The product ids as a JSON array of strings, without spaces.
    std::string getSkuListAsJSONString() const;

    std::vector<Purchase> purchases;
    // Filled at start-up, before the Java side asks for them.
    std::vector<std::string> productIds;

private:
    IAPHelper() = default;
};

} // namespace Native
