// The bridge's purchase and product records in their JSON forms.

#include "platform/NativePurchase.h"
#include "platform/NativeSkuDetails.h"

#include <gtest/gtest.h>

namespace {

TEST(NativePurchaseTest, ReadsTheStringMembersAndTakesTokenOnlyWithoutPurchaseToken) {
    struct Case {
        const char* json;
        const char* token;
    };
    // When both members are given, "purchaseToken" wins, so the first row yields "p" and not "t".
    const Case cases[] = {
        {R"({"purchaseToken":"p","token":"t"})", "p"},
        {R"({"token":"t"})", "t"},
        {R"({"purchaseToken":7,"token":"t"})", "kept"},  // present but not a string: "token" does not stand in
        {R"({"productId":"x"})", "kept"},
    };
    for (const Case& c : cases) {
        Native::Purchase purchase;
        // The preset tells a token left alone from one that was cleared: the last two rows give no
        // usable token, yet the parse still succeeds.
        purchase.purchaseToken = "kept";
        EXPECT_TRUE(purchase.parseFromJSONString(c.json)) << c.json;
        EXPECT_EQ(purchase.purchaseToken, c.token) << c.json;
    }
}

TEST(NativePurchaseTest, TextThatIsNotAJsonObjectChangesNothing) {
    // The array and the quoted string are valid JSON but not objects. The last text lacks its
    // closing brace, so a readable orderId comes before the error and must still not reach the
    // field.
    for (const char* text : {"", "not json", "[1,2]", "\"s\"", R"({"orderId":"a")"}) {
        Native::Purchase purchase;
        purchase.orderId = "before";
        EXPECT_FALSE(purchase.parseFromJSONString(text)) << text;
        EXPECT_EQ(purchase.orderId, "before") << text;
    }
}

TEST(NativePurchaseTest, WritesItsFieldsInOrderAndEscapesThem) {
    // The initialisers follow the order of the members, where the package name comes before the
    // product id; the JSON puts productId first.
    Native::Purchase purchase{"GPA.1", "com.kelvanto.quimbarra.free", "product1", "1700000000", "to\"k\\en"};
    const std::string json = purchase.toJSONString();
    EXPECT_EQ(json, R"({"orderId":"GPA.1","productId":"product1","packageName":"com.kelvanto.quimbarra.free",)"
                    R"("purchaseTime":"1700000000","purchaseToken":"to\"k\\en"})");
    Native::Purchase back;
    ASSERT_TRUE(back.parseFromJSONString(json)) << "a quote in a field still gives JSON that reads back";
    EXPECT_EQ(back.purchaseToken, purchase.purchaseToken);
}

TEST(NativeSkuDetailsTest, ReadsAndWritesItsThreeStrings) {
    Native::SkuDetails sku;
    // The unknown "title" is accepted and is gone when the record is written again.
    ASSERT_TRUE(sku.parseFromJSONString(R"({"price":"$0.99","type":"inapp","productId":"product2","title":"x"})"));
    EXPECT_EQ(sku.toJSONString(), R"({"productId":"product2","type":"inapp","price":"$0.99"})");
    EXPECT_FALSE(sku.parseFromJSONString("{"));
}

} // namespace
