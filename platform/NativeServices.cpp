/*
 * Holds the services in use and the fallback without any, whose purchase and consume requests
 * report failure through Callbacks; passing null reinstates that fallback.
 */
#include "platform/NativeServices.h"

#include "platform/NativeCallbacks.h"

namespace Native {

namespace {
Services gNone;
Services* gInstalled = &gNone;
} // namespace

void Services::purchaseItem(const std::string&) { Callbacks::onPurchaseError(); }

void Services::consumeAsync(const std::string& purchaseToken) { Callbacks::onConsumeFinished(purchaseToken, false); }

Services* services() { return gInstalled; }

void setServices(Services* installed) { gInstalled = installed ? installed : &gNone; }

} // namespace Native
