// The game's screens by keys alone and by a game controller alone, through
// the program's own input path (the events a window would hand on), from
// the real start-up: title, map, stage 1, pause, home, upgrade shop and back; and
// the map laid out again for a resized window.
#include "app/GameScene.h"
#include "app/TitleScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/LevelOnScreen.h"
#include "desktop/LevelRun.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "level/GameLayer.h"
#include "platform/Native.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/BuyGemsShop.h"
#include "ui/HUDNode.h"
#include "ui/MapScene.h"
#include "ui/MapTopUI.h"
#include "ui/MyScrollView.h"
#include "ui/PauseNode.h"
#include "ui/UpgradeShop.h"
#include "ui/TableViewPriceCell.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace desktop;

namespace {

constexpr int kWaitFrames = 600;

template <typename T>
T* findRunning(qe::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node); found && found->isRunning()) return found;
    for (qe::Node* child : node->getChildren())
        if (T* found = findRunning<T>(child)) return found;
    return nullptr;
}

qe::Scene* running() { return qe::Director::getInstance()->getRunningScene(); }

// What stands for a key press: the keyboard's keys or a controller's buttons.
struct Pad {
    virtual ~Pad() = default;
    // Presses and lets go (one frame held), through `session`.
    virtual void press(const std::string& what) = 0;
};

class MenuLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options options;
        options.headless = true;
        options.dataDir = std::string(QB_TEST_OUTPUT) + "/menu-loop/" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(freshSaveFolder(options.dataDir));
        prepareGame(QB_ASSETS_DIR, options.dataDir, true);
        game = std::make_unique<GameStart>(0, "");
        std::string error;
        ASSERT_EQ(session.start(options, game->launcher(), error), 0) << error;
    }

    void frame() { session.runFrame(0); }
    // Runs frames until `done`; false when it never came.
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kWaitFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    static bool menusReady() { return qe::MenuFocus::getInstance()->hasTargets(); }
    static bool mapReady() { return dynamic_cast<MapScene*>(running()) && menusReady(); }
    static qe::MenuItem* focused() { return qe::MenuFocus::getInstance()->getFocusedItem(); }
    static bool titleReady() { return dynamic_cast<TitleScene*>(running()) && menusReady(); }

    // Plays from the title to the map with `pad`; the map's top bar, or null
    // when the title or the map never came.
    MapTopUI* playToMap(Pad& pad) {
        if (!runUntil(titleReady)) return nullptr;
        pad.press("press");
        if (!runUntil(mapReady)) return nullptr;
        return findRunning<MapTopUI>(running());
    }

    // Arrows towards `target` until it has the focus.
    void focusOn(Pad& pad, const qe::Node* target) {
        for (int i = 0; i < 12 && focused() != target; ++i) {
            const qe::Vec2 at = focused()->getParent()->convertToWorldSpace(focused()->getPosition());
            const qe::Vec2 to = target->getParent()->convertToWorldSpace(target->getPosition());
            const qe::Vec2 d = to - at;
            pad.press(std::abs(d.y) > std::abs(d.x) ? (d.y > 0 ? "up" : "down") : (d.x > 0 ? "right" : "left"));
        }
        ASSERT_EQ(focused(), target);
    }

    // Title, map, stage 1, pause, home, shop, back: each step checked by what runs.
    void playTheLoop(Pad& pad) {
        ASSERT_TRUE(runUntil(titleReady)) << sceneClassName(running());
        EXPECT_EQ(focused()->getTag(), TitleScene::kPlayTag) << "the title's focus starts on play";
        pad.press("press");
        ASSERT_TRUE(runUntil(mapReady)) << sceneClassName(running());
        pad.press("press");
        ASSERT_TRUE(runUntil([] {
            GameLayer* layer = findGameLayer();
            return dynamic_cast<GameScene*>(running()) && layer && layer->hasPlayStarted();
        })) << "stage 1 did not start: " << sceneClassName(running());

        pad.press("pause");
        ASSERT_TRUE(runUntil([] { return findRunning<PauseNode>(running()) && menusReady(); }));
        PauseNode* pause = findRunning<PauseNode>(running());
        EXPECT_EQ(focused(), pause->getContinueButton()) << "the panel's focus starts on continue";
        focusOn(pad, pause->getHomeButton());
        pad.press("press");
        ASSERT_TRUE(runUntil(mapReady)) << sceneClassName(running());

        MapTopUI* bar = findRunning<MapTopUI>(running());
        ASSERT_NE(bar, nullptr);
        focusOn(pad, bar->getShopButton());
        pad.press("press");
        ASSERT_TRUE(runUntil([] { return findRunning<UpgradeShop>(running()) && menusReady(); }));
        EXPECT_TRUE(qe::MenuFocus::getInstance()->isMarkerShown());
        pad.press("back");
        ASSERT_TRUE(runUntil([] { return !findRunning<UpgradeShop>(running()) && mapReady(); }));
        EXPECT_EQ(focused(), bar->getShopButton()) << "closing the shop gives the focus back to its button";
        EXPECT_TRUE(dynamic_cast<MapScene*>(running()));
    }

    HeadlessSession session;
    std::unique_ptr<GameStart> game;
};

