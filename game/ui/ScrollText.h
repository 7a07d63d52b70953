// A multi-line text in a vertical scroll view, as the home base, the sign-in
// popup and the information scene show their server texts: laid out at the
// largest size that renders, and a text taller than the view starts at its top.
#pragma once

#include <string>

#include "engine/Geometry.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

class ScrollText {
public:
    // The label's tag inside the view's container.
    static constexpr int kLabelTag = 1;
    static constexpr float kSmallestSize = 2;

    // A view of viewSize holding a left-aligned game-font label as wide as
    // the view; nullptr when either cannot be made.
    static engine::ScrollView* create(const engine::Size& viewSize, float fontSize, const engine::Color3B& color,
                                      int tag);
    static engine::Label* labelOf(const engine::ScrollView* view);
    // A label whose text has a height and fits one picture.
    static bool renders(const engine::Label* label);
    // The text at fontSize, one size smaller while it does not render (down
    // to kSmallestSize); then the content is as tall as the text or the view,
    // whichever is taller, with the label at its top-left.
    static void show(engine::ScrollView* view, const std::string& text, float fontSize);
};
