/*
 * Exercises the path from held buttons to touches: replay text is parsed into spans of held
 * buttons, a recorder turns per-frame states back into such text, ButtonTouches turns a held set
 * into touch batches, and KeyboardControls builds a held set from SDL key events. PadState, a set
 * of PAD_ bits, is the value they share. The parser and recorder tests need no engine, while the
 * touch tests run a scene with a listener that writes each batch down as a string to compare.
 */
#include "desktop/ButtonTouches.h"
#include "desktop/KeyboardControls.h"
#include "desktop/Replay.h"
#include "engine/2d/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchInput.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace desktop;

TEST(ReplayTest, ReadsRunsOfHeldButtons) {
    Replay r;
    std::string error;
    ASSERT_TRUE(parseReplay("# a run\nlevel 12\nseed 7\n\n0 R\n40 RJ\n52 R\n300 -\nend 420\n"
                            "expect completed coins 4/19 lives 3 time 56 frames 420\n",
                            r, error))
        << error;
    EXPECT_EQ(r.level, 12);
    EXPECT_EQ(r.seed, 7u);
    // The end line sets the last frame, not the last change of buttons at 300.
    EXPECT_EQ(r.lastFrame(), 420);
    ASSERT_TRUE(r.hasExpected);
    EXPECT_EQ(r.expected.outcome, "completed");
    EXPECT_EQ(r.expected.coins, 4);
    EXPECT_EQ(r.expected.totalCoins, 19);
    EXPECT_EQ(r.expected.lives, 3);
    EXPECT_EQ(r.expected.timeLeft, 56);
    EXPECT_EQ(r.expected.frames, 420);
    struct Case {
        int frame;
        PadState held;
    };
    // A frame line holds from its own frame until the frame before the next one: 39 still has only
    // R, 40 is the first with the jump, 52 drops it again. Frames before the first line (-1) and
    // past the end (5000) hold nothing.
    for (Case c : {Case{-1, 0}, Case{0, PAD_RIGHT}, Case{39, PAD_RIGHT}, Case{40, PAD_RIGHT | PAD_JUMP},
                   Case{52, PAD_RIGHT}, Case{299, PAD_RIGHT}, Case{300, 0}, Case{5000, 0}})
        EXPECT_EQ(r.heldAt(c.frame), c.held) << c.frame;
}

