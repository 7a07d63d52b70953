// Common ground of the widget tests: the texts and pictures the widgets ask
// for, a running scene to put them in, frames and real touches.
#pragma once

#include <string>

#include "support/CoreTestSupport.h"
#include "engine/Geometry.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

namespace uitest {

class UiTest : public coretest::CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The layer of the running scene that owns the widgets under test.
    engine::Layer* owner() const { return owner_; }
    static void frames(int n);
    // A touch down and up at a design point, through the touch dispatch.
    void touchAt(const engine::Vec2& point);
    // The same at the centre of a node (a button).
    void tap(const engine::Node* node);
    static void back();

private:
    engine::Layer* owner_ = nullptr;
    int nextTouch_ = 1;
};

}  // namespace uitest
