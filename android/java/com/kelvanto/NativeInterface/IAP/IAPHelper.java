package com.kelvanto.NativeInterface.IAP;

import java.util.ArrayList;

/** Called by the game on its main thread. Without a provider every purchase fails and nothing is consumed. */
public final class IAPHelper {
    private static volatile BillingProvider provider;

    private IAPHelper() {}

    public static void setProvider(BillingProvider billing) {
        provider = billing;
    }

    public static void purchaseItem(String productId) {
        BillingProvider p = provider;
        if (p != null) p.purchaseItem(productId);
        else onPurchaseError();
    }

    public static void consumeAsync(String purchaseToken) {
        BillingProvider p = provider;
        if (p != null) p.consumeAsync(purchaseToken);
        else onConsumeFinished(purchaseToken, false);
    }

    public static native void onUserCancelledPurchaseFlow();

    public static native void onPurchaseError();

    public static native void onIapSetupFinished();

    /** Each item is one purchase's JSON text (orderId, packageName, productId, purchaseTime, purchaseToken). */
    public static native void onIapPurchaseUpdated(ArrayList<String> purchases);

    public static native void onConsumeFinished(String purchaseToken, boolean result);

    /** The game's product ids as a JSON array of strings. */
    public static native String getSkuListAsJSONString();
}
