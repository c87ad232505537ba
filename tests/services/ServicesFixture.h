#pragma once
// A writable directory per case, the engine's HTTP wiring on the director's
// queue, and platform services that answer as a phone online would.

#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/EngineServices.h"
#include "platform/AdvertisingServices.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/Native.h"
#include "platform/NativeServices.h"
#include "tests/data/SaveFixture.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qbtest {

struct FakeServices : Native::Services {
    bool online = true;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int rateCalls = 0;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;

    bool isOnline() override { return online; }
    void loadInterstitialAd() override { ++interstitialLoads; }
    void showInterstitialAd() override { ++interstitialShows; }
    void rateApp() override { ++rateCalls; }
    void reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        events.emplace_back(name, parameters);
    }
};

class ServicesTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        qe::installEngineServices();
        qe::HttpClient::getInstance()->setSettings(qe::HttpSettings());
        Native::setServices(&services);
        UserData::reloadForTesting();
        setDeviceParams();
        AdvertisingServices::getInstance()->reset();
    }
    void TearDown() override {
        AdvertisingServices::getInstance()->reset();
        // Responses still on their way must not reach the next case.
        qe::HttpClient::destroyInstance();
        BackgroundFileWriter::getInstance()->flush();
        Native::setServices(nullptr);
        Native::Device::getInstance()->parametersReceived = false;
        SaveTest::TearDown();
    }

    static void setDeviceParams() {
        Native::Device* d = Native::Device::getInstance();
        d->deviceName = "Pixel Test";
        d->bundle_id = "com.kelvanto.quimbarra.free";
        d->platform = "Android";
        d->app_version = "1.3.8";
        d->app_version_code = "138";
        d->os_version = "34";
        d->device = "tester";
        d->device_manufacturer = "Maker";
        d->device_model = "Model 7";
        d->device_brand = "Brand";
        d->device_product = "product";
        d->source_app_store = "play";
        d->screen_width = "2400";
        d->screen_height = "1080";
        d->language = "en";
        d->country = "GB";
        d->os_version_release = "14";
        d->build_id = "UQ1A";
        d->carrier = "Net";
        d->connection_type = "wifi";
        d->timezone = "Europe/London";
        d->locale = "en_GB";
        d->advertising_id = "ad-id";
        d->oaid = "";
        d->imei = "";
        d->limitAdTracking = false;
        d->parametersReceived = true;
    }

    // Runs frames that do not move the scheduler's clock until `done` holds
    // or `seconds` of real time pass (a server's reply takes real time).
    static bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            qe::Director::getInstance()->mainLoop(0.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Moves the scheduler's clock on by whole seconds, one frame a second.
    static void advanceSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) qe::Director::getInstance()->mainLoop(1.f);
    }

    FakeServices services;
};

} // namespace qbtest