TEST(ReplayTest, RefusesTextThatIsNoReplayNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Frame numbers must strictly rise, so a second 10 is refused like a step back to 5. The
    // expect rows pin its whole shape: a known outcome, coins as taken/total, the fields in fixed
    // order, none left out and nothing after them.
    const Case cases[] = {
        {"0 R\n10 Q\n", "line 2"},
        {"10 R\n10 L\n", "does not come after"},
        {"10 R\n5 L\n", "does not come after"},
        {"level 0\n", "level wants"},
        {"seed -3\n", "seed wants"},
        {"0\n", "two words"},
        {"0 R J\n", "more than two"},
        {"jump R\n", "neither a frame"},
        {"0 R-\n", "not a set"},
        {"end 0\n", "end wants"},
        {"expect won coins 1/2 lives 3 time 5 frames 9\n", "expect wants"},
        {"expect completed coins 4 lives 3 time 56 frames 234\n", "expect wants"},
        {"expect completed coins 4/19 lives 3 time 56\n", "expect wants"},
        {"expect completed coins 4/19 lives 3 time 56 frames 234 more\n", "expect wants"},
        {"expect completed coins 4/19 time 56 lives 3 frames 234\n", "expect wants"},
        {"0 RX\n", "L R J F P C"},
        {"size 1280\n", "size wants"},
        {"size 32x720\n", "size wants"},
        {"size 1280x720x2\n", "size wants"},
    };
    // A fresh replay and error for each row, so a message left by one row cannot satisfy the next.
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, r, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ReplayTest, ARecordingReadsBackAsWhatWasHeld) {
    // Covers an empty start, a state held over several frames, a change that keeps one button, a
    // direct swap, the full set, and an empty last frame.
    const std::vector<PadState> frames = {0, 0, PAD_LEFT, PAD_LEFT, PAD_LEFT | PAD_FIRE, PAD_JUMP, 0, kPadAll, 0};
    ReplayRecorder recorder;
    recorder.header().level = 3;
    recorder.header().seed = 99;
    recorder.header().width = 1280;
    recorder.header().height = 720;
    for (size_t i = 0; i < frames.size(); ++i) recorder.record(static_cast<int>(i), frames[i]);
    Replay back;
    std::string error;
    ASSERT_TRUE(parseReplay(formatReplay(recorder.finish()), back, error)) << error;
    EXPECT_EQ(back.level, 3);
    EXPECT_EQ(back.seed, 99u);
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 720);
    // The end is one past the last recorded index: nine states, indices 0 to 8, give 9. That keeps
    // the trailing empty frame inside the replay.
    EXPECT_EQ(back.lastFrame(), static_cast<int>(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(back.heldAt(static_cast<int>(i)), frames[i]) << i;
    EXPECT_EQ(padStateToText(kPadAll), "LRJFPC");
}

// What a run is expected to give survives writing and reading, and the
// comments are written.
TEST(ReplayTest, TheExpectedResultReadsBackAsWritten) {
    Replay r;
    r.level = 40;
    r.spans = {{0, PAD_RIGHT}, {10, PAD_RIGHT | PAD_CLOSE}};
    r.hasExpected = true;
    r.expected.outcome = "time-up";
    r.expected.coins = 0;
    r.expected.totalCoins = 77;
    r.expected.lives = 2;
    r.expected.timeLeft = 0;
    r.expected.frames = 9001;
    r.comments = {"made by a test"};
    const std::string text = formatReplay(r);
    // The newlines on both sides make the comment, and below it the expected result, stand as
    // whole lines of their own.
    EXPECT_NE(text.find("\n# made by a test\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nexpect time-up coins 0/77 lives 2 time 0 frames 9001\n"), std::string::npos) << text;
    Replay back;
    std::string error;
    ASSERT_TRUE(parseReplay(text, back, error)) << error;
    ASSERT_TRUE(back.hasExpected);
    EXPECT_EQ(back.expected, r.expected);
    EXPECT_EQ(back.heldAt(10), PAD_RIGHT | PAD_CLOSE);
}

namespace {

// Hears every touch batch as the HUD would.
class ButtonTouchesTest : public qbtest::EngineTest {
protected:
    // The base set-up comes first because the scene and the dispatcher used here belong to the
    // running engine.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        auto* listener = qe::EventListenerTouchAllAtOnce::create();
        // Builds one handler per phase. The phase pointer is copied into the handler, which
        // outlives this call; that works because both callers pass string literals.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<qe::Touch*>& touches, qe::Event*) {
                std::string batch = phase;
                // Writes a batch as its phase, then finger@x per touch, with the id counted from
                // the first finger id and x cut to a whole number: "began 0@10 2@400" is two
                // fingers in one batch.
                for (qe::Touch* t : touches)
                    batch += " " + std::to_string(t->getId() - ButtonTouches::kFirstFingerId) + "@" +
                             std::to_string(static_cast<int>(t->getLocation().x));
                batches.push_back(batch);
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesEnded = record("ended");
        qe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }
    qe::Scene* scene = nullptr;
    std::vector<std::string> batches;
};

} // namespace

