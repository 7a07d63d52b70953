// Finds what a player sees as a broken screen in a node tree: a label whose
// text does not fit the box it was given, text outside the visible screen,
// and text over other text or over a button. A pure look at the tree (world
// boxes from the node transforms); scene tests and the script driver use it.
#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

struct LayoutFault {
    enum class Kind {
        Overflow,   // the text is wider or taller than its box, or runs over its button's edge
        OffScreen,  // the text runs outside the visible rectangle
        Overlap,    // the text overlaps another text or a button
    };
    Kind kind;
    const Node* node;             // the label at fault
    const Node* other = nullptr;  // what it overlaps
    std::string message;          // one line naming the node, its text and the fault
};

// Checks every visible label under root (system-font and bitmap-font labels).
// A label's box is its dimensions when it has them, else its text; a label
// placed directly on a button or a picture is also given that, less a small
// margin. What is drawn is the text block placed in the box by its alignment
// (wrapped text may reach either side of its box); that block must lie inside
// the visible rectangle, must not overlap another label's block or a button,
// and must not run off a picture drawn under it, unless a picture drawn
// between the two covers the overlap (a dialog over the screen). Scroll
// views clip what they hold.
std::vector<LayoutFault> checkLayout(const Node& root, const Rect& visible);

// The faults one a line; empty when there is none.
std::string describeLayoutFaults(const std::vector<LayoutFault>& faults);

// "Label tag=3 \"Guangzong\"": class, tag and text of a node.
std::string describeLayoutNode(const Node& node);

}  // namespace engine
