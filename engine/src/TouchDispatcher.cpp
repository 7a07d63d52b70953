// Targeted touch dispatch. The handler list is kept sorted in dispatch order;
// changes made while dispatching are applied when the dispatch ends.
#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <numeric>

#include "engine/Node.h"

namespace engine {
namespace {

// +1 when a is drawn after b (on top of it), -1 when before, 0 when they are
// not in one tree. A child with z >= 0 is drawn after its parent.
int stacking(const Node* a, const Node* b) {
    if (a == b) return 0;
    std::vector<const Node*> pa, pb;
    for (const Node* n = a; n; n = n->getParent()) pa.push_back(n);
    for (const Node* n = b; n; n = n->getParent()) pb.push_back(n);
    if (pa.back() != pb.back()) return 0;
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return pb[i]->getZOrder() >= 0 ? -1 : 1;  // a is an ancestor of b
    if (i == pb.size()) return pa[i]->getZOrder() >= 0 ? 1 : -1;  // b is an ancestor of a
    const auto& siblings = pa[i - 1]->getChildren();
    auto ia = std::find(siblings.begin(), siblings.end(), pa[i]);
    auto ib = std::find(siblings.begin(), siblings.end(), pb[i]);
    return ia > ib ? 1 : -1;
}

}  // namespace

void TouchDispatcher::addTargetedHandler(Node* node, int priority, bool swallows) {
    if (!node) return;
    for (Handler& h : handlers_) {
        if (h.node == node && !h.removed) return;
    }
    Handler h;
    h.node = node;
    h.priority = priority;
    h.swallows = swallows;
    h.order = nextOrder_++;
    handlers_.push_back(std::move(h));
    dirty_ = true;
    if (dispatching_ == 0) sortHandlers();
}

void TouchDispatcher::removeHandler(Node* node) {
    for (Handler& h : handlers_) {
        if (h.node == node) {
            h.removed = true;
            h.claimed.clear();
            dirty_ = true;
        }
    }
    if (dispatching_ == 0) compact();
}

void TouchDispatcher::setPriority(Node* node, int priority) {
    for (Handler& h : handlers_) {
        if (h.node == node && !h.removed) {
            h.priority = priority;
            dirty_ = true;
        }
    }
    if (dispatching_ == 0) sortHandlers();
}

bool TouchDispatcher::hasHandler(const Node* node) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [node](const Handler& h) { return h.node == node && !h.removed; });
}

void TouchDispatcher::removeAllHandlers() {
    for (Handler& h : handlers_) {
        h.removed = true;
        h.claimed.clear();
    }
    dirty_ = true;
    if (dispatching_ == 0) compact();
}

size_t TouchDispatcher::getHandlerCount() const {
    return size_t(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.removed; }));
}

void TouchDispatcher::sortHandlers() {
    compact();
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order > b.order;  // latest registered first
    });
    dirty_ = false;
}

void TouchDispatcher::compact() {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
}

std::vector<size_t> TouchDispatcher::dispatchOrder() const {
    std::vector<size_t> order(handlers_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // handlers_ is sorted by priority, then latest registered first; among equal
    // priorities what is drawn on top is asked first.
    std::stable_sort(order.begin(), order.end(), [this](size_t x, size_t y) {
        const Handler& a = handlers_[x];
        const Handler& b = handlers_[y];
        if (a.priority != b.priority) return a.priority < b.priority;
        return stacking(a.node, b.node) > 0;
    });
    return order;
}

void TouchDispatcher::dispatch(TouchPhase phase, const Touch& touch) {
    if (dirty_ && dispatching_ == 0) sortHandlers();
    ++dispatching_;
    // Handlers added during this dispatch are not in the order and wait.
    const std::vector<size_t> order = dispatchOrder();
    const int id = touch.getId();
    for (size_t i : order) {
        if (handlers_[i].removed) continue;
        RefPtr<Node> node(handlers_[i].node);
        bool claimed = false;
        if (phase == TouchPhase::Began) {
            if (node->onTouchBegan(touch) && !handlers_[i].removed) {
                handlers_[i].claimed.insert(id);
                claimed = true;
            }
        } else if (handlers_[i].claimed.count(id)) {
            claimed = true;
            if (phase != TouchPhase::Moved) handlers_[i].claimed.erase(id);
            if (phase == TouchPhase::Moved)
                node->onTouchMoved(touch);
            else if (phase == TouchPhase::Ended)
                node->onTouchEnded(touch);
            else
                node->onTouchCancelled(touch);
        }
        if (claimed && i < handlers_.size() && handlers_[i].swallows) break;
    }
    --dispatching_;
    if (dispatching_ == 0 && dirty_) sortHandlers();
}

}  // namespace engine
