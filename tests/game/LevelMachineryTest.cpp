/*
 * Checks the observer lists, the entity registry and the three node components that move, show or
 * remove other nodes. The plain cases build their objects by hand, while the ComponentTest cases
 * work on engine nodes and advance either one component with its own step() or the whole scene
 * with the fixture's step(). Nodes from create() live on the frame's pool until a parent, a list
 * or a retain() holds them. A case that looks at a node after a frame step therefore has to give
 * it such a holder first.
 */
#include "level/BaseGameEntity.h"
#include "level/EnemyRemoveSubject.h"
#include "level/EntityManager.h"
#include "level/MoveToTargetComp.h"
#include "level/PositionSubject.h"
#include "level/RemoveSubjectComp.h"
#include "level/VisibleSubjectComp.h"

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using qe::Node;
using qe::Vec2;

namespace {

// A node that publishes its position, as the game layer and actors do.
class MovingNode : public Node, public PositionSubject {
public:
    // A null observer stands for the whole registered list. The position is read at the moment of
    // the call, so observers get the current value and not the one from registration time.
    void notifyObserver(PositionObserver* observer) const override { notifyPosition(observer, this, getPosition()); }
};

// Several recorders write to one shared log, so a single vector shows both who was called and in
// which order.
class Recorder : public PositionObserver {
public:
    Recorder(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void subjectNotifyUpdate(const Node*, const Vec2& value) override {
        // Only x is logged, cut to an integer: observer "a" told of position (4, 0) adds "a@4".
        _log->push_back(_name + "@" + std::to_string(static_cast<int>(value.x)));
        // Runs after the entry is written, so a hook that changes the observer list cannot hide
        // the call that triggered it.
        if (onCall) onCall();
    }
    std::function<void()> onCall;

private:
    // Not owned: the log has to outlive the recorder, which is why the cases declare it first.
    std::vector<std::string>* _log;
    std::string _name;
};

} // namespace

namespace {

// Stands in for a walking enemy without defining the game's Enemy class: the
// subject pointer is an opaque handle that observers only compare.
class RemovedEnemy : public EnemyRemoveSubject {
public:
    // The address of a member differs for each live object and stays the same for its lifetime,
    // which is all an identity needs. No Enemy lives there, so the result must not be
    // dereferenced.
    const Enemy* handle() const { return reinterpret_cast<const Enemy*>(&_marker); }
    void notifyObserver(EnemyRemoveObserver* observer) const override { notifyRemoval(observer, handle(), true); }

private:
    int _marker = 0;
};

} // namespace

// The observers are registered as b, a, c, so the expected log matches neither their names nor
// their declaration order and can come only from the order of registration.
TEST(ObserverTest, RegistrationIsUniqueAndNotificationFollowsItsOrder) {
    std::vector<std::string> log;
    auto* node = new MovingNode();
    MovingNode& subject = *node;
    Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    EXPECT_TRUE(subject.registerObserver(&b));
    EXPECT_TRUE(subject.registerObserver(&a));
    EXPECT_FALSE(subject.registerObserver(&b)) << "already registered";
    EXPECT_FALSE(subject.registerObserver(nullptr));
    EXPECT_TRUE(subject.registerObserver(&c));
    EXPECT_FALSE(subject.removeObserver(nullptr));

    // Moving the node does not notify by itself: the log below holds one entry for each observer,
    // all from the explicit call that follows.
    subject.setPosition(4, 0);
    subject.notifyObserver(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b@4", "a@4", "c@4"}));

    log.clear();
    Recorder stranger(&log, "s");
    // Removal reports whether something was taken out, so both an unknown observer and a second
    // removal give false.
    EXPECT_FALSE(subject.removeObserver(&stranger));
    EXPECT_TRUE(subject.removeObserver(&a));
    EXPECT_FALSE(subject.removeObserver(&a));
    subject.notifyObserver(&stranger);  // one given observer only, registered or not
    subject.notifyObserver(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"s@4", "b@4", "c@4"}));
    node->release();  // created outside the pool: drop the creator's reference
}

