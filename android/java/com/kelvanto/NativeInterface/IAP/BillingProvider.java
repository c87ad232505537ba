package com.kelvanto.NativeInterface.IAP;

/**
 * The application's adapter over its billing library. It reads the product ids with
 * {@link IAPHelper#getSkuListAsJSONString()} and reports through IAPHelper's native methods, from any thread:
 * setup finished, purchases updated (each purchase as its JSON text), cancelled, error, consume finished.
 */
public interface BillingProvider {
    void purchaseItem(String productId);

    void consumeAsync(String purchaseToken);
}