struct Keyboard : Pad {
    explicit Keyboard(HeadlessSession& s) : session(s) {}
    void press(const std::string& what) override {
        const SDL_Keycode key = what == "press" ? SDLK_RETURN
                              : what == "back"  ? SDLK_ESCAPE
                              : what == "pause" ? SDLK_ESCAPE
                              : what == "up"    ? SDLK_UP
                              : what == "down"  ? SDLK_DOWN
                              : what == "left"  ? SDLK_LEFT
                                                : SDLK_RIGHT;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        session.deliver(e);
        session.runFrame(0);
        e.type = SDL_KEYUP;
        session.deliver(e);
        session.runFrame(0);
    }
    HeadlessSession& session;
};

TEST_F(MenuLoopTest, KeysAloneGoFromTheTitleToAStageAndBackAndThroughTheShop) {
    Keyboard keys(session);
    playTheLoop(keys);
}

// SDL's virtual joystick, mapped as a game controller: its button events
// come through SDL's own queue as a real pad's would.
struct VirtualController : Pad {
    explicit VirtualController(HeadlessSession& s) : session(s) {}
    void press(const std::string& what) override {
        const int button = what == "press" ? SDL_CONTROLLER_BUTTON_A
                         : what == "back"  ? SDL_CONTROLLER_BUTTON_B
                         : what == "pause" ? SDL_CONTROLLER_BUTTON_START
                         : what == "up"    ? SDL_CONTROLLER_BUTTON_DPAD_UP
                         : what == "down"  ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                         : what == "left"  ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                                           : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        set(button, SDL_PRESSED);
        set(button, SDL_RELEASED);
    }
    void set(int button, Uint8 state) {
        SDL_JoystickSetVirtualButton(joystick, button, state);
        pump();
    }
    void lean(int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        pump();
    }
    // SDL's events of the change, handed on, and a frame.
    void pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) ++buttonEvents;
            session.deliver(e);
        }
        session.runFrame(0);
    }
    HeadlessSession& session;
    SDL_Joystick* joystick = nullptr;
    int buttonEvents = 0;
};

// A virtual controller plugged in after the session started, as a hot plug
// (the session opened the controllers present at its start).
struct PluggedController {
    explicit PluggedController(HeadlessSession& session) : pad(session) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return;
        }
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) {
            ADD_FAILURE() << SDL_GetError();
            return;
        }
        EXPECT_TRUE(SDL_IsGameController(index)) << "a virtual controller gets SDL's mapping";
        pad.joystick = SDL_JoystickOpen(index);
        EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) session.deliver(e);  // the device-added event opens it
    }
    ~PluggedController() {
        if (pad.joystick) SDL_JoystickClose(pad.joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        pad.session.finish();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ready() const { return pad.joystick != nullptr; }
    VirtualController pad;
    int index = -1;
};

TEST_F(MenuLoopTest, AVirtualControllerAloneDoesTheSame) {
    PluggedController controller(session);
    ASSERT_TRUE(controller.ready());
    playTheLoop(controller.pad);
    EXPECT_GT(controller.pad.buttonEvents, 0);
}

TEST_F(MenuLoopTest, AResizedWindowLaysTheMapAndItsTopBarOutAgain) {
    Keyboard keys(session);
    MapTopUI* bar = playToMap(keys);
    ASSERT_NE(bar, nullptr) << sceneClassName(running());
    MapScene* map = dynamic_cast<MapScene*>(running());
    // Wider (16:9), then narrower than 3:2 (4:3): the design height stays 320.
    for (const qe::Size size : {qe::Size(1280.f, 720.f), qe::Size(640.f, 480.f)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height)));
        qe::Director::getInstance()->resizeFrame(size.width, size.height);
        frame();
        const qe::Size win = qe::Director::getInstance()->getWinSize();
        EXPECT_FLOAT_EQ(win.width, 320.f * size.width / size.height);
        const qe::Rect box = bar->getBoundingBox();
        EXPECT_GE(box.getMinX(), -0.5f);
        EXPECT_LE(box.getMaxX(), win.width + 0.5f);
        EXPECT_NEAR(box.size.width, win.width, 0.5f) << "the bar spans the window";
        EXPECT_LE(box.getMaxY(), win.height + 0.5f);
        const qe::Rect last = bar->getPageButton()->getBoundingBox();
        EXPECT_LE(bar->convertToWorldSpace(qe::Vec2(last.getMaxX(), 0.f)).x, win.width + 0.5f)
            << "the last button is on screen";
        EXPECT_FLOAT_EQ(map->getScrollView()->getViewSize().width, win.width);
    }
}

