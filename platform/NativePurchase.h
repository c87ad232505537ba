#pragma once
// A purchase as the billing service reports it, read from and written to
// its JSON form.

#include <string>

namespace Native {

struct Purchase {
    std::string orderId;
    std::string packageName;
    std::string productId;
    std::string purchaseTime;
    std::string purchaseToken;

    // Takes "orderId", "packageName", "productId", "purchaseTime" and
    // "purchaseToken" (or, without it, "token"), each only when it is a
    // string. False, and nothing changed, when the text is not a JSON object.
    bool parseFromJSONString(const std::string& text);
    // {"orderId":…,"productId":…,"packageName":…,"purchaseTime":…,"purchaseToken":…}, compact.
    std::string toJSONString() const;
};

} // namespace Native
