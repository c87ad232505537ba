/*
 * Puts recording services, a settable clock and a pause listener in place before each case and
 * takes them away after it. Calls the game makes through Native land in `services`, pause events
 * are appended to `pauses`, and time read through TimerHelper comes from `now`. A derived fixture
 * runs this SetUp before its own work and this TearDown after it, so the doubles are there for all
 * of its steps.
 */
#pragma once
// The rating pop-up and the cross-promotion panel over the build's real
// resources, with platform services that record what the game asks of them
// and a clock the case sets.

#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameConstants.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventPayload.h"
#include "engine/renderer/Image.h"
#include "level/PauseStatusEvent.h"
#include "platform/Native.h"
#include "platform/NativeServices.h"
#include "toolkit/TimerHelper.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qbtest {

struct RecordingServices : Native::Services {
    int rateCalls = 0;
    std::set<std::string> installed;
    // A list rather than a map, so repeated events and their order are kept.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;

    void rateApp() override { ++rateCalls; }
    bool isInstalledApp(const std::string& packageId) override { return installed.count(packageId) > 0; }
    void reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        events.emplace_back(name, parameters);
    }
    // Matches the name alone; the parameters play no part.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name ? 1 : 0;
        return n;
    }
};

class PlatformUiTest : public RealAssetsTest {
protected:
    void SetUp() override {
        RealAssetsTest::SetUp();
        Native::setServices(&services);
        // The lambda reads `now` at each call, so a case moves time simply by changing the member.
        TimerHelper::setClockForTesting([this] { return now; });
        qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            EVENT_CUSTOM_GAME_PAUSE_STATUS, [this](qe::EventCustom* e) {
                const qe::ValueMap* payload = qe::payloadMap(e);
                // A failed ASSERT leaves only this lambda, before the null payload would be used.
                ASSERT_NE(payload, nullptr);
                pauses.push_back(payload->at(EVENT_KEY_PAUSED).asBool());
            });
    }
    void TearDown() override {
        // The listener, the clock and the services all refer to this fixture, so they are detached
        // before it is destroyed. This call removes every listener of the event, not just the one
        // added above.
        qe::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(EVENT_CUSTOM_GAME_PAUSE_STATUS);
        TimerHelper::setClockForTesting(nullptr);
        Native::setServices(nullptr);
        RealAssetsTest::TearDown();
    }

    template <typename T>
    std::vector<T*> shown() {
        return findAll<T>(qe::Director::getInstance()->getRunningScene());
    }

    RecordingServices services;
    std::vector<bool> pauses;
    int64_t now = 1'700'000'000;
};

} // namespace qbtest
