// A vertical scroll view: a view rectangle (the node's own size) through which
// a container node is seen. The content offset is the container's position; a
// drag moves it vertically within [view height - content height, 0] (or pins it
// at the top when the content is shorter than the view). Drawing and touches
// of the content are clipped to the view.
#pragma once

#include <functional>

#include "engine/Layer.h"

namespace engine {

enum class ScrollViewDirection { Vertical };

class ScrollView : public Layer {
public:
    ScrollView() = default;
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);
    const char* getClassName() const override { return "ScrollView"; }

    void setViewSize(const Size& size);
    Size getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // The size of the content (the container).
    void setContainerSize(const Size& size);
    Size getContainerSize() const;
    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }

    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }
    // Called after every change of the offset.
    void setScrollCallback(std::function<void(ScrollView*)> callback) { onScroll_ = std::move(callback); }

    bool getClipRectInWorld(Rect& out) const override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

private:
    Node* container_ = nullptr;  // child
    ScrollViewDirection direction_ = ScrollViewDirection::Vertical;
    bool clipping_ = true;
    bool dragging_ = false;
    int touchId_ = 0;
    std::function<void(ScrollView*)> onScroll_;
};

}  // namespace engine
