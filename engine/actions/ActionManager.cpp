#include "engine/actions/ActionManager.h"

#include "engine/2d/Node.h"
#include "engine/actions/Action.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qe {

namespace {
struct Slot {
    Action* action;  // retained until swept
    bool removed;
};

// One target's actions. An entry whose last action went is dead: it leaves
// the lookup at once (the address may be reused by a new node) and the list
// at the next sweep.
struct Entry {
    Node* target;  // not owned
    std::vector<Slot> slots;
    size_t live = 0;
    bool dead = false;
};
} // namespace

// Removals during a walk (an update, or a removal whose Action::stop
// re-enters) only mark; the sweep at the end of the outermost walk erases
// and releases. Entries are never erased during a walk, so indices stay valid.
struct ActionManager::Impl {
    std::vector<std::unique_ptr<Entry>> entries;  // by first action
    std::unordered_map<const Node*, Entry*> lookup;  // for finding only, never walked
    std::unordered_set<const Node*> paused;
    int walkDepth = 0;
    bool dirty = false;

    Entry* find(const Node* target) const {
        auto it = lookup.find(target);
        return it == lookup.end() ? nullptr : it->second;
    }
    Entry* findOrAdd(Node* target) {
        if (Entry* e = find(target)) return e;
        entries.push_back(std::make_unique<Entry>());
        Entry* e = entries.back().get();
        e->target = target;
        lookup[target] = e;
        return e;
    }
    void remove(Entry& e, size_t index);
    void sweep();

    // Holds the manager in walking state for a scope; the outermost one sweeps.
    class Walk {
    public:
        explicit Walk(Impl* impl) : _impl(impl) { ++_impl->walkDepth; }
        ~Walk() {
            if (--_impl->walkDepth == 0) _impl->sweep();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        Impl* _impl;
    };
};

void ActionManager::Impl::remove(Entry& e, size_t index) {
    Slot& slot = e.slots[index];
    if (slot.removed) return;
    slot.removed = true;
    dirty = true;
    Action* action = slot.action;  // `slot` may move if stop() adds actions
    if (--e.live == 0 && !e.dead) {
        e.dead = true;
        lookup.erase(e.target);
    }
    if (action->getTarget()) action->stop();
}

void ActionManager::Impl::sweep() {
    while (dirty) {
        dirty = false;
        std::vector<Action*> released;
        for (auto& e : entries) {
            auto& slots = e->slots;
            size_t kept = 0;
            for (const Slot& slot : slots) {
                if (slot.removed)
                    released.push_back(slot.action);
                else
                    slots[kept++] = slot;
            }
            slots.resize(kept);
        }
        size_t kept = 0;
        for (auto& e : entries)
            if (!e->dead) entries[kept++] = std::move(e);
        entries.resize(kept);
        // Releasing may free actions whose captures free nodes, which
        // re-enter to remove their actions: keep walking meanwhile.
        ++walkDepth;
        for (Action* action : released) action->release();
        --walkDepth;
    }
}

ActionManager::ActionManager() : _impl(new Impl()) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    assert(!action->getTarget() && "action is already running");
    Impl::Walk walk(_impl);
    Entry* e = _impl->findOrAdd(target);
    if (paused) _impl->paused.insert(target);
    action->retain();
    e->slots.push_back(Slot{action, false});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    Impl::Walk walk(_impl);
    for (size_t i = 0; i < _impl->entries.size(); ++i) {
        Entry& e = *_impl->entries[i];
        for (size_t j = 0; j < e.slots.size(); ++j) _impl->remove(e, j);
    }
    _impl->paused.clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    _impl->paused.erase(target);
    Entry* e = _impl->find(target);
    if (!e) return;
    Impl::Walk walk(_impl);
    for (size_t j = 0; j < e->slots.size(); ++j) _impl->remove(*e, j);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = _impl->find(action->getOriginalTarget());
    if (!e) return;
    Impl::Walk walk(_impl);
    for (size_t j = 0; j < e->slots.size(); ++j) {
        if (e->slots[j].action == action && !e->slots[j].removed) {
            _impl->remove(*e, j);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = _impl->find(target);
    if (!e) return;
    Impl::Walk walk(_impl);
    for (size_t j = 0; j < e->slots.size(); ++j) {
        if (!e->slots[j].removed && e->slots[j].action->getTag() == tag) {
            _impl->remove(*e, j);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = _impl->find(target);
    if (!e) return;
    Impl::Walk walk(_impl);
    for (size_t j = 0; j < e->slots.size(); ++j)
        if (!e->slots[j].removed && e->slots[j].action->getTag() == tag) _impl->remove(*e, j);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = _impl->find(target);
    if (!e) return nullptr;
    for (const Slot& slot : e->slots)
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = _impl->find(target);
    return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    const Entry* e = _impl->find(target);
    if (!e) return 0;
    size_t count = 0;
    for (const Slot& slot : e->slots)
        if (!slot.removed && slot.action->getTag() == tag) ++count;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) _impl->paused.insert(target);
}

void ActionManager::resumeTarget(Node* target) { _impl->paused.erase(target); }

bool ActionManager::isTargetPaused(const Node* target) const { return _impl->paused.count(target) > 0; }

void ActionManager::update(float dt) {
    Impl::Walk walk(_impl);
    // Targets and actions added during the walk wait for the next update.
    const size_t targets = _impl->entries.size();
    for (size_t i = 0; i < targets; ++i) {
        Entry& e = *_impl->entries[i];
        if (e.dead || isTargetPaused(e.target)) continue;
        RefPtr<Node> keepTarget(e.target);
        const size_t count = e.slots.size();
        for (size_t j = 0; j < count && !e.dead && !isTargetPaused(e.target); ++j) {
            if (e.slots[j].removed) continue;
            RefPtr<Action> action(e.slots[j].action);
            // A direct step may already have brought it to its end.
            if (!action->isDone()) action->step(dt);
            if (action->isDone()) _impl->remove(e, j);
        }
    }
}

} // namespace qe
