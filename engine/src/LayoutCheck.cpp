// The layout check: one walk of the tree in drawing order collects the text
// blocks, the buttons and the pictures that hide what lies under them; then
// each block is measured against its box, the screen and the others.
#include "engine/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/BitmapLabel.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemLabel.h"
#include "engine/NineSlice.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Rounding of the font and of the transforms stays below this.
constexpr float kSlack = 0.5f;
// A caption keeps this much of its button free on every side.
constexpr float kCaptionMargin = 2;
// Pictures at least this opaque hide what is drawn before them.
constexpr uint8_t kCoveringOpacity = 128;

struct Text {
    const Node* node;
    size_t order;
    Rect block;  // world
};

struct Shape {
    const Node* node;
    size_t order;
    Rect rect;  // world
};

struct Walk {
    Rect visible;
    std::vector<Text> texts;
    std::vector<Shape> buttons;
    std::vector<Shape> covers;
    std::vector<LayoutFault> faults;
    size_t order = 0;
};

bool hasArea(const Rect& r) {
    return r.size.width > kSlack && r.size.height > kSlack;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// Overlapping by more than the slack in both directions.
std::optional<Rect> overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 - x0 <= 1 || y1 - y0 <= 1) return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool isWithin(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

std::string whole(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}

std::string sizeText(const Size& s) {
    return whole(s.width) + "x" + whole(s.height);
}

std::string rectText(const Rect& r) {
    return "x " + whole(r.getMinX()) + ".." + whole(r.getMaxX()) + ", y " + whole(r.getMinY()) + ".." +
           whole(r.getMaxY());
}

struct TextLayout {
    Size text;     // what the text needs
    Size box;      // what it was given
    bool boxed;    // the box has a width of its own
    bool boxedHeight;
    bool wrapped;  // more than one line in a box of its own width
    TextHAlignment hAlign;
    TextVAlignment vAlign;
};

std::optional<TextLayout> layoutOf(const Node& node) {
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        if (label->getString().empty()) return std::nullopt;
        const Size dims = label->getDimensions();
        return TextLayout{label->getTextSize(), label->getContentSize(), dims.width > 0, dims.height > 0,
                          dims.width > 0 && label->getLines().size() > 1, label->getHorizontalAlignment(),
                          label->getVerticalAlignment()};
    }
    if (const auto* label = dynamic_cast<const BitmapLabel*>(&node)) {
        if (label->getString().empty()) return std::nullopt;
        return TextLayout{label->getTextSize(), label->getContentSize(), label->getWidth() > 0, false,
                          label->getWidth() > 0 && label->getLines().size() > 1, label->getAlignment(),
                          TextVAlignment::Top};
    }
    return std::nullopt;
}

// The text block inside the box, in the label's own space (drawing clips it
// to the box). Wrapped text may reach either side of its box on any line.
Rect blockOf(const TextLayout& t) {
    const float w = t.wrapped ? t.box.width : std::min(t.text.width, t.box.width);
    const float h = std::min(t.text.height, t.box.height);
    float x = 0;
    if (t.hAlign == TextHAlignment::Center) x = (t.box.width - w) / 2;
    if (t.hAlign == TextHAlignment::Right) x = t.box.width - w;
    float y = t.box.height - h;
    if (t.vAlign == TextVAlignment::Center) y = (t.box.height - h) / 2;
    if (t.vAlign == TextVAlignment::Bottom) y = 0;
    return {x, y, w, h};
}

bool hidesWhatIsBelow(const Node& node, uint8_t opacity) {
    if (opacity < kCoveringOpacity) return false;
    if (dynamic_cast<const Label*>(&node)) return false;
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) return sprite->getTexture() != nullptr;
    return dynamic_cast<const NineSlice*>(&node) || dynamic_cast<const LayerColor*>(&node);
}

void fault(Walk& walk, LayoutFault::Kind kind, const Node& node, const Node* other, const std::string& what) {
    walk.faults.push_back({kind, &node, other, describeLayoutNode(node) + ": " + what});
}

void visitText(Walk& walk, const Node& node, const AffineTransform& world, const std::optional<Rect>& clip) {
    const std::optional<TextLayout> layout = layoutOf(node);
    if (!layout || !hasArea(Rect(Vec2(), layout->text))) return;
    const Rect boxWorld = world.apply(Rect(Vec2(), layout->box));
    if (!hasArea(boxWorld)) return;  // scaled to nothing: not shown yet
    const bool tooWide = layout->boxed && layout->text.width > layout->box.width + kSlack;
    const bool tooTall = layout->boxedHeight && layout->text.height > layout->box.height + kSlack;
    if (tooWide || tooTall)
        fault(walk, LayoutFault::Kind::Overflow, node, nullptr,
              "text " + sizeText(layout->text) + " does not fit its box " + sizeText(layout->box));

    Rect block = world.apply(blockOf(*layout));
    // Text put on a button or on a picture keeps clear of its edges.
    const Node* parent = node.getParent();
    // (A text button is its label: it has no edge of its own to keep to.)
    const bool onButton = dynamic_cast<const MenuItem*>(parent) != nullptr &&
                          dynamic_cast<const MenuItemLabel*>(parent) == nullptr;
    if (parent && (onButton || hidesWhatIsBelow(*parent, 255))) {
        const Size size = parent->getContentSize();
        const Rect inner = parent->getNodeToWorldTransform().apply(
            Rect(kCaptionMargin, kCaptionMargin, size.width - 2 * kCaptionMargin, size.height - 2 * kCaptionMargin));
        if (hasArea(inner) && !contains(inner, block))
            fault(walk, LayoutFault::Kind::Overflow, node, parent,
                  std::string("runs over the edge of its ") + (onButton ? "button " : "picture ") +
                      describeLayoutNode(*parent));
    }
    if (clip) {
        if (!clip->intersectsRect(block)) return;  // scrolled out of sight
        block = block.intersection(*clip);
        if (!hasArea(block)) return;
    }
    if (!contains(walk.visible, block))
        fault(walk, LayoutFault::Kind::OffScreen, node, nullptr,
              "runs outside the visible screen (" + rectText(block) + "; screen " + rectText(walk.visible) + ")");
    walk.texts.push_back({&node, walk.order, block});
}

