/*
 * Drives a real Director scene and checks which listeners hear touch and custom events, and in
 * what order. Tests build boxes, attach logging listeners through the fixture's helpers, then feed
 * fingers through a touch source or dispatch an event by name, and compare the shared log with an
 * exact sequence. The Director and its dispatcher are singletons that outlive a test, so the
 * fixture resets them before and after. Table tests call the set-up again for a fresh scene, but
 * it leaves the log alone, so they clear that themselves.
 */
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Transition.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qe;

namespace {

// A running scene, a touch source feeding design points, and a log of who
// heard what, in order. Public: table cases reach it through a pointer.
class EventTest : public ::testing::Test {
public:
    // Also called by table tests to start each case afresh.
    void SetUp() override {
        // Cancelling comes before the reset so that a finger left down by the previous case can be
        // pressed again; a begin for an id that is still down is ignored. The old listeners are
        // still registered at this point and may log the cancel, which is why table tests clear
        // the log after this call and not before.
        input.cancelAllTouches();
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    // The listeners' lambdas capture this fixture, and the dispatcher outlives it, so they have to
    // be dropped before the fixture is destroyed.
    void TearDown() override { director()->reset(); }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A named 100 x 100 box with its bottom-left corner at (x, y).
    static Node* box(const std::string& name, float x = 0.f, float y = 0.f, float size = 100.f) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(size, size));
        node->setPosition(x, y);
        return node;
    }

    // Tests the finger in the node's own space, so the node's position and its parents' are
    // already taken out. For a box at x 200, a finger at x 250 becomes local x 50 and is inside; a
    // finger at x 50 becomes -150 and is outside.
    static bool inside(Node* node, Touch* touch) {
        Vec2 local = node->convertToNodeSpace(touch->getLocation());
        return Rect(0.f, 0.f, node->getContentSize().width, node->getContentSize().height).containsPoint(local);
    }