// The position is never set, so the entry reads "a@0".
TEST(ObserverTest, ObserverRemovedDuringANotificationIsNotCalledAfterwards) {
    std::vector<std::string> log;
    auto* node = new MovingNode();
    MovingNode& subject = *node;
    Recorder a(&log, "a"), b(&log, "b");
    subject.registerObserver(&a);
    subject.registerObserver(&b);
    // The list changes while it is being walked. b comes after a, so it has not been reached yet,
    // and a walk over a copy taken beforehand would still call it.
    a.onCall = [&] { subject.removeObserver(&b); };
    subject.notifyObserver(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
    node->release();
}

TEST(ObserverTest, EnemyRemovalReachesItsObservers) {
    struct Watcher : EnemyRemoveObserver {
        void subjectNotifyUpdate(const Enemy* e, const bool& removed) override { seen.push_back({e, removed}); }
        std::vector<std::pair<const Enemy*, bool>> seen;
    };
    RemovedEnemy enemy;
    Watcher w1, w2;
    EXPECT_TRUE(enemy.registerObserver(&w1));
    EXPECT_FALSE(enemy.registerObserver(&w1));
    enemy.notifyObserver(nullptr);
    // w2 is never registered, so its one entry can come only from this call. That w1 stays at one
    // entry shows that naming an observer bypasses the list.
    enemy.notifyObserver(&w2);
    ASSERT_EQ(w1.seen.size(), 1u);
    EXPECT_EQ(w1.seen[0].first, enemy.handle());
    EXPECT_TRUE(w1.seen[0].second);
    EXPECT_EQ(w2.seen.size(), 1u);
}

// The ids are compared with each other and not with fixed numbers, because other cases in the same
// process may already have used some up.
TEST(EntityTest, IdsAreConsecutiveRegisteredAndNeverReused) {
    auto first = std::make_unique<BaseGameEntity>();
    auto second = std::make_unique<BaseGameEntity>();
    EXPECT_EQ(second->getEntityId(), first->getEntityId() + 1);
    EntityManager* registry = EntityManager::getInstance();
    EXPECT_EQ(registry->getEntityFromID(first->getEntityId()), first.get());
    EXPECT_EQ(registry->getEntityFromID(second->getEntityId()), second.get());

    int freedId = second->getEntityId();
    // Destroying the entity is enough to take it out of the registry; no removal call is made
    // here.
    second.reset();
    EXPECT_EQ(registry->getEntityFromID(freedId), nullptr);
    // With ids 5 and 6, freeing 6 still makes the next entity 7. An id kept somewhere can then
    // stop resolving, but it cannot come to mean another entity.
    EXPECT_EQ(BaseGameEntity().getEntityId(), freedId + 1);
    EXPECT_EQ(registry->getEntityFromID(-1), nullptr);
}

TEST(EntityTest, RegisteringATakenIdKeepsTheFirstEntity) {
    BaseGameEntity entity;
    EntityManager* registry = EntityManager::getInstance();
    // A stale removal for the same id must not drop the live entry either.
    struct Impostor : BaseGameEntity {
        // The base constructor has already registered this object under an id of its own. That
        // entry has to go before entityId is overwritten, since removal goes by the current id and
        // the old entry would be left behind.
        explicit Impostor(int id) { EntityManager::getInstance()->removeEntity(this); entityId = id; }
        // This body runs before the base destructor, so the base cleans up under -2 and not under
        // the id that belongs to the other entity.
        ~Impostor() override { entityId = -2; }
    };
    Impostor impostor(entity.getEntityId());
    // Both calls use the id of an entity that is already registered. Registering must not replace
    // it, and removing must compare the pointer as well as the id.
    registry->registerEntity(&impostor);
    registry->removeEntity(&impostor);
    EXPECT_EQ(registry->getEntityFromID(entity.getEntityId()), &entity);
}

// --- Components ------------------------------------------------------------

class ComponentTest : public qbtest::EngineTest {};

namespace {

// With the anchor in the middle the position is also the centre, so distances between two such
// nodes can be read straight from their positions.
Node* sized(float w, float h, const Vec2& position) {
    Node* n = Node::create();
    n->setContentSize(qe::Size(w, h));
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(position);
    return n;
}

} // namespace

TEST_F(ComponentTest, MoveToTargetLandsExactlyWhenTheStepReachesIt) {
    struct Case {
        Vec2 offset;
    };
    // The offsets are 3, 3 and about 2.98 points long, so a step of 5 overshoots each of them. The
    // slanted ones have fractions that do not add up cleanly in floats.
    const Case cases[] = {{Vec2(3, 0)}, {Vec2(1.8f, 2.4f)}, {Vec2(-0.7f, 2.9f)}};
    for (const Case& c : cases) {
        Node* target = sized(8, 8, Vec2(10, 10) + c.offset);
        Node* coin = sized(4, 4, Vec2(10, 10));
        MoveToTargetComp* pull = MoveToTargetComp::create(target);
        coin->addComponent(pull);
        pull->setSpeed(4.9f);  // + 0.1 this frame: 5 points, more than the distance
        pull->step();
        // Exact equality is intended: landing has to take over the target's position, as adding
        // direction times distance could miss it by a rounding error.
        EXPECT_EQ(coin->getPosition(), target->getPosition());
    }
}

TEST_F(ComponentTest, MoveToTargetSpeedsUpPerFrameWhateverTheFrameTime) {
    qe::Scene* scene = runScene();
    // At 100 points away the target is not reached within these frames, so landing does not
    // disturb the numbers.
    Node* target = sized(2, 2, Vec2(100, 0));
    Node* coin = sized(2, 2, Vec2(0, 0));
    scene->addChild(target);
    scene->addChild(coin);
    MoveToTargetComp* pull = MoveToTargetComp::create(target);
    ASSERT_TRUE(coin->addComponent(pull));
    pull->setAcceleration(0.1f);  // the magnet's setting: 0.2 faster per frame
    step(1, 1.f / 60.f);
    EXPECT_NEAR(coin->getPositionX(), 0.2f, 1e-5);
    // The speed rises from 0.2 to 0.4 and x from 0.2 to 0.6, although this frame lasts six times
    // as long as the first one.
    step(1, 1.f / 10.f);
    EXPECT_NEAR(coin->getPositionX(), 0.6f, 1e-5);
    EXPECT_NEAR(pull->getSpeed(), 0.4f, 1e-5);
    pull->setEnabled(false);
    step(1);
    EXPECT_NEAR(coin->getPositionX(), 0.6f, 1e-5);
}

TEST_F(ComponentTest, MoveToTargetAimsAtATargetUnderAnotherParentInWorldSpace) {
    qe::Scene* scene = runScene();
    Node* hud = Node::create();
    hud->setPosition(50, 20);
    scene->addChild(hud);
    Node* icon = sized(4, 4, Vec2(0, 0));  // world (50, 20)
    hud->addChild(icon);
    // The offset to the icon is (3, 4), hence the 5 points. Taking the icon's own position without
    // its parent would send the coin towards (0, 0) instead.
    Node* coin = sized(4, 4, Vec2(47, 16));  // 5 points away in world space
    scene->addChild(coin);
    MoveToTargetComp* pull = MoveToTargetComp::create(icon);
    coin->addComponent(pull);
    pull->setSpeed(10);
    pull->step();
    EXPECT_TRUE(coin->getPosition().fuzzyEquals(Vec2(50, 20), 1e-4f));
}

TEST_F(ComponentTest, MoveToTargetWithoutTargetStaysAndKeepsItsTargetAlive) {
    Node* coin = sized(4, 4, Vec2(1, 1));
    MoveToTargetComp* idle = MoveToTargetComp::create(nullptr);
    coin->addComponent(idle);
    // The speed has to stay at 0 too: if it grew while idle, a target set later would be chased at
    // a speed gathered beforehand.
    idle->step();
    EXPECT_EQ(coin->getPosition(), Vec2(1, 1));
    EXPECT_EQ(idle->getSpeed(), 0.f);

    Node* target = Node::create();
    // Compared with a count taken beforehand, because the pool's own reference is still included
    // in it.
    unsigned before = target->getReferenceCount();
    idle->setTarget(target);
    EXPECT_EQ(target->getReferenceCount(), before + 1);
    idle->setTarget(nullptr);
    EXPECT_EQ(target->getReferenceCount(), before);
}

TEST_F(ComponentTest, VisibleSubjectTiesLinkedVisibilityToTheOwnerEachFrame) {
    qe::Scene* scene = runScene();
    Node* block = Node::create();
    Node* with = Node::create();
    Node* against = Node::create();
    for (Node* n : {block, with, against}) scene->addChild(n);
    VisibleSubjectComp* comp = VisibleSubjectComp::create();
    comp->addShowWithOwner(with);
    comp->addShowAgainstOwner(against);
    ASSERT_TRUE(block->addComponent(comp));
    EXPECT_EQ(block->getComponent("VisibleSubjectComp"), comp);

    // The linked nodes follow at the next frame step, not inside setVisible(), so each change is
    // followed by a step before the checks.
    block->setVisible(false);
    step(1);
    EXPECT_FALSE(with->isVisible());
    EXPECT_TRUE(against->isVisible());
    block->setVisible(true);
    step(1);
    EXPECT_TRUE(with->isVisible());
    EXPECT_FALSE(against->isVisible());

    // The scene may hold the last reference by now. Without this one the block, and the component
    // with it, could be gone before isEnabled() is read.
    block->retain();
    block->removeFromParentAndCleanup(false);
    EXPECT_FALSE(comp->isEnabled()) << "leaving the scene disables it";
    block->release();
}

TEST_F(ComponentTest, VisibleSubjectAppliesOnDemandWhenDisabled) {
    Node* block = Node::create();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    VisibleSubjectComp* comp = VisibleSubjectComp::create();
    comp->addShowAgainstOwner(hidden);
    block->addComponent(comp);
    comp->setEnabled(false);
    block->setVisible(false);  // a smashed block is invisible as it goes
    // The direct call works regardless of the enabled flag and needs neither a scene nor a frame
    // step.
    comp->applyOwnerVisibility();
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(ComponentTest, RemoveSubjectRemovesLinkedNodesOneStepAfterTheOwnerGoes) {
    qe::Scene* scene = runScene();
    Node* tile = Node::create();
    Node* item = Node::create();
    scene->addChild(tile);
    scene->addChild(item);
    RemoveSubjectComp* comp = RemoveSubjectComp::create();
    comp->addLinkedNode(item);
    tile->addComponent(comp);
    comp->setEnabled(false);  // acts through removal only, as on the item layer
    // Keeps the item readable after the scene has dropped it, and accounts for the final count of
    // 1.
    item->retain();
    step(1);  // the frame's pool lets go: the scene holds the last reference

    // Lets the component outlive its tile, so that the cleared owner pointer can be read.
    comp->retain();
    scene->removeChild(tile);  // so the tile is destroyed here
    EXPECT_EQ(comp->getOwner(), nullptr);
    // The test gives up the component before the removal has happened, so the pending step must
    // not depend on this reference.
    comp->release();
    EXPECT_EQ(item->getParent(), scene);
    step(1);
    EXPECT_EQ(item->getParent(), nullptr);
    // Only the test's own reference is left: the scene, the linked list and the pending removal
    // have all let go.
    EXPECT_EQ(item->getReferenceCount(), 1u);
    item->release();
}

TEST_F(ComponentTest, RemoveSubjectDefersRemovalWhenTheComponentIsTakenOff) {
    qe::Scene* scene = runScene();
    Node* tile = Node::create();
    Node* item = Node::create();
    scene->addChild(tile);
    scene->addChild(item);
    RemoveSubjectComp* comp = RemoveSubjectComp::create();
    comp->addLinkedNode(item);
    tile->addComponent(comp);
    item->retain();
    // The tile itself stays in the scene. Losing the component alone triggers the same delayed
    // removal as losing the owner.
    tile->removeComponent("RemoveSubjectComp");
    EXPECT_EQ(item->getParent(), scene) << "still there until the next step";
    step(1);
    EXPECT_EQ(item->getParent(), nullptr);
    item->release();
}

TEST_F(ComponentTest, RemoveSubjectRemovesAtOnceForTheTileLayer) {
    qe::Scene* scene = runScene();
    Node* tile = Node::create();
    Node* kept = Node::create();
    Node* gone = Node::create();
    for (Node* n : {tile, kept, gone}) scene->addChild(n);
    RemoveSubjectComp* comp = RemoveSubjectComp::create();
    comp->addLinkedNode(kept);
    comp->addLinkedNode(gone);
    tile->addComponent(comp);
    EXPECT_TRUE(comp->removeLinkedNode(kept));  // the magnet takes an item out first
    EXPECT_FALSE(comp->removeLinkedNode(kept));
    // Works without a frame step and empties the list, so taking the tile away later finds nothing
    // left to remove.
    comp->removeLinkedNodesNow();
    EXPECT_EQ(gone->getParent(), nullptr);
    EXPECT_TRUE(comp->getLinkedNodes().empty());
    scene->removeChild(tile);
    // Gives a delayed removal the chance to run; without this step the check on the kept node
    // would prove nothing.
    step(1);
    EXPECT_EQ(kept->getParent(), scene);
}

TEST_F(ComponentTest, RegressionRemoveSubjectSurvivesALinkedNodeFreedFirst) {
    qe::Scene* scene = runScene();
    Node* tile = Node::create();
    scene->addChild(tile);
    RemoveSubjectComp* comp = RemoveSubjectComp::create();
    tile->addComponent(comp);
    {
        Node* item = Node::create();
        scene->addChild(item);
        comp->addLinkedNode(item);
        scene->removeChild(item);  // eaten elsewhere; only the list keeps it now
    }
    step(1);
    ASSERT_EQ(comp->getLinkedNodes().size(), 1u);
    // The step has emptied the pool and the scene let go earlier, so this one reference is the
    // list's. A list of plain pointers would point to a destroyed node here.
    EXPECT_EQ(comp->getLinkedNodes().at(0)->getReferenceCount(), 1u);
    scene->removeChild(tile);
    step(1);  // the deferred removal touches a live node
}