bool withinAButton(const Node& node) {
    for (const Node* p = node.getParent(); p; p = p->getParent())
        if (dynamic_cast<const MenuItem*>(p)) return true;
    return false;
}

void walkTree(Walk& walk, const Node& node, const AffineTransform& parentWorld, uint8_t parentOpacity,
              std::optional<Rect> clip) {
    if (!node.isVisible()) return;
    const AffineTransform world = parentWorld * node.getNodeToParentTransform();
    const auto opacity = static_cast<uint8_t>(unsigned(parentOpacity) * node.getOpacity() / 255);
    const auto& children = node.getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        walkTree(walk, *children[i], world, opacity, clip);

    ++walk.order;
    const Size size = node.getContentSize();
    const Rect rect = world.apply(Rect(0, 0, size.width, size.height));
    if (opacity > 0) visitText(walk, node, world, clip);
    if (hasArea(rect)) {
        // A toggle's pictures are the toggle: its caption may lie on them.
        if (dynamic_cast<const MenuItem*>(&node) && !withinAButton(node))
            walk.buttons.push_back({&node, walk.order, rect});
        if (hidesWhatIsBelow(node, opacity)) walk.covers.push_back({&node, walk.order, rect});
    }
    Rect ownClip;
    if (node.getClipRectInWorld(ownClip)) clip = clip ? clip->intersection(ownClip) : ownClip;
    for (; i < children.size(); ++i) walkTree(walk, *children[i], world, opacity, clip);
}

// A picture drawn after the first and before the second that hides the
// overlap of the two (and belongs to neither) means the player never sees both.
bool coveredBetween(const Walk& walk, const Shape& first, const Shape& second, const Rect& where) {
    for (const Shape& cover : walk.covers) {
        if (cover.order <= first.order || cover.order >= second.order) continue;
        if (isWithin(cover.node, first.node) || isWithin(cover.node, second.node)) continue;
        if (contains(cover.rect, where)) return true;
    }
    return false;
}

bool insideAButton(const Walk& walk, const Node* node) {
    return std::any_of(walk.buttons.begin(), walk.buttons.end(),
                       [&](const Shape& button) { return isWithin(node, button.node); });
}

void checkOverlaps(Walk& walk) {
    for (size_t a = 0; a < walk.texts.size(); ++a) {
        const Text& one = walk.texts[a];
        const Shape oneShape{one.node, one.order, one.block};
        // Text running off a picture it is drawn on (a picture drawn over
        // text is a panel or a dialog hiding the screen below; buttons are
        // checked on their own, the picture a label belongs to as its box).
        for (const Shape& picture : walk.covers) {
            if (picture.order >= one.order || isWithin(one.node, picture.node) ||
                insideAButton(walk, picture.node))
                continue;
            const std::optional<Rect> where = overlap(picture.rect, one.block);
            if (!where || contains(picture.rect, one.block) || coveredBetween(walk, picture, oneShape, *where))
                continue;
            fault(walk, LayoutFault::Kind::Overlap, *one.node, picture.node,
                  "lies partly on the picture " + describeLayoutNode(*picture.node) + " (" + rectText(picture.rect) +
                      ")");
        }
        for (size_t b = a + 1; b < walk.texts.size(); ++b) {
            const Text& two = walk.texts[b];
            const std::optional<Rect> where = overlap(one.block, two.block);
            if (!where || coveredBetween(walk, oneShape, {two.node, two.order, two.block}, *where)) continue;
            fault(walk, LayoutFault::Kind::Overlap, *one.node, two.node, "overlaps " + describeLayoutNode(*two.node));
        }
        for (const Shape& button : walk.buttons) {
            if (isWithin(one.node, button.node)) continue;  // its own button
            const std::optional<Rect> where = overlap(one.block, button.rect);
            if (!where) continue;
            const bool hidden = one.order < button.order ? coveredBetween(walk, oneShape, button, *where)
                                                         : coveredBetween(walk, button, oneShape, *where);
            if (!hidden)
                fault(walk, LayoutFault::Kind::Overlap, *one.node, button.node,
                      "overlaps the button " + describeLayoutNode(*button.node));
        }
    }
}

}  // namespace

std::vector<LayoutFault> checkLayout(const Node& root, const Rect& visible) {
    Walk walk;
    walk.visible = visible;
    const AffineTransform parentWorld =
        root.getParent() ? root.getParent()->getNodeToWorldTransform() : AffineTransform::identity();
    walkTree(walk, root, parentWorld, 255, std::nullopt);
    checkOverlaps(walk);
    return std::move(walk.faults);
}

std::string describeLayoutFaults(const std::vector<LayoutFault>& faults) {
    std::string out;
    for (const LayoutFault& f : faults) {
        out += f.message;
        out += '\n';
    }
    return out;
}

std::string describeLayoutNode(const Node& node) {
    std::ostringstream out;
    out << node.getClassName();
    if (node.getTag() != Node::kInvalidTag) out << " tag=" << node.getTag();
    std::string text;
    if (const auto* label = dynamic_cast<const Label*>(&node)) text = label->getString();
    if (const auto* label = dynamic_cast<const BitmapLabel*>(&node)) text = label->getString();
    if (!text.empty()) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        out << " \"" << text << "\"";
    }
    return out.str();
}

}  // namespace engine
