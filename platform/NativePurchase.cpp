/*
 * Reads and writes a purchase through the JSON helpers. Members the text lacks keep their earlier
 * values, so parsing into a used record overlays it.
 */
#include "platform/NativePurchase.h"

#include "platform/NativeJson.h"

namespace Native {

bool Purchase::parseFromJSONString(const std::string& text) {
    rapidjson::Document doc;
    if (!json::parseObject(text, doc)) return false;
    json::takeString(doc, "orderId", orderId);
    json::takeString(doc, "packageName", packageName);
    json::takeString(doc, "productId", productId);
    json::takeString(doc, "purchaseTime", purchaseTime);
    // Presence decides, not type: {"purchaseToken":5,"token":"x"} leaves the token unchanged,
    // because the first member exists.
    if (!json::takeString(doc, "purchaseToken", purchaseToken)) json::takeString(doc, "token", purchaseToken);
    return true;
}

std::string Purchase::toJSONString() const {
    return json::writeStrings({{"orderId", &orderId},
                               {"productId", &productId},
                               {"packageName", &packageName},
                               {"purchaseTime", &purchaseTime},
                               {"purchaseToken", &purchaseToken}});
}

} // namespace Native
