// Vertical scroll views.
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine {

// Shows a container node through a clipped window and lets one finger drag it vertically. The
// scroll state is the container's own position: getContentOffset reads it and setContentOffset
// writes it, then calls onScroll_. A drag starts in onTouchBegan, which records the touch id, and
// onTouchMoved clamps each new offset before passing it to setContentOffset. During visit the clip
// encloses the drawing of the whole subtree.
ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleasedWith<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    Layer::init();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0, 0));
    setContentSize(viewSize);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setContainer(container ? container : Node::create());
    return true;
}

void ScrollView::setViewSize(const Size& size) { setContentSize(size); }

void ScrollView::setContainer(Node* container) {
    // A null, the current container or a node that already has a parent is refused, and the old
    // container stays.
    if (!container || container == container_ || container->getParent()) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    // With its anchor at zero, the container's position is the offset of its origin corner, which
    // the offset methods rely on.
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
}

void ScrollView::setContainerSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

Vec2 ScrollView::minContainerOffset() const {
    // The scaled height is what counts: a view of 100 over a container of 150 at scale 2 gives 100
    // - 300 = -200, the lowest offset.
    const float h = getContentSize().height - getContainerSize().height * (container_ ? container_->getScaleY() : 1);
    return {0, std::min(0.0f, h)};
}

Vec2 ScrollView::maxContainerOffset() const {
    // Content shorter than the view stays pinned to the view's top.
    const float h = getContentSize().height - getContainerSize().height * (container_ ? container_->getScaleY() : 1);
    return {0, std::max(0.0f, h)};
}

void ScrollView::setContentOffset(const Vec2& offset) {
    if (!container_) return;
    // The offset is stored as given; the limits are applied in onTouchMoved, so direct callers may
    // go beyond them.
    container_->setPosition(offset);
    if (onScroll_) {
        // The callback may drop the last outside reference to this view, so one is held until it
        // returns.
        RefPtr<ScrollView> keep(this);
        onScroll_(this);
    }
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

bool ScrollView::getClipRectInWorld(Rect& out) const {
    if (!clipping_) return false;
    const Size& size = getContentSize();
    out = getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    return true;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld, parentOpacity);
        return;
    }
    const Size& size = getContentSize();
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.apply(Rect(0, 0, size.width, size.height)));
    Layer::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    // A second finger is refused while one is dragging, so touchId_ keeps naming the finger that
    // began the drag.
    if (dragging_ || !isRunning() || !isVisibleInTree() || !container_) return false;
    const Size& size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch.getLocation()))) return false;
    if (!isPointInsideAncestorClips(touch.getLocation())) return false;
    dragging_ = true;
    touchId_ = touch.getId();
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) return;
    // The drag is measured in the view's own space (it may be scaled).
    const Vec2 now = convertToNodeSpace(touch.getLocation());
    const Vec2 before = convertToNodeSpace(touch.getPreviousLocation());
    Vec2 offset = getContentOffset();
    // With limits -200 and 0, an offset of -20 and a move of 80 give 60, which is clamped to 0.
    offset.y = std::clamp(offset.y + (now.y - before.y), minContainerOffset().y, maxContainerOffset().y);
    // At a limit nothing changes, so onScroll_ isn't called.
    if (offset == getContentOffset()) return;
    setContentOffset(offset);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    if (touch.getId() == touchId_) dragging_ = false;
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    if (touch.getId() == touchId_) dragging_ = false;
}

}  // namespace engine
