// Shared set-up of the engine tests: a fresh director for every test, frames
// stepped by the fixed 1/60 s, and a node that reports its own destruction.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace enginetest {

constexpr double kFrame = 1.0 / 60;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::resetForTests(); }
    void TearDown() override { engine::Director::resetForTests(); }

    engine::Director& director() { return *engine::Director::getInstance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().step(kFrame);
    }
    // A running scene to put nodes in.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        return scene;
    }
    void tap(engine::Vec2 p, int id = 1) {
        director().handleTouch(engine::TouchPhase::Began, id, p);
        director().handleTouch(engine::TouchPhase::Ended, id, p);
    }
};

// Counts live instances and records lifecycle calls into a shared journal.
class TrackedNode : public engine::Node {
public:
    static int alive;
    static std::vector<std::string> journal;
    static TrackedNode* create(std::string name) {
        auto* node = engine::createAutoreleased<TrackedNode>();
        node->name = std::move(name);
        return node;
    }
    TrackedNode() { ++alive; }
    ~TrackedNode() override {
        --alive;
        journal.push_back("delete " + name);
    }
    void onEnter() override {
        journal.push_back("enter " + name);
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal.push_back("entered " + name);
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        journal.push_back("exit " + name);
        Node::onExit();
    }
    std::string name;
};

inline int TrackedNode::alive = 0;
inline std::vector<std::string> TrackedNode::journal;

}  // namespace enginetest
