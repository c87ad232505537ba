/*
 * Checks the platform layer through hooks that stand in for the real device: a launcher that
 * records its command line and a vibrator that writes to a local variable. The hooks and the
 * application instance belong to the whole process, so the tests take their hooks out again and
 * keep the application object in an inner scope. The screen saver is checked against SDL's own
 * state, which needs the video subsystem to be running.
 */
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

using namespace qe;

namespace {

struct RecordingLauncher {
    std::vector<std::vector<std::string>> calls;
    // The returned function holds a pointer to this recorder, so the recorder must outlive its
    // installation.
    Device::Launcher hook() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        };
    }
};

} // namespace

TEST(DeviceTest, OpenURLPassesOnlyHttpHttpsAndStoreAddressesAsOneArgument) {
    RecordingLauncher launcher;
    Device::setURLLauncher(launcher.hook());
    struct Case { std::string url; bool opened; };
    const Case cases[] = {
        {"https://example.com/app?id=1&x=2", true},
        {"HTTP://example.com", true},
        {"http://example.com/$(reboot);`id`", true}, // harmless: no shell sees it
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", true},
        {"MARKET://search?q=pub:Maker", true},
        {"market://", false},
        {"market:///details", false},
        {"market://details?id=a b", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        launcher.calls.clear();
        EXPECT_EQ(Device::openURL(c.url), c.opened);
        if (c.opened) {
            // A fatal check, because the next line indexes the first call.
            ASSERT_EQ(launcher.calls.size(), 1u);
            EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launcher.calls.empty());
        }
    }
    // Removes the hook before the recorder it points to goes out of scope.
    Device::setURLLauncher(nullptr);
}

TEST(DeviceTest, SpawnDetachedReportsAMissingProgram) {
    EXPECT_FALSE(Device::spawnDetached({"/nonexistent/quimbarra-opener", "https://example.com"}));
    EXPECT_FALSE(Device::spawnDetached({"quimbarra-opener-on-no-path", "https://example.com"}));
    EXPECT_FALSE(Device::spawnDetached({}));
    // The standard "true" command exists on the path, so this shows that the refusals above come
    // from the missing programs.
    EXPECT_TRUE(Device::spawnDetached({"true"}));
}

TEST(DeviceTest, KeepScreenOnTogglesTheScreenSaver) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Device::setKeepScreenOn(true);
    EXPECT_TRUE(Device::isKeepScreenOn());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Device::setKeepScreenOn(false);
    EXPECT_FALSE(Device::isKeepScreenOn());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DeviceTest, VibrateReachesAnInstalledVibratorOnly) {
    Device::vibrate(0.5f); // nothing installed: nothing happens
    float got = 0.0f;
    Device::setVibrator([&](float s) { got = s; });
    Device::vibrate(0.25f);
    EXPECT_FLOAT_EQ(got, 0.25f);
    // The vibrator writes to a local by reference, so it must be gone before the test returns.
    Device::setVibrator(nullptr);
    EXPECT_EQ(Device::getPlatform(), Platform::Linux);
}

namespace {

struct CountingApp : Application {
    int launched = 0, background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return ++launched > 0; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    void initGLContextAttrs() override {
        GLContextAttrs attrs;
        // Just the depth is changed; the 8 stencil bits expected below are the default of the
        // attributes.
        attrs.depthBits = 16;
        setGLContextAttrs(attrs);
    }
};

} // namespace

TEST(ApplicationTest, OneInstanceAndOneHookCallPerTransition) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        CountingApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.getTargetPlatform(), Platform::Linux);
        app.initGLContextAttrs();
        EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);
        EXPECT_EQ(Application::getGLContextAttrs().stencilBits, 8);

        // Five notifications, two real changes: the first finds the state unchanged, the second
        // and fourth switch it, the third and fifth repeat it. Hence one call of each hook.
        app.notifyEnterForeground(); // already in the foreground
        app.notifyEnterBackground(); // minimised
        app.notifyEnterBackground(); // and focus lost
        EXPECT_TRUE(app.isInBackground());
        app.notifyEnterForeground();
        app.notifyEnterForeground();
        EXPECT_EQ(app.background, 1);
        EXPECT_EQ(app.foreground, 1);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