// Held down, an arrow key, the d-pad or the stick walks the shop's list at
// the menus' own pace (the system's key repeats add nothing), and stops when
// let go.
TEST_F(MenuLoopTest, AHeldArrowDPadOrStickRepeatsThroughTheShop) {
    Keyboard keys(session);
    MapTopUI* bar = playToMap(keys);
    ASSERT_NE(bar, nullptr) << sceneClassName(running());
    focusOn(keys, bar->getShopButton());
    keys.press("press");
    ASSERT_TRUE(runUntil([] { return findRunning<UpgradeShop>(running()) && menusReady(); }));
    PluggedController controller(session);
    ASSERT_TRUE(controller.ready());

    // `hold` starts holding down (or up), `letGo` ends it; `frame` runs one
    // frame while held (a key also sends the system's repeat then).
    struct Source {
        const char* name;
        std::function<void(bool down)> hold;
        std::function<void()> frame;
        std::function<void()> letGo;
    };
    auto keyEvent = [this](Uint32 type, SDL_Keycode key, bool repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        session.deliver(e);
    };
    SDL_Keycode heldKey = SDLK_DOWN;
    int heldButton = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    VirtualController& pad = controller.pad;
    const Source sources[] = {
        {"arrow key", [&](bool down) { heldKey = down ? SDLK_DOWN : SDLK_UP; keyEvent(SDL_KEYDOWN, heldKey, false); },
         [&] { keyEvent(SDL_KEYDOWN, heldKey, true); frame(); }, [&] { keyEvent(SDL_KEYUP, heldKey, false); }},
        {"d-pad",
         [&](bool down) {
             heldButton = down ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
             pad.set(heldButton, SDL_PRESSED);
         },
         [&] { frame(); }, [&] { pad.set(heldButton, SDL_RELEASED); }},
        {"stick", [&](bool down) { pad.lean(SDL_CONTROLLER_AXIS_LEFTY, down ? 32767 : -32768); }, [&] { frame(); },
         [&] { pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 0); }},
    };
    const int delayFrames = static_cast<int>(qe::MenuFocus::kRepeatDelay * 60.f + 0.5f);
    const int intervalFrames = static_cast<int>(qe::MenuFocus::kRepeatInterval * 60.f + 0.5f);
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        // Moves while held for `frames` frames (the frame of the press included).
        auto movesWhileHeld = [&](bool down, int frames) {
            int moves = 0;
            qe::MenuItem* last = focused();
            source.hold(down);
            for (int i = 0; i < frames; ++i) {
                if (focused() != last) ++moves;
                last = focused();
                source.frame();
            }
            if (focused() != last) ++moves;
            return moves;
        };
        EXPECT_EQ(movesWhileHeld(true, delayFrames - 3), 1) << "before the delay only the press moves";
        source.letGo();
        frame();
        const int moves = movesWhileHeld(true, delayFrames + intervalFrames + 2);
        EXPECT_EQ(moves, 3) << "the press, then a repeat after the delay and one an interval later";
        source.letGo();
        qe::MenuItem* stopped = focused();
        for (int i = 0; i < delayFrames + intervalFrames; ++i) frame();
        EXPECT_EQ(focused(), stopped) << "let go, the focus stands";
        movesWhileHeld(false, delayFrames + 8 * intervalFrames);  // back up to the top
        source.letGo();
        frame();
    }
}

// The gem shop's free offer is a row without a button: arrows reach it from
// the packs below, and Enter presses it as a finger does (grey while held,
// then the question to watch a video). Before, no key could reach it.
TEST_F(MenuLoopTest, KeysReachTheGemShopsFreeOfferAndEnterPressesIt) {
    Keyboard keys(session);
    MapTopUI* bar = playToMap(keys);
    ASSERT_NE(bar, nullptr) << sceneClassName(running());
    focusOn(keys, bar->getAddGemsButton());
    keys.press("press");
    ASSERT_TRUE(runUntil([] { return findRunning<BuyGemsShop>(running()) && menusReady(); }));
    BuyGemsShop* shop = findRunning<BuyGemsShop>(running());
    Native::ApplovinAds::getInstance()->setRewardedVideoReady(true);
    frame();
    auto* free = dynamic_cast<TableViewPriceCell*>(shop->getTableView()->cellAtIndex(0));
    auto* pack = dynamic_cast<TableViewPriceCell*>(shop->getTableView()->cellAtIndex(1));
    ASSERT_NE(free, nullptr);
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(qe::MenuFocus::getInstance()->focusItem(pack->getBuyButton()));
    keys.press("up");
    ASSERT_EQ(focused(), free->getRowItem()) << "up from the first pack is the free offer";
    const std::vector<qe::MenuItem*> targets = qe::MenuFocus::getInstance()->getTargets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), pack->getRowItem()), 0) << "a pack's row takes no focus";

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    session.deliver(e);
    frame();
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::GRAY) << "held like a finger";
    e.type = SDL_KEYUP;
    session.deliver(e);
    frame();
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::WHITE);
    ASSERT_TRUE(runUntil([] { return findRunning<WatchVideoConfirmPopUp>(running()) != nullptr; }))
        << "Enter on the free offer asks to watch";
    Native::ApplovinAds::getInstance()->setRewardedVideoReady(false);
}

} // namespace