// Each button has its own finger at the button's centre; what changes in a
// frame goes as one end batch, then one begin batch.
TEST_F(ButtonTouchesTest, HeldButtonsBecomeFingersOnTheButtons) {
    qe::TouchInput input;
    std::map<PadButton, float> xs = {{PAD_LEFT, 10.f}, {PAD_RIGHT, 60.f}, {PAD_JUMP, 400.f}, {PAD_FIRE, 450.f}};
    ButtonTouches touches(input, [&xs](PadButton b, qe::Vec2& p) {
        // Asks with count first, since indexing a missing button would insert it at x 0. False
        // means the button has no place on the screen.
        if (!xs.count(b)) return false;
        p = qe::Vec2(xs[b], 40.f);
        return true;
    });
    touches.apply(PAD_LEFT | PAD_JUMP);
    touches.apply(PAD_LEFT | PAD_JUMP);  // still held: nothing new
    xs[PAD_RIGHT] = 70.f;                // the layout moved the button
    // Left is let go and right is pressed at its new x of 70, as the map is captured by reference.
    // Jump stays held, so it appears in neither batch.
    touches.apply(PAD_RIGHT | PAD_JUMP);
    touches.apply(PAD_RIGHT | PAD_JUMP | PAD_PAUSE);  // pause cannot be located: no finger
    EXPECT_EQ(touches.down(), PAD_RIGHT | PAD_JUMP);
    touches.liftAll();
    // Five calls give four batches: the repeated state and the pause-only change send none, the
    // swap sends two, and lifting ends both remaining fingers together.
    const std::vector<std::string> expected = {"began 0@10 2@400", "ended 0@10", "began 1@70", "ended 1@70 2@400"};
    EXPECT_EQ(batches, expected);
    EXPECT_EQ(input.getActiveTouchCount(), 0u);
}

namespace {

// Zeroing the event first leaves the fields not set here at 0.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

} // namespace

TEST(KeyboardControlsTest, KeysHoldTheirButtons) {
    struct Case {
        SDL_Keycode key;
        PadState button;
    };
    const Case cases[] = {
        {SDLK_LEFT, PAD_LEFT},   {SDLK_a, PAD_LEFT},      {SDLK_RIGHT, PAD_RIGHT}, {SDLK_d, PAD_RIGHT},
        {SDLK_SPACE, PAD_JUMP},  {SDLK_w, PAD_JUMP},      {SDLK_UP, PAD_JUMP},     {SDLK_j, PAD_FIRE},
        {SDLK_x, PAD_FIRE},      {SDLK_LCTRL, PAD_FIRE},  {SDLK_RCTRL, PAD_FIRE},  {SDLK_ESCAPE, PAD_PAUSE},
        {SDLK_p, PAD_PAUSE},     {SDLK_RETURN, PAD_CLOSE}, {SDLK_q, 0},
    };
    // A key without a button, such as q, gives the empty set.
    for (const Case& c : cases) EXPECT_EQ(KeyboardControls::buttonForKey(c.key), c.button) << SDL_GetKeyName(c.key);
}

// Two keys for one button: the button stays held until both are up.
TEST(KeyboardControlsTest, AButtonIsHeldWhileAnyOfItsKeysIs) {
    KeyboardControls controls;
    controls.handle(keyEvent(SDL_KEYDOWN, SDLK_LEFT));
    controls.handle(keyEvent(SDL_KEYDOWN, SDLK_a));
    controls.handle(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    // An auto-repeat must not count as a second press: the single key-up for space further down
    // has to release the jump.
    controls.handle(keyEvent(SDL_KEYDOWN, SDLK_SPACE, true));
    EXPECT_EQ(controls.held(), PAD_LEFT | PAD_JUMP);
    controls.handle(keyEvent(SDL_KEYUP, SDLK_LEFT));
    EXPECT_EQ(controls.held(), PAD_LEFT | PAD_JUMP);
    controls.handle(keyEvent(SDL_KEYUP, SDLK_a));
    controls.handle(keyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_EQ(controls.held(), 0u);
    controls.handle(keyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    // No key-up for the right arrow is sent here; losing the window's focus alone must empty the
    // held set, or the hero would keep running.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    controls.handle(focus);
    EXPECT_EQ(controls.held(), 0u);
}
