// Targeted touches with priority and swallowing.
//
// Order: lower priority numbers are asked first. Among equal priorities the
// node drawn on top is asked first (a higher z-order, or added later at the
// same z; a child above its parent unless its z is negative), and for nodes
// outside the running tree the one registered last. So a modal dialog at
// z-order 10 and priority -128 takes touches before the scene's menus at the
// same priority, even menus made after the dialog opened, while the dialog's
// own buttons (its children) still come before the dialog itself.
//
// A handler claims a touch by returning true from onTouchBegan; it then gets
// that touch's moves and its end. A swallowing handler that claims a touch
// hides it from every handler after it. Handlers added or removed during a
// dispatch take effect when it ends; a removed handler gets nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/Touch.h"

namespace engine {

class Node;

class TouchDispatcher {
public:
    void addTargetedHandler(Node* node, int priority, bool swallows);
    void removeHandler(Node* node);
    void setPriority(Node* node, int priority);
    bool hasHandler(const Node* node) const;
    void removeAllHandlers();
    size_t getHandlerCount() const;

    // Touch in design coordinates.
    void dispatch(TouchPhase phase, const Touch& touch);

private:
    struct Handler {
        Node* node = nullptr;
        int priority = 0;
        bool swallows = false;
        uint64_t order = 0;
        bool removed = false;
        std::set<int> claimed;
    };
    void sortHandlers();
    void compact();
    std::vector<size_t> dispatchOrder() const;

    std::vector<Handler> handlers_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
