#pragma once
// Shared set-up of the action tests: a running scene to put nodes in, and a
// way to tick the action manager by hand.

#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace qbtest {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Director::getInstance()->reset();
        _scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(_scene);
    }
    void TearDown() override { qe::Director::getInstance()->reset(); }

    // A node in the running scene.
    qe::Node* addNode() {
        qe::Node* node = qe::Node::create();
        _scene->addChild(node);
        return node;
    }
    qe::ActionManager* manager() const { return qe::Director::getInstance()->getActionManager(); }
    void tick(float dt) { manager()->update(dt); }
    void tick(const std::vector<float>& steps) {
        for (float dt : steps) tick(dt);
    }
    // Lets the pool drop its references, so parents are the only owners.
    static void drainPool() { qe::AutoreleasePool::getInstance()->clear(); }

    qe::Scene* _scene = nullptr;
};

// A node that reports its destruction.
class WatchedNode : public qe::Node {
public:
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode(destroyed);
        return qe::createWith(node, node->init());
    }
    ~WatchedNode() override { *_destroyed = true; }

private:
    explicit WatchedNode(bool* destroyed) : _destroyed(destroyed) { *_destroyed = false; }
    bool* _destroyed;
};

// A node showing a percentage, as a progress timer does.
class PercentNode : public qe::Node, public qe::ProgressTarget {
public:
    static PercentNode* create() {
        auto* node = new PercentNode();
        return qe::createWith(node, node->init());
    }
    float getPercentage() const override { return _percentage; }
    void setPercentage(float percentage) override { _percentage = percentage; }

private:
    PercentNode() = default;
    float _percentage = 0.f;
};

} // namespace qbtest
