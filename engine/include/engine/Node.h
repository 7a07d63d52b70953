// The scene-graph node: placement, size, colour, children and their order,
// lifecycle hooks, scheduling, actions and touch hooks.
//
// Ownership: a parent retains its children. Removing a child detaches it at
// once (onExit, and cleanup of its actions and timers unless told otherwise)
// but its parent's reference is handed to the deferred-release pool, so a node
// removed while the tree is walked (touch dispatch, update, an action's
// callback) stays alive until the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
public:
    Node();
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // A short class name for tree dumps; game classes may override it.
    virtual const char* getClassName() const { return "Node"; }

    // --- placement ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised: (0, 0) lower left, (1, 1) upper right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // When set (scenes and layers), the position places the lower-left corner
    // while scaling still pivots around the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; use the two getters when they differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Colour multiplies the node's own pictures; opacity also multiplies into
    // the children (a dialog fades as one).
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }

    // Any object the game wants to hang on the node (retained).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

    // --- children ----------------------------------------------------------
    // Children are drawn and hit-tested by z-order; equal z keeps the order of
    // adding. Adding a node that already has a parent is refused (log line).
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Moves the child among its siblings (it goes last among its new z).
    void reorderChild(Node* child, int zOrder);
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }

    // The first child with that tag, in drawing order; null when none.
    Node* getChildByTag(int tag) const;
    template <typename T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    // --- lifecycle ---------------------------------------------------------
    // Entering the running scene: the node's timers and actions start to run.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Leaving the running scene: timers and actions pause.
    virtual void onExit();
    // Stops every action and timer of the node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling (paused while the node is not running) -----------------
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate; dt in seconds.
    virtual void update(float dt);

    using TimerCallback = std::function<void(float)>;
    // Every interval seconds (0: every frame); a key names it for unschedule.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Once, delay seconds from now.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Member-function forms: node->schedule(&MyLayer::tick, 0.5f).
    template <typename T>
    void schedule(void (T::*method)(float), float interval) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, methodKey(method));
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, method](float dt) { (self->*method)(dt); }, delay, methodKey(method));
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(methodKey(method));
    }

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions -----------------------------------------------------------
    // Runs the action on this node; returns it. Null is ignored.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- transforms --------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    // True when the world point is inside the clip rectangles of all clipping
    // ancestors (scroll views): touches outside a list's view miss its items.
    bool isPointInsideAncestorClips(const Vec2& worldPoint) const;

    // --- touch hooks (called only through a registered touch handler) ------
    // Return true from began to claim the touch and receive its moves and end.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);

    // --- drawing -----------------------------------------------------------
    // Draws the node and its children; parentToWorld maps the parent's space to
    // design space, parentOpacity is the opacity the parent passes on.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    // Draws the node's own picture (nothing for a plain node).
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity);
    // A clipping node (scroll view) gives its clip rectangle in world space.
    virtual bool getClipRectInWorld(Rect& out) const;

protected:
    // Called when the transform inputs change (position, scale, anchor, size).
    void markTransformDirty() { transformDirty_ = true; }
    void visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity);

private:
    template <typename M>
    static std::string methodKey(M method) {
        std::string key("method:");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        static const char* hex = "0123456789abcdef";
        for (size_t i = 0; i < sizeof(method); ++i) {
            key += hex[bytes[i] >> 4];
            key += hex[bytes[i] & 15];
        }
        return key;
    }
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    RefPtr<Ref> userObject_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // each retained, sorted by (z, arrival)
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace engine
