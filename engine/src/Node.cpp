// The scene-graph node.
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

// Keeps a tree of nodes, each holding references to its children and a plain pointer to its
// parent, and passes lifecycle, transforms and drawing through it. Adding a child to a running
// node enters it at once; detaching exits it, cleans it up if asked, then gives back the
// reference. Timers and actions live in the director's scheduler and action manager, where onEnter
// resumes them and onExit pauses them. Setters mark the local transform dirty, and the next read
// rebuilds it. The child list stays sorted by z-order, which drawing relies on.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }

// The children as retaining handles, so that hooks may change the tree while
// we walk it.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// Children may outlive their parent if someone else holds them, so their back pointers are cleared
// before the parent's reference is released. The destructor calls no exit or cleanup hooks on
// them.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setUserObject(Ref* object) { userObject_ = object; }

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("addChild: no child");
        return;
    }
    if (child->parent_ || child == this) {
        log("addChild: the node already has a parent");
        return;
    }
    // A parentless child can only be an ancestor if it is the root of this tree. Accepting it
    // would close a loop, and walks up through parent_ would never end.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("addChild: a node cannot contain its own ancestor");
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->tag_ = tag;
    insertChild(child, zOrder);
    if (running_) {
        // onEnter may remove the child again; the handle keeps it alive for the checks that
        // follow.
        RefPtr<Node> keep(child);
        child->onEnter();
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

// upper_bound finds the first child with a greater z-order, so equals keep their order of
// insertion: adding z 1 to children 0, 1, 2 puts it after the existing 1.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextArrival();
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

// Moves the child behind others of the same z-order without running exit or enter hooks; the
// parent's reference is untouched.
void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The parent's reference goes to the deferred-release pool: whoever is
    // walking the tree right now may still hold the child.
    RefPtr<Node> keep(child);
    // Exit and cleanup run while the child is still attached, so its hooks can reach the parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;  // a hook already moved it
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->autorelease();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this) detachChild(child.get(), cleanup);
    }
}

// --- lifecycle ----------------------------------------------------------------

void Node::onEnter() {
    // Set first, so that a child added by another child's hook is entered by addChild. The
    // running_ test below skips one that a hook has taken out and added again.
    running_ = true;
    resumeSchedulerAndActions();
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Goes down the whole subtree, running or not. The scheduler holds references to its targets, so a
// node with an endless timer stays alive until that timer is dropped.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this) child->cleanup();
    }
}

// --- scheduling -----------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) { scheduler().scheduleUpdate(this, priority, !running_); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

// repeat counts the calls after the first: 2 gives three calls, and 0 gives one, which
// scheduleOnce uses. In a node that is not running the timer starts paused, until onEnter resumes
// it.
void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    scheduler().schedule(this, key, std::move(callback), 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// --- transforms -------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // The result is cached in members although the method is const. Setters for position, anchor,
    // scale and size must mark it dirty, or drawing would use old values.
    if (transformDirty_) {
        Vec2 ap = getAnchorPointInPoints();
        float x = position_.x;
        float y = position_.y;
        // Ignoring the anchor makes the position mean the lower left corner at scale 1, while
        // scaling still happens about the anchor.
        if (ignoreAnchor_) {
            x += ap.x;
            y += ap.y;
        }
        // The offset keeps the anchor point at (x, y) under scaling: with position (100, 50), size
        // 40 x 20, anchor (0.5, 0.5) and scale 2 it is (100 - 2 * 20, 50 - 2 * 10) = (60, 30).
        transform_ = AffineTransform{scaleX_, 0, 0, scaleY_, x - scaleX_ * ap.x, y - scaleY_ * ap.y};
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent goes on the left because the right-hand transform applies first. World
    // transforms are not cached, so each call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

bool Node::isPointInsideAncestorClips(const Vec2& worldPoint) const {
    // Starts at the parent, so this node's own clip is not tested; ancestors that report no clip
    // are passed over.
    for (const Node* p = parent_; p; p = p->parent_) {
        Rect clip;
        if (p->getClipRectInWorld(clip) && !clip.containsPoint(worldPoint)) return false;
    }
    return true;
}

// --- touches ------------------------------------------------------------------------------

bool Node::onTouchBegan(const Touch&) { return false; }
void Node::onTouchMoved(const Touch&) {}
void Node::onTouchEnded(const Touch&) {}
void Node::onTouchCancelled(const Touch&) {}

// --- drawing ------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // Opacity multiplies down the tree on a scale of 0 to 255, rounded down: 128 under 128 gives
    // 16384 / 255 = 64.
    uint8_t opacity = uint8_t(unsigned(parentOpacity) * opacity_ / 255);
    size_t i = 0;
    // Children with a negative z-order come first and so appear behind this node's own drawing.
    // The walk uses the list itself, not a snapshot, so drawing must not add or remove children.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world, opacity);
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    for (Node* child : children_) child->visit(renderer, nodeToWorld, opacity);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

bool Node::getClipRectInWorld(Rect&) const { return false; }

}  // namespace engine