    // A one-by-one listener that logs every call and claims fingers inside
    // its node when `claims` is set.
    EventListenerTouchOneByOne* listenOneByOne(Node* node, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        std::string name = node->getName();
        // The entry is logged before the claim is decided, so a "began" in the log means that the
        // listener was asked, not that it took the finger. The node is captured as a raw pointer
        // and must be alive whenever this runs with claims set.
        listener->onTouchBegan = [this, name, node, claims](Touch* touch, Event*) {
            log.push_back(name + ":began" + std::to_string(touch->getId()));
            return claims && inside(node, touch);
        };
        listener->onTouchMoved = [this, name](Touch* touch, Event*) {
            log.push_back(name + ":moved" + std::to_string(touch->getId()));
        };
        listener->onTouchEnded = [this, name](Touch* touch, Event*) {
            log.push_back(name + ":ended" + std::to_string(touch->getId()));
        };
        listener->onTouchCancelled = [this, name](Touch* touch, Event*) {
            log.push_back(name + ":cancelled" + std::to_string(touch->getId()));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // An all-at-once listener that logs each batch as "name:phase[ids]".
    EventListenerTouchAllAtOnce* listenAllAtOnce(Node* node) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        std::string name = node->getName();
        // Builds one callback per phase from the same code. The phase is kept as a bare pointer,
        // which works because the callers pass string literals.
        auto logger = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
                std::string entry = name + ":" + phase + "[";
                // Ids are joined without a separator: "hud:began[12]" means fingers 1 and 2 in one
                // batch, not a finger 12. Keep the ids in these tests to one digit.
                for (Touch* t : touches) entry += std::to_string(t->getId());
                log.push_back(entry + "]");
            };
        };
        listener->onTouchesBegan = logger("began");
        listener->onTouchesMoved = logger("moved");
        listener->onTouchesEnded = logger("ended");
        listener->onTouchesCancelled = logger("cancelled");
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // A custom listener logging its label; by node or by fixed priority.
    EventListenerCustom* listenCustom(const std::string& eventName, const std::string& label, Node* node,
                                      int priority = 0) {
        auto* listener =
            EventListenerCustom::create(eventName, [this, label](EventCustom*) { log.push_back(label); });
        // The node decides the kind of registration, and priority is ignored when there is one.
        // The calls here that pass a null node give a nonzero priority.
        if (node)
            dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        else
            dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // One-finger shorthands: the addresses of the parameters serve as arrays of length one.
    // Coordinates are design points, not pixels.
    void down(int id, float x, float y) { input.handleTouchesBeginInPoints(1, &id, &x, &y); }
    void move(int id, float x, float y) { input.handleTouchesMoveInPoints(1, &id, &x, &y); }
    void up(int id, float x, float y) { input.handleTouchesEndInPoints(1, &id, &x, &y); }

    // Replaced by each SetUp, so a table case has to build on the current value and not on a
    // pointer kept from the case before.
    Scene* scene = nullptr;
    TouchInput input;
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

// --- Order ----------------------------------------------------------------

TEST_F(EventTest, OverlappingNodesHearFrontMostFirst) {
    // One expected order serves both kinds of event: touches and custom events must walk the scene
    // graph alike.
    struct Case {
        const char* what;
        std::function<void(Scene*)> build;
        Names frontToBack;
    };
    const std::vector<Case> cases = {
        {"later sibling is in front",
         [](Scene* s) {
             s->addChild(box("a"));
             s->addChild(box("b"));
         },
         {"b", "a"}},
        {"higher z is in front whatever the arrival",
         [](Scene* s) {
             s->addChild(box("a"), 5);
             s->addChild(box("b"), 1);
         },
         {"a", "b"}},
        {"a child below z 0 is behind its parent, others in front",
         [](Scene* s) {
             // Drawing order is behind (-1), parent, over (0), and hearing order is the reverse. A
             // child at z 0 already counts as in front of its parent.
             Node* parent = box("parent");
             s->addChild(parent);
             parent->addChild(box("behind"), -1);
             parent->addChild(box("over"), 0);
         },
         {"over", "parent", "behind"}},
        {"a subtree stays behind a higher sibling whatever its children's z",
         [](Scene* s) {
             // A child's z ranks it only within its parent. lowChild's 100 lifts it over low but
             // not over high's subtree, and highChild's -5 puts it behind high yet still ahead of
             // everything under low. Adding high first also shows that z outranks arrival.
             Node* low = box("low");
             Node* high = box("high");
             s->addChild(high, 2);
             s->addChild(low, 1);
             low->addChild(box("lowChild"), 100);
             high->addChild(box("highChild"), -5);
         },
         {"high", "highChild", "lowChild", "low"}},
        {"a z change after adding reorders",
         [](Scene* s) {
             // By arrival alone b would be in front; raising a to 3 afterwards has to turn the
             // order round.
             Node* a = box("a");
             s->addChild(a);
             s->addChild(box("b"));
             a->setLocalZOrder(3);
         },
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        log.clear();
        c.build(scene);
        // A named std::function, because the lambda calls itself to walk the tree. Parents
        // register before their children, so registration order differs from the expected order
        // and cannot produce it by accident.
        std::function<void(Node*)> listenAll = [&](Node* node) {
            // The scene itself gets no listener, since the expected lists name boxes only.
            if (node != scene) {
                // Nobody claims or swallows, so the touch travels on through all the listeners and
                // the log shows the full order.
                listenOneByOne(node, false, false);
                listenCustom("ORDER", node->getName(), node);
            }
            for (Node* child : node->getChildren()) listenAll(child);
        };
        listenAll(scene);

        down(1, 50.f, 50.f);
        Names touched;
        // Cuts "b:began1" down to "b", so that touch entries compare with the bare names that the
        // custom listeners log.
        for (const std::string& entry : log) touched.push_back(entry.substr(0, entry.find(':')));
        EXPECT_EQ(touched, c.frontToBack);

        log.clear();
        dispatcher()->dispatchCustomEvent("ORDER");
        EXPECT_EQ(log, c.frontToBack);
        up(1, 50.f, 50.f);
    }
}

// Negative priorities come before the scene graph and positive ones after it, both in ascending
// order. The registrations are deliberately mixed, so the result can't simply be arrival order.
TEST_F(EventTest, FixedPrioritiesHearAroundTheSceneGraph) {
    Node* back = box("back");
    Node* front = box("front");
    scene->addChild(back);
    scene->addChild(front);
    listenCustom("E", "+2", nullptr, 2);
    listenCustom("E", "back", back);
    listenCustom("E", "-1", nullptr, -1);
    listenCustom("E", "+1 first", nullptr, 1);
    listenCustom("E", "front", front);
    listenCustom("E", "-2", nullptr, -2);
    // Added without a priority, it lands next to the listener of priority 1: after "+1 first",
    // which arrived earlier, and before "+2", although that one was registered first.
    dispatcher()->addCustomEventListener("E", [this](EventCustom*) { log.push_back("+1 by name"); });

    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, (Names{"-2", "-1", "front", "back", "+1 first", "+1 by name", "+2"}));
}

// --- Touches --------------------------------------------------------------

TEST_F(EventTest, ASwallowedTouchStopsAtItsClaimer) {
    // Swallowing: finger 1 is claimed by front and reaches neither back nor hud, so hud's batches
    // hold finger 2 alone and the end of finger 1 gives hud no batch. Not swallowing: back is also
    // asked about finger 1 but finds it outside (50 - 200 = -150), and hud gets both fingers. The
    // one-by-one listeners finish with all fingers before hud's batch goes out.
    struct Case {
        bool swallow;
        Names expected;
    };
    // Finger 1 lands on the front box only, finger 2 on the back box only;
    // the back box claims without swallowing.
    const std::vector<Case> cases = {
        {true,
         {"front:began1", "front:began2", "back:began2", "hud:began[2]", "front:moved1", "back:moved2",
          "hud:moved[2]", "front:ended1"}},
        {false,
         {"front:began1", "back:began1", "front:began2", "back:began2", "hud:began[12]", "front:moved1",
          "back:moved2", "hud:moved[12]", "front:ended1", "hud:ended[1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallow ? "swallowing" : "not swallowing");
        SetUp();
        // Needed on the second pass: the first leaves finger 2 down and claimed by back, so
        // SetUp's cancel adds an entry from the old listeners.
        log.clear();
        Node* hud = box("hud", 0.f, 0.f, 480.f);
        Node* back = box("back", 200.f, 0.f);
        Node* front = box("front", 0.f, 0.f);
        scene->addChild(hud);
        scene->addChild(back);
        scene->addChild(front);
        // The all-at-once listener is drawn in front yet hears after the one-by-one ones.
        hud->setLocalZOrder(10);
        listenAllAtOnce(hud);
        listenOneByOne(back, true, false);
        listenOneByOne(front, true, c.swallow);

        int ids[] = {1, 2};
        float xs[] = {50.f, 250.f}, ys[] = {50.f, 50.f};
        input.handleTouchesBeginInPoints(2, ids, xs, ys);
        // Ten points keep both fingers inside their boxes, though claims no longer depend on
        // position once the finger is down.
        xs[0] += 10.f;
        xs[1] += 10.f;
        input.handleTouchesMoveInPoints(2, ids, xs, ys);
        // A count of 1 ends just the first id in the array; finger 2 stays down on purpose.
        input.handleTouchesEndInPoints(1, ids, xs, ys);
        EXPECT_EQ(log, c.expected);
    }
}

// A claim is settled when the finger lands. The second finger 4 lands at (500, 500), outside back,
// so moving it to (10, 10), inside the box, brings no "moved" entry.
TEST_F(EventTest, OnlyTheClaimerHearsMovesAndTheEnd) {
    Node* back = box("back");
    Node* front = box("front");
    scene->addChild(back);
    scene->addChild(front);
    listenOneByOne(back, true, false);
    listenOneByOne(front, false, false);  // looks, never claims

    down(4, 10.f, 10.f);
    move(4, 20.f, 20.f);
    up(4, 20.f, 20.f);
    // A new finger with the same id is a new touch: no claim carries over.
    down(4, 500.f, 500.f);
    move(4, 10.f, 10.f);
    EXPECT_EQ(log, (Names{"front:began4", "back:began4", "back:moved4", "back:ended4", "front:began4",
                          "back:began4"}));
}

// Custom events need a node that is on stage and not paused; touches also need it and its parents
// to be visible. That is why the two expectations differ for the hidden cases.
TEST_F(EventTest, ListenersOfNodesOffStageHearNothing) {
    struct Case {
        const char* what;
        std::function<void(Scene*, Node*)> place;
        bool hearsTouch;
        bool hearsCustom;
    };
    const std::vector<Case> cases = {
        {"on stage", [](Scene* s, Node* n) { s->addChild(n); }, true, true},
        {"never added", [](Scene*, Node*) {}, false, false},
        {"removed from the scene",
         [](Scene* s, Node* n) {
             s->addChild(n);
             n->removeFromParentAndCleanup(false);
         },
         false, false},
        {"removed and added again",
         [](Scene* s, Node* n) {
             // The same listeners must be heard again after the node returns, so leaving the stage
             // with removeFromParent may silence them but must not drop them.
             s->addChild(n);
             n->removeFromParent();
             s->addChild(n);
         },
         true, true},
        {"in a tree that is not on stage",
         [](Scene*, Node* n) {
             // Having a parent is not enough: the root of the tree must be the running scene.
             Node* loose = Node::create();  // lives until the pool drains
             loose->addChild(n);
         },
         false, false},
        {"paused node", [](Scene* s, Node* n) { s->addChild(n); n->pause(); }, false, false},
        {"hidden node", [](Scene* s, Node* n) { s->addChild(n); n->setVisible(false); }, false, true},
        {"under a hidden parent",
         [](Scene* s, Node* n) {
             Node* parent = box("parent");
             parent->setVisible(false);
             s->addChild(parent);
             parent->addChild(n);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        log.clear();
        Node* node = box("n");
        // Some cases take the node out of its parent or never add it, so this reference keeps it
        // alive for the whole case.
        RefPtr<Node> keep(node);
        // Registered before the node is placed, so the listeners start on a node that is off stage
        // and have to wake up when it is added.
        listenOneByOne(node, true, false);
        listenCustom("E", "custom", node);
        c.place(scene, node);

        down(1, 50.f, 50.f);
        up(1, 50.f, 50.f);
        dispatcher()->dispatchCustomEvent("E");
        Names expected;
        // The finger goes down and up before the custom event is sent, so touch entries come
        // first.
        if (c.hearsTouch) expected = {"n:began1", "n:ended1"};
        if (c.hearsCustom) expected.push_back("custom");
        EXPECT_EQ(log, expected);
        director()->reset();
    }
}

TEST_F(EventTest, TheIncomingSceneOfAFadeTakesTouchesOnlyOnceItIsShown) {
    Scene* next = Scene::create();
    Node* button = box("button");
    next->addChild(button);
    listenOneByOne(button, true, false);
    director()->replaceScene(TransitionFade::create(1.f, next));

    const float kFrame = 0.3f;  // seconds; the fade swaps scenes half-way
    Names heardPerFrame;
    // The frames end at 0.3, 0.6, 0.9, 1.2, 1.5 and 1.8 s. In the second to fourth frame the
    // button is already running and still hears nothing, so being on stage can't be what lets
    // touches through during a transition.
    for (int frame = 0; frame < 6; ++frame) {
        director()->mainLoop(kFrame);
        // Cleared after the frame has run, so that the label reflects this frame's tap alone.
        log.clear();
        down(1, 50.f, 50.f);
        up(1, 50.f, 50.f);
        heardPerFrame.push_back(std::string(button->isRunning() ? "running" : "off") +
                                (log.empty() ? " silent" : " hears"));
    }
    // Entered at 0.6 s, handed over the frame after 1.2 s.
    EXPECT_EQ(heardPerFrame, (Names{"off silent", "running silent", "running silent", "running silent",
                                    "running hears", "running hears"}));
}

// Visibility matters when a finger lands, not afterwards. The claimer still gets the end of its
// gesture, so a button that hides itself while pressed can't be left waiting for a release.
TEST_F(EventTest, AHiddenNodeStillHearsTheEndOfAFingerItClaimed) {
    Node* node = box("n");
    scene->addChild(node);
    listenOneByOne(node, true, true);
    down(1, 50.f, 50.f);
    node->setVisible(false);
    move(1, 60.f, 60.f);
    up(1, 60.f, 60.f);
    EXPECT_EQ(log, (Names{"n:began1", "n:moved1", "n:ended1"}));
}

// The stop applies across listener kinds: for the touch, it silences both the one-by-one and the
// all-at-once listener on the node behind.
TEST_F(EventTest, StopPropagationEndsTheDispatch) {
    Node* back = box("back");
    Node* front = box("front");
    scene->addChild(back);
    scene->addChild(front);
    auto* stopper = EventListenerCustom::create("E", [this](EventCustom* e) {
        log.push_back("front");
        e->stopPropagation();
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(stopper, front);
    listenCustom("E", "back", back);

    auto* touchStopper = EventListenerTouchOneByOne::create();
    touchStopper->onTouchBegan = [this](Touch*, Event* e) {
        log.push_back("touch front");
        e->stopPropagation();
        // Returns false so that no claim is involved: the silence behind it comes from
        // stopPropagation alone.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchStopper, front);
    listenOneByOne(back, true, false);
    listenAllAtOnce(back);

    dispatcher()->dispatchCustomEvent("E");
    down(1, 50.f, 50.f);
    EXPECT_EQ(log, (Names{"front", "touch front"}));
}

// Three dispatches: with the listener off, with the dispatcher off, and with both on. The single
// entry also shows that events missed while disabled are not delivered later.
TEST_F(EventTest, DisabledListenersAndADisabledDispatcherAreSilent) {
    Node* node = box("n");
    scene->addChild(node);
    EventListenerCustom* listener = listenCustom("E", "n", node);
    listener->setEnabled(false);
    dispatcher()->dispatchCustomEvent("E");
    listener->setEnabled(true);
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchCustomEvent("E");
    dispatcher()->setEnabled(true);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, (Names{"n"}));
}

// --- Custom events ----------------------------------------------------------

TEST_F(EventTest, CustomEventsReachEveryListenerOfTheirNameAlsoWhenNested) {
    Node* node = box("n");
    scene->addChild(node);
    // Passed on by address as untyped user data, so it has to outlive the dispatch. A local is
    // enough because the dispatch runs its listeners before it returns.
    ValueMap payload{{"paused", Value(true)}};

    // The nested dispatch completes inside this callback, which is why both inner entries appear
    // in the log ahead of "outer b".
    auto* outer = EventListenerCustom::create("OUTER", [&](EventCustom* e) {
        log.push_back("outer a");
        dispatcher()->dispatchCustomEvent("INNER", &payload);
        // The nested dispatch hands the current target back.
        EXPECT_EQ(e->getCurrentTarget(), node);
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(outer, node);
    listenCustom("OUTER", "outer b", nullptr, 1);
    for (const char* label : {"inner x", "inner y"}) {
        dispatcher()->addCustomEventListener("INNER", [this, label](EventCustom* e) {
            // The cast is unchecked: sender and listener must agree on ValueMap. A null payload or
            // a missing key logs " ?" instead.
            auto* map = static_cast<ValueMap*>(e->getUserData());
            bool paused = map && map->count("paused") && map->at("paused").asBool();
            log.push_back(std::string(label) + (paused ? " paused" : " ?"));
        });
    }
    // Registered under a name that is not dispatched, so its label must not turn up in the log.
    listenCustom("OTHER", "other", nullptr, 1);

    dispatcher()->dispatchCustomEvent("OUTER");
    EXPECT_EQ(log, (Names{"outer a", "inner x paused", "inner y paused", "outer b"}));
}

// a1 and a2 sit on opposite sides of the scene graph, so removal by name has to cover both. The
// final count relies on the fixture's reset leaving no listeners behind.
TEST_F(EventTest, RemovingCustomListenersByName) {
    listenCustom("A", "a1", nullptr, 1);
    listenCustom("A", "a2", nullptr, -1);
    listenCustom("B", "b", nullptr, 1);
    dispatcher()->removeCustomEventListeners("A");
    dispatcher()->dispatchCustomEvent("A");
    dispatcher()->dispatchCustomEvent("B");
    EXPECT_EQ(log, (Names{"b"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

// --- Changes during a dispatch ----------------------------------------------

TEST_F(EventTest, ChangesToListenersFromInsideACallback) {
    struct Case {
        const char* what;
        // Called by the first listener during the first dispatch only (a
        // removed listener is freed with that dispatch's end).
        std::function<void(EventTest*, EventListener* self, EventListener* next)> act;
        Names firstDispatch;
        Names secondDispatch;
    };
    // A removal takes effect within the running dispatch, for listeners not yet reached; an
    // addition waits for the next one. The added listener has priority 5 and would have come after
    // "next" (1) in the first dispatch too, so its absence there is not a matter of order.
    const std::vector<Case> cases = {
        {"removes itself",
         [](EventTest*, EventListener* self, EventListener*) { dispatcher()->removeEventListener(self); },
         {"first", "next"},
         {"next"}},
        {"removes the next",
         [](EventTest*, EventListener*, EventListener* next) { dispatcher()->removeEventListener(next); },
         {"first"},
         {"first"}},
        {"removes everything",
         [](EventTest*, EventListener*, EventListener*) { dispatcher()->removeAllEventListeners(); },
         {"first"},
         {}},
        {"adds a listener, heard from the next dispatch on",
         [](EventTest* t, EventListener*, EventListener*) { t->listenCustom("E", "added", nullptr, 5); },
         {"first", "next"},
         {"first", "next", "added"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Declared before the callback, which captures them by reference: next gets its value only
        // after the callback is created, in time for the first dispatch.
        EventListener* next = nullptr;
        EventListener* first = nullptr;
        bool acted = false;
        first = EventListenerCustom::create("E", [&, this](EventCustom*) {
            log.push_back("first");
            // The guard keeps act from running again on pointers that the first dispatch may have
            // freed. When the listener removes itself, the next line still writes through its
            // captures, so the callback has to stay alive until it returns.
            if (!acted) c.act(this, first, next);
            acted = true;
        });
        dispatcher()->addEventListenerWithFixedPriority(first, -1);
        next = listenCustom("E", "next", nullptr, 1);
        AutoreleasePool::getInstance()->clear();  // the dispatcher's references are the only ones

        log.clear();
        dispatcher()->dispatchCustomEvent("E");
        EXPECT_EQ(log, c.firstDispatch);
        log.clear();
        dispatcher()->dispatchCustomEvent("E");
        EXPECT_EQ(log, c.secondDispatch);
        // The first listener refers to locals of this loop pass, so it must be gone before they
        // are.
        director()->reset();
    }
}

TEST_F(EventTest, ANodeFreedInsideItsOwnTouchCallbackIsSafe) {
    Node* back = box("back");
    Node* front = box("front");
    scene->addChild(back);
    scene->addChild(front);
    listenOneByOne(back, true, false);
    auto* listener = EventListenerTouchOneByOne::create();
    // front is a raw pointer on purpose: a counted reference in the lambda would keep the node
    // alive and defeat the test.
    listener->onTouchBegan = [this, front](Touch*, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), front);
        front->removeFromParent();  // the parent held the last reference
        // Still usable until the callback returns.
        log.push_back(front->getParent() ? "front stays" : "front gone");
        // Claims the finger for a listener that has just lost its node, so the later up has to
        // cope with a claimer that is gone.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    listenCustom("E", "front custom", front);
    // Drops the references the pool holds from creation. Otherwise removing front would not
    // release its last reference, and nothing would be freed in the callback.
    AutoreleasePool::getInstance()->clear();
    size_t before = dispatcher()->getListenerCount();

    down(1, 50.f, 50.f);
    EXPECT_EQ(log, (Names{"front gone", "back:began1"}));
    // Front's touch and custom listeners go with it, leaving back's: from 3 to 1.
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 2);
    log.clear();
    dispatcher()->dispatchCustomEvent("E");
    up(1, 50.f, 50.f);
    EXPECT_EQ(log, (Names{"back:ended1"}));
}

// The first dispatch logs "gone" and then "after", so freeing the node midway doesn't cut the walk
// short. The second logs "after" alone, since the node's listener went with it.
TEST_F(EventTest, ANodeFreedInsideItsCustomCallbackIsSafe) {
    Node* node = box("n");
    scene->addChild(node);
    auto* listener = EventListenerCustom::create("E", [this, node](EventCustom*) {
        node->removeFromParent();
        log.push_back(node->isRunning() ? "stays" : "gone");
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    listenCustom("E", "after", nullptr, 1);
    AutoreleasePool::getInstance()->clear();

    dispatcher()->dispatchCustomEvent("E");
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, (Names{"gone", "after", "after"}));
}

// --- Node lifecycle -----------------------------------------------------------

TEST_F(EventTest, ListenersFollowTheirNodesPauseAndRemoval) {
    Node* parent = box("parent");
    Node* child = box("child");
    scene->addChild(parent);
    parent->addChild(child);
    listenCustom("E", "parent", parent);
    listenCustom("E", "child", child);

    dispatcher()->pauseEventListenersForTarget(parent, true);
    dispatcher()->dispatchCustomEvent("E");
    dispatcher()->resumeEventListenersForTarget(parent, false);
    dispatcher()->dispatchCustomEvent("E");
    dispatcher()->resumeEventListenersForTarget(parent, true);
    dispatcher()->removeEventListenersForTarget(parent, false);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, (Names{"parent", "child"}));

    // The parent has no listener left by now, yet the call must still go down to the child's.
    dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventTest, AFreedNodeTakesItsListenersAlong) {
    Node* node = box("n");
    scene->addChild(node);
    EventListener* listener = listenCustom("E", "n", node);
    // Keeps the listener object alive after the dispatcher lets go of it, so that its state can
    // still be read below.
    RefPtr<EventListener> held(listener);
    // Leaves the scene as the node's sole owner, so that removing it frees it at once.
    AutoreleasePool::getInstance()->clear();
    node->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

} // namespace
