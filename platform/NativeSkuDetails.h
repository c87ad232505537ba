#pragma once
// A product as the billing service describes it, in its JSON form.

#include <string>

namespace Native {

struct SkuDetails {
    std::string productId;
    std::string type;
    std::string price;

    // Takes "type", "productId" and "price" when they are strings; false,
    // and nothing changed, when the text is not a JSON object.
    bool parseFromJSONString(const std::string& text);
    // {"productId":…,"type":…,"price":…}, compact.
    std::string toJSONString() const;
};

} // namespace Native
