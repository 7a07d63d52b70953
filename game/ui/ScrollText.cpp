// Laying a server text out inside a scroll view.
#include "game/ui/ScrollText.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "game/core/VxFunc.h"

// Builds a scroll view around one label and later fits texts into it. The view starts with an
// empty label; the label is found again by its tag, so callers keep only the view. Showing a text
// sets it, shrinks the font until the label can be rendered, then resizes the container and
// scrolls to the top. It can be repeated, since each call starts again from the requested size.
engine::ScrollView* ScrollText::create(const engine::Size& viewSize, float fontSize, const engine::Color3B& color,
                                       int tag) {
    engine::Label* label = engine::Label::create("", VxFunc::getFontName(), fontSize, {viewSize.width, 0},
                                                 engine::TextHAlignment::Left);
    engine::Node* container = engine::Node::create();
    if (!label || !container) return nullptr;
    label->setColor(color);
    // Anchored at its top-left corner, the label grows downwards from the position it is given.
    label->setAnchorPoint({0, 1});
    label->setTag(kLabelTag);
    container->addChild(label);
    engine::ScrollView* view = engine::ScrollView::create(viewSize, container);
    if (!view) return nullptr;
    view->setTag(tag);
    view->setContainerSize(viewSize);
    label->setPosition(0, viewSize.height);
    return view;
}

engine::Label* ScrollText::labelOf(const engine::ScrollView* view) {
    if (!view || !view->getContainer()) return nullptr;
    return view->getContainer()->getChildByTag<engine::Label>(kLabelTag);
}

bool ScrollText::renders(const engine::Label* label) {
    const engine::Size size = label->getContentSize();
    return size.height > 0 && size.height <= engine::Image::kMaxSide &&
           static_cast<double>(size.width) * size.height <= static_cast<double>(engine::Image::kMaxPixels);
}

void ScrollText::show(engine::ScrollView* view, const std::string& text, float fontSize) {
    engine::Label* label = labelOf(view);
    if (!label) return;
    label->setString(text);
    float size = fontSize;
    label->setFontSize(size);
    // The label is measured again after each step. A label without height never renders, so it
    // goes down to the smallest size.
    while (!renders(label) && size > kSmallestSize) {
        size -= 1;
        label->setFontSize(size);
    }
    const engine::Size viewSize = view->getViewSize();
    // Example: a 500 high text in a 300 high view gives height 500 and offset -200, while a 100
    // high text gives 300 and 0.
    const float height = std::max(label->getContentSize().height, viewSize.height);
    view->setContainerSize({viewSize.width, height});
    label->setPosition(0, height);
    // The top of the text in view: a taller content sits at its lowest offset.
    view->setContentOffset({0, viewSize.height - height});
}
