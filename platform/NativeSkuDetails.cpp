/*
 * Reads and writes a product description through the JSON helpers; members that are absent or not
 * strings keep the values they had before parsing.
 */
#include "platform/NativeSkuDetails.h"

#include "platform/NativeJson.h"

namespace Native {

bool SkuDetails::parseFromJSONString(const std::string& text) {
    rapidjson::Document doc;
    if (!json::parseObject(text, doc)) return false;
    json::takeString(doc, "type", type);
    json::takeString(doc, "productId", productId);
    json::takeString(doc, "price", price);
    return true;
}

std::string SkuDetails::toJSONString() const {
    return json::writeStrings({{"productId", &productId}, {"type", &type}, {"price", &price}});
}

} // namespace Native
